// Coordinate-pair lists of DataN= and OriginN= values: how a value splits
// into pair texts and which of them are valid vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formats/textmap/scanf_numbers.h"
#include "projection/projection.h"

namespace brinvel {

// The text of one coordinate pair while it is parsed: at most this many
// characters are kept (a 1024-byte buffer with its terminating zero); the
// rest of a longer pair text is dropped before parsing.
constexpr size_t kPairTextChars = 1023;

struct PairText {
  std::string_view text;  // at most kPairTextChars characters

  explicit PairText(std::string_view segment)
      : text(segment.substr(0, segment.size() < kPairTextChars ? segment.size() : kPairTextChars)) {}

  // Reads the text as "(%lf ,%lf)"; a valid pair has both numbers and is a
  // point on the earth (IsValidGeoPoint): one impossible coordinate would
  // otherwise widen the map's box past a pole or the date line, mirror its
  // grid or make the grid's units per degree 0.
  bool Parse(double* latitude, double* longitude) const;
};

namespace pair_detail {

// The common pair "(lat,lon)" read at p, which holds "(": true with after
// standing behind the second number. False hands over to the full reader.
inline bool FastPair(const char* p, const char* end, double* latitude, double* longitude, const char** after) {
  p = ScanFastDecimal(p + 1, end, latitude);
  if (p == nullptr) return false;
  while (p < end && IsScanSpace(*p)) ++p;
  if (p >= end || *p != ',') return false;
  p = ScanFastDecimal(p + 1, end, longitude);
  if (p == nullptr) return false;
  *after = p;
  return true;
}

}  // namespace pair_detail

// Calls vertex(latitude, longitude) for each valid pair of value in order.
// A pair text runs from "(" to a ")" directly followed by "," or to the end
// of the value. After a valid pair, text up to the next "(" is passed over;
// after an invalid one, the text behind its "," is the next pair text.
template <typename VertexFn>
void ForEachValidPair(std::string_view value, VertexFn&& vertex) {
  if (value.empty()) return;  // its data may be null, which memchr must not see
  const char* p = value.data();
  const char* const end = p + value.size();
  const char* start = nullptr;  // start of the pair text being collected
  for (;;) {
    if (start == nullptr) {
      p = static_cast<const char*>(std::memchr(p, '(', static_cast<size_t>(end - p)));
      if (p == nullptr) return;
      start = p;
    }
    if (start >= end) return;  // an empty last segment is no pair
    // The common case: a pair that the fast reader takes whole, ending in
    // ")," or at the end of the value. Its text holds no ")", so the pair
    // text that the rule below would cut is exactly this one.
    if (*start == '(') {
      double latitude = 0.0;
      double longitude = 0.0;
      const char* after = nullptr;
      // A pair outside the earth goes the long way, which refuses it as the
      // rule below says.
      if (pair_detail::FastPair(start, end, &latitude, &longitude, &after) &&
          static_cast<size_t>(after - start) < kPairTextChars && IsValidGeoPoint(longitude, latitude)) {
        if (after == end || (*after == ')' && after + 1 == end)) {
          vertex(latitude, longitude);
          return;
        }
        if (*after == ')' && after[1] == ',') {
          vertex(latitude, longitude);
          start = nullptr;
          p = after + 2;
          continue;
        }
      }
    }
    const char* close = p;
    const char* next = end;
    for (;;) {
      close = static_cast<const char*>(std::memchr(close, ')', static_cast<size_t>(end - close)));
      if (close == nullptr) {
        close = end;
        break;
      }
      if (close + 1 < end && close[1] == ',') {
        ++close;  // the ")" belongs to the pair text, the "," is passed over
        next = close + 1;
        break;
      }
      ++close;
    }
    double latitude = 0.0;
    double longitude = 0.0;
    if (PairText(std::string_view(start, static_cast<size_t>(close - start))).Parse(&latitude, &longitude)) {
      vertex(latitude, longitude);
      start = nullptr;
    } else {
      start = next;
    }
    p = next;
    if (p >= end && start == nullptr) return;
  }
}

// Walks one coordinate-pair list: returns the number of valid pairs, and
// each widens the running box. While first is set, the first valid pair sets
// all four bounds and clears it.
int32_t ParseDataBounds(std::string_view value, bool* first, double* south, double* west,
                        double* north, double* east);

}  // namespace brinvel
