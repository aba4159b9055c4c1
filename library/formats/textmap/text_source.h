// Where a text map's bytes come from when they are not held whole in
// memory: a source hands them out in order, piece by piece, and can start
// again for the second pass.
#pragma once

#include <cstddef>
#include <memory>

namespace brinvel {

class TextSource {
 public:
  virtual ~TextSource() = default;

  // The bytes the text holds as far as the source knows before reading it
  // (a file's size when it was opened). Reads never give more.
  virtual size_t size() const = 0;
  // Copies the next bytes, at most room of them, to dest and returns how
  // many; 0 once the text has ended, early or not.
  virtual size_t Read(unsigned char* dest, size_t room) = 0;
  // Goes back to where the source started: the text's first byte, or for a
  // reader that ReaderFrom gave, its offset. A TextCursor made at a start
  // position restarts the same way; this is the one meaning of a restart.
  virtual void Restart() = 0;
  // Whether a read failed; the text then ended where it failed.
  virtual bool failed() const = 0;
  // Another reader of the text as it is now, from byte offset on, that can
  // be used on another thread alongside this one; none when the source
  // cannot give one.
  virtual std::unique_ptr<TextSource> ReaderFrom(size_t /*offset*/) const { return nullptr; }
};

}  // namespace brinvel
