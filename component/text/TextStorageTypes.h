// The records of an open text frame's text: the encoding of the character
// stream, the per-position attribute and font records, the font table
// entries, the line records and layout slots, and a range of positions.
#pragma once

#include <cstdint>

namespace textstore {

// Special units of the character stream.
inline constexpr char16_t kParagraphEnd = 13;
inline constexpr char16_t kLineFeed = 10;
inline constexpr char16_t kTab = 9;
inline constexpr char16_t kSpace = 32;
inline constexpr char16_t kGroupHeader = 28;    // opens an information-character group
inline constexpr char16_t kGroupTrailer = 29;   // closes it: [29, N, 29]
inline constexpr char16_t kPropertyGroup = 30;  // a paragraph property group [30, L, ..., L, 30]
inline constexpr int kTrailerUnits = 3;
// The shortest group header: [28, H, kind, N, H, 28]. A group's kind and
// its member count N are the low bytes of their units.
inline constexpr int kLeastGroupHeader = 6;
inline constexpr uint16_t kGroupByteMask = 0x00FF;
inline constexpr int kPropertyFrameUnits = 4;  // 30, L before the entries; L, 30 after
inline constexpr char16_t kEvenSpacingKind = 38;
inline constexpr char16_t kSuperscriptKind = 39;
// A superscript group's header [28, 16, 39, width, largest size, ...,
// offset 1, entry 1, offset 2, entry 2, offset 3, entry 3, N, 16, 28]: an
// entry holds its part's type in bits 8-11 and its length in bits 0-7.
inline constexpr int kStackedHeaderUnits = 16;
inline constexpr int kStackedWidthUnit = 3;
inline constexpr int kStackedSizeUnit = 4;
inline constexpr int kStackedOffsetUnits[] = {7, 9, 11};  // each part's entry follows
inline constexpr int kStackedCountUnit = 13;
inline constexpr uint16_t kStackedLengthMask = 0x00FF;
inline constexpr int kStackedKindShift = 8;
inline constexpr uint16_t kStackedKindMask = 0x0F;

// Paragraph property entry tags (the high byte of an entry's first unit).
inline constexpr uint16_t kEntryTagMask = 0xFF00;
inline constexpr uint16_t kEntryLengthMask = 0x00FF;
inline constexpr uint16_t kLineSpacingTag = 0x0200;
inline constexpr uint16_t kAlignmentTag = 0x0300;
inline constexpr uint16_t kIndentTag = 0x0400;
inline constexpr uint16_t kSecondSpacingTag = 0x0F00;

// Per-position records.
inline constexpr int kAttributeBytes = 20;  // CharAttributes
inline constexpr int kFontRecordBytes = 4;  // CharFontRecord: u16 font id, u16 companion
// CharAttributes fields the text engine reads.
inline constexpr int kAttrItalicAt = 1;    // bits 4-7
inline constexpr int kAttrRotationAt = 3;  // bits 0-6, tens of degrees
inline constexpr int kAttrHScaleAt = 4;    // bits 0-4
inline constexpr int kAttrVScaleAt = 5;    // bits 0-4
inline constexpr int kAttrSizeAt = 6;      // u16, bits 0-12
inline constexpr uint16_t kAttrSizeMask = 0x1FFF;
inline constexpr int kAttrSpacingAt = 8;  // i16
inline constexpr int kAttrShiftAt = 10;   // u16: 12-bit shift, bit 12 adjustment off
inline constexpr uint16_t kAttrAdjustmentOff = 0x1000;
inline constexpr int kAttrColourAt = 12;
inline constexpr int kAttrDecoColourAt = 16;

// Font table entries: u16 id, then the text library's 168-byte description.
inline constexpr int kFontEntryBytes = 170;
inline constexpr int kFontDescriptionBytes = 168;

// A range of positions of the open text, both ends included, with the lines
// they lie on.
struct TextRange {
  int startLine = 1;
  int start = 0;
  int endLine = 1;
  int end = 0;
};

}  // namespace textstore
