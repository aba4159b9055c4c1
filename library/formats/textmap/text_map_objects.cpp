// The object pass: each data line becomes one record on the integer grid,
// with its label, description and display record, at its final place.
#include "formats/textmap/text_map_objects.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "context/object_category.h"
#include "formats/textmap/object_writer.h"
#include "formats/textmap/pair_text.h"
#include "formats/textmap/run_parts.h"
#include "formats/textmap/text_scanner.h"
#include "projection/map_grid.h"

namespace brinvel {
namespace {

// Labels repeat a lot (street names, house numbers): equal texts met close
// together share one string. A small direct-mapped table keeps this cheap
// and bounded whatever the map holds.
class LabelCache {
 public:
  RcString Get(std::string_view text) {
    if (text.empty()) return RcString();
    RcString& slot = slots_[std::hash<std::string_view>()(text) & (kSlots - 1)];
    if (slot.view() != text) slot = RcString(text);
    return slot;
  }

 private:
  static constexpr size_t kSlots = 4096;  // a power of two; 32 KB of slots
  std::unique_ptr<RcString[]> slots_{new RcString[kSlots]};
};

// The section's attributes, set back at every section start.
class ObjectPass {
 public:
  explicit ObjectPass(ObjectWriter& writer) : writer_(writer) {}

  void HeaderName(std::string_view) {}
  void HeaderCopyright(std::string_view) {}
  void HeaderLevels(std::string_view) {}
  void HeaderLevelBits(int, std::string_view) {}
  void Between(size_t, bool) {}
  void SectionStart(SectionKind) {
    label_ = RcString();
    description_ = RcString();
  }
  void Label(std::string_view value) { label_ = labels_.Get(value); }
  void Description(std::string_view value) { description_ = labels_.Get(value); }
  void DataLine(SectionKind kind, int level, int32_t type, std::string_view value, size_t offset) {
    const ObjectKind object_kind = SectionObjectKind(kind);
    ParseObjectData(writer_, value, layout_, object_kind, level,
                    object_kind == kKindPolygon ? description_ : kNoDescription, label_, type, offset);
  }

 private:
  static const RcString kNoDescription;
  ObjectWriter& writer_;
  LabelCache labels_;
  PairLayout layout_;  // of the pairs read last
  RcString label_;
  RcString description_;
};

const RcString ObjectPass::kNoDescription;

void WriteRecord(std::span<int32_t> record, int32_t type, int32_t count, const int32_t box[4],
                 const int32_t* points, int32_t pointCount) {
  record[kWordType] = type;
  record[kWordCount] = count;
  record[kWordReserved] = 0;
  record[kWordMinX] = box[0];
  record[kWordMinY] = box[1];
  record[kWordMaxX] = box[2];
  record[kWordMaxY] = box[3];
  std::copy(points, points + 2 * pointCount, record.data() + kWordVertices);
}

// The map records its longest data line with the margin that the format's
// object pass adds for its line buffer. Nothing reads the field: values are
// cut in place at the scan pass's line limit, and no buffer is sized from it
// (map_context.h).
constexpr int32_t kDataLineMargin = 10;

void AddDataLineMargin(MapContext& map) { map.LongestDataLine += kDataLineMargin; }

DisplayRecord FreshDisplay(int row) {
  DisplayRecord display{};
  display.styleRow = static_cast<uint16_t>(row);
  display.selected = 0;
  return display;
}

}  // namespace

bool ParseObjectData(ObjectWriter& writer, std::string_view value, PairLayout& layout, ObjectKind kind, int level,
                     const RcString& description, const RcString& label, int32_t type, size_t offset) {
  int32_t* points = writer.coordinates();
  const int32_t capacity = writer.coordinateCapacity();
  int32_t n = 0;
  bool overflow = false;
  int32_t box[4] = {0, 0, 0, 0};  // min x, min y, max x, max y
  ForEachValidPair(value, layout, [&](double latitude, double longitude) {
    if (n == capacity) {
      overflow = true;  // more pairs than the scan pass found on any line
      return;
    }
    int32_t x = 0;
    int32_t y = 0;
    GeoToGrid(longitude, latitude, writer.grid(), &x, &y);
    points[2 * n] = x;
    points[2 * n + 1] = y;
    if (n == 0) {
      box[0] = box[2] = x;
      box[1] = box[3] = y;
    } else {
      box[0] = std::min(box[0], x);
      box[2] = std::max(box[2], x);
      box[1] = std::min(box[1], y);
      box[3] = std::max(box[3], y);
    }
    ++n;
  });
  if (n == 0) return false;
  if (overflow) return writer.Refuse(Refusal::kMorePairsThanScanned, offset);

  // The category, style row and priority bucket of the object; POIs and
  // detail polygons keep file order (bucket -1). A POI stores one point,
  // though its box spans every valid pair.
  ObjectCategory category;
  int row = 0;
  int bucket = -1;
  int32_t vertices = n;
  const TextMapBuckets& buckets = writer.buckets();
  if (kind == kKindPoi) {
    category = ObjectCategory::Poi;
    row = StyleRowOf(PoiStyles, kPoiStyleCount, type);
    vertices = 1;
  } else if (kind == kKindPolyline) {
    category = ObjectCategory::Polyline;
    row = StyleRowOf(PolylineStyles, kPolylineStyleCount, type);
    bucket = BucketOf(buckets.polylineTables[level], buckets.polylineCount, PolylineStyles[row].priority);
  } else {
    const bool found = FindTypeStyle(PolygonStyles, kPolygonStyleCount, type, &row);
    if (found && IsDetailRow(PolygonStyles[row])) {
      category = ObjectCategory::Detail;
    } else {
      category = ObjectCategory::Area;
      if (!found) row = kPolygonStyleCount - 1;  // codes the table lacks are area polygons
      bucket = BucketOf(buckets.polygonTables[level], buckets.polygonCount, PolygonStyles[row].priority);
    }
  }
  const int32_t words = category == ObjectCategory::Poi ? kPoiRecordWords : 2 * n + kRecordHeaderWords;

  ObjectPlace place;
  if (!writer.Reserve(category, level, bucket, words, &place)) {
    return writer.Refuse(Refusal::kObjectBeyondReservation, offset);
  }
  if (category == ObjectCategory::Area && type == kCoverageTypeCode && !writer.AddCoverage(level, place.offset)) {
    return writer.Refuse(Refusal::kCoverageBeyondReservation, offset);
  }
  *place.display = FreshDisplay(row);
  WriteRecord(place.record, type, vertices, box, points, vertices);
  *place.label = label;
  if (place.description != nullptr) *place.description = description;
  writer.Commit(category, level, bucket, words);
  return true;
}

RefusedObjects LoadTextMapObjects(MapContext& map, const unsigned char* image, int32_t size, const MapGrid& grid,
                                  const TextMapBuckets& buckets) {
  TextCursor text(image, size > 0 ? static_cast<size_t>(size) : 0);
  return LoadTextMapObjects(map, text, grid, buckets);
}

// The result of a pass that wrote with writers: the first refusal in text
// order and their number, else kReservationNotFilled when some room was
// left unwritten. Sets the map's counts.
RefusedObjects Conclude(std::vector<ObjectWriter*> writers) {
  RefusedObjects result;
  bool filled = true;
  for (ObjectWriter* writer : writers) {
    const RefusedObjects& refused = writer->refused();
    if (refused.count != 0 && result.count == 0) result.first = refused.first;
    result.count += refused.count;
    filled = filled && writer->Filled();
  }
  if (result.count == 0 && !filled) {
    result.count = 1;
    result.first = Refused(Refusal::kReservationNotFilled);
  }
  // One writer's refused map keeps what it wrote; parts may leave room
  // unwritten between them, so such a map keeps nothing.
  writers.front()->SetCounts(result.count == 0    ? ObjectWriter::Counts::kReserved
                             : writers.size() == 1 ? ObjectWriter::Counts::kWritten
                                                   : ObjectWriter::Counts::kNone);
  return result;
}

RefusedObjects LoadTextMapObjects(MapContext& map, TextCursor& text, const MapGrid& grid,
                                  const TextMapBuckets& buckets) {
  AddDataLineMargin(map);
  ObjectWriter writer(map, buckets, grid);
  ObjectPass pass(writer);
  TextMapWalk<ObjectPass> walk(text, pass);
  walk.Run();
  return Conclude({&writer});
}

std::optional<Status> LoadTextMapObjectParts(MapContext& map, const TextSource& source, size_t window,
                                             const TextParts& parts, const MapGrid& grid,
                                             const TextMapBuckets& buckets, int threads) {
  const size_t count = parts.parts.size();
  std::vector<std::unique_ptr<TextSource>> readers(count);
  for (size_t k = 0; k < count; ++k) {
    readers[k] = source.ReaderFrom(parts.parts[k].position);
    if (!readers[k]) return std::nullopt;
  }
  AddDataLineMargin(map);
  std::vector<std::unique_ptr<ObjectWriter>> writers(count);
  for (size_t k = 0; k < count; ++k) {
    writers[k] = std::make_unique<ObjectWriter>(map, buckets, grid, &parts.parts[k].from,
                                                k + 1 < count ? &parts.parts[k + 1].from : nullptr);
  }
  std::vector<size_t> ends(count, 0);  // where each part's walk stopped

  // Each part is walked by one thread from its own place to the next part's,
  // writing through its own writer into its own room: no two threads touch
  // the same bytes (text_parts.h, invariant 3).
  RunParts(count, threads, [&](size_t k) {
    const TextPart& part = parts.parts[k];
    TextCursor text(*readers[k], window, part.position, source.size());
    ObjectPass pass(*writers[k]);
    TextMapWalk<ObjectPass> walk(text, pass);
    walk.Run(part.headerSeen, k + 1 < count ? parts.parts[k + 1].position : SIZE_MAX);
    ends[k] = text.position();
  });

  std::vector<ObjectWriter*> all;
  for (auto& writer : writers) all.push_back(writer.get());
  const RefusedObjects refused = Conclude(all);
  // A part whose read failed before its walk reached the next part lacks
  // objects; one that only failed reading ahead behind its end does not.
  for (size_t k = 0; k < count; ++k) {
    const size_t stop = k + 1 < count ? parts.parts[k + 1].position : SIZE_MAX;
    if (readers[k]->failed() && ends[k] < stop) return Refused(Refusal::kReadFailed, static_cast<int64_t>(ends[k]));
  }
  return refused.count == 0 ? Status{} : refused.first;
}

}  // namespace brinvel
