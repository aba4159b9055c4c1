// Passes 1 and 2 of a drawing: area polygons, then detail polygons.
#pragma once

#include "render/render_frame.h"

namespace brinvel {

// Fill and outline the frame's polygons of each kind and place their label
// anchors; detail polygons only above kDetailPolygonLevel.
void DrawAreaPolygons(RenderFrame& frame);
void DrawDetailPolygons(RenderFrame& frame);

}  // namespace brinvel
