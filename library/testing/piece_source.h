// A text handed out in pieces: the tests' and the fuzz target's stand-in for
// a file read piece by piece. Header-only, so that the library carries none
// of it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "formats/textmap/text_source.h"

namespace brinvel::testing {

class PieceSource : public TextSource {
 public:
  // Reads give at most piece bytes. The second pass (after Restart, or
  // through ReaderFrom) reads again_text when one is given, as if the file
  // changed between the passes.
  // size() tells expected_size when given, else the text's size.
  explicit PieceSource(std::string text, size_t piece = 1 << 16) : text_(std::move(text)), piece_(piece) {
    expected_ = text_.size();
  }

  PieceSource& ExpectSize(size_t size) {
    expected_ = size;
    return *this;
  }
  PieceSource& ChangeOnRestart(std::string again) {
    again_ = std::move(again);
    change_ = true;
    return *this;
  }
  // A read that would reach past offset fails there (on every pass).
  PieceSource& FailAt(size_t offset) {
    fail_at_ = offset;
    return *this;
  }

  size_t size() const override { return expected_; }
  size_t Read(unsigned char* dest, size_t room) override {
    const std::string& text = passes_ > 0 && change_ ? again_ : text_;
    const size_t end = std::min(text.size(), expected_);
    if (failed_ || offset_ >= end) return 0;
    size_t n = std::min({room, piece_, end - offset_});
    if (offset_ + n > fail_at_) {
      n = fail_at_ - offset_;
      if (n == 0) {
        failed_ = true;
        return 0;
      }
    }
    std::memcpy(dest, text.data() + offset_, n);
    offset_ += n;
    ++reads_;
    return n;
  }
  void Restart() override {
    offset_ = 0;
    ++passes_;
  }
  bool failed() const override { return failed_; }

  // The text as a second pass sees it (readers serve the second pass), from
  // offset on, with the same pieces and failure place.
  std::unique_ptr<TextSource> ReaderFrom(size_t offset) const override {
    const std::string& text = change_ ? again_ : text_;
    const size_t end = std::min(text.size(), expected_);
    const size_t from = std::min(offset, end);
    auto reader = std::make_unique<PieceSource>(text.substr(from, end - from), piece_);
    reader->fail_at_ = fail_at_ == static_cast<size_t>(-1) ? fail_at_ : fail_at_ > from ? fail_at_ - from : 0;
    readers_given_ += 1;
    return reader;
  }
  size_t readersGiven() const { return readers_given_; }

  int passes() const { return passes_ + 1; }
  size_t reads() const { return reads_; }

 private:
  std::string text_;
  std::string again_;
  bool change_ = false;
  size_t piece_;
  size_t expected_;
  size_t fail_at_ = static_cast<size_t>(-1);
  size_t offset_ = 0;
  size_t reads_ = 0;
  int passes_ = 0;
  bool failed_ = false;
  mutable size_t readers_given_ = 0;
};

}  // namespace brinvel::testing
