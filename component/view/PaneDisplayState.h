// PaneDisplayState: the display state of a pane (page, planes, zoom, what
// is shown, snapping, the visible rectangle) that one pane copies to
// another and the document keeps across a load from its container.
#pragma once

#include <array>
#include <cstdint>

#include "win/Geometry.h"
#include "win/SystemInfo.h"

struct PaneDisplayState {
  static constexpr int32_t kUnplaced = -16384;

  int16_t currentPage = 9;
  int16_t previousPage = 1;
  int16_t lastNormalPage = 9;
  int16_t lastBackPage = 1;
  uint16_t inputPlaneNormal = 1;
  uint16_t viewPlanesNormal = 0xFFFF;
  uint16_t selectPlanesNormal = 0x3FFF;
  uint16_t inputPlaneBack = 8192;
  uint16_t viewPlanesBack = 0xFFFF;
  uint16_t selectPlanesBack = 0x3FFF;
  uint16_t backPagesShown = 255;
  int16_t zoom = 1000;
  int16_t previousZoom = 1000;
  int16_t lastUserZoom = 1000;
  uint8_t specialZoom = 1;
  uint8_t previousSpecialZoom = 105;
  COLORREF backColour = 0xFFFFFF;
  int16_t useBackColour = 0;
  int32_t marginArea = 1;   // DisplayMargin of the window
  int32_t marginFrame = 1;  // the margin frame is drawn
  int32_t deskTop = 1;      // DisplayDeskTop
  int32_t deskMargin = 1;   // a margin of desk is kept around the page
  int32_t rulers = 0;       // DisplayScale
  int32_t grid = 0;         // DisplayGrid
  int16_t gridPattern = 1;
  COLORREF gridColour = 0xFFFF00;
  COLORREF gridDivideColour = 0xFFFF00;
  int32_t gridAutoColour = 0;
  int32_t scaleGuides = 0;  // DisplayScaleGuide
  int32_t scaleGuideBorderFirst = 0;
  int32_t scaleGuideBorderSecond = 0;
  int32_t viewObjects = 0;  // DisplayView
  int32_t assistLines = 1;  // DisplayAssistLine
  int32_t background = 1;   // DisplayBackground
  int32_t snapMode = 0;
  int32_t snapAssistLine = 0;
  int32_t snapScale = 0;
  int16_t snapScaleGuide = 0;
  int16_t draftMode = 0;   // the draw quality
  int32_t scrollBars = 1;  // DisplayScrollBar
  int32_t scrollBarsSecond = 1;
  int32_t splitBesideVertical = 1;    // Split: the box beside the vertical bar
  int32_t splitBesideHorizontal = 1;  // Split: the box beside the horizontal bar
  POINT gridOrigin{0, 0};
  SIZE gridInterval{400, 400};
  std::array<int16_t, 2> snapDivide{2, 2};
  RECT visible{kUnplaced, kUnplaced, kUnplaced, kUnplaced};  // document units
};
