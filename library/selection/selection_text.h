// The description of a selected object and its copy into the caller's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "context/rc_string.h"
#include "context/type_styles.h"

namespace brinvel {

// The caller's text buffer: at most 1023 characters and a terminating zero.
constexpr size_t kDescriptionBufferSize = 1024;
constexpr size_t kDescriptionMaxChars = kDescriptionBufferSize - 1;

// The heading of each category; filled with the type name and the code.
constexpr const char* kPoiFormat = "POI\r\n%s (0x%x)";
constexpr const char* kPolylineFormat = "Polyline\r\n%s (0x%x)";
constexpr const char* kPolygonFormat = "Polygon\r\n%s (0x%x)";

// The heading filled with the style row's name and the record's own type
// code, then each non-empty label behind "\r\n", cut to 1023 characters.
std::string DescribeObject(const char* format, const TypeStyle& style, int32_t typeCode,
                           std::initializer_list<const RcString*> labels);

// Copies at most 1023 characters of text into the 1024-byte buffer and fills
// the rest of it with zero bytes.
void CopyDescription(const std::string& text, char* buffer);

}  // namespace brinvel
