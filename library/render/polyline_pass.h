// Passes 3 and 4 of a drawing: polylines, then their inner lines.
#pragma once

#include "render/render_frame.h"

namespace brinvel {

// Strokes the frame's polylines and places their label anchors; marks the
// ones whose inner line pass 4 draws.
void DrawPolylines(RenderFrame& frame);
void DrawInnerLines(RenderFrame& frame);

}  // namespace brinvel
