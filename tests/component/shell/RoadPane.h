// A pane set up for a road test: the container and view at a fixed size,
// the page's corner at the pane's top left at actual size and no snapping,
// so that a document point has a known pixel; clicks are fed as a user makes
// them and the window's picture is read back as the user would see it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PaneProbe.h"
#include "WindowPicture.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace roadtest {

// The page's top-left corner in document units.
inline constexpr int32_t kPageCorner = -16384;
// At actual size twelve pixels show 127 document units.
inline constexpr int kPixels = 12;
inline constexpr int kUnits = 127;
// Long enough after a click that the next press is no double click.
inline constexpr UINT kGesturePause = 1000;

// The document point a whole number of pixels right of and below the
// page's corner.
inline FDMPOINT UnitAt(int pixelsX, int pixelsY) {
  return FDMPOINT{kPageCorner + pixelsX * kUnits / kPixels,
                  kPageCorner + pixelsY * kUnits / kPixels};
}

class RoadPane {
 public:
  RoadPane() = default;
  explicit RoadPane(CEditPane* pane) : pane_(pane) {}

  // Sizes the container and the view and shows the page's corner.
  static ::testing::AssertionResult LayOut(HWND container, HWND view, CEditPane* pane) {
    MoveWindow(container, 0, 0, 700, 600, TRUE);
    MoveWindow(view, 0, 0, 640, 560, TRUE);
    pane->SetDisplayMargin(0);
    if (panetest::ShowPageCorner(pane, CEditPane::kSpecialZoomActualSize) != 1) {
      return ::testing::AssertionFailure() << "the page's corner is not shown at actual size";
    }
    pane->SetSnapKinds(0);
    pane->SetSnapMode(0);
    return ::testing::AssertionSuccess();
  }

  // The pane's pixel of a point given from the page's corner.
  int X(int32_t units) const { return pane_->DocToClientX(kPageCorner) + units * kPixels / kUnits; }
  int Y(int32_t units) const { return pane_->DocToClientY(kPageCorner) + units * kPixels / kUnits; }

  void Repaint() const {
    InvalidateRect(pane_->m_hWnd, nullptr, TRUE);
    UpdateWindow(pane_->m_hWnd);
    Pump();
  }
  void MoveTo(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(pane_->m_hWnd, &p);
    BwFeedMouseMove(p.x, p.y);
    Pump();
  }
  // A left click at a pane pixel; with `add` Shift is held through it.
  void Click(int x, int y, bool add = false) const {
    MoveTo(x, y);
    if (add) BwFeedKey(VK_SHIFT, true);
    BwFeedMouseButton(VK_LBUTTON, true);
    Pump();
    BwFeedMouseButton(VK_LBUTTON, false);
    Pump();
    if (add) BwFeedKey(VK_SHIFT, false);
    Pump();
    BwAdvanceClock(kGesturePause);
    Pump();
  }

  // The window holding the pane written as a PNG and decoded again.
  testsupport::Picture Written(const std::string& name) const {
    return testsupport::WrittenWindowPicture(pane_->m_hWnd, name);
  }
  // A pane pixel of such a picture.
  uint32_t Pixel(const testsupport::Picture& picture, int x, int y) const {
    return testsupport::WindowPicturePixel(pane_->m_hWnd, picture, x, y);
  }
  // Whether two such pictures differ within `reach` pixels of a pane pixel.
  bool Differs(const testsupport::Picture& a, const testsupport::Picture& b, int x, int y,
               int reach = 1) const {
    return testsupport::WindowPicturesDiffer(pane_->m_hWnd, a, b, x, y, reach);
  }

 private:
  // Lets the key state and the pane follow what was fed.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  CEditPane* pane_ = nullptr;
};

}  // namespace roadtest
