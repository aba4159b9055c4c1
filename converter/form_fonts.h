// The face that stands in for the forms' font. Both forms are laid out in
// "MS Sans Serif", which is not installed here; left to the font matcher it
// becomes a wider face that no longer fits the widths the forms give their
// texts (a type code such as 0x10f13 no longer fits its 50-pixel column).
#pragma once

namespace brinvel {

// The installed face of close metrics that shows the forms' font.
inline constexpr const char* kFormFontStandIn = "Liberation Sans";

// Makes "MS Sans Serif" stand for kFormFontStandIn. Called before a form is
// built: a font already matched keeps its face.
void SubstituteFormFont();

}  // namespace brinvel
