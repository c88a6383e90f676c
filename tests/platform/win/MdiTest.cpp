// The MDI client window and the default procedures of MDI frames and
// children: creation, ids, activation and its messages, destruction,
// maximising, cascading and tiling.
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "win/Input.h"
#include "win/Mdi.h"
#include "win/Menu.h"
#include "win/SystemInfo.h"

namespace {

struct Activation {
  HWND to;
  HWND losing;
  HWND getting;
};
std::vector<Activation>& Activations() {
  static std::vector<Activation> log;
  return log;
}
std::vector<LPARAM>& CreateParams() {
  static std::vector<LPARAM> log;
  return log;
}

HWND g_client = nullptr;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcW(hwnd, g_client, message, wParam, lParam);
}

LRESULT ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MDIACTIVATE) {
    Activations().push_back({hwnd, reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam)});
  }
  if (message == WM_CREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    const auto* mcs = static_cast<const MDICREATESTRUCTW*>(cs->lpCreateParams);
    CreateParams().push_back(mcs ? mcs->lParam : -1);
  }
  return DefMDIChildProcW(hwnd, message, wParam, lParam);
}

constexpr char16_t kFrameClass[] = u"BwMdiTestFrame";
constexpr char16_t kChildClass[] = u"BwMdiTestChild";
constexpr UINT kFirstChild = 0xFF00;

class Mdi : public wintest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    state_.Reset([] {
      Activations().clear();
      CreateParams().clear();
      g_client = nullptr;
    });
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = kFrameClass;
    RegisterClassExW(&wc);
    wc.lpfnWndProc = ChildProc;
    wc.lpszClassName = kChildClass;
    RegisterClassExW(&wc);
    frame_ = CreateWindowExW(0, kFrameClass, u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600,
                             400, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame_, nullptr);
    CLIENTCREATESTRUCT ccs{nullptr, kFirstChild};
    RECT area{};
    GetClientRect(frame_, &area);
    g_client = CreateWindowExW(0, kMdiClientClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, area.right,
                               area.bottom, frame_, nullptr, nullptr, &ccs);
    ASSERT_NE(g_client, nullptr);
    SetActiveWindow(frame_);
  }
  void TearDown() override {
    BwResetWindows();
    UnregisterClassW(kFrameClass, nullptr);
    UnregisterClassW(kChildClass, nullptr);
    WindowTest::TearDown();
  }
  static HWND NewChild(const char16_t* title, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT,
                       int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, LPARAM param = 0) {
    MDICREATESTRUCTW mcs{kChildClass, title, nullptr, x, y, cx, cy, 0, param};
    return reinterpret_cast<HWND>(
        SendMessageW(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  }
  static HWND Active(BOOL* maximized = nullptr) {
    return reinterpret_cast<HWND>(
        SendMessageW(g_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  }
  static RECT RectInClient(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, g_client, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  HWND frame_ = nullptr;
};

TEST_F(Mdi, NewChildrenAreNumberedPlacedOnTheCascadeAndActivated) {
  HWND first = NewChild(u"One", CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 41);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetParent(first), g_client);
  EXPECT_EQ(GetDlgCtrlID(first), static_cast<int>(kFirstChild));
  const DWORD style = static_cast<DWORD>(GetWindowLongW(first, GWL_STYLE));
  EXPECT_EQ(style & kMdiChildStyle, kMdiChildStyle);
  EXPECT_TRUE(IsWindowVisible(first));
  ASSERT_EQ(CreateParams().size(), 1u);
  EXPECT_EQ(CreateParams()[0], 41) << "the child sees the creation record";
  EXPECT_EQ(Active(), first);
  EXPECT_EQ(GetFocus(), first) << "the frame is active, so the child takes the focus";

  HWND second = NewChild(u"Two");
  EXPECT_EQ(GetDlgCtrlID(second), static_cast<int>(kFirstChild + 1));
  RECT area{};
  GetClientRect(g_client, &area);
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME);
  const RECT r1 = RectInClient(first);
  const RECT r2 = RectInClient(second);
  EXPECT_EQ(r1.left, 0);
  EXPECT_EQ(r2.left, step);
  EXPECT_EQ(r2.top, step);
  EXPECT_EQ(r2.right - r2.left, area.right * 2 / 3);
  EXPECT_EQ(r2.bottom - r2.top, area.bottom * 2 / 3);
  // The first loses the activation, then the second gets it; each is told
  // who loses and who gets it.
  ASSERT_EQ(Activations().size(), 3u);
  EXPECT_EQ(Activations()[0].to, first);
  EXPECT_EQ(Activations()[0].losing, nullptr);
  EXPECT_EQ(Activations()[1].to, first);
  EXPECT_EQ(Activations()[1].losing, first);
  EXPECT_EQ(Activations()[1].getting, second);
  EXPECT_EQ(Activations()[2].to, second);
  EXPECT_EQ(Activations()[2].getting, second);
  EXPECT_EQ(Active(), second);
  EXPECT_EQ(GetWindow(g_client, GW_CHILD), second) << "the active child is on top";
  // No record, or a class nobody registered: nothing is made and the
  // activation stays.
  EXPECT_EQ(SendMessageW(g_client, WM_MDICREATE, 0, 0), 0);
  MDICREATESTRUCTW unknown{u"BwNoSuchClass", u"X", nullptr, 0, 0, 10, 10, 0, 0};
  EXPECT_EQ(SendMessageW(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&unknown)), 0);
  EXPECT_EQ(Active(), second);
  // An explicit place is kept.
  HWND placed = NewChild(u"Three", 7, 9, 100, 80);
  EXPECT_EQ(GetDlgCtrlID(placed), static_cast<int>(kFirstChild + 2)) << "no id was used up";
  const RECT r3 = RectInClient(placed);
  EXPECT_EQ(r3.left, 7);
  EXPECT_EQ(r3.top, 9);
  EXPECT_EQ(r3.right - r3.left, 100);
}

TEST_F(Mdi, ClosingTheActiveChildActivatesTheOneBelowAndRenumbers) {
  HWND a = NewChild(u"A");
  HWND b = NewChild(u"B");
  HWND c = NewChild(u"C");
  SendMessageW(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  ASSERT_EQ(Active(), a);
  Activations().clear();
  // WM_CLOSE of a child goes through the client.
  SendMessageW(a, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), c) << "c was below a";
  ASSERT_GE(Activations().size(), 2u);
  EXPECT_EQ(Activations()[0].to, a);
  EXPECT_EQ(Activations()[0].getting, c);
  // The youngest child took the freed first id.
  EXPECT_EQ(GetDlgCtrlID(c), static_cast<int>(kFirstChild));
  EXPECT_EQ(GetDlgCtrlID(b), static_cast<int>(kFirstChild + 1));
  SendMessageW(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_EQ(Active(), b);
  DestroyWindow(b);
  EXPECT_EQ(Active(), nullptr);
  // A window that is not a child is left alone.
  SendMessageW(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(frame_), 0);
  EXPECT_TRUE(IsWindow(frame_));
  // The frame goes with its children: no child is activated on the way.
  NewChild(u"D");
  NewChild(u"E");
  Activations().clear();
  DestroyWindow(frame_);
  EXPECT_FALSE(IsWindow(g_client));
  EXPECT_TRUE(Activations().empty());
}

TEST_F(Mdi, AMaximisedChildFillsTheClientFollowsItAndPassesTheStateOn) {
  HWND a = NewChild(u"A", 10, 10, 200, 150);
  HWND b = NewChild(u"B", 20, 20, 200, 150);
  SendMessageW(b, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  BOOL maximized = FALSE;
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_TRUE(maximized);
  RECT area{}, inner{};
  GetClientRect(g_client, &area);
  GetClientRect(b, &inner);
  EXPECT_EQ(inner.right, area.right) << "the frame lies outside the client";
  EXPECT_EQ(inner.bottom, area.bottom);
  // The frame grows: the client and the maximised child follow.
  MoveWindow(frame_, 0, 0, 700, 500, TRUE);
  GetClientRect(g_client, &area);
  RECT frameArea{};
  GetClientRect(frame_, &frameArea);
  EXPECT_EQ(area.right, frameArea.right);
  GetClientRect(b, &inner);
  EXPECT_EQ(inner.right, area.right);
  // Activating another child maximises it and restores the former.
  SendMessageW(g_client, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(&maximized), a);
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  const RECT rb = RectInClient(b);
  EXPECT_EQ(rb.left, 20);
  EXPECT_EQ(rb.right - rb.left, 200);
  SendMessageW(g_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_FALSE(IsZoomed(a));
  EXPECT_EQ(RectInClient(a).left, 10);
}

TEST_F(Mdi, CascadeAndTileArrangeTheVisibleChildren) {
  HWND a = NewChild(u"A", 0, 0, 50, 50);
  HWND b = NewChild(u"B", 0, 0, 50, 50);
  HWND c = NewChild(u"C", 0, 0, 50, 50);
  RECT area{};
  GetClientRect(g_client, &area);
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME);
  EXPECT_TRUE(SendMessageW(g_client, WM_MDICASCADE, 0, 0));
  // Bottom of the z-order first: a, b, then the active c.
  EXPECT_EQ(RectInClient(a).left, 0);
  EXPECT_EQ(RectInClient(b).left, step);
  EXPECT_EQ(RectInClient(c).top, 2 * step);
  EXPECT_EQ(RectInClient(c).right - RectInClient(c).left, area.right - 2 * step);
  struct Case {
    UINT how;
    RECT first;  // the top child's rectangle
    RECT last;   // the bottom child's
  } cases[] = {
      // Two columns, two rows; the third child alone in its row spans the
      // rest of the width of its column only.
      {MDITILE_VERTICAL,
       {0, 0, area.right / 2, area.bottom / 2},
       {0, area.bottom / 2, area.right / 2, area.bottom}},
      {MDITILE_HORIZONTAL,
       {0, 0, area.right / 2, area.bottom / 2},
       {area.right / 2, 0, area.right, area.bottom / 2}},
  };
  for (const Case& k : cases) {
    EXPECT_TRUE(SendMessageW(g_client, WM_MDITILE, k.how, 0));
    const RECT top = RectInClient(c);
    const RECT bottom = RectInClient(a);
    EXPECT_EQ(top.left, k.first.left) << k.how;
    EXPECT_EQ(top.right, k.first.right) << k.how;
    EXPECT_EQ(top.bottom, k.first.bottom) << k.how;
    EXPECT_EQ(bottom.left, k.last.left) << k.how;
    EXPECT_EQ(bottom.top, k.last.top) << k.how;
    EXPECT_EQ(bottom.right, k.last.right) << k.how;
    EXPECT_EQ(bottom.bottom, k.last.bottom) << k.how;
  }
  // Hidden children are not arranged; nothing to arrange answers FALSE.
  for (HWND w : {a, b, c}) ShowWindow(w, SW_HIDE);
  EXPECT_FALSE(SendMessageW(g_client, WM_MDICASCADE, 0, 0));
}

TEST_F(Mdi, TheFrameFocusesTheActiveChildAndItsWindowMenuCommandsActivate) {
  HWND a = NewChild(u"A");
  HWND b = NewChild(u"B");
  SetFocus(nullptr);
  SendMessageW(frame_, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(GetFocus(), b);
  SendMessageW(frame_, WM_COMMAND, kFirstChild, 0);
  EXPECT_EQ(Active(), a);
  // WM_MDINEXT wraps round, forwards and backwards.
  SendMessageW(g_client, WM_MDINEXT, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(Active(), b);
  SendMessageW(g_client, WM_MDINEXT, 0, 1);
  EXPECT_EQ(Active(), a);
}

// The frame's window menu lists the children: a separator after its own
// items, then "&1 title", "&2 title", ... with the children's ids, the
// active one checked; the list follows activation, titles, destruction and
// a new window menu.
TEST_F(Mdi, TheWindowMenuListsTheChildrenWithTheActiveOneChecked) {
  HMENU window = CreatePopupMenu();
  ASSERT_TRUE(AppendMenuW(window, MF_STRING, 100, u"重ねて表示(&C)"));
  SendMessageW(g_client, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(window));
  struct Item {
    UINT id;
    std::u16string text;
    bool checked;
  };
  const auto items = [](HMENU menu) {
    std::vector<Item> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char16_t text[64] = {};
      GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
      const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
      out.push_back(
          {(state & MF_SEPARATOR) ? 0u : GetMenuItemID(menu, i), text, (state & MF_CHECKED) != 0});
    }
    return out;
  };
  const auto expect = [&](HMENU menu, const std::vector<Item>& want) {
    const std::vector<Item> got = items(menu);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].id, want[i].id) << i;
      EXPECT_EQ(got[i].text, want[i].text) << i;
      EXPECT_EQ(got[i].checked, want[i].checked) << i;
    }
  };
  expect(window, {{100, u"重ねて表示(&C)", false}});
  HWND a = NewChild(u"A");
  NewChild(u"B");
  HWND c = NewChild(u"C");
  expect(window, {{100, u"重ねて表示(&C)", false},
                  {0, u"", false},
                  {kFirstChild, u"&1 A", false},
                  {kFirstChild + 1, u"&2 B", false},
                  {kFirstChild + 2, u"&3 C", true}});
  // Choosing an entry activates its child.
  SendMessageW(frame_, WM_COMMAND, kFirstChild, 0);
  EXPECT_EQ(Active(), a);
  SetWindowTextW(a, u"A2");
  expect(window, {{100, u"重ねて表示(&C)", false},
                  {0, u"", false},
                  {kFirstChild, u"&1 A2", true},
                  {kFirstChild + 1, u"&2 B", false},
                  {kFirstChild + 2, u"&3 C", false}});
  // The youngest child takes the id of one that goes.
  SendMessageW(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  expect(window, {{100, u"重ねて表示(&C)", false},
                  {0, u"", false},
                  {kFirstChild, u"&1 C", Active() == c},
                  {kFirstChild + 1, u"&2 B", Active() != c}});
  // A new window menu takes the list; the old one loses it.
  HMENU other = CreatePopupMenu();
  EXPECT_EQ(reinterpret_cast<HMENU>(
                SendMessageW(g_client, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(other))),
            window);
  expect(window, {{100, u"重ねて表示(&C)", false}});
  EXPECT_EQ(items(other).size(), 3u);
  SendMessageW(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
  SendMessageW(g_client, WM_MDIDESTROY, SendMessageW(g_client, WM_MDIGETACTIVE, 0, 0), 0);
  EXPECT_EQ(GetMenuItemCount(other), 0) << "no children, no list";
  DestroyMenu(window);
  DestroyMenu(other);
}

TEST_F(Mdi, AClickOnAnInactiveChildOrInsideItActivatesIt) {
  HWND a = NewChild(u"A", 0, 0, 200, 150);
  HWND b = NewChild(u"B", 250, 0, 200, 150);
  HWND inside = CreateWindowExW(0, u"Static", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 60, 40, b,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(inside, nullptr);
  SendMessageW(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  ASSERT_EQ(Active(), a);
  ASSERT_EQ(GetActiveWindow(), frame_) << "the frame is active all along";
  struct Case {
    HWND clicked;
    HWND activated;
    HWND other;
  } cases[] = {{b, b, a}, {a, a, b}, {inside, b, a}};
  for (const Case& c : cases) {
    // The click lands in the middle of the window's client area.
    RECT client{};
    GetClientRect(c.clicked, &client);
    POINT middle{client.right / 2, client.bottom / 2};
    ClientToScreen(c.clicked, &middle);
    BwFeedClick(middle.x, middle.y);
    wintest::Pump();
    EXPECT_EQ(Active(), c.activated) << c.clicked;
    EXPECT_EQ(GetWindow(g_client, GW_CHILD), c.activated) << "on top";
    EXPECT_EQ(GetActiveWindow(), frame_);
    SendMessageW(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c.other), 0);
  }
}

// WM_CHILDACTIVATE goes to the window whose place changes without
// SWP_NOACTIVATE, and to no window inside it; a click inside an inactive
// child tells the child alone, not the window clicked within it.
TEST_F(Mdi, OnlyTheChildMovedOrClickedIsToldItIsActivated) {
  HWND a = NewChild(u"A", 0, 0, 200, 150);
  HWND b = NewChild(u"B", 250, 0, 200, 150);
  HWND lower = wintest::MakeChild(b, 0, 0, 60, 40);
  HWND inner = wintest::MakeChild(lower, 0, 0, 20, 20);
  HWND upper = wintest::MakeChild(b, 80, 0, 40, 40);
  ASSERT_TRUE(lower && inner && upper);
  ASSERT_EQ(GetWindow(b, GW_CHILD), upper) << "the newer window lies on top";
  SendMessageW(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  ASSERT_EQ(Active(), a);

  // Moved without activation: nothing changes hands.
  SetWindowPos(b, nullptr, 260, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Active(), a);
  // Moved with it: the child is told and activates itself.
  SetWindowPos(b, nullptr, 250, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(Active(), b);
  SendMessageW(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);

  // A window inside a child: told once, its own children not at all.
  wintest::Log().clear();
  SetWindowPos(lower, nullptr, 1, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  std::vector<wintest::Logged> told = wintest::LogOf(WM_CHILDACTIVATE);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].hwnd, lower);
  SetWindowPos(lower, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(inner, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Shown, a window that is no MDI child is not told either.
  HWND hidden = wintest::MakeChild(b, 0, 100, 20, 20, 0);
  wintest::Log().clear();
  ShowWindow(hidden, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(hidden));
  EXPECT_TRUE(wintest::LogOf(WM_CHILDACTIVATE).empty());
  ASSERT_EQ(Active(), a);

  // A click on the covered window inside the inactive child.
  wintest::Log().clear();
  POINT at{40, 30};
  ClientToScreen(lower, &at);
  BwFeedClick(at.x, at.y);
  wintest::Pump();
  EXPECT_EQ(Active(), b);
  EXPECT_TRUE(wintest::LogOf(WM_CHILDACTIVATE).empty());
}

TEST_F(Mdi, DestroyingTheLastChildLeavesTheFocusOnTheClient) {
  HWND a = NewChild(u"A");
  ASSERT_EQ(GetFocus(), a);
  SendMessageW(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(GetFocus(), g_client);
  EXPECT_EQ(Active(), nullptr);
  // With two, the focus goes on to the one that becomes active.
  HWND b = NewChild(u"B");
  HWND c = NewChild(u"C");
  ASSERT_EQ(GetFocus(), c);
  SendMessageW(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
  EXPECT_EQ(Active(), b);
  EXPECT_EQ(GetFocus(), b);
}

}  // namespace
