// The scan pass over a large text on several threads: the text is cut into
// chunks at places that the walk over the whole text would pass between
// sections, each chunk is walked on its own, and the counts are added up.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/textmap/run_parts.h"
#include "formats/textmap/scan_counter.h"
#include "formats/textmap/scan_text_map.h"
#include "formats/textmap/text_scanner.h"

namespace brinvel {
namespace {

// How far behind a cut the next end tag is looked for.
constexpr size_t kEndTagSearchBytes = size_t(64) << 10;

// The place behind the first end tag at or behind offset: the end tag, and
// the one character behind it that the walk steps over before it looks for
// the next tag. A walk over the whole text passes between sections there
// whenever the tag ended a section, as it does in any map text but a
// damaged one; the chunk walks check it. SIZE_MAX when there is none near.
size_t PlaceBehindAnEndTag(const TextSource& source, size_t offset) {
  std::unique_ptr<TextSource> reader = source.ReaderFrom(offset);
  if (!reader) return SIZE_MAX;
  std::string bytes(kEndTagSearchBytes, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const size_t n = reader->Read(reinterpret_cast<unsigned char*>(bytes.data()) + got, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  bytes.resize(got);
  for (size_t at = bytes.find("[END"); at != std::string::npos; at = bytes.find("[END", at + 1)) {
    for (std::string_view tag : {"[END]", "[END-RGN10]", "[END-RGN40]", "[END-RGN80]"}) {
      if (bytes.compare(at, tag.size(), tag) == 0 && at + tag.size() < bytes.size()) {
        return offset + at + tag.size() + 1;
      }
    }
  }
  return SIZE_MAX;
}

// One chunk's walk: its own counts, bucket sizes and box.
struct Chunk {
  size_t start = 0;
  size_t stop = SIZE_MAX;  // the next chunk's start
  std::unique_ptr<TextSource> reader;
  std::unique_ptr<MapContext> counts;  // the first chunk counts into the map itself
  TextMapBuckets buckets;
  ScanBox box;
  size_t stopped = 0;  // where its walk ended
  bool headerSeen = false;  // by then
};

}  // namespace

std::optional<Status> ScanTextMapInChunks(MapContext& map, const TextSource& source, size_t window,
                                          TextMapBuckets& buckets, TextParts& parts, size_t chunk_bytes,
                                          int threads) {
  const size_t size = source.size();
  if (chunk_bytes == 0 || size <= chunk_bytes) return std::nullopt;
  std::vector<size_t> starts{0};
  for (size_t cut = chunk_bytes; cut < size; cut += chunk_bytes) {
    const size_t place = PlaceBehindAnEndTag(source, std::max(cut, starts.back()));
    if (place == SIZE_MAX || place >= size) break;
    if (place > starts.back()) starts.push_back(place);
  }
  if (starts.size() < 2) return std::nullopt;

  StartScan(map, buckets);
  const PassPoint start = PassPoint::Of(map, buckets);
  std::vector<Chunk> chunks(starts.size());
  for (size_t k = 0; k < chunks.size(); ++k) {
    Chunk& chunk = chunks[k];
    chunk.start = starts[k];
    if (k + 1 < chunks.size()) chunk.stop = starts[k + 1];
    chunk.reader = source.ReaderFrom(chunk.start);
    if (!chunk.reader) return std::nullopt;
    if (k > 0) {
      chunk.counts = std::make_unique<MapContext>();
      StartScan(*chunk.counts, chunk.buckets);
    }
  }

  RunParts(chunks.size(), threads, [&](size_t k) {
    Chunk& chunk = chunks[k];
    TextCursor text(*chunk.reader, window, chunk.start, size);
    // Every chunk but the first starts behind the header: checked below.
    ScanCounter counter(k == 0 ? map : *chunk.counts, k == 0 ? buckets : chunk.buckets, nullptr);
    TextMapWalk<ScanCounter> walk(text, counter);
    chunk.headerSeen = walk.Run(k > 0, chunk.stop);
    chunk.stopped = text.position();
    chunk.box = counter.box();
  });

  for (const Chunk& chunk : chunks) {
    // A read that failed before the walk reached the next chunk ended the text there.
    if (chunk.reader->failed() && chunk.stopped < chunk.stop) {
      return Refused(Refusal::kReadFailed, static_cast<int64_t>(chunk.stopped));
    }
  }
  // Each walk must have ended exactly where the next starts, with the
  // header seen: then the next walk went on as the walk over the whole text
  // (text_parts.h, invariants 1 and 2); else the text is walked whole.
  for (size_t k = 0; k + 1 < chunks.size(); ++k) {
    if (chunks[k].stopped != chunks[k].stop || !chunks[k].headerSeen) return std::nullopt;
  }

  // The parts of the object pass are the chunks, each starting behind the
  // counts of the chunks before it.
  parts.parts.clear();
  ScanBox box = chunks[0].box;
  for (size_t k = 0; k < chunks.size(); ++k) {
    if (k > 0) {
      parts.parts.push_back({chunks[k].start, true, PassPoint::Of(map, buckets)});
      AddScanCounts(map, buckets, *chunks[k].counts, chunks[k].buckets);
      box.Add(chunks[k].box);
    } else {
      parts.parts.push_back({0, false, start});
    }
  }
  FinishScan(map, box, buckets);
  return Status{};
}

}  // namespace brinvel
