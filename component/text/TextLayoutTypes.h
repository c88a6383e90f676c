// The records of line layout: one slot per character of the line being
// composed, and the 24-byte line record the frame's line table holds (the
// full stored form keeps the table with the text).
#pragma once

#include <cstdint>

namespace textlayout {

struct LineSlot {
  int16_t code = 0;
  int16_t advance = 0;
  int16_t height = 0;
  int16_t spacing = 0;
  uint16_t flags = 0;
};

// LineSlot flags.
inline constexpr uint16_t kSlotGroupMember = 0x0001;
inline constexpr uint16_t kSlotFixed = 0x0002;
inline constexpr uint16_t kSlotNoLineStart = 0x0004;  // break class 4
inline constexpr uint16_t kSlotNoLineEnd = 0x0008;    // break class 8
inline constexpr uint16_t kSlotBreakClassMask = 0x000C;
// The run's decorations: underline, upper line, border, strike-through,
// pattern.
inline constexpr uint16_t kSlotUnderline = 0x0010;
inline constexpr uint16_t kSlotUpperLine = 0x0020;
inline constexpr uint16_t kSlotBorder = 0x0040;
inline constexpr uint16_t kSlotStrikeThrough = 0x0080;
inline constexpr uint16_t kSlotPattern = 0x0100;
inline constexpr uint16_t kSlotDecorationMask = 0x01F0;
inline constexpr uint16_t kSlotAdjustmentOff = 0x0800;  // the run's adjustment-off bit
// A unit of a paragraph property group or of the header or trailer of an
// information-character group: it takes no room and is not drawn.
inline constexpr uint16_t kSlotControl = 0x2000;
// A member of a superscript group: the group's first member holds the
// group's width, and the members are drawn as the group's stacked parts.
inline constexpr uint16_t kSlotStacked = 0x4000;
inline constexpr uint16_t kSlotWordSpace = 0x8000;

inline constexpr int kSlotCount = 204;
inline constexpr int kLineSlotLimit = 200;

struct TextLineRecord {
  int16_t start = 0;
  int16_t areaLeft = 0;
  int16_t areaRight = 0;
  int16_t offset = 0;
  uint16_t flags = 0;
  int16_t startX = 0;
  int16_t limitX = 0;
  int16_t ascent = 0;
  int16_t height = 0;
  int16_t pitch = 0;
  uint16_t reserved = 0;
  int16_t endX = 0;
};
inline constexpr int kLineRecordBytes = 24;

// TextLineRecord flags.
inline constexpr uint16_t kLineColumnMask = 0x001F;
inline constexpr uint16_t kLineIndented = 0x0020;
inline constexpr uint16_t kLineRecompose = 0x0080;
inline constexpr uint16_t kLineCharAlignMask = 0x0300;  // the frame's character alignment
// The paragraph alignment (1 centre, 2 end) a line of a frame that grows
// across still has to take.
inline constexpr uint16_t kLineAlignPending = 0x0C00;
inline constexpr int kLineAlignShift = 10;
inline constexpr uint16_t kLinePitchModeMask = 0x3000;  // the frame's pitch mode
inline constexpr uint16_t kLineParagraphEnd = 0x4000;
inline constexpr uint16_t kLineSpread = 0x8000;

// At most 201 lines; the table holds record 0 before the first line and
// the record that closes the last.
inline constexpr int kMaxLines = 201;
inline constexpr int kLineTableSize = kMaxLines + 2;

// The 24 stored bytes of a line record and back (little-endian).
void WriteLineRecord(const TextLineRecord& line, uint8_t* out);
TextLineRecord ReadLineRecord(const uint8_t* in);

}  // namespace textlayout
