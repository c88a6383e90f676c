/*
 * Converts a character style between the attribute steps of CCharStyle and a 20-byte packed
 * record. TakeAttributes turns the steps into record codes, Write packs those codes into
 * little-endian words, and Read unpacks them with the same widths and shifts, so a layout change
 * has to be made in both. Bits outside the named fields are written as zero and dropped on
 * reading. ScalingPercent undoes the coding done by ScalingCode.
 */
#include "figures/PackedCharStyle.h"

#include "objectmodel/attributes/CharStyle.h"
#include "shell/services/UnitConversions.h"
#include "shared/ByteOrder.h"

namespace {

constexpr int kNoSlantStep = 4;
constexpr int kFullSizeStep = 3;
constexpr int kScalingBase = 9;
constexpr int kScalingFactor = 5;
constexpr int kFullPercent = 100;
constexpr uint16_t kCharSizeMask = 0x1FFF;
constexpr uint16_t kBaseShiftMask = 0x0FFF;
constexpr uint16_t kBaseShiftSign = 0x0800;

// A rotation step (45 degrees) in the units of the rotation code (5
// degrees).
constexpr int kRotationStepCode = 9;

// Masks before shifting, so a value too wide for its field cannot spill into the neighbouring one:
// Bits(17, 4, 4) gives 0x10, not 0x110.
uint16_t Bits(unsigned value, unsigned width, unsigned shift) {
  return static_cast<uint16_t>((value & ((1u << width) - 1)) << shift);
}

uint8_t Field(uint16_t word, unsigned width, unsigned shift) {
  return static_cast<uint8_t>((word >> shift) & ((1u << width) - 1));
}

}  // namespace

void PackedCharStyle::TakeAttributes(const CCharStyle& chars) {
  underline = static_cast<uint8_t>(chars.m_underLine);
  upperLine = static_cast<uint8_t>(chars.m_upperLine);
  charBorder = static_cast<uint8_t>(chars.m_charBorder);
  italicCode = ItalicCode(chars.m_italic);
  strikeThrough = static_cast<uint8_t>(chars.m_strikeThrough);
  pattern = static_cast<uint8_t>(chars.m_pattern);
  // Two steps (90 degrees) become code 18. The field has 7 bits, so steps up to 14 (code 126) fit.
  rotationCode = static_cast<uint8_t>(kRotationStepCode * chars.m_rotateAngle);
  reverse = static_cast<uint8_t>(chars.m_reverse);
  hScalingCode = ScalingCode(chars.m_hScaling);
  vScalingCode = ScalingCode(chars.m_vScaling);
  openFace = static_cast<uint8_t>(chars.m_openFace);
  bold = static_cast<uint8_t>(chars.m_bold);
  // Write keeps the low 12 bits of this value, so only shifts from -2048 to 2047 come back
  // unchanged from Read.
  baseShift = static_cast<int16_t>(TenthPointToInternal(chars.m_baseShift));
  absoluteSpacing = chars.m_relCharSpacing ? 0 : 1;
  charColor = chars.m_charColor;
  decoColor = chars.m_decoColor;
}

void PackedCharStyle::Write(uint8_t* out) const {
  shared::PutU16LE(out, Bits(underline, 4, 0) | Bits(upperLine, 4, 4) | Bits(charBorder, 4, 8) |
                            Bits(italicCode, 4, 12));
  shared::PutU16LE(out + 2, Bits(strikeThrough, 2, 0) | Bits(pattern, 3, 2) |
                                Bits(rotationCode, 7, 8) | Bits(reverse, 1, 15));
  shared::PutU16LE(out + 4, Bits(hScalingCode, 5, 0) | Bits(openFace, 3, 5) |
                                Bits(vScalingCode, 5, 8) | Bits(bold, 3, 13));
  shared::PutU16LE(out + 6, charSize & kCharSizeMask);
  shared::PutU16LE(out + 8, charSpacing);
  shared::PutU16LE(out + 10,
                   static_cast<uint16_t>((static_cast<uint16_t>(baseShift) & kBaseShiftMask) |
                                         Bits(absoluteSpacing, 1, 13)));
  shared::PutU32LE(out + 12, charColor);
  shared::PutU32LE(out + 16, decoColor);
}

PackedCharStyle PackedCharStyle::Read(const uint8_t* in) {
  PackedCharStyle s;
  uint16_t w0 = shared::ReadU16LE(in), w2 = shared::ReadU16LE(in + 2);
  uint16_t w4 = shared::ReadU16LE(in + 4), w10 = shared::ReadU16LE(in + 10);
  s.underline = Field(w0, 4, 0);
  s.upperLine = Field(w0, 4, 4);
  s.charBorder = Field(w0, 4, 8);
  s.italicCode = Field(w0, 4, 12);
  s.strikeThrough = Field(w2, 2, 0);
  s.pattern = Field(w2, 3, 2);
  s.rotationCode = Field(w2, 7, 8);
  s.reverse = Field(w2, 1, 15);
  s.hScalingCode = Field(w4, 5, 0);
  s.openFace = Field(w4, 3, 5);
  s.vScalingCode = Field(w4, 5, 8);
  s.bold = Field(w4, 3, 13);
  s.charSize = shared::ReadU16LE(in + 6) & kCharSizeMask;
  s.charSpacing = shared::ReadU16LE(in + 8);
  uint16_t shift = w10 & kBaseShiftMask;
  // Extends the 12-bit sign to 16 bits: 0x0FFF has the sign bit set and becomes 4095 - 4096 = -1,
  // while 0x07FF stays 2047.
  s.baseShift =
      static_cast<int16_t>((shift & kBaseShiftSign) ? shift - (kBaseShiftMask + 1) : shift);
  s.absoluteSpacing = Field(w10, 1, 13);
  s.charColor = shared::ReadU32LE(in + 12);
  s.decoColor = shared::ReadU32LE(in + 16);
  return s;
}

// Steps 1, 2 and 3 give 1, 3 and 5, and steps 5 to 7 give 9 to 13. Step 4 is the upright one and
// shares code 0 with an unset step, so code 7 is not produced.
uint8_t PackedCharStyle::ItalicCode(int step) {
  if (step <= 0 || step == kNoSlantStep) return 0;
  return static_cast<uint8_t>(2 * step - 1);
}

// Step 1 gives 1 and step 7 gives 31, the largest value the 5-bit field holds. Step 3 would give
// 11, but full size is stored as 0.
uint8_t PackedCharStyle::ScalingCode(int step) {
  if (step <= 0 || step == kFullSizeStep) return 0;
  return static_cast<uint8_t>(kScalingFactor * step - 4);
}

// Code 1 gives (1 + 9) x 5 = 50 percent and code 31 gives 200. Code 0 needs its own case because
// the formula would make it 45.
int PackedCharStyle::ScalingPercent(int code) {
  return code > 0 ? (code + kScalingBase) * kScalingFactor : kFullPercent;
}
