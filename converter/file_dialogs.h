// Runs the converter's open and save dialogs as Qt file dialogs.
#pragma once

#include <QStringList>

#include "host_services.h"

namespace brinvel {

// "Lorix формат (*.lxv)|*.lxv|..." as Qt name filters, one per pair. A
// description that already ends with its patterns in brackets is kept as it
// is; otherwise the patterns are appended in brackets, ';' separators turned
// into spaces, since Qt reads the patterns from there.
QStringList QtNameFilters(const QString& filter);

// Shows the dialog modally; true with dialog.FileName set when accepted.
// The lists show sizes, dates and types in Russian. The save dialog asks
// once before an existing file is replaced: about the file that is written
// (see FileDialog::WrittenExt); "Нет" returns to the dialog. The window
// that was active before is activated again once the dialog has closed.
bool ExecuteFileDialog(FileDialog& dialog, QWidget* parent);

}  // namespace brinvel
