// The two component-wide default records a pane starts from, as the host
// hands them over through the document access object.
//
// The view defaults are twelve 32-bit words in the field order of the
// display-defaults record: zoom code, zoom in percent, draw quality,
// rulers, margin area, function keys, status line, cursor shape, full
// screen, back colour, use-back-colour mode, desk top. The pane reads the
// words named below.
//
// The grid defaults are the 48-byte grid-defaults block at its natural
// alignment: grid shown, snap mode, grid pattern (16-bit at 0, 2, 4), grid
// colour, divide colour, origin x and y, interval x and y (32-bit at 8 to
// 28), snap divide x and y, scale guides shown, the first scale-guide
// border value stored plus 1 (16-bit at 32 to 38), the second border value
// (32-bit at 40) and snap to scale guides (16-bit at 44).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/ByteOrder.h"
#include "win/Geometry.h"

struct PaneViewDefaults {
  static constexpr size_t kZoomCode = 0;
  static constexpr size_t kZoomPercent = 1;
  static constexpr size_t kDrawQuality = 2;
  static constexpr size_t kRulers = 3;
  static constexpr size_t kMarginArea = 4;
  static constexpr size_t kBackColour = 9;
  static constexpr size_t kUseBackColour = 10;
  static constexpr size_t kDeskTop = 11;

  explicit PaneViewDefaults(const std::array<int32_t, 12>& words) : words_(words) {}
  uint8_t ZoomCode() const { return static_cast<uint8_t>(words_[kZoomCode]); }
  // Tenths of a percent.
  int32_t Zoom() const { return words_[kZoomPercent] * 10; }
  int16_t DrawQuality() const { return static_cast<int16_t>(words_[kDrawQuality]); }
  int32_t Rulers() const { return words_[kRulers]; }
  int32_t MarginArea() const { return words_[kMarginArea]; }
  COLORREF BackColour() const { return static_cast<COLORREF>(words_[kBackColour]); }
  int16_t UseBackColour() const { return static_cast<int16_t>(words_[kUseBackColour]); }
  int32_t DeskTop() const { return words_[kDeskTop]; }

 private:
  const std::array<int32_t, 12>& words_;
};

struct PaneGridDefaults {
  explicit PaneGridDefaults(const std::array<uint8_t, 48>& block) : b_(block.data()) {}
  int32_t GridShown() const { return shared::ReadI16LE(b_ + 0); }
  int32_t SnapMode() const { return shared::ReadI16LE(b_ + 2); }
  int16_t GridPattern() const { return shared::ReadI16LE(b_ + 4); }
  COLORREF GridColour() const { return shared::ReadU32LE(b_ + 8); }
  COLORREF DivideColour() const { return shared::ReadU32LE(b_ + 12); }
  POINT Origin() const { return POINT{shared::ReadI32LE(b_ + 16), shared::ReadI32LE(b_ + 20)}; }
  SIZE Interval() const { return SIZE{shared::ReadI32LE(b_ + 24), shared::ReadI32LE(b_ + 28)}; }
  int16_t SnapDivideX() const { return shared::ReadI16LE(b_ + 32); }
  int16_t SnapDivideY() const { return shared::ReadI16LE(b_ + 34); }
  int32_t ScaleGuidesShown() const { return shared::ReadI16LE(b_ + 36); }
  int32_t ScaleGuideBorderFirst() const { return shared::ReadI16LE(b_ + 38) - 1; }
  int32_t ScaleGuideBorderSecond() const { return shared::ReadI32LE(b_ + 40); }
  int16_t SnapScaleGuide() const { return shared::ReadI16LE(b_ + 44); }

 private:
  const uint8_t* b_;
};
