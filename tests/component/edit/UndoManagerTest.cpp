// The undo manager and its lists on a document in a view: level limits,
// undo and redo positions and the command states that follow them, records
// offered inside open groups, heads that refuse, the two histories, the
// roll-back of the page data and the saved state of the document.
#include <gtest/gtest.h>

#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"
#include "UndoFixture.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

using undotest::Bytes;
using undotest::BlocksOf;
using undotest::kFigureListCategory;
using undotest::RecordLog;
using undotest::ScriptedRecord;

constexpr uint32_t kUndoCode = 0x2020045;
constexpr uint32_t kRedoCode = 0x2020070;

class UndoManagerTest : public undotest::UndoViewTest {
 protected:
  // Draws n lines, each its own group.
  void DrawLines(int n) {
    for (int i = 0; i < n; ++i) Draw(figtest::Line(0, 100 * i, 500, 100 * i));
  }
  // Offers a scripted record as the head of a new group and closes it.
  ScriptedRecord* OfferGroup(const std::shared_ptr<RecordLog>& log,
                             int category = kFigureListCategory) {
    auto record = std::make_unique<ScriptedRecord>(category, log);
    ScriptedRecord* offered = record.get();
    EXPECT_EQ(Manager()->AddRecord(std::move(record)), offered);
    Manager()->EndGroup();
    return offered;
  }
  // The log of a group the history still holds when the document goes.
  std::shared_ptr<RecordLog> kept = std::make_shared<RecordLog>();
};

TEST_F(UndoManagerTest, AFourthGroupPastALimitOfThreeDeletesTheOldest) {
  Manager()->SetMaxLevels(3);
  DrawLines(4);
  ASSERT_EQ(doc->GetFigureCount(page), 4);
  EXPECT_EQ(Manager()->GetHistoryCount(), 3);
  for (int expected : {3, 2, 1}) {
    ASSERT_EQ(Manager()->CanUndo(), 1);
    Manager()->Undo(0);
    EXPECT_EQ(doc->GetFigureCount(page), expected);
  }
  EXPECT_EQ(Manager()->CanUndo(), 0);
  Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), 1) << "the oldest line has no group left";
}

TEST_F(UndoManagerTest, BothListsStartWithALimitOfOneHundredGroups) {
  EXPECT_EQ(Manager()->GetMainList()->GetMaxLevels(), 100);
  EXPECT_EQ(Manager()->GetSecondList()->GetMaxLevels(), 100);
}

TEST_F(UndoManagerTest, ALimitOfZeroKeepsNoGroup) {
  DrawLines(2);
  Manager()->SetMaxLevels(0);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  DrawLines(1);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  EXPECT_EQ(Manager()->CanUndo(), 0);
  EXPECT_TRUE(Prohibited(kUndoCode));
}

// Trimming drops the redo groups first, the newest first, then the oldest
// done groups.
TEST_F(UndoManagerTest, SetMaxLevelsTrimsRedoGroupsBeforeOldGroups) {
  DrawLines(7);
  Manager()->SetMaxLevels(5);
  EXPECT_EQ(Manager()->GetHistoryCount(), 5);
  Manager()->SetMaxLevels(100);
  Manager()->Undo(0);
  Manager()->Undo(0);
  ASSERT_EQ(Manager()->CanRedo(), 1);
  Manager()->SetMaxLevels(4);
  EXPECT_EQ(Manager()->GetHistoryCount(), 4);
  EXPECT_EQ(Manager()->CanRedo(), 1) << "the older redo group is kept";
  Manager()->SetMaxLevels(3);
  EXPECT_EQ(Manager()->CanRedo(), 0);
  Manager()->SetMaxLevels(1);
  ASSERT_EQ(doc->GetFigureCount(page), 5);
  Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), 4) << "only the newest done group is left";
  EXPECT_EQ(Manager()->CanUndo(), 0);
}

TEST_F(UndoManagerTest, UndoAndRedoCommandStatesFollowThePositions) {
  DrawLines(3);
  EXPECT_FALSE(Prohibited(kUndoCode));
  EXPECT_TRUE(Prohibited(kRedoCode));
  Manager()->Undo(0);
  Manager()->Undo(0);
  EXPECT_FALSE(Prohibited(kRedoCode));
  ASSERT_EQ(Manager()->CanRedo(), 1);
  DrawLines(1);
  EXPECT_EQ(Manager()->CanRedo(), 0) << "a new group deletes both redo groups";
  EXPECT_TRUE(Prohibited(kRedoCode));
  EXPECT_EQ(Manager()->GetHistoryCount(), 2);
  Manager()->Undo(0);
  Manager()->Undo(0);
  EXPECT_TRUE(Prohibited(kUndoCode));
  Manager()->Redo();
  EXPECT_FALSE(Prohibited(kUndoCode));
}

TEST_F(UndoManagerTest, ARecordOfferedInsideAnOpenGroupIsDeletedUncalled) {
  ASSERT_NE(Manager()->BeginGroup(49, nullptr), nullptr);
  auto log = std::make_shared<RecordLog>();
  EXPECT_EQ(Manager()->AddRecord(std::make_unique<ScriptedRecord>(kFigureListCategory, log)),
            nullptr);
  EXPECT_TRUE(log->deleted);
  EXPECT_EQ(Manager()->GetNesting(), 2);
  Manager()->EndGroup();
  Manager()->EndGroup();
  EXPECT_EQ(log->attaches + log->closes + log->undos + log->redos, 0);
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
}

// An undo asked for while a group is still open (a macro's step between
// its start and its end) first closes that group as its end would: the
// undo then takes back the change made so far, and the later end finds
// nothing open.
TEST_F(UndoManagerTest, AnUndoInsideAnOpenGroupClosesItFirst) {
  DrawLines(1);
  const std::vector<undotest::Bytes> drawn = PageRecords(page);
  SelectWorking({0});
  ASSERT_NE(Manager()->BeginGroup(0, nullptr), nullptr);
  const undotest::Bytes moved = figtest::Line(40, 40, 540, 40);
  ASSERT_EQ(doc->ReplaceFigure(page, 0, const_cast<uint8_t*>(moved.data())), 1);
  const std::vector<undotest::Bytes> changed = PageRecords(page);

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), drawn);
  EXPECT_EQ(Manager()->GetNesting(), 0);
  Manager()->EndGroup();
  EXPECT_EQ(Manager()->GetHistoryCount(), 2);
  EXPECT_EQ(Manager()->GetNesting(), 0);

  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), changed);
  Manager()->Undo(0);
  Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), 0);
}

// A record offered while an undo replays is discarded; the replay shows as
// all bits set.
TEST_F(UndoManagerTest, RecordsOfferedDuringAnUndoAreDiscarded) {
  auto log = std::make_shared<RecordLog>();
  ScriptedRecord* head = OfferGroup(log);
  auto inner = std::make_shared<RecordLog>();
  int replaying = 0;
  head->change = [&] {
    replaying = Manager()->IsReplaying();
    Manager()->AddRecord(std::make_unique<ScriptedRecord>(kFigureListCategory, inner));
    Manager()->EndGroup();
  };
  Manager()->Undo(0);
  EXPECT_EQ(log->undos, 1);
  EXPECT_EQ(replaying, -1);
  EXPECT_EQ(Manager()->IsReplaying(), 0);
  EXPECT_TRUE(inner->deleted);
  EXPECT_EQ(inner->attaches, 0);
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  EXPECT_EQ(Manager()->CanRedo(), 1);
}

// A released document deletes the groups it still holds, done and redo
// groups alike.
TEST_F(UndoManagerTest, AReleasedDocumentDeletesTheGroupsItStillHolds) {
  auto done = std::make_shared<RecordLog>();
  auto undone = std::make_shared<RecordLog>();
  {
    ViewTestDocument other(*container);
    CUndoManager* manager = other->GetUndoManager();
    for (const auto& log : {done, undone}) {
      manager->AddRecord(std::make_unique<ScriptedRecord>(kFigureListCategory, log));
      manager->EndGroup();
    }
    manager->Undo(0);
    ASSERT_EQ(manager->CanRedo(), 1);
    EXPECT_FALSE(done->deleted);
    EXPECT_FALSE(undone->deleted);
  }
  EXPECT_TRUE(done->deleted);
  EXPECT_TRUE(undone->deleted);
  EXPECT_EQ(undone->undos, 1);
}

TEST_F(UndoManagerTest, AHeadWhoseCloseRefusesEmptiesTheWholeList) {
  DrawLines(2);
  auto log = std::make_shared<RecordLog>();
  auto record = std::make_unique<ScriptedRecord>(kFigureListCategory, log);
  record->closeAnswer = 0;
  Manager()->AddRecord(std::move(record));
  Manager()->EndGroup();
  EXPECT_EQ(log->closes, 1);
  EXPECT_TRUE(log->deleted);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  EXPECT_EQ(doc->GetFigureCount(page), 2) << "the figures stay; only their history goes";
}

TEST_F(UndoManagerTest, AHeadWhoseAttachRefusesIsFreedAndEmptiesTheList) {
  DrawLines(1);
  auto log = std::make_shared<RecordLog>();
  auto record = std::make_unique<ScriptedRecord>(kFigureListCategory, log);
  record->attachAnswer = 0;
  EXPECT_EQ(Manager()->AddRecord(std::move(record)), nullptr);
  EXPECT_TRUE(log->deleted);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  EXPECT_EQ(Manager()->GetNesting(), 1);
  Manager()->EndGroup();
  EXPECT_EQ(Manager()->GetNesting(), 0);
}

// Categories whose heads do not exist give no head and clear the history.
TEST_F(UndoManagerTest, AnUnknownCategoryGivesNoHead) {
  DrawLines(1);
  for (int category : {20, 60, 99}) {
    SCOPED_TRACE(category);
    DrawLines(1);
    EXPECT_EQ(Manager()->BeginGroup(category, nullptr), nullptr);
    EXPECT_EQ(Manager()->GetHistoryCount(), 0);
    Manager()->EndGroup();
    EXPECT_EQ(Manager()->GetNesting(), 0);
  }
}

TEST_F(UndoManagerTest, AFigureListRecordInLayoutThreeLandsInTheMainList) {
  view->SetLayout(CDravView::kLayoutFigureStepping);
  auto log = std::make_shared<RecordLog>();
  OfferGroup(log);
  EXPECT_EQ(Manager()->GetMainList()->GetGroupCount(), 1);
  EXPECT_EQ(Manager()->GetSecondList()->GetGroupCount(), 0);
  EXPECT_EQ(Manager()->CanUndo(), 0);
  view->SetLayout(CDravView::kLayoutNormal);
  EXPECT_EQ(Manager()->CanUndo(), 1);
  EXPECT_EQ(Manager()->GetMainList()->GetNesting(), 0);
}

TEST_F(UndoManagerTest, AGroupOpenedInLayoutThreeStaysOnTheSecondList) {
  view->SetLayout(CDravView::kLayoutFigureStepping);
  ASSERT_NE(Manager()->BeginGroup(49, nullptr), nullptr);
  view->SetLayout(CDravView::kLayoutNormal);
  Manager()->EndGroup();
  EXPECT_EQ(Manager()->GetSecondList()->GetGroupCount(), 1);
  EXPECT_EQ(Manager()->GetMainList()->GetGroupCount(), 0);
  EXPECT_EQ(Manager()->GetSecondList()->GetNesting(), 0);
  EXPECT_EQ(Manager()->CanUndo(), 0);
  view->SetLayout(CDravView::kLayoutFigureStepping);
  EXPECT_EQ(Manager()->CanUndo(), 1);
}

TEST_F(UndoManagerTest, AnAbortedOperationRollsThePageSetBackAndKeepsTheHistory) {
  DrawLines(2);
  const undotest::BlockContents before = BlocksOf(doc->GetPageSet());
  Manager()->BeginOperation();
  Append(figtest::Line(5, 5, 50, 50));
  ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
  Manager()->AbortGroup();
  EXPECT_EQ(BlocksOf(doc->GetPageSet()), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), 2);
  EXPECT_EQ(Manager()->CanUndo(), 1);
  EXPECT_EQ(Manager()->GetNesting(), 0);
}

TEST_F(UndoManagerTest, AnEndedOperationCommitsAndMarksTheDocumentModified) {
  doc->ClearModified(true);
  Manager()->BeginOperation();
  Append(figtest::Line(5, 5, 50, 50));
  Manager()->EndOperation();
  EXPECT_TRUE(doc->IsModified());
  Manager()->AbortGroup();
  EXPECT_EQ(doc->GetFigureCount(page), 1) << "nothing is left to roll back";
}

// The pane shows what an undo redraws: black painted over it stays where
// nothing is redrawn.
TEST_F(UndoManagerTest, OnlyTheAreasOfTheRedrawModeAreRedrawn) {
  const FDMRECT area{-16384 + 400, -16384 + 400, -16384 + 1600, -16384 + 1600};
  for (int mode : {CUndoRecord::kRedrawNothing, CUndoRecord::kRedrawFirst}) {
    SCOPED_TRACE(mode);
    auto log = std::make_shared<RecordLog>();
    ScriptedRecord* head = OfferGroup(log);
    head->undoRedrawMode = mode;
    head->areaPage = page;
    head->area = area;
    UpdateWindow(activePane->m_hWnd);
    HDC dc = GetDC(activePane->m_hWnd);
    RECT client{};
    GetClientRect(activePane->m_hWnd, &client);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FillRect(dc, &client, black);
    DeleteObject(black);
    Manager()->Undo(0);
    const int x = (activePane->DocToClientX(area.left) + activePane->DocToClientX(area.right)) / 2;
    const int y = (activePane->DocToClientY(area.top) + activePane->DocToClientY(area.bottom)) / 2;
    EXPECT_EQ(GetPixel(dc, x, y),
              mode == CUndoRecord::kRedrawNothing ? RGB(0, 0, 0) : RGB(255, 255, 255));
    ReleaseDC(activePane->m_hWnd, dc);
  }
}

// A head whose undo fails takes itself and every older group with it; the
// page data are as before the attempt and the redo side stays.
TEST_F(UndoManagerTest, AFailedUndoDiscardsThatGroupAndOlderOnesAndRollsBack) {
  DrawLines(2);
  auto log = std::make_shared<RecordLog>();
  ScriptedRecord* failing = OfferGroup(log);
  failing->undoAnswer = 0;
  failing->change = [&] { Append(figtest::Line(1, 2, 3, 4)); };
  DrawLines(1);
  Manager()->Undo(0);
  ASSERT_EQ(Manager()->CanRedo(), 1);
  const undotest::BlockContents before = BlocksOf(doc->GetPageSet());
  Manager()->Undo(0);
  EXPECT_EQ(log->undos, 1);
  EXPECT_TRUE(log->deleted);
  EXPECT_EQ(BlocksOf(doc->GetPageSet()), before);
  EXPECT_EQ(Manager()->CanUndo(), 0);
  EXPECT_EQ(Manager()->CanRedo(), 1);
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  EXPECT_EQ(Manager()->IsReplaying(), 0);
  Manager()->Redo();
  EXPECT_EQ(doc->GetFigureCount(page), 3);
}

TEST_F(UndoManagerTest, AFailedRedoDiscardsThatGroupAndNewerOnes) {
  auto log = std::make_shared<RecordLog>();
  ScriptedRecord* failing = OfferGroup(log);
  failing->redoAnswer = 0;
  DrawLines(1);
  Manager()->Undo(0);
  Manager()->Undo(0);
  Manager()->Redo();
  EXPECT_EQ(log->redos, 1);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  EXPECT_EQ(doc->GetFigureCount(page), 0);
}

TEST_F(UndoManagerTest, UndoReturnsAnUnmodifiedDocumentToUnmodified) {
  doc->ClearModified(true);
  DrawLines(1);
  EXPECT_TRUE(doc->IsModified());
  Manager()->Undo(0);
  EXPECT_FALSE(doc->IsModified());
  Manager()->Redo();
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(UndoManagerTest, AfterASaveUndoThenRedoOfTheNewestGroupLeavesItUnmodified) {
  DrawLines(2);
  doc->PutSaved(true);
  ASSERT_FALSE(doc->IsModified());
  Manager()->Undo(0);
  EXPECT_TRUE(doc->IsModified());
  Manager()->Redo();
  EXPECT_FALSE(doc->IsModified());
  // A change without undo forgets the saved state.
  Manager()->Undo(0);
  doc->PutSaved(false);
  Manager()->Redo();
  EXPECT_TRUE(doc->IsModified());
}

// A group continued after a save holds a change the saved file lacks:
// neither its undo nor its redo may call the document unmodified.
TEST_F(UndoManagerTest, AGroupContinuedAfterASaveNeverReachesTheSavedState) {
  struct Case {
    const char* name;
    int category;
  };
  for (const Case& c : {Case{"appended figures", 3}, Case{"saved figures", 51}}) {
    SCOPED_TRACE(c.name);
    Manager()->ClearAll();
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(figtest::Line(0, 0, 300, 0));
    SelectWorking({0});
    CUndoRecord* head = Manager()->BeginGroup(c.category, nullptr);
    ASSERT_NE(head, nullptr);
    Append(figtest::Line(0, 100, 300, 100));
    Manager()->EndGroup();
    doc->PutSaved(true);

    SelectWorking({1});
    ASSERT_EQ(Manager()->BeginGroup(undo_category::kContinue, head), head);
    const undotest::Bytes moved = figtest::Line(40, 140, 340, 140);
    ASSERT_EQ(doc->ReplaceFigure(page, 1, const_cast<uint8_t*>(moved.data())), 1);
    Manager()->EndGroup();
    ASSERT_EQ(Manager()->GetHistoryCount(), 1);
    ASSERT_TRUE(doc->IsModified());

    Manager()->Undo(0);
    EXPECT_TRUE(doc->IsModified());
    Manager()->Redo();
    EXPECT_TRUE(doc->IsModified());
  }
}

TEST_F(UndoManagerTest, ClearingEmptiesTheChosenLists) {
  DrawLines(1);
  view->SetLayout(CDravView::kLayoutFigureStepping);
  DrawLines(2);
  EXPECT_EQ(Manager()->GetHistoryCount(), 2);
  Manager()->ClearSecond();
  EXPECT_EQ(Manager()->GetSecondList()->GetGroupCount(), 0);
  EXPECT_EQ(Manager()->GetMainList()->GetGroupCount(), 1);
  DrawLines(1);
  Manager()->ClearActive();
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->ClearAll();
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

// EndGroupCallback closes the level like EndGroup but keeps the list of
// the group as the current one.
TEST_F(UndoManagerTest, TheCallbackCloseKeepsTheCurrentList) {
  ASSERT_NE(Manager()->BeginGroup(49, nullptr), nullptr);
  view->SetLayout(CDravView::kLayoutFigureStepping);
  EXPECT_EQ(Manager()->EndGroupCallback(), 1);
  EXPECT_EQ(Manager()->GetActiveList(), Manager()->GetMainList());
  EXPECT_EQ(Manager()->GetMainList()->GetGroupCount(), 1);
  Manager()->EndGroup();
  EXPECT_EQ(Manager()->GetActiveList(), Manager()->GetSecondList());
}

// A group that shows its page after undo and redo turns the pane to it as
// a page change does, so the pane is repainted with the new page.
TEST_F(UndoManagerTest, UndoAndRedoTurnThePaneToTheGroupsPageAndRepaintIt) {
  constexpr short kGroupPage = 9;
  constexpr short kPanePage = 12;
  ScriptedRecord* head = OfferGroup(kept);
  head->pageToShow = kGroupPage;
  for (bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    ASSERT_EQ(activePane->SetCurrentPage(kPanePage), 1);
    UpdateWindow(activePane->m_hWnd);
    RECT update{};
    ASSERT_FALSE(GetUpdateRect(activePane->m_hWnd, &update, FALSE));
    if (redo) {
      Manager()->Redo();
    } else {
      Manager()->Undo(0);
    }
    EXPECT_EQ(activePane->GetCurrentPage(), kGroupPage);
    EXPECT_TRUE(GetUpdateRect(activePane->m_hWnd, &update, FALSE));
  }
}

// After an undo the items of the paste frames on the page it reports are
// tied to where their frames stand now.
TEST_F(UndoManagerTest, AnUndoTiesTheFrameItemsOfItsPageAgain) {
  COleUtlItem* item = doc->GetItemContainer()->NewLinkItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  Bytes frame = undotest::PasteFrameRecord(GetOleItemIndex(item));
  ASSERT_EQ(doc->AppendFigure(page, frame.data()), 1);
  ScriptedRecord* head = OfferGroup(kept);
  SetOleItemFrameLocation(item, page, 0);
  head->areaPage = page;
  // The undo puts a figure in front of the frame.
  head->change = [&] {
    const undotest::Bytes line = figtest::Line(0, 0, 500, 0);
    ASSERT_EQ(doc->InsertFigure(page, 0, const_cast<uint8_t*>(line.data())), 1);
  };
  Manager()->Undo(0);
  int32_t tiedPage = 0;
  int32_t tiedIndex = 0;
  GetOleItemFrameLocation(item, &tiedPage, &tiedIndex);
  EXPECT_EQ(tiedPage, page);
  EXPECT_EQ(tiedIndex, 1);
}

// The link commands follow the document's items whenever the undo states
// are posted.
TEST_F(UndoManagerTest, TheUndoStatesRefreshTheLinkCommands) {
  constexpr uint32_t kUpdateLinksCode = 0x202000B;
  OfferGroup(kept);
  view->AllowOperation(kUpdateLinksCode);
  Manager()->Undo(0);
  EXPECT_TRUE(Prohibited(kUpdateLinksCode)) << "the document holds no linked item";
}

}  // namespace
