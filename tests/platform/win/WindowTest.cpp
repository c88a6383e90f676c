/*
 * Drives the window layer through its Win32 calls and checks return values, last errors, handles,
 * coordinates and the order of messages. Windows of the recording class write each message they
 * get to one shared log, which a test reads after the action it studies. Creating windows fills
 * that log too, so a test interested in one later action clears it first. A handler set by a test
 * can watch or answer messages from inside the procedure, while outside windows play the part of
 * windows owned by another process.
 */
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "WindowTestSupport.h"
#include "win/OutsideWindowHang.h"

namespace {

using wintest::Log;
using wintest::LogOf;
using wintest::MakeChild;
using wintest::MakeTopLevel;
using wintest::Pump;

class WindowsAndMessages : public wintest::WindowTest {};

TEST_F(WindowsAndMessages, CreateSendsNcCreateCreateSizeMoveInOrder) {
  // Style 0 leaves out WS_VISIBLE, so messages from showing and activating the window stay out of
  // the exact list expected below.
  HWND w = MakeTopLevel(10, 20, 200, 100, 0);
  ASSERT_TRUE(IsWindow(w));
  std::vector<UINT> order;
  for (const auto& l : Log()) {
    if (l.hwnd == w) order.push_back(l.message);
  }
  std::vector<UINT> expected{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
  EXPECT_EQ(order, expected);
  // The low word is the client width and the high word its height: 200 + 100 * 65536 = 6553800.
  // Without a border the client area is as large as the window.
  EXPECT_EQ(LogOf(WM_SIZE)[0].lParam, MAKELPARAM(200, 100));
}

TEST_F(WindowsAndMessages, CreateRefusedByWmCreateGivesNull) {
  // Only WM_CREATE is answered here; WM_NCCREATE still reaches the default procedure, which
  // accepts it, so creation gets as far as the refusal. The -1 makes CreateWindowExW tear the
  // window down again, which is why one WM_NCDESTROY is expected.
  wintest::SetHandler([](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_CREATE) return false;
    *r = -1;
    return true;
  });
  EXPECT_EQ(MakeTopLevel(0, 0, 10, 10), nullptr);
  EXPECT_EQ(LogOf(WM_NCDESTROY).size(), 1u);
}

TEST_F(WindowsAndMessages, BadClassesAndParentsAreRefusedWithTheirErrors) {
  EXPECT_EQ(
      CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  // The class is valid here, so the missing parent of a WS_CHILD window is the only reason left
  // for the failure.
  EXPECT_EQ(CreateWindowExW(0, wintest::RecordingClass(), u"", WS_CHILD, 0, 0, 1, 1, nullptr,
                            nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
  // The instance stays null, as in the recording class's own registration, so both names fall in
  // the same scope and collide. RecordingClass() was called above, so that class already exists.
  WNDCLASSEXW again{};
  again.cbSize = sizeof again;
  again.lpfnWndProc = DefWindowProcW;
  again.lpszClassName = u"bwtestwindow";  // names compare without case
  EXPECT_EQ(RegisterClassExW(&again), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

// Classes belong to the module instance that registered them: another
// instance registers the same name again and gets its own atom and
// procedure; a lookup by instance finds that instance's class first, then a
// CS_GLOBALCLASS one; unregistering one instance's class leaves the other's.
LRESULT FirstModuleProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }
// The test tells classes apart by the address of their procedure alone, so this stays a separate
// function although its body is the same.
LRESULT SecondModuleProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

TEST_F(WindowsAndMessages, ClassesAreRegisteredPerModuleInstance) {
  // Plain numbers cast to instance handles: what matters is that the three differ from each other
  // and from the null instance.
  HINSTANCE first = reinterpret_cast<HINSTANCE>(uintptr_t{0x51000000});
  HINSTANCE second = reinterpret_cast<HINSTANCE>(uintptr_t{0x52000000});
  HINSTANCE third = reinterpret_cast<HINSTANCE>(uintptr_t{0x53000000});
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = FirstModuleProc;
  wc.hInstance = first;
  wc.lpszClassName = u"PerInstanceClass";
  const ATOM firstAtom = RegisterClassExW(&wc);
  ASSERT_NE(firstAtom, 0);
  EXPECT_EQ(RegisterClassExW(&wc), 0);  // the same instance again
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  EXPECT_FALSE(GetClassInfoExW(second, u"PerInstanceClass", &info));

  // The second registration also changes the letter case of the name. The lookups below still find
  // it as "PerInstanceClass", so scope depends on the instance and not on spelling.
  wc.lpfnWndProc = SecondModuleProc;
  wc.hInstance = second;
  wc.lpszClassName = u"perinstanceclass";
  const ATOM secondAtom = RegisterClassExW(&wc);
  ASSERT_NE(secondAtom, 0);
  EXPECT_NE(secondAtom, firstAtom);
  ASSERT_TRUE(GetClassInfoExW(first, u"PerInstanceClass", &info));
  EXPECT_EQ(info.lpfnWndProc, &FirstModuleProc);
  ASSERT_TRUE(GetClassInfoExW(second, u"PerInstanceClass", &info));
  EXPECT_EQ(info.lpfnWndProc, &SecondModuleProc);

  // One class name is used for both windows, and the atom read back shows which registration each
  // window got. The windows are destroyed in the loop because a class cannot be unregistered while
  // a window of it exists.
  const struct {
    HINSTANCE instance;
    ATOM atom;
  } windows[] = {{first, firstAtom}, {second, secondAtom}};
  for (const auto& c : windows) {
    HWND w = CreateWindowExW(0, u"PerInstanceClass", u"", 0, 0, 0, 5, 5, nullptr, nullptr,
                             c.instance, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetClassLongPtrW(w, GCW_ATOM), c.atom);
    DestroyWindow(w);
  }

  // A global class is seen from an instance that has none of its own.
  wc.style = CS_GLOBALCLASS;
  wc.hInstance = third;
  wc.lpszClassName = u"PerInstanceGlobal";
  const ATOM globalAtom = RegisterClassExW(&wc);
  ASSERT_NE(globalAtom, 0);
  ASSERT_TRUE(GetClassInfoExW(first, u"PerInstanceGlobal", &info));
  // The structure still carries CS_GLOBALCLASS and SecondModuleProc from the step before. The name
  // is refused although this instance has no such class yet, because global names are shared
  // between instances.
  wc.hInstance = first;
  EXPECT_EQ(RegisterClassExW(&wc), 0);  // a second global class of the name
  wc.style = 0;
  wc.lpfnWndProc = FirstModuleProc;
  const ATOM localAtom = RegisterClassExW(&wc);  // a local one goes before it
  ASSERT_NE(localAtom, 0);
  // The local class hides the global one for its own instance only: the first instance now gets
  // FirstModuleProc, while the second has no local class and falls through to the global
  // SecondModuleProc.
  ASSERT_TRUE(GetClassInfoExW(first, u"PerInstanceGlobal", &info));
  EXPECT_EQ(info.lpfnWndProc, &FirstModuleProc);
  ASSERT_TRUE(GetClassInfoExW(second, u"PerInstanceGlobal", &info));
  EXPECT_EQ(info.lpfnWndProc, &SecondModuleProc);

  // The third instance registered only the global name, so this call finds nothing to remove and
  // must leave the other two registrations alone.
  EXPECT_FALSE(UnregisterClassW(u"PerInstanceClass", third));
  EXPECT_TRUE(UnregisterClassW(u"PerInstanceClass", first));
  EXPECT_FALSE(GetClassInfoExW(first, u"PerInstanceClass", &info));
  ASSERT_TRUE(GetClassInfoExW(second, u"PerInstanceClass", &info));
  EXPECT_EQ(info.lpfnWndProc, &SecondModuleProc);
  EXPECT_TRUE(UnregisterClassW(u"PerInstanceClass", second));
  // The first instance removes its local class and the third, which registered the global one,
  // removes that. Each needs its own call, and only after both is the name gone.
  EXPECT_TRUE(UnregisterClassW(u"PerInstanceGlobal", first));
  EXPECT_TRUE(UnregisterClassW(u"PerInstanceGlobal", third));
  EXPECT_FALSE(GetClassInfoExW(third, u"PerInstanceGlobal", &info));
}

TEST_F(WindowsAndMessages, HandlesAre32BitAndStaleHandlesAreRefused) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  uintptr_t value = reinterpret_cast<uintptr_t>(w);
  // Values up to 0xFFFF are kept clear of atoms and special handles such as HWND_BROADCAST. With
  // the top bit clear as well, a handle cut to 32 bits widens to the same 64-bit value whether it
  // is treated as signed or unsigned.
  EXPECT_GT(value, 0xFFFFu);
  EXPECT_LT(value, 0x80000000u);
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
  // The new window must not take over the handle just freed; otherwise the old value would pass
  // IsWindow and messages meant for the dead window would reach this one.
  HWND again = MakeTopLevel(0, 0, 10, 10);
  EXPECT_NE(again, w);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageW(w, WM_USER, 0, 0));
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(0x12345678)));
}

// A refused post queues nothing and says why; other messages and the posts
// after the planned failures go through.
TEST_F(WindowsAndMessages, APlannedPostFailureQueuesNothing) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  // The destructor clears the plan when the test's scope ends, so a failure not yet used up cannot
  // hit a post in a later test.
  struct Restore {
    ~Restore() { BwFailPostedMessages(0, 0); }
  } restore;
  // The plan covers one post of WM_USER. The post of WM_USER + 1 passes and does not use it up,
  // the first WM_USER is refused, and the second goes through.
  BwFailPostedMessages(WM_USER, 1);
  EXPECT_TRUE(PostMessageW(w, WM_USER + 1, 0, 0));
  EXPECT_FALSE(PostMessageW(w, WM_USER, 1, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  EXPECT_TRUE(PostMessageW(w, WM_USER, 2, 0));
  std::vector<std::pair<UINT, WPARAM>> queued;
  MSG msg;
  // Messages are taken straight from the queue and not dispatched. The wParam values tell the
  // posts apart: 0 and 2 are found, while the refused 1 is missing.
  while (PeekMessageW(&msg, w, WM_USER, WM_USER + 1, PM_REMOVE)) {
    queued.emplace_back(msg.message, msg.wParam);
  }
  EXPECT_EQ(queued, (std::vector<std::pair<UINT, WPARAM>>{{WM_USER + 1, 0}, {WM_USER, 2}}));
  DestroyWindow(w);
}

TEST_F(WindowsAndMessages, SendMessageRunsTheProcedureBeforeReturning) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  Log().clear();
  // The handler doubles wParam, so the 42 returned for 21 can only come from the procedure's
  // result. Nothing pumps messages in this test, which shows the send does not go through the
  // queue.
  wintest::SetHandler([](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    if (m != WM_USER + 1) return false;
    *r = static_cast<LRESULT>(wp * 2);
    return true;
  });
  EXPECT_EQ(SendMessageW(w, WM_USER + 1, 21, 0), 42);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].message, WM_USER + 1u);
}

TEST_F(WindowsAndMessages, PostedMessagesArriveInOrderAfterPump) {
  HWND w = MakeTopLevel(0, 0, 10, 10, 0);
  Log().clear();
  for (int i = 0; i < 5; ++i) PostMessageW(w, WM_USER, i, 0);
  // A thread message has no window. DispatchMessageW hands it to no procedure, so it shows up in
  // the loop below but not in the log.
  PostThreadMessageW(GetCurrentThreadId(), WM_USER + 7, 0, 0);
  // Posting only queues: no procedure has run until the loop dispatches.
  EXPECT_TRUE(Log().empty());
  std::vector<WPARAM> seen;
  MSG msg;
  bool threadMessageSeen = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.hwnd == nullptr && msg.message == WM_USER + 7) threadMessageSeen = true;
    if (msg.message == WM_USER) seen.push_back(msg.wParam);
    DispatchMessageW(&msg);
  }
  EXPECT_EQ(seen, (std::vector<WPARAM>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(threadMessageSeen);
  EXPECT_EQ(LogOf(WM_USER).size(), 5u);
}

TEST_F(WindowsAndMessages, PostedMessageToDestroyedWindowIsDropped) {
  HWND a = MakeTopLevel(0, 0, 10, 10, 0);
  HWND b = MakeTopLevel(0, 0, 10, 10, 0);
  PostMessageW(a, WM_USER, 1, 0);
  PostMessageW(b, WM_USER, 2, 0);
  // Destroying the window takes its queued message with it. The message for b stays, though it was
  // posted later to the same thread's queue.
  DestroyWindow(a);
  Log().clear();
  Pump();
  auto user = LogOf(WM_USER);
  ASSERT_EQ(user.size(), 1u);
  EXPECT_EQ(user[0].hwnd, b);
}

TEST_F(WindowsAndMessages, PeekWithFilterLeavesOtherMessages) {
  // The window is hidden, so no paint message waits for it and the last peek can expect an empty
  // queue.
  HWND w = MakeTopLevel(0, 0, 10, 10, 0);
  PostMessageW(w, WM_USER, 1, 0);
  PostMessageW(w, WM_USER + 5, 2, 0);
  MSG msg;
  // Equal lower and upper bounds select a single message number, so the later post is taken out
  // ahead of the earlier one.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 5, WM_USER + 5, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  // PM_NOREMOVE leaves the message in place, so the next call must return the same one.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowsAndMessages, GetMessageAnswersZeroForQuit) {
  MakeTopLevel(0, 0, 10, 10, 0);
  PostQuitMessage(3);
  MSG msg;
  // Zero is the answer that ends an ordinary message loop; the exit code 3 travels in wParam.
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WindowsAndMessages, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  HWND parent = MakeTopLevel(0, 0, 100, 100);
  HWND child = MakeChild(parent, 0, 0, 50, 50);
  HWND grandchild = MakeChild(child, 0, 0, 10, 10);
  Log().clear();
  DestroyWindow(parent);
  std::vector<HWND> destroy, ncdestroy;
  for (const auto& l : LogOf(WM_DESTROY)) destroy.push_back(l.hwnd);
  for (const auto& l : LogOf(WM_NCDESTROY)) ncdestroy.push_back(l.hwnd);
  // WM_DESTROY goes down the tree while the children still exist, and WM_NCDESTROY comes back up,
  // so each window's last message follows those of its children.
  EXPECT_EQ(destroy, (std::vector<HWND>{parent, child, grandchild}));
  EXPECT_EQ(ncdestroy, (std::vector<HWND>{grandchild, child, parent}));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
}

// A procedure that destroys a window already told of its destruction (a
// sibling, or itself) while its parent is destroyed adds no second
// WM_DESTROY and no second WM_NCDESTROY.
TEST_F(WindowsAndMessages, DestroyInsideAParentsDestroyIsNotRepeated) {
  HWND parent = MakeTopLevel(0, 0, 100, 100);
  HWND first = MakeChild(parent, 0, 0, 10, 10);
  HWND second = MakeChild(parent, 20, 0, 10, 10);  // on top: told first
  // This runs inside DestroyWindow(parent). By the time first is told, second has already had its
  // WM_DESTROY, so both nested calls name windows whose destruction is under way. Returning false
  // leaves the default handling in place.
  wintest::SetHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_DESTROY && hwnd == first) {
      DestroyWindow(second);
      DestroyWindow(first);
    }
    return false;
  });
  Log().clear();
  DestroyWindow(parent);
  // The handler refers to local variables, so it is removed before they go out of scope.
  wintest::SetHandler(nullptr);
  for (UINT message : {WM_DESTROY, WM_NCDESTROY}) {
    for (HWND w : {parent, first, second}) {
      auto log = LogOf(message);
      // Counting per window catches both faults: a repeated message gives 2 and a lost one gives
      // 0.
      EXPECT_EQ(std::count_if(log.begin(), log.end(), [w](const auto& l) { return l.hwnd == w; }),
                1)
          << message;
    }
  }
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
}

// A visible window is hidden before it is destroyed, as the system does: a
// focused child gives the focus back to its parent, and the window is no
// longer visible when WM_DESTROY comes.
TEST_F(WindowsAndMessages, DestroyHidesTheWindowFirstAndTheFocusGoesToTheParent) {
  HWND parent = MakeTopLevel(0, 0, 100, 100);
  HWND child = MakeChild(parent, 0, 0, 50, 50);
  SetFocus(child);
  ASSERT_EQ(GetFocus(), child);
  // Starts as true so that the check passes only if WM_DESTROY really arrived and found the child
  // hidden.
  bool visibleInDestroy = true;
  wintest::SetHandler([&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message == WM_DESTROY && hwnd == child) visibleInDestroy = IsWindowVisible(child);
    return false;
  });
  Log().clear();
  DestroyWindow(child);
  wintest::SetHandler(nullptr);
  EXPECT_FALSE(visibleInDestroy);
  EXPECT_EQ(GetFocus(), parent);
  // Hiding during destruction is announced like any other hide: one WM_SHOWWINDOW with FALSE in
  // wParam.
  ASSERT_EQ(LogOf(WM_SHOWWINDOW).size(), 1u);
  EXPECT_EQ(LogOf(WM_SHOWWINDOW)[0].wParam, static_cast<WPARAM>(FALSE));
  ASSERT_EQ(LogOf(WM_KILLFOCUS).size(), 1u);
  EXPECT_EQ(LogOf(WM_KILLFOCUS)[0].hwnd, child);
}

// Hiding or destroying the active window activates another, as the system
// does: its owner when it can take it, else the topmost visible enabled
// window; with none left nothing is active.
TEST_F(WindowsAndMessages, HidingOrDestroyingTheActiveWindowActivatesAnother) {
  HWND owner = MakeTopLevel(0, 0, 100, 100);
  HWND other = MakeTopLevel(200, 0, 100, 100);
  HWND popup = CreateWindowExW(0, wintest::RecordingClass(), u"p", WS_POPUP | WS_VISIBLE, 0, 0, 10,
                               10, owner, nullptr, nullptr, nullptr);
  ASSERT_EQ(GetActiveWindow(), popup);
  // The owner is preferred here although other was created after it.
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
  ShowWindow(owner, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(GetFocus(), other);
  // The owner still exists but was hidden above, so it cannot take the activation, and both the
  // active window and the focus become null.
  DestroyWindow(other);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowsAndMessages, DestroyingAnOwnerDestroysOwnedPopupsFirst) {
  HWND owner = MakeTopLevel(0, 0, 100, 100);
  // Without WS_CHILD the parent argument names an owner. The popup is therefore no part of the
  // owner's child tree, yet it must go before the owner does.
  HWND popup = CreateWindowExW(0, wintest::RecordingClass(), u"p", WS_POPUP, 0, 0, 10, 10, owner,
                               nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  Log().clear();
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(popup));
  ASSERT_FALSE(LogOf(WM_DESTROY).empty());
  EXPECT_EQ(LogOf(WM_DESTROY)[0].hwnd, popup);
}

TEST_F(WindowsAndMessages, CoordinatesFollowTheTree) {
  HWND top = CreateWindowExW(0, wintest::RecordingClass(), u"t", WS_VISIBLE | WS_BORDER, 100, 50,
                             300, 200, nullptr, nullptr, nullptr, nullptr);
  HWND child = MakeChild(top, 10, 20, 100, 80);
  RECT client;
  GetClientRect(top, &client);
  // The border takes one pixel on each side: 300 - 2 = 298 and 200 - 2 = 198.
  EXPECT_EQ(client.right, 298);
  EXPECT_EQ(client.bottom, 198);
  POINT p{0, 0};
  ClientToScreen(child, &p);
  // Screen position is the window's corner, plus its border, plus the child's offset in the client
  // area: x is 111 and y is 71.
  EXPECT_EQ(p.x, 100 + 1 + 10);
  EXPECT_EQ(p.y, 50 + 1 + 20);
  // The parent's client area starts at (101, 51) on the screen, so (111, 71) maps back to the
  // child's offset (10, 20).
  ScreenToClient(top, &p);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  POINT q{5, 5};
  // Mapping between two windows adds the child's offset directly: (5 + 10, 5 + 20) gives (15, 25).
  MapWindowPoints(child, top, &q, 1);
  EXPECT_EQ(q.x, 15);
  EXPECT_EQ(q.y, 25);
  RECT wr;
  GetWindowRect(child, &wr);
  EXPECT_EQ(wr.left, 111);
  EXPECT_EQ(wr.right, 211);
  // A child is moved in its parent's client coordinates, while GetWindowRect answers in screen
  // ones: the left edge is 101 + 30 = 131 and the bottom is 51 + 40 + 70 = 161.
  MoveWindow(child, 30, 40, 60, 70, TRUE);
  GetWindowRect(child, &wr);
  EXPECT_EQ(wr.left, 131);
  EXPECT_EQ(wr.bottom, 50 + 1 + 40 + 70);
  EXPECT_EQ(LogOf(WM_SIZE).back().lParam, MAKELPARAM(60, 70));
}

TEST_F(WindowsAndMessages, WindowFromPointFindsTopmostVisibleEnabledChild) {
  HWND top = MakeTopLevel(0, 0, 200, 200);
  HWND a = MakeChild(top, 0, 0, 100, 100);
  HWND b = MakeChild(top, 50, 50, 100, 100);  // created later: above a
  HWND hidden = MakeChild(top, 150, 150, 40, 40, 0);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), a);
  // The point lies in both children, as a spans 0 to 99 and b spans 50 to 149, so the order in
  // depth decides. Once b is disabled below, the same point falls through to a.
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), b);
  // The hidden child covers this point but is passed over, which leaves the parent.
  EXPECT_EQ(WindowFromPoint(POINT{160, 160}), top);
  EnableWindow(b, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), a);
  EXPECT_EQ(WindowFromPoint(POINT{500, 500}), nullptr);
  (void)hidden;
}

TEST_F(WindowsAndMessages, WindowLongsPropsAndText) {
  HWND w = MakeTopLevel(0, 0, 10, 10);
  // The setter returns the previous value, which is 0 for a new window.
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 1234);
  // Offsets from 0 upward address the class's 16 extra bytes. A LONG takes four of them, so this
  // one fills bytes 4 to 7 and the last valid offset would be 12.
  SetWindowLongW(w, 4, 77);
  EXPECT_EQ(GetWindowLongW(w, 4), 77);
  EXPECT_EQ(GetWindowLongW(w, 16), 0);  // past the 16 extra bytes
  EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & static_cast<LONG>(WS_VISIBLE));
  int value = 5;
  // A property holds the pointer itself. Its name is matched without regard to case, and removing
  // it hands the pointer back.
  SetPropW(w, u"Owner", &value);
  EXPECT_EQ(GetPropW(w, u"OWNER"), &value);
  EXPECT_EQ(RemovePropW(w, u"owner"), &value);
  EXPECT_EQ(GetPropW(w, u"Owner"), nullptr);
  SetWindowTextW(w, u"図形");
  WCHAR text[8];
  // The count is in characters and leaves out the terminator.
  EXPECT_EQ(GetWindowTextW(w, text, 8), 2);
  EXPECT_EQ(std::u16string(text), u"図形");
}

TEST_F(WindowsAndMessages, RegisteredMessagesAreSharedByNameWithoutCase) {
  UINT a = RegisterWindowMessageW(u"BW_WM_MOSUE_ENTERED");
  UINT b = RegisterWindowMessageA("bw_wm_mosue_entered");
  UINT c = RegisterWindowMessageW(u"BW_WM_MOUSE_EXITED");
  // Registered messages are numbered from 0xC000 up, clear of the WM_USER and WM_APP ranges. The
  // wide and narrow calls share one table of names, so a and b are equal.
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

TEST_F(WindowsAndMessages, FocusAndActivationSendTheirMessages) {
  HWND a = MakeTopLevel(0, 0, 50, 50);
  HWND b = MakeTopLevel(100, 0, 50, 50);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  HWND child = MakeChild(a, 0, 0, 10, 10);
  Log().clear();
  // Focusing a child of an inactive top-level window has to activate that window first, so one
  // call moves both the activation and the focus.
  SetFocus(child);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), child);
  std::vector<std::pair<HWND, UINT>> seen;
  for (const auto& l : Log()) {
    if (l.message == WM_ACTIVATE || l.message == WM_SETFOCUS || l.message == WM_KILLFOCUS)
      seen.emplace_back(l.hwnd, l.message);
  }
  // Window b is deactivated and loses the focus. Then a is activated and its default handling of
  // WM_ACTIVATE takes the focus, which a gives up to the child at once. Hence a gets both
  // WM_SETFOCUS and WM_KILLFOCUS.
  std::vector<std::pair<HWND, UINT>> expected{{b, WM_ACTIVATE},  {b, WM_KILLFOCUS},
                                              {a, WM_ACTIVATE},  {a, WM_SETFOCUS},
                                              {a, WM_KILLFOCUS}, {child, WM_SETFOCUS}};
  EXPECT_EQ(seen, expected);
  DestroyWindow(child);
  EXPECT_EQ(GetFocus(), a);  // hidden first: the focus went to the parent
}

TEST_F(WindowsAndMessages, CaptureChangeIsReported) {
  HWND a = MakeTopLevel(0, 0, 50, 50);
  HWND b = MakeTopLevel(100, 0, 50, 50);
  SetCapture(a);
  Log().clear();
  // The call returns the previous holder, and it is the window losing the capture that gets
  // WM_CAPTURECHANGED. Releasing the capture below tells b in the same way.
  EXPECT_EQ(SetCapture(b), a);
  ASSERT_EQ(LogOf(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(LogOf(WM_CAPTURECHANGED)[0].hwnd, a);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(LogOf(WM_CAPTURECHANGED).back().hwnd, b);
}

}  // namespace

namespace {

class FindingWindows : public wintest::WindowTest {};

TEST_F(FindingWindows, FindWindowMatchesClassAndTitleOfTopLevelWindowsOnly) {
  HWND top = wintest::MakeTopLevel(0, 0, 50, 50);
  SetWindowTextW(top, u"Wanted title");
  HWND child = wintest::MakeChild(top, 0, 0, 10, 10);
  SetWindowTextW(child, u"Child title");
  const LPCWSTR cls = wintest::RecordingClass();
  EXPECT_EQ(FindWindowW(cls, u"Wanted title"), top);
  // A null class or title matches any value, while a given one must match; both must hold when
  // both are given.
  EXPECT_EQ(FindWindowW(nullptr, u"Wanted title"), top);
  EXPECT_EQ(FindWindowW(cls, nullptr), top);
  EXPECT_EQ(FindWindowW(cls, u"Other title"), nullptr);
  EXPECT_EQ(FindWindowW(u"NoSuchClass", u"Wanted title"), nullptr);
  // The child has this very title and class but is not a top-level window, so the search does not
  // reach it.
  EXPECT_EQ(FindWindowW(cls, u"Child title"), nullptr);
  DestroyWindow(top);
  EXPECT_EQ(FindWindowW(cls, u"Wanted title"), nullptr);
}

TEST_F(FindingWindows, AnOutsideWindowBelongsToItsProcessAndSendsCopyData) {
  HWND receiver = wintest::MakeTopLevel(0, 0, 50, 50);
  HWND own = wintest::MakeTopLevel(0, 0, 10, 10);
  // The window reports the process number it was given, yet it lives on this thread: the thread
  // query returns the current one. Process number 0 is refused with a null window.
  HWND outside = BwCreateOutsideWindow(4242);
  ASSERT_NE(outside, nullptr);
  DWORD process = 0;
  EXPECT_EQ(GetWindowThreadProcessId(outside, &process), GetCurrentThreadId());
  EXPECT_EQ(process, 4242u);
  GetWindowThreadProcessId(own, &process);
  EXPECT_EQ(process, static_cast<DWORD>(getpid()));
  EXPECT_EQ(BwCreateOutsideWindow(0), nullptr);

  const char block[] = "data";
  // The size is 5, as it counts the terminator. The log keeps only the address of this structure,
  // so the check below compares pointers, and the structure must live until the send returns.
  COPYDATASTRUCT data{2003, sizeof block, const_cast<char*>(block)};
  SendMessageW(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(outside),
               reinterpret_cast<LPARAM>(&data));
  const std::vector<wintest::Logged> copies = LogOf(WM_COPYDATA);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].hwnd, receiver);
  EXPECT_EQ(copies[0].wParam, reinterpret_cast<WPARAM>(outside));
  EXPECT_EQ(copies[0].lParam, reinterpret_cast<LPARAM>(&data));
  EXPECT_TRUE(DestroyWindow(outside));
  EXPECT_FALSE(GetWindowThreadProcessId(outside, &process));
  DestroyWindow(own);
  DestroyWindow(receiver);
}

// An outside window with a procedure of its own receives what is sent to
// it; a send with a time-out answers through its result and fails for a
// dead window.
TEST_F(FindingWindows, AnOutsideWindowAnswersThroughItsOwnProcedure) {
  // A lambda used as a WNDPROC cannot capture, so the list is static. It is cleared first because
  // it outlives the test and would keep entries when the test is repeated in one process.
  static std::vector<UINT> received;
  received.clear();
  const WNDPROC proc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_USER + 7) {
      received.push_back(static_cast<UINT>(wParam));
      return 99;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  };
  HWND outside = BwCreateOutsideWindow(4243, proc);
  ASSERT_NE(outside, nullptr);
  DWORD_PTR answer = 0;
  // The return value only says whether the send succeeded; what the procedure returned, 99, comes
  // through the last argument.
  EXPECT_NE(SendMessageTimeoutW(outside, WM_USER + 7, 5, 0, SMTO_ABORTIFHUNG, 100, &answer), 0);
  EXPECT_EQ(answer, 99u);
  EXPECT_EQ(received, std::vector<UINT>{5});
  DestroyWindow(outside);
  // Clearing the last error makes sure the value read below was set by the failing send.
  SetLastError(0);
  EXPECT_EQ(SendMessageTimeoutW(outside, WM_USER + 7, 6, 0, SMTO_ABORTIFHUNG, 100, &answer), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(received.size(), 1u);
}

// A send with a time-out to an outside window whose program hangs gives up
// without running its procedure; once the program answers again the send
// goes through. A window of this program cannot be marked hung.
TEST_F(FindingWindows, ASendToAHungOutsideWindowRunsOutOfTime) {
  static std::vector<UINT> received;
  received.clear();
  const WNDPROC proc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_USER + 8) received.push_back(static_cast<UINT>(wParam));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  };
  HWND outside = BwCreateOutsideWindow(4244, proc);
  ASSERT_NE(outside, nullptr);
  // While marked hung, the window is still valid: the send fails with ERROR_TIMEOUT and not with
  // the invalid-handle error of a destroyed window.
  BwSetOutsideWindowHung(outside, true);
  DWORD_PTR answer = 0;
  SetLastError(0);
  EXPECT_EQ(SendMessageTimeoutW(outside, WM_USER + 8, 1, 0, SMTO_ABORTIFHUNG, 100, &answer), 0);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_TRUE(received.empty());
  BwSetOutsideWindowHung(outside, false);
  EXPECT_NE(SendMessageTimeoutW(outside, WM_USER + 8, 2, 0, SMTO_ABORTIFHUNG, 100, &answer), 0);
  // Only the second value is there, so the send that timed out was dropped and not delivered late.
  EXPECT_EQ(received, std::vector<UINT>{2});
  DestroyWindow(outside);

  HWND own = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
  // The mark has no effect on a window of this program, so the send below succeeds. The success is
  // read from the return value, since WM_NULL itself answers 0.
  BwSetOutsideWindowHung(own, true);
  EXPECT_NE(SendMessageTimeoutW(own, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &answer), 0);
  DestroyWindow(own);
}

}  // namespace

namespace {

// A child of the desktop window is a window of its own placed in screen
// coordinates: it keeps its child style, has no parent, and showing it takes
// neither the activation nor the focus from the window that has them.
TEST_F(WindowsAndMessages, ChildrenOfTheDesktopAreTopMostWindowsOfTheScreen) {
  HWND desktop = GetDesktopWindow();
  ASSERT_NE(desktop, nullptr);
  // The desktop handle can be passed as a parent but does not count as a window itself.
  EXPECT_FALSE(IsWindow(desktop));
  HWND active = MakeTopLevel(0, 0, 100, 100, WS_VISIBLE);
  SetFocus(active);
  // The style contains WS_CHILD but not WS_VISIBLE, so the window stays hidden until SetWindowPos
  // shows it.
  HWND list = CreateWindowExW(0x80, wintest::RecordingClass(), u"", 0x46000000, 30, 40, 50, 60,
                              desktop, nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(list, GWL_STYLE)) & WS_CHILD, WS_CHILD);
  EXPECT_EQ(GetParent(list), nullptr);
  // Position and size are screen coordinates here: 300 + 80 gives the right edge 380 and 200 + 90
  // the bottom 290. SWP_NOACTIVATE lets the window appear without disturbing the active one.
  SetWindowPos(list, HWND_TOPMOST, 300, 200, 80, 90, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  RECT window{};
  GetWindowRect(list, &window);
  EXPECT_EQ(window.left, 300);
  EXPECT_EQ(window.top, 200);
  EXPECT_EQ(window.right, 380);
  EXPECT_EQ(window.bottom, 290);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  EXPECT_EQ(origin.x, 300);
  EXPECT_EQ(origin.y, 200);
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(GetFocus(), active);
  // A window of the screen is found at its place above the others.
  EXPECT_EQ(WindowFromPoint(POINT{310, 210}), list);
  DestroyWindow(list);
  DestroyWindow(active);
}

// SetWindowLong on GWL_STYLE or GWL_EXSTYLE tells the window before
// (WM_STYLECHANGING, whose new style the window may alter) and after the
// change (WM_STYLECHANGED), the index in wParam and both styles in lParam;
// other indexes send neither.
TEST_F(WindowsAndMessages, StyleChangesAreAnnouncedBeforeAndAfter) {
  HWND w = MakeTopLevel(0, 0, 50, 50, 0);
  std::vector<std::pair<UINT, STYLESTRUCT>> seen;
  wintest::SetHandler([&seen](HWND, UINT m, WPARAM wParam, LPARAM lParam, LRESULT* r) {
    if (m != WM_STYLECHANGING && m != WM_STYLECHANGED) return false;
    auto* change = reinterpret_cast<STYLESTRUCT*>(lParam);
    EXPECT_EQ(wParam, static_cast<WPARAM>(GWL_STYLE));
    // The structure is copied before it is altered, so the first entry keeps the style that was
    // asked for.
    seen.emplace_back(m, *change);
    // The window keeps bit 0x1 out of its style.
    if (m == WM_STYLECHANGING) change->styleNew &= ~DWORD{1};
    *r = 0;
    return true;
  });
  const DWORD before = static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
  // The call returns the style from before the change. Of the requested bits 0x3 the handler
  // strips 0x1, so 0x2 is what WM_STYLECHANGED reports and what is stored.
  EXPECT_EQ(static_cast<DWORD>(SetWindowLongW(w, GWL_STYLE, static_cast<LONG>(before | 0x3))),
            before);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, WM_STYLECHANGING);
  EXPECT_EQ(seen[0].second.styleOld, before);
  EXPECT_EQ(seen[0].second.styleNew, before | 0x3);
  EXPECT_EQ(seen[1].first, WM_STYLECHANGED);
  EXPECT_EQ(seen[1].second.styleNew, before | 0x2);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)), before | 0x2);
  // User data is not a style, so the count of announcements stays at two.
  SetWindowLongPtrW(w, GWLP_USERDATA, 5);
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
