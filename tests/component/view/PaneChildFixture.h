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
    state_.Reset([] {
      BwResetSystemMetrics();
      TheDravApp().RefreshScrollBarHeight();
    });
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    sink = new RouteEventSink;
    state_.AtEnd([this] {
      object_->Release();
      sink->Release();
    });
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink, &cookie_), S_OK);
    state_.AtEnd([this] { OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_); });
  }
  // Gives the view room: the container's top window 1100 x 600, the view
  // 1000 x 600. Those windows outlive the test and get their size back.
  void WidenContainer() {
    HWND top = view->m_hWnd;
    while (GetParent(top)) top = GetParent(top);
    RECT topRect{};
    GetWindowRect(top, &topRect);
    RECT viewRect{};
    GetWindowRect(view->m_hWnd, &viewRect);
    MapWindowPoints(nullptr, GetParent(view->m_hWnd), reinterpret_cast<POINT*>(&viewRect), 2);
    state_.AtEnd([this, top, topRect, viewRect] {
      MoveWindow(top, topRect.left, topRect.top, topRect.right - topRect.left,
                 topRect.bottom - topRect.top, TRUE);
      MoveWindow(view->m_hWnd, viewRect.left, viewRect.top, viewRect.right - viewRect.left,
                 viewRect.bottom - viewRect.top, TRUE);
    });
    MoveWindow(top, 0, 0, 1100, 700, TRUE);
    MoveWindow(view->m_hWnd, 0, 0, 1000, 600, TRUE);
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
