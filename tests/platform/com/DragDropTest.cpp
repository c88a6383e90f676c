/*
 * Plays scripted mouse and key input through DoDragDrop and checks which drop target is told what,
 * and which effect comes back. DoDragDrop runs its own message loop and returns on a drop or
 * cancel, so a test registers its targets, presses the button and queues the remaining input
 * before calling it. Both targets write to one log, which shows the order of calls across windows.
 * Further tests cover registration, reference counts, cursors and the choice of effect by keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataObjectTestSupport.h"
#include "ProcessStateGuard.h"
#include "com/DragDrop.h"
#include "win/Windows.h"

namespace {

using Log = std::vector<std::string>;

std::string PointText(POINTL p) {
  return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// Records its calls and answers a fixed effect.
class RecordingTarget final : public IDropTarget {
 public:
  // The log is borrowed and shared between targets, so it must outlive them.
  RecordingTarget(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
  DWORD answer = DROPEFFECT_NONE;
  DWORD lastKeyState = 0;
  // Starts at 1 for the fixture's own hold. Release just counts and does not delete, since the
  // targets are fixture members; tests read the count to see who holds a reference.
  ULONG refs = 1;

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override {
    EXPECT_NE(data, nullptr);
    return Answer("DragEnter", keyState, point, effect);
  }
  HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override {
    return Answer("DragOver", keyState, point, effect);
  }
  HRESULT DragLeave() override {
    log_->push_back(name_ + " DragLeave");
    return S_OK;
  }
  HRESULT Drop(IDataObject*, DWORD keyState, POINTL point, DWORD* effect) override {
    return Answer("Drop", keyState, point, effect);
  }

 private:
  // Overwrites the offered effect with the fixed answer, even one the source does not allow.
  // Limiting it is left to DoDragDrop, which is what the first test relies on.
  HRESULT Answer(const char* call, DWORD keyState, POINTL point, DWORD* effect) {
    log_->push_back(name_ + " " + call + " " + PointText(point));
    // Holds the state of the latest call, so after a drop it tells which keys were down at that
    // moment.
    lastKeyState = keyState;
    *effect = answer;
    return S_OK;
  }
  std::string name_;
  Log* log_;
};

// Drops when the left button is released, cancels on Escape.
class ButtonDropSource final : public IDropSource {
 public:
  std::vector<DWORD> feedback;

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed counts, as the source is a fixture member whose lifetime does not depend on references.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
    // Escape is tested first, so it cancels even when the button is released at the same time.
    if (escapePressed) return DRAGDROP_S_CANCEL;
    return (keyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    // Keeps the effect shown to the user at each step, after it has been limited to what the
    // source allows.
    feedback.push_back(effect);
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
};

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class DragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts without windows or pressed keys left by an earlier test, and must precede the
    // creation of new windows.
    state_.Reset(BwResetWindows).Reset(BwResetInput);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainWindowProc;
    wc.lpszClassName = u"BwDragDropTestWindow";
    RegisterClassExW(&wc);
    // The windows cover x from 100 to 199 and from 300 to 399, both with y from 100 to 199. The
    // coordinates in the tests pick a window by these ranges.
    first = MakeWindow(100);
    second = MakeWindow(300);
    // A registration keeps a pointer to its target, so it has to be revoked while the target
    // exists.
    state_.AtEnd([this] {
      RevokeDragDrop(first);
      RevokeDragDrop(second);
    });
  }
  // Runs the revocations now. Members are destroyed in reverse order, so a and b would be gone
  // before state_ itself.
  void TearDown() override { state_.Release(); }

  static HWND MakeWindow(int left) {
    // A popup without a border, so its client area starts at the window's corner and child
    // positions add directly to it.
    return CreateWindowExW(0, u"BwDragDropTestWindow", u"", WS_POPUP | WS_VISIBLE, left, 100, 100,
                           100, nullptr, nullptr, nullptr, nullptr);
  }

  // Presses the left button at (x, y) and takes the messages, as the window
  // that starts a drag has.
  static void PressAt(int x, int y) {
    // Emptying the queue afterwards means that DoDragDrop starts with the button already down and
    // sees just the input queued later.
    BwFeedMouseMove(x, y);
    BwFeedMouseButton(VK_LBUTTON, true);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  HWND first = nullptr;
  HWND second = nullptr;
  testsupport::ProcessStateGuard state_;
  Log log;
  // Members, so that they outlive their registrations.
  RecordingTarget a{"A", &log};
  RecordingTarget b{"B", &log};
  comtest::TestDataObject data;
  ButtonDropSource source;
};

TEST_F(DragDrop, DragOverTwoTargetsLeavesTheFirstAndDropsOnTheSecond) {
  a.answer = DROPEFFECT_MOVE;
  b.answer = DROPEFFECT_COPY | DROPEFFECT_LINK;
  ASSERT_EQ(RegisterDragDrop(first, &a), S_OK);
  ASSERT_EQ(RegisterDragDrop(second, &b), S_OK);
  PressAt(120, 120);
  // The whole gesture is queued beforehand: a move inside the first window, a jump into the
  // second, a move there, then the release.
  BwFeedMouseMove(130, 130);
  BwFeedMouseMove(320, 120);
  BwFeedMouseMove(330, 130);
  BwFeedMouseButton(VK_LBUTTON, false);

  // No valid effect is 99, so a call that leaves the variable alone is noticed.
  DWORD effect = 99;
  EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect),
            DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);  // B's answer, without the link it may not give
  const Log expected = {
      "A DragEnter (120,120)", "A DragOver (130,130)", "A DragLeave",
      "B DragEnter (320,120)", "B DragOver (330,130)", "B Drop (330,130)",
  };
  EXPECT_EQ(log, expected);
  // One entry for each DragEnter and DragOver, none for DragLeave or Drop. B's copy and link
  // already appear as copy, because link is not allowed.
  const std::vector<DWORD> feedback = {DROPEFFECT_MOVE, DROPEFFECT_MOVE, DROPEFFECT_COPY,
                                       DROPEFFECT_COPY};
  EXPECT_EQ(source.feedback, feedback);
  // The drop reports the keys after the release, so the left button is no longer set.
  EXPECT_EQ(b.lastKeyState & MK_LBUTTON, 0u);
}

TEST_F(DragDrop, AnExternalLockHoldsAReferenceUntilUnlocked) {
  // The first TRUE asks for a lock and FALSE takes it back, so the count goes from 1 to 2 and back
  // to 1.
  ASSERT_EQ(CoLockObjectExternal(&a, TRUE, TRUE), S_OK);
  EXPECT_EQ(a.refs, 2u);
  ASSERT_EQ(CoLockObjectExternal(&a, FALSE, TRUE), S_OK);
  EXPECT_EQ(a.refs, 1u);
  EXPECT_EQ(CoLockObjectExternal(nullptr, TRUE, TRUE), E_INVALIDARG);
}

TEST_F(DragDrop, EscapeCancelsWithDragLeave) {
  a.answer = DROPEFFECT_MOVE;
  ASSERT_EQ(RegisterDragDrop(first, &a), S_OK);
  PressAt(120, 120);
  BwFeedMouseMove(140, 150);
  BwFeedKey(VK_ESCAPE, true);
  BwFeedMouseButton(VK_LBUTTON, false);  // never reached

  DWORD effect = 99;
  EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_MOVE, &effect), DRAGDROP_S_CANCEL);
  // A cancelled drag must overwrite the caller's effect, so that a source does not delete data as
  // if it had been moved.
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  const Log expected = {"A DragEnter (120,120)", "A DragOver (140,150)", "A DragLeave"};
  EXPECT_EQ(log, expected);
}

TEST_F(DragDrop, TargetAnsweringNoneGetsDragLeaveInsteadOfDrop) {
  a.answer = DROPEFFECT_NONE;
  ASSERT_EQ(RegisterDragDrop(first, &a), S_OK);
  PressAt(120, 120);
  BwFeedMouseButton(VK_LBUTTON, false);
  DWORD effect = 99;
  // The source's decision to drop is still the return value, although no target took the data.
  // Callers have to look at the effect as well.
  EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  const Log expected = {"A DragEnter (120,120)", "A DragLeave"};
  EXPECT_EQ(log, expected);
}

TEST_F(DragDrop, ASourceAskingForDefaultCursorsGetsNoDropOnlyWhereNoTargetTakesTheData) {
  const HCURSOR noDrop = LoadCursorW(nullptr, IDC_NO);
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(noDrop, arrow);
  // The cursor outlives the test, so the one found at the start is put back.
  state_.AtEnd([before = GetCursor()] { SetCursor(before); });
  struct Case {
    DWORD answer;
    HCURSOR shown;
  };
  for (const Case& c : {Case{DROPEFFECT_NONE, noDrop}, Case{DROPEFFECT_COPY, arrow}}) {
    SCOPED_TRACE(c.answer);
    a.answer = c.answer;
    ASSERT_EQ(RegisterDragDrop(first, &a), S_OK);
    // Starts without a cursor, so the one found afterwards was set during the drag.
    SetCursor(nullptr);
    PressAt(120, 120);
    BwFeedMouseButton(VK_LBUTTON, false);
    DWORD effect = 99;
    EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
    EXPECT_EQ(GetCursor(), c.shown);
    // Frees the window for the next case; registering it twice would fail.
    RevokeDragDrop(first);
  }
}

TEST_F(DragDrop, ChildWindowsDropOnTheirRegisteredAncestor) {
  // Placed at (10, 10) in the first window, so it covers 110 to 129 on the screen. It has no
  // registration of its own, and the search goes up to its parent.
  HWND child = CreateWindowExW(0, u"BwDragDropTestWindow", u"", WS_CHILD | WS_VISIBLE, 10, 10, 20,
                               20, first, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  a.answer = DROPEFFECT_COPY;
  ASSERT_EQ(RegisterDragDrop(first, &a), S_OK);
  PressAt(115, 115);  // inside the child
  // A key change without movement still yields a DragOver at the same point, so that the target
  // can choose another effect.
  BwFeedKey(VK_CONTROL, true);
  BwFeedMouseButton(VK_LBUTTON, false);
  DWORD effect = 0;
  EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  const Log expected = {"A DragEnter (115,115)", "A DragOver (115,115)", "A Drop (115,115)"};
  EXPECT_EQ(log, expected);
  // Control is still down at the drop and the button is up, so exactly one flag remains.
  EXPECT_EQ(a.lastKeyState, MK_CONTROL);
}

TEST_F(DragDrop, RegistrationHoldsTheTargetUntilRevoked) {
  a.answer = DROPEFFECT_COPY;
  EXPECT_EQ(RegisterDragDrop(first, &a), S_OK);
  EXPECT_EQ(a.refs, 2u);
  // The refused call must not take a reference; otherwise the count after the single revoke would
  // be 2 and not 1.
  EXPECT_EQ(RegisterDragDrop(first, &a), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RevokeDragDrop(first), S_OK);
  EXPECT_EQ(a.refs, 1u);
  EXPECT_EQ(RevokeDragDrop(first), DRAGDROP_E_NOTREGISTERED);
  HWND gone = MakeWindow(500);
  DestroyWindow(gone);
  EXPECT_EQ(RegisterDragDrop(gone, &a), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RegisterDragDrop(first, nullptr), E_INVALIDARG);
  DWORD effect = 0;
  // With no effect allowed a drag could have no outcome, so it is refused before it starts.
  EXPECT_EQ(DoDragDrop(&data, &source, DROPEFFECT_NONE, &effect), E_INVALIDARG);
}

// Without keys the order of preference is move, copy, link. A key combination asks for one effect,
// and if that is not allowed the result is none: Control with just move allowed does not fall back
// to move. Alt asks for a link, as Control with Shift does, and the mouse button bit is ignored.
TEST(StandardDropEffect, KeysChooseTheEffectAmongTheAllowed) {
  constexpr DWORD kAll = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  struct Case {
    DWORD keys;
    DWORD allowed;
    DWORD effect;
  } cases[] = {
      {0, kAll, DROPEFFECT_MOVE},
      {0, DROPEFFECT_COPY | DROPEFFECT_LINK, DROPEFFECT_COPY},
      {0, DROPEFFECT_LINK, DROPEFFECT_LINK},
      {MK_CONTROL, kAll, DROPEFFECT_COPY},
      {MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {MK_SHIFT, kAll, DROPEFFECT_MOVE},
      {MK_CONTROL | MK_SHIFT, kAll, DROPEFFECT_LINK},
      {MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {MK_ALT | MK_LBUTTON, kAll, DROPEFFECT_LINK},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(com::StandardDropEffect(c.keys, c.allowed), c.effect)
        << "keys " << c.keys << " allowed " << c.allowed;
  }
}

}  // namespace
