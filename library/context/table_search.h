// The one search of the library's sorted tables: the style tables by type
// code and the priority bucket tables by priority.
#pragma once

namespace brinvel {

// Finds the row whose key (keyOf(row)) equals key in a table sorted by
// ascending key. The last row is probed first, since the bisection below
// never reaches it and the tables keep their fallback row there. The bounds
// then move to the middle row itself, never past it: a key that is absent
// keeps probing the same row until count probes are used, so a miss always
// costs count probes, while a hit needs at most about log2(count) + 2. On a
// miss, *index is the row probed last (-1 for an empty table). probes, when
// given, is increased by the number of rows compared.
template <typename Row, typename Key, typename KeyOf>
bool FindInSortedTable(const Row* table, int count, Key key, KeyOf keyOf, int* index, int* probes = nullptr) {
  int hi = count - 1;
  int lo = 0;
  int at = hi;
  for (int step = 0; step < count; ++step) {
    if (probes != nullptr) ++*probes;
    if (keyOf(table[at]) == key) {
      *index = at;
      return true;
    }
    const int mid = (hi + lo) / 2;
    at = mid;
    if (keyOf(table[mid]) > key) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  *index = at;
  return false;
}

}  // namespace brinvel
