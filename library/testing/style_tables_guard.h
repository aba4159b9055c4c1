// The library-wide tables that tests change, the three style tables and the
// projection given to maps opened from text, saved and put back, so that no
// test sees another's changes whatever order the tests run in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "context/type_styles.h"

namespace brinvel::testing {

// A copy of the tables as they stand.
class LibraryTables {
 public:
  static LibraryTables Now();
  // Writes the copy back into the library.
  void Restore() const;
  // Empty when the library holds the copy, else the first difference.
  std::string DifferenceFromNow() const;

 private:
  std::vector<TypeStyle> polylines_, polygons_, pois_;
  uint8_t defaultProjection_ = 0;
};

// Saves the tables when made and restores them when it goes; a test or
// fixture that changes any of them holds one.
class StyleTablesGuard {
 public:
  StyleTablesGuard() : saved_(LibraryTables::Now()) {}
  ~StyleTablesGuard() { saved_.Restore(); }
  StyleTablesGuard(const StyleTablesGuard&) = delete;
  StyleTablesGuard& operator=(const StyleTablesGuard&) = delete;

  // Puts the tables back now, as at the end.
  void Restore() const { saved_.Restore(); }

 private:
  LibraryTables saved_;
};

// The row of a type code in its table, for tests that change one row.
TypeStyle& PolylineRow(int32_t code);
TypeStyle& PolygonRow(int32_t code);
TypeStyle& PoiRow(int32_t code);

}  // namespace brinvel::testing
