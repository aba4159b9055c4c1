// Keyword tests and line values over a text map image.
#include "formats/textmap/text_line.h"

#include <emmintrin.h>

namespace brinvel {

size_t LineValueLength(const unsigned char* text, size_t limit) {
  // Sixteen bytes at a time while a whole block lies inside the limit: line
  // values hold most of a map's bytes.
  size_t i = 0;
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (limit - i >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                                _mm_cmpeq_epi8(block, zero));
    int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    i += 16;
  }
  for (; i < limit; ++i) {
    unsigned char c = text[i];
    if (c == '\r' || c == '\n' || c == 0) break;
  }
  return i;
}

bool MatchKeyword(const unsigned char* image, int32_t size, const char* keyword, int32_t position) {
  if (position < 0 || position > size) return false;
  TextCursor cursor(image, static_cast<size_t>(size));
  cursor.MoveTo(static_cast<size_t>(position));
  return cursor.Matches(keyword);
}

char* ReadTextLine(const unsigned char* image, int32_t* position, int32_t size, int32_t limit,
                   char* buffer) {
  size_t length = 0;
  if (*position >= 0 && *position < size && limit > 0) {
    TextCursor cursor(image, static_cast<size_t>(size));
    cursor.MoveTo(static_cast<size_t>(*position));
    std::string_view value = cursor.TakeValue(static_cast<size_t>(limit));
    length = value.size();
    std::memcpy(buffer, value.data(), length);
    *position += static_cast<int32_t>(length);
  }
  buffer[length] = '\0';
  return buffer;
}

}  // namespace brinvel
