// The face that stands in for the forms' font.
#include "form_fonts.h"

#include <QFont>
#include <QString>

namespace brinvel {

void SubstituteFormFont() {
  // Adding the same substitute again leaves the list as it is.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                            QString::fromLatin1(kFormFontStandIn));
}

}  // namespace brinvel
