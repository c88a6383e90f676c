// The macro command object's redraw helpers over a sited, activated
// document: each acts on the document's panes only while automatic redraw
// is on, and the target pane follows the document's views.
#include <functional>
#include <memory>

#include "view/EditPane.h"
#include "commands/MacroCommandSet.h"
#include "view/PaneLayout.h"
#include "PaneProbe.h"
#include "ViewFixture.h"

namespace {

class MacroCommandSetTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    pane = view->GetActivePane();
    commands = std::make_unique<CMacroCommandSet>(doc_->get());
  }
  void TearDown() override {
    TheDravApp().SetAutoRedraw(1);
    commands.reset();
    ActiveViewTest::TearDown();
  }
  bool HasUpdate() const {
    RECT r{};
    return GetUpdateRect(pane->m_hWnd, &r, FALSE) != FALSE;
  }

  CEditPane* pane = nullptr;
  std::unique_ptr<CMacroCommandSet> commands;
};

TEST_F(MacroCommandSetTest, HelpersActOnThePanesOnlyWithAutomaticRedrawOn) {
  // A reset takes the defaults' rulers, which a new pane does not, and lays
  // the pane out beside them: the place a reset comes back to is a reset's.
  doc_->get()->ResetAllPanes();
  const RECT placed = pane->GetVisibleRect();
  struct Case {
    const char* name;
    std::function<int()> run;
    std::function<void()> prepare;
    std::function<bool()> acted;
  };
  auto invalidate = [&] { InvalidateRect(pane->m_hWnd, nullptr, FALSE); };
  auto painted = [&] { return !HasUpdate(); };
  const Case cases[] = {
      {"RedrawIfAuto", [&] { return commands->RedrawIfAuto(); },
       [&] { ValidateRect(pane->m_hWnd, nullptr); }, [&] { return HasUpdate(); }},
      {"UpdateAllPaneWindowsIfAuto", [&] { return commands->UpdateAllPaneWindowsIfAuto(); },
       invalidate, painted},
      {"UpdateAllPanesIfAuto", [&] { return commands->UpdateAllPanesIfAuto(); }, invalidate,
       painted},
      {"ResetAllPanesIfAuto", [&] { return commands->ResetAllPanesIfAuto(); },
       [&] {
         panetest::ZoomIn(pane);
         pane->KeyScroll(15, 0);
       },
       [&] { return pane->GetVisibleRect().left == placed.left; }},
  };
  for (const Case& c : cases) {
    for (int autoRedraw : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.name << " auto " << autoRedraw);
      TheDravApp().SetAutoRedraw(autoRedraw);
      c.prepare();
      ASSERT_FALSE(c.acted()) << "the fixture must start from a state the helper changes";
      EXPECT_EQ(c.run(), autoRedraw);
      EXPECT_EQ(c.acted(), autoRedraw == 1);
    }
  }
}

TEST_F(MacroCommandSetTest, TheTargetPaneIsTheActiveViewsActivePaneElseAViewsPane) {
  CPaneSplitter* splitter = view->SplitPane(pane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  ASSERT_NE(second, nullptr);
  view->SetActivePane(second);
  ASSERT_EQ((*doc_)->GetActiveView(), view);
  EXPECT_EQ(commands->GetTargetPane(), second);

  (*doc_)->SetActiveView(nullptr);
  EXPECT_EQ(commands->GetTargetPane(), second) << "the document's view still has its pane";

  ViewTestDocument unviewed(*container);  // sited, never activated: no view
  EXPECT_EQ(CMacroCommandSet(unviewed.get()).GetTargetPane(), nullptr);
}

}  // namespace
