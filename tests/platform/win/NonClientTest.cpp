// Non-client areas a window works out and draws itself: WM_NCCALCSIZE at
// creation and at SetWindowPos, the client rectangle inside what the window
// answers, WM_NCPAINT through the window DC, and DefWindowProc's widths of
// the styles for windows that leave the message to it.
#include <algorithm>
#include <vector>

#include "WindowTestSupport.h"
#include "win/Menu.h"
#include "win/SystemInfo.h"

namespace {

using wintest::Log;
using wintest::LogOf;
using wintest::MakeChild;
using wintest::MakeTopLevel;

// Answers WM_NCCALCSIZE by taking insets off the proposed rectangle, and
// draws its non-client area in one colour through the window DC.
struct OwnFrame {
  RECT insets{3, 2, 5, 4};
  COLORREF colour = RGB(200, 0, 0);
  bool answer = true;

  void Install() {
    wintest::SetHandler([this](HWND hwnd, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
      if (m == WM_NCCALCSIZE && answer) {
        auto* proposed = reinterpret_cast<RECT*>(lp);
        proposed->left += insets.left;
        proposed->top += insets.top;
        proposed->right -= insets.right;
        proposed->bottom -= insets.bottom;
        *r = 0;
        return true;
      }
      if (m == WM_NCPAINT && answer) {
        HDC dc = GetWindowDC(hwnd);
        RECT whole{0, 0, 1000, 1000};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &whole, brush);
        DeleteObject(brush);
        ReleaseDC(hwnd, dc);
        *r = 0;
        return true;
      }
      return false;
    });
  }
};

class NonClient : public wintest::WindowTest {
 protected:
  static size_t CountOf(HWND hwnd, UINT message) {
    size_t n = 0;
    for (const auto& l : Log()) n += l.hwnd == hwnd && l.message == message;
    return n;
  }
};

TEST_F(NonClient, TheClientRectangleIsWhatTheWindowAnswersAtCreation) {
  OwnFrame frame;
  frame.Install();
  HWND top = MakeTopLevel(0, 0, 100, 60);
  HWND child = MakeChild(top, 10, 10, 40, 30);
  RECT client{};
  ASSERT_TRUE(GetClientRect(child, &client));
  EXPECT_EQ(client.right, 40 - 3 - 5);
  EXPECT_EQ(client.bottom, 30 - 2 - 4);
  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  POINT topOrigin{0, 0};
  ClientToScreen(top, &topOrigin);
  EXPECT_EQ(origin.x - topOrigin.x, 10 + 3);
  EXPECT_EQ(origin.y - topOrigin.y, 10 + 2);
  // WM_SIZE tells the client size; WM_NCCALCSIZE came between WM_NCCREATE
  // and WM_CREATE, with the window rectangle in its parent's coordinates.
  std::vector<UINT> order;
  LPARAM sizeOfChild = 0;
  for (const auto& l : Log()) {
    if (l.hwnd != child) continue;
    order.push_back(l.message);
    if (l.message == WM_SIZE) sizeOfChild = l.lParam;
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(sizeOfChild, MAKELPARAM(32, 24));
  // Points on the frame are not the client's.
  POINT onFrame{topOrigin.x + 11, topOrigin.y + 11};
  EXPECT_EQ(SendMessageW(child, WM_NCHITTEST, 0, MAKELPARAM(onFrame.x, onFrame.y)), HTBORDER);
  POINT inside{origin.x + 1, origin.y + 1};
  EXPECT_EQ(SendMessageW(child, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
}

TEST_F(NonClient, AFrameChangeAsksAgainAndTellsTheNewClientSize) {
  OwnFrame frame;
  frame.Install();
  HWND top = MakeTopLevel(0, 0, 100, 60);
  HWND child = MakeChild(top, 10, 10, 40, 30);
  frame.insets = RECT{1, 1, 1, 1};
  // Without SWP_FRAMECHANGED nothing is asked and nothing changes.
  Log().clear();
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(LogOf(WM_NCCALCSIZE).empty());
  RECT client{};
  GetClientRect(child, &client);
  EXPECT_EQ(client.right, 32);

  NCCALCSIZE_PARAMS seen{};
  WPARAM seenWParam = 0;
  wintest::SetHandler([&](HWND hwnd, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
    if (m != WM_NCCALCSIZE || hwnd != child) return false;
    seenWParam = wp;
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
    seen = *params;
    InflateRect(&params->rgrc[0], -1, -1);
    *r = 0;
    return true;
  });
  Log().clear();
  ASSERT_TRUE(SetWindowPos(child, nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(seenWParam, TRUE);
  const RECT window{10, 10, 50, 40};
  const RECT oldClient{13, 12, 45, 36};
  EXPECT_TRUE(EqualRect(&seen.rgrc[1], &window));
  EXPECT_TRUE(EqualRect(&seen.rgrc[2], &oldClient));
  ASSERT_NE(seen.lppos, nullptr);
  GetClientRect(child, &client);
  EXPECT_EQ(client.right, 38);
  EXPECT_EQ(client.bottom, 28);
  ASSERT_EQ(LogOf(WM_SIZE).size(), 1u);
  EXPECT_EQ(LogOf(WM_SIZE)[0].lParam, MAKELPARAM(38, 28));
  // A new size asks as well.
  Log().clear();
  MoveWindow(child, 10, 10, 60, 30, TRUE);
  EXPECT_EQ(LogOf(WM_NCCALCSIZE).size(), 1u);
  GetClientRect(child, &client);
  EXPECT_EQ(client.right, 58);
}

TEST_F(NonClient, TheWindowPaintsItsFrameAtItsNextPaint) {
  OwnFrame frame;
  frame.Install();
  HWND top = MakeTopLevel(0, 0, 100, 60);
  HWND child = MakeChild(top, 10, 10, 40, 30);
  UpdateWindow(top);
  UpdateWindow(child);
  ASSERT_EQ(CountOf(child, WM_NCPAINT), 1u);
  HDC dc = GetWindowDC(child);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 15), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(dc, 39, 29), RGB(200, 0, 0));
  ReleaseDC(child, dc);
  // Only a changed frame is drawn again.
  Log().clear();
  InvalidateRect(child, nullptr, TRUE);
  UpdateWindow(child);
  EXPECT_EQ(CountOf(child, WM_NCPAINT), 0u);
  frame.colour = RGB(0, 0, 200);
  SetWindowPos(child, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  UpdateWindow(child);
  EXPECT_EQ(CountOf(child, WM_NCPAINT), 1u);
  dc = GetWindowDC(child);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 200));
  ReleaseDC(child, dc);
}

TEST_F(NonClient, WindowsThatDoNotAnswerKeepTheWidthsOfTheirStyles) {
  // Left to DefWindowProc, and answered with the rectangle unchanged (a
  // procedure that answers 0 to everything).
  for (bool unchanged : {false, true}) {
    SCOPED_TRACE(unchanged);
    wintest::SetHandler([unchanged](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
      if (!unchanged || m != WM_NCCALCSIZE) return false;
      *r = 0;
      return true;
    });
    HWND w = MakeTopLevel(0, 0, 120, 80, WS_VISIBLE | WS_CAPTION);
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);  // WS_CAPTION holds WS_DLGFRAME
    RECT client{};
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 120 - 2 * frame);
    EXPECT_EQ(client.bottom, 80 - 2 * frame - GetSystemMetrics(SM_CYCAPTION));
    // They follow a later change of style as before.
    SetWindowLongW(w, GWL_STYLE, WS_VISIBLE);
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 120);
    DestroyWindow(w);
  }
}

TEST_F(NonClient, AClientRectangleOutsideTheProposedOneIsCutToIt) {
  wintest::SetHandler([](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
    if (m != WM_NCCALCSIZE) return false;
    auto* proposed = reinterpret_cast<RECT*>(lp);
    *proposed =
        RECT{proposed->left - 50, proposed->top + 10, proposed->right + 50, proposed->bottom + 7};
    *r = 0;
    return true;
  });
  HWND w = MakeTopLevel(20, 20, 100, 50);
  RECT client{};
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 40);
}

// A window's menu bar shows its items' texts side by side from the strip's
// left edge (after a margin); a menu without items leaves the strip plain.
TEST_F(NonClient, TheMenuBarShowsItsItemsTexts) {
  HWND top = MakeTopLevel(0, 0, 300, 120);
  HMENU menu = CreateMenu();
  AppendMenuW(menu, MF_STRING, 1, u"ファイル(&F)");
  AppendMenuW(menu, MF_STRING, 2, u"表示(&V)");
  auto inkColumns = [top] {
    UpdateWindow(top);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    RECT window{};
    GetWindowRect(top, &window);
    const int clientTop = origin.y - window.top;
    const int left = origin.x - window.left;
    std::vector<int> columns;
    HDC dc = GetWindowDC(top);
    for (int x = left; x < left + 280; ++x) {
      bool ink = false;
      for (int y = clientTop - GetSystemMetrics(SM_CYMENU); y < clientTop; ++y) {
        ink = ink || GetPixel(dc, x, y) != GetSysColor(COLOR_MENU);
      }
      if (ink) columns.push_back(x - left);
    }
    ReleaseDC(top, dc);
    return columns;
  };
  ASSERT_TRUE(SetMenu(top, menu));
  SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  const std::vector<int> texts = inkColumns();
  ASSERT_FALSE(texts.empty());
  EXPECT_GE(texts.front(), 6);
  // Two items: a gap of at least both margins between their inks.
  int widestGap = 0;
  for (size_t i = 1; i < texts.size(); ++i) widestGap = std::max(widestGap, texts[i] - texts[i - 1]);
  EXPECT_GE(widestGap, 12);
  HMENU empty = CreateMenu();
  ASSERT_TRUE(SetMenu(top, empty));
  SetWindowPos(top, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_TRUE(inkColumns().empty());
  SetMenu(top, nullptr);
  DestroyMenu(menu);
  DestroyMenu(empty);
}

}  // namespace
