// Names of the refusal reasons, for messages and test output.
#include "context/status.h"

#include <ostream>

namespace brinvel {

// A switch with one case per enumerator and no default, so a compiler warning on unhandled
// enumerators flags any refusal added without a name.
const char* RefusalName(Refusal refusal) {
  switch (refusal) {
    case Refusal::kNone: return "None";
    case Refusal::kImageTooSmall: return "ImageTooSmall";
    case Refusal::kCutHeader: return "CutHeader";
    case Refusal::kBadMagic: return "BadMagic";
    case Refusal::kBadCheckWord: return "BadCheckWord";
    case Refusal::kFailedSizeTest: return "FailedSizeTest";
    case Refusal::kLevelOutOfRange: return "LevelOutOfRange";
    case Refusal::kCountOutOfRange: return "CountOutOfRange";
    case Refusal::kCountBeyondStream: return "CountBeyondStream";
    case Refusal::kCountBeyondImage: return "CountBeyondImage";
    case Refusal::kPointOffTheEarth: return "PointOffTheEarth";
    case Refusal::kNoGridUnits: return "NoGridUnits";
    case Refusal::kCutBlock: return "CutBlock";
    case Refusal::kCoverageNotAPolygon: return "CoverageNotAPolygon";
    case Refusal::kCannotOpenFile: return "CannotOpenFile";
    case Refusal::kNotARegularFile: return "NotARegularFile";
    case Refusal::kFileTooLarge: return "FileTooLarge";
    case Refusal::kReadFailed: return "ReadFailed";
    case Refusal::kMissingArray: return "MissingArray";
    case Refusal::kNegativeVertexCount: return "NegativeVertexCount";
    case Refusal::kRecordOverrunsStream: return "RecordOverrunsStream";
    case Refusal::kMoreRecordsThanCount: return "MoreRecordsThanCount";
    case Refusal::kFewerRecordsThanCount: return "FewerRecordsThanCount";
    case Refusal::kStreamDoesNotWalkOut: return "StreamDoesNotWalkOut";
    case Refusal::kCoverageCountDiffers: return "CoverageCountDiffers";
    case Refusal::kMorePairsThanScanned: return "MorePairsThanScanned";
    case Refusal::kObjectBeyondReservation: return "ObjectBeyondReservation";
    case Refusal::kCoverageBeyondReservation: return "CoverageBeyondReservation";
    case Refusal::kReservationNotFilled: return "ReservationNotFilled";
    case Refusal::kNoMapText: return "NoMapText";
    case Refusal::kEmptyPath: return "EmptyPath";
    case Refusal::kPathTooLong: return "PathTooLong";
    case Refusal::kTargetNotReplaceable: return "TargetNotReplaceable";
    case Refusal::kCannotCreateTarget: return "CannotCreateTarget";
    case Refusal::kWriteFailed: return "WriteFailed";
    case Refusal::kCannotReplaceTarget: return "CannotReplaceTarget";
  }
  // Reached only by a value outside the enumerators, such as a byte cast to Refusal.
  return "Unknown";
}

// Lets test output and messages print a refusal by its name.
std::ostream& operator<<(std::ostream& out, Refusal refusal) { return out << RefusalName(refusal); }

// Prints the reason, then the byte offset only when a reader gave one: Refused(Refusal::kCutBlock,
// 40) prints "CutBlock at byte 40", and a default Status prints "None".
std::ostream& operator<<(std::ostream& out, const Status& status) {
  // Goes through the Refusal printer above, so the name comes from RefusalName.
  out << status.refusal;
  if (status.offset != Status::kNoOffset) out << " at byte " << status.offset;
  return out;
}

}  // namespace brinvel
