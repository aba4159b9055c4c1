// Reading a text map file piece by piece for the text reader.
#include "opening/text_map_file.h"

#include <algorithm>

#include "formats/common/little_endian.h"

namespace brinvel {
namespace {

// The marker word sits at this byte offset; only files longer than
// kMarkerMinimumSize are tested for it.
constexpr size_t kMarkerOffset = 8;
constexpr size_t kMarkerMinimumSize = 40;

}  // namespace

int32_t TextMapFile::Marker() const {
  if (file_.size() <= kMarkerMinimumSize) return 0;
  unsigned char word[4] = {};
  if (file_.ReadAt(kMarkerOffset, word, sizeof word) != static_cast<ptrdiff_t>(sizeof word)) return 0;
  return DecodeWordLE(word);
}

size_t MapFileText::Read(unsigned char* dest, size_t room) {
  if (failed_ || offset_ >= file_.size()) return 0;
  const ptrdiff_t got = file_.ReadAt(offset_, dest, std::min(room, file_.size() - offset_));
  if (got < 0) {
    failed_ = true;
    return 0;
  }
  offset_ += static_cast<size_t>(got);
  return static_cast<size_t>(got);
}

}  // namespace brinvel
