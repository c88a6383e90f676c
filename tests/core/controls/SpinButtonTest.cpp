// The windowless spin part: what each press, drag, repeat and cancellation
// reports to its host, its geometry and its refusals.
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestSupport.h"
#include "SpinButton.h"
#include "win/Input.h"
#include "win/Timer.h"

namespace {

// Drives a spin part that has no window of its own through a real host window and checks what it
// reports back. Fed mouse input goes through the queue to the host, which offers it to the part;
// the part answers with WM_COMMAND codes that the host lists in order. Some tests call the part's
// message handler directly, to control the message or see the return value. A manual clock makes
// repeats depend on the test, not on real time. The part must be attached before it takes
// messages, and detached before it can be attached again.
constexpr UINT kId = 7;

// A host that lets its spin part see every message first and keeps the
// codes it reports and the parent notices it sends.
class SpinHost : public CWnd {
 public:
  CBxSpinButton spin;
  std::vector<WORD> codes;
  std::vector<std::pair<WPARAM, LPARAM>> parentNotices;
  // Sticky: one command with another id, or with a non-zero lParam, leaves it set for the rest of
  // the test.
  bool wrongId = false;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) {
      if (LOWORD(wParam) != kId || lParam != 0) wrongId = true;
      codes.push_back(HIWORD(wParam));
      return 0;
    }
    if (message == WM_PARENTNOTIFY) {
      parentNotices.emplace_back(wParam, lParam);
      return 0;
    }
    LRESULT result = 0;
    // Commands and parent notices have already returned above, so the part is offered the
    // remaining messages, and CWnd gets those it does not consume.
    if (spin.HandleMessage(message, wParam, lParam, &result)) return result;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class SpinButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    guard_.Reset([] { BwUseManualClock(false); });
    BwUseManualClock(true);
    // A borderless popup at the screen's origin makes client and screen coordinates equal, so fed
    // positions can be compared directly with the part's rectangle.
    ASSERT_TRUE(host_.CreateEx(0, nullptr, u"spin", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                               nullptr, 0));
    controltest::Pump();
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a failed assertion in SetUp, when the host may have no
    // window.
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
    guard_.Release();
  }
  void AttachAt(int orientation, RECT rect) {
    // A failed ASSERT leaves just this helper; the calling test carries on. The repeat interval is
    // 50, which the clock steps in the tests rely on.
    ASSERT_TRUE(host_.spin.Attach(host_.GetSafeHwnd(), kId, orientation, &rect, 50));
  }
  // Fed input: the key state follows the messages taken from the queue.
  static void MoveTo(int x, int y) {
    BwFeedMouseMove(x, y);
    controltest::Pump();
  }
  // Carries no position: the button acts where the last MoveTo left the pointer, so move first.
  static void Button(bool down) {
    BwFeedMouseButton(VK_LBUTTON, down);
    controltest::Pump();
  }

  testsupport::ProcessStateGuard guard_;
  SpinHost host_;
};

// A vertical part at (50, 0)-(70, 40): the upper button ends at row 19.
constexpr RECT kVertical{50, 0, 70, 40};

TEST_F(SpinButtonTest, HoldingTheIncrementButtonRepeatsItsCodeUntilRelease) {
  AttachAt(0, kVertical);
  MoveTo(60, 5);
  Button(true);
  EXPECT_EQ(host_.codes, std::vector<WORD>{kSpinCodeUp});
  // One short of the 50 interval, so no repeat yet; the next step of 1 completes it, and a further
  // 50 gives the third code.
  BwAdvanceClock(49);
  EXPECT_EQ(host_.codes.size(), 1u);
  BwAdvanceClock(1);
  BwAdvanceClock(50);
  EXPECT_EQ(host_.codes, (std::vector<WORD>{kSpinCodeUp, kSpinCodeUp, kSpinCodeUp}));
  Button(false);
  EXPECT_EQ(host_.codes.back(), kSpinCodeEnd);
  const size_t seen = host_.codes.size();
  BwAdvanceClock(500);
  EXPECT_EQ(host_.codes.size(), seen);
  EXPECT_FALSE(host_.wrongId);
  // No state bit other than the enabled one may outlive the press.
  EXPECT_EQ(host_.spin.State() & ~kSpinEnabled, 0);
}

TEST_F(SpinButtonTest, EachButtonReportsItsOwnCode) {
  struct Case {
    int orientation;
    RECT rect;
    POINT at;
    WORD code;
  };
  // The first button in the rectangle means up when vertical but down when horizontal: y 5 lies
  // above the split at 19 and reports up, while x 25 lies in the left half of 20 to 80 and reports
  // down.
  const Case cases[] = {
      {0, kVertical, {60, 5}, kSpinCodeUp},
      {0, kVertical, {60, 30}, kSpinCodeDown},
      {1, {20, 50, 80, 70}, {25, 60}, kSpinCodeDown},  // left
      {1, {20, 50, 80, 70}, {75, 60}, kSpinCodeUp},    // right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orientation << " at " << c.at.x << "," << c.at.y);
    // A part that is still attached refuses a new Attach, so each case starts by detaching.
    host_.spin.Detach();
    host_.codes.clear();
    AttachAt(c.orientation, c.rect);
    MoveTo(c.at.x, c.at.y);
    Button(true);
    Button(false);
    EXPECT_EQ(host_.codes, (std::vector<WORD>{c.code, kSpinCodeEnd}));
  }
}

TEST_F(SpinButtonTest, DraggingOffEndsThePressAndComingBackResumesIt) {
  AttachAt(0, kVertical);
  MoveTo(60, 5);
  Button(true);
  // x 90 is past the right edge at 70. The end code comes on leaving, not on release, and four
  // intervals then pass in silence.
  MoveTo(90, 5);
  EXPECT_EQ(host_.codes, (std::vector<WORD>{kSpinCodeUp, kSpinCodeEnd}));
  BwAdvanceClock(200);
  EXPECT_EQ(host_.codes.size(), 2u);
  MoveTo(60, 30);  // over the other button: still off
  EXPECT_EQ(host_.codes.size(), 2u);
  // Coming back reports the code at once, without waiting for a tick; repeating then starts again
  // after 50.
  MoveTo(60, 6);
  EXPECT_EQ(host_.codes.back(), kSpinCodeUp);
  BwAdvanceClock(50);
  EXPECT_EQ(host_.codes, (std::vector<WORD>{kSpinCodeUp, kSpinCodeEnd, kSpinCodeUp, kSpinCodeUp}));
  Button(false);
  EXPECT_EQ(host_.codes.back(), kSpinCodeEnd);
}

TEST_F(SpinButtonTest, OnlyASingleClickTellsTheParent) {
  AttachAt(0, kVertical);
  // Starts at 1 so that the check for 0 proves the handler wrote the result.
  LRESULT result = 1;
  EXPECT_TRUE(host_.spin.HandleMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, 5), &result));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(host_.codes, std::vector<WORD>{kSpinCodeUp});
  EXPECT_TRUE(host_.parentNotices.empty());
  // Ends the press begun by the double click, so the next message starts a fresh one.
  host_.spin.Cancel();

  host_.spin.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(61, 30), nullptr);
  ASSERT_EQ(host_.parentNotices.size(), 1u);
  // The id sits in the high word and the message in the low word: 7 and 0x0201 give 0x70201.
  EXPECT_EQ(host_.parentNotices[0].first, (WPARAM{kId} << 16) | WM_LBUTTONDOWN);
  EXPECT_EQ(host_.parentNotices[0].second, MAKELPARAM(61, 30));
}

TEST_F(SpinButtonTest, LosingFocusBeingDisabledOrHiddenEndsAHeldPressOnce) {
  struct Case {
    UINT message;
    WPARAM wParam;
  };
  const Case cases[] = {{WM_KILLFOCUS, 0}, {WM_ENABLE, FALSE}, {WM_SHOWWINDOW, FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    host_.spin.Detach();
    host_.codes.clear();
    AttachAt(0, kVertical);
    MoveTo(60, 5);
    Button(true);
    // Not consumed: the host handles these too.
    EXPECT_FALSE(host_.spin.HandleMessage(c.message, c.wParam, 0, nullptr));
    // The repeated message finds no press to end, so the codes stay at up and end.
    EXPECT_FALSE(host_.spin.HandleMessage(c.message, c.wParam, 0, nullptr));
    EXPECT_EQ(host_.codes, (std::vector<WORD>{kSpinCodeUp, kSpinCodeEnd}));
    BwAdvanceClock(200);
    EXPECT_EQ(host_.codes.size(), 2u);
    // The late release adds no second end code, and it puts the fed button up again for the next
    // case.
    Button(false);
    EXPECT_EQ(host_.codes.size(), 2u);
  }
}

TEST_F(SpinButtonTest, ATickAfterTheButtonWentUpUnseenCancelsThePress) {
  AttachAt(0, kVertical);
  // A press the key state never saw: the first tick finds the button up.
  host_.spin.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 30), nullptr);
  // The tick checks the real button state before repeating: it sends the end code instead of a
  // second down and gives up the capture.
  BwAdvanceClock(50);
  EXPECT_EQ(host_.codes, (std::vector<WORD>{kSpinCodeDown, kSpinCodeEnd}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SpinButtonTest, AttachRefusesBadArgumentsAndASecondAttach) {
  const RECT inverted{10, 0, 5, 10};
  EXPECT_FALSE(host_.spin.Attach(host_.GetSafeHwnd(), kId, 2, &kVertical, 50));
  EXPECT_FALSE(host_.spin.Attach(host_.GetSafeHwnd(), kId, 0, &inverted, 50));
  EXPECT_FALSE(host_.spin.Attach(nullptr, kId, 0, &kVertical, 50));
  // A refused Attach must not leave the host half set.
  EXPECT_EQ(host_.spin.Host(), nullptr);
  // Detached, the part takes nothing.
  EXPECT_FALSE(host_.spin.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 5), nullptr));
  EXPECT_TRUE(host_.codes.empty());
  EXPECT_TRUE(host_.spin.Attach(host_.GetSafeHwnd(), kId, 0, &kVertical, 50));
  EXPECT_FALSE(host_.spin.Attach(host_.GetSafeHwnd(), kId, 1, &kVertical, 50));
  EXPECT_EQ(host_.spin.Orientation(), 0);
  // A null rectangle keeps the one held.
  host_.spin.Detach();
  // The rectangle survives Detach, while the orientation and the interval come from the new call.
  EXPECT_TRUE(host_.spin.Attach(host_.GetSafeHwnd(), kId, 1, nullptr, 80));
  EXPECT_EQ(host_.spin.Rect().right, kVertical.right);
  EXPECT_EQ(host_.spin.Interval(), 80u);
}

TEST_F(SpinButtonTest, GeometryFollowsTheRectangle) {
  struct Case {
    int orientation;
    RECT rect;
    int arrow;
    RECT first;
    RECT second;
  };
  // Even sides split one short of half: 40 gives 19 and 21, 10 gives 4 and 6. The second case
  // swaps the sides of the first and keeps arrow size 5. A rectangle of no width is accepted,
  // unlike an inverted one, but has no arrow and empty buttons.
  const Case cases[] = {
      // a = (40 - 3) / 2 - 2 = 16, b = 17 - 5 = 12: min(10 - 5 + 1, 8 - 4 + 1)
      {0, {0, 0, 17, 40}, 5, {0, 0, 17, 19}, {0, 19, 17, 40}},
      // a = 17 - 5 = 12, b = (40 - 3) / 2 - 2 = 16
      {1, {0, 0, 40, 17}, 5, {0, 0, 19, 17}, {19, 0, 40, 17}},
      // a = 7 / 2 - 2 = 1, b = 5: min(0 - 0 + 1, 3 - 1 + 1)
      {0, {0, 0, 10, 10}, 1, {0, 0, 10, 4}, {0, 4, 10, 10}},
      {0, {5, 5, 5, 30}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.right << "x" << c.rect.bottom);
    host_.spin.Detach();
    AttachAt(c.orientation, c.rect);
    EXPECT_EQ(host_.spin.ArrowSize(), c.arrow);
    RECT first{}, second{};
    host_.spin.GetFirstRect(&first);
    host_.spin.GetSecondRect(&second);
    EXPECT_EQ(std::vector<LONG>({first.left, first.top, first.right, first.bottom}),
              std::vector<LONG>({c.first.left, c.first.top, c.first.right, c.first.bottom}));
    EXPECT_EQ(std::vector<LONG>({second.left, second.top, second.right, second.bottom}),
              std::vector<LONG>({c.second.left, c.second.top, c.second.right, c.second.bottom}));
  }
  // The part still holds the last case's empty rectangle, so nothing is hit. The answers are 0 for
  // none, 1 for the first button and 2 for the second.
  EXPECT_EQ(host_.spin.HitTest(POINT{5, 10}), 0);
  host_.spin.SetRect(RECT{0, 0, 17, 40});
  EXPECT_EQ(host_.spin.HitTest(POINT{5, 10}), 1);
  // Right and bottom edges are exclusive: row 19 already belongs to the second button, and x 17
  // lies outside.
  EXPECT_EQ(host_.spin.HitTest(POINT{5, 19}), 2);
  EXPECT_EQ(host_.spin.HitTest(POINT{17, 10}), 0);
  host_.spin.SetRect(RECT{10, 0, 5, 10});  // inverted: ignored
  EXPECT_EQ(host_.spin.Rect().right, 17);
}

}  // namespace
