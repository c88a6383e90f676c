/*
 * Reads and patches frame records kept as raw little-endian bytes, choosing field offsets by the
 * record's kind or relying on the caller to have checked it. An image frame names a separate
 * memory block that holds its picture, while a large image frame answers everything from the
 * record itself. Paste frame fields can lie beyond the end of a short record, so PasteFrameReaches
 * has to come before the functions that read them.
 */
#include "figures/FrameRecord.h"

#include <algorithm>

#include "figures/FigureRecord.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::PutU16LE;
using shared::ReadI16LE;
using shared::ReadI32LE;
using shared::ReadU16LE;
using shared::ReadU32LE;

namespace figures {
namespace {

FDMRECT RectAt(const uint8_t* at) {
  return {ReadI32LE(at), ReadI32LE(at + 4), ReadI32LE(at + 8), ReadI32LE(at + 12)};
}

constexpr std::u16string_view kEmbedTypeNames[] = {
    u"ｵﾌﾞｼﾞｪｸﾄ枠", u"画像枠", u"ｸﾞﾗﾌ枠", u"ﾃﾛｯﾌﾟ枠", u"ﾋﾞﾃﾞｵ枠",
};
constexpr std::u16string_view kPaletteColourName = u"256色";
constexpr std::u16string_view kFullColourName = u"ﾌﾙｶﾗｰ";
constexpr std::u16string_view kColourName = u"ｶﾗｰ";
constexpr std::u16string_view kMonochromeName = u"ﾓﾉｸﾛ";
constexpr int kImageFrameType = 1;
constexpr int kLargeImageFrameType = 2;
constexpr uint16_t kLargeImageFlagBits = 0xF000;

// The location word is tested first because the handle at 26 names a memory block only when that
// word is 0. Element size 1 makes the offset and count of the read plain bytes. A block shorter
// than the head fails the read, so the dots and depth never come from a half-filled buffer.
std::optional<ImageFrameInfo> ImageFrameInfoOf(const uint8_t* r) {
  if (ReadI16LE(r + kImageLocationAt) != 0) return std::nullopt;
  MISCBLOCK block = ReadU32LE(r + kImageBlockAt);
  if (MiscBlockElementSize(block) != 1) return std::nullopt;
  uint8_t head[kImageHeadBytes];
  if (MiscBlockRead(block, 0, kImageHeadBytes, head) != kImageHeadBytes) return std::nullopt;
  bool palette = ReadI16LE(head + kImageHeadBitsAt) == kPaletteImageBits;
  return ImageFrameInfo{MiscBlockSize(block),
                        ReadI16LE(head + kImageHeadWidthAt),
                        ReadI16LE(head + kImageHeadHeightAt),
                        (ReadU16LE(r + kImageFlagsAt) & kImageTransparent) != 0,
                        kImageFrameType,
                        palette ? kPaletteColourName : kFullColourName};
}

// Bit 12 alone decides transparency here: flags 0x1000 report true, while 0x2000 report false
// although the four-bit mode is not 0.
ImageFrameInfo LargeImageFrameInfoOf(const uint8_t* r) {
  bool colour = ReadU16LE(r + kLargeImageColourFlagsAt) & kLargeImageColour;
  uint16_t flags = ReadU16LE(r + kLargeImageFlagsAt);
  return ImageFrameInfo{ReadU32LE(r + kLargeImageDataSizeAt),
                        ReadI16LE(r + kLargeImageDotXAt),
                        ReadI16LE(r + kLargeImageDotYAt),
                        ((flags >> kLargeImageFlagShift) & 1) != 0,
                        kLargeImageFrameType,
                        colour ? kColourName : kMonochromeName};
}

}  // namespace

std::optional<FDMRECT> FrameRect(const uint8_t* r) {
  switch (figures::RecordKindOf(r)) {
    case shared::FigureKind::PasteFrame:
    case shared::FigureKind::OleFrame:
      return RectAt(r + kPasteFrameRectAt);
    case shared::FigureKind::ImageFrame:
    case shared::FigureKind::LargeImageFrame:
      return RectAt(r + kFrameRectAt);
    case shared::FigureKind::TextFrame:
    case shared::FigureKind::LargeTextFrame:
      return RectAt(r + kTextFrameRectAt);
    default:
      return std::nullopt;
  }
}

std::vector<uint8_t> NewImageFrameRecord(std::span<const uint8_t> picture, const FDMRECT& frame,
                                         int plane) {
  const auto bytes = static_cast<uint32_t>(picture.size());
  const MISCBLOCK block = bytes ? MiscBlockCreate(bytes, 1) : 0;
  // A copy that falls short counts as failure, and the new block is freed at once since no record
  // names it yet. An empty picture makes no block and leaves the same way.
  if (!block || MiscBlockOverwrite(block, 0, bytes, picture.data()) != bytes) {
    if (block) MiscBlockFree(block);
    return {};
  }
  // The zero fill also leaves the location word at 24 at 0, which ImageFrameInfoOf requires before
  // it follows the block handle.
  std::vector<uint8_t> record(kImageFrameBytes, 0);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::ImageFrame), record.data(), plane);
  PutU16LE(record.data() + kLengthAt, kImageFrameBytes);
  const int32_t corners[] = {frame.left, frame.top, frame.right, frame.bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(record.data() + kFrameRectAt + 4 * i, corners[i]);
  shared::PutU32LE(record.data() + kImageBlockAt, block);
  return record;
}

bool IsSimpleTextFrame(const uint8_t* r) { return ReadI16LE(r + kTextFrameSimpleAt) < 0; }

// A stored 90 answers 270; 0 is handled apart so that it does not answer 360.
int TextFrameAngle(const uint8_t* r) {
  int rotation = ReadU16LE(r + kTextFrameRotationAt);
  return rotation == 0 ? 0 : kFullCircleDegrees - rotation;
}

bool TextFrameTransparent(const uint8_t* r) {
  return (ReadU16LE(r + kTextFrameTransparencyAt) & kTextFrameTransparent) != 0;
}

std::optional<ImageFrameInfo> ReadImageFrameInfo(const uint8_t* r) {
  switch (figures::RecordKindOf(r)) {
    case shared::FigureKind::ImageFrame:
      return ImageFrameInfoOf(r);
    case shared::FigureKind::LargeImageFrame:
      return LargeImageFrameInfoOf(r);
    default:
      return std::nullopt;
  }
}

void SetImageTransparent(uint8_t* r, bool transparent) {
  if (figures::RecordKindOf(r) == shared::FigureKind::ImageFrame) {
    uint16_t flags = ReadU16LE(r + kImageFlagsAt);
    flags = transparent ? (flags | kImageTransparent) : (flags & ~kImageTransparent);
    PutU16LE(r + kImageFlagsAt, static_cast<uint16_t>(flags));
    return;
  }
  if (figures::RecordKindOf(r) != shared::FigureKind::LargeImageFrame) return;
  uint16_t flags = ReadU16LE(r + kLargeImageFlagsAt);
  // With 0x1005 the mode is 1, so clearing gives 0x0005; with 0x2005 it is 2 and the word stays as
  // it is, whichever value was asked for.
  if ((flags >> kLargeImageFlagShift) > 1) return;
  flags = static_cast<uint16_t>((flags & ~kLargeImageFlagBits) |
                                (transparent ? 1u << kLargeImageFlagShift : 0u));
  PutU16LE(r + kLargeImageFlagsAt, flags);
}

// A 46-byte record fails for the flag word, which ends at 52, and for the item key, which ends at
// 88.
bool PasteFrameReaches(const uint8_t* r, int fieldEnd) {
  const shared::FigureKind kind = figures::RecordKindOf(r);
  return (kind == shared::FigureKind::PasteFrame || kind == shared::FigureKind::OleFrame) &&
         ReadU16LE(r + kLengthAt) >= fieldEnd;
}

// Checks neither kind nor length: call PasteFrameReaches with kPasteFrameFlagsEnd first, or a
// short record is read past its end.
bool EmbedTransparent(const uint8_t* r) {
  return (ReadU16LE(r + kPasteFrameFlagsAt) & kPasteFrameTransparent) != 0;
}

uint32_t PasteFrameItemKey(const uint8_t* r) { return ReadU32LE(r + kPasteFrameItemKeyAt); }

// Sub-kind 1 is index 0 of the table, so the order of the names there matters.
std::u16string_view EmbedTypeName(int subKind) {
  if (subKind < 1 || subKind > static_cast<int>(std::size(kEmbedTypeNames))) return {};
  return kEmbedTypeNames[subKind - 1];
}

}  // namespace figures
