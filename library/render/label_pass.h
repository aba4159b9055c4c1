// The label pass of a drawing, after every shape.
#pragma once

#include "render/render_frame.h"

namespace brinvel {

// Draws the labels that the drawing passes of this call made visible.
void DrawLabels(RenderFrame& frame);

}  // namespace brinvel
