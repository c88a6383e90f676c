// The layout setup object: a fresh wrapper over one view's layout display
// for each request of the view's LayoutSetup member.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../figures/RecordBuilders.h"
#include "OleItemFixture.h"
#include "SetupObjectCalls.h"
#include "ViewFixture.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/LayoutSetup.h"
#include "shared/PageSetRecord.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"
#include "view/LayoutDisplay.h"

namespace {

using membercalls::B;
using membercalls::S;
using membercalls::T;
using membercalls::Value;
using setupcalls::CallObject;
using shared::OwnedScriptValue;

constexpr int32_t kLayoutSetupNotConnected = 0x20209B9;

class LayoutSetupTest : public ActiveViewTest {
 protected:
  // A new layout setup from the view's member, holding one reference.
  IScriptObject* NewSetup() {
    OwnedScriptValue result;
    EXPECT_EQ(CallObject(&view->m_xScript, u"LayoutSetup", kSprInvokeGet, {}, &result), 0);
    // The object with a reference of its own.
    return result.GetObject();
  }
  static int32_t Get(IScriptObject* setup, const char16_t* name, OwnedScriptValue* result) {
    return CallObject(setup, name, kSprInvokeGet, {}, result);
  }
  static int32_t Put(IScriptObject* setup, const char16_t* name, Value value) {
    OwnedScriptValue result;
    return CallObject(setup, name, kSprInvokePut, {value}, &result);
  }
  static int16_t ReadShort(IScriptObject* setup, const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Get(setup, name, &result), 0);
    return static_cast<int16_t>(result.ToLong());
  }
};

TEST_F(LayoutSetupTest, YItemReadsEmptyAndItsPutChangesNothing) {
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  ASSERT_EQ(Put(setup, u"Mode", S(1)), 0);
  const int columns = view->GetXItem();
  OwnedScriptValue rows;
  ASSERT_EQ(Get(setup, u"YItem", &rows), 0);
  EXPECT_EQ(rows.Type(), shared::ScriptType::Empty);
  ASSERT_EQ(Put(setup, u"YItem", S(3)), 0);
  EXPECT_EQ(view->GetXItem(), columns);
  EXPECT_EQ(view->GetLayoutSubMode(), 1);
  setup->Release();
}

TEST_F(LayoutSetupTest, XItemIsMinusOneWithoutALayoutDisplay) {
  ASSERT_EQ(view->GetLayoutDisplay(), nullptr);
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(ReadShort(setup, u"XItem"), -1);
  EXPECT_EQ(ReadShort(setup, u"ViewPage"), -1);
  // Pages across are taken only while the layout display is on.
  ASSERT_EQ(Put(setup, u"Mode", S(1)), 0);
  ASSERT_EQ(Put(setup, u"XItem", S(4)), 0);
  EXPECT_EQ(ReadShort(setup, u"XItem"), 4);
  ASSERT_EQ(Put(setup, u"Mode", S(0)), 0);
  ASSERT_EQ(Put(setup, u"XItem", S(6)), 0);
  EXPECT_EQ(ReadShort(setup, u"XItem"), 4);
  setup->Release();
}

TEST_F(LayoutSetupTest, ViewLastPageReadsMinusOneOutsideModeOne) {
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  for (int16_t mode : {0, 2, 3}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(Put(setup, u"Mode", S(mode)), 0);
    EXPECT_EQ(ReadShort(setup, u"Mode"), mode);
    ASSERT_EQ(Put(setup, u"ViewLastPage", S(5)), 0);
    EXPECT_EQ(ReadShort(setup, u"ViewLastPage"), -1);
  }
  ASSERT_EQ(Put(setup, u"Mode", S(1)), 0);
  ASSERT_EQ(Put(setup, u"ViewLastPage", S(5)), 0);
  EXPECT_EQ(ReadShort(setup, u"ViewLastPage"), 5);
  setup->Release();
}

// A page designation names the internal page n + B (B background pages,
// 8 in a new document): "B" k is page k, "P" n page n + B; designations
// beyond the pages change nothing.
TEST_F(LayoutSetupTest, ViewPageDesignationsShowInternalPages) {
  CDravDoc* document = doc_->get();
  const int back = document->GetBackPageCount();
  ASSERT_EQ(back, 8);
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  struct Case {
    Value designation;
    int internal;  // -1: nothing changes
  };
  const std::vector<Case> cases = {{T(u"B1"), 1},    {T(u"P1"), 1 + back}, {T(u"P3"), 3 + back},
                                   {T(u"B8"), 8},    {S(2), 2 + back},     {T(u"B9"), -1},
                                   {T(u"P100"), -1}, {T(u"X1"), -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.internal);
    ASSERT_EQ(Put(setup, u"ViewPage", T(u"P2")), 0);
    ASSERT_EQ(Put(setup, u"ViewPage", c.designation), 0);
    const CLayoutDisplay* display = view->GetLayoutDisplay();
    ASSERT_NE(display, nullptr);
    const int expected = c.internal < 0 ? 2 + back : c.internal;
    EXPECT_EQ(display->GetCurrentNormalPage(), expected);
    EXPECT_EQ(ReadShort(setup, u"ViewPage"), expected - back);
  }
  setup->Release();
}

// With one background page "B1" names internal page 1 and "P1" internal
// page 2 (the background page plus 1); "B2" lies beyond the background
// pages and changes nothing.
TEST_F(LayoutSetupTest, WithOneBackgroundPageB1IsPageOneAndP1PageTwo) {
  CDravDoc* document = doc_->get();
  constexpr int kPages = 5;
  constexpr int kBackPages = 1;
  shared::PageSetRecord set{};
  ASSERT_EQ(document->CreatePageSet(&set, kPages, kBackPages), 1);
  document->ChangePageSet(
      {static_cast<int32_t>(set.blocks[0]), static_cast<int32_t>(set.blocks[1]),
       static_cast<int32_t>(set.blocks[2]), static_cast<int32_t>(set.blocks[3])},
      kPages, kBackPages);
  ASSERT_EQ(document->GetBackPageCount(), kBackPages);
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  struct Case {
    const char16_t* designation;
    int internal;
  };
  const Case cases[] = {{u"B1", 1}, {u"P1", 2}, {u"B2", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.designation));
    ASSERT_EQ(Put(setup, u"ViewPage", T(c.designation)), 0);
    const CLayoutDisplay* display = view->GetLayoutDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetCurrentNormalPage(), c.internal);
  }
  setup->Release();
}

TEST_F(LayoutSetupTest, TwoRequestsGiveTwoWrappersOverOneViewsSettings) {
  IScriptObject* first = NewSetup();
  IScriptObject* second = NewSetup();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  ASSERT_EQ(Put(first, u"Mode", S(1)), 0);
  EXPECT_EQ(ReadShort(second, u"Mode"), 1);
  ASSERT_EQ(Put(second, u"XItem", S(3)), 0);
  EXPECT_EQ(ReadShort(first, u"XItem"), 3);
  ASSERT_EQ(Put(first, u"DisplayPaperBorder", B(false)), 0);
  OwnedScriptValue border;
  ASSERT_EQ(Get(second, u"DisplayPaperBorder", &border), 0);
  EXPECT_FALSE(border.ToBoolean());
  ASSERT_EQ(Put(second, u"ActivePage", S(4)), 0);
  EXPECT_EQ(ReadShort(first, u"ActivePage"), 4);
  OwnedScriptValue parent;
  ASSERT_EQ(Get(first, u"Parent", &parent), 0);
  IScriptObject* parentObject = parent.GetObject();
  EXPECT_EQ(parentObject, &view->m_xScript);
  if (parentObject) parentObject->Release();
  first->Release();
  second->Release();
}

// The wrapper holds its view: once the document has let the view go, its
// members raise "not connected" instead of reaching a view without a
// document.
TEST_F(LayoutSetupTest, AWrapperOfAClosedViewIsNotConnected) {
  IScriptObject* setup = NewSetup();
  ASSERT_NE(setup, nullptr);
  doc_.reset();
  for (const char16_t* name : {u"Mode", u"XItem", u"ViewPage", u"ActivePage", u"Parent"}) {
    SCOPED_TRACE(membercalls::Narrow(name));
    OwnedScriptValue result;
    EXPECT_EQ(Get(setup, name, &result), kLayoutSetupNotConnected);
  }
  EXPECT_EQ(Put(setup, u"Mode", S(1)), kLayoutSetupNotConnected);
  setup->Release();
}

TEST(LayoutSetupUnboundTest, AnUnboundWrapperIsNotConnected) {
  auto* setup = static_cast<CLayoutSetup*>(RUNTIME_CLASS(CLayoutSetup)->CreateObject());
  ASSERT_NE(setup, nullptr);
  OwnedScriptValue result;
  EXPECT_EQ(CallObject(&setup->m_xScript, u"YItem", kSprInvokeGet, {}, &result),
            kLayoutSetupNotConnected);
  setup->InternalRelease();
}

// xbwAddSelectFigToPage copies the selection onto pages or spreads it over
// them.
class AddSelectFigToPageTest : public LayoutSetupTest {
 protected:
  void SetUp() override {
    LayoutSetupTest::SetUp();
    doc = doc_->get();
    while (doc->GetLastPageIndex() < 7) {
      ASSERT_EQ(doc->InsertPages(CDravDoc::kPageGroup, doc->GetPageCount() + 1, 1), 1);
    }
    page = static_cast<int16_t>(doc->GetFirstPageIndex());
    for (int i = 0; i < 3; ++i) {
      lines.push_back(figtest::Line(0, 100 * i, 100, 100 * i));
      ASSERT_EQ(doc->AppendFigure(page, lines.back().data()), 1);
    }
  }
  void Select(std::initializer_list<int> figures) {
    CSelectionManager* manager = doc->GetSelectionManager();
    manager->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n : figures) ASSERT_TRUE(manager->AddToWorkingSelection(page, n));
    manager->CommitWorkingSelection(1, 1);
  }
  int32_t AddSelectFigToPage(int16_t first, int16_t last, bool flag, OwnedScriptValue* result) {
    IScriptObject* setup = NewSetup();
    EXPECT_NE(setup, nullptr);
    const int32_t error = CallObject(setup, u"xbwAddSelectFigToPage", kSprInvokeMethod,
                                     {S(first), S(last), B(flag)}, result);
    setup->Release();
    return error;
  }
  std::vector<std::vector<uint8_t>> Records(int onPage) {
    std::vector<std::vector<uint8_t>> records;
    for (int n = 0; n < doc->GetFigureCount(onPage); ++n) {
      std::vector<uint8_t> record(32);
      EXPECT_EQ(doc->ReadFigure(onPage, n, record.data(), 32, FDM_PART_WHOLE), 1);
      records.push_back(record);
    }
    return records;
  }

  CDravDoc* doc = nullptr;
  int16_t page = 0;
  std::vector<std::vector<uint8_t>> lines;
};

// With flag 1 the three figures go to pages 4, 5 and 6, one each, and
// leave their own page.
TEST_F(AddSelectFigToPageTest, Flag1SpreadsTheFiguresOverThePagesFromTheFirst) {
  Select({0, 1, 2});
  OwnedScriptValue result;
  ASSERT_EQ(AddSelectFigToPage(4, 4, true, &result), 0);
  EXPECT_EQ(result.ToLong(), 1) << "true";
  EXPECT_EQ(doc->GetUndoManager()->GetActiveList()->GetUndoHead()->GetCategory(), 10);
  EXPECT_EQ(doc->GetFigureCount(page), 0);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Records(4 + k), (std::vector<std::vector<uint8_t>>{lines[static_cast<size_t>(k)]}));
  }
}

// Otherwise the selection is copied to every page of the range but its
// own, which keeps its figures.
TEST_F(AddSelectFigToPageTest, OtherwiseEveryPageOfTheRangeButTheOwnGetsCopies) {
  Select({0, 2});
  OwnedScriptValue result;
  ASSERT_EQ(AddSelectFigToPage(page, static_cast<int16_t>(page + 2), false, &result), 0);
  EXPECT_EQ(doc->GetUndoManager()->GetActiveList()->GetUndoHead()->GetCategory(), 9);
  EXPECT_EQ(Records(page), lines);
  for (int p = page + 1; p <= page + 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Records(p), (std::vector<std::vector<uint8_t>>{lines[0], lines[2]}));
  }
}

// A paste frame copied to pages gets an item of its own on each: the copy's
// record names a new item, which knows its frame's page and number, and
// the source keeps its item. Before, every copy named the source's item.
class CopiedPasteFrameTest : public AddSelectFigToPageTest {
 protected:
  void SetUp() override {
    AddSelectFigToPageTest::SetUp();
    CDravItemContainer& items = *doc->GetItemContainer();
    item = items.NewStaticItem();
    SetOleItemExtent(item, 2000, 1000);
    OleItemSetUpdateFlags(item, ItemPresent);
    frame = doc->GetFigureCount(page);
    paste_frame::Record record = ole_item_test::FrameRecord(item->GetItemNumber());
    ASSERT_EQ(doc->AppendFigure(page, record.data()), 1);
    SetOleItemFrameLocation(item, page, frame);
  }
  // Every copy on the two pages after the frame's names an item that no
  // other frame names and that knows its frame's place; the source keeps
  // its item.
  void ExpectOwnItems() {
    std::vector<COleUtlItem*> seen{item};
    for (int p = page + 1; p <= page + 2; ++p) {
      SCOPED_TRACE(p);
      ASSERT_EQ(doc->GetFigureCount(p), 1);
      paste_frame::Record copy{};
      ASSERT_EQ(doc->ReadFigure(p, 0, copy.data(), paste_frame::kRecordSize, FDM_PART_WHOLE), 1);
      COleUtlItem* own = FindFrameRecordItem(doc, copy.data());
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(std::find(seen.begin(), seen.end(), own), seen.end()) << "an item of its own";
      seen.push_back(own);
      int32_t at = -1, index = -1;
      GetOleItemFrameLocation(own, &at, &index);
      EXPECT_EQ(at, p);
      EXPECT_EQ(index, 0);
    }
    paste_frame::Record source{};
    ASSERT_EQ(doc->ReadFigure(page, frame, source.data(), paste_frame::kRecordSize, FDM_PART_WHOLE),
              1);
    EXPECT_EQ(FindFrameRecordItem(doc, source.data()), item);
  }

  COleUtlItem* item = nullptr;
  int frame = 0;
};

TEST_F(CopiedPasteFrameTest, EachCopyGetsAnItemOfItsOwn) {
  Select({frame});
  OwnedScriptValue result;
  ASSERT_EQ(AddSelectFigToPage(page, static_cast<int16_t>(page + 2), false, &result), 0);
  ExpectOwnItems();
}

// Undone and redone, the copies made again get items of their own as well.
TEST_F(CopiedPasteFrameTest, TheCopiesMadeAgainByRedoGetItemsOfTheirOwn) {
  Select({frame});
  OwnedScriptValue result;
  ASSERT_EQ(AddSelectFigToPage(page, static_cast<int16_t>(page + 2), false, &result), 0);
  doc->GetUndoManager()->Undo(0);
  ASSERT_EQ(doc->GetFigureCount(page + 1), 0);
  ASSERT_EQ(doc->GetFigureCount(page + 2), 0);
  doc->GetUndoManager()->Redo();
  ExpectOwnItems();
}

// A destination that would pass 30000 figures is refused before any page
// changes: the pages before it in the range stay as they were.
TEST_F(AddSelectFigToPageTest, CopiesThatWouldOverfillAPageAreRefusedFirst) {
  const int16_t full = static_cast<int16_t>(page + 2);
  const std::vector<uint8_t> point = figtest::Point(0, 0);
  for (int n = 0; n < 29999; ++n) {
    ASSERT_EQ(doc->AppendFigure(full, const_cast<uint8_t*>(point.data())), 1);
  }
  Select({0, 1});
  OwnedScriptValue result;
  EXPECT_EQ(AddSelectFigToPage(page, full, false, &result), 0x2020CAA);
  EXPECT_EQ(doc->GetFigureCount(page + 1), 0);
  EXPECT_EQ(doc->GetFigureCount(full), 29999);
  // Spreading puts one figure on each page: a page of 30000 takes none.
  ASSERT_EQ(doc->AppendFigure(full, const_cast<uint8_t*>(point.data())), 1);
  EXPECT_EQ(AddSelectFigToPage(static_cast<int16_t>(full - 1), full, true, &result), 0x2020CAA);
  EXPECT_EQ(doc->GetFigureCount(full - 1), 0);
  EXPECT_EQ(doc->GetFigureCount(page), 3);
}

}  // namespace
