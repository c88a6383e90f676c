// The framework's dialog created modeless from what it keeps: its template
// id and its parent window.
#include <gtest/gtest.h>

#include "BxDialog.h"
#include "win/Window.h"

namespace {

class CountingDialog : public CBxDialog {
 public:
  using CBxDialog::CBxDialog;
  int initCount = 0;

 protected:
  BOOL OnInitDialog() override {
    ++initCount;
    return TRUE;
  }
};

TEST(BxDialog, AModelessDialogIsMadeWithItsKeptTemplateAndParent) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP, 0, 0, 50, 50, nullptr, 0));
  struct Case {
    UINT templateId;
    CWnd* parent;
  };
  const Case cases[] = {{30998, &parent}, {224, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateId);
    CountingDialog dialog(c.templateId, c.parent);
    ASSERT_TRUE(dialog.CreateModelessDialog());
    EXPECT_TRUE(IsWindow(dialog.GetSafeHwnd()));
    EXPECT_EQ(dialog.TemplateId(), c.templateId);
    EXPECT_EQ(GetWindow(dialog.GetSafeHwnd(), GW_OWNER), c.parent ? parent.GetSafeHwnd() : nullptr);
    EXPECT_EQ(dialog.initCount, 1);
    dialog.DestroyWindow();
  }
  parent.DestroyWindow();
}

}  // namespace
