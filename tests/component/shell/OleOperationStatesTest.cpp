// The operation codes of OLE items and paste frames recomputed from the
// selection and the document's items, on a document with an active view.
#include <gtest/gtest.h>

#include <vector>

#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"
#include "shell/OleOperationStates.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "ViewFixture.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

using namespace ole_operation;

class OleOperationStates : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc()->SetActiveView(view);
  }
  CDravDoc* doc() const { return doc_->get(); }
  int Page() const { return doc()->GetFirstPageIndex(); }

  // Appends a paste frame showing item and selects it.
  void SelectFrameOf(COleUtlItem* item) {
    paste_frame::Record r{};
    r[0] = 1;
    shared::PutU16LE(r.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
    shared::PutU32LE(r.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
    for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
      shared::PutI32LE(r.data() + at + 8, 100);
      shared::PutI32LE(r.data() + at + 12, 100);
    }
    shared::PutI32LE(r.data() + paste_frame::kItemNumberAt, GetOleItemIndex(item));
    ASSERT_EQ(doc()->AppendFigure(Page(), r.data()), 1);
    CSelectionManager* manager = doc()->GetSelectionManager();
    if (!manager->GetSelection(CSelectionManager::kCurrentSlot)) {
      manager->ResetSlotToPage(CSelectionManager::kCurrentSlot, static_cast<int16_t>(Page()));
    }
    CSelection* selection = manager->GetSelection(CSelectionManager::kCurrentSlot);
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(selection->AddFigure(doc()->GetFigureCount(Page()) - 1, kItemAtTail, 1), nullptr);
  }

  COleUtlItem* Control(const char16_t* progId) {
    COleUtlItem* item = doc()->GetItemContainer()->NewControlItem();
    SetOleItemProgIDText(item, progId);
    OleItemSetUpdateFlags(item, ItemPresent);
    return item;
  }

  bool Prohibited(uint32_t code) const { return view->IsCommandProhibited(code); }
};

TEST_F(OleOperationStates, WithNothingSelectedRules1_9And10ProhibitAndTheOthersAllow) {
  for (uint32_t code : {kCode07, kCode05, kCode0D, kCode0E, kCode10, kCode0F, kCode11}) {
    view->ProhibitOperation(code);
  }
  for (uint32_t code : {kCode0C, kCode12, kCode60}) view->AllowOperation(code);
  UpdateFrameOperationStates(doc());
  for (uint32_t code : {kCode0C, kCode12, kCode60}) EXPECT_TRUE(Prohibited(code)) << code;
  for (uint32_t code : {kCode07, kCode05, kCode0D, kCode0E, kCode10, kCode0F, kCode11}) {
    EXPECT_FALSE(Prohibited(code)) << code;
  }
}

TEST_F(OleOperationStates, OneChartFrame) {
  SelectFrameOf(Control(u"BW.Chart.1"));
  UpdateFrameOperationStates(doc());
  EXPECT_TRUE(Prohibited(kCode0E));
  EXPECT_TRUE(Prohibited(kCode0C));
  EXPECT_FALSE(Prohibited(kCode12));
  EXPECT_FALSE(Prohibited(kCode11));
}

TEST_F(OleOperationStates, TwoFramesOfAnyKindProhibitCode11) {
  SelectFrameOf(Control(u"BW.Chart.1"));
  COleUtlItem* picture = doc()->GetItemContainer()->NewStaticItem();
  OleItemSetUpdateFlags(picture, ItemPresent);
  SelectFrameOf(picture);
  UpdateFrameOperationStates(doc());
  EXPECT_TRUE(Prohibited(kCode11));
  EXPECT_FALSE(Prohibited(kCode60));
}

// The document's command-state refreshes run the rules: the selection's
// refresh the frame rules and the text-frame part; the full refresh the
// link and item rules as well.
TEST_F(OleOperationStates, TheDocumentsCommandStateRefreshesRunTheRules) {
  constexpr uint32_t kTextFrameCodes[] = {0x202001A, 0x2020015};
  for (uint32_t code : kTextFrameCodes) view->AllowOperation(code);
  view->AllowOperation(kCode0E);
  SelectFrameOf(Control(u"BW.Chart.1"));
  doc()->UpdateCommandStates();
  EXPECT_TRUE(Prohibited(kCode0E));
  EXPECT_FALSE(Prohibited(kCode12));
  for (uint32_t code : kTextFrameCodes) EXPECT_TRUE(Prohibited(code)) << code;

  // The undo states posted with them refresh the link rules as well.
  doc()->GetItemContainer()->NewLinkItem();
  view->AllowOperation(kCode0B);
  doc()->UpdateCommandStates();
  EXPECT_TRUE(Prohibited(kCode0B));
  view->AllowOperation(kCode0B);
  doc()->RefreshAllCommandStates();
  EXPECT_TRUE(Prohibited(kCode0B));
}

// The selection's change notice refreshes the selection's command states:
// emptying the selection allows what one chart frame prohibited.
TEST_F(OleOperationStates, ASelectionChangeRefreshesTheFrameStates) {
  SelectFrameOf(Control(u"BW.Chart.1"));
  UpdateFrameOperationStates(doc());
  ASSERT_TRUE(Prohibited(kCode0E));
  doc()->GetSelectionManager()->ClearSlot(CSelectionManager::kCurrentSlot);
  EXPECT_FALSE(Prohibited(kCode0E));
  EXPECT_TRUE(Prohibited(kCode0C));
}

// The view taking the focus refreshes every command state, the link rules
// among them.
TEST_F(OleOperationStates, TheViewsFocusRefreshesAllCommandStates) {
  doc()->GetItemContainer()->NewLinkItem();
  view->AllowOperation(kCode0B);
  SetFocus(view->m_hWnd);
  EXPECT_TRUE(Prohibited(kCode0B));
}

TEST_F(OleOperationStates, AbsentLinkedItemsProhibit0BAndAllow14OnTheActiveView) {
  doc()->GetItemContainer()->NewLinkItem();
  view->ProhibitOperation(kCode14);
  UpdateLinkOperationStates(doc());
  EXPECT_TRUE(Prohibited(kCode0B));
  EXPECT_FALSE(Prohibited(kCode14));
}

TEST_F(OleOperationStates, APresentLinkedItemAllows0BAndProhibits14) {
  COleUtlItem* link = doc()->GetItemContainer()->NewLinkItem();
  OleItemSetUpdateFlags(link, ItemPresent);
  UpdateLinkOperationStates(doc());
  EXPECT_FALSE(Prohibited(kCode0B));
  EXPECT_TRUE(Prohibited(kCode14));
}

TEST_F(OleOperationStates, TheItemRuleFollowsTheContainersItems) {
  // Without items: 0C prohibited, 0D allowed.
  view->ProhibitOperation(kCode0D);
  UpdateItemOperationStates(view);
  EXPECT_TRUE(Prohibited(kCode0C));
  EXPECT_FALSE(Prohibited(kCode0D));
  // An absent linked item: 07 allowed and 0D prohibited.
  doc()->GetItemContainer()->NewLinkItem();
  view->ProhibitOperation(kCode07);
  UpdateItemOperationStates(view);
  EXPECT_FALSE(Prohibited(kCode07));
  EXPECT_TRUE(Prohibited(kCode0D));
  // A present item: 0C allowed.
  Control(u"BW.Chart.1");
  UpdateItemOperationStates(view);
  EXPECT_FALSE(Prohibited(kCode0C));
}

}  // namespace
