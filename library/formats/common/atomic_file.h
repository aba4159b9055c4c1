// A buffered output file that replaces its target only when complete: the
// bytes go to a temporary file of this save's own in the target's folder,
// which is flushed, synced and renamed over the target by Commit. Until then,
// and whenever a step fails, the target stays exactly as it was. Saves of
// one target never stand in each other's way: each has its own temporary,
// and when several commit, the target is the one renamed last.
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

  // Creates the temporary file: one without a name where the file system
  // has such files, else one under a fresh hidden name beside the target
  // (see docs/vector-format.md). First removes what killed saves of the same
  // target left, once it is old. A target that is a link, or a chain of
  // links, stands for the file it names, whether that exists or not: that
  // file is written and the links stay. Refused, with nothing created, when
  // the target exists but is not a regular file or the caller may not write
  // it (the rename would replace what an in-place write could not), when the
  // links loop, or when the folder refuses the temporary.
  Status Create();

  // Buffers the bytes; a failed write is remembered and fails Commit.
  void Write(const void* data, size_t size);
  // Room for at least size bytes at the end of the buffer; Advance commits them.
  unsigned char* Reserve(size_t size);
  void Advance(size_t size) { used_ += size; }

  // Flushes and syncs the temporary file, links an unnamed one in under a
  // fresh name, closes it and renames it over the target. Refused when a
  // write, the sync or the close failed, or the link or the rename did.
  Status Commit();

 private:
  bool Flush();
  bool LinkIn();
  bool WriteAll(const unsigned char* data, size_t size);
  void Discard();

  std::string target_;
  std::string folder_;     // the target's, with its '/', or "" for the working folder
  std::string stem_;       // the start of the names of the target's temporaries
  std::string temporary_;  // the temporary's name while it has one
  int fd_ = -1;
  mode_t createdMode_ = 0;  // the temporary's permissions while it is written
  mode_t finalMode_ = 0;    // the target's, given to it just before the rename
  bool failed_ = false;
  std::unique_ptr<unsigned char[]> buffer_;
  size_t used_ = 0;
};

}  // namespace brinvel
