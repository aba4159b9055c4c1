// A text map file as the text reader takes it: read in pieces, twice, never
// held whole in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "context/status.h"
#include "formats/textmap/text_source.h"
#include "opening/map_file.h"

namespace brinvel {

// Hands out the file's bytes in order, at most as many as it had when it was
// opened: a file that grows meanwhile is read to that size, one that is cut
// ends early. Reading, not mapping, so that a file cut while it is read
// ends the text instead of faulting the process.
class TextMapFile : public TextSource {
 public:
  Status Open(const std::string& path) { return file_.Open(path); }

  // The word at byte offset 8 of a file longer than 40 bytes, where an
  // own-format file has its marker; 0 for shorter files.
  int32_t Marker() const;

  size_t size() const override { return file_.size(); }
  size_t Read(unsigned char* dest, size_t room) override;
  void Restart() override { offset_ = 0; }
  bool failed() const override { return failed_; }

 private:
  MapFile file_;
  size_t offset_ = 0;
  bool failed_ = false;
};

}  // namespace brinvel
