// The settings file LXVKS.ini: reading, writing and pushing the priorities.
#include "priority_settings.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>

#include "host_services.h"
#include "platform/sysutils.h"
#include "type_tables.h"
#include "unit1_globals.h"

namespace brinvel {
namespace {

constexpr const char* kSettingsFileName = "LXVKS.ini";
// A line is read in pieces of at most this many characters; a longer line is
// taken as several lines.
constexpr int kMaxLinePiece = 199;

// The longest line written: "1; 0xffffffff; -2147483648;\r\n".
constexpr size_t kMaxLineLength = 29;

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Reads the pattern's fields over a bounded span of characters.
class LineCursor {
 public:
  LineCursor(const char* text, size_t length) : p_(text), end_(text + length) {}

  void SkipBlanks() {
    while (p_ < end_ && IsBlank(*p_)) ++p_;
  }
  bool Literal(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  // "%d": blanks, an optional sign, at least one decimal digit.
  bool Decimal(int32_t& value) {
    SkipBlanks();
    const bool negative = Sign();
    int64_t magnitude = 0;
    if (!Digit(10)) return false;
    while (p_ < end_ && Digit(10)) {
      magnitude = magnitude * 10 + DigitValue(*p_++);
      if (magnitude > int64_t{INT32_MAX} + 1) return false;
    }
    const int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
  }
  // "%x": blanks, an optional sign, an optional "0x", at least one hex digit;
  // a minus sign negates modulo 2^32, as an unsigned conversion does.
  bool Hex(int32_t& value) {
    SkipBlanks();
    const bool negative = Sign();
    if (end_ - p_ >= 3 && p_[0] == '0' && (p_[1] == 'x' || p_[1] == 'X') && IsHex(p_[2])) p_ += 2;
    uint64_t magnitude = 0;
    if (!Digit(16)) return false;
    while (p_ < end_ && Digit(16)) {
      magnitude = magnitude * 16 + DigitValue(*p_++);
      if (magnitude > UINT32_MAX) return false;
    }
    const uint32_t v = static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
    value = static_cast<int32_t>(v);
    return true;
  }

 private:
  static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  }
  static bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  static int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
  }
  // True when the next character is a digit of the base (not consumed).
  bool Digit(int base) const {
    if (p_ == end_) return false;
    return base == 10 ? (*p_ >= '0' && *p_ <= '9') : IsHex(*p_);
  }
  bool Sign() {
    if (p_ < end_ && (*p_ == '-' || *p_ == '+')) return *p_++ == '-';
    return false;
  }

  const char* p_;
  const char* end_;
};

void AppendRows(std::string& text, int kind, const TypePriority* table, int32_t count) {
  char line[kMaxLineLength + 1];
  for (int32_t i = 0; i < count; ++i) {
    const int length = std::snprintf(line, sizeof line, "%d; 0x%x; %d;\r\n", kind,
                                     static_cast<unsigned>(table[i].Code), table[i].Priority);
    text.append(line, static_cast<size_t>(length));
  }
}

void PushTable(const TypePriority* table, int32_t count, uint8_t kind) {
  for (int32_t i = 0; i < count - 1; ++i) {
    int32_t priority = table[i].Priority;
    Brinvel.PrioritySetGet(table[i].Code, &priority, kind, 1);
  }
}

}  // namespace

bool ParseSettingsLine(const char* text, size_t length, int32_t& kind, int32_t& code,
                       int32_t& priority) {
  LineCursor in(text, length);
  if (!in.Decimal(kind) || !in.Literal(';')) return false;
  in.SkipBlanks();
  if (!in.Literal('0') || !in.Literal('x') || !in.Hex(code) || !in.Literal(';')) return false;
  // What follows the third value does not matter to the count of values read.
  return in.Decimal(priority);
}

std::string SettingsFilePath() {
  const std::string exe = QFile::encodeName(Host().ExeName()).toStdString();
  return ExtractFilePath(exe) + kSettingsFileName;
}

bool LoadPriorities() {
  File f(OpenRegularFileForReading(SettingsFilePath()));
  if (!f) return false;
  bool found = false;
  char line[kMaxLinePiece + 1];
  while (std::fgets(line, sizeof line, f.get()) != nullptr) {
    found = true;
    int32_t kind = 0, code = 0, priority = 0;
    if (!ParseSettingsLine(line, std::strlen(line), kind, code, priority)) continue;
    int32_t index = 0;
    if (kind == 0 && FindTypeIndex(LineTypeTable, LineTypeCount, code, index)) {
      LineTypeTable[index].Priority = priority;
    } else if (kind == 1 && FindTypeIndex(PolygonTypeTable, PolygonTypeCount, code, index)) {
      PolygonTypeTable[index].Priority = priority;
    }
  }
  return found;
}

WriteResult SavePriorities() {
  std::string text;
  AppendRows(text, 0, LineTypeTable, LineTypeCount);
  AppendRows(text, 1, PolygonTypeTable, PolygonTypeCount);
  return WriteRegularFile(SettingsFilePath(), text);
}

void PushPriorities() {
  if (Brinvel.PrioritySetGet == nullptr) return;
  PushTable(LineTypeTable, LineTypeCount, 0);
  PushTable(PolygonTypeTable, PolygonTypeCount, 1);
}

}  // namespace brinvel
