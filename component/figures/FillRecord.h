// The fill record (kind 10): outline records and, behind them, the extra
// blocks of its interior (user pattern blocks or one gradation block); the
// gradation geometry and codes; the text form of user patterns.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "figures/FigureRecord.h"

namespace figures {

inline constexpr int kFillOutlineCountAt = 6;
inline constexpr int kFillOptionsAt = 8;
inline constexpr int kFillPatternIndexAt = 12;
inline constexpr int kFillExtraCountAt = 13;
inline constexpr int kFillPatternWordAt = 14;
inline constexpr int kFillFlagsAt = 16;
inline constexpr int kFillGradationCodeAt = 18;
inline constexpr int kFillBoundsAt = 20;  // left, top, right, bottom
inline constexpr int kFillColourAt = 36;
inline constexpr int kFillSecondColourAt = 40;
inline constexpr int kFillTableAt = 44;
inline constexpr uint16_t kNewFillFirstOutlineAt = 46;

// Fill flags (u16 at 16).
inline constexpr uint16_t kFillTransparent = 0x0001;
inline constexpr uint16_t kFillStyle2 = 0x0002;
inline constexpr uint16_t kFillGradation = 0x0004;
inline constexpr uint16_t kFillNewFlag = 0x0008;
inline constexpr uint32_t kNewFillColour = 0xFFFFFF;
// A colour of this value or more is not written into a record.
inline constexpr uint32_t kFirstUnwrittenColour = 0x1000000;
// Style word bit 9 of an arc outline: arc fill mode 2, the arc closed by its
// chord; clear (mode 1), it is closed by the two radii through its centre.
inline constexpr uint16_t kArcFillMode2 = 0x0200;
inline bool ArcClosesByChord(const uint8_t* arc) {
  return (static_cast<uint16_t>(arc[kStyleAt] | arc[kStyleAt + 1] << 8) & kArcFillMode2) != 0;
}

// Writes an empty fill behind the head that InitFigureRecordHeader(10)
// wrote: length 0, no outline, fill flags 8, fill colour 0xFFFFFF, second
// colour 0, first table entry 46, everything else 0.
void InitFillRecord(uint8_t* record);

// The fill type of a record: 1 plain, 2 pattern (a pattern index or extra
// blocks), 3 gradation (the gradation flag); -1 for a record that is no
// fill.
inline constexpr int kPlainFillType = 1;
inline constexpr int kPatternFillType = 2;
inline constexpr int kGradationFillType = 3;
int GetFillType(const uint8_t* record);

// Replaces the extra blocks of a fill that has at least one outline by the
// given blocks, in order: their table entries follow the outline entries,
// their bytes the outlines; the extra block count follows. False (nothing
// changed) without an outline or when the record would pass 6500 bytes.
bool SetFillExtraBlocks(uint8_t* fill, std::span<const std::vector<uint8_t>> blocks);

// Copies outline i (0 <= i < outline count) of a fill into out, with the
// fill's plane byte and store mark; returns its length, 0 for an index
// outside the outlines.
uint32_t CopyFillOutline(const uint8_t* fill, int i, uint8_t* out);

// The object model's ArcFillMode: 2 when the first outline is an arc with
// style bit 9, else 1. Setting it writes bit 9 of every arc outline.
int ArcFillMode(const uint8_t* fill);
void SetArcFillMode(uint8_t* fill, int mode);

// Gradations.
struct GradationSettings {
  int type = 1;  // GradationType 1-5
  int centerX = 0;
  int centerY = 0;     // percent of the bounding rectangle
  int slantAngle = 0;  // degrees
};
struct TransitionColour {
  uint16_t position;  // 1-99 percent
  uint32_t colour;
};
// The gradation axis relative to the top-left corner of the fill's
// bounding rectangle.
struct GradationAxis {
  int32_t centreX, centreY, endX, endY;
};

inline constexpr int kGradationFormTwoColours = 1;
inline constexpr int kGradationFormTransitions = 2;
inline constexpr int kGradationTwoColourBytes = 32;
inline constexpr int kGradationColourCountAt = 32;
inline constexpr int kGradationTransitionsAt = 34;
inline constexpr int kTransitionEntryBytes = 6;

// The axis of a gradation on a bounding rectangle of width x height
// (absolute values are taken); none for a type outside 1-5, a negative
// CenterX, CenterY or SlantAngle, or an axis that leaves the i32 range.
std::optional<GradationAxis> ComputeGradationAxis(int64_t width, int64_t height,
                                                  const GradationSettings& settings);
// The gradation code written with a block: 34 for type 1, 40 for types 2
// and 4, 42 for type 3, 36 for type 5 (0 for any other type).
uint8_t GradationCodeOfType(int type);
// The short form of a gradation without a block (byte 18).
GradationSettings GradationSettingsOfCode(uint8_t code);
// The gradation block: form 1 (32 bytes) without transition colours, else
// form 2 (6 x colour count + 22 bytes) with the colours in list order.
std::vector<uint8_t> MakeGradationBlock(const GradationAxis& axis,
                                        std::span<const TransitionColour> transitions);
// Writes a gradation into a fill: the axis from the fill's bounding
// rectangle, the code at 18 (byte 19 kept), the centre and border colours
// (each unless it is 0x1000000 or more), the gradation flag, pattern index
// and the u16 at 14 cleared, and the block as the single extra block.
// False (nothing changed) when the settings give no axis or the block does
// not fit.
bool WriteGradation(uint8_t* fill, const GradationSettings& settings, uint32_t centerColour,
                    uint32_t borderColour, std::span<const TransitionColour> transitions);
// The gradation a fill keeps in its short form: a gradation fill without an
// extra block read from its code; none for any other record.
std::optional<GradationSettings> ReadGradationCode(const uint8_t* fill);

// User patterns: square blocks of 8, 16, 24 or 32 dots, width / 8 bytes a
// row, most significant bit first.
inline constexpr int kUserPatternHeadBytes = 2;
// Bytes of the block of a width: 10, 34, 74, 130; 0 for another width.
int UserPatternBlockBytes(int width);
// A block for a width from its rows; empty for a width that is none of the
// four or dots of the wrong size.
std::vector<uint8_t> MakeUserPatternBlock(int width, std::span<const uint8_t> dots);
// The text form of a block: each byte as two upper-case hexadecimal digits,
// rows separated by ",".
std::u16string UserPatternText(const uint8_t* block);
// Reads a text form back into the dots of a width (width x width / 8
// bytes): two digits per byte and one separator character skipped between
// rows. Nothing when a digit is missing or not hexadecimal.
std::optional<std::vector<uint8_t>> UserPatternDotsFromText(int width, std::u16string_view text);

}  // namespace figures

// Outline table entry min(i, outline count - 1) of a fill; null for a
// record that is no fill, a fill without outlines or a negative i.
const uint8_t* FillOutlineAt(const uint8_t* fill, int i);
uint8_t* FillOutlineAt(uint8_t* fill, int i);
