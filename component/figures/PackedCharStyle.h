// The character attributes of a simple text frame: 20 bytes, little-endian,
// bit fields low bit first. Measure-line labels carry one at bytes 50-69.
#pragma once

#include <cstdint>

class CCharStyle;

struct PackedCharStyle {
  static constexpr int kBytes = 20;

  uint8_t underline = 0;        // 0-15
  uint8_t upperLine = 0;        // 0-15
  uint8_t charBorder = 0;       // 0-15
  uint8_t italicCode = 0;       // 0-15, see ItalicCode
  uint8_t strikeThrough = 0;    // 0-3
  uint8_t pattern = 0;          // 0-7
  uint8_t rotationCode = 0;     // 0-127: 9 x a rotation step
  uint8_t reverse = 0;          // 0-1
  uint8_t hScalingCode = 0;     // 0-31, see ScalingCode
  uint8_t openFace = 0;         // 0-7
  uint8_t vScalingCode = 0;     // 0-31
  uint8_t bold = 0;             // 0-7
  uint16_t charSize = 0;        // internal size units, 13 bits
  uint16_t charSpacing = 0;     // 1/1024 of a character's width
  int16_t baseShift = 0;        // internal size units, 12-bit two's complement
  uint8_t absoluteSpacing = 0;  // 0-1
  uint32_t charColor = 0;       // 0x00BBGGRR
  uint32_t decoColor = 0;       // 0x00BBGGRR

  // The attributes of a character style (decorations, slant, rotation,
  // scalings, weight, base shift, spacing kind and colours); the size and
  // the spacing are the caller's.
  void TakeAttributes(const CCharStyle& chars);

  // Writes the 20 bytes at out; fields wider than their bits are cut.
  void Write(uint8_t* out) const;
  static PackedCharStyle Read(const uint8_t* in);

  // The italic code of an italic step 0-7: 0 for 0 and 4, else 2a - 1.
  static uint8_t ItalicCode(int step);
  // The scaling code of a step 1-7 (25 x (step + 1) percent): 0 for 0 and
  // 3 (100 %), else 5a - 4.
  static uint8_t ScalingCode(int step);
  // The percent a scaling code stands for: (c + 9) x 5, 100 for 0.
  static int ScalingPercent(int code);
};
