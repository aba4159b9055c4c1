// Pass 5 of a drawing: the POI icons.
#pragma once

#include "render/render_frame.h"

namespace brinvel {

// Draws the icon of each POI of the frame, over the selection box of a
// selected one, and places its label anchor.
void DrawPois(RenderFrame& frame);

}  // namespace brinvel
