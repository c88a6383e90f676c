// Text-frame text as it is interchanged with the clipboard and files: four
// movable memory blocks made and freed together.
//   attributes  one 20-byte CharAttr per text unit;
//   font slots  one 4-byte slot per text unit: u16 font id, u16 0;
//   characters  two bytes per UTF-16 unit, in text order;
//   fonts       170-byte entries {u16 font id, 168-byte FontRecord}, entry k
//               at byte 170 k.
//
// Units below 32 that carry structure: 13 ends a paragraph; 30 opens a
// paragraph-format run [30, L, items..., L, 30] of L units; 28 opens an
// annotated span whose head is L units long (the base character count at
// unit L - 3), followed by the base characters and a three-unit closer
// that starts with 29.
#pragma once

#include <cstdint>
#include <cstring>

#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexFont.h"

namespace textconv {

inline constexpr char16_t kParagraphEnd = 13;
inline constexpr char16_t kLineFeed = 10;
inline constexpr char16_t kFormatRun = 30;
inline constexpr char16_t kSpanHead = 28;
inline constexpr char16_t kSpanCloser = 29;
inline constexpr int kSpanCloserUnits = 3;
inline constexpr int kFormatRunFrameUnits = 4;
inline constexpr int kAttrBytes = 20;
inline constexpr int kSlotBytes = 4;
inline constexpr int kFontRecordBytes = kTexFontDescriptionBytes;
inline constexpr int kFontEntryBytes = 2 + kFontRecordBytes;
inline constexpr int kFrameRecordBytes = 72;
// The font id of a character whose font no font table holds.
inline constexpr uint16_t kNoFontId = 0xFFFF;

// Paragraph-format items: the high byte of an item's header unit is its
// type, the low byte its length in units with the header.
inline constexpr uint16_t kItemLineSpacing = 0x0200;
inline constexpr uint16_t kItemAlignment = 0x0300;
inline constexpr uint16_t kItemIndents = 0x0400;
inline constexpr uint16_t kItemSpaceBefore = 0x0F00;

// The 20-byte character attribute.
struct CharAttr {
  uint8_t bytes[kAttrBytes] = {};

  uint16_t Word(int at) const { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }
  void SetWord(int at, uint16_t v) {
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  uint16_t Field(int at, int shift, int width) const {
    return static_cast<uint16_t>((Word(at) >> shift) & ((1u << width) - 1));
  }
  void SetField(int at, int shift, int width, unsigned v) {
    const unsigned mask = ((1u << width) - 1) << shift;
    SetWord(at, static_cast<uint16_t>((Word(at) & ~mask) | ((v << shift) & mask)));
  }
  uint32_t Colour(int at) const {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  }
  void SetColour(int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }

  unsigned Underline() const { return Field(0, 0, 4); }
  void SetUnderline(unsigned v) { SetField(0, 0, 4, v); }
  unsigned Border() const { return Field(0, 8, 4); }
  void SetBorder(unsigned v) { SetField(0, 8, 4, v); }
  unsigned Slant() const { return Field(0, 12, 4); }
  void SetSlant(unsigned v) { SetField(0, 12, 4, v); }
  unsigned Strike() const { return Field(2, 0, 2); }
  void SetStrike(unsigned v) { SetField(2, 0, 2, v); }
  unsigned Shading() const { return Field(2, 2, 3); }
  void SetShading(unsigned v) { SetField(2, 2, 3, v); }
  unsigned HorizontalScale() const { return Field(4, 0, 5); }
  void SetHorizontalScale(unsigned v) { SetField(4, 0, 5, v); }
  unsigned VerticalScale() const { return Field(4, 8, 5); }
  void SetVerticalScale(unsigned v) { SetField(4, 8, 5, v); }
  unsigned Outline() const { return Field(4, 5, 3); }
  void SetOutline(unsigned v) { SetField(4, 5, 3, v); }
  unsigned Weight() const { return Field(4, 13, 3); }
  void SetWeight(unsigned v) { SetField(4, 13, 3, v); }
  unsigned Size() const { return Field(6, 0, 13); }
  void SetSize(unsigned v) { SetField(6, 0, 13, v); }
  int16_t Spacing() const { return static_cast<int16_t>(Word(8)); }
  void SetSpacing(int16_t v) { SetWord(8, static_cast<uint16_t>(v)); }
  bool SpacingInForce() const { return Field(10, 13, 1) != 0; }
  void SetSpacingInForce(bool on) { SetField(10, 13, 1, on ? 1 : 0); }
  uint32_t TextColour() const { return Colour(12); }
  void SetTextColour(uint32_t v) { SetColour(12, v); }
  uint32_t PatternColour() const { return Colour(16); }
  void SetPatternColour(uint32_t v) { SetColour(16, v); }
};

// The four blocks. Create makes them all or none; Free frees what exists.
struct TextBuffers {
  MISCBLOCK attributes = 0;
  MISCBLOCK fontSlots = 0;
  MISCBLOCK characters = 0;
  MISCBLOCK fonts = 0;

  bool Create();
  void Free();
  // Text units held (the characters block's bytes / 2).
  uint32_t Units() const { return MiscBlockSize(characters) / 2; }
};

// Appends the font entry {id, record} to the fonts block.
bool AppendFontEntry(MISCBLOCK fonts, uint16_t id, const uint8_t* record);

}  // namespace textconv
