// What the text-frame editor asks of a pane that shows the open frame: its
// window (the system caret lives there), the page and planes it shows,
// the conversion between document units and its client pixels, and the
// colour it paints its background in. The view's edit panes implement it.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "win/Geometry.h"
#include "win/Handles.h"
#include "win/SystemInfo.h"
#include "win/WinTypes.h"

class ITextFramePane {
 public:
  virtual HWND TextPaneWindow() const = 0;
  virtual int TextPanePage() const = 0;
  virtual uint16_t TextPaneViewPlanes() const = 0;
  // A document point in client pixels.
  virtual POINT TextPaneDocToClient(int32_t x, int32_t y) const = 0;
  // The background colour, and 0xFFFFFF as contrast when it is black.
  virtual void TextPaneBackground(COLORREF* colour, COLORREF* contrast) const = 0;
  // The document rectangle the pane shows (empty: the pane does not
  // scroll), and a scroll request: code 6 and 9 jump so that the shown
  // rectangle's top (6) or left (9) is amount, 7 and 8 scroll up and down,
  // 10 and 11 left and right by amount document units.
  static constexpr int kScrollJumpY = 6;
  static constexpr int kScrollUp = 7;
  static constexpr int kScrollDown = 8;
  static constexpr int kScrollJumpX = 9;
  static constexpr int kScrollLeft = 10;
  static constexpr int kScrollRight = 11;
  virtual FDMRECT TextPaneVisibleRect() const { return FDMRECT{}; }
  virtual void TextPaneScrollRequest(int code, int32_t amount) {}
  // What the pane shows: 0 the page, 1 to 3 the layout display (1 its
  // pages), and the kinds of the slide show and other special panes.
  static constexpr int kDisplayLayoutPages = 1;
  virtual int TextPaneDisplayMode() const { return 0; }

 protected:
  ~ITextFramePane() = default;
};
