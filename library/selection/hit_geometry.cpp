// Ray crossing, point in polygon and point-to-segment distance.
#include "selection/hit_geometry.h"

#include <cmath>

#include "projection/map_grid.h"
#include "projection/view.h"

namespace brinvel {

namespace {

// Length of the ray's direction vector; only its sign and the ratios matter.
constexpr double kRayLength = 360.0;

// Lengths are rounded to this many decimals: 10^-4, formed as 1 / 10^4.
constexpr double kLengthStep = 1.0 / 10000.0;

// Decimal rounding to four places, halves going up. Values too large for a
// whole number of steps (beyond the int64 range) are already coarser than a
// step and stay as they are.
double RoundLength(double v) {
  const double steps = v / kLengthStep + 0.5;
  if (!(std::fabs(steps) < kInt64Limit)) return v;
  return static_cast<double>(static_cast<int64_t>(steps)) * kLengthStep;
}

bool OppositeSides(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

}  // namespace

uint8_t RayCrossesSegment(HitPoint a, HitPoint b, HitPoint p) {
  if (a.y == b.y) {
    if (p.y != b.y) return Parallel;
    const double dB = p.x - b.x;
    const double dA = p.x - a.x;
    if (dB == 0 || dA == 0 || (dB > 0 && dA < 0) || (dB < 0 && dA > 0)) return OnSegment;
    return Parallel;
  }
  // The ray's line passes through an end point: the crossing is that point,
  // decided from the coordinates themselves. Recomputing it from the ray
  // parameter (p.x + 360 u) misses the end point by an ulp for many whole
  // pixel values, and a vertex then counts as a plain crossing on one of its
  // two edges, which flips inside and outside.
  if (p.y == b.y || p.y == a.y) {
    const double endX = p.y == b.y ? b.x : a.x;
    if (p.x == endX) return OnSegment;
    return endX > p.x ? ThroughEndPoint : NoCrossing;
  }
  const double det = -kRayLength * (a.y - b.y);
  const double u = ((p.x - b.x) * (a.y - b.y) - (p.y - b.y) * (a.x - b.x)) / det;
  const double v = (-kRayLength * (p.y - b.y)) / det;
  if (u == 0 && v >= 0 && v <= 1) return OnSegment;
  if (u < 0 || v < 0 || v > 1) return NoCrossing;
  // NaN parameters (a point that is no number) cross nothing.
  if (!(u > 0)) return NoCrossing;
  return Crossing;
}

uint8_t PointInPolygon(const MapContext& map, const int32_t* stream, int32_t offset, int32_t n,
                       double px, double py) {
  if (n <= 0 || stream == nullptr || !std::isfinite(px) || !std::isfinite(py)) return Outside;
  const int32_t* vertices = stream + offset + kWordVertices;
  const double upp = map.UnitsPerPixel;
  auto vertex = [&](int32_t k) {
    return HitPoint{static_cast<double>(GridToViewPixel(vertices[2 * k], upp, map.OriginX)),
                    static_cast<double>(GridToViewPixel(vertices[2 * k + 1], upp, map.OriginY))};
  };
  auto vertexY = [&](int32_t k) {
    return static_cast<double>(GridToViewPixel(vertices[2 * k + 1], upp, map.OriginY));
  };

  // The walk starts at the edge leaving the first vertex off the ray's line.
  // Every vertex on the line ahead of P is then reported first by the edge
  // that ends there (or ends at the start of its horizontal run) and second
  // by the edge that leaves it, so the reports pair up; a walk that started
  // at a vertex on the line would pair reports of different vertices.
  int32_t start = 0;
  while (start < n && vertexY(start) == py) ++start;
  if (start == n) start = 0;  // all on the line: every edge is horizontal

  bool inside = false;
  bool pending = false;
  for (int32_t step = 0; step < n; ++step) {
    const int32_t j = (start + step) % n;
    const int32_t i = (j + 1) % n;
    switch (RayCrossesSegment(vertex(i), vertex(j), HitPoint{px, py})) {
      case OnSegment:
        return OnBoundary;
      case Crossing:
        inside = !inside;
        break;
      case ThroughEndPoint:
        if (!pending) {
          // A two-vertex polygon has no third vertex to judge by: like a
          // polygon flat along the ray's line it counts as met.
          if (n <= 2) return OnBoundary;
          // Judged at its first report: j is the vertex before the vertex
          // (or run) on the line, and the first vertex off the line after it
          // decides whether the boundary passes through or only touches.
          // The look-ahead may come round to j itself: a boundary that
          // returns to the side it came from only touches the line.
          const double dPrev = py - vertexY(j);
          double dNext = 0;
          int32_t k = (j + 2) % n;
          for (int32_t left = n - 1; left > 0; --left, k = (k + 1) % n) {
            if (vertexY(k) != py) {
              dNext = py - vertexY(k);
              break;
            }
          }
          if (OppositeSides(dPrev, dNext)) inside = !inside;
        }
        pending = !pending;
        break;
      default:
        break;
    }
  }
  return inside ? Inside : Outside;
}

double DistanceToSegment(HitPoint p, HitPoint a, HitPoint b) {
  const double pa = RoundLength(std::sqrt((p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y)));
  if (pa == 0) return 0;
  const double ab = RoundLength(std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)));
  if (ab == 0) return pa;
  if (((b.x - a.x) * (p.x - a.x) + (b.y - a.y) * (p.y - a.y)) / (ab * pa) < 0) return pa;
  const double pb = RoundLength(std::sqrt((p.x - b.x) * (p.x - b.x) + (p.y - b.y) * (p.y - b.y)));
  if (pb == 0) return 0;
  if (((a.x - b.x) * (p.x - b.x) + (a.y - b.y) * (p.y - b.y)) / (ab * pb) < 0) return pb;
  return std::fabs(p.x * (a.y - b.y) - p.y * (a.x - b.x) - b.x * a.y + b.y * a.x) / ab;
}

}  // namespace brinvel
