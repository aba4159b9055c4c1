// Whether two maps hold the same content, field by field and stream by
// stream, with the differences named readably: which field, level,
// category, word or label, and both values.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "context/map_context.h"

namespace brinvel::testing {

// How a form of storage gives values back: the degrees of the box and
// centre as its reader returns them, and the longest string it keeps.
struct StoredForm {
  std::function<double(double)> degrees = [](double d) { return d; };
  size_t longestString = std::string::npos;
};

// The content a map file holds: name, copyright, level range, declared
// levels and scales, grid, projection, box and centre (through form), and on
// every level each category's words, count, labels and descriptions, and
// the coverage list. The view and display records are not compared.
::testing::AssertionResult SameStoredMap(const MapContext& expected, const MapContext& actual,
                                         const StoredForm& form = {});

}  // namespace brinvel::testing
