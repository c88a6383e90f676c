// The application object's start switches, its busy state and the class
// library's prompt boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "win/Help.h"
#include "win/MessageBox.h"
#include "win/Window.h"
#include "zidu/ModuleState.h"
#include "zidu/OleMessageFilter.h"
#include "zidu/WinApp.h"
#include "zidu/Wnd.h"

namespace {

struct Box {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT type;
};

// An application of its own module state, current while the test runs;
// message boxes are recorded and answered with OK.
class WinAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(BwResetWindows);
    guard_.Reset(BwClearWinHelpCalls);
    guard_.AtEnd([] { BwSetMessageBoxResponder(nullptr); });
    BwSetMessageBoxResponder(
        [this](HWND owner, std::u16string_view text, std::u16string_view caption, UINT type) {
          boxes_.push_back(Box{owner, std::u16string(text), std::u16string(caption), type});
          return IDOK;
        });
    app_ = std::make_unique<CWinApp>(u"Drawing", &state_);
    manage_ = std::make_unique<AFX_MAINTAIN_STATE2>(&state_);
  }
  void TearDown() override {
    manage_.reset();
    app_.reset();
  }

  testsupport::ProcessStateGuard guard_;
  AFX_MODULE_STATE state_;
  std::unique_ptr<CWinApp> app_;
  std::unique_ptr<AFX_MAINTAIN_STATE2> manage_;
  std::vector<Box> boxes_;
};

TEST_F(WinAppTest, TheStartSwitchesAreWordsOfTheCommandLineInAnyCase) {
  struct Case {
    LPCWSTR line;
    BOOL embedded;
    BOOL automated;
  };
  const Case cases[] = {
      {nullptr, FALSE, FALSE},
      {u"", FALSE, FALSE},
      {u"/Embedding", TRUE, FALSE},
      {u"  -EMBEDDING  ", TRUE, FALSE},
      {u"file.drw -automation", FALSE, TRUE},
      {u"/Automation /Embedding", TRUE, TRUE},
      // Part of a longer word, or without its mark, it is no switch.
      {u"/Embeddings", FALSE, FALSE},
      {u"Embedding Automation", FALSE, FALSE},
      {u"x/Automation", FALSE, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line ? std::string(c.line, c.line + std::u16string_view(c.line).size())
                        : std::string("(none)"));
    app_->m_lpCmdLine = c.line;
    EXPECT_EQ(app_->RunEmbedded(), c.embedded);
    EXPECT_EQ(app_->RunAutomated(), c.automated);
  }
}

TEST(OleMessageFilterTest, BusyStatesNestAndAnEndWithoutBeginChangesNothing) {
  COleMessageFilter filter;
  EXPECT_FALSE(filter.IsBusy());
  filter.EndBusyState();
  EXPECT_EQ(filter.BusyCount(), 0);
  filter.BeginBusyState();
  filter.BeginBusyState();
  filter.EndBusyState();
  EXPECT_TRUE(filter.IsBusy());
  filter.EndBusyState();
  EXPECT_FALSE(filter.IsBusy());
  EXPECT_TRUE(filter.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
}

// The prompt comes from the class library's own strings, the caption is
// the application's name and the owner its main window.
TEST_F(WinAppTest, APromptBoxShowsTheLibrarysTextOverTheMainWindow) {
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_POPUP, 0, 0, 50, 50, nullptr, 0));
  app_->m_pMainWnd = &main;
  EXPECT_EQ(AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP), IDOK);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, u"ヘルプを起動できませんでした。");
  EXPECT_EQ(boxes_[0].caption, u"Drawing");
  EXPECT_EQ(boxes_[0].owner, main.GetSafeHwnd());
  EXPECT_EQ(boxes_[0].type, MB_OK | MB_ICONEXCLAMATION);
  // A type of its own is kept; an unknown prompt shows nothing.
  EXPECT_EQ(AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP, MB_OKCANCEL | MB_ICONQUESTION), IDOK);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].type, MB_OKCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(AfxMessageBox(0xF1FF), 0);
  EXPECT_EQ(boxes_.size(), 2u);
  app_->m_pMainWnd = nullptr;
  main.DestroyWindow();
}

// A help engine that cannot be started: the application says so once and
// answers FALSE; a started one shows nothing.
TEST_F(WinAppTest, HelpThatCannotBeStartedIsReportedToTheUser) {
  app_->m_pszHelpFilePath = u"C:\\APP\\DRAW.HLP";
  EXPECT_TRUE(app_->WinHelp(5));
  EXPECT_TRUE(boxes_.empty());
  const bool was = BwSetWinHelpAvailable(false);
  guard_.AtEnd([was] { BwSetWinHelpAvailable(was); });
  EXPECT_FALSE(app_->WinHelp(5));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, u"ヘルプを起動できませんでした。");
  EXPECT_EQ(BwWinHelpCalls().size(), 2u);
}

}  // namespace
