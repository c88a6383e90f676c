// The toolbar tips taken from the core's strings: the mouse over a button
// shows the string its user value names; a button whose string is missing
// is left to the owner's other answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/framework/ToolbarTips.h"
#include "ToolbarTestSupport.h"

namespace {

using toolbartest::Center;
using toolbartest::ToolbarTest;

// The test module's strings are the resources the core's lookup finds.
class ToolbarTips : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    const HINSTANCE previous = AfxGetResourceHandle();
    state_.AtEnd([previous] { AfxSetResourceHandle(previous); });
    AfxSetResourceHandle(module_);
  }
};

TEST_F(ToolbarTips, TheTipOfAButtonIsTheStringItsUserValueNames) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  // Strings 304 ("次へ") and 301 ("Next") of the test module; 999 is none.
  const DWORD strings[] = {304, 301, 999};
  for (DWORD id : strings) bar->InsertButton(40 + id, 0, kTbbImage, kTbstEnabled, 0, 0, id, -1);
  LayOut(*bar);
  ASSERT_EQ(Send(*bar, BFXTB_CREATETOOLTIP, reinterpret_cast<WPARAM>(module_), 0), 1);
  HWND tip = reinterpret_cast<HWND>(Send(*bar, BFXTB_GETTOOLTIP));
  CToolbarStringTips tips;
  std::vector<bool> answered;
  owner_.answers[BFXTBN_GETTIPTEXTA] = [&](void* record) {
    answered.push_back(tips.Answer(static_cast<NMHDR*>(record)));
    return 0;
  };
  std::vector<std::u16string> shown;
  for (int index = 0; index < 3; ++index) {
    MoveTo(*bar, Center(ItemRect(*bar, index)));
    Pump();
    char16_t text[80] = {};
    GetWindowTextW(tip, reinterpret_cast<LPWSTR>(text), 80);
    shown.emplace_back(text);
    // The tip goes as it does after its time, uncovering the next button.
    SendMessageW(tip, TTM_POP, 0, 0);
  }
  EXPECT_EQ(answered, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"次へ", u"Next", u""}));
}

TEST_F(ToolbarTips, OtherNotificationsAreNotAnswered) {
  CToolbarStringTips tips;
  ToolbarItemNotify record{};
  record.header.hdr.code = BFXTBN_LBUTTONDOWN;
  EXPECT_FALSE(tips.Answer(&record.header.hdr));
  EXPECT_FALSE(tips.Answer(nullptr));
}

}  // namespace
