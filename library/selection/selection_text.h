// The description of a selected object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "context/rc_string.h"
#include "context/type_styles.h"

namespace brinvel {

// The heading of each category; filled with the type name and the code.
constexpr const char* kPoiFormat = "POI\r\n%s (0x%x)";
constexpr const char* kPolylineFormat = "Polyline\r\n%s (0x%x)";
constexpr const char* kPolygonFormat = "Polygon\r\n%s (0x%x)";

// The heading filled with the style row's name and the record's own type
// code, then each non-empty label behind "\r\n", cut to 1023 characters.
std::string DescribeObject(const char* format, const TypeStyle& style, int32_t typeCode,
                           std::initializer_list<const RcString*> labels);

}  // namespace brinvel
