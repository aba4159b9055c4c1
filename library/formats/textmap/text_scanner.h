// The one walk over a text map image that both passes drive, so that they
// find the same header, sections, keys, values, levels and types on any
// input: the scan pass counts what the walk reports, the object pass writes
// it, and the room the first reserves is exactly what the second fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "context/type_styles.h"
#include "formats/textmap/scanf_numbers.h"
#include "formats/textmap/text_line.h"

namespace brinvel {

enum class SectionKind : uint8_t { kPoi, kRgn10, kRgn40, kPolyline, kRgn80, kPolygon };

// Value limits: a type value is read from at most 31 characters, texts from
// at most 1023 (the 32- and 1024-byte buffers of the format's readers).
constexpr size_t kTypeValueChars = 31;
constexpr size_t kTextValueChars = 1023;
// Above this file size the line limit is a quarter of the size.
constexpr int64_t kLargeImageBytes = 200000000;

// The longest value that the reader takes from one line: the image size, or
// a quarter of it for images above kLargeImageBytes. Values are cut in place
// at this limit; no line buffer is allocated for them.
constexpr int64_t ScanLineLimit(int64_t imageSize) {
  return imageSize > kLargeImageBytes ? imageSize / 4 : imageSize;
}

// The object kind that a section's data lines make.
constexpr ObjectKind SectionObjectKind(SectionKind kind) {
  switch (kind) {
    case SectionKind::kPoi:
    case SectionKind::kRgn10:
      return kKindPoi;
    case SectionKind::kRgn40:
    case SectionKind::kPolyline:
      return kKindPolyline;
    default:
      return kKindPolygon;
  }
}

// Reads a "Type=" value as "0x%x"; false when it does not parse.
inline bool ParseTypeValue(std::string_view value, int32_t* type) {
  uint32_t code = 0;
  if (ScanTypeFormat(value.data(), value.size(), &code) != 1) return false;
  *type = static_cast<int32_t>(code);
  return true;
}

// What the walk reports. Every handler receives values cut in place, valid
// only during the call: the window of a source moves on behind them.
//   void HeaderName(std::string_view), HeaderCopyright(std::string_view)
//   void HeaderLevels(std::string_view)             -- Levels=
//   void HeaderLevelBits(int level, std::string_view) -- LevelN=
//   void Between(size_t position, bool header_seen) -- the walk stands between
//                                                   sections, before the next "["
//   void SectionStart(SectionKind)
//   void Label(std::string_view)                    -- Label= or HouseNumber=
//   void Description(std::string_view)              -- StreetDesc=
//   void DataLine(SectionKind, int level, int32_t type, std::string_view value,
//                 size_t offset)                  -- offset: the value's first byte in the text
template <typename Visitor>
class TextMapWalk {
 public:
  // The line limit follows from the size the text was expected to have, so
  // that both passes over one source cut values alike.
  TextMapWalk(TextCursor& cursor, Visitor& visitor)
      : cursor_(cursor),
        visitor_(visitor),
        line_limit_(static_cast<size_t>(ScanLineLimit(static_cast<int64_t>(cursor.expectedSize())))) {}

  // Walks from the cursor's position to the end of the text, or to the
  // first place between sections at or behind stop, where it leaves the
  // cursor; returns whether the header was seen by then. A walk that starts
  // at a place between sections that an earlier walk reported, with the
  // header as seen there, goes on exactly as that walk went on: the parted
  // walk rests on this (text_parts.h, invariant 1).
  bool Run(bool header_seen = false, size_t stop = SIZE_MAX) {
    // Every tag starts with "[": positions before the next one match nothing.
    for (;;) {
      if (cursor_.position() >= stop) return header_seen;
      visitor_.Between(cursor_.position(), header_seen);
      if (!cursor_.SkipTo('[')) return header_seen;
      if (!header_seen && cursor_.Matches("[IMG ID]")) {
        header_seen = true;
        ReadHeader();
      }
      // Each tag is tried where the one before left the cursor, so a tag
      // directly behind an end tag is found only when it comes later here.
      TrySection("[POI]", "[END]", SectionKind::kPoi);
      TrySection("[RGN10]", "[END-RGN10]", SectionKind::kRgn10);
      TrySection("[RGN40]", "[END-RGN40]", SectionKind::kRgn40);
      TrySection("[RGN80]", "[END-RGN80]", SectionKind::kRgn80);
      TrySection("[POLYGON]", "[END]", SectionKind::kPolygon);
      TrySection("[POLYLINE]", "[END]", SectionKind::kPolyline);
      cursor_.Step();
    }
  }

 private:
  static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

  // The header's keys, from its tag to "[END-IMG ID]" (or the end of the
  // image); the cursor stays on the end tag.
  void ReadHeader() {
    cursor_.Advance(std::string_view("[IMG ID]").size());
    while (!cursor_.AtEnd()) {
      const unsigned char c = cursor_.Peek();
      if (c != 'N' && c != 'C' && c != 'L' && c != '[') {
        cursor_.Step();
        continue;
      }
      if (cursor_.Matches("Name=")) {
        cursor_.Advance(5);
        visitor_.HeaderName(cursor_.TakeValue(line_limit_));
      }
      if (cursor_.Matches("Copyright=")) {
        cursor_.Advance(10);
        visitor_.HeaderCopyright(cursor_.TakeValue(line_limit_));
      }
      if (cursor_.Matches("Level")) {
        // Levels= and LevelN= are recognised by their sixth character; the
        // seventh (normally "=") is passed over unread.
        const unsigned char which = cursor_.ByteAhead(5);
        if (which == 's') {
          cursor_.Advance(7);
          visitor_.HeaderLevels(cursor_.TakeValue(line_limit_));
        } else if (IsDigit(which)) {
          cursor_.Advance(7);
          visitor_.HeaderLevelBits(which - '0', cursor_.TakeValue(line_limit_));
        }
      }
      if (cursor_.Matches("[END-IMG ID]")) return;
      cursor_.Step();
    }
  }

  void TrySection(std::string_view open, std::string_view close, SectionKind kind) {
    if (!cursor_.Matches(open)) return;
    cursor_.Advance(open.size());
    ReadSection(close, kind);
  }

  // The keys of one object section in the order they are tried at one
  // position; a key that matches takes its value to the end of the line
  // (or its limit) and the next key is tried where the value ended.
  void ReadSection(std::string_view close, SectionKind kind) {
    int32_t type = 0;
    visitor_.SectionStart(kind);
    while (!cursor_.AtEnd()) {
      const unsigned char c = cursor_.Peek();
      if (c != 'T' && c != 'L' && c != 'D' && c != 'O' && c != 'H' && c != 'S' && c != '[') {
        cursor_.Step();
        continue;
      }
      // Once the section has a non-zero type, later "Type=" lines are text.
      if (type == 0 && cursor_.Matches("Type=")) {
        cursor_.Advance(5);
        ParseTypeValue(cursor_.TakeValue(kTypeValueChars), &type);
      }
      switch (kind) {
        case SectionKind::kRgn10:
          TryData("Origin", kind, type);
          TryLabel();
          break;
        case SectionKind::kRgn40:
        case SectionKind::kPolyline:
        case SectionKind::kPoi:
          TryLabel();
          TryData("Data", kind, type);
          break;
        case SectionKind::kRgn80:
        case SectionKind::kPolygon:
          TryData("Data", kind, type);
          if (cursor_.Matches("HouseNumber=")) {
            cursor_.Advance(12);
            visitor_.Label(cursor_.TakeValue(kTextValueChars));
          }
          if (cursor_.Matches("StreetDesc=")) {
            cursor_.Advance(11);
            visitor_.Description(cursor_.TakeValue(kTextValueChars));
          }
          TryLabel();
          break;
      }
      if (cursor_.Matches(close)) {
        cursor_.Advance(close.size());
        return;
      }
      cursor_.Step();
    }
  }

  void TryLabel() {
    if (!cursor_.Matches("Label=")) return;
    cursor_.Advance(6);
    visitor_.Label(cursor_.TakeValue(kTextValueChars));
  }

  // DataN= or OriginN=: the word, a level digit, and one character passed
  // over unread (normally "=").
  void TryData(std::string_view word, SectionKind kind, int32_t type) {
    if (!cursor_.Matches(word)) return;
    const unsigned char digit = cursor_.ByteAhead(word.size());
    if (!IsDigit(digit)) return;
    cursor_.Advance(word.size() + 2);
    const size_t offset = cursor_.position();
    visitor_.DataLine(kind, digit - '0', type, cursor_.TakeValue(line_limit_), offset);
  }

  TextCursor& cursor_;
  Visitor& visitor_;
  size_t line_limit_;
};

}  // namespace brinvel
