// The pane commands of the macros: choosing the active pane by its number
// (3) and turning the target pane's page (539, 582).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/EditPane.h"
#include "MacroCommandTestSupport.h"
#include "view/PaneLayout.h"
#include "ViewFixture.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"

namespace {

class MacroPanesTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    ASSERT_TRUE(kMacroValueClassesRegistered);
    doc_->get()->SetActiveView(view);
    commands = MacroCommandsOf(doc_->get());
    ASSERT_NE(commands, nullptr);
  }

  uint32_t Run(int32_t number, std::vector<MacroArgValue> values) {
    auto* args = new MacroCommandArgs(values);
    auto* result = new MacroCommandResult;
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args, result); });
    args->Release();
    result->Release();
    return code;
  }

  CMacroCommandSet* commands = nullptr;
};

TEST_F(MacroPanesTest, Command3ActivatesThePaneOfItsNumber) {
  CEditPane* first = commands->GetTargetPane();
  ASSERT_NE(first, nullptr);
  CPaneSplitter* splitter = view->SplitPane(first);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  ASSERT_EQ(view->GetPaneCount(), 2);
  struct Case {
    const char* name;
    std::vector<MacroArgValue> args;
    uint32_t code;
  };
  const Case refused[] = {
      {"no number", {}, 0x2020BECu},
      {"number 0", {int16_t{0}}, 0x2020BE9u},
      {"number 5", {int16_t{5}}, 0x2020BE9u},
      {"number above the pane count", {int16_t{3}}, 0x2020C05u},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(3, c.args), c.code);
    EXPECT_EQ(view->GetFocusPane(), first);
  }
  EXPECT_EQ(Run(3, {int16_t{2}}), 0u);
  EXPECT_EQ(view->GetFocusPane(), second);
  EXPECT_EQ(commands->GetTargetPane(), second);

  CEditPane* target = commands->GetTargetPane();
  target->SetType(CEditPane::kKindFigureStepping);
  EXPECT_EQ(Run(3, {int16_t{1}}), 0x2020C06u);
  target->SetType(CEditPane::kKindEdit);
  EXPECT_EQ(Run(3, {int16_t{1}}), 0u);
  EXPECT_EQ(commands->GetTargetPane(), first);
}

// The next and previous page stay within the kind of page shown: the
// first page has no previous page, the last page no next one, and the
// background pages end before the pages begin.
TEST_F(MacroPanesTest, NextAndPreviousPageStayWithinTheirKind) {
  CDravDoc* doc = doc_->get();
  CEditPane* pane = commands->GetTargetPane();
  ASSERT_NE(pane, nullptr);
  const int firstPage = doc->GetFirstPageIndex();
  const int lastPage = doc->GetLastPageIndex();
  const int lastBack = doc->GetLastBackPageIndex();
  struct Case {
    int from;
    int32_t number;
    int shown;
  };
  const Case cases[] = {
      {firstPage, 539, firstPage + 1},
      {firstPage + 1, 582, firstPage},
      {firstPage, 582, firstPage},
      {lastPage, 539, lastPage},
      {lastBack, 539, lastBack},
      {1, 582, 1},
      {2, 582, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.number << " from " << c.from);
    ASSERT_EQ(pane->SetCurrentPage(c.from), 1);
    EXPECT_EQ(Run(c.number, {}), 0u);
    EXPECT_EQ(pane->GetCurrentPage(), c.shown);
  }
}

// 449 shows a page in the target pane, the pane's own without a page.
TEST_F(MacroPanesTest, Command449ShowsThePageAndItsPoint) {
  CDravDoc* doc = doc_->get();
  CEditPane* pane = commands->GetTargetPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(Run(449, {std::u16string(u"P5")}), 0u);
  EXPECT_EQ(pane->GetCurrentPage(), doc->GetFirstPageIndex() + 4);
  ASSERT_EQ(Run(449, {std::u16string(u"B2")}), 0u);
  EXPECT_EQ(pane->GetCurrentPage(), 2);

  // With a point and no page the pane keeps its own page.
  IScriptObject* at = NewScriptRecordObject();
  const shared::ScriptArg x = shared::ScriptArg::InitDouble(doc->ToUserXReal(4000));
  const shared::ScriptArg y = shared::ScriptArg::InitDouble(doc->ToUserYReal(6000));
  const shared::ScriptArg* xs[] = {&x};
  const shared::ScriptArg* ys[] = {&y};
  shared::PutPropertyByName(at, u"X", 1, xs);
  shared::PutPropertyByName(at, u"Y", 1, ys);
  ASSERT_EQ(Run(449, {MacroArgValue(), MacroArgValue(static_cast<IUnknown*>(at))}), 0u);
  at->Release();
  EXPECT_EQ(pane->GetCurrentPage(), 2);

  // The panes of a split view stop scrolling together.
  ASSERT_NE(view->SplitPane(pane), nullptr);
  view->SetJointV(true);
  view->SetJointH(true);
  ASSERT_EQ(Run(449, {std::u16string(u"P3")}), 0u);
  EXPECT_FALSE(view->GetJointV());
  EXPECT_FALSE(view->GetJointH());

  EXPECT_EQ(Run(449, {std::u16string(u"P5"), MacroArgValue(), int16_t{3}}), 0x2020BE9u);
  EXPECT_EQ(Run(449, {std::u16string(u"P100")}), 0x2020BE9u);
}

}  // namespace
