// Plane geometry of the hit tests, in the pixel space of a map's view: how a
// horizontal ray meets a segment, whether a point lies inside a stored
// polygon, and the distance from a point to a segment.
#pragma once

#include <cstdint>

#include "context/map_context.h"

namespace brinvel {

// A point in pixels (x to the right, y downwards).
struct HitPoint {
  double x;
  double y;
};

// How the ray from P toward increasing x meets a segment.
enum RayCrossing : uint8_t {
  NoCrossing = 0,       // the ray misses the segment
  Crossing = 1,         // strictly between the end points
  Parallel = 2,         // horizontal segment that does not contain P
  OnSegment = 3,        // P lies on the segment, end points included
  ThroughEndPoint = 4,  // exactly at one end point
};

// Where a point lies with respect to a polygon; callers take 1 and 2 alike.
enum PolygonPlace : uint8_t {
  Outside = 0,
  Inside = 1,
  OnBoundary = 2,
};

uint8_t RayCrossesSegment(HitPoint a, HitPoint b, HitPoint p);

// The polygon is the record at word offset of stream, with n vertices that
// the caller has checked to lie inside the stream; the ring closes from the
// last vertex back to the first. Vertices go to pixels through the map's view
// (UnitsPerPixel must be non-zero).
uint8_t PointInPolygon(const MapContext& map, const int32_t* stream, int32_t offset, int32_t n,
                       double px, double py);

// Distance from P to the segment AB; lengths are rounded to four decimals.
double DistanceToSegment(HitPoint p, HitPoint a, HitPoint b);

}  // namespace brinvel
