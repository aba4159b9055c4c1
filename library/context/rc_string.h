// A reference-counted, immutable byte string for object labels: copying a
// label (re-sorting, merging) shares its bytes instead of copying them, and
// an empty label costs one null pointer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace brinvel {

class RcString {
 public:
  RcString() = default;
  RcString(std::string_view text) { assign(text); }
  RcString(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }
  RcString(const RcString& other) : rep_(other.rep_) { retain(); }
  RcString(RcString&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
  ~RcString() { release(); }

  RcString& operator=(const RcString& other) {
    if (rep_ != other.rep_) {
      release();
      rep_ = other.rep_;
      retain();
    }
    return *this;
  }
  RcString& operator=(RcString&& other) noexcept {
    if (this != &other) {
      release();
      rep_ = other.rep_;
      other.rep_ = nullptr;
    }
    return *this;
  }
  // The text may lie inside this string's own bytes: copy it first.
  RcString& operator=(std::string_view text) {
    RcString fresh(text);
    return *this = std::move(fresh);
  }

  // A string of size bytes that fill(char* bytes) writes in place, for a
  // text that is made byte by byte: no copy of it is made.
  template <typename Fill>
  static RcString Filled(size_t size, Fill fill) {
    RcString made;
    if (size == 0) return made;
    made.rep_ = Allocate(size);
    fill(made.rep_->chars());
    made.rep_->chars()[size] = '\0';
    return made;
  }

  size_t size() const { return rep_ ? rep_->size : 0; }
  bool empty() const { return size() == 0; }
  // Always zero-terminated; "" for an empty label.
  const char* c_str() const { return rep_ ? rep_->chars() : ""; }
  std::string_view view() const { return {c_str(), size()}; }
  std::string str() const { return std::string(view()); }
  int use_count() const { return rep_ ? rep_->refs.load(std::memory_order_relaxed) : 0; }

  friend bool operator==(const RcString& a, const RcString& b) { return a.view() == b.view(); }
  friend bool operator==(const RcString& a, std::string_view b) { return a.view() == b; }

 private:
  struct Rep {
    std::atomic<int> refs;
    size_t size;
    char* chars() { return reinterpret_cast<char*>(this + 1); }
  };

  // One reference to size bytes and their terminator, not yet written.
  static Rep* Allocate(size_t size) {
    void* block = ::operator new(sizeof(Rep) + size + 1);
    return new (block) Rep{{1}, size};
  }
  void assign(std::string_view text) {
    rep_ = nullptr;
    if (text.empty()) return;
    rep_ = Allocate(text.size());
    std::memcpy(rep_->chars(), text.data(), text.size());
    rep_->chars()[text.size()] = '\0';
  }
  void retain() {
    if (rep_) rep_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void release() {
    if (rep_ && rep_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      rep_->~Rep();
      ::operator delete(rep_);
    }
    rep_ = nullptr;
  }

  Rep* rep_ = nullptr;
};

}  // namespace brinvel
