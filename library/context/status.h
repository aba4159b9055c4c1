// The result of the library's readers and writers, and of the operations
// that rebuild an open map (re-sorting, merging): why one refused and, for
// a reader of a file image, the byte offset it refused at. The exports turn
// it into their 0 or 1; inside the library the reason travels with it, so
// that a caller or a test can tell one refusal from another.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace brinvel {

enum class Refusal : uint8_t {
  kNone,

  // A file image, as the own-format reader finds it.
  kImageTooSmall,        // no more bytes than the least size of the format
  kCutHeader,            // the image ends inside its header
  kBadMagic,             // word 0 is not the format's magic
  kBadCheckWord,         // the check word is not the sum of the level-0 word counts
  kFailedSizeTest,       // the header's lengths and level-0 counts do not fit the image
  kLevelOutOfRange,      // a level range beyond the ten levels of a map
  kCountOutOfRange,      // a negative count, or one that no stream can hold
  kCountBeyondStream,    // more objects than their words hold, more coverage entries than areas
  kCountBeyondImage,     // the counts need more bytes than follow the header
  kPointOffTheEarth,     // a corner or the centre of the box is no point on the earth
  kNoGridUnits,          // a grid of no units per degree
  kCutBlock,             // the image ends inside a block of words or a stored string
  kCoverageNotAPolygon,  // a coverage entry is not the offset of a coverage polygon

  // Reading a whole file.
  kCannotOpenFile,   // the file cannot be opened for reading
  kNotARegularFile,  // a folder, a pipe or a device under the name
  kFileTooLarge,     // 2 GiB or more: an image size is a 32-bit count
  kReadFailed,       // a read failed part way (the offset: the bytes read before)

  // The walk of an object stream against its counts.
  kMissingArray,           // a positive count without its array
  kNegativeVertexCount,    // a record with fewer than 0 vertices
  kRecordOverrunsStream,   // a record reaches past the stream's word count
  kMoreRecordsThanCount,   // the stream holds more records than its object count
  kFewerRecordsThanCount,  // the stream holds fewer records than its object count
  kStreamDoesNotWalkOut,   // the records do not end exactly at the word count
  kCoverageCountDiffers,   // the coverage count is not the number of coverage polygons in the area stream

  // The text map's object pass, against the room its scan pass reserved.
  kMorePairsThanScanned,       // a line holds more pairs than the scan pass found on any
  kObjectBeyondReservation,    // no reserved words or index left for the object
  kCoverageBeyondReservation,  // no reserved coverage entry left
  kReservationNotFilled,       // reserved room left unwritten: the text changed between the passes
  // The text map reader, of a text as a whole.
  kNoMapText,  // neither the header section nor any object: the text is no map

  // Writing a file.
  kEmptyPath,              // no file name to write to
  kPathTooLong,            // the name is longer than the writer holds
  kTargetNotReplaceable,   // the target is no regular file the caller may write
  kCannotCreateTarget,     // the temporary file beside the target cannot be made
  kWriteFailed,            // writing, flushing or syncing the bytes failed
  kCannotReplaceTarget,    // the complete file could not be renamed over the target
};

// The reason's name, as the enumerator reads without its "k".
const char* RefusalName(Refusal refusal);
std::ostream& operator<<(std::ostream& out, Refusal refusal);

struct [[nodiscard]] Status {
  static constexpr int64_t kNoOffset = -1;

  Refusal refusal = Refusal::kNone;
  int64_t offset = kNoOffset;  // byte offset in the image a reader refused at

  constexpr bool ok() const { return refusal == Refusal::kNone; }
  constexpr explicit operator bool() const { return ok(); }
};

constexpr Status Refused(Refusal why, int64_t offset = Status::kNoOffset) { return Status{why, offset}; }

std::ostream& operator<<(std::ostream& out, const Status& status);

}  // namespace brinvel
