// Line values over a text map image.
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

}  // namespace brinvel
