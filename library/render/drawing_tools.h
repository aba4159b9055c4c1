// Scoped drawing resources of one RenderMap call: the canvas lock, the clip
// of a pan, zero-filled description blocks, and GDI objects selected into the
// canvas for one use.
// Each undoes itself on every exit, exceptions included, so that a throwing
// progress callback leaves no locked canvas and no live GDI object.
#pragma once

#include <cstddef>
#include <initializer_list>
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

// Confines drawing on a device context to the union of the given pixel
// rectangles, within whatever clip the context already had; on destruction
// that earlier clip (or none) is put back.
class ClipToRects {
 public:
  ClipToRects(HDC dc, std::initializer_list<RECT> rects) : dc_(dc), saved_(CreateRectRgn(0, 0, 0, 0)) {
    const bool hadClip = GetClipRgn(dc_, saved_) == 1;
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
      HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
      CombineRgn(clip, clip, piece, RGN_OR);
      DeleteObject(piece);
    }
    if (hadClip) CombineRgn(clip, clip, saved_, RGN_AND);
    SelectClipRgn(dc_, clip);
    DeleteObject(clip);
    if (!hadClip) {
      DeleteObject(saved_);
      saved_ = nullptr;
    }
  }
  ~ClipToRects() {
    SelectClipRgn(dc_, saved_);  // null: no clip, as before
    if (saved_ != nullptr) DeleteObject(saved_);
  }
  ClipToRects(const ClipToRects&) = delete;
  ClipToRects& operator=(const ClipToRects&) = delete;

 private:
  HDC dc_;
  HRGN saved_;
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
