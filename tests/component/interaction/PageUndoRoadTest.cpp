// The stacking-order and page-deletion road through fed input: in a view
// control of the host's container a click selects a line and a click with
// the add key a second one, of five; the component method 6043 brings them
// to the front; the document's Pages collection, called by name as a macro
// calls it, deletes three pages. Two undos (method 2031) give the page set
// back byte for byte, with the two lines at their former numbers and
// selected; two redos (method 2032) make both changes again.
#include <gtest/gtest.h>

#include <vector>

#include "ModeFixture.h"
#include "OverlayFixture.h"
#include "RoadPane.h"
#include "UndoFixture.h"
#include "edit/UndoManager.h"
#include "interaction/SelectEditMode.h"
#include "interaction/SelectionModeState.h"
#include "shared/ByNameCalls.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Timer.h"

namespace {

using seltest::Bytes;

constexpr uint16_t kPageRoadOperations = 31;
constexpr int16_t kBringToFront = 6043;
constexpr int16_t kUndo = 2031;
constexpr int16_t kRedo = 2032;

class PageUndoRoadTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    savedMask_ = GetSelectionModeState();
    pane = activePane;
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    modetest::UseAddKey(true);
    SetSelectionModeState(kPageRoadOperations);
    // Five short lines, one above the other, 635 units apart.
    for (int i = 0; i < 5; ++i) Append(LineAt(i));
    // The three pages after this one hold figures of their own.
    for (int p = 1; p <= 3; ++p) {
      Bytes line = figtest::Line(100 * p, 0, 100 * p + 50, 0);
      ASSERT_EQ(doc->AppendFigure(page + p, line.data()), 1);
    }
    ASSERT_EQ(doc->SetInputMode(1), 1);
    ASSERT_NE(dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode()), nullptr);
    PumpMessages();
  }
  void TearDown() override {
    SetSelectionModeState(savedMask_);
    UndoViewTest::TearDown();
  }

  static Bytes LineAt(int i) {
    return figtest::Line(roadtest::kPageCorner + 1270, roadtest::kPageCorner + 1270 + 635 * i,
                         roadtest::kPageCorner + 2540, roadtest::kPageCorner + 1270 + 635 * i);
  }
  // A click on the middle of line i; with `add` Shift adds it.
  void ClickLine(int i, bool add) { road.Click(road.X(1905), road.Y(1270 + 635 * i), add); }
  // Pages.Delete(first, count, true) called by name on the document.
  bool DeletePages(int16_t first, int32_t count) {
    shared::OwnedScriptValue pages;
    if (!shared::GetPropertyByName(&doc->m_xScript, u"Pages", &pages)) return false;
    IScriptObject* collection = pages.GetObject();
    if (!collection) return false;
    const shared::ScriptArg at = shared::ScriptArg::InitShort(first);
    const shared::ScriptArg n = shared::ScriptArg::InitLong(count);
    const shared::ScriptArg space = shared::ScriptArg::InitBool(true);
    const shared::ScriptArg* args[] = {&at, &n, &space};
    shared::OwnedScriptValue result;
    const BOOL called = shared::CallMethodByName(collection, u"Delete", &result, 3, args);
    collection->Release();
    return called && result.ToBoolean();
  }
  int32_t EC(int16_t number) { return doc->RouteCommand(number, nullptr); }

  CEditPane* pane = nullptr;
  roadtest::RoadPane road;

 private:
  uint16_t savedMask_ = 0;
};

TEST_F(PageUndoRoadTest, BringToFrontAndAPageDeletionGoBackAndForthThroughUndoAndRedo) {
  const undotest::BlockContents original = undotest::BlocksOf(doc->GetPageSet());
  const std::vector<Bytes> figures = PageRecords(page);

  ClickLine(1, false);
  ClickLine(3, true);
  ASSERT_EQ(Current(), (std::vector<int>{1, 3}));
  EC(kBringToFront);
  const std::vector<Bytes> ordered = PageRecords(page);
  ASSERT_EQ(ordered,
            (std::vector<Bytes>{figures[0], figures[2], figures[4], figures[1], figures[3]}));
  EXPECT_EQ(Current(), (std::vector<int>{3, 4}));

  // Pages 2 to 4 (the page of the lines is page 1) go; the pages behind
  // move up.
  ASSERT_EQ(page, doc->GetFirstPageIndex());
  ASSERT_TRUE(DeletePages(2, 3));
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(doc->GetFigureCount(page + p), 0);
  const undotest::BlockContents changed = undotest::BlocksOf(doc->GetPageSet());

  EC(kUndo);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(doc->GetFigureCount(page + p), 1);
  EC(kUndo);
  EXPECT_TRUE(undotest::BlocksOf(doc->GetPageSet()) == original);
  EXPECT_EQ(PageRecords(page), figures);
  EXPECT_EQ(Current(), (std::vector<int>{1, 3}));

  EC(kRedo);
  EXPECT_EQ(PageRecords(page), ordered);
  EXPECT_EQ(Current(), (std::vector<int>{3, 4}));
  EC(kRedo);
  EXPECT_TRUE(undotest::BlocksOf(doc->GetPageSet()) == changed);
  EXPECT_EQ(Manager()->CanRedo(), 0);
  EXPECT_EQ(Manager()->GetNesting(), 0);
}

}  // namespace
