// A buffered output file that replaces its target only when complete: the
// bytes go to a temporary file in the target's folder, which is flushed,
// synced and renamed over the target by Commit. Until then, and whenever a
// step fails, the target stays exactly as it was.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

#include "context/status.h"

namespace brinvel {

class AtomicFile {
 public:
  explicit AtomicFile(std::string target);
  ~AtomicFile();  // removes the temporary file unless Commit succeeded
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file. A target that is a link, or a chain of
  // links, stands for the file it names, whether that exists or not: that
  // file is written and the links stay. Refused, with nothing created, when
  // the target exists but is not a regular file or the caller may not write
  // it (the rename would replace what an in-place write could not), when
  // another save of the same target is in progress or may be (a temporary
  // that the caller can neither read nor write is kept), when the links
  // loop, or when the folder refuses the temporary.
  Status Create();

  // Buffers the bytes; a failed write is remembered and fails Commit.
  void Write(const void* data, size_t size);
  // Room for at least size bytes at the end of the buffer; Advance commits them.
  unsigned char* Reserve(size_t size);
  void Advance(size_t size) { used_ += size; }

  // Flushes, syncs and closes the temporary file, then renames it over the
  // target. Refused when a write failed or the rename did.
  Status Commit();

  // The temporary file of target: a hidden name beside it, one per target
  // and the same for every save of it, so that what a killed save left is
  // found and removed by the next save.
  static std::string TemporaryPathFor(const std::string& target);

 private:
  bool Flush();
  bool WriteAll(const unsigned char* data, size_t size);
  void Discard();

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  mode_t writingMode_ = 0;  // the temporary's permissions while it is written
  mode_t finalMode_ = 0;    // the target's, given to it just before the rename
  bool failed_ = false;
  std::unique_ptr<unsigned char[]> buffer_;
  size_t used_ = 0;
};

}  // namespace brinvel
