// What one fresh process measures when a benchmark opens a map file: the
// floor (reading the file and one pass over it) and CreateMap itself.
// Figures: "seconds" for the whole, "peak" and "baseline" resident bytes
// (at the end and before the open), and what each adds below.
#pragma once

#include <string>

#include "context/map_context.h"
#include "fresh_process.h"

namespace brinvel::bench {

// The floor of any open: reads the whole file into one buffer of its size
// and counts its '\n' with one memchr pass. Without `huge_pages` this is an
// ordinary buffer filled in 4 KB pages, the yardstick the open benchmarks
// measure against; with it the buffer gets huge page advice from 8 MB on,
// which shows what that advice is worth: huge page faults are faster on
// most runs but now and then far slower. Adds "read", "memchr" and
// "lines". False when the file cannot be read.
bool MeasureReadFloor(const std::string& path, bool huge_pages, Figures* figures);

// CreateMap of the file. With `after_one_open`, one untimed open and close
// comes first, as in a process that has opened maps before. Adds "objects".
// False when the map does not open.
bool MeasureCreateMap(const std::string& path, bool after_one_open, Figures* figures);

// Objects of every category on every level.
double CountObjects(const MapContext& map);

}  // namespace brinvel::bench
