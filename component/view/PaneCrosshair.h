// The component's crosshair: one pair of inverted bars through the mouse
// position, drawn in at most one pane (its owner) at a time. Drawing into a
// pane window takes the bars off first and puts them back afterwards, so
// the hide count counts the drawing sections open now.
#pragma once

#include <cstdint>

#include "win/Geometry.h"

class CEditPane;

struct PaneCrosshair {
  CEditPane* owner = nullptr;
  // Reasons the crosshair is hidden; drawn only while none is set.
  uint16_t hideReasons = 0;
  bool drawn = false;
  // Client coordinates of the owner; right and bottom exclusive.
  RECT clip{};
  POINT position{-1, -1};
  int16_t hideCount = 0;
  // The component's current cursor shape id (EditPane::SetCursorShape).
  int16_t cursorShape = 0;
};

// The component-wide record.
PaneCrosshair& TheCrosshair();
