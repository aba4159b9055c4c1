// A text map file as the text reader takes it: read in pieces, twice, never
// held whole in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "context/status.h"
#include "formats/textmap/text_source.h"
#include "opening/map_file.h"

namespace brinvel {

// Hands out an open file's bytes in order from a start offset, at most as
// many as it had when it was opened: a file that grows meanwhile is read to
// that size, one that is cut ends early. Reading, not mapping, so that a
// file cut while it is read ends the text instead of faulting the process.
// Readers of one file may read at once on several threads.
class MapFileText : public TextSource {
 public:
  MapFileText(const MapFile& file, size_t start) : file_(file), start_(start), offset_(start) {}

  size_t size() const override { return file_.size(); }
  size_t Read(unsigned char* dest, size_t room) override;
  void Restart() override { offset_ = start_; }
  bool failed() const override { return failed_; }
  std::unique_ptr<TextSource> ReaderFrom(size_t offset) const override {
    return std::make_unique<MapFileText>(file_, offset);
  }

 private:
  const MapFile& file_;
  size_t start_;
  size_t offset_;
  bool failed_ = false;
};

// The text of a map file from its first byte.
class TextMapFile : public TextSource {
 public:
  Status Open(const std::string& path) { return file_.Open(path); }

  // The word at byte offset 8 of a file longer than 40 bytes, where an
  // own-format file has its marker; 0 for shorter files.
  int32_t Marker() const;

  size_t size() const override { return file_.size(); }
  size_t Read(unsigned char* dest, size_t room) override { return text_.Read(dest, room); }
  void Restart() override { text_.Restart(); }
  bool failed() const override { return text_.failed(); }
  std::unique_ptr<TextSource> ReaderFrom(size_t offset) const override { return text_.ReaderFrom(offset); }

 private:
  MapFile file_;
  MapFileText text_{file_, 0};
};

}  // namespace brinvel
