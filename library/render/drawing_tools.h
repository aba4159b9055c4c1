// Scoped drawing resources of one RenderMap call: the canvas lock, zero-filled
// description blocks, and GDI objects selected into the canvas for one use.
// Each undoes itself on every exit, exceptions included, so that a throwing
// progress callback leaves no locked canvas and no live GDI object.
#pragma once

#include <cstddef>
#include <new>

#include "platform/gdi.h"
#include "platform/graphics.h"
#include "platform/kernel.h"

namespace brinvel {

// Holds the canvas locked for the lifetime of the object.
class CanvasLock {
 public:
  explicit CanvasLock(TCanvas* canvas) : canvas_(canvas) { canvas_->Lock(); }
  ~CanvasLock() { canvas_->Unlock(); }
  CanvasLock(const CanvasLock&) = delete;
  CanvasLock& operator=(const CanvasLock&) = delete;

 private:
  TCanvas* canvas_;
};

// A zero-filled local block of count records of T, freed on destruction or
// by Free(); T must be a plain record.
template <typename T>
class LocalBlock {
 public:
  explicit LocalBlock(size_t count = 1) : block_(static_cast<T*>(LocalAlloc(LPTR, sizeof(T) * count))) {
    if (block_ == nullptr) throw std::bad_alloc();
  }
  ~LocalBlock() { Free(); }
  LocalBlock(const LocalBlock&) = delete;
  LocalBlock& operator=(const LocalBlock&) = delete;

  void Free() {
    if (block_ != nullptr) LocalFree(block_);
    block_ = nullptr;
  }
  T* get() const { return block_; }
  T& operator*() const { return *block_; }
  T* operator->() const { return block_; }
  T& operator[](size_t i) const { return block_[i]; }

 private:
  T* block_;
};

// A created pen, brush or font selected into a device context; on
// destruction the replaced object is selected back and this one deleted.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), object_(object), replaced_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    SelectObject(dc_, replaced_);
    DeleteObject(object_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_;
  HGDIOBJ replaced_;
};

}  // namespace brinvel
