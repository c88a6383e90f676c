/*
 * Holds a text frame's record and answers geometry and property queries from its bytes. The record
 * sits in an inline buffer while it fits and in a heap block otherwise, so a pointer from
 * GetRecord may go stale after ReserveRecord. The handle and snapping methods start from corners
 * computed afresh from the record. FillInfo reads the record, the grid, the name and the fonts
 * into a shape info, while ApplyInfo writes a changed position and the transparency back.
 */
#include "figures/TextFrameFigure.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "geometry/EllipseGeometry.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "geometry/LineGeometry.h"
#include "geometry/PolylineGeometry.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "geometry/TextFrameCorners.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmTextFrame.h"
#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::ReadI16LE;
using shared::ReadU16LE;
using shared::ReadU32LE;

IMPLEMENT_DYNAMIC(CTextFrameFigure, CFigureObject)

namespace {

constexpr int kCorners = 4;
constexpr double kPointsPerTenth = 0.1;
// The gap of a character: size x factor in 1/1024, rounded.
constexpr int kFixedShift = 10;
constexpr int32_t kFixedHalf = 512;
// The index of the text block among a page set's four blocks.
constexpr int kTextBlock = 2;
constexpr uint32_t kTextInRecord = 0xFFFFFFFF;
constexpr uint16_t kNamedFrame = 0x8000;

FDMPOINT Middle(FDMPOINT a, FDMPOINT b) {
  return {static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
          static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

// The size, gap factor and line gap of a simple or a normal frame.
struct TextPitch {
  int32_t size;
  int32_t factor;
  int32_t lineGap;
};

// Both kinds keep the line gap at the same offset, but size and factor lie elsewhere in a simple
// frame, where the size shares its word with other bits and has to be masked.
TextPitch PitchOf(const uint8_t* r) {
  const int32_t lineGap = ReadI16LE(r + figures::kTextFrameLineSpacingAt);
  if (figures::IsSimpleTextFrame(r)) {
    return {
        ReadU16LE(r + figures::kSimpleTextFrameCharSizeAt) & figures::kSimpleTextFrameCharSizeMask,
        ReadI16LE(r + figures::kSimpleTextFrameCharSpacingAt), lineGap};
  }
  return {ReadU16LE(r + figures::kTextFrameCharSizeAt),
          ReadI16LE(r + figures::kTextFrameCharSpacingAt), lineGap};
}

// The target must have room for kFontNameUnits units; a longer name is cut so that the closing
// zero still fits.
void CopyName(char16_t* to, const std::u16string& from) {
  const size_t n = std::min<size_t>(from.size(), CShapeInfo::kFontNameUnits - 1);
  std::copy_n(from.data(), n, to);
  to[n] = 0;
}

}  // namespace

CTextFrameFigure::CTextFrameFigure() {
  InitRecord(static_cast<int>(shared::FigureKind::LargeTextFrame));
}

CTextFrameFigure::~CTextFrameFigure() = default;

uint8_t* CTextFrameFigure::GetRecord() { return block_ ? block_.get() : inline_; }

bool CTextFrameFigure::ReserveRecord(int32_t length, int) {
  if (length < 0) return false;
  const auto bytes = static_cast<uint32_t>(length);
  // The record moves between the buffer and a block with what of it fits.
  if (bytes <= kInlineBytes) {
    // The bytes are copied back before the block is released. A record already inline needs no
    // move.
    if (block_) std::memcpy(inline_, block_.get(), std::min(blockBytes_, bytes));
    block_.reset();
    blockBytes_ = 0;
    return true;
  }
  // The new block starts zeroed, so any part beyond the old contents reads as zero. If allocation
  // fails, the old record stays in use.
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[bytes]());
  if (!block) return false;
  // GetRecord still returns the old storage here, so this copy has to come before block_ is
  // replaced.
  std::memcpy(block.get(), GetRecord(), std::min(Capacity(), bytes));
  block_ = std::move(block);
  blockBytes_ = bytes;
  return true;
}

bool CTextFrameFigure::Corners(FDMPOINT corners[kCorners]) {
  return TextFrameCorners(GetRecord(), corners) != 0;
}

bool CTextFrameFigure::GetHandlePoints(FDMPOINT** points, int16_t* count) {
  // The caller receives a pointer to corners_, which belongs to this object and is overwritten by
  // the next call.
  if (!points || !count || !Corners(corners_)) return false;
  *points = corners_;
  *count = kCorners;
  return true;
}

bool CTextFrameFigure::GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) {
  FDMPOINT c[kCorners];
  if (!out || !Corners(c)) return false;
  int best = 0;
  for (int i = 1; i < kCorners; ++i) {
    // On a tie the corner with the lower index wins.
    if (SquaredDistance(c[i], near) < SquaredDistance(c[best], near)) best = i;
  }
  *out = c[best];
  return true;
}

bool CTextFrameFigure::NearestSide(FDMPOINT near, FDMPOINT* a, FDMPOINT* b) {
  FDMPOINT chain[kCorners + 1];
  if (!Corners(chain)) return false;
  // Repeating the first corner closes the chain, so that the side from the last corner back to the
  // first is searched as well.
  chain[kCorners] = chain[0];
  return NearestPolygonSegment(near, a, b, kCorners + 1, chain) >= 0;
}

bool CTextFrameFigure::GetMidPoint(FDMPOINT* out, FDMPOINT near) {
  FDMPOINT a, b;
  if (!out || !NearestSide(near, &a, &b)) return false;
  *out = Middle(a, b);
  return true;
}

bool CTextFrameFigure::GetNearestPoint(FDMPOINT* out, FDMPOINT near) {
  FDMPOINT a, b, foot;
  if (!out || !NearestSide(near, &a, &b)) return false;
  if (FootOfPerpendicular(a, b, near, &foot) != 0) return false;
  // The foot may fall on the side's extension beyond its ends; the nearest corner is then the
  // answer.
  if (!PointInRect(foot, a, b)) return GetNearestEndPoint(out, near);
  *out = foot;
  return true;
}

bool CTextFrameFigure::GetPerpendicularFoot(FDMPOINT* out, FDMPOINT near, FDMPOINT from,
                                            int limitToSide) {
  if (!out || !GetRecord()) return false;
  int part = 0;
  // There are two reference points: near chooses the side, and from is where the perpendicular
  // starts. A from already on the frame has no perpendicular to drop, so it is refused.
  if (FdmHitPoint(Store(), GetRecord(), from.x, from.y, kOnFrameTolerance, &part)) return false;
  FDMPOINT a, b, foot;
  if (!NearestSide(near, &a, &b)) return false;
  if (FootOfPerpendicular(a, b, from, &foot) != 0) return false;
  if (limitToSide && !PointInRect(foot, a, b)) return false;
  *out = foot;
  return true;
}

void CTextFrameFigure::Activate() {
  if (Document()) Document()->PostViewCommand(kEditTextCommand);
}

bool CTextFrameFigure::GetFrameGrid(int32_t* columns, int32_t* lines) {
  const uint8_t* r = GetRecord();
  const std::optional<FDMRECT> rc = figures::FrameRect(r);
  if (!columns || !lines || !rc) return false;
  const TextPitch p = PitchOf(r);
  const int64_t product = int64_t{p.size} * p.factor;
  // Rounds to nearest with the same result on both sides of zero, which a plain shift of a
  // negative product would not give. Size 350 with factor 128 gives 44800, and (44800 + 512) >> 10
  // = 44; factor -128 gives -44.
  const int64_t gap = product >= 0 ? (product + kFixedHalf) >> kFixedShift
                                   : -((kFixedHalf - product) >> kFixedShift);
  // A row of n characters has only n - 1 gaps, so a positive gap is added to the width before
  // dividing; a zero or negative one adds just 1. With size 350 and gap 44, a width of 1138 gives
  // (1138 + 44) / 394 = 3 columns. Lines are counted the same way.
  const int64_t columnPitch = p.size + gap;
  const int64_t linePitch = int64_t{p.size} + p.lineGap;
  // A negative gap as large as the size makes a pitch zero, which cannot be divided by.
  if (columnPitch == 0 || linePitch == 0) return false;
  *columns = static_cast<int32_t>(
      (int64_t{rc->right} - rc->left + std::max<int64_t>(gap - 1, 0) + 1) / columnPitch);
  *lines = static_cast<int32_t>(
      (int64_t{rc->bottom} - rc->top + std::max<int32_t>(p.lineGap - 1, 0) + 1) / linePitch);
  return true;
}

bool CTextFrameFigure::ReadName(uint8_t name[kNameBytes]) {
  const uint8_t* r = GetRecord();
  const uint32_t place = ReadU32LE(r + figures::kTextFramePlaceAt);
  const uint32_t length = ReadU32LE(r + figures::kTextFrameLengthAt);
  if (place == kTextInRecord) {
    // A frame carrying its text holds the name at the end of the record.
    if (length < uint32_t{figures::kTextFrameHeadBytes} + kNameBytes || length > Capacity()) {
      return false;
    }
    std::memcpy(name, r + length - kNameBytes, kNameBytes);
    return true;
  }
  FDMPAGESET pageSet{};
  if (!Document() || !Document()->GetFigurePageSet(&pageSet)) return false;
  // The name is the tail of the text's range in the page set's text block. The end is summed in 64
  // bits so that it cannot wrap, and an end below kNameBytes would put the start before the block.
  const uint64_t end = uint64_t{place} + length;
  if (end < kNameBytes || end > UINT32_MAX) return false;
  return MiscBlockRead(pageSet.blocks[kTextBlock], static_cast<uint32_t>(end - kNameBytes),
                       kNameBytes, name) == kNameBytes;
}

void CTextFrameFigure::FillFonts(CShapeInfo* info) {
  FDMPAGESET pageSet{};
  Document()->GetFigurePageSet(&pageSet);
  struct Font {
    int fontClass;
    char16_t* face;
  } const fonts[] = {{FDM_FONT_JAPANESE, info->m_kanjiFont},
                     {FDM_FONT_SECOND, info->m_kanaFont},
                     {FDM_FONT_LATIN, info->m_alphabetFont},
                     {FDM_FONT_FOURTH, info->m_numericFont}};
  // Each font class is looked up on its own, so one that is not found leaves its field as it was
  // and the rest are still filled.
  for (const Font& font : fonts) {
    uint8_t description[kTexFontDescriptionBytes] = {};
    if (FdmGetTextFrameFont(Store(), &pageSet, GetRecord(), static_cast<int>(Capacity()),
                            font.fontClass, description)) {
      CopyName(font.face, TexFontFaceName(description));
    }
  }
}

int CTextFrameFigure::FillInfo(CShapeInfo* info, int16_t part) {
  if (!CFigureObject::FillInfo(info, part)) return 0;
  const uint8_t* r = GetRecord();
  // The stored count is one higher than the number reported: 6 in the record shows as 5.
  info->m_charactersCount = ReadU16LE(r + figures::kTextFrameCharCountAt) - 1;
  const TextPitch p = PitchOf(r);
  // Sizes pass through tenths of a point, so 105 becomes 10.5 points.
  info->m_charSize = InternalToTenthPoint(p.size) * kPointsPerTenth;
  info->m_fontSize = info->m_charSize;
  info->m_lineSpacing = InternalToTenthPoint(p.lineGap) * kPointsPerTenth;
  info->m_charSpacing = Fixed1024ToPercent(p.factor);
  info->m_textFrameAngle = figures::TextFrameAngle(r);
  info->m_textFrameTransparent = figures::TextFrameTransparent(r) ? 1 : 0;
  int32_t columns = 0, lines = 0;
  // A frame without a usable grid keeps the counts already in info.
  if (GetFrameGrid(&columns, &lines)) {
    info->m_columnCount = columns;
    info->m_lineCount = lines;
  }
  uint8_t name[kNameBytes] = {};
  if (ReadU16LE(r + figures::kTextFrameNameFlagsAt) & kNamedFrame) {
    // A name that cannot be read still counts as success, but the name and font fields are then
    // left unfilled. A frame without the flag goes on with the zeroed buffer and gets an empty
    // name.
    if (!ReadName(name)) return 1;
  }
  for (int i = 0; i < CShapeInfo::kFontNameUnits; ++i) {
    info->m_textFrameName[i] = static_cast<char16_t>(ReadU16LE(name + 2 * i));
  }
  // The stored name may fill its whole field, so the last unit is forced to zero.
  info->m_textFrameName[CShapeInfo::kFontNameUnits - 1] = 0;
  FillFonts(info);
  return 1;
}

bool CTextFrameFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *Document()->GetShapeInfo();
  // The snapshot holds the earlier values and the document's shape info the edited ones; the frame
  // moves only when the two positions differ.
  if (current.m_left != snapshot.m_left || current.m_top != snapshot.m_top) {
    if (!MoveToPosition(current.m_left, current.m_top)) return false;
  }
  // The record is fetched again after the move, and the whole transparency word is replaced.
  shared::PutU16LE(GetRecord() + figures::kTextFrameTransparencyAt,
                   current.m_textFrameTransparent ? figures::kTextFrameTransparent : 0);
  return true;
}
