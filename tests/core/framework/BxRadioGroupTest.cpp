// Radio-button groups of a dialog made from a template, read and set by
// window and by dialog item.
#include <gtest/gtest.h>

#include <vector>

#include "BxRadioGroup.h"
#include "ProcessStateGuard.h"
#include "win/Input.h"
#include "win/Window.h"
#include "zidu/ModuleState.h"

namespace {

constexpr UINT kRadioDialog = 4120;
// 301, 302, 304 are the group's radio buttons (303 a label among them);
// 305 starts the next group with 306.
constexpr int kGroup[] = {301, 302, 304};

class RadioGroups : public testing::Test {
 protected:
  void SetUp() override {
    const HINSTANCE kept = AfxGetResourceHandle();
    guard_.AtEnd([kept] { AfxSetResourceHandle(kept); });
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    guard_.Reset([] { BwResetWindows(); });
    // Windowed items, so that the buttons can be reached by window too.
    dialog_.SetOptionFlags(kDialogNoWindowless, 0);
    ASSERT_TRUE(dialog_.CreateModelessDialog());
  }
  void TearDown() override { dialog_.DestroyWindow(); }

 public:
  HWND Item(int id) const { return GetDlgItem(dialog_.GetSafeHwnd(), id); }
  void CheckOnly(int id) {
    for (int each : {301, 302, 304, 305, 306})
      SendMessageW(Item(each), BM_SETCHECK, each == id ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  CBxDialog dialog_{kRadioDialog};

 protected:
  testsupport::ProcessStateGuard guard_;
};

TEST_F(RadioGroups, TheCheckedButtonIsFoundByWindowAndByItem) {
  struct Case {
    int checked;  // 0: none
    WORD index;
  };
  // The label between the buttons does not count; the next group's
  // checked button is not this group's.
  const Case cases[] = {{302, 1}, {0, 0xFFFF}, {301, 0}, {304, 2}, {305, 0xFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checked);
    CheckOnly(c.checked);
    EXPECT_EQ(GetCheckedRadioIndexWnd(Item(301)), c.index);
    EXPECT_EQ(GetCheckedRadioIndex(dialog_, 301), c.index);
  }
  // From the second group's first button.
  CheckOnly(306);
  EXPECT_EQ(GetCheckedRadioIndexWnd(Item(305)), 1);
  EXPECT_EQ(GetCheckedRadioIndex(dialog_, 305), 1);
}

TEST_F(RadioGroups, TheLastCheckedButtonWins) {
  CheckOnly(301);
  SendMessageW(Item(304), BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(GetCheckedRadioIndexWnd(Item(301)), 2);
  EXPECT_EQ(GetCheckedRadioIndex(dialog_, 301), 2);
}

TEST_F(RadioGroups, SettingChecksOneButtonAndClearsTheRestOfItsGroup) {
  using Setter = void (*)(RadioGroups&, WORD);
  const Setter setters[] = {
      [](RadioGroups& t, WORD i) { SetCheckedRadioIndexWnd(t.Item(301), i); },
      [](RadioGroups& t, WORD i) { CheckRadioInGroup(t.dialog_, 301, i); },
  };
  for (Setter set : setters) {
    for (WORD index : {WORD{2}, WORD{0}, WORD{7}}) {
      SCOPED_TRACE(index);
      CheckOnly(302);
      SendMessageW(Item(305), BM_SETCHECK, BST_CHECKED, 0);
      set(*this, index);
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SendMessageW(Item(kGroup[i]), BM_GETCHECK, 0, 0), i == index ? 1 : 0);
      // The next group is left alone.
      EXPECT_EQ(SendMessageW(Item(305), BM_GETCHECK, 0, 0), 1);
    }
  }
}

}  // namespace

namespace {

TEST(WindowlessRadioGroups, TheCheckedButtonIsFoundAndSetThroughTheItems) {
  testsupport::ProcessStateGuard guard;
  const HINSTANCE kept = AfxGetResourceHandle();
  guard.AtEnd([kept] { AfxSetResourceHandle(kept); });
  AfxSetResourceHandle(GetModuleHandleW(nullptr));
  guard.Reset([] { BwResetWindows(); });
  CBxDialog dialog{kRadioDialog};
  ASSERT_TRUE(dialog.CreateModelessDialog());
  ASSERT_TRUE(dialog.FindItem(302));
  ASSERT_TRUE(dialog.FindItem(302)->IsWindowless());
  EXPECT_EQ(GetCheckedRadioIndex(dialog, 301), 0xFFFF);
  dialog.FindItem(302)->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(GetCheckedRadioIndex(dialog, 301), 1);
  CheckRadioInGroup(dialog, 301, 2);
  EXPECT_EQ(dialog.FindItem(302)->SendMessage(BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(dialog.FindItem(304)->SendMessage(BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(GetCheckedRadioIndex(dialog, 301), 2);
  dialog.DestroyWindow();
}

}  // namespace
