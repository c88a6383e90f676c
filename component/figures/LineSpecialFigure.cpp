/*
 * Supplies what figures built along a path share: reading that path back from child 0, copying it
 * with another weight or colour, and preparing the figure's own record. The vectors returned by
 * PathCopy, PathOfRecord and SavedRecord are independent copies, so they outlast a rebuild of the
 * record. PathLine and PathAsRecordData instead hand out pointers obtained from the figure itself,
 * and the latter also changes what it points to.
 */
#include "figures/LineSpecialFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"

IMPLEMENT_DYNAMIC(CLineSpecialFigure, CSpecialFigure)

namespace {

constexpr int kPathLineFirstAt = 16;
constexpr uint16_t kRecordDataKindBits = 0x0200;
constexpr uint16_t kRecordDataClearedBit = 0x0100;
constexpr uint8_t kRecordDataPlane = 0xFF;
constexpr int16_t kDropAlwaysMode = 0;

}  // namespace

// The base runs for mode 0 alone; any other mode answers true before reaching it, with nothing
// dropped.
bool CLineSpecialFigure::DropSpecialFigureParameters(int16_t mode, int unwrap) {
  return mode != kDropAlwaysMode || CSpecialFigure::DropSpecialFigureParameters(mode, unwrap);
}

bool CLineSpecialFigure::DropSpecialFigureParametersForPointEdit(CSelectionItem* item,
                                                                 int16_t mode) {
  return mode != kDropAlwaysMode ||
         CSpecialFigure::DropSpecialFigureParametersForPointEdit(item, mode);
}

void CLineSpecialFigure::BeginLayout(const uint8_t* path) {
  uint8_t* record = GetRecord();
  record[figures::kPlaneAt] = path[figures::kPlaneAt];
  record[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
}

std::vector<uint8_t> CLineSpecialFigure::PathCopy(const uint8_t* path, double widthMm,
                                                  uint32_t colour) {
  if (!path || !figures::HasOwnLine(static_cast<int>(figures::RecordKindOf(path)))) return {};
  const uint16_t length = shared::ReadU16LE(path + figures::kLengthAt);
  // The length word is bounded on both sides before the copy: the upper limit is the size of the
  // buffer allocated next.
  if (length < figures::kAttributeHeadBytes || length > shared::kMaxSimpleFigureBytes) return {};
  std::vector<uint8_t> copy(shared::kMaxSimpleFigureBytes);
  std::copy_n(path, length, copy.begin());
  if (widthMm >= 0) {
    // The limit is applied in millimetres, before the conversion to 16 bits. A width of 0.33 gives
    // 13.2 and is stored as 13; a negative width skips this and keeps the path's weight.
    const double mm = std::min(widthMm, double{figures::kMaxLineWeight} / kWeightPerMm);
    SetRecordWeight(copy.data(), static_cast<uint16_t>(std::trunc(mm * kWeightPerMm)));
  }
  if (colour < kFirstUnsetColour) SetRecordColour(copy.data(), colour);
  return copy;
}

void CLineSpecialFigure::MakePlainStyle(uint8_t* record) {
  RemoveUserLineStyleBlock(record);
  shared::PutU16LE(record + figures::kStyleAt,
                   shared::ReadU16LE(record + figures::kStyleAt) & ~figures::kStyleLineMask);
}

const uint8_t* CLineSpecialFigure::PathLine() {
  if (figures::RecordKindOf(GetRecord()) != shared::FigureKind::Composite || ChildCount() < 1) {
    return nullptr;
  }
  const uint8_t* path = GetChild(0);
  return figures::RecordKindOf(path) == shared::FigureKind::Line ? path : nullptr;
}

FDMPOINT CLineSpecialFigure::PathEnd(int end) {
  const uint8_t* line = PathLine();
  // End 0 is read at byte 16 and end 1 one point further on. Without a line the answer is the zero
  // point, which looks like a real end there.
  return line ? figures::ReadRecordPoint(line + kPathLineFirstAt + figures::kRecordPointBytes * end)
              : FDMPOINT{};
}

std::vector<uint8_t> CLineSpecialFigure::PathOfRecord() {
  if (ChildCount() < 1) return {};
  // These two arguments leave weight and colour as drawn. The plane then comes from the figure,
  // because PathAsRecordData may have left 255 in the child.
  std::vector<uint8_t> path = PathCopy(GetChild(0), -1, kFirstUnsetColour);
  if (!path.empty()) path[figures::kPlaneAt] = GetRecord()[figures::kPlaneAt];
  return path;
}

uint8_t* CLineSpecialFigure::PathAsRecordData() {
  if (ChildCount() < 1) return GetRecord();
  uint8_t* path = GetChild(0);
  path[figures::kPlaneAt] = kRecordDataPlane;
  const uint16_t kindWord = shared::ReadU16LE(path + figures::kKindWordAt);
  // The child is altered in place, not in a copy: a kind word of 0x0104 becomes 0x0204.
  shared::PutU16LE(
      path + figures::kKindWordAt,
      static_cast<uint16_t>((kindWord & ~kRecordDataClearedBit) | kRecordDataKindBits));
  return path;
}

std::vector<uint8_t> CLineSpecialFigure::SavedRecord() {
  const uint8_t* record = GetRecord();
  const uint32_t size = figures::RecordByteSize(Store(), record);
  return {record, record + std::min<uint32_t>(size, shared::kMaxCompositeBytes)};
}
