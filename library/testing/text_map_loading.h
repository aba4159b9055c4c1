// Text maps loaded for the reader's tests: a load that proves its two passes
// agreed, the scan pass alone, and the records of a loaded stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "context/map_context.h"
#include "context/record_cursor.h"
#include "testing/load_check.h"

namespace brinvel::testing {

// Loads text (through an exactly sized heap copy, so that a read behind the
// image shows under AddressSanitizer) and checks that the passes agreed.
inline std::unique_ptr<MapContext> LoadText(const std::string& text, uint8_t projection = 0) {
  auto map = std::make_unique<MapContext>();
  map->Projection = projection;
  std::vector<unsigned char> image(text.begin(), text.end());
  const std::string disagreement =
      LoadAndCheckAgreement(*map, image.empty() ? nullptr : image.data(), static_cast<int32_t>(image.size()));
  EXPECT_EQ(disagreement, "") << text;
  return map;
}

// Only the scan pass, with its bucket tables kept for inspection.
struct ScannedText {
  std::unique_ptr<MapContext> map = std::make_unique<MapContext>();
  TextMapBuckets buckets;
};
inline std::unique_ptr<ScannedText> ScanText(const std::string& text) {
  auto scanned = std::make_unique<ScannedText>();
  std::vector<unsigned char> image(text.begin(), text.end());
  ScanTextMap(*scanned->map, image.empty() ? nullptr : image.data(), static_cast<int32_t>(image.size()),
              scanned->buckets);
  return scanned;
}

// The words of the record at offset: header and vertices.
inline std::vector<int32_t> RecordAt(const int32_t* stream, int32_t offset, bool poi = false) {
  const int32_t words = poi ? kPoiRecordWords : kRecordHeaderWords + 2 * stream[offset + kWordCount];
  return std::vector<int32_t>(stream + offset, stream + offset + words);
}

// Offsets of the records of a stream in order; the stream must walk out to
// its word count.
inline std::vector<int32_t> RecordOffsets(const int32_t* stream, int32_t words, bool poi = false) {
  std::vector<int32_t> offsets;
  RecordCursor records(stream, words, poi ? RecordShape::FixedPoi : RecordShape::Counted);
  RecordStep step;
  while ((step = records.Next()) == RecordStep::Record) offsets.push_back(records.record().offset);
  EXPECT_EQ(step, RecordStep::End);
  return offsets;
}

}  // namespace brinvel::testing
