// The reference master list editor and the records of its undo groups:
// masters registered from the scratch page set, moved, swapped, replaced,
// renamed, retargeted and deleted while the references on the pages keep
// showing the master they showed, and every step undone and redone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "ProcessStateGuard.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "edit/FigureListEditor.h"
#include "edit/MasterListUndo.h"
#include "edit/UndoList.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "figures/ReferenceRecord.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"

namespace {

using edittest::Bytes;
using seltest::RaisedCode;

constexpr int kListPage = CFigureListEditor::kListPage;
// Minus one lies before the first master, and the editor appends when the position is outside the
// list.
constexpr int kAppend = -1;
constexpr int kInsert = CFigureListEditor::kInsertMode;
constexpr int kReplace = CFigureListEditor::kReplaceMode;

// The record holds its master as a 16-bit position in the list, counted from 0, and not as a name.
// An edit that shifts masters must therefore rewrite this number in the references, or they would
// show a neighbour.
Bytes ReferenceTo(int master) {
  Bytes r(figures::kReferenceBytes);
  InitFigureRecordHeader(12, r.data());
  figures::InitReferenceRecord(r.data());
  shared::PutU16LE(r.data() + figures::kReferenceSourceAt, static_cast<uint16_t>(master));
  return r;
}

// The four edges stand one after another as 32-bit values: left goes to kReferenceBoundsAt, top 4
// bytes later, right 8 and bottom 12 bytes later.
void PutBounds(Bytes& reference, const FDMRECT& r) {
  const int32_t v[] = {r.left, r.top, r.right, r.bottom};
  for (int i = 0; i < 4; ++i) {
    shared::PutI32LE(reference.data() + figures::kReferenceBoundsAt + 4 * i, v[i]);
  }
}

// The tests follow masters by name, since edits change their numbers: Names() gives the order of
// the list, and ShownNames() looks up the number held in each reference on the page. A correct
// move or swap changes the first and leaves the second alone, and Undo and Redo then step the same
// history through both states.
class FigureListEditorTest : public edittest::EditCommandTest {
 protected:
  // The base class has to run first, because doc comes from it. The four setup fields are kept
  // since tests overwrite them, and the setup belongs to the document and not to this fixture.
  void SetUp() override {
    edittest::EditCommandTest::SetUp();
    editor.Init(doc);
    setup = doc->GetEditSetup();
    savedList = setup->m_refFigList;
    savedNumber = setup->m_refFigNo;
    savedName = setup->m_refFigName;
    savedMode = setup->m_refFigRegistMode;
  }
  // The fields go back before the base class tears down, so setup is not touched after the base
  // has finished.
  void TearDown() override {
    setup->m_refFigList = savedList;
    setup->m_refFigNo = savedNumber;
    setup->m_refFigName = savedName;
    setup->m_refFigRegistMode = savedMode;
    edittest::EditCommandTest::TearDown();
  }

  // Puts the figures on the scratch page set's first page.
  shared::PageSetRecord Scratch(const std::vector<Bytes>& figures) {
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 1);
    // The loop copies each figure, so the append gets a writable buffer and the caller's vector
    // stays as it was.
    for (Bytes figure : figures) EXPECT_EQ(doc->AppendFigureTo(&scratch, 1, figure.data()), 1);
    return scratch;
  }
  // Registers a master named name from one line whose left end is x.
  int Register(const std::string& name, int32_t x, int position = kAppend, int mode = kInsert) {
    return editor.RegisterMaster(Scratch({figtest::Line(x, 0, x + 400, 200)}), name.c_str(),
                                 static_cast<int>(name.size()), position, mode);
  }
  // Masters "M0" to "Mn-1" and, on the page, one reference to each.
  void MastersWithReferences(int n) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(Register("M" + std::to_string(i), 100 * i), 1);
    for (int i = 0; i < n; ++i) Append(ReferenceTo(i));
    Manager()->ClearAll();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < editor.GetCount(); ++i) names.push_back(editor.GetName(i));
    return names;
  }
  // The names of the masters the page's references show, in page order.
  std::vector<std::string> ShownNames() const {
    // Figures of other kinds are skipped, so an index into the result counts references and is not
    // a figure number on the page.
    std::vector<std::string> shown;
    for (const Bytes& r : PageRecords(page)) {
      if (figures::RecordKindOf(r.data()) != shared::FigureKind::Reference) continue;
      shown.push_back(editor.GetName(shared::ReadU16LE(r.data() + figures::kReferenceSourceAt)));
    }
    return shown;
  }
  // The count runs over all the events gathered in the sink, so tests compare it with an earlier
  // count instead of expecting a fixed number.
  int PaletteRedisplays() const {
    int n = 0;
    for (const RouteEvent& event : sink->events) n += event.id == kEventRedisplayRefFigPalette;
    return n;
  }
  void Undo() { Manager()->Undo(0); }
  void Redo() { Manager()->Redo(); }

  CFigureListEditor editor;
  CEditSetup* setup = nullptr;
  std::vector<int16_t> savedList;
  int32_t savedNumber = 0;
  std::string savedName;
  int32_t savedMode = 0;
};

// The target is a position in the list as it stood before the move, and the order in which the
// moved numbers are given has no effect. With {4, 1} and target 3, M1 and M4 are taken out and
// placed before M3 in list order, giving M0 M2 M1 M4 M3 M5. Target 6 equals the number of masters
// and means the end.
TEST_F(FigureListEditorTest, MovedMastersStandBeforeTheTargetAndTheirReferencesFollow) {
  const struct {
    std::vector<int16_t> moved;
    int target;
    std::vector<std::string> order;
  } cases[] = {
      {{1, 4}, 0, {"M1", "M4", "M0", "M2", "M3", "M5"}},
      {{4, 1}, 3, {"M0", "M2", "M1", "M4", "M3", "M5"}},
      {{0, 2}, 6, {"M1", "M3", "M4", "M5", "M0", "M2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ClearPage();
    // Each case starts from an empty list, or the names M0 to M5 would be refused as taken.
    // Deleting from the last number down keeps the numbers still to be visited valid.
    for (int i = editor.GetCount() - 1; i >= 0; --i) doc->DeleteFigure(kListPage, i);
    MastersWithReferences(6);
    const std::vector<std::string> names = Names();
    ASSERT_EQ(editor.MoveMasters(c.moved.data(), static_cast<int>(c.moved.size()), c.target), 1);
    EXPECT_EQ(Names(), c.order);
    // The references stay in page order and only their numbers change: in the first case the one
    // to M1 must now hold 0 and the one to M0 must hold 2.
    EXPECT_EQ(ShownNames(), names) << "every reference still shows its master";
    EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), CMasterMoveUndo::kCategory);
    Undo();
    EXPECT_EQ(Names(), names) << "undo puts each master back at its own number";
    EXPECT_EQ(ShownNames(), names);
    Redo();
    EXPECT_EQ(Names(), c.order);
    EXPECT_EQ(ShownNames(), names);
  }
}

TEST_F(FigureListEditorTest, ReplacingAMasterKeepsItsReferencesOnTheNewMasterUnderTheSameNumber) {
  MastersWithReferences(10);
  const Bytes old = PageRecords(kListPage)[3];
  // The new master may carry the name M3 because the one master with that name is the one being
  // replaced. Its line starts at 5000 instead of 300, so the stored bytes differ.
  ASSERT_EQ(Register("M3", 5000, 3, kReplace), 1);
  ASSERT_EQ(editor.GetCount(), 10);
  const Bytes now = PageRecords(kListPage)[3];
  EXPECT_NE(now, old);
  EXPECT_EQ(now[figures::kPlaneAt], CFigureListEditor::kMasterPlane);
  // A replacement shifts no other master, so reference i still holds i for all ten.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(shared::ReadU16LE(RecordAt(i).data() + figures::kReferenceSourceAt), i) << i;
  }
  auto* head = static_cast<CMasterStoreUndo*>(Manager()->GetActiveList()->GetUndoHead());
  EXPECT_EQ(head->GetMode(), kReplace);
  EXPECT_EQ(head->GetIndex(), 3);
  Undo();
  EXPECT_EQ(PageRecords(kListPage)[3], old);
  Redo();
  EXPECT_EQ(PageRecords(kListPage)[3], now);
}

TEST_F(FigureListEditorTest, AFullListReplacesInPlaceAndRedrawsEveryPane) {
  ASSERT_EQ(Register("M0", 0), 1);
  Bytes master = PageRecords(kListPage)[0];
  // The copies are appended through the document, because the editor would refuse a second master
  // named M0. At kMaxMasters no free number is left, so the replacement has to do without a
  // further entry.
  while (editor.GetCount() < CFigureListEditor::kMaxMasters) {
    ASSERT_EQ(doc->AppendFigure(kListPage, master.data()), 1);
  }
  Append(ReferenceTo(3));
  Manager()->ClearAll();
  // Emptying the update region first means that what GetUpdateRect reports below comes from the
  // registration.
  ValidateRect(activePane->m_hWnd, nullptr);
  ASSERT_EQ(Register("New", 7000, 3, kReplace), 1);
  EXPECT_EQ(editor.GetCount(), CFigureListEditor::kMaxMasters);
  EXPECT_EQ(editor.GetName(3), "New");
  EXPECT_EQ(shared::ReadU16LE(RecordAt(0).data() + figures::kReferenceSourceAt), 3);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(activePane->m_hWnd, &update, FALSE));
  RECT client{};
  GetClientRect(activePane->m_hWnd, &client);
  // The update rectangle encloses the invalid area, so one as large as the client area shows that
  // the redraw reached all four edges of the pane and not just the place of the reference.
  EXPECT_EQ(update.right - update.left, client.right - client.left);
  EXPECT_EQ(update.bottom - update.top, client.bottom - client.top);
}

TEST_F(FigureListEditorTest, APositionOutsideTheListAppendsAndChangesNoReference) {
  MastersWithReferences(3);
  // Whole records are compared, so a rewritten number, offset or flag in a reference would show,
  // and not just a different master name.
  const std::vector<Bytes> pageBefore = PageRecords(page);
  for (int position : {kAppend, 3, 5000}) {
    SCOPED_TRACE(position);
    ASSERT_EQ(Register("A" + std::to_string(position), 9000, position, kReplace), 1);
    EXPECT_EQ(Names().back(), "A" + std::to_string(position));
    EXPECT_EQ(PageRecords(page), pageBefore);
  }
}

TEST_F(FigureListEditorTest, StoringBeyondTheListRecordsAnAppendThatUndoDeletes) {
  for (int i = 0; i < 12; ++i) ASSERT_EQ(Register("M" + std::to_string(i), 100 * i), 1);
  Manager()->ClearAll();
  ASSERT_EQ(Register("Far", 0, 5000, kReplace), 1);
  auto* head = static_cast<CMasterStoreUndo*>(Manager()->GetActiveList()->GetUndoHead());
  ASSERT_EQ(head->GetCategory(), CMasterStoreUndo::kCategory);
  // The record holds what was done, not what was asked: position 5000 in replace mode became an
  // append after masters 0 to 11, hence index 12. Undo needs that number to delete the right
  // master.
  EXPECT_EQ(head->GetMode(), 1);
  EXPECT_EQ(head->GetIndex(), 12);
  Undo();
  EXPECT_EQ(editor.GetCount(), 12);
  EXPECT_EQ(Names().back(), "M11");
  Redo();
  EXPECT_EQ(Names().back(), "Far");
}

TEST_F(FigureListEditorTest,
       SwappingExchangesMastersAndReferencesAndAMasterWithItselfOpensNoGroup) {
  MastersWithReferences(4);
  const std::vector<std::string> names = Names();
  const int groups = Manager()->GetHistoryCount();
  // Swapping a master with itself succeeds without recording anything, so the history gains no
  // step that would undo nothing.
  ASSERT_EQ(editor.SwapMasters(2, 2), 1);
  EXPECT_EQ(Manager()->GetHistoryCount(), groups);
  ASSERT_EQ(editor.SwapMasters(3, 1), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "M3", "M2", "M1"}));
  // The reference to M1 now holds 3 and the one to M3 holds 1. Had the masters alone changed
  // places, this would read M0 M3 M2 M1.
  EXPECT_EQ(ShownNames(), names);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), CMasterSwapUndo::kCategory);
  Undo();
  EXPECT_EQ(Names(), names);
  EXPECT_EQ(ShownNames(), names);
}

TEST_F(FigureListEditorTest, ANameOfAnotherMasterIsRefusedAndItsOwnIsTaken) {
  MastersWithReferences(3);
  // The last argument is the length of the name. A name is compared with those of the other
  // masters, so giving M2 to master 1 raises the error while giving it M1 again succeeds below.
  EXPECT_EQ(RaisedCode([&] { editor.RenameMaster(1, "M2", 2); }), 0x2020D7Fu);
  EXPECT_EQ(RaisedCode([&] { Register("M0", 0); }), 0x2020D7Fu);
  // Both refusals must leave the list untouched, with no renamed master and no fourth entry.
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "M1", "M2"}));
  EXPECT_EQ(editor.RenameMaster(1, "M1", 2), 1);
  EXPECT_EQ(editor.RenameMaster(1, "Q", 2), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "Q", "M2"}));
}

TEST_F(FigureListEditorTest, ANameOfSeventeenBytesNeverFindsAMaster) {
  const std::string sixteen = "ABCDEFGHIJKLMNOP";
  ASSERT_EQ(Register(sixteen, 0), 1);
  EXPECT_EQ(editor.FindReferenceByName(sixteen.c_str(), 16), 0);
  // A stored name has at most 16 bytes, so a search that cut the key to that size would wrongly
  // find master 0 here. Because 0 is a valid answer, a miss is reported as -1.
  EXPECT_EQ(editor.FindReferenceByName((sixteen + "Q").c_str(), 17), -1);
  EXPECT_EQ(editor.FindReferenceByName("ABC", 3), -1) << "a stored name that goes on is another";
}

TEST_F(FigureListEditorTest, ARenameKeepsSeventeenBytesOfALongerNameForUndoAndRedo) {
  MastersWithReferences(2);
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  ASSERT_EQ(editor.RenameMaster(0, twenty.c_str(), 20), 1);
  EXPECT_EQ(editor.GetName(0), twenty.substr(0, 16));
  auto* head = static_cast<CMasterRenameUndo*>(Manager()->GetActiveList()->GetUndoHead());
  ASSERT_EQ(head->GetCategory(), CMasterRenameUndo::kCategory);
  // The master keeps 16 bytes, A to P, but the record keeps 17, A to Q. The text is taken by
  // length because a closing null cannot be counted on after a name this long.
  EXPECT_EQ(std::string(head->GetNewName().data(), 17), twenty.substr(0, 17));
  EXPECT_EQ(std::string(head->GetFormerName().data()), "M0");
  Undo();
  EXPECT_EQ(editor.GetName(0), "M0");
  Redo();
  EXPECT_EQ(editor.GetName(0), twenty.substr(0, 16));
}

TEST_F(FigureListEditorTest, DeletingUnusedMastersWhenAllAreUsedIsRefused) {
  MastersWithReferences(3);
  const int groups = Manager()->GetHistoryCount();
  EXPECT_EQ(RaisedCode([&] { editor.DeleteUnusedMasters(); }), 0x2020D80u);
  EXPECT_EQ(editor.GetCount(), 3);
  // A refused call must add nothing to the history, or the next undo would appear to have no
  // effect.
  EXPECT_EQ(Manager()->GetHistoryCount(), groups);
  // One master without a reference is enough for the same call to succeed, and that master alone
  // goes.
  ASSERT_EQ(Register("Unused", 0), 1);
  ASSERT_EQ(editor.DeleteUnusedMasters(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "M1", "M2"}));
}

TEST_F(FigureListEditorTest, FramesAndMoreThan200FiguresAreNotRegistered) {
  MastersWithReferences(1);
  std::vector<Bytes> many(201, figtest::Line(0, 0, 100, 100));
  // The frame stands last in one case and first in the other, so a check that looked at one end of
  // the page would not pass both.
  const struct {
    const char* what;
    std::vector<Bytes> figures;
    uint32_t code;
  } cases[] = {
      {"paste frame",
       {figtest::Line(0, 0, 10, 10),
        seltest::FrameOf(13, 92, figures::kPasteFrameRectAt, {0, 0, 500, 500})},
       0x2020D7A},
      {"image frame", {seltest::ImageFrame(0, 0, 500, 500), figtest::Line(0, 0, 9, 9)}, 0x2020D79},
      {"201 figures", many, 0x2020B3C},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int groups = Manager()->GetHistoryCount();
    // The scratch page is filled outside the lambda, so a code caught below can only come from the
    // registration.
    const shared::PageSetRecord scratch = Scratch(c.figures);
    EXPECT_EQ(RaisedCode([&] { editor.RegisterMaster(scratch, "X", 1, kAppend, kInsert); }),
              c.code);
    EXPECT_EQ(editor.GetCount(), 1);
    EXPECT_EQ(Manager()->GetHistoryCount(), groups);
  }
  // One figure fewer makes exactly 200, the largest number that is still accepted.
  many.pop_back();
  EXPECT_EQ(editor.RegisterMaster(Scratch(many), "X", 1, kAppend, kInsert), 1);
}

TEST_F(FigureListEditorTest, UndoOfADeletionPutsMasterAndReferencesBackAndRedrawsTheirAreas) {
  MastersWithReferences(3);
  // A line between two references to master 1, so that each must land back
  // at its own number; the references cover two squares in view.
  const RECT v = activePane->GetVisibleRect();
  // Distances are measured in w, a tenth of the visible width. The inset by w at the left and top
  // keeps the margin around the redrawn area inside the pane. The second square ends 4 * w below
  // the visible top, so the pane must be taller than that, or the clipped update rectangle would
  // not match.
  const int32_t w = (v.right - v.left) / 10;
  const RECT visible{v.left + w, v.top + w, v.right, v.bottom};
  Bytes first = PageRecords(page)[1];
  PutBounds(first, {visible.left, visible.top, visible.left + w, visible.top + w});
  ASSERT_EQ(doc->ReplaceFigure(page, 1, first.data()), 1);
  Append(figtest::Line(0, 0, 50, 50));
  Bytes second = ReferenceTo(1);
  PutBounds(second,
            {visible.left + 2 * w, visible.top + 2 * w, visible.left + 3 * w, visible.top + 3 * w});
  Append(second);
  Manager()->ClearAll();
  // The page now holds references to M0, M1 and M2, the line, and a second reference to M1,
  // numbered 0 to 4. Deleting master 1 takes figures 1 and 4 with it, and undo has to insert them
  // at those numbers again to match these snapshots.
  const std::vector<Bytes> list = PageRecords(kListPage);
  const std::vector<Bytes> figures = PageRecords(page);
  const int16_t doomed[] = {1};
  ASSERT_EQ(editor.DeleteMasters(doomed, 1), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "M2"}));
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"M0", "M2"}));
  // Clearing the update region after the deletion leaves only the redraw of the undo to be
  // measured.
  ValidateRect(activePane->m_hWnd, nullptr);
  const int redisplays = PaletteRedisplays();
  Undo();
  EXPECT_EQ(PageRecords(kListPage), list);
  EXPECT_EQ(PageRecords(page), figures);
  // The area the two references cover, joined: from the first one's
  // corner to the second one's.
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(activePane->m_hWnd, &update, FALSE));
  // The comparison is exact: the redrawn area reaches one pixel beyond the converted corners at
  // the left and top and two at the right and bottom, so a change of that margin fails here.
  EXPECT_EQ(update.left, activePane->DocToClientX(visible.left) - 1);
  EXPECT_EQ(update.top, activePane->DocToClientY(visible.top) - 1);
  EXPECT_EQ(update.right, activePane->DocToClientX(visible.left + 3 * w) + 2);
  EXPECT_EQ(update.bottom, activePane->DocToClientY(visible.top + 3 * w) + 2);
  EXPECT_EQ(PaletteRedisplays(), redisplays + 1);
  Redo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "M2"}));
  EXPECT_EQ(PaletteRedisplays(), redisplays + 2);
}

TEST_F(FigureListEditorTest, AMasterListedTwiceIsDeletedOrMovedOnce) {
  MastersWithReferences(4);
  // Moving number 1 to position 4, the end, gives M0 M2 M3 M1. Number 1 is then M2, so the same
  // array now deletes M2 and its reference; acting on the second entry as well would have taken M3
  // too.
  const int16_t twice[] = {1, 1};
  ASSERT_EQ(editor.MoveMasters(twice, 2, 4), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "M2", "M3", "M1"}));
  ASSERT_EQ(editor.DeleteMasters(twice, 2), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "M3", "M1"}));
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"M0", "M1", "M3"}));
  // This takes back the deletion alone, so M1 still stands last where the move put it.
  Undo();
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "M2", "M3", "M1"}));
}

TEST_F(FigureListEditorTest, RetargetedReferencesComeBackByteForByte) {
  MastersWithReferences(3);
  Bytes locked = ReferenceTo(0);
  // The flag is added to the first word instead of written over it, so the bits set by
  // InitFigureRecordHeader survive.
  shared::PutU16LE(locked.data(), shared::ReadU16LE(locked.data()) | figures::kFlagLocked);
  Append(locked);
  Manager()->ClearAll();
  const std::vector<Bytes> before = PageRecords(page);
  const int16_t from[] = {0};
  // The arguments are the former masters, how many there are, and the number of the new master.
  ASSERT_EQ(editor.RetargetReferences(from, 1, 2), 1);
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"M2", "M1", "M2", "M0"}))
      << "a locked reference keeps its master";
  Undo();
  EXPECT_EQ(PageRecords(page), before);
  Redo();
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"M2", "M1", "M2", "M0"}));
}

TEST_F(FigureListEditorTest, EveryUndoAndRedoOfAMasterRecordRedisplaysThePalette) {
  MastersWithReferences(3);
  const int16_t moved[] = {2};
  // Each edit works on the list its predecessors left, since the redo puts them back in force, so
  // the order matters. From M0 M1 M2 the insertion gives M0 N M1 M2, the move M1 M0 N M2, the swap
  // M0 M1 N M2, and the deletion removes N. Number 2 is then M2, whose reference gives the
  // retargeting something to change.
  const std::vector<std::function<void()>> edits = {
      [&] { Register("N", 0, 1, kInsert); },
      [&] { editor.MoveMasters(moved, 1, 0); },
      [&] { editor.SwapMasters(0, 1); },
      [&] { editor.DeleteMasters(moved, 1); },
      [&] { editor.RetargetReferences(moved, 1, 0); },
      [&] { editor.RenameMaster(0, "R", 1); },
  };
  for (size_t i = 0; i < edits.size(); ++i) {
    SCOPED_TRACE(i);
    edits[i]();
    // The count is taken after the edit, so redisplays caused by the edit itself are not mixed
    // with the one expected from the undo and the one from the redo.
    const int before = PaletteRedisplays();
    Undo();
    EXPECT_EQ(PaletteRedisplays(), before + 1);
    Redo();
    EXPECT_EQ(PaletteRedisplays(), before + 2);
  }
}

TEST_F(FigureListEditorTest, TheListMethodsRunWithTheEditSetupsValues) {
  MastersWithReferences(4);
  // For the move, 2060, the list names the masters to take and m_refFigNo the target; 4 is the end
  // of this list of four.
  setup->m_refFigList = {0, 2};
  setup->m_refFigNo = 4;
  ASSERT_EQ(EC(2060), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M1", "M3", "M0", "M2"}));
  setup->m_refFigNo = 0;
  setup->m_refFigName = "Z";
  // 2063 renames the master at m_refFigNo, here the first one, M1.
  ASSERT_EQ(EC(2063), 0);
  EXPECT_EQ(Names().front(), "Z");
  setup->m_refFigName = "M3";
  // Master 0 is called Z by now, so M3 belongs to another master and the name is refused with the
  // same error as a direct call of the editor.
  EXPECT_EQ(EC(2063), 0x2020D7F);
  setup->m_refFigList = {1};
  setup->m_refFigNo = 2;
  // 2061 swaps the listed master with the one at m_refFigNo: before it, positions 1 and 2 hold M3
  // and M0.
  ASSERT_EQ(EC(2061), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "M0", "M3", "M2"}));
  // 2058 deletes the listed masters, so number 1, now M0, goes together with its reference. The
  // three masters left are all in use, which is why 2059, the deletion of the unused ones, is
  // refused next.
  ASSERT_EQ(EC(2058), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "M3", "M2"}));
  EXPECT_EQ(EC(2059), 0x2020D80);
  // 2055 registers the scratch page's figures under the setup's name.
  Scratch({figtest::Line(0, 0, 300, 300), figtest::Line(0, 300, 300, 0)});
  setup->m_refFigName = "New";
  // Position 999 lies beyond the list, so the new master goes to the end.
  setup->m_refFigNo = 999;
  setup->m_refFigRegistMode = kInsert;
  ASSERT_EQ(EC(2055), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "M3", "M2", "New"}));
  const Bytes master = PageRecords(kListPage).back();
  // The two scratch figures are counted inside a single master; they do not become two entries of
  // the list.
  EXPECT_EQ(shared::ReadU16LE(master.data() + figures::kCompositeCountAt), 2);
}

// 2055 writes the page display's edited figures back as a master: the
// pane that edits them holds no unregistered change afterwards, while a
// refused registration leaves the change standing.
TEST_F(FigureListEditorTest, ARegistrationClearsThePageDisplaysUnregisteredChange) {
  ASSERT_EQ(Register("Taken", 0), 1);
  ASSERT_EQ(view->SwitchReferenceView(true, 0), 1);
  // This append to the special page is what leaves a change standing, and the assertion after it
  // makes sure there is something for the registration to clear.
  ASSERT_EQ(doc->AppendFigure(doc->GetSpecialPageIndex(), figtest::Line(0, 0, 500, 500).data()), 1);
  ASSERT_TRUE(doc->IsReferenceEditChanged());
  setup->m_refFigNo = kAppend;
  setup->m_refFigRegistMode = kInsert;
  struct Case {
    const char* name;
    int32_t raised;
    bool changedAfter;
  };
  // The refused case has to run first: the accepted registration clears the change, and the loop
  // does not set it again.
  for (const Case c : {Case{"Taken", 0x2020D7F, true}, Case{"Fresh", 0, false}}) {
    SCOPED_TRACE(c.name);
    Scratch({figtest::Line(0, 0, 300, 300)});
    setup->m_refFigName = c.name;
    EXPECT_EQ(EC(2055), c.raised);
    EXPECT_EQ(doc->IsReferenceEditChanged(), c.changedAfter);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Taken", "Fresh"}));
  view->SwitchReferenceView(false, 0);
}

// A retargeted reference is placed where it stood: its offsets (i32 at
// bytes 10 and 14) become its rectangle's left and top (bytes 26 and 30)
// less the new master's left and top, read from the store's header (i32 at
// bytes 6 and 14).
TEST_F(FigureListEditorTest, ARetargetedReferenceKeepsItsPlaceOnTheNewMaster) {
  ASSERT_EQ(Register("M0", 0), 1);
  ASSERT_EQ(Register("M1", 3000), 1);
  Bytes reference = ReferenceTo(0);
  PutBounds(reference, {500, 600, 900, 800});
  Append(reference);
  const int16_t from[] = {0};
  ASSERT_EQ(editor.RetargetReferences(from, 1, 1), 1);
  uint8_t header[FDM_FIGURE_INFO_BYTES] = {};
  ASSERT_EQ(doc->ReadFigureHeader(kListPage, 1, header), 1);
  // The master's edges are read back instead of assumed, because a line drawn from 3000 may begin
  // a little lower in the header. If left read 3000, the horizontal offset would have to be 500 -
  // 3000 = -2500.
  const int32_t masterLeft = shared::ReadI32LE(header + 6);
  const int32_t masterTop = shared::ReadI32LE(header + 14);
  ASSERT_GE(masterLeft, 2900) << "the master drawn from x 3000";
  const Bytes moved = RecordAt(0);
  EXPECT_EQ(shared::ReadU16LE(moved.data() + figures::kReferenceSourceAt), 1);
  EXPECT_EQ(shared::ReadI32LE(moved.data() + figures::kReferenceDxAt), 500 - masterLeft);
  EXPECT_EQ(shared::ReadI32LE(moved.data() + figures::kReferenceDyAt), 600 - masterTop);
}

// Renumbering references keeps each one's store mark (bit 0x4000 of the
// first word as a read gives it): two of four references are marked, and
// after every edit that renumbers or retargets them the same ones are.
TEST_F(FigureListEditorTest, RenumberedReferencesKeepTheirMarks) {
  const int16_t second[] = {1};
  const int16_t first[] = {0};
  const struct {
    const char* what;
    std::function<int()> edit;
    // The expected marks stand in page order, with one entry for each reference left after the
    // edit.
    std::vector<bool> marked;
    // Whether the references end with other numbers (a replacement moves
    // them to the new master and back to the old number).
    bool changes;
  } cases[] = {
      {"insert", [&] { return Register("N", 0, 0, kInsert); }, {false, true, false, true}, true},
      {"move", [&] { return editor.MoveMasters(second, 1, 4); }, {false, true, false, true}, true},
      {"swap", [&] { return editor.SwapMasters(1, 3); }, {false, true, false, true}, true},
      // Master 0's reference goes with it: the others move down by one.
      {"delete", [&] { return editor.DeleteMasters(first, 1); }, {true, false, true}, true},
      {"retarget",
       [&] { return editor.RetargetReferences(second, 1, 2); },
       {false, true, false, true},
       true},
      {"replace",
       [&] { return Register("M1", 9000, 1, kReplace); },
       {false, true, false, true},
       false},
  };

  // The first word of a record holds other flags as well, so the mark is masked out before it is
  // compared.
  auto marks = [&] {
    std::vector<bool> marked;
    for (const Bytes& r : PageRecords(page)) {
      marked.push_back((shared::ReadU16LE(r.data()) & figures::kFlagStoreMark) != 0);
    }
    return marked;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearPage();
    for (int i = editor.GetCount() - 1; i >= 0; --i) doc->DeleteFigure(kListPage, i);
    MastersWithReferences(4);
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    // FdmSetFigureMark takes a figure number without a page, so the page must be selected for
    // editing first. The marks are read back before the edit runs, so a later mismatch can be put
    // down to the edit.
    ASSERT_NE(FdmSelectEditPage(doc->GetStore(), &set, page), 0);
    for (int n : {1, 3}) ASSERT_EQ(FdmSetFigureMark(doc->GetStore(), n, 1), 1);
    ASSERT_EQ(marks(), (std::vector<bool>{false, true, false, true}));
    const std::vector<Bytes> before = PageRecords(page);
    ASSERT_EQ(c.edit(), 1);
    // Had the records stayed the same, the marks would be kept trivially and the case would prove
    // nothing about renumbering.
    if (c.changes) EXPECT_NE(PageRecords(page), before) << "the references were renumbered";
    EXPECT_EQ(marks(), c.marked);
  }
}

// The deletion of the unused masters closes its group as a callback does:
// the list that holds the group stays the current one until the next group
// ends, so the palette that asked reads that list back even while the view
// steps through the figures (whose changes have a list of their own).
TEST_F(FigureListEditorTest, DeletingTheUnusedMastersKeepsTheirListCurrentUntilTheNextGroup) {
  MastersWithReferences(2);
  ASSERT_EQ(Register("Unused", 0), 1);
  // The history is emptied so that the group count of 1 below is the deletion's alone.
  Manager()->ClearAll();
  const int16_t layout = view->GetLayout();
  ASSERT_EQ(editor.DeleteUnusedMasters(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"M0", "M1"}));
  EXPECT_EQ(Manager()->GetMainList()->GetGroupCount(), 1);
  view->SetLayout(CDravView::kLayoutFigureStepping);
  EXPECT_EQ(Manager()->GetActiveList(), Manager()->GetMainList());
  // This group records nothing, yet its end is enough to release the main list: from then on the
  // active list follows the layout, which for figure stepping means the second list.
  ASSERT_NE(Manager()->BeginGroup(49, nullptr), nullptr);
  Manager()->EndGroup();
  EXPECT_EQ(Manager()->GetActiveList(), Manager()->GetSecondList());
  view->SetLayout(layout);
}

// When the record cannot save what the change would lose (the store fails
// to read a master or a reference), DeleteMasters and RetargetReferences
// roll the group back and answer 0: the list, the references and the
// history stay as they were.
TEST_F(FigureListEditorTest, AMasterOrReferenceTheRecordCannotSaveAbortsAndAnswersZero) {
  testsupport::ProcessStateGuard probe;
  probe.Reset([] { BwFdmProbe().Reset(); });
  const int16_t doomed[] = {1};
  const struct {
    const char* what;
    // Reads that go through before the record's read of the master or the
    // reference fails (once, and once more when the size is asked first).
    int readsBefore;
    std::function<int()> edit;
  } cases[] = {
      {"delete", 0, [&] { return editor.DeleteMasters(doomed, 1); }},
      {"retarget", 2, [&] { return editor.RetargetReferences(doomed, 1, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearPage();
    for (int i = editor.GetCount() - 1; i >= 0; --i) doc->DeleteFigure(kListPage, i);
    MastersWithReferences(3);
    // Both snapshots are taken before the failures are planned, so reading them cannot use up a
    // plan meant for the edit.
    const std::vector<Bytes> list = PageRecords(kListPage);
    const std::vector<Bytes> figures = PageRecords(page);
    BwFdmProbe().Reset();
    BwFdmProbe().PlanFailure("FdmReadPageFigure", FDM_ERROR_BAD_RECORD, c.readsBefore);
    BwFdmProbe().PlanFailure("FdmReadPageFigure", FDM_ERROR_BAD_RECORD);
    // Starting from -1 shows that the 0 was returned by the edit and is not just the initial
    // value.
    int answer = -1;
    // The failure is reported by the answer alone, with no error raised to the caller.
    EXPECT_EQ(RaisedCode([&] { answer = c.edit(); }), 0u);
    EXPECT_EQ(answer, 0);
    // The probe is reset before the comparisons, because reading the pages back goes to the store
    // again and a plan left over could make it fail.
    BwFdmProbe().Reset();
    EXPECT_EQ(PageRecords(kListPage), list);
    EXPECT_EQ(PageRecords(page), figures);
    // MastersWithReferences left the history at 0, so a higher count would mean that the aborted
    // group had stayed behind.
    EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  }
}

// The registration with points keeps the first point at bytes 44/48 and
// the second at bytes 36/40 of the master.
TEST_F(FigureListEditorTest, ARegistrationWithPointsKeepsThemInTheMaster) {
  const std::string name = "P";
  // The four coordinates all differ, so exchanged points or axes would show in the bytes checked
  // below.
  ASSERT_EQ(editor.RegisterMasterAt(Scratch({figtest::Line(0, 0, 400, 200)}), name.c_str(), 1,
                                    {11, 22}, {33, 44}, kAppend, kInsert),
            1);
  // The master was appended, so it is the last record of the list page.
  const Bytes master = PageRecords(kListPage).back();
  EXPECT_EQ(shared::ReadI32LE(master.data() + 44), 11);
  EXPECT_EQ(shared::ReadI32LE(master.data() + 48), 22);
  EXPECT_EQ(shared::ReadI32LE(master.data() + 36), 33);
  EXPECT_EQ(shared::ReadI32LE(master.data() + 40), 44);
  EXPECT_EQ(master[figures::kPlaneAt], CFigureListEditor::kMasterPlane);
  EXPECT_EQ(editor.GetName(0), "P");
}

}  // namespace
