// Text output of the synthetic map writers.
#include "map_text_output.h"

#include <cstdio>

namespace brinvel::bench {
namespace {

// Put flushes once the buffer reaches this size, so a chunk can exceed it by the last piece
// appended.
constexpr size_t kChunkBytes = 64 * 1024;

// 10 to the given power; 1 for zero or a negative exponent.
int64_t PowerOfTen(int exponent) {
  int64_t p = 1;
  while (exponent-- > 0) p *= 10;
  return p;
}

}  // namespace

std::string ToCp1251(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // ASCII bytes are copied unchanged.
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    uint32_t code = 0;
    // A lead byte with the 110 prefix starts a two-byte sequence; any other non-ASCII lead byte is
    // read as a three-byte one.
    if ((c & 0xE0) == 0xC0) {
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      i += 2;
    } else {
      code = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      i += 3;
    }
    // U+0410..U+044F map in order onto 0xC0..0xFF: U+0410 gives 0xC0 and U+044F gives 0xFF.
    if (code >= 0x410 && code <= 0x44F) out += static_cast<char>(0xC0 + (code - 0x410));
    else if (code == 0x401) out += '\xA8';
    else if (code == 0x451) out += '\xB8';
    else if (code == 0xAB) out += '\xAB';
    else if (code == 0xBB) out += '\xBB';
    else if (code == 0x2116) out += '\xB9';
    else out += '?';
  }
  return out;
}

void MapTextOutput::Put(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= kChunkBytes) Flush();
}

void MapTextOutput::Line(std::string_view text) {
  Put(text);
  Put("\r\n");
}

void MapTextOutput::Flush() {
  if (buffer_.empty()) return;
  sink_(buffer_.data(), buffer_.size());
  // written_ keeps the handed-over total, so Size stays correct after the buffer is cleared.
  written_ += static_cast<int64_t>(buffer_.size());
  buffer_.clear();
}

void MapTextOutput::Hex(const char* key, int32_t code) {
  char text[32];
  std::snprintf(text, sizeof text, "%s0x%x", key, code);
  Line(text);
}

void MapTextOutput::Number(int64_t value, int unit_decimals, int decimals) {
  char text[32];
  int n = 0;
  if (value < 0) {
    text[n++] = '-';
    value = -value;
  }
  // The sign is written first, so truncation acts on the magnitude: 55750009 with 6 unit decimals
  // and 5 decimals becomes 5575000, written as 55.75000.
  value /= PowerOfTen(unit_decimals - decimals);
  const int64_t scale = PowerOfTen(decimals);
  n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%lld.", static_cast<long long>(value / scale));
  int64_t fraction = value % scale;
  // Writes exactly decimals digits with leading zeros: fraction 5 with scale 100000 gives "00005".
  for (int64_t digit = scale / 10; digit > 0; digit /= 10) {
    text[n++] = static_cast<char>('0' + fraction / digit);
    fraction %= digit;
  }
  Put(std::string_view(text, static_cast<size_t>(n)));
}

void MapTextOutput::Data(const char* key, int level, const std::vector<int64_t>& points, int step,
                         int unit_decimals, int decimals) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%d=", key, level);
  Put(text);
  const size_t count = points.size() / 2;
  bool first = true;
  for (size_t i = 0; i < count; i += static_cast<size_t>(step)) {
    if (!first) Put(",");
    first = false;
    Put("(");
    Number(points[2 * i], unit_decimals, decimals);
    Put(",");
    Number(points[2 * i + 1], unit_decimals, decimals);
    Put(")");
  }
  // Adds the last point only when the stride did not already land on it.
  if (step > 1 && (count - 1) % static_cast<size_t>(step) != 0) {  // keep the last point
    Put(",(");
    Number(points[2 * count - 2], unit_decimals, decimals);
    Put(",");
    Number(points[2 * count - 1], unit_decimals, decimals);
    Put(")");
  }
  Put("\r\n");
}

}  // namespace brinvel::bench
