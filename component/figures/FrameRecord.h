// Frame records: paste frames (kinds 13, 14), image frames (kinds 15, 21)
// and text frames (kinds 20, 22). Only the fields the figure model reads
// and writes are named here; the rest of each record is carried unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "bwfdm/FdmTypes.h"

namespace figures {

// The frame rectangle of image and large image frames.
inline constexpr int kFrameRectAt = 6;

// Image frame (kind 15): 42 bytes.
inline constexpr int kImageFrameBytes = 42;
inline constexpr int kImageFlagsAt = 22;
inline constexpr uint16_t kImageTransparent = 0x0001;
// Set when the frame's picture was replaced in place by an edit.
inline constexpr uint16_t kImagePictureChanged = 0x0004;
inline constexpr int kImageLocationAt = 24;  // 0: the data lies in a memory block
inline constexpr int kImageBlockAt = 26;
// The head that begins the image block.
inline constexpr int kImageHeadBytes = 60;
inline constexpr int kImageHeadWidthAt = 16;
inline constexpr int kImageHeadHeightAt = 18;
inline constexpr int kImageHeadBitsAt = 22;
inline constexpr int kPaletteImageBits = 8;

// Large image frame (kind 21).
inline constexpr int kLargeImageColourFlagsAt = 4;
inline constexpr uint16_t kLargeImageColour = 0x0002;
inline constexpr int kLargeImageDataSizeAt = 22;
inline constexpr int kLargeImageFlagsAt = 26;
inline constexpr int kLargeImageFlagShift = 12;  // bits 12-15; bit 12 transparent
inline constexpr int kLargeImageDotXAt = 34;
inline constexpr int kLargeImageDotYAt = 36;
// The buffer of a large image frame object that holds only the head.
inline constexpr int kLargeImageHeadBytes = 48;

// Paste frames (kinds 13 and 14): the frame rectangle the snapping
// queries use, and the bounding rectangle the handles are.
inline constexpr int kPasteFrameRectAt = 14;
inline constexpr int kPasteFrameBoundsAt = 30;
inline constexpr int kPasteFrameFlagsAt = 50;
inline constexpr uint16_t kPasteFrameTransparent = 0x0001;
inline constexpr int kPasteFrameItemKeyAt = 84;
inline constexpr int kPasteFrameFlagsEnd = kPasteFrameFlagsAt + 2;
inline constexpr int kPasteFrameItemKeyEnd = kPasteFrameItemKeyAt + 4;

// Text frames (kinds 20 and 22).
inline constexpr int kTextFramePositionAt = 4;  // kind 20: where its text begins in the text block
inline constexpr int kTextFrameLengthAt = 4;    // kind 22: head and text data
inline constexpr int kTextFrameRectAt = 8;      // left, top, right, bottom before rotation
inline constexpr int kTextFrameTransparencyAt = 24;
inline constexpr uint16_t kTextFrameTransparent = 0x8000;
// Where the text lies: 0xFFFFFFFF in the record behind its head, else the
// offset of its data area in the page set's text block.
inline constexpr int kTextFramePlaceAt = 26;
inline constexpr int kTextFrameSimpleAt = 32;     // negative for a simple text frame
inline constexpr int kTextFrameCharCountAt = 34;  // characters + 1
inline constexpr int kTextFrameNameFlagsAt = 36;
inline constexpr int kTextFrameRotationAt = 38;  // whole degrees
inline constexpr int kTextFrameKanjiFontAt = 40;
inline constexpr int kTextFrameKanaFontAt = 42;
inline constexpr int kTextFrameAlphabetFontAt = 44;
inline constexpr int kTextFrameNumericFontAt = 46;
inline constexpr int kTextFrameLineSpacingAt = 48;
inline constexpr int kTextFrameCharSpacingAt = 50;
inline constexpr int kTextFrameCharSizeAt = 52;
inline constexpr int kTextFrameColumnCountAt = 54;  // full frames; a simple frame has one column
// Full frames: the gap between columns, the rule between them (its length
// in per cent at 58, its kind in the low 4 bits of 59) and the fit mode in
// bits 0-1 of 62 (0 fixed, 1 the height follows the text, 2 both follow).
inline constexpr int kTextFrameColumnGapAt = 56;
inline constexpr int kTextFrameRuleLengthAt = 58;
inline constexpr int kTextFrameRuleKindAt = 59;
inline constexpr uint8_t kTextFrameRuleKindMask = 0x0F;
inline constexpr int kTextFrameFitAt = 62;
inline constexpr uint16_t kTextFrameFitMask = 0x3;
// The composition word's writing mode (bits 0-2) and anchor and default
// alignment (bits 10-11).
inline constexpr uint16_t kTextFrameWritingModeMask = 0x7;
inline constexpr int kTextFrameAlignmentShift = 10;
inline constexpr int kSimpleTextFrameCharSizeAt = 56;
inline constexpr uint16_t kSimpleTextFrameCharSizeMask = 0x1FFF;
inline constexpr int kSimpleTextFrameCharSpacingAt = 58;
inline constexpr int kTextFrameHeadBytes = 72;
inline constexpr int16_t kSameAsKanjiFont = -2;
inline constexpr int16_t kSameAsAlphabetFont = -3;

inline constexpr int kFullCircleDegrees = 360;

// The rectangle of a frame record (before rotation for text frames); none
// for other kinds.
std::optional<FDMRECT> FrameRect(const uint8_t* record);

// Text frames.
bool IsSimpleTextFrame(const uint8_t* record);
// TextFrameAngle: 360 - rotation, 0 for rotation 0.
int TextFrameAngle(const uint8_t* record);
bool TextFrameTransparent(const uint8_t* record);

// Image frames (kinds 15 and 21) as the object model reports them.
struct ImageFrameInfo {
  uint32_t dataSize;
  int dotX;
  int dotY;
  bool transparent;
  int imageType;                   // 1 image frame, 2 large image frame
  std::u16string_view colourType;  // "256色"/"ﾌﾙｶﾗｰ", or "ｶﾗｰ"/"ﾓﾉｸﾛ"
};
// None for other kinds, and for an image frame whose image block is not a
// readable byte block holding at least the 60-byte head.
std::optional<ImageFrameInfo> ReadImageFrameInfo(const uint8_t* record);
// Sets or clears transparency: bit 0 at 22 of an image frame; bits 12-15 at
// 26 of a large image frame, rewritten only while they hold 0 or 1.
void SetImageTransparent(uint8_t* record, bool transparent);

// A new image frame record over frame (left, top, right, bottom) on plane,
// its picture a new movable block holding a copy of picture (the store's
// form); empty when the block cannot be made. The record owns the block
// once it is in the store; until then the caller frees it.
std::vector<uint8_t> NewImageFrameRecord(std::span<const uint8_t> picture, const FDMRECT& frame,
                                         int plane);

// Paste frames.
// Whether a paste frame (kind 13 or 14) is long enough, by its length word,
// to hold the field that ends at fieldEnd. The store keeps a kind-14 record
// from 46 bytes, ending with its bounding rectangle: its flag word and item
// number are read only when it has them.
bool PasteFrameReaches(const uint8_t* record, int fieldEnd);
bool EmbedTransparent(const uint8_t* record);
uint32_t PasteFrameItemKey(const uint8_t* record);
// EmbedTypeName of a frame sub-kind 1-5; empty for others.
std::u16string_view EmbedTypeName(int subKind);

}  // namespace figures
