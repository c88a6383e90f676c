// What the document's members do when macros call them by name: display
// settings, pages and planes, file checks and the hand-off to the core,
// figure editing, printing, backup and undo history, and the objects the
// document hands out.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "files/AutoBackup.h"
#include "objectmodel/attributes/Border.h"
#include "ContainerFixture.h"
#include "objectmodel/CreateShadow.h"
#include "DocumentMemberCalls.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/PageSetup.h"
#include "edit/UndoManager.h"
#include "edit/UndoRecord.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "bwoleutl/ContainerInterfaces.h"
#include "shared/ByNameCalls.h"
#include "shared/DocumentError.h"
#include "shared/DeziClass.h"
#include "win/Timer.h"
#include "files/DocumentFileState.h"
#include "files/FigureEditRecord.h"

namespace membercalls {
namespace {

using shared::OwnedScriptValue;

// The block's count includes the terminator, so "AB" has a count of 3 and gives two characters.
// The value must already hold a text: neither its type nor a null pointer is checked here, which
// is why GetText asks IsMissing first.
std::u16string TextOf(const SprValue& v) {
  const auto* block = static_cast<const SprTextBlock*>(v.payload.ptr);
  return std::u16string(block->units, block->count - 1);
}

// Calls the document's members by name, as a macro does, and lets the tests compare the outcome
// with the C++ getters. Get, Put and Method differ only in the kind of call. Each returns 0 on
// success and otherwise the number of the error raised, so a refusal is checked as an ordinary
// value.
class DocumentMembers : public MemberDocumentTest {
 protected:
  int32_t Get(const char16_t* name, std::vector<Value> args, OwnedScriptValue* out) {
    return Call(doc.get(), name, kSprInvokeGet, args, out);
  }
  int32_t Put(const char16_t* name, std::vector<Value> args) {
    OwnedScriptValue none;
    return Call(doc.get(), name, kSprInvokePut, args, &none);
  }
  int32_t Method(const char16_t* name, std::vector<Value> args, OwnedScriptValue* out) {
    return Call(doc.get(), name, kSprInvokeMethod, args, out);
  }
  // A failed call is recorded with the member's name but does not stop the test, because a
  // function that returns a value cannot use ASSERT. The number returned then means nothing.
  int32_t GetLong(const char16_t* name, std::vector<Value> args = {}) {
    OwnedScriptValue v;
    EXPECT_EQ(Get(name, std::move(args), &v), 0) << Narrow(name);
    return v.ToLong();
  }
  std::u16string GetText(const char16_t* name, std::vector<Value> args = {}) {
    OwnedScriptValue v;
    EXPECT_EQ(Get(name, std::move(args), &v), 0) << Narrow(name);
    // A missing value comes back as the text "(empty)", which keeps "no value" apart from a text
    // of length zero. Asking for a background page that does not exist gives the first, the
    // drawing name outside figure editing the second.
    return v.IsMissing() ? u"(empty)" : TextOf(v);
  }
  // Replaces the document's pages by a new page set of pages and back pages
  // through ChangeHWMM, as an outside library hands one over.
  void UsePages(int pages, int backPages) {
    // The blocks stay the test's to free, so each call needs its FreeUsedPages: a second UsePages
    // overwrites owned_ and would lose the first set. The set is noted in owned_ only after
    // ChangeHWMM has accepted it.
    shared::PageSetRecord set{};
    doc->CreatePageSet(&set, pages, backPages);
    OwnedScriptValue none;
    ASSERT_EQ(
        Method(u"ChangeHWMM",
               {L(int32_t(set.blocks[0])), L(int32_t(set.blocks[1])), L(int32_t(set.blocks[2])),
                L(int32_t(set.blocks[3])), S(int16_t(pages)), S(int16_t(backPages))},
               &none),
        0);
    owned_ = set;
  }
  void FreeUsedPages() {
    // A zero first block means that no set was handed over, so there is nothing to free.
    if (owned_.blocks[0]) doc->FreePageSet(&owned_);
  }

  shared::PageSetRecord owned_{};
};

TEST_F(DocumentMembers, AutoScrollRatioStoresTheStepOfEachCode) {
  struct Case {
    int16_t put;
    int16_t stored;
    int16_t read;
  };
  // Codes 1, 2 and 3 are kept as steps of 20, 10 and 5, and a get turns the step back into its
  // code. Other codes fall to the last step: a put of 4 keeps 5 and therefore reads 3.
  const Case cases[] = {{1, 20, 1}, {2, 10, 2}, {3, 5, 3}, {4, 5, 3}, {0, 5, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.put);
    ASSERT_EQ(Put(u"AutoScrollRatio", {S(k.put)}), 0);
    EXPECT_EQ(TheDravApp().Settings().autoScrollRatio, k.stored);
    EXPECT_EQ(GetLong(u"AutoScrollRatio"), k.read);
  }
}

// A put takes the type counted from 1 and keeps it less one, while a get gives the kept number as
// it is: 2 is kept and read as 1, and 1 is read as 0. After a put of 3 the type still reads 1.
TEST_F(DocumentMembers, PopupTypeIsShownOneAndTwoAndStoredZeroAndOne) {
  ASSERT_EQ(Put(u"PopupType", {S(2)}), 0);
  EXPECT_EQ(TheDravApp().Settings().popupType, 1);
  EXPECT_EQ(GetLong(u"PopupType"), 1);
  ASSERT_EQ(Put(u"PopupType", {S(3)}), 0);
  EXPECT_EQ(GetLong(u"PopupType"), 1);
  ASSERT_EQ(Put(u"PopupType", {S(1)}), 0);
  EXPECT_EQ(GetLong(u"PopupType"), 0);
}

// Without a pane to ask, the switches must still give a Boolean, so that a macro can test the
// result. A put of Split then succeeds but has nothing to change.
TEST_F(DocumentMembers, WithoutAViewThePaneSwitchesReadFalseAndSplitZero) {
  for (const char16_t* name :
       {u"DisplayGrid", u"DisplayMargin", u"DisplayRuler", u"DisplayScrollBar"}) {
    OwnedScriptValue v;
    ASSERT_EQ(Get(name, {}, &v), 0);
    EXPECT_EQ(v.Type(), shared::ScriptType::Boolean) << Narrow(name);
    EXPECT_FALSE(v.ToBoolean()) << Narrow(name);
  }
  EXPECT_EQ(GetLong(u"Split"), 0);
  EXPECT_EQ(GetLong(u"SplitHorizontal"), 0);
  EXPECT_EQ(GetLong(u"SplitVertical"), 0);
  EXPECT_EQ(Put(u"Split", {S(1)}), 0);
  EXPECT_EQ(GetLong(u"Split"), 0);
}

TEST_F(DocumentMembers, AProgramWidePutThroughOneDocumentReadsBackThroughAnother) {
  MemberDocPtr other(new CDravDoc);
  other->InitializeData();
  struct Case {
    const char16_t* name;
    Value value;
    int32_t read;
  };
  const Case cases[] = {{u"SelectContinueKey", S(1), 1}, {u"DisplayDrag", B(false), 0},
                        {u"PageJumpMode", S(1), 1},      {u"IsEqualAttribute", B(true), 1},
                        {u"AutoScrollRatio", S(3), 3},   {u"DisplaySimpleCoordinate", B(true), 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(Narrow(k.name));
    ASSERT_EQ(Put(k.name, {k.value}), 0);
    OwnedScriptValue v;
    ASSERT_EQ(Call(other.get(), k.name, kSprInvokeGet, {}, &v), 0);
    // A value other than zero is compared as it stands when one is expected, and as 1 when 0 is
    // expected, so that a wrong True fails. AutoScrollRatio compares 3 with 3, DisplayDrag 0 with
    // 0.
    EXPECT_EQ(v.ToLong() != 0 ? (k.read ? v.ToLong() : 1) : 0, k.read);
  }
  // Shift continues the selection, Ctrl is the other key; the simple
  // display is kept inverted.
  EXPECT_EQ(TheDravApp().Settings().continueSelectionKey, kShiftKeyFlag);
  EXPECT_EQ(TheDravApp().Settings().otherModifierKey, kCtrlKeyFlag);
  EXPECT_EQ(TheDravApp().Settings().simpleCoordinateDisplay, 0);
}

TEST_F(DocumentMembers, FigurePagesAreMacroPageNumbers) {
  UsePages(5, 3);
  EXPECT_EQ(GetLong(u"BackGroundPageNumber"), 3);
  // A macro page number is the slot less the number of background pages. With no figure found the
  // slot counts as -1, so three background pages give -1 - 3 = -4.
  EXPECT_EQ(GetLong(u"StartFigurePageNumber", {S(0)}), -4);
  EXPECT_EQ(GetLong(u"LastFigurePageNumber", {S(1)}), -4);
  FreeUsedPages();

  UsePages(5, 2);
  std::vector<uint8_t> line = ContainerLine(-16000, -16000, -15000, -15000);
  ASSERT_TRUE(doc->AppendFigure(1, line.data()));
  // The figure lies on slot 1 and there are two background pages: 1 - 2 = -1. With the argument 0
  // that slot is not searched, and the answer is that of no figure, -1 - 2 = -3.
  EXPECT_EQ(GetLong(u"StartFigurePageNumber", {S(1)}), -1);
  EXPECT_EQ(GetLong(u"StartFigurePageNumber", {S(0)}), -3);
  OwnedScriptValue exists;
  ASSERT_EQ(Get(u"IsExistFigure", {}, &exists), 0);
  EXPECT_TRUE(exists.ToBoolean());
  doc->DeleteFigure(1, 0);
  FreeUsedPages();
}

TEST_F(DocumentMembers, BackgroundPageNamesTakeTheRawParsedPage) {
  UsePages(5, 3);
  ASSERT_EQ(Put(u"BackPageName", {S(2), T(u"二枚目")}), 0);
  EXPECT_EQ(GetText(u"BackPageName", {S(2)}), u"二枚目");
  // "B2" is background page 2 as a macro page number: 2 - 3 = -1, outside
  // 1 to 3.
  EXPECT_EQ(GetText(u"BackPageName", {T(u"B2")}), u"(empty)");
  EXPECT_EQ(GetText(u"BackPageName", {T(u"2")}), u"二枚目");
  // Page 4 lies past the three background pages. The get answers with a missing value, not with an
  // error, and the put on page 0 below is accepted without an error as well.
  EXPECT_EQ(GetText(u"BackPageName", {S(4)}), u"(empty)");
  ASSERT_EQ(Put(u"BackPageName", {S(0), T(u"x")}), 0);
  EXPECT_EQ(GetText(u"BackPageName", {T(u"")}), u"(empty)");
  FreeUsedPages();
}

TEST_F(DocumentMembers, PlaneNamesAreAddressedByLetterOrNumberAndKeepSixteenCharacters) {
  // The letter C and the number 3 address the same plane, and a small letter works as a capital
  // does. Of the twenty characters put, the first sixteen are kept.
  ASSERT_EQ(Put(u"PlaneName", {T(u"C"), T(u"12345678901234567890")}), 0);
  EXPECT_EQ(GetText(u"PlaneName", {S(3)}), u"1234567890123456");
  EXPECT_EQ(GetText(u"PlaneName", {T(u"c")}), u"1234567890123456");
  // The lettered planes A to N have the numbers 1 to 14, so 15 has no name to give. A put on plane
  // 0 is likewise no error.
  EXPECT_EQ(GetText(u"PlaneName", {S(15)}), u"(empty)");
  EXPECT_EQ(Put(u"PlaneName", {S(0), T(u"x")}), 0);
  OwnedScriptValue empty;
  ASSERT_EQ(Get(u"IsEmpty", {}, &empty), 0);
  EXPECT_FALSE(empty.ToBoolean());
}

TEST_F(DocumentMembers, UsedPlaneStoresTheLettersBeforeAnUnknownOne) {
  EXPECT_EQ(GetText(u"UsedPlane"), u"ABCDEFGHIJKLMN");
  // Reading stops at X, which names no plane, and keeps what came before it. The next put shows
  // that S and V are accepted, that full-width and small letters are turned into plain capitals,
  // and that a put replaces the earlier set.
  ASSERT_EQ(Put(u"UsedPlane", {T(u"ABX")}), 0);
  EXPECT_EQ(GetText(u"UsedPlane"), u"AB");
  ASSERT_EQ(Put(u"UsedPlane", {T(u"ｃsv")}), 0);
  EXPECT_EQ(GetText(u"UsedPlane"), u"CSV");
}

// A line of plane `plane` on a page slot.
void AddPlaneLine(CDravDoc& doc, int slot, uint8_t plane) {
  // Builds a 32-byte figure record with the plane in byte 0, the type at offset 2 and the length
  // at offset 4. A failed ASSERT leaves only this helper and the calling test goes on, so the
  // callers check the page's contents themselves.
  std::vector<uint8_t> r(32, 0);
  r[0] = plane;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 24, 100);
  ASSERT_EQ(doc.AppendFigure(slot, r.data()), 1);
}

// The plane of each figure of a slot.
std::vector<int> PlanesOn(CDravDoc& doc, int slot) {
  std::vector<int> planes;
  for (int i = 0; i < doc.GetFigureCount(slot); ++i) {
    // The buffer is set to zero on every round, so a failed read adds plane 0 to the list and not
    // the plane of the figure before.
    std::array<uint8_t, 32> r{};
    EXPECT_TRUE(doc.ReadFigure(slot, i, r.data(), 32, FDM_PART_WHOLE));
    planes.push_back(r[0]);
  }
  return planes;
}

TEST_F(DocumentMembers, MovePlaneRenumbersOnePagesPlaneAsOneUndoStep) {
  const int back = doc->GetBackPageCount();
  struct Case {
    int16_t mode;
    int16_t page;
    int slot;
  };
  // Mode 1 takes a page number and mode 2 a slot. Page 2 in mode 1 is therefore slot back + 2,
  // while mode 2 is given back + 5 directly. The two rows use slots that do not overlap.
  for (const Case& c : {Case{1, 2, back + 2}, Case{2, int16_t(back + 5), back + 5}}) {
    SCOPED_TRACE(c.mode);
    AddPlaneLine(*doc, c.slot, 1);
    AddPlaneLine(*doc, c.slot, 2);
    AddPlaneLine(*doc, c.slot, 1);
    // A line of the same plane on the next slot shows that the change stays on one page.
    AddPlaneLine(*doc, c.slot + 1, 1);
    CUndoList* undo = doc->GetUndoManager()->GetMainList();
    // Counted after the lines are added, so the difference of one belongs to MovePlane alone.
    const int groups = undo->GetGroupCount();
    OwnedScriptValue result;
    // Plane 1 becomes plane 3: the figures on planes 1, 2, 1 end on 3, 2, 3, in the same order.
    ASSERT_EQ(Method(u"MovePlane", {S(c.mode), S(c.page), S(1), S(3)}, &result), 0);
    EXPECT_TRUE(result.ToBoolean());
    EXPECT_EQ(PlanesOn(*doc, c.slot), (std::vector<int>{3, 2, 3}));
    EXPECT_EQ(PlanesOn(*doc, c.slot + 1), std::vector<int>{1}) << "the next page keeps its planes";
    EXPECT_EQ(undo->GetGroupCount(), groups + 1);
    EXPECT_EQ(undo->GetUndoHead()->GetCategory(), 58);
  }
}

TEST_F(DocumentMembers, DeletePlaneDeletesOnePlaneFromSeveralPagesAsOneUndoStep) {
  const int back = doc->GetBackPageCount();
  // Three pages hold the same two planes, but only two of them are inside the range asked for. The
  // third shows where the deletion stops.
  for (int slot : {back + 4, back + 5, back + 6}) {
    AddPlaneLine(*doc, slot, 2);
    AddPlaneLine(*doc, slot, 1);
  }
  AddPlaneLine(*doc, back + 7, 2);
  CUndoList* undo = doc->GetUndoManager()->GetMainList();
  const int groups = undo->GetGroupCount();
  OwnedScriptValue result;
  // The arguments are the mode, the first page, the number of pages and the plane. Two pages from
  // page 4 are slots back + 4 and back + 5, and the two deletions together make a single undo
  // group.
  ASSERT_EQ(Method(u"DeletePlane", {S(1), S(4), S(2), S(2)}, &result), 0);
  EXPECT_TRUE(result.ToBoolean());
  EXPECT_EQ(PlanesOn(*doc, back + 4), std::vector<int>{1});
  EXPECT_EQ(PlanesOn(*doc, back + 5), std::vector<int>{1});
  EXPECT_EQ(PlanesOn(*doc, back + 6), (std::vector<int>{2, 1}));
  EXPECT_EQ(undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(undo->GetUndoHead()->GetCategory(), 59);
  // Mode 2 takes the page as a slot; a page it empties stays.
  ASSERT_EQ(Method(u"DeletePlane", {S(2), S(int16_t(back + 7)), S(1), S(2)}, &result), 0);
  EXPECT_TRUE(result.ToBoolean());
  // The only figure of the slot was on plane 2, so the page is now empty, yet the document still
  // has its 99 pages.
  EXPECT_EQ(doc->GetFigureCount(back + 7), 0);
  EXPECT_EQ(doc->GetPageCount(), 99);
}

TEST_F(DocumentMembers, PageSetHandlesByMode) {
  const shared::PageSetRecord& own = doc->GetPageSet();
  for (int16_t mode = 1; mode <= 4; ++mode) {
    // Modes 1 to 4 stand for blocks 0 to 3, and a mode outside that range gives 0. A macro's Long
    // is signed, so it is turned back to unsigned before the handles are compared.
    EXPECT_EQ(uint32_t(GetLong(u"HWMM", {S(mode)})), own.blocks[mode - 1]);
  }
  EXPECT_EQ(GetLong(u"HWMM", {S(5)}), 0);
  EXPECT_EQ(GetLong(u"HWMM", {S(0)}), 0);
  // The work page set is made on the first request for it: the flag is still false here, and the
  // second get must return the same block instead of making another set.
  EXPECT_FALSE(doc->MemberState().workPageSetCreated);
  const int32_t work = GetLong(u"WorkWMM", {S(1)});
  EXPECT_NE(work, 0);
  EXPECT_NE(uint32_t(work), own.blocks[0]);
  EXPECT_EQ(GetLong(u"WorkWMM", {S(1)}), work);
  EXPECT_EQ(GetLong(u"WorkWMM", {S(5)}), 0);
}

// Only live blocks become the document's pages: anything else is refused
// and the pages stay as they were.
TEST_F(DocumentMembers, ChangeHWMMRefusesBlocksThatAreNotLive) {
  const shared::PageSetRecord before = doc->GetPageSet();
  shared::PageSetRecord freed{};
  doc->CreatePageSet(&freed, 1, 0);
  // The handles are copied before the set is freed, so that the test can still offer them
  // afterwards.
  const shared::PageSetRecord stale = freed;
  doc->FreePageSet(&freed);
  // Three ways to fail: one bad handle among three good ones, four handles of a set already freed,
  // and four numbers not taken from any set. The first shows that good neighbours do not make up
  // for a bad handle.
  const std::array<std::array<int32_t, 4>, 3> refused = {{
      {-1, int32_t(before.blocks[1]), int32_t(before.blocks[2]), int32_t(before.blocks[3])},
      {int32_t(stale.blocks[0]), int32_t(stale.blocks[1]), int32_t(stale.blocks[2]),
       int32_t(stale.blocks[3])},
      {12345678, 12345679, 12345680, 12345681},
  }};
  for (const auto& handles : refused) {
    OwnedScriptValue none;
    EXPECT_EQ(
        Method(u"ChangeHWMM",
               {L(handles[0]), L(handles[1]), L(handles[2]), L(handles[3]), S(5), S(2)}, &none),
        0x2020BE9);
    EXPECT_EQ(doc->GetPageSet().blocks[0], before.blocks[0]);
    EXPECT_EQ(doc->GetNormalPageCount(), 99);
  }
  // Live blocks with a negative page count are refused too.
  shared::PageSetRecord live{};
  doc->CreatePageSet(&live, 5, 2);
  OwnedScriptValue none;
  EXPECT_EQ(Method(u"ChangeHWMM",
                   {L(int32_t(live.blocks[0])), L(int32_t(live.blocks[1])),
                    L(int32_t(live.blocks[2])), L(int32_t(live.blocks[3])), S(-1), S(2)},
                   &none),
            0x2020BE9);
  EXPECT_EQ(doc->GetPageSet().blocks[0], before.blocks[0]);
  // A refused set has not passed to the document, so the test still has to free it.
  doc->FreePageSet(&live);
  // The counter-check: the same counts with live blocks are accepted, so the refusals above come
  // from the handles and from the negative count.
  UsePages(5, 2);
  EXPECT_EQ(doc->GetNormalPageCount(), 5);
  EXPECT_EQ(GetLong(u"NormalPageNumber"), 5);
  FreeUsedPages();
}

TEST_F(DocumentMembers, WorkSpaceLengthsOutOfRangeStoreNothingButResetThePanes) {
  ASSERT_EQ(Put(u"WorkSpaceTopLength", {D(10.0)}), 0);
  // Lengths are given in millimetres and kept in units of 1/40 mm: 10 mm is 400, and the largest
  // length accepted, 1200 mm, is 48000.
  EXPECT_EQ(doc->GetWorkSpaceTopLength(), 400);
  EXPECT_DOUBLE_EQ(GetLong(u"WorkSpaceTopLength"), 10);
  doc->FireRedrawScrollPallet(nullptr, false);  // clears the layout flags
  ASSERT_FALSE(doc->IsLayoutChanged(CDravDoc::kLayoutChangedWorkArea));
  // Values just above the range, below it and far beyond it. The range has to be checked on the
  // floating-point number, because 1e300 does not fit an integer and could not be compared after
  // the conversion.
  for (double mm : {1200.1, -1.0, 1e300}) {
    SCOPED_TRACE(mm);
    ASSERT_EQ(Put(u"WorkSpaceTopLength", {D(mm)}), 0);
    EXPECT_EQ(doc->GetWorkSpaceTopLength(), 400);
    EXPECT_TRUE(doc->IsLayoutChanged(CDravDoc::kLayoutChangedWorkArea));
  }
  ASSERT_EQ(Put(u"WorkSpaceTopLength", {D(1200.0)}), 0);
  EXPECT_EQ(doc->GetWorkSpaceTopLength(), 48000);
}

TEST_F(DocumentMembers, BAMFlagsDecideTheFileCommandsAndTheUpdateCode) {
  // This program links the control without its files: a save the check lets
  // through reaches the file commands' absent runner, which answers 0x2020CE8.
  constexpr int32_t kAllowed = 0x2020CE8;
  struct Case {
    bool bam, spec;
    int32_t mode;
    int32_t save, saveAs;
    uint32_t code;  // 0: none of the four
  };
  // BAM without the spec flag refuses both commands. With the flag the mode decides: 1 and 2 let
  // Save through but not SaveAs, while 3 and 0 let both through. The last row has mode 1 without
  // BAM and shows that the mode has no effect then.
  const Case cases[] = {
      {true, false, 0, 0x2020CDD, 0x2020CDD, 0x2020051},
      {true, true, 1, kAllowed, 0x2020CDD, 0x202005C},
      {true, true, 2, kAllowed, 0x2020CDD, 0x202005B},
      {true, true, 3, kAllowed, kAllowed, 0x202005D},
      {true, true, 0, kAllowed, kAllowed, 0},
      {false, true, 1, kAllowed, kAllowed, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.bam << k.spec << k.mode);
    // All rows use one document, so the three flags are put anew each time, and a code queued by
    // one row must have left the queue in the next.
    ASSERT_EQ(Put(u"xbwBAM9ExecMode", {L(k.mode)}), 0);
    ASSERT_EQ(Put(u"xbwBAM9Spec", {B(k.spec)}), 0);
    ASSERT_EQ(Put(u"xbwBAM", {B(k.bam)}), 0);
    OwnedScriptValue r1, r2;
    EXPECT_EQ(Method(u"Save", {}, &r1), k.save);
    EXPECT_EQ(Method(u"SaveAs", {T(u"Z:\\a.bdd")}, &r2), k.saveAs);
    // Every code of the group is looked up, so that a row fails if a second code is queued beside
    // the expected one.
    for (uint32_t code : CDocumentFileState::kBAMCodes) {
      EXPECT_EQ(doc->GetCodeQueue().Contains(code), code == k.code) << std::hex << code;
    }
  }
  // The special BAM flag lifts every restriction.
  ASSERT_EQ(Put(u"xbwBAM9Spec", {B(false)}), 0);
  // Returns to the state of the first row, in which Save was refused with 0x2020CDD. Only the
  // special flag is added to it.
  ASSERT_EQ(Put(u"xbwBAM", {B(true)}), 0);
  ASSERT_EQ(Put(u"xbwSpecialBAM", {B(true)}), 0);
  OwnedScriptValue r;
  EXPECT_EQ(Method(u"Save", {}, &r), kAllowed);
}

TEST(DocumentFileStateTest, CommandCheckWithoutBAM) {
  struct Case {
    bool embedded, figureEditing;
    int32_t error;
  };
  // Being embedded is decided before figure editing: when both hold, the error is 0x2020CDE and
  // not 0x20211EE. Replacing and saving commands get the same answers.
  const Case cases[] = {{false, false, 0},
                        {true, false, 0x2020CDE},
                        {true, true, 0x2020CDE},
                        {false, true, 0x20211EE}};
  for (const Case& k : cases) {
    for (int commandClass :
         {CDocumentFileState::kReplacingCommand, CDocumentFileState::kSavingCommand}) {
      CDocumentFileState state;
      int32_t error = 0;
      try {
        state.CheckCommandAllowed(commandClass, k.embedded, k.figureEditing);
      } catch (const CSprException& e) {
        // Clears the error state left by the raised exception, so that it does not reach the next
        // case.
        SprClearErrorState();
        error = e.Number();
      }
      EXPECT_EQ(error, k.error);
    }
  }
}

TEST_F(DocumentMembers, FileStateStartsWithItsInitialValues) {
  OwnedScriptValue isNew;
  ASSERT_EQ(Get(u"IsNew", {}, &isNew), 0);
  EXPECT_TRUE(isNew.ToBoolean());
  EXPECT_EQ(GetLong(u"xbwHtmlPageStart"), 1);
  EXPECT_EQ(GetLong(u"xbwHtmlPageEnd"), 99);
  EXPECT_EQ(GetLong(u"xbwHtmlImageType"), 1);
  EXPECT_EQ(GetLong(u"xbwHtmlImageSize"), 640);
  EXPECT_EQ(GetLong(u"xbwHtmlWordCode"), 0);
  EXPECT_EQ(GetLong(u"xbwHtmlBackImage"), 1);
  EXPECT_EQ(GetLong(u"xbwSaveWorkSpace"), 1);
  EXPECT_EQ(GetLong(u"xbwSaveTemplate"), 0);
  EXPECT_EQ(GetLong(u"xbwSaveUnusedReferFig"), 1);
  ASSERT_EQ(Put(u"xbwHtmlSavePath", {T(u"Z:\\web")}), 0);
  EXPECT_EQ(GetText(u"xbwHtmlSavePath"), u"Z:\\web");
  // Execution modes run from 0 to 3, and a larger number is held to 3.
  ASSERT_EQ(Put(u"xbwBAM9ExecMode", {L(7)}), 0);
  EXPECT_EQ(GetLong(u"xbwBAM9ExecMode"), 3);
}

// A handing-off document without the container's object has no core to
// hand to: each handing member raises "not connected" rather than answer
// nothing as if it had saved or loaded.
TEST_F(DocumentMembers, WithXbwDravikOnAndNoContainerObjectTheHandOffRaisesNotConnected) {
  ASSERT_EQ(Put(u"xbwDravik", {B(true)}), 0);
  ASSERT_EQ(Put(u"xbwBAM", {B(true)}), 0);  // the plain member checks nothing
  OwnedScriptValue result;
  // The first two members get a path and SaveBackUp gets nothing, so the missing connection is
  // reported whatever the arguments are.
  const std::pair<const char16_t*, std::vector<Value>> members[] = {
      {u"SaveAs", {T(u"Z:\\a.bdd")}},
      {u"Load", {T(u"Z:\\a.bdd")}},
      {u"SaveBackUp", {}},
  };
  for (const auto& [member, args] : members) {
    SCOPED_TRACE(Narrow(member));
    EXPECT_EQ(Method(member, args, &result), static_cast<int32_t>(kErrNotConnected));
  }
  // A hand-off that failed must not leave the document marked as being inside a file command.
  EXPECT_FALSE(doc->MemberState().fileCommand);
  EXPECT_EQ(Method(u"xbwOpen", {T(u"Z:\\a.bdd")}, &result),
            static_cast<int32_t>(kErrNotConnected));
  // The twin acts itself.
  EXPECT_EQ(Method(u"xbwSaveAs", {T(u"Z:\\a.bdd")}, &result), 0x2020CDD);
}

TEST_F(DocumentMembers, FigureEditingKeepsItsFirstRecordAndNamesTheDrawing) {
  // The first True makes the record with its starting values, and False below removes it. The
  // pointer taken here must not be used after that.
  ASSERT_EQ(Put(u"xdeVizarud9Exec", {B(true)}), 0);
  FigureEditRecord* record = doc->GetFigureEditRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->zoom, 750);
  EXPECT_EQ(record->backgroundColour, 0xFFFFFFu);
  EXPECT_EQ(record->lastField, 10);
  EXPECT_EQ(record->figureRect[0], -16384);
  EXPECT_EQ(GetText(u"xdeVizarudName"), u"Hollen文書１");
  // The document's name is built from the name of the edited document with "の図面" added to it.
  EXPECT_EQ(GetText(u"Name"), u"Hollen文書１の図面");
  // Changes a field so that the second True can be told from a new start: the record stays the
  // same object and its zoom stays 500 instead of going back to 750.
  record->zoom = 500;
  ASSERT_EQ(Put(u"xdeVizarud9Exec", {B(true)}), 0);
  EXPECT_EQ(doc->GetFigureEditRecord(), record);
  EXPECT_EQ(record->zoom, 500);
  EXPECT_TRUE(doc->GetCodeQueue().Contains(CDravDoc::kFigureEditEnterCode));
  // Saving under a new name is refused while a figure is edited.
  OwnedScriptValue r;
  EXPECT_EQ(Method(u"SaveAs", {T(u"Z:\\a.bdd")}, &r), 0x20211EE);
  ASSERT_EQ(Put(u"xdeVizarud9Exec", {B(false)}), 0);
  EXPECT_EQ(doc->GetFigureEditRecord(), nullptr);
  EXPECT_EQ(GetText(u"xdeVizarudName"), u"");
}

TEST_F(DocumentMembers, PrintMembersWriteABoolean) {
  // This program links the control without its print job, which refuses.
  constexpr int32_t kNoPrinting = 0x2020AEC;
  for (const char16_t* name :
       {u"PrintOut", u"xbwExpandPrintOut", u"xbwLayoutPrintOut", u"xbwTackPrintOut"}) {
    OwnedScriptValue result;
    ASSERT_EQ(Method(name, {}, &result), kNoPrinting) << Narrow(name);
    // The result is written even though the call raises an error, so a macro that goes on after
    // the error still finds a Boolean.
    EXPECT_EQ(result.Type(), shared::ScriptType::Boolean) << Narrow(name);
  }
  // All four calls failed, yet the busy count is back at 0: a refused print must give back any
  // hold it took on the automatic backup.
  EXPECT_EQ(GetAutoBackupBusyCount(), 0);
}

TEST_F(DocumentMembers, UndoHistoryKeepsTheNewestGroups) {
  CUndoManager* undo = doc->GetUndoManager();
  const int16_t page = static_cast<int16_t>(doc->GetFirstPageIndex());
  std::vector<uint8_t> line = ContainerLine(-16000, -16000, -15000, -15000);
  // Each append has its own BeginGroup and EndGroup, so the ten figures make ten undo steps.
  // Without the groups the counts below would have no fixed meaning.
  for (int i = 0; i < 10; ++i) {
    constexpr int kCategory = undo_category::kGenericRequest;
    ASSERT_NE(undo->BeginGroup(kCategory, nullptr), nullptr);
    ASSERT_EQ(doc->AppendFigure(page, line.data()), 1);
    undo->EndGroup();
  }
  OwnedScriptValue count;
  ASSERT_EQ(Method(u"GetUndoHistory", {}, &count), 0);
  ASSERT_EQ(count.ToLong(), 10);
  OwnedScriptValue none;
  // A limit below the present count cuts the history at once, from ten groups to three, without
  // waiting for the next operation.
  ASSERT_EQ(Method(u"SetUndoHistory", {L(3)}, &none), 0);
  ASSERT_EQ(Method(u"GetUndoHistory", {}, &count), 0);
  EXPECT_EQ(count.ToLong(), 3);
  ASSERT_EQ(Method(u"ClearUndoHistory", {}, &none), 0);
  ASSERT_EQ(Method(u"GetUndoHistory", {}, &count), 0);
  EXPECT_EQ(count.ToLong(), 0);
}

TEST_F(DocumentMembers, BackupMembers) {
  // The member reads as the opposite of what was put: True reads 0 and False reads 1.
  ASSERT_EQ(Put(u"xbwBackedUp", {B(true)}), 0);
  EXPECT_EQ(GetLong(u"xbwBackedUp"), 0);
  ASSERT_EQ(Put(u"xbwBackedUp", {B(false)}), 0);
  EXPECT_EQ(GetLong(u"xbwBackedUp"), 1);
  OwnedScriptValue none;
  ASSERT_EQ(Method(u"xbwStartProhibitAutoBackUp", {}, &none), 0);
  EXPECT_EQ(GetLong(u"xbwCanAutoBackUp"), 0);
  EXPECT_EQ(GetLong(u"xbwLapseOfTimeAfterOperation"), 0);
  ASSERT_EQ(Method(u"xbwEndProhibitAutoBackUp", {}, &none), 0);
  EXPECT_EQ(GetLong(u"xbwCanAutoBackUp"), 1);
  // Half a second and more rounds up to the next second.
  SetLastActivityTime(GetTickCount() / 100 - 15);
  EXPECT_EQ(GetLong(u"xbwLapseOfTimeAfterOperation"), 2);
}

TEST_F(DocumentMembers, MCRefusesObjectsWithoutTheMacroInterfaces) {
  // A real object that can be called by name, so the refusal is due to the interfaces it lacks and
  // not to a null pointer.
  IUnknown* plain = &doc->m_xScript;
  OwnedScriptValue none;
  EXPECT_EQ(Method(u"MC", {L(1), I(plain), I(plain)}, &none), 0x2020BC2);
}

// The application's objects act on the document that fetched them last: a
// change made through the object A fetched lands in B, which fetched it
// after A.
TEST_F(DocumentMembers, SharedObjectsAreBoundToTheLastAskingDocument) {
  MemberDocPtr other(new CDravDoc);
  other->InitializeData();
  OwnedScriptValue fromA, fromB;
  ASSERT_EQ(Get(u"Interior", {}, &fromA), 0);
  // The second document asks last, and this get is what binds the shared object to it. The order
  // of the two gets decides the outcome of the whole test.
  ASSERT_EQ(Call(other.get(), u"Interior", kSprInvokeGet, {}, &fromB), 0);
  IScriptObject* a = fromA.GetObject();
  IScriptObject* b = fromB.GetObject();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  const int16_t before = other->GetInterior()->m_interiorType;
  // Picks a type that differs from the present one, so that the put cannot pass by leaving things
  // as they are.
  const int16_t changed = before == CInterior::kGradationInterior ? CInterior::kPatternInterior
                                                                  : CInterior::kGradationInterior;
  const shared::ScriptArg type = shared::ScriptArg::InitShort(changed);
  const shared::ScriptArg* args[] = {&type};
  ASSERT_TRUE(shared::PutPropertyByName(a, u"InteriorType", 1, args));
  OwnedScriptValue readThroughB;
  ASSERT_TRUE(shared::GetPropertyByName(b, u"InteriorType", &readThroughB));
  EXPECT_EQ(readThroughB.ToLong(), changed);
  const CInterior* interior = other->GetInterior();
  EXPECT_EQ(interior->m_interiorType, changed);
  EXPECT_EQ(interior->m_pDocument, other.get());
  // The run time refuses a type outside -1 to 3 before the object sees it.
  const shared::ScriptArg outside = shared::ScriptArg::InitShort(4);
  const shared::ScriptArg* outsideArgs[] = {&outside};
  EXPECT_NE(shared::TryPutPropertyByName(a, u"InteriorType", 1, outsideArgs), shared::kCallDone);
  EXPECT_EQ(interior->m_interiorType, changed);
  // The object belongs to the application and outlasts the test, so its type is put back for the
  // tests that follow.
  const shared::ScriptArg restored = shared::ScriptArg::InitShort(before);
  const shared::ScriptArg* restoredArgs[] = {&restored};
  ASSERT_TRUE(shared::PutPropertyByName(a, u"InteriorType", 1, restoredArgs));
  // Gives back the references taken through GetObject. The tests that read payload.object directly
  // have nothing to release.
  a->Release();
  b->Release();
}

TEST_F(DocumentMembers, BorderAndChangeBorderAreSeparateObjects) {
  OwnedScriptValue border, change;
  ASSERT_EQ(Get(u"Border", {}, &border), 0);
  ASSERT_EQ(Get(u"ChangeBorder", {}, &change), 0);
  IScriptObject* b = border.GetObject();
  IScriptObject* c = change.GetObject();
  EXPECT_NE(b, c);
  // Reaches the C++ object behind the macro's object, so that its colour can be watched without
  // another call by name. The cast goes through CCmdTarget, the base from which CBorder is then
  // reached.
  auto* changeBorder = static_cast<CBorder*>(static_cast<CCmdTarget*>(c->GetOwnerObject()));
  const uint32_t before = changeBorder->m_color;
  shared::ScriptArg colour = shared::ScriptArg::InitLong(0x123456);
  const shared::ScriptArg* args[] = {&colour};
  ASSERT_TRUE(shared::PutPropertyByName(b, u"Color", 1, args));
  EXPECT_EQ(changeBorder->m_color, before);
  // Index 1 gives the object that Border handed out. The colour arrived there, so the put did take
  // effect and the unchanged second object proves the separation.
  EXPECT_EQ(doc->GetBorder(1)->m_color, 0x123456u);
  b->Release();
  c->Release();
}

TEST_F(DocumentMembers, PageSetupIsTheDocumentsOwnObject) {
  MemberDocPtr other(new CDravDoc);
  other->InitializeData();
  OwnedScriptValue first, second, others;
  ASSERT_EQ(Get(u"PageSetup", {}, &first), 0);
  ASSERT_EQ(Get(u"PageSetup", {}, &second), 0);
  ASSERT_EQ(Call(other.get(), u"PageSetup", kSprInvokeGet, {}, &others), 0);
  // The object pointers are compared: the same document gives the same object twice, another
  // document gives a different one.
  EXPECT_EQ(first.payload.object, second.payload.object);
  EXPECT_NE(first.payload.object, others.payload.object);
}

TEST_F(DocumentMembers, EveryCreateShadowIsANewObjectHeldOnlyByTheCaller) {
  OwnedScriptValue first, second;
  ASSERT_EQ(Method(u"GetCreateShadow", {}, &first), 0);
  ASSERT_EQ(Method(u"GetCreateShadow", {}, &second), 0);
  ASSERT_NE(first.payload.object, nullptr);
  EXPECT_NE(first.payload.object, second.payload.object);
  for (const OwnedScriptValue* v : {&first, &second}) {
    auto* shadow = static_cast<CCreateShadow*>(
        static_cast<CCmdTarget*>(static_cast<IScriptObject*>(v->payload.object)->GetOwnerObject()));
    // A count of 1 means that the value holding the object is its only owner. If the document kept
    // a reference too the count would be 2, and the object would outlive the macro's use of it.
    EXPECT_EQ(shadow->m_dwRef, 1);
    EXPECT_EQ(shadow->m_pDocument, doc.get());
  }
  shared::OwnedScriptValue colour;
  ASSERT_TRUE(shared::GetPropertyByName(static_cast<IScriptObject*>(first.payload.object), u"Color",
                                        &colour));
  EXPECT_EQ(colour.ToLong(), 0xC0C0C0);
}

}  // namespace
}  // namespace membercalls

namespace membercalls {
namespace {

// The core's command server as the component sees it: "xbwLoadCopy"
// records the kinds and texts of its arguments.
inline constexpr IID IID_ILoadCopyRecorder = com::MakeGuid("6A1F0C10-0000-4000-8000-00000000A068");

// Takes the place of the core in the hand-off. The call arrives by name through m_xScript and the
// descriptor table, which leads to the static Record. That function has no instance to write to,
// so the recorded arguments are static as well.
class LoadCopyRecorder : public CCmdTarget {
 public:
  LoadCopyRecorder();
  static void Record(shared::ArgFrame* frame, shared::ScriptValue* result) {
    // Only the latest call is kept, so the tests need not empty the list themselves.
    calls.clear();
    for (uint32_t i = 0; i < frame->count; ++i) {
      const shared::ScriptValue& given = frame->PeekArg(i);
      // Arguments that are not strings are noted with an empty text. An empty text alone therefore
      // does not prove that a string was passed, and the type has to be checked with it.
      calls.push_back({given.Type(), given.Type() == shared::ScriptType::String
                                         ? TextOf(given)
                                         : std::u16string()});
    }
    // A number of the recorder's own, by which the test can see that the core's answer travels
    // back to the macro.
    result->SetLong(68);
  }
  struct Arg {
    shared::ScriptType type;
    std::u16string text;
  };
  static inline std::vector<Arg> calls;
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// All five parameters are optional and take any type, so an argument left out or of an unexpected
// kind still reaches Record and is judged by the test.
constexpr shared::DeziParam kAnyArg = shared::OptionalArg(shared::kDeziAny);
using LoadCopyRecorderTables = shared::DeziObjectClass<
    IID_ILoadCopyRecorder,
    shared::DeziMethod<u"xbwLoadCopy", shared::kDeziLong, &LoadCopyRecorder::Record, kAnyArg,
                       kAnyArg, kAnyArg, kAnyArg, kAnyArg>>;

// Lets a query for IID_IScriptObject find m_xScript, the same part that the test gives to the
// application as the core.
BEGIN_INTERFACE_MAP(LoadCopyRecorder, CCmdTarget)
INTERFACE_PART(LoadCopyRecorder, IID_IScriptObject, Script)
END_INTERFACE_MAP()

LoadCopyRecorder::LoadCopyRecorder() : m_xScript(this, &LoadCopyRecorderTables::descriptor) {}

class DocumentMembersInView : public ActiveViewTest {
 protected:
  CDravDoc* doc() const { return doc_->get(); }
  int32_t Put(const char16_t* name, std::vector<Value> args) {
    OwnedScriptValue none;
    return Call(doc(), name, kSprInvokePut, args, &none);
  }
};

// With xbwDravik on, LoadCopy with a name only hands the core the name,
// the password and the file planes as strings, the input planes as a
// missing argument and the container's object last.
TEST_F(DocumentMembersInView, LoadCopyHandsItsArgumentsToTheCore) {
  LoadCopyRecorder core;
  // Two things have to be in place before the hand-off: the core to call, set here, and the
  // container's object, set as an ambient below. Without the latter the members raise "not
  // connected".
  TheDravApp().SetHostScriptObject(&core.m_xScript);
  IDispatch* automation = doc()->GetCustomAmbientObject(kBwAmbientApplicationObject);
  ASSERT_NE(automation, nullptr);
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  object.pdispVal = automation;
  container->SetCustomAmbient(kBwAmbientHostObject, object);
  ASSERT_EQ(Put(u"xbwDravik", {B(true)}), 0);
  OwnedScriptValue result;
  ASSERT_EQ(Call(doc(), u"LoadCopy", kSprInvokeMethod, {T(u"Z:\\plan.bdd")}, &result), 0);
  // The recorder is a local object, so the application must drop its pointer before the test
  // returns.
  TheDravApp().SetHostScriptObject(nullptr);
  ASSERT_EQ(LoadCopyRecorder::calls.size(), 5u);
  const auto& args = LoadCopyRecorder::calls;
  EXPECT_EQ(args[0].text, u"Z:\\plan.bdd");
  EXPECT_EQ(args[1].type, shared::ScriptType::String);
  // A password that was not given goes over as an empty string and not as a missing argument,
  // which is why its type is checked as well. The input planes in args[3] are the ones left
  // missing.
  EXPECT_EQ(args[1].text, u"");
  // No planes were named in the call, so the file planes default to all fourteen, A to N.
  EXPECT_EQ(args[2].text, u"ABCDEFGHIJKLMN");
  EXPECT_EQ(args[3].type, shared::ScriptType::Empty);
  EXPECT_EQ(args[4].type, shared::ScriptType::Object);
  EXPECT_EQ(result.ToLong(), 68);
  automation->Release();
}

TEST_F(DocumentMembersInView, DraftModeTakesOnlyZeroAndOne) {
  // Removes any pending repaint first, so that an update region found later can only come from the
  // put.
  ValidateRect(activePane->m_hWnd, nullptr);
  // The put of 2 reports success, but it neither changes the mode nor asks for a repaint.
  ASSERT_EQ(Put(u"DraftMode", {S(2)}), 0);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(activePane->m_hWnd, &update, FALSE));
  EXPECT_EQ(doc()->GetDraftMode(), 0);
  ASSERT_EQ(Put(u"DraftMode", {S(1)}), 0);
  EXPECT_TRUE(GetUpdateRect(activePane->m_hWnd, &update, FALSE));
  EXPECT_EQ(activePane->GetDraftMode(), 1);
}

TEST_F(DocumentMembersInView, UnderTheDisplayLockTheRulerSwitchChangesNothing) {
  const int32_t before = activePane->GetDisplayScale();
  const RECT placed = activePane->GetVisibleRect();
  TheDravApp().MutableSettings().displayLock = 1;
  ValidateRect(activePane->m_hWnd, nullptr);
  // Asks for the opposite of the present state: a display scale of 0 asks for the ruler, any other
  // for none. Without the lock this put would therefore change the pane.
  const int32_t result = Put(u"DisplayRuler", {B(before == 0)});
  // The lock is a setting of the whole application. It is lifted before the first ASSERT, which is
  // why the result is kept in a variable: a failure would otherwise leave later tests locked.
  TheDravApp().MutableSettings().displayLock = 0;
  ASSERT_EQ(result, 0);
  EXPECT_EQ(activePane->GetDisplayScale(), before);
  const RECT after = activePane->GetVisibleRect();
  EXPECT_EQ(after.left, placed.left);
  EXPECT_EQ(after.right, placed.right);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(activePane->m_hWnd, &update, FALSE));
  // Unlocked, the switch reaches the pane.
  ASSERT_EQ(Put(u"DisplayRuler", {B(before == 0)}), 0);
  EXPECT_NE(activePane->GetDisplayScale(), before);
}

}  // namespace
}  // namespace membercalls
