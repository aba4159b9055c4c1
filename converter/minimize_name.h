// Shortening of a file path to a width in pixels, for labels that show it.
#pragma once

#include <QString>
#include <functional>

class QFont;

namespace brinvel {

// Width of a text in pixels.
using TextWidth = std::function<int(const QString&)>;

// The whole path when it fits maxWidth; otherwise the folders after the
// root are cut from the front one at a time, one "..." standing for all that
// were cut ("/.../<remaining folders>/<name>"), until the text fits; when no
// folder is left and it still does not fit, the root goes (".../<name>"), and
// at last only the file name remains.
QString MinimizeName(const QString& fileName, const TextWidth& width, int maxWidth);

// The same, measured in a font.
QString MinimizeName(const QString& fileName, const QFont& font, int maxWidth);

}  // namespace brinvel
