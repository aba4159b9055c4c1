// The own vector format writer: header, texts, scales and level blocks.
#include "formats/vector/save_vector_map.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "context/object_category.h"
#include "formats/common/atomic_file.h"
#include "formats/common/little_endian.h"
#include "platform/sysutils.h"

namespace brinvel {
namespace {

constexpr char kVectorExtension[] = ".lxv";

void WriteWords(AtomicFile& file, const int32_t* words, int32_t count) {
  if (count <= 0) return;
  if constexpr (std::endian::native == std::endian::little) {
    file.Write(words, size_t(count) * 4);
  } else {
    for (int32_t i = 0; i < count; ++i) {
      unsigned char bytes[4];
      EncodeWordLE(words[i], bytes);
      file.Write(bytes, 4);
    }
  }
}

// A level block can be written only when every positive count has its array
// (labels excepted: a missing label array stores absent labels).
Status CheckLevelIsWritable(const MapContext& map, int l) {
  for (ObjectCategory category : kAllCategories) {
    const ConstCategoryLevel objects = CategoryAt(map, category, l);
    if (objects.words < 0 || objects.count < 0) return Refused(Refusal::kCountOutOfRange);
    if (objects.words != 0 && !objects.stream) return Refused(Refusal::kMissingArray);
  }
  if (map.CoverageCount[l] < 0) return Refused(Refusal::kCountOutOfRange);
  if (map.CoverageCount[l] != 0 && !map.Coverage[l]) return Refused(Refusal::kMissingArray);
  return {};
}

void WriteLevelBlock(AtomicFile& file, const MapContext& map, int l) {
  WriteWords(file, map.Coverage[l].get(), map.CoverageCount[l]);
  for (ObjectCategory category : kAllCategories) {
    const ConstCategoryLevel objects = CategoryAt(map, category, l);
    WriteStringBlock(file, objects.labels.get(), objects.count);
    if (objects.descriptions != nullptr) WriteStringBlock(file, objects.descriptions->get(), objects.count);
    WriteWords(file, objects.stream.get(), objects.words);
  }
}

}  // namespace

void WriteStringBlock(AtomicFile& file, std::string_view text) {
  // The same cut that the header's length words count.
  const size_t length = size_t(StoredStringBytes(text)) - 1;
  unsigned char* out = file.Reserve(length + 1);
  TransformBytes(reinterpret_cast<const unsigned char*>(text.data()), out, length);
  out[length] = 0;
  file.Advance(length + 1);
}

void WriteStringBlock(AtomicFile& file, const RcString* labels, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    WriteStringBlock(file, labels ? labels[i].view() : std::string_view());
  }
}

Status SaveVectorMap(const MapContext& map, const std::string& path, const VectorMapHeader& header) {
  // Levels beyond the ten a map has cannot be written; a refused save leaves
  // any existing file alone.
  if (map.HighestLevel < kNoLevel || map.HighestLevel >= kLevels) return Refused(Refusal::kLevelOutOfRange);
  for (int l = 0; l <= map.HighestLevel; ++l) {
    if (Status writable = CheckLevelIsWritable(map, l); !writable) return writable;
  }

  AtomicFile file(path);
  if (Status created = file.Create(); !created) return created;
  WriteWords(file, header.words, kHeaderWords);
  WriteStringBlock(file, map.Name);
  WriteStringBlock(file, map.Copyright);
  WriteWords(file, map.LevelScales, kLevels);
  for (int l = 0; l <= map.HighestLevel; ++l) WriteLevelBlock(file, map, l);
  return file.Commit();
}

Status SaveToFile(const std::string& path, const MapContext& map) {
  if (path.empty()) return Refused(Refusal::kEmptyPath);
  const std::string target = ChangeFileExt(path, kVectorExtension);
  // A longer name would have to be cut, and the map saved under another one.
  if (target.size() > kMaxOutputPath) return Refused(Refusal::kPathTooLong);
  return SaveVectorMap(map, target, MakeVectorMapHeader(map));
}

}  // namespace brinvel
