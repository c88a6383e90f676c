// The splitter bar: a drag with fed mouse input inside the band its parent
// gives, the ghost it draws and erases on the screen (read back from the
// desktop window's device context), the notifications, the ways a drag is
// cancelled, its painting and what it answers an accessibility client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ControlRoad.h"
#include "SplitterBar.h"
#include "TestSupport.h"
#include "win/Input.h"
#include "win/Modules.h"

namespace splitter_bar_test {

using controltest::ControlRoadTest;

constexpr UINT kBarId = 600;
// The bar in the dialog's client area (the dialog is a captionless popup at
// the screen's origin, so these are screen coordinates too).
constexpr RECT kBar{150, 20, 156, 220};

// What the parent heard, in order.
struct Heard {
  UINT code;
  std::optional<RECT> rect;  // 102's rectangle
  bool hadPointer;
};

// The screen's pixels in r, read through the desktop window's DC in one
// copy.
std::vector<COLORREF> ScreenPixels(const RECT& r) {
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  HWND desktop = GetDesktopWindow();
  HDC screen = GetDC(desktop);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(GetPixel(memory, x, y));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(desktop, screen);
  return pixels;
}

class SplitterBar : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    dialog_.notify = [this](WPARAM, const NMHDR* header) {
      if (header->idFrom != kBarId) return;
      const auto* n = reinterpret_cast<const SplitterNotify*>(header);
      Heard h{header->code, std::nullopt, n->rect != nullptr};
      if (header->code == kSplitterBandRequest && n->rect) {
        // The band comes in an empty rectangle.
        EXPECT_TRUE(IsRectEmpty(n->rect));
        if (band_) *n->rect = *band_;
      }
      if (header->code == kSplitterEnd && n->rect) h.rect = *n->rect;
      heard_.push_back(h);
    };
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"SplitterBarTestBar";
    RegisterClassExW(&wc);
    HWND hwnd =
        CreateWindowExW(0, u"SplitterBarTestBar", nullptr, WS_CHILD | WS_VISIBLE, kBar.left,
                        kBar.top, kBar.right - kBar.left, kBar.bottom - kBar.top, dialog_.m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kBarId)), nullptr, nullptr);
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(bar_.SubclassWindow(hwnd));
    UpdateWindow(dialog_.m_hWnd);
    SetFocus(dialog_.m_hWnd);
  }
  void TearDown() override {
    if (bar_.m_hWnd) DestroyWindow(bar_.m_hWnd);
    ControlRoadTest::TearDown();
  }

  // Runs the fed input as the dialog's loop would: pre-translation first.
  static void Run() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (AfxPreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  static void Press(int x, int y) {
    BwFeedMouseMove(x, y);
    BwFeedMouseButton(VK_LBUTTON, true);
    Run();
  }
  static void MoveTo(int x, int y) {
    BwFeedMouseMove(x, y);
    Run();
  }
  static void Release() {
    BwFeedMouseButton(VK_LBUTTON, false);
    Run();
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Heard& h : heard_) codes.push_back(h.code);
    return codes;
  }
  // The dialog's client area on the screen: the band the file dialogs give.
  static RECT ClientOnScreen(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  CSplitterBar bar_;
  std::optional<RECT> band_;
  std::vector<Heard> heard_;
};

// Inert bars: the parent leaves the band empty, gives one that does not
// hold the bar along its moving direction, or one that holds it only
// across. A press, a long move and a release then take no capture, draw
// nothing on the screen and tell the parent nothing but the band request.
TEST_F(SplitterBar, ABandThatDoesNotHoldTheBarLeavesItInert) {
  struct Case {
    const char* what;
    std::optional<RECT> band;
    BOOL upAndDown;
  };
  const Case cases[] = {
      {"band left empty", std::nullopt, FALSE},
      {"band starts right of the bar", RECT{151, 0, 400, 300}, FALSE},
      {"band ends left of the bar's right edge", RECT{0, 0, 155, 300}, FALSE},
      {"band holds the bar across only", RECT{0, 30, 400, 300}, TRUE},
      {"band of no height", RECT{0, 100, 400, 100}, TRUE},
  };
  const RECT watched{100, 0, 400, 300};
  const std::vector<COLORREF> before = ScreenPixels(watched);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard_.clear();
    band_ = c.band;
    bar_.SetMovesUpAndDown(c.upAndDown);
    Press(153, 100);
    EXPECT_FALSE(bar_.IsDragging());
    EXPECT_NE(GetCapture(), bar_.m_hWnd);
    EXPECT_TRUE(IsRectEmpty(&bar_.Ghost()));
    MoveTo(250, 250);
    EXPECT_EQ(ScreenPixels(watched), before);
    Release();
    EXPECT_EQ(Codes(), std::vector<UINT>{kSplitterBandRequest});
  }
}

// A press and a release on the spot cancel: 103 with no rectangle, not 102;
// the capture goes and the screen is as before.
TEST_F(SplitterBar, AReleaseWithoutMovingCancels) {
  band_ = ClientOnScreen(dialog_.m_hWnd);
  const std::vector<COLORREF> before = ScreenPixels(kBar);
  Press(153, 100);
  EXPECT_TRUE(bar_.IsDragging());
  EXPECT_EQ(GetCapture(), bar_.m_hWnd);
  EXPECT_EQ(GetFocus(), bar_.m_hWnd);
  Release();
  ASSERT_EQ(Codes(), (std::vector<UINT>{kSplitterBandRequest, kSplitterCancel}));
  EXPECT_FALSE(heard_[1].hadPointer);
  EXPECT_FALSE(bar_.IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(ScreenPixels(kBar), before);
}

// The ghost is the bar's rectangle inverted with the halftone brush on the
// screen: every other pixel (the brush's 1 bits, from the screen's origin)
// flips, the rest stays. A move draws it at the new place and restores the
// old one; the end erases it and reports where it was.
TEST_F(SplitterBar, TheGhostIsDrawnAndErasedOnTheScreen) {
  band_ = ClientOnScreen(dialog_.m_hWnd);
  const RECT area{100, 0, 260, 260};
  const std::vector<COLORREF> before = ScreenPixels(area);
  auto expectGhostAt = [&](const RECT& ghost) {
    const std::vector<COLORREF> now = ScreenPixels(area);
    int flipped = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const size_t i =
            static_cast<size_t>(y - area.top) * (area.right - area.left) + (x - area.left);
        const POINT p{x, y};
        const bool inGhost = PtInRect(&ghost, p) != FALSE;
        const COLORREF want = inGhost && (x + y) % 2 == 1 ? before[i] ^ 0xFFFFFF : before[i];
        if (now[i] != want) {
          ADD_FAILURE() << "pixel " << x << "," << y;
          return;
        }
        flipped += now[i] != before[i] ? 1 : 0;
      }
    }
    // Inverting changes every pixel it touches: half of the ghost's.
    EXPECT_EQ(flipped, (ghost.right - ghost.left) * (ghost.bottom - ghost.top) / 2);
  };
  Press(153, 100);
  EXPECT_TRUE(EqualRect(&bar_.Ghost(), &kBar));
  expectGhostAt(kBar);
  MoveTo(183, 140);  // 30 to the right; the bar moves left and right only
  const RECT moved{180, 20, 186, 220};
  EXPECT_TRUE(EqualRect(&bar_.Ghost(), &moved));
  expectGhostAt(moved);
  Release();
  EXPECT_EQ(ScreenPixels(area), before);
  ASSERT_EQ(Codes(), (std::vector<UINT>{kSplitterBandRequest, kSplitterEnd}));
  ASSERT_TRUE(heard_[1].rect);
  EXPECT_TRUE(EqualRect(&*heard_[1].rect, &moved));
  EXPECT_TRUE(IsRectEmpty(&bar_.Ghost()));
}

// Dragging far beyond the band keeps the ghost at the band's edge with the
// bar's size, in both directions of both orientations; the end reports
// that rectangle.
TEST_F(SplitterBar, DraggingFarBeyondTheBandStopsAtItsEdge) {
  struct Case {
    const char* what;
    BOOL upAndDown;
    RECT band;
    POINT to;
    RECT ghost;
  };
  const Case cases[] = {
      {"right", FALSE, RECT{40, 0, 300, 300}, POINT{3000, 100}, RECT{294, 20, 300, 220}},
      {"left", FALSE, RECT{40, 0, 300, 300}, POINT{-3000, 100}, RECT{40, 20, 46, 220}},
      {"down", TRUE, RECT{0, 10, 400, 260}, POINT{153, 3000}, RECT{150, 60, 156, 260}},
      {"up", TRUE, RECT{0, 10, 400, 260}, POINT{153, -3000}, RECT{150, 10, 156, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard_.clear();
    band_ = c.band;
    bar_.SetMovesUpAndDown(c.upAndDown);
    Press(153, 100);
    MoveTo(c.to.x, c.to.y);
    EXPECT_TRUE(EqualRect(&bar_.Ghost(), &c.ghost));
    Release();
    ASSERT_EQ(Codes(), (std::vector<UINT>{kSplitterBandRequest, kSplitterEnd}));
    EXPECT_TRUE(EqualRect(&*heard_[1].rect, &c.ghost));
  }
}

// Escape, a right press, the loss of the focus and cancel mode cancel a
// running drag (103, the ghost erased); Enter is swallowed and the drag
// goes on.
TEST_F(SplitterBar, EscapeRightButtonFocusLossAndCancelModeCancel) {
  band_ = ClientOnScreen(dialog_.m_hWnd);
  struct Case {
    const char* what;
    std::function<void(HWND bar, HWND dialog)> act;
  };
  const Case cases[] = {
      {"Escape",
       [](HWND, HWND) {
         BwFeedKey(VK_ESCAPE, true);
         BwFeedKey(VK_ESCAPE, false);
         Run();
       }},
      {"right press",
       [](HWND, HWND) {
         BwFeedMouseButton(VK_RBUTTON, true);
         BwFeedMouseButton(VK_RBUTTON, false);
         Run();
       }},
      {"focus elsewhere", [](HWND, HWND dialog) { SetFocus(dialog); }},
      {"cancel mode", [](HWND bar, HWND) { SendMessageW(bar, WM_CANCELMODE, 0, 0); }},
  };
  const std::vector<COLORREF> before = ScreenPixels(RECT{100, 0, 260, 260});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard_.clear();
    Press(153, 100);
    MoveTo(190, 100);
    c.act(bar_.m_hWnd, dialog_.m_hWnd);
    EXPECT_FALSE(bar_.IsDragging());
    EXPECT_NE(GetCapture(), bar_.m_hWnd);
    EXPECT_EQ(Codes(), (std::vector<UINT>{kSplitterBandRequest, kSplitterCancel}));
    EXPECT_EQ(ScreenPixels(RECT{100, 0, 260, 260}), before);
    Release();
    EXPECT_EQ(Codes().size(), 2u);
  }
  heard_.clear();
  Press(153, 100);
  MoveTo(190, 100);
  BwFeedKey(VK_RETURN, true);
  BwFeedKey(VK_RETURN, false);
  Run();
  EXPECT_TRUE(bar_.IsDragging());
  Release();
  EXPECT_EQ(Codes(), (std::vector<UINT>{kSplitterBandRequest, kSplitterEnd}));
}

TEST_F(SplitterBar, ItWantsEveryKey) {
  EXPECT_EQ(SendMessageW(bar_.m_hWnd, WM_GETDLGCODE, 0, 0), 7);
}

// The bar paints itself with the brush its parent answers to
// WM_CTLCOLORSTATIC; without one, with the DC's background colour.
TEST_F(SplitterBar, ItPaintsWithTheParentsStaticBrush) {
  class CBrushParent : public controltest::CEventParent {
   public:
    HBRUSH brush = nullptr;
    HWND askedFor = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_CTLCOLORSTATIC) {
        askedFor = reinterpret_cast<HWND>(lParam);
        return reinterpret_cast<LRESULT>(brush);
      }
      return CEventParent::WindowProc(message, wParam, lParam);
    }
  };
  CBrushParent parent;
  ASSERT_TRUE(
      parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, 0));
  HWND hwnd = CreateWindowExW(0, u"SplitterBarTestBar", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 8,
                              60, parent.m_hWnd, nullptr, nullptr, nullptr);
  CSplitterBar bar;
  ASSERT_TRUE(bar.SubclassWindow(hwnd));
  struct Case {
    COLORREF brush;  // CLR_INVALID: none
    COLORREF seen;
  };
  const Case cases[] = {{RGB(12, 200, 34), RGB(12, 200, 34)}, {CLR_INVALID, RGB(255, 255, 255)}};
  for (const Case& c : cases) {
    parent.brush = c.brush == CLR_INVALID ? nullptr : CreateSolidBrush(c.brush);
    parent.askedFor = nullptr;
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    EXPECT_EQ(parent.askedFor, hwnd);
    HDC dc = GetDC(hwnd);
    EXPECT_EQ(GetPixel(dc, 0, 0), c.seen);
    EXPECT_EQ(GetPixel(dc, 7, 59), c.seen);
    ReleaseDC(hwnd, dc);
    if (parent.brush) DeleteObject(parent.brush);
  }
  DestroyWindow(hwnd);
}

// An accessibility client sees a separator, hot-tracked while it is
// dragged (and focused then), unavailable when disabled, invisible when
// hidden; other children are refused.
class SplitterBarAccessible : public SplitterBar {
 protected:
  void SetUp() override {
    // The accessibility library is loaded by name from the build's folder.
    guard_.SetEnv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str()).Reset([] {
      ResetAccessibilityState();
    });
    SplitterBar::SetUp();
  }
  void TearDown() override {
    if (object_) object_->Release();
    SplitterBar::TearDown();
  }
  IAccessible* Ask() {
    const LRESULT answer = SendMessageW(bar_.m_hWnd, WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    if (answer > 0 && take) take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object_));
    return object_;
  }
  static VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
  }
  LONG State() {
    VARIANT state;
    EXPECT_EQ(object_->get_accState(Child(CHILDID_SELF), &state), S_OK);
    return state.vt == VT_I4 ? state.lVal : -1;
  }
  IAccessible* object_ = nullptr;
};

TEST_F(SplitterBarAccessible, ItIsASeparatorHotTrackedWhileDragged) {
  band_ = ClientOnScreen(dialog_.m_hWnd);
  ASSERT_TRUE(Ask());
  VARIANT role;
  ASSERT_EQ(object_->get_accRole(Child(CHILDID_SELF), &role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_SEPARATOR);
  EXPECT_EQ(object_->get_accRole(Child(1), &role), E_INVALIDARG);
  EXPECT_EQ(object_->get_accRole(Child(CHILDID_SELF), nullptr), E_INVALIDARG);
  EXPECT_EQ(State(), 0);
  Press(153, 100);
  EXPECT_EQ(State(), STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_FOCUSED);
  Release();
  EXPECT_EQ(State(), STATE_SYSTEM_FOCUSED);
  SetFocus(dialog_.m_hWnd);
  EnableWindow(bar_.m_hWnd, FALSE);
  EXPECT_EQ(State(), STATE_SYSTEM_UNAVAILABLE);
  ShowWindow(bar_.m_hWnd, SW_HIDE);
  EXPECT_EQ(State(), STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE);
}

}  // namespace splitter_bar_test
