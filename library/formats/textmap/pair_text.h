// Coordinate-pair lists of DataN= and OriginN= values: how a value splits
// into pair texts and which of them are valid vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formats/textmap/pair_layout.h"
#include "formats/textmap/scan_box.h"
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

// Calls vertex for the run of plainly written pairs from p, which holds
// "(": each "(lat,lon)," laid out as a learnt layout, the last one may end
// the value without its ")" or ",". Returns the position behind the last
// pair taken (p when none was); stops at a pair laid out otherwise or off
// the earth, which the caller reads the general way.
template <typename VertexFn>
const char* LayoutRun(PairLayout& layout, const char* p, const char* end, VertexFn& vertex) {
  // Pairs near the end are read from a copy with zeros behind it, so that
  // the word loads stay inside the value. A last pair gets the ")," that a
  // pair inside the list has, and matches the layout only if its own text
  // ends where the value does.
  char padded[2 * PairLayout::kMaxReach];
  for (;;) {
    const size_t left = static_cast<size_t>(end - p);
    const char* pair = p;
    const char* pair_end = end;
    if (left < static_cast<size_t>(PairLayout::kMaxReach)) {
      if (left == 0) return p;
      std::memset(padded, 0, sizeof padded);
      std::memcpy(padded, p, left);
      size_t closed = left;
      if (padded[closed - 1] != ')') padded[closed++] = ')';
      padded[closed++] = ',';
      pair = padded;
      pair_end = padded + closed;
    }
    if (*pair != '(') return p;
    if (!(layout.learned() && layout.Matches(pair)) && !layout.Learn(pair, pair_end)) return p;
    const double latitude = PairLayout::Value(pair, layout.latitude());
    const double longitude = PairLayout::Value(pair, layout.longitude());
    if (!IsValidGeoPoint(longitude, latitude)) return p;
    vertex(latitude, longitude);
    if (static_cast<size_t>(layout.length()) >= left) return end;
    p += layout.length();
  }
}

}  // namespace pair_detail

// Calls vertex(latitude, longitude) for each valid pair of value in order.
// A pair text runs from "(" to a ")" directly followed by "," or to the end
// of the value. After a valid pair, text up to the next "(" is passed over;
// after an invalid one, the text behind its "," is the next pair text.
// layout holds the layout of the plainly written pairs read last, which the
// lines of a map mostly share; it is kept up to date for the next line.
template <typename VertexFn>
void ForEachValidPair(std::string_view value, PairLayout& layout, VertexFn&& vertex) {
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
      const char* after_run = pair_detail::LayoutRun(layout, start, end, vertex);
      if (after_run != start) {
        if (after_run == end) return;
        start = nullptr;
        p = after_run;
        continue;
      }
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

template <typename VertexFn>
void ForEachValidPair(std::string_view value, VertexFn&& vertex) {
  PairLayout layout;
  ForEachValidPair(value, layout, vertex);
}

// Walks one coordinate-pair list: returns the number of valid pairs, and
// each widens box (the first valid pair of a box that has none sets all four
// bounds). layout is as for ForEachValidPair.
int32_t ParseDataBounds(std::string_view value, PairLayout& layout, ScanBox& box);

}  // namespace brinvel
