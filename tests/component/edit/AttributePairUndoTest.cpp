// The records of a search and replace over pages: the pages they keep, and
// undo putting back the figures the replacement changed.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "edit/AttributePairUndo.h"
#include "edit/UndoList.h"
#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"

namespace {

using undotest::Bytes;

class AttributePairUndoTest : public undotest::UndoViewTest {
 protected:
  void AppendTo(int16_t onPage, const Bytes& record) {
    ASSERT_EQ(doc->AppendFigure(onPage, const_cast<uint8_t*>(record.data())), 1);
  }
  // The working selection of figures of a page.
  CSelection* Working(int16_t onPage, std::initializer_list<int> figures) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : figures) EXPECT_EQ(selection->AddToWorkingSelection(onPage, figure), 1);
    return selection->GetSelection(CSelectionManager::kWorkingSlot);
  }
  // The change a replacement makes: figure n of the page gets a new weight,
  // and with grow a user line style (6 bytes more, so it is deleted and
  // inserted again).
  void Change(int16_t onPage, int n, uint16_t weight, bool grow) {
    Bytes record = PageRecords(onPage)[static_cast<size_t>(n)];
    shared::PutU16LE(record.data() + figures::kWeightAt, weight);
    if (!grow) {
      ASSERT_EQ(doc->ReplaceFigure(onPage, n, record.data()), 1);
      return;
    }
    record.insert(record.end(), {1, 0, 0, 0, 0, 0});
    record[figures::kStyleAt] |= 0x80;
    shared::PutU16LE(record.data() + figures::kLengthAt, static_cast<uint16_t>(record.size()));
    ASSERT_EQ(doc->DeleteFigure(onPage, n), 1);
    ASSERT_EQ(doc->InsertFigure(onPage, n, record.data()), 1);
  }
  std::vector<int> PagesOf(const CAttributePairUndo& record) {
    std::vector<int> pages;
    for (const PageFigures& entry : record.GetEntries()) pages.push_back(entry.page);
    return pages;
  }
};

// Only pages that hold figures get an entry: all pages, the given page, the
// selection's page.
TEST_F(AttributePairUndoTest, TheRangeKeepsOnlyPagesThatHoldFigures) {
  const auto next = static_cast<int16_t>(page + 1);
  ASSERT_LE(next, doc->GetLastPageIndex());
  AppendTo(page, figtest::Line(0, 0, 100, 0));
  AppendTo(next, figtest::Line(0, 0, 100, 0));
  const auto empty =
      static_cast<int16_t>(next + 1 <= doc->GetLastPageIndex() ? next + 1 : page - 1);
  ASSERT_EQ(doc->GetFigureCount(empty), 0);
  struct Case {
    bool withSelection;
    int page;
    std::vector<int> pages;
  };
  const Case cases[] = {
      {false, -1, {page, next}}, {false, next, {next}}, {false, empty, {}}, {true, empty, {next}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    CReplaceDotUndo record;
    CSelection* onNext = c.withSelection ? Working(next, {0}) : nullptr;
    EXPECT_EQ(record.CollectPages(doc, onNext, c.page), 1);
    EXPECT_EQ(PagesOf(record), c.pages);
  }
}

// Undo puts back every kept figure byte for byte on every page, also one
// whose size changed; the copies stay for the next undo.
TEST_F(AttributePairUndoTest, UndoPutsTheKeptFiguresBackOnEveryPage) {
  const auto next = static_cast<int16_t>(page + 1);
  for (int i = 0; i < 3; ++i) AppendTo(page, figtest::Line(0, 10 * i, 100, 10 * i));
  for (int i = 0; i < 2; ++i) AppendTo(next, figtest::Line(0, 10 * i, 100, 10 * i));
  const std::vector<Bytes> before = PageRecords(page);
  const std::vector<Bytes> nextBefore = PageRecords(next);
  auto* record = static_cast<CReplaceBorderUndo*>(
      Manager()->AddRecord(std::make_unique<CReplaceBorderUndo>()));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetCategory(), 68);
  ASSERT_EQ(record->CollectPages(doc, nullptr, -1), 1);
  const auto changeAll = [&] {
    ASSERT_EQ(record->SaveSelectionFigures(doc, *Working(page, {2, 0})), 1);
    Change(page, 0, 33, false);
    Change(page, 2, 34, true);
    ASSERT_EQ(record->SaveSelectionFigures(doc, *Working(next, {1})), 1);
    Change(next, 1, 35, true);
  };
  changeAll();
  Manager()->EndGroup();
  ASSERT_NE(PageRecords(page), before);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(PageRecords(next), nextBefore);
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kWorkingSlot), 0);

  // The same figures changed again go back from the copies still held.
  Change(page, 0, 36, true);
  Change(next, 1, 37, false);
  short p = -1;
  FDMRECT area{};
  Manager()->BeginOperation();
  EXPECT_EQ(record->Undo(doc, &p, &area, &p, &area), 1);
  Manager()->EndOperation();
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(PageRecords(next), nextBefore);
}

TEST_F(AttributePairUndoTest, SavingFiguresOfAPageWithoutEntryFails) {
  AppendTo(page, figtest::Line(0, 0, 100, 0));
  for (int category : {69, 70}) {
    std::unique_ptr<CAttributePairUndo> record;
    if (category == 69) {
      record = std::make_unique<CReplaceDotUndo>();
    } else {
      record = std::make_unique<CReplaceInteriorUndo>();
    }
    EXPECT_EQ(record->GetCategory(), category);
    ASSERT_EQ(record->CollectPages(doc, nullptr, page + 1), 1);
    EXPECT_TRUE(record->GetEntries().empty());
    EXPECT_EQ(record->SaveSelectionFigures(doc, *Working(page, {0})), 0);
  }
}

}  // namespace
