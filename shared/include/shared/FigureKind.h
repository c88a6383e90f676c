// Figure kinds: the low 5 bits of a figure record's kind word.
#pragma once

#include <cstdint>

namespace shared {

enum class FigureKind : uint8_t {
  Point = 0,
  Line = 1,
  Circle = 4,  // circle, ellipse or arc
  PointSet = 5,
  Polyline = 6,
  FreeCurve = 8,
  Bezier = 9,
  Fill = 10,
  Composite = 11,
  Reference = 12,
  PasteFrame = 13,
  OleFrame = 14,
  ImageFrame = 15,
  TextFrame = 20,
  LargeImageFrame = 21,
  LargeTextFrame = 22,
};

inline constexpr uint16_t kFigureKindMask = 0x1F;

constexpr FigureKind KindOfWord(uint16_t kindWord) {
  return static_cast<FigureKind>(kindWord & kFigureKindMask);
}

// Size limits of a figure record.
inline constexpr uint32_t kMaxSimpleFigureBytes = 6500;  // kinds 0 to 10
inline constexpr uint32_t kMaxCompositeBytes = 28000;
inline constexpr uint32_t kMaxCompositeChildren = 200;
inline constexpr uint32_t kLargeTextFrameBytes = 72;  // kind 22's own record

}  // namespace shared
