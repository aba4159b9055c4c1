// Coordinate-pair lists of DataN= and OriginN= values: how a value splits
// into pair texts and which of them are valid vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace brinvel {

// The text of one coordinate pair while it is parsed: at most this many
// characters are kept (a 1024-byte buffer with its terminating zero); the
// rest of a longer pair text is dropped before parsing.
constexpr size_t kPairTextChars = 1023;

struct PairText {
  std::string_view text;  // at most kPairTextChars characters

  explicit PairText(std::string_view segment)
      : text(segment.substr(0, segment.size() < kPairTextChars ? segment.size() : kPairTextChars)) {}

  // Reads the text as "(%lf ,%lf)"; a valid pair has both numbers and both
  // are finite (an infinite or NaN coordinate would make the map's box and
  // grid meaningless).
  bool Parse(double* latitude, double* longitude) const;
};

// Calls vertex(latitude, longitude) for each valid pair of value in order.
// A pair text runs from "(" to a ")" directly followed by "," or to the end
// of the value. After a valid pair, text up to the next "(" is passed over;
// after an invalid one, the text behind its "," is the next pair text.
template <typename VertexFn>
void ForEachValidPair(std::string_view value, VertexFn&& vertex) {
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

// Walks one coordinate-pair list (at most limit characters, never past its
// terminating zero): count gets the number of valid pairs, and each widens
// the running box. While first is set, the first valid pair sets all four
// bounds and clears it.
void ParseDataBounds(const char* value, int32_t limit, int32_t* count, bool* first, double* south,
                     double* west, double* north, double* east);

// The same over a value already cut to its length.
int32_t ParseDataBounds(std::string_view value, bool* first, double* south, double* west,
                        double* north, double* east);

}  // namespace brinvel
