// Parsing of one pair text and the bounds walk of a coordinate-pair list.
#include "formats/textmap/pair_text.h"

#include "formats/textmap/pair_layout.h"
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

namespace {

// The valid pairs of one line: their number and box.
struct LineBox {
  int32_t count = 0;
  double south = 0.0, west = 0.0, north = 0.0, east = 0.0;

  void Add(double latitude, double longitude) {
    if (count++ == 0) {
      south = north = latitude;
      west = east = longitude;
    }
    if (longitude < west) west = longitude;
    if (longitude > east) east = longitude;
    if (latitude < south) south = latitude;
    if (latitude > north) north = latitude;
  }
};

// The smallest and largest key of one number over a run of pairs, and the
// pairs that hold them.
template <typename Key>
struct KeyRange {
  Key low, high;
  const char* low_at;
  const char* high_at;

  void Start(Key key, const char* pair) {
    low = high = key;
    low_at = high_at = pair;
  }
  void Add(Key key, const char* pair) {
    if (key < low) {
      low = key;
      low_at = pair;
    }
    if (key > high) {
      high = key;
      high_at = pair;
    }
  }
};

// Counts the run of pairs laid out as the one at p and adds the extreme
// numbers of the run to box. The run stops at a pair laid out otherwise
// and where fewer than PairLayout::kMaxReach bytes are left, so that every
// pair's words lie inside the value. Returns the position behind the run.
template <typename Key>
const char* AddLayoutRun(const PairLayout& layout, const char* p, const char* end, LineBox* box) {
  KeyRange<Key> lat, lon;
  lat.Start(NumberKey<Key>(p, layout.latitude()), p);
  lon.Start(NumberKey<Key>(p, layout.longitude()), p);
  int32_t count = 1;
  const char* q = p + layout.length();
  while (end - q >= PairLayout::kMaxReach && layout.Matches(q)) {
    lat.Add(NumberKey<Key>(q, layout.latitude()), q);
    lon.Add(NumberKey<Key>(q, layout.longitude()), q);
    ++count;
    q += layout.length();
  }
  // Only the extremes are read as numbers: the two pairs that hold them
  // widen the box as every pair of the run would.
  box->Add(PairLayout::Value(lat.low_at, layout.latitude()), PairLayout::Value(lon.low_at, layout.longitude()));
  box->Add(PairLayout::Value(lat.high_at, layout.latitude()), PairLayout::Value(lon.high_at, layout.longitude()));
  box->count += count - 2;
  return q;
}

// The box of a line whose pairs are all plainly written: runs of pairs
// laid out alike, each "(lat,lon)," with the next "(" right behind its
// comma, the last one ending the value with or without its ")" or ",".
// False for any other line, and for a line whose box holds a number at
// zero or a point off the earth: the general walk then takes it from the
// start, so that odd lines keep every rule of the pair splitting.
bool PlainLineBox(std::string_view value, PairLayout& layout, LineBox* box) {
  const char* p = value.data();
  const char* const end = p + value.size();
  if (value.empty() || *p != '(') return false;
  while (end - p >= PairLayout::kMaxReach) {
    if (*p != '(') return false;
    if (!(layout.learned() && layout.Matches(p)) && !layout.Learn(p, end)) return false;
    p = layout.narrow() ? AddLayoutRun<uint64_t>(layout, p, end, box)
                        : AddLayoutRun<unsigned __int128>(layout, p, end, box);
  }
  // The last few pairs, read one by one from a padded copy.
  auto add = [box](double latitude, double longitude) { box->Add(latitude, longitude); };
  if (p < end && pair_detail::LayoutRun(layout, p, end, add) != end) return false;
  // Pairs at zero are left to the general walk, which keeps the sign of
  // whichever zero comes first, as every equal number of the box does.
  if (box->south == 0.0 || box->west == 0.0 || box->north == 0.0 || box->east == 0.0) return false;
  return IsValidGeoPoint(box->west, box->south) && IsValidGeoPoint(box->east, box->north);
}

}  // namespace

int32_t ParseDataBounds(std::string_view value, PairLayout& layout, ScanBox& box) {
  LineBox line;
  if (!PlainLineBox(value, layout, &line)) {
    line = LineBox{};
    ForEachValidPair(value, layout, [&](double latitude, double longitude) { line.Add(latitude, longitude); });
  }
  if (line.count == 0) return 0;
  box.Add(ScanBox{.first = false, .south = line.south, .west = line.west, .north = line.north, .east = line.east});
  return line.count;
}

}  // namespace brinvel
