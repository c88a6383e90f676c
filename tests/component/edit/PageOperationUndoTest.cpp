// Undo and redo of the document's page operations on a new document of 99
// pages and 8 background pages. Every page holds figures whose x
// coordinates tag the page they started on, a page setting and, on some
// pages, a view object and a name, so that each test can tell where every
// page went and that everything came back.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/PageOperationUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

namespace {

// Checks page operations by comparing whole documents by value. The fixture fills every slot with
// content that tells where it came from, and Snapshot reads all slots and the view-object table
// back into plain values. ExpectUndoAndRedo takes such snapshots around an operation, its undo,
// its redo and a second undo, and compares them; tests that look at single figure counts or planes
// drive the undo manager themselves. Pages are addressed either by group and position from 1 or by
// slot, where the background pages come first.
struct ReleaseDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using DocPtr = std::unique_ptr<CDravDoc, ReleaseDoc>;

constexpr int kPages = 99;
constexpr int kBackPages = 8;
constexpr int kPage = CDravDoc::kPageGroup;
constexpr int kBack = CDravDoc::kBackPageGroup;

// Builds a 32-byte figure record: the plane in byte 0, the record's own size at offset 4, and the
// tag as x at 16 with x + 100 at 24. The other bytes stay zero, so two records differ only by tag
// and plane.
std::vector<uint8_t> Line(int32_t x, uint8_t plane) {
  std::vector<uint8_t> r(32, 0);
  r[0] = plane;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 24, x + 100);
  return r;
}

// Everything a page operation may change, for one slot.
struct PageState {
  std::vector<std::vector<uint8_t>> figures;
  uint16_t inputPlanes = 0;
  std::u16string name;
  // Compares every member, so a field added here counts in all tests as soon as StateOf fills it.
  bool operator==(const PageState&) const = default;
};

class PageOperationUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.reset(new CDravDoc);
    // InitializeData answers 0 for success, unlike the calls below that answer 1.
    ASSERT_EQ(doc_->InitializeData(), 0);
    // Slot() and the background-page tests below rely on these two counts, so a document of
    // another size must stop the setup here.
    ASSERT_EQ(doc_->GetPageCount(), kPages);
    ASSERT_EQ(doc_->GetBackPageCount(), kBackPages);
    // Slot s holds s % 3 + 1 figures tagged s * 10 + i, its input plane
    // is 1 + s % 13, background pages are named, and every fifth slot has
    // a view object.
    for (int slot = 1; slot <= kBackPages + kPages; ++slot) {
      // With i up to slot % 3 the tags of two slots cannot meet: slot 11 gets 110, 111 and 112,
      // slot 12 only 120.
      for (int i = 0; i <= slot % 3; ++i) Append(slot, slot * 10 + i, 1);
      doc_->GetPageObject(slot)->inputPlanes = static_cast<uint16_t>(1 + slot % 13);
      if (slot <= kBackPages) {
        // One digit is enough for the name because background slots end at 8.
        ASSERT_TRUE(doc_->SetBackPageName(slot, u"back" + std::u16string(1, u'0' + slot)));
      }
      // Slots 5, 10 and so on up to 105 get one, so slot 5 is the only background page with a view
      // object.
      if (slot % 5 == 0) AddViewObject(slot);
    }
  }

  void Append(int slot, int32_t tag, uint8_t plane) {
    std::vector<uint8_t> r = Line(tag, plane);
    ASSERT_EQ(doc_->AppendFigure(slot, r.data()), 1);
  }

  // Offset 34 of the record takes the slot and offset 52 a letter derived from it, which keeps the
  // objects of neighbouring slots distinct.
  void AddViewObject(int slot) {
    std::array<uint8_t, 96> record{};
    shared::PutI16LE(record.data() + 34, static_cast<int16_t>(slot));
    shared::PutU16LE(record.data() + 52, static_cast<uint16_t>(u'A' + slot % 26));
    ASSERT_EQ(doc_->AddViewObject(record.data()), 1);
  }

  // Reads one slot into values that stay valid when the document changes. The checks inside are
  // EXPECT because ASSERT needs a function returning void. A slot without a settings object
  // reports input planes 0, and slots above 8 report an empty name.
  PageState StateOf(int slot) {
    PageState state;
    const int count = doc_->GetFigureCount(slot);
    const FDMPAGESET set = ToStorePageSet(doc_->GetPageSet());
    for (int n = 0; n < count; ++n) {
      // The store is asked for each figure's size first, since the buffer must fit the whole
      // record before ReadFigure fills it.
      int kind = 0, size = 0;
      EXPECT_TRUE(FdmGetFigureInfo(doc_->GetStore(), &set, slot, n, &kind, &size));
      std::vector<uint8_t> record(static_cast<size_t>(size));
      EXPECT_EQ(doc_->ReadFigure(slot, n, record.data(), size, FDM_PART_WHOLE), 1);
      state.figures.push_back(record);
    }
    if (const PagePlaneSettings* settings = doc_->GetPageObject(slot)) {
      state.inputPlanes = settings->inputPlanes;
    }
    if (slot <= kBackPages) doc_->GetBackPageName(slot, &state.name);
    return state;
  }

  // Every slot's state and the view-object table, in table order.
  struct DocState {
    std::vector<PageState> pages;
    std::vector<std::array<uint8_t, 96>> viewObjects;
    bool operator==(const DocState&) const = default;
  };
  DocState Snapshot() {
    DocState state;
    for (int slot = 1; slot <= doc_->GetPageSlotCount(); ++slot) {
      state.pages.push_back(StateOf(slot));
    }
    for (uint32_t i = 0; i < doc_->GetViewObjectCount(); ++i) {
      std::array<uint8_t, 96> record{};
      EXPECT_EQ(doc_->ReadViewObject(record.data(), i), 1);
      state.viewObjects.push_back(record);
    }
    return state;
  }

  // Where two states differ first, for the failure message.
  static std::string FirstDifference(const DocState& a, const DocState& b) {
    // The figure counts in the message may be equal, as in 3 against 3, when only the content of a
    // record differs. View objects are looked at only after all pages agree.
    for (size_t i = 0; i < a.pages.size() && i < b.pages.size(); ++i) {
      if (a.pages[i] == b.pages[i]) continue;
      return "slot " + std::to_string(i + 1) + ": " + std::to_string(a.pages[i].figures.size()) +
             " figures against " + std::to_string(b.pages[i].figures.size()) +
             (a.pages[i].inputPlanes != b.pages[i].inputPlanes ? ", settings differ" : "") +
             (a.pages[i].name != b.pages[i].name ? ", names differ" : "");
    }
    if (a.viewObjects != b.viewObjects) {
      return "view objects: " + std::to_string(a.viewObjects.size()) + " against " +
             std::to_string(b.viewObjects.size());
    }
    return "none";
  }

  CUndoManager* Manager() { return doc_->GetUndoManager(); }
  // An empty history answers -1 instead of following a null head.
  int NewestCategory() {
    CUndoRecord* head = Manager()->GetMainList()->GetUndoHead();
    return head ? head->GetCategory() : -1;
  }

  // Runs the operation, then undo, redo and undo again: undo gives the
  // state from before it, redo the state it made.
  void ExpectUndoAndRedo(const std::function<int()>& operation, int category) {
    // The ASSERTs here leave only this helper, so a calling loop still goes on to its next case.
    const DocState before = Snapshot();
    ASSERT_EQ(operation(), 1);
    ASSERT_EQ(NewestCategory(), category);
    const DocState after = Snapshot();
    // An operation that changed nothing would pass every comparison below, so it is refused here.
    ASSERT_NE(after, before);
    Manager()->Undo(0);
    EXPECT_EQ(Manager()->CanRedo(), 1);
    // The message text, with its extra Snapshot, is evaluated only when the check fails.
    EXPECT_TRUE(Snapshot() == before) << "first undo, " << FirstDifference(Snapshot(), before);
    Manager()->Redo();
    EXPECT_EQ(Manager()->CanRedo(), 0);
    EXPECT_TRUE(Snapshot() == after) << "redo, " << FirstDifference(Snapshot(), after);
    // The second undo works on what the redo left behind, so it finds a redo that restores the
    // pages but not the means to undo them again.
    Manager()->Undo(0);
    EXPECT_TRUE(Snapshot() == before) << "second undo, " << FirstDifference(Snapshot(), before);
    // A group left open by the operation, an undo or a redo would show as a nesting above 0.
    EXPECT_EQ(Manager()->GetNesting(), 0);
  }

  // Turns a page position into its slot: page 1 is slot 9 and page 99 is slot 107.
  int Slot(int page) const { return kBackPages + page; }

  DocPtr doc_;
};

TEST_F(PageOperationUndoTest,
       MovingThreeBackgroundPagesBehindThePagesIsUndoneWithThePushedOutPages) {
  // A view object on a moved background page is marked as moved to the
  // pages; undo takes the mark away again.
  AddViewObject(3);
  // Page 99 is slot 107 and holds 107 % 3 + 1 = 3 figures. Three pages moving in push out slots
  // 105 to 107, and slot 105 also has a view object, so undo has to bring back both kinds of
  // content.
  const PageState pushedOut = StateOf(Slot(99));
  ASSERT_EQ(pushedOut.figures.size(), static_cast<size_t>(Slot(99) % 3 + 1));
  ExpectUndoAndRedo([&] { return doc_->MovePages(kPage, 1, kBack, 2, 4, 0); },
                    undo_category::kPages);
  EXPECT_EQ(StateOf(Slot(99)), pushedOut);
}

// The numbers stand in the order of MovePages' first five arguments; source pages first to last
// are both included.
struct MoveCase {
  const char* name;
  int destinationGroup, destination, sourceGroup, first, last;
};

TEST_F(PageOperationUndoTest, EveryDirectionOfAMoveIsUndone) {
  const MoveCase cases[] = {
      {"pages forward", kPage, 40, kPage, 10, 12},
      {"pages back", kPage, 5, kPage, 20, 23},
      {"pages back from the end", kPage, 50, kPage, 97, 99},
      {"background pages forward", kBack, 7, kBack, 1, 2},
      {"background pages back from the end", kBack, 1, kBack, 6, 8},
      {"pages to the background pages", kBack, 3, kPage, 11, 13},
  };
  // Each case ends with an undo, so the next one starts from the same document and the cases do
  // not depend on their order.
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectUndoAndRedo(
        [&] {
          return doc_->MovePages(c.destinationGroup, c.destination, c.sourceGroup, c.first, c.last,
                                 0);
        },
        undo_category::kPages);
  }
}

TEST_F(PageOperationUndoTest, CopyingTwoPagesOntoPagesThreeTimesIsUndoneFigureByFigure) {
  // Pages 3 and 4 hold 3 and 1 figures; the six targets from page 30 on
  // get them appended.
  const int sources[] = {doc_->GetFigureCount(Slot(3)), doc_->GetFigureCount(Slot(4))};
  // Unequal source counts make a mixed-up source order visible in the sums below.
  ASSERT_NE(sources[0], sources[1]);
  std::vector<int> targetCounts;
  for (int t = 0; t < 6; ++t) targetCounts.push_back(doc_->GetFigureCount(Slot(30 + t)));
  ASSERT_EQ(doc_->CopyPages(kPage, 30, kPage, 3, 4, 0, 3, 0), 1);
  for (int t = 0; t < 6; ++t) {
    // Two source pages copied three times fill six targets in turn, so t % 2 picks the source.
    // Pages 30 to 35 start with 3, 1, 2, 3, 1 and 2 figures and end with 6, 2, 5, 4, 4 and 3.
    EXPECT_EQ(doc_->GetFigureCount(Slot(30 + t)), targetCounts[t] + sources[t % 2]);
  }
  Manager()->Undo(0);
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(doc_->GetFigureCount(Slot(30 + t)), targetCounts[t]);
  }
  Manager()->Redo();
  Manager()->Undo(0);
  for (int t = 0; t < 6; ++t) EXPECT_EQ(doc_->GetFigureCount(Slot(30 + t)), targetCounts[t]);
}

TEST_F(PageOperationUndoTest, CopyingPagesOntoPagesIsUndoneAndRedoneExactly) {
  // The same copy as in the test above, now compared by record content, settings, names and view
  // objects instead of counts.
  ExpectUndoAndRedo([&] { return doc_->CopyPages(kPage, 30, kPage, 3, 4, 0, 3, 0); },
                    undo_category::kPages);
}

TEST_F(PageOperationUndoTest, InsertedCopiesAreUndoneWithThePagesTheyPushedOut) {
  // Three pages copied twice take six places from page 10 on, so the last six pages, slots 102 to
  // 107, are the ones to be brought back.
  ExpectUndoAndRedo([&] { return doc_->CopyPages(kPage, 10, kPage, 3, 5, 1, 2, 0); },
                    undo_category::kPages);
  ExpectUndoAndRedo([&] { return doc_->CopyPages(kBack, 2, kBack, 6, 7, 1, 1, 0); },
                    undo_category::kPages);
}

TEST_F(PageOperationUndoTest, InsertingPagesIsUndoneWithThePagesTheyPushedOut) {
  ExpectUndoAndRedo([&] { return doc_->InsertPages(kPage, 10, 4); }, undo_category::kPages);
  ExpectUndoAndRedo([&] { return doc_->InsertPages(kBack, 3, 2); }, undo_category::kPages);
}

TEST_F(PageOperationUndoTest, DeletingPagesIsUndoneInBothDeleteModes) {
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    // Pages 20 to 24 are slots 28 to 32, so the view object of slot 30 is on a deleted page.
    ExpectUndoAndRedo([&] { return doc_->DeletePages(kPage, 20, 5, mode); },
                      undo_category::kDeletePages);
    ExpectUndoAndRedo([&] { return doc_->DeletePages(kBack, 2, 3, mode); },
                      undo_category::kDeletePages);
  }
}

TEST_F(PageOperationUndoTest, UndoOfClearingAllPagesRestoresEveryPage) {
  ExpectUndoAndRedo([&] { return doc_->ClearAllPages(1, 1); }, undo_category::kClearPages);
}

TEST_F(PageOperationUndoTest, RemovingPlanesOneAndThreeRemovesTheirOnlyPageAndUndoRecreatesIt) {
  // Page 7 holds only figures of planes 1 and 3; page 8 also one of plane 2.
  doc_->ClearAllPages(0, 0);
  // Emptying the history leaves the plane removal as the only operation the undo and redo below
  // can reach.
  Manager()->GetMainList()->ClearHistory();
  const int page7 = Slot(7), page8 = Slot(8), page9 = Slot(9);
  // Planes 3, 1, 3 in this order let the comparison after undo also catch figures put back in the
  // wrong sequence.
  Append(page7, 71, 3);
  Append(page7, 72, 1);
  Append(page7, 73, 3);
  Append(page8, 81, 2);
  Append(page8, 82, 1);
  Append(page9, 91, 2);
  const PageState seven = StateOf(page7), eight = StateOf(page8), nine = StateOf(page9);
  // DeletePlanes takes a slot and a page count, here pages 7 and 8. Bit n - 1 of the mask stands
  // for plane n, so 0b101 means planes 1 and 3 and spares plane 2.
  ASSERT_EQ(doc_->DeletePlanes(page7, 2, 0b101, 1, 0), 1);
  EXPECT_EQ(NewestCategory(), undo_category::kRemovePlaneFigures);
  // Page 7 went; page 8 kept its plane-2 figure and stands at 7.
  EXPECT_EQ(doc_->GetFigureCount(page7), 1);
  // Page 9 lies outside the range but moves up to 8 when page 7 goes.
  EXPECT_EQ(StateOf(page8).figures, nine.figures);
  Manager()->Undo(0);
  EXPECT_EQ(StateOf(page7).figures, seven.figures);
  EXPECT_EQ(StateOf(page8).figures, eight.figures);
  EXPECT_EQ(StateOf(page9).figures, nine.figures);
  Manager()->Redo();
  EXPECT_EQ(doc_->GetFigureCount(page7), 1);
  Manager()->Undo(0);
  EXPECT_EQ(StateOf(page7).figures, seven.figures);
  EXPECT_EQ(StateOf(page8).figures, eight.figures);
}

TEST_F(PageOperationUndoTest, RemovingPlaneFiguresIsUndoneExactlyInBothDeleteModes) {
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    // SetUp puts all figures on plane 1, so mask 1 empties each of the six pages.
    ExpectUndoAndRedo([&] { return doc_->DeletePlanes(Slot(10), 6, 1, mode, 0); },
                      undo_category::kRemovePlaneFigures);
    // The 2 is a slot, here background page 2, so this range covers background pages 2 to 4.
    ExpectUndoAndRedo([&] { return doc_->DeletePlanes(2, 3, 1, mode, 0); },
                      undo_category::kRemovePlaneFigures);
  }
}

}  // namespace
