// Test helper: builds small maps by hand, object by object, without a
// reader, and saves them to image bytes for the reader's tests.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "context/map_context.h"
#include "context/object_category.h"
#include "formats/common/byte_source.h"

namespace brinvel::testing {

using Points = std::vector<std::pair<int32_t, int32_t>>;

// Collects objects per level and category, then lays them into a MapContext
// the way a loader leaves it: streams, labels, counts and coverage offsets.
class MapBuilder {
 public:
  MapBuilder& Area(int level, int32_t type, const Points& points, const std::string& label = "") {
    Level& l = levels_[level];
    const Part& areas = l.parts[IndexOf(ObjectCategory::Area)];
    if (type == kCoverageTypeCode) l.coverage.push_back(int32_t(areas.words.size()));
    return Add(ObjectCategory::Area, level, type, points, label);
  }
  MapBuilder& Detail(int level, int32_t type, const Points& points, const std::string& label = "",
                     const std::string& description = "") {
    return Add(ObjectCategory::Detail, level, type, points, label, description);
  }
  MapBuilder& Polyline(int level, int32_t type, const Points& points,
                       const std::string& label = "") {
    return Add(ObjectCategory::Polyline, level, type, points, label);
  }
  MapBuilder& Poi(int level, int32_t type, int32_t x, int32_t y, const std::string& label = "") {
    return Add(ObjectCategory::Poi, level, type, {{x, y}}, label);
  }

  std::unique_ptr<MapContext> Build() const {
    auto map = std::make_unique<MapContext>();
    map->Name = "Test map";
    map->Copyright = "Lorix test";
    map->West = 37.5;
    map->East = 37.75;
    map->South = 55.5;
    map->North = 55.625;
    map->CentreLon = 37.625;
    map->CentreLat = 55.5625;
    map->UnitsPerDegree = 2147483647;
    map->Projection = 1;
    map->LevelCount = 3;
    for (int l = 0; l < kLevels; ++l) map->LevelScales[l] = 24 - 2 * l;
    map->LowestLevel = lowest_;
    map->HighestLevel = highest_;
    for (int l = 0; l < kLevels; ++l) {
      for (ObjectCategory c : kAllCategories) {
        const Part& part = levels_[l].parts[IndexOf(c)];
        const CategoryLevel objects = CategoryAt(*map, c, l);
        objects.words = Words(objects.stream, part.words);
        objects.count = Labels(objects.labels, part.labels);
        if (objects.descriptions != nullptr) Labels(*objects.descriptions, part.descriptions);
      }
      map->CoverageCount[l] = Words(map->Coverage[l], levels_[l].coverage);
    }
    return map;
  }

 private:
  // One category of one level: its records, labels and (detail) descriptions.
  struct Part {
    std::vector<int32_t> words;
    std::vector<std::string> labels, descriptions;
  };
  struct Level {
    Part parts[kCategoryCount];
    std::vector<int32_t> coverage;
  };

  MapBuilder& Add(ObjectCategory category, int level, int32_t type, const Points& points,
                  const std::string& label, const std::string& description = "") {
    Part& part = levels_[level].parts[IndexOf(category)];
    Append(part.words, type, points);
    part.labels.push_back(label);
    if (HasDescriptions(category)) part.descriptions.push_back(description);
    return Touch(level);
  }

  MapBuilder& Touch(int level) {
    if (lowest_ > level) lowest_ = level;
    if (highest_ < level) highest_ = level;
    return *this;
  }
  static void Append(std::vector<int32_t>& stream, int32_t type, const Points& points) {
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (auto [x, y] : points) {
      minX = std::min(minX, x), minY = std::min(minY, y);
      maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
    stream.insert(stream.end(), {type, int32_t(points.size()), 0, minX, minY, maxX, maxY});
    for (auto [x, y] : points) stream.insert(stream.end(), {x, y});
  }
  static int32_t Words(WordArray& dest, const std::vector<int32_t>& words) {
    if (words.empty()) return 0;
    dest.reset(new int32_t[words.size()]);
    std::memcpy(dest.get(), words.data(), words.size() * 4);
    return int32_t(words.size());
  }
  static int32_t Labels(LabelArray& dest, const std::vector<std::string>& labels) {
    if (labels.empty()) return 0;
    dest.reset(new RcString[labels.size()]);
    for (size_t i = 0; i < labels.size(); ++i) dest[i] = labels[i];
    return int32_t(labels.size());
  }

  Level levels_[kLevels];
  int lowest_ = 100;  // an empty map's level range, as the text reader leaves it
  int highest_ = 0;
};

// A map with every category on two levels, labels, a coverage polygon that
// is not the first area polygon, and 1251 text with 0xFF bytes.
inline std::unique_ptr<MapContext> SampleMap() {
  return MapBuilder()
      .Area(0, 0x4e, {{0, 0}, {100, 0}, {100, 100}}, "Park")
      .Area(0, 0x4b, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, "")
      .Area(1, 0x4b, {{5, 5}, {50, 5}, {50, 50}})
      .Detail(0, 0x13, {{10, 10}, {20, 10}, {20, 20}}, "12", "\xd3\xeb. \xcb\xe5\xed\xe8\xed\xe0")
      .Detail(0, 0x13, {{30, 30}, {40, 30}, {40, 40}}, "", "")
      .Polyline(0, 0x01, {{0, 500}, {1000, 500}}, "\xff\xfe Road")
      .Polyline(1, 0x02, {{0, 0}, {7, 7}, {9, 3}}, "")
      .Poi(0, 0x2a00, 400, 400, "Cafe")
      .Poi(1, 0x2f06, 9, 9)
      .Build();
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh, empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/lorix-vector-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    path_ = made ? std::string(made) : std::string();
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

// Decodes the little-endian word at byte offset at.
inline int32_t WordAt(const std::vector<unsigned char>& bytes, size_t at) {
  return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                 uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24);
}
inline void SetWordAt(std::vector<unsigned char>& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}

// A source of an image's bytes that gives only its first `available` bytes,
// as a file cut while it is read does, and remembers how many were asked of
// it: a reader never asks for more than the size it was given.
class BytesSource : public ByteSource {
 public:
  explicit BytesSource(const std::vector<unsigned char>& bytes, size_t available = SIZE_MAX)
      : bytes_(bytes), available_(std::min(available, bytes.size())) {}
  size_t Read(unsigned char* dest, size_t size) override {
    asked_ += size;
    const size_t n = std::min(size, available_ - at_);
    if (n > 0) std::memcpy(dest, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }
  size_t asked() const { return asked_; }

 private:
  const std::vector<unsigned char>& bytes_;
  size_t available_;
  size_t at_ = 0;
  size_t asked_ = 0;
};

}  // namespace brinvel::testing
