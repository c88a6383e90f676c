// The byte layouts of the two named tables the macros fill: an assist line
// (112 bytes) and a view object (96 bytes), little-endian, as the document
// keeps them.
#pragma once

#include <cstdint>

struct AssistLineRecord {
  static constexpr uint32_t kBytes = 112;
  // UTF-16, at most 17 units and a NUL.
  static constexpr uint32_t kName = 0;
  static constexpr uint32_t kNameUnits = 17;
  static constexpr uint32_t kTargetAxisX = 36;
  static constexpr uint32_t kTargetAxisY = 38;
  static constexpr uint32_t kBorderXColour = 40;
  static constexpr uint32_t kBorderYColour = 44;
  // Line style minus 1 (0 to 4).
  static constexpr uint32_t kBorderXStyle = 48;
  static constexpr uint32_t kBorderYStyle = 50;
  static constexpr uint32_t kRegionValid = 52;
  // Two corners of i32 x, y in page coordinates (the page's top-left at 0, 0).
  static constexpr uint32_t kFirstCorner = 56;
  static constexpr uint32_t kSecondCorner = 64;
  static constexpr uint32_t kAngleX = 72;
  static constexpr uint32_t kAngleY = 74;
  static constexpr uint32_t kIntervalX = 76;
  static constexpr uint32_t kIntervalY = 80;
  static constexpr uint32_t kDivideNumberX = 84;
  static constexpr uint32_t kDivideNumberY = 88;
  // Mode minus 1 (0 or 1).
  static constexpr uint32_t kMode = 92;
  static constexpr uint32_t kVisible = 98;
};

struct ViewObjectRecord {
  static constexpr uint32_t kBytes = 96;
  // i32 left, top, right, bottom of the pane's visible area (0 for an input
  // region).
  static constexpr uint32_t kViewArea = 0;
  // i32 x, y of the two corners (0 without an input region).
  static constexpr uint32_t kInputRegion = 16;
  static constexpr uint32_t kZoom = 32;
  static constexpr uint32_t kPage = 34;
  static constexpr uint32_t kInputPlanes = 36;
  static constexpr uint32_t kViewPlanes = 38;
  static constexpr uint32_t kSelectPlanes = 40;
  static constexpr uint32_t kBackPages = 42;
  static constexpr uint32_t kIsInputRegion = 44;
  static constexpr uint32_t kRecallRegion = 46;
  static constexpr uint32_t kRecallPlane = 48;
  static constexpr uint32_t kRecallBackPage = 50;
  // UTF-16, at most 21 units and a NUL.
  static constexpr uint32_t kName = 52;
  static constexpr uint32_t kNameUnits = 21;
};
