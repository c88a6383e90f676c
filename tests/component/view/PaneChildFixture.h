// A pane in a live view with its child windows, the document's events
// collected, and the system's horizontal scroll-bar height set for the test
// (the status box and the layout measure themselves by it).
#pragma once

#include <string>
#include <vector>

#include "view/PaneChildWindows.h"
#include "PaneFixture.h"
#include "RouteEventSink.h"
#include "bwoleutl/OleUtlSinks.h"

namespace panetest {

class PaneChildTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    // The colours and height the container would hand the component.
    TheDravApp().RefreshSystemColours();
    TheDravApp().RefreshScrollBarHeight();
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    sink = new RouteEventSink;
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink, &cookie_), S_OK);
  }
  void TearDown() override {
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    object_->Release();
    sink->Release();
    BwResetSystemMetrics();
    TheDravApp().RefreshScrollBarHeight();
    PaneTest::TearDown();
  }
  // Sets the scroll-bar height and lays the view out again.
  void UseScrollBarHeight(int height) {
    BwSetSystemMetric(SM_CYHSCROLL, height);
    TheDravApp().RefreshScrollBarHeight();
    RelayOut();
  }
  void RelayOut() {
    RECT client{};
    GetClientRect(view->m_hWnd, &client);
    pane->LayoutChildren(client);
  }
  // A window's rectangle in the view's client coordinates.
  RECT InView(HWND window) const {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, view->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // Paints a window now. The status box lays the pane out after it paints;
  // when its width changed it is painted again at its new size.
  static void PaintNow(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    RECT pending{};
    for (int i = 0; i < kMaxPaints && GetUpdateRect(window, &pending, FALSE); ++i) {
      UpdateWindow(window);
    }
  }
  static constexpr int kMaxPaints = 3;
  static COLORREF PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel;
  }
  static bool UpdatePending(HWND window, RECT* rect) { return GetUpdateRect(window, rect, FALSE); }

  RouteEventSink* sink = nullptr;

 private:
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};

}  // namespace panetest
