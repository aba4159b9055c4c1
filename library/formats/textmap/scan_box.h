// The box of the valid pairs that the scan pass has met: the pair reader
// widens it line by line, and the boxes of walks over consecutive parts of
// a text add up to the box of one walk over all of it.
#pragma once

namespace brinvel {

// A map without any valid pair keeps the box at 0.
struct ScanBox {
  bool first = true;  // no valid pair yet
  double south = 0.0, west = 0.0, north = 0.0, east = 0.0;

  // Widens the box by the box of pairs met after these, as if they were met
  // one by one: an equal bound keeps the one met first. Inline: the scan
  // pass widens the box once per object line.
  void Add(const ScanBox& later) {
    if (later.first) return;
    if (first) {
      *this = later;
      return;
    }
    if (later.west < west) west = later.west;
    if (later.east > east) east = later.east;
    if (later.south < south) south = later.south;
    if (later.north > north) north = later.north;
  }
};

}  // namespace brinvel
