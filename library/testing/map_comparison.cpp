// Field-by-field comparison of two maps that lists up to a handful of
// differences, so that a failed round trip says where it went wrong.
#include "testing/map_comparison.h"

#include <sstream>
#include <vector>

#include "context/object_category.h"

namespace brinvel::testing {
namespace {

// Lines kept in the message; differences past this are still counted.
constexpr int kMostListed = 8;
const char* const kCategoryNames[kCategoryCount] = {"area", "detail", "polyline", "POI"};

// Collects differences as message lines. Each Check that fails counts one, with the actual value
// printed before the expected.
class Differences {
 public:
  template <typename T>
  void Check(const std::string& what, const T& expected, const T& actual) {
    if (expected == actual) return;
    std::ostringstream line;
    // Seventeen significant digits, so doubles that differ in their last bits print differently.
    line.precision(17);
    line << what << ": " << Shown(actual) << ", expected " << Shown(expected);
    Add(line.str());
  }
  void Add(const std::string& line) {
    // The count rises on every difference, while only the first kMostListed add a line.
    if (count_++ < kMostListed) lines_ += "\n  " + line;
  }
  ::testing::AssertionResult Result() const {
    if (count_ == 0) return ::testing::AssertionSuccess();
    // Ten differences give "10 differences", eight lines and a closing "...".
    auto failure = ::testing::AssertionFailure() << count_ << " difference" << (count_ == 1 ? "" : "s") << lines_;
    if (count_ > kMostListed) failure << "\n  ...";
    return failure;
  }

 private:
  template <typename T>
  static auto Shown(const T& value) {
    // Strings are quoted so that empty or space-padded texts show. uint8_t is widened to int so it
    // prints as a number, not a character.
    if constexpr (std::is_same_v<T, std::string>) {
      return "\"" + value + "\"";
    } else if constexpr (std::is_same_v<T, uint8_t>) {
      return int(value);
    } else {
      return value;
    }
  }

  int count_ = 0;
  std::string lines_;
};

// The expected text cut to the longest the stored form keeps. substr keeps shorter texts whole.
std::string Kept(const std::string& text, const StoredForm& form) { return text.substr(0, form.longestString); }

// Words of two streams of the same length: the first word that differs.
void CheckWords(Differences& d, const std::string& what, const int32_t* expected, const int32_t* actual,
                int32_t words) {
  // Stops at the first differing word, so a stream adds at most one difference.
  for (int32_t i = 0; i < words; ++i) {
    if (expected[i] == actual[i]) continue;
    d.Check(what + " word " + std::to_string(i), expected[i], actual[i]);
    return;
  }
}

// Each label is compared, so every one that differs counts.
void CheckTexts(Differences& d, const std::string& what, const LabelArray& expected, const LabelArray& actual,
                int32_t count, const StoredForm& form) {
  for (int32_t i = 0; i < count; ++i) {
    d.Check(what + " #" + std::to_string(i), Kept(expected[i].str(), form), actual[i].str());
  }
}

// Whether both maps hold the array that their counts promise.
template <typename Array>
bool Present(Differences& d, const std::string& what, const Array& expected, const Array& actual) {
  // When either side lacks the array, records which one and skips its contents.
  if (expected && actual) return true;
  d.Add(what + " missing from the " + (expected ? "actual" : "expected") + " map");
  return false;
}

}  // namespace

::testing::AssertionResult SameStoredMap(const MapContext& expected, const MapContext& actual,
                                         const StoredForm& form) {
  Differences d;
  // The expected name is cut as the stored form cuts it, so a long name that survives only in part
  // still matches.
  d.Check("Name", Kept(expected.Name, form), actual.Name);
  d.Check("Copyright", Kept(expected.Copyright, form), actual.Copyright);
  d.Check("LowestLevel", expected.LowestLevel, actual.LowestLevel);
  d.Check("HighestLevel", expected.HighestLevel, actual.HighestLevel);
  d.Check("LevelCount", expected.LevelCount, actual.LevelCount);
  for (int l = 0; l < kLevels; ++l) {
    d.Check("LevelScales[" + std::to_string(l) + "]", expected.LevelScales[l], actual.LevelScales[l]);
  }
  d.Check("UnitsPerDegree", expected.UnitsPerDegree, actual.UnitsPerDegree);
  d.Check("Projection", expected.Projection, actual.Projection);
  const struct {
    const char* name;
    double expected, actual;
  } degrees[] = {{"West", expected.West, actual.West},           {"South", expected.South, actual.South},
                 {"East", expected.East, actual.East},           {"North", expected.North, actual.North},
                 {"CentreLon", expected.CentreLon, actual.CentreLon}, {"CentreLat", expected.CentreLat, actual.CentreLat}};
  // Expected degrees go through form.degrees, as the stored form keeps them, and are then compared
  // exactly.
  for (const auto& g : degrees) d.Check(g.name, form.degrees(g.expected), g.actual);

  for (int l = 0; l < kLevels; ++l) {
    const std::string level = "level " + std::to_string(l) + " ";
    for (ObjectCategory c : kAllCategories) {
      const ConstCategoryLevel was = CategoryAt(expected, c, l);
      const ConstCategoryLevel got = CategoryAt(actual, c, l);
      const std::string what = level + kCategoryNames[IndexOf(c)];
      d.Check(what + " words", was.words, got.words);
      d.Check(what + " count", was.count, got.count);
      // Contents are compared only when both lengths agree and are above zero. A length mismatch
      // gives one difference instead of a read past the shorter array.
      if (was.words == got.words && was.words > 0 && Present(d, what + " stream", was.stream, got.stream)) {
        CheckWords(d, what + " stream", was.stream.get(), got.stream.get(), was.words);
      }
      if (was.count == got.count && was.count > 0 && Present(d, what + " labels", was.labels, got.labels)) {
        CheckTexts(d, what + " label", was.labels, got.labels, was.count, form);
        // Only categories with descriptions have a non-null pointer. Their descriptions are
        // checked under the same count as the labels.
        if (was.descriptions != nullptr &&
            Present(d, what + " descriptions", *was.descriptions, *got.descriptions)) {
          CheckTexts(d, what + " description", *was.descriptions, *got.descriptions, was.count, form);
        }
      }
    }
    d.Check(level + "coverage count", expected.CoverageCount[l], actual.CoverageCount[l]);
    // Coverage follows the same rule: equal non-zero counts and both arrays present.
    if (expected.CoverageCount[l] == actual.CoverageCount[l] && expected.CoverageCount[l] > 0 &&
        Present(d, level + "coverage", expected.Coverage[l], actual.Coverage[l])) {
      CheckWords(d, level + "coverage", expected.Coverage[l].get(), actual.Coverage[l].get(),
                 expected.CoverageCount[l]);
    }
  }
  // Success when nothing differed; otherwise the count and the listed lines.
  return d.Result();
}

}  // namespace brinvel::testing
