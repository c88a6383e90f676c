// The drop button as its control drives it: the arrow's size from the
// rectangle, the notices a press, a drag and a double click send to the
// control's window, and attaching.
#include <gtest/gtest.h>

#include <vector>

#include "ControlTestSupport.h"
#include "DropButton.h"
#include "win/Input.h"

namespace {

// The control's window: records the button's notices.
class CNoticeWindow : public CWnd {
 public:
  struct Notice {
    UINT message;
    WPARAM wParam;
  };
  std::vector<Notice> notices;
  std::vector<WORD> Codes() const {
    std::vector<WORD> codes;
    for (const Notice& n : notices) {
      if (n.message == WM_COMMAND) codes.push_back(HIWORD(n.wParam));
    }
    return codes;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND || message == WM_PARENTNOTIFY) notices.push_back({message, wParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class DropButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    ASSERT_TRUE(
        window_.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 40, nullptr, 0));
    const RECT rect{60, 2, 77, 19};
    ASSERT_TRUE(button_.Attach(window_.m_hWnd, 1001, &rect));
  }
  void TearDown() override {
    button_.Detach();
    guard_.Release();
  }
  LRESULT Send(UINT message, WPARAM keys, POINT p) {
    LRESULT result = 5;
    button_.HandleMessage(message, keys, MAKELPARAM(p.x, p.y), &result);
    return result;
  }

  testsupport::ProcessStateGuard guard_;
  CNoticeWindow window_;
  CBxDropButton button_;
};

TEST_F(DropButtonTest, ArrowSizeFollowsTheRectangle) {
  struct Case {
    RECT rect;
    int size;
  };
  const Case cases[] = {
      {{0, 0, 17, 17}, 4},  // 13 * 5 / 8 - 13 * 3 / 8 = 8 - 4
      {{0, 0, 11, 17}, 1},  // 7 wide inside: the least arrow
      {{5, 5, 5, 20}, 0},   // no width
      {{0, 0, 40, 20}, 4},  // the smaller side counts: 16 -> 10 - 6
      {{0, 0, 36, 36}, 8},  // 32 -> 20 - 12
  };
  for (const Case& c : cases) {
    CBxDropButton button;
    button.SetRect(c.rect);
    EXPECT_EQ(button.ArrowSize(), c.size) << c.rect.right << "x" << c.rect.bottom;
  }
}

TEST_F(DropButtonTest, PressDragOutAndBackInAndReleaseOutside) {
  const POINT inside{65, 10};
  const POINT outside{20, 10};
  EXPECT_EQ(Send(WM_LBUTTONDOWN, MK_LBUTTON, inside), 0);
  EXPECT_TRUE(button_.Pressed());
  EXPECT_EQ(GetCapture(), window_.m_hWnd);
  ASSERT_EQ(window_.notices.size(), 2u);
  EXPECT_EQ(window_.notices[0].wParam, MAKEWPARAM(1001, 101));
  EXPECT_EQ(window_.notices[1].message, static_cast<UINT>(WM_PARENTNOTIFY));
  EXPECT_EQ(window_.notices[1].wParam, MAKEWPARAM(WM_LBUTTONDOWN, 1001));
  Send(WM_MOUSEMOVE, MK_LBUTTON, outside);
  Send(WM_MOUSEMOVE, MK_LBUTTON, outside);  // still out: nothing new
  Send(WM_MOUSEMOVE, MK_LBUTTON, inside);
  Send(WM_MOUSEMOVE, MK_LBUTTON, outside);
  EXPECT_FALSE(button_.Pressed());
  // The release outside only ends the tracking: the 102 of leaving was sent.
  EXPECT_EQ(Send(WM_LBUTTONUP, 0, outside), 0);
  EXPECT_EQ(window_.Codes(), (std::vector<WORD>{101, 102, 101, 102}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(button_.State(), 0u);
  // Without a press a release or a move outside is not the button's.
  LRESULT result = 5;
  EXPECT_FALSE(button_.HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10), &result));
  EXPECT_EQ(result, 5);
}

TEST_F(DropButtonTest, ADoubleClickPressesWithoutTellingTheParent) {
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, {70, 5});
  ASSERT_EQ(window_.notices.size(), 1u);
  EXPECT_EQ(window_.notices[0].message, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(window_.notices[0].wParam, MAKEWPARAM(1001, 101));
  Send(WM_LBUTTONUP, 0, {70, 5});
  EXPECT_EQ(window_.Codes(), (std::vector<WORD>{101, 102}));
  // A press outside the rectangle is not taken.
  LRESULT result = 5;
  EXPECT_FALSE(button_.HandleMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5), &result));
}

TEST_F(DropButtonTest, AttachingAgainKeepsTheFirstWindow) {
  CNoticeWindow other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 50, 50, nullptr, 0));
  EXPECT_FALSE(button_.Attach(other.m_hWnd, 7, nullptr));
  EXPECT_EQ(button_.Window(), window_.m_hWnd);
  EXPECT_EQ(button_.Id(), 1001u);
  CBxDropButton loose;
  const RECT inverted{10, 10, 5, 20};
  EXPECT_FALSE(loose.Attach(other.m_hWnd, 1, &inverted));
  EXPECT_FALSE(loose.Attach(nullptr, 1, nullptr));
  EXPECT_TRUE(loose.Attach(other.m_hWnd, 1, nullptr));
  EXPECT_EQ(loose.Window(), other.m_hWnd);
  // A cancel while pressed releases with 102 and lets the capture go.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, {65, 10});
  LRESULT result = 0;
  EXPECT_FALSE(button_.HandleMessage(WM_CANCELMODE, 0, 0, &result));
  EXPECT_EQ(window_.Codes(), (std::vector<WORD>{101, 102}));
  EXPECT_EQ(GetCapture(), nullptr);
  other.DestroyWindow();
}

}  // namespace
