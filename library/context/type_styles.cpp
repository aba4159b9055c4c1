// The search by type code that every lookup in the style tables goes through.
#include "context/type_styles.h"

namespace brinvel {

// The last row is probed first, so the fallback codes are found at once.
// The bounds then move to the middle row itself, never past it: a code that
// is absent keeps probing the same row until count steps are used, so a miss
// always costs count probes, while a hit needs at most about log2(count) + 2.
bool FindTypeStyle(const TypeStyle* table, int count, int32_t code, int* index, int* probes) {
  int hi = count - 1;
  int lo = 0;
  int at = hi;
  for (int step = 0; step < count; ++step) {
    if (probes != nullptr) ++*probes;
    if (table[at].typeCode == code) {
      *index = at;
      return true;
    }
    const int mid = (hi + lo) / 2;
    at = mid;
    if (table[mid].typeCode > code) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  *index = at;
  return false;
}

bool FindTypeStyle(const TypeStyle* table, int count, int32_t code, int* index) {
  return FindTypeStyle(table, count, code, index, nullptr);
}

int StyleRowOf(const TypeStyle* table, int count, int32_t code) {
  int row = 0;
  return FindTypeStyle(table, count, code, &row) ? row : count - 1;
}

}  // namespace brinvel
