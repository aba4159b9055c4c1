// The search by type code that every lookup in the style tables goes through.
#include "context/type_styles.h"

#include "context/table_search.h"

namespace brinvel {

// The fallback codes, which the last row holds, are found at the first probe.
bool FindTypeStyle(const TypeStyle* table, int count, int32_t code, int* index) {
  return FindInSortedTable(table, count, code, TypeCodeOf, index);
}

int StyleRowOf(const TypeStyle* table, int count, int32_t code) {
  int row = 0;
  return FindTypeStyle(table, count, code, &row) ? row : count - 1;
}

}  // namespace brinvel
