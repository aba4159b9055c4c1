// Clipping of segments and polygons to a rectangle in doubles.
#include "shape_clip.h"

namespace platform {

// Returns false when the segment misses the rectangle, leaving a and b unchanged. Otherwise it
// moves a and b to the ends of the part inside.
bool ClipSegment(PointD& a, PointD& b, const RectD& rect) {
  // Liang-Barsky: shrink the parameter range [t0, t1] edge by edge.
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  // q holds the distance of a inside each edge, and p holds how fast the segment moves out through
  // that edge.
  const double q[4] = {a.x - rect.left, rect.right - a.x, a.y - rect.top, rect.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to an edge lies wholly outside it when q is negative.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // For example, a = (-10, 5) and b = (10, 5) against left = 0 give p = -20 and q = -10. So t =
    // 0.5, t0 becomes 0.5, and a becomes (0, 5).
    if (p[i] < 0.0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      // Once the entering parameter passes the leaving one, no part of the segment is inside.
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const PointD start{a.x + t0 * dx, a.y + t0 * dy};
  const PointD end{a.x + t1 * dx, a.y + t1 * dy};
  a = start;
  b = end;
  return true;
}

namespace {

enum class Edge { Left, Right, Top, Bottom };

// Points lying exactly on an edge count as inside.
bool Inside(const PointD& p, Edge edge, const RectD& r) {
  switch (edge) {
    case Edge::Left: return p.x >= r.left;
    case Edge::Right: return p.x <= r.right;
    case Edge::Top: return p.y >= r.top;
    case Edge::Bottom: return p.y <= r.bottom;
  }
  return false;
}

PointD Crossing(const PointD& a, const PointD& b, Edge edge, const RectD& r) {
  if (edge == Edge::Left || edge == Edge::Right) {
    const double x = edge == Edge::Left ? r.left : r.right;
    // Crossing is called only for an edge with one end inside and one outside, so the two x values
    // differ and the division is defined.
    const double t = (x - a.x) / (b.x - a.x);
    return {x, a.y + t * (b.y - a.y)};
  }
  const double y = edge == Edge::Top ? r.top : r.bottom;
  const double t = (y - a.y) / (b.y - a.y);
  return {a.x + t * (b.x - a.x), y};
}

}  // namespace

std::vector<PointD> ClipPolygon(const std::vector<PointD>& polygon, const RectD& rect) {
  // Sutherland-Hodgman, one rectangle edge at a time.
  std::vector<PointD> current = polygon;
  for (Edge edge : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) {
    if (current.empty()) break;
    std::vector<PointD> next;
    next.reserve(current.size() + 4);
    // Starting from the last vertex means the closing edge, from last to first, is clipped too.
    PointD prev = current.back();
    bool prevInside = Inside(prev, edge, rect);
    for (const PointD& p : current) {
      const bool inside = Inside(p, edge, rect);
      // The crossing point goes in first, then the vertex if it is inside, which keeps the outline
      // in order.
      if (inside != prevInside) next.push_back(Crossing(prev, p, edge, rect));
      if (inside) next.push_back(p);
      prev = p;
      prevInside = inside;
    }
    current.swap(next);
  }
  // The result may have fewer than 3 points, or none, when the polygon lies outside.
  return current;
}

}  // namespace platform
