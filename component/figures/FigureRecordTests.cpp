/*
 * Answers questions about a figure record from its kind word and fixed offsets, turning to the
 * store only for attached data blocks and bounding boxes. Nothing here changes the record. Fills
 * and composites are walked recursively through a pair of helpers that hides which of the two
 * layouts holds the children. A null record gives false or 0, except in the degenerate test, where
 * it counts as degenerate.
 */
#include "figures/FigureRecordTests.h"

#include <array>
#include <cstring>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "figures/FrameRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace figures {
namespace {

constexpr uint8_t kUnitSubkind = 3;
constexpr std::array<uint8_t, kUserLineStyleBytes> kSolidEndBlock = {1, 0, 0, 0, 0, 0};

bool IsCompositeOf(const uint8_t* record, uint8_t subkind) {
  return figures::RecordKindOf(record) == shared::FigureKind::Composite &&
         record[kCompositeSubtypeAt] == subkind;
}

int TestsChildCount(const uint8_t* record) {
  return figures::RecordKindOf(record) == shared::FigureKind::Fill
             ? shared::ReadU16LE(record + kFillOutlineCountAt)
             : shared::ReadU16LE(record + kCompositeCountAt);
}

const uint8_t* TestsChildAt(const uint8_t* record, int i) {
  return figures::RecordKindOf(record) == shared::FigureKind::Fill ? FillOutlineAt(record, i)
                                                                   : CompositeChildAt(record, i);
}

}  // namespace

bool MayHaveInterior(HFDM store, const uint8_t* record) {
  if (!record) return false;
  switch (figures::RecordKindOf(record)) {
    case shared::FigureKind::Circle:
    case shared::FigureKind::Polyline:
    case shared::FigureKind::FreeCurve:
    case shared::FigureKind::Bezier:
    case shared::FigureKind::Fill:
      return true;
    case shared::FigureKind::Composite:
      break;
    default:
      return false;
  }
  // The type is 0 unless the sub-kind is kSpecialFigure, so the sub-kind tests and the type tests
  // below pick out different composites.
  int type = GetCompositeFigureType(store, record);
  bool byChildren = record[kCompositeSubtypeAt] == kMeasureLine ||
                    record[kCompositeSubtypeAt] == kUnitSubkind || type == 27 ||
                    (type >= 56 && type <= 58);
  if (!byChildren) return true;
  // One child with an interior is enough, and nested composites are followed by recursion. A
  // composite without children ends as false here, while one not judged by its children has
  // already answered true.
  for (int i = 0; i < TestsChildCount(record); ++i) {
    if (MayHaveInterior(store, TestsChildAt(record, i))) return true;
  }
  return false;
}

int GetCompositeFigureType(HFDM store, const uint8_t* record) {
  if (!record || !IsCompositeOf(record, kSpecialFigure)) return 0;
  if (!(shared::ReadU16LE(record + kCompositeAttachedKeysAt) & AttachedKeyBit(kFigureTypeKey))) {
    return 0;
  }
  std::array<uint8_t, kFigureTypeReadBytes> block{};
  if (FdmGetFigureData(store, record, kFigureTypeKey, block.data(), int(block.size())) < 2) {
    return 0;
  }
  return shared::ReadU16LE(block.data());
}

bool IsGuidePostFigure(HFDM store, const uint8_t* record) {
  if (!record || !IsCompositeOf(record, kMeasureLine)) return false;
  std::vector<uint8_t> block(kGuidePostReadBytes);
  int got = FdmGetFigureData(store, record, kGuidePostKey, block.data(), int(block.size()));
  if (got <= 0) return false;
  std::string_view text(reinterpret_cast<const char*>(block.data()), size_t(got));
  // Without a NUL, find gives npos and substr keeps the whole text. Bytes behind a NUL are
  // ignored, so the tag followed by a NUL and other data still matches, but the tag followed by a
  // space does not.
  text = text.substr(0, text.find('\0'));
  return text == kGuidePostTag;
}

bool IsSpecialFigure56(HFDM store, const uint8_t* record) {
  return GetCompositeFigureType(store, record) == kSpecialFigureType56;
}

bool HasDefaultEndBlock(const uint8_t* record) {
  if (!record) return false;
  shared::FigureKind kind = figures::RecordKindOf(record);
  if (kind == shared::FigureKind::Fill || kind == shared::FigureKind::Composite) {
    // Every child has to pass, so the first failure settles the answer, and a container without
    // children passes.
    for (int i = 0; i < TestsChildCount(record); ++i) {
      if (!HasDefaultEndBlock(TestsChildAt(record, i))) return false;
    }
    return true;
  }
  if (static_cast<int>(kind) > static_cast<int>(shared::FigureKind::Bezier)) return true;
  if (!(shared::ReadU16LE(record + kStyleAt) & kStyleUserLine)) return false;
  uint16_t length = shared::ReadU16LE(record + kLengthAt);
  // At least 16 + 6 = 22 bytes are needed, so that the six bytes read back from the end cannot
  // reach into the attribute head.
  if (length < kAttributeHeadBytes + kUserLineStyleBytes) return false;
  return std::memcmp(record + length - kUserLineStyleBytes, kSolidEndBlock.data(),
                     kSolidEndBlock.size()) == 0;
}

bool IsSimpleFigure(const uint8_t* record) {
  return record && static_cast<int>(figures::RecordKindOf(record)) <
                       static_cast<int>(shared::FigureKind::Fill);
}

bool IsFillFigure(const uint8_t* record) {
  return record && figures::RecordKindOf(record) == shared::FigureKind::Fill;
}

bool IsTextFrameFigure(const uint8_t* record) {
  return record && figures::RecordKindOf(record) == shared::FigureKind::LargeTextFrame;
}

bool IsSimpleTextFrameFigure(const uint8_t* record) {
  return IsTextFrameFigure(record) && IsSimpleTextFrame(record);
}

bool IsEmptyTextFrame(const uint8_t* record) {
  return IsTextFrameFigure(record) && shared::ReadU16LE(record + kTextFrameCharCountAt) == 1;
}

bool IsDegenerateFigure(HFDM store, const uint8_t* record) {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!record || !FdmGetFigureBounds(store, record, bounds, 0)) return true;
  // One zero extent is enough: a box from x 10 to 90 whose top and bottom are both 40 counts as
  // degenerate.
  return shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT) ==
             shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT) ||
         shared::ReadI32LE(bounds + FDM_BOUNDS_TOP) ==
             shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM);
}

}  // namespace figures
