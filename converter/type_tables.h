// The converter's type tables (line and polygon types with their drawing
// priorities) and the search by type code.
#pragma once

#include <cstdint>

namespace brinvel {

struct TypePriority {
  int32_t Code;      // TypeCode
  int32_t Priority;  // the library keeps only its low byte
  const char* Name;  // UTF-8, as the dialog lists it
};

// Row counts of the two tables, the catch-all rows included.
constexpr int32_t kLineTypeCount = 53;
constexpr int32_t kPolygonTypeCount = 104;

extern TypePriority LineTypeTable[kLineTypeCount];
extern const int32_t LineTypeCount;
extern TypePriority PolygonTypeTable[kPolygonTypeCount];
extern const int32_t PolygonTypeCount;

// Searches a table sorted by ascending code (signed comparison). True with
// the row's index when the code is present; on a miss index holds the last
// row probed.
bool FindTypeIndex(const TypePriority* table, int32_t count, int32_t code, int32_t& index);

}  // namespace brinvel
