// The atlas address index: collects one line per described detail polygon
// in memory, then replaces the ".lxa" file beside the given path as a whole.
#include "formats/atlas/atlas_index.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "context/object_category.h"
#include "context/record_cursor.h"
#include "formats/common/atomic_file.h"
#include "platform/sysutils.h"
#include "projection/map_grid.h"

namespace brinvel {

namespace {

constexpr const char* kAtlasExtension = ".lxa";
constexpr const char* kFieldSeparator = ";";
constexpr const char* kLineEnd = "\r\n";

// "%lf": fixed point, six decimals, "." whatever the process locale says.
void AppendFixed(std::string& out, double value) {
  char digits[400];  // the widest double in fixed notation has 309 integer digits
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  out.append(digits, result.ptr);
}

// The centre of a record's n > 0 vertices: the plain mean, in degrees when
// the map has a view, else in grid units.
void Centre(const MapContext& map, const int32_t* record, int32_t n, double* lon, double* lat) {
  double sumLon = 0.0;
  double sumLat = 0.0;
  for (int32_t j = 0; j < n; ++j) {
    const double x = record[kWordVertices + 2 * j];
    const double y = record[kWordVertices + 2 * j + 1];
    if (map.UnitsPerPixel == 0.0) {
      sumLon += x;
      sumLat += y;
      continue;
    }
    sumLon += x / map.UnitsPerDegreeX + map.West;
    if (map.Projection == MercatorProjection) {
      sumLat += std::atan(std::sinh(map.NorthOrdinate - (y / map.UnitsPerDegreeX) * kDegToRad)) * kRadToDeg;
    } else {
      sumLat += map.North - y / map.UnitsPerDegree;
    }
  }
  *lon = sumLon / n;
  *lat = sumLat / n;
}

// Appends the lines of one level; refused when its stream is damaged (a
// record that overruns the stream, or more records than texts).
Status CollectLevel(const MapContext& map, int level, std::string& out) {
  const ConstCategoryLevel details = CategoryAt(map, ObjectCategory::Detail, level);
  const int32_t* stream = details.stream.get();
  // A level without a detail stream, or with a negative word count, has
  // nothing to index.
  const int32_t words = stream != nullptr ? std::max(details.words, 0) : 0;
  const RcString* labels = details.labels.get();
  const RcString* descriptions = details.descriptions->get();
  RecordCursor records(stream, words, ObjectCategory::Detail);
  RecordStep step;
  while ((step = records.Next()) == RecordStep::Record) {
    const ObjectRecord& record = records.record();
    if (record.index >= details.count) return Refused(Refusal::kMoreRecordsThanCount);
    if (labels == nullptr || descriptions == nullptr) return Refused(Refusal::kMissingArray);
    const int32_t n = record.vertexCount;

    const RcString& description = descriptions[record.index];
    const RcString& label = labels[record.index];
    // A polygon without vertices has no centre and gets no line.
    if ((description.empty() && label.empty()) || n == 0) continue;
    if (!description.empty()) out.append(description.view()).append(kFieldSeparator);
    if (!label.empty()) out.append(label.view()).append(kFieldSeparator);
    // One text alone still fills two fields, so every line has four.
    if (description.empty() || label.empty()) out.append(kFieldSeparator);
    double lon = 0.0;
    double lat = 0.0;
    Centre(map, record.words, n, &lon, &lat);
    AppendFixed(out, lon);
    out.append(kFieldSeparator);
    AppendFixed(out, lat);
    out.append(kLineEnd);
  }
  if (step == RecordStep::Damage) return Refused(records.damage());  // damage fails the index
  return {};
}

}  // namespace

Status WriteAtlasFile(const MapContext& map, const std::string& path) {
  std::string text;
  const int last = map.HighestLevel < kLevels - 1 ? map.HighestLevel : kLevels - 1;
  for (int level = 0; level <= last; ++level) {
    if (Status collected = CollectLevel(map, level, text); !collected) return collected;
  }
  // The index goes to a temporary file beside the target, which replaces
  // the target only once it is complete and synced.
  AtomicFile file(ChangeFileExt(path, kAtlasExtension));
  if (Status created = file.Create(); !created) return created;
  file.Write(text.data(), text.size());
  return file.Commit();
}

}  // namespace brinvel
