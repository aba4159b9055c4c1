// Parsing of one pair text and the bounds walk of a coordinate-pair list.
#include "formats/textmap/pair_text.h"

#include "formats/textmap/scanf_numbers.h"

namespace brinvel {

bool PairText::Parse(double* latitude, double* longitude) const {
  double lat = 0.0;
  double lon = 0.0;
  if (ScanPairFormat(text.data(), text.size(), &lat, &lon) != 2) return false;
  if (!IsValidGeoPoint(lon, lat)) return false;
  *latitude = lat;
  *longitude = lon;
  return true;
}

int32_t ParseDataBounds(std::string_view value, bool* first, double* south, double* west,
                        double* north, double* east) {
  int32_t count = 0;
  ForEachValidPair(value, [&](double latitude, double longitude) {
    if (*first) {
      *south = *north = latitude;
      *west = *east = longitude;
      *first = false;
    }
    if (longitude < *west) *west = longitude;
    if (longitude > *east) *east = longitude;
    if (latitude < *south) *south = latitude;
    if (latitude > *north) *north = latitude;
    ++count;
  });
  return count;
}

}  // namespace brinvel
