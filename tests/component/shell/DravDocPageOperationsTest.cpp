// The document's page operations on a new document of 99 pages and 8
// background pages: every page holds one line whose x coordinate tags the
// page it started on, so each test can tell where every page went.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "FailingAllocations.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/Errors.h"
#include "edit/PageOperationUndo.h"
#include "edit/UndoManager.h"
#include "files/DravDocMacrosSite.h"
#include "interaction/MouseModeFactory.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"

namespace {

struct ReleasePageOpsDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using PageOpsDocPtr = std::unique_ptr<CDravDoc, ReleasePageOpsDoc>;

constexpr int kPages = 99;
constexpr int kBackPages = 8;
constexpr int kNoTag = -1;
// The page-set block that holds the figure records.
constexpr int kFigureBlockIndex = 1;

// A line of plane `plane` whose x coordinate is tag.
std::vector<uint8_t> TaggedLine(int32_t tag, uint8_t plane = 1) {
  std::vector<uint8_t> r(32, 0);
  r[0] = plane;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, tag);
  shared::PutI32LE(r.data() + 24, tag + 100);
  return r;
}

// Background page k is tagged -k... as 1000 + k, page n as n.
int32_t PageTag(int n) { return n; }
int32_t BackTag(int k) { return 1000 + k; }

class PageOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.reset(new CDravDoc);
    ASSERT_EQ(doc_->InitializeData(), 0);
    ASSERT_EQ(doc_->GetPageCount(), kPages);
    ASSERT_EQ(doc_->GetBackPageCount(), kBackPages);
    for (int k = 1; k <= kBackPages; ++k) Tag(k, BackTag(k));
    for (int n = 1; n <= kPages; ++n) Tag(kBackPages + n, PageTag(n));
  }

  void Tag(int slot, int32_t tag, uint8_t plane = 1) {
    std::vector<uint8_t> r = TaggedLine(tag, plane);
    ASSERT_EQ(doc_->AppendFigure(slot, r.data()), 1);
  }

  // The tag of the first figure of a slot, kNoTag for an empty one.
  int32_t TagOf(int slot) {
    if (doc_->GetFigureCount(slot) == 0) return kNoTag;
    std::array<uint8_t, 32> r{};
    EXPECT_TRUE(doc_->ReadFigure(slot, 0, r.data(), 32, FDM_PART_WHOLE));
    return shared::ReadI32LE(r.data() + 16);
  }
  int32_t PageTagAt(int n) { return TagOf(kBackPages + n); }

  int Groups() { return doc_->GetUndoManager()->GetMainList()->GetGroupCount(); }
  int NewestCategory() {
    CUndoRecord* head = doc_->GetUndoManager()->GetMainList()->GetUndoHead();
    return head ? head->GetCategory() : -1;
  }

  // The bytes of the document's four page-set blocks.
  std::vector<std::vector<uint8_t>> Blocks() {
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t block : doc_->GetPageSet().blocks) {
      std::vector<uint8_t> bytes(MiscBlockSize(block));
      MiscBlockRead(block, 0, static_cast<uint32_t>(bytes.size()), bytes.data());
      out.push_back(std::move(bytes));
    }
    return out;
  }

  COleUtlItem* ItemOnPage(int slot) {
    COleUtlItem* item = doc_->GetItemContainer()->NewStaticItem();
    OleItemSetUpdateFlags(item, ItemPresent);
    SetOleItemFrameLocation(item, slot, 0);
    return item;
  }

  PageOpsDocPtr doc_;
};

int32_t PageOpsRaisedCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

TEST_F(PageOperations, InsertingThreePagesAtPage10PushesTheLastThreeOut) {
  COleUtlItem* pushedOut = ItemOnPage(kBackPages + 97);
  COleUtlItem* moved = ItemOnPage(kBackPages + 50);
  const int groups = Groups();

  ASSERT_EQ(doc_->InsertPages(CDravDoc::kPageGroup, 10, 3), 1);

  for (int n = 1; n <= 9; ++n) EXPECT_EQ(PageTagAt(n), PageTag(n)) << n;
  for (int n = 10; n <= 12; ++n) EXPECT_EQ(PageTagAt(n), kNoTag) << n;
  for (int n = 13; n <= 99; ++n) EXPECT_EQ(PageTagAt(n), PageTag(n - 3)) << n;
  EXPECT_EQ(doc_->GetPageCount(), kPages);
  // The item of the former page 97 was marked removed (the commit then took
  // it away); the item of page 50 follows its page.
  EXPECT_FALSE(doc_->GetItemContainer()->Contains(pushedOut));
  ASSERT_TRUE(doc_->GetItemContainer()->Contains(moved));
  EXPECT_EQ(GetOleItemFramePage(moved), kBackPages + 53);
  EXPECT_EQ(Groups(), groups + 1);
  EXPECT_EQ(NewestCategory(), undo_category::kPages);
}

TEST_F(PageOperations, InsertingPastTheGroupsEndInsertsWhatFits) {
  ASSERT_EQ(doc_->InsertPages(CDravDoc::kPageGroup, 98, 3), 1);
  EXPECT_EQ(PageTagAt(97), PageTag(97));
  EXPECT_EQ(PageTagAt(98), kNoTag);
  EXPECT_EQ(PageTagAt(99), kNoTag);
  ASSERT_EQ(doc_->InsertPages(CDravDoc::kPageGroup, 99, 2), 1);
  EXPECT_EQ(PageTagAt(97), PageTag(97));
  EXPECT_EQ(doc_->InsertPages(CDravDoc::kPageGroup, 5, 0), 0);
}

TEST_F(PageOperations, AnOpenedPageHasTheNewPageSettings) {
  for (char16_t name : {u'a', u'b', u'c'}) {
    std::array<uint8_t, 112> line{};
    shared::PutU16LE(line.data(), name);
    shared::PutI32LE(line.data() + 76, 100);
    shared::PutI32LE(line.data() + 80, 100);
    shared::PutU16LE(line.data() + 92, 1);
    ASSERT_EQ(doc_->AddAssistLine(line.data(), 0), 1);
  }
  ASSERT_EQ(doc_->InsertPages(CDravDoc::kPageGroup, 10, 1), 1);
  ASSERT_EQ(doc_->InsertPages(CDravDoc::kBackPageGroup, 2, 1), 1);
  struct Case {
    int slot;
    uint16_t backPages;
  };
  for (const Case& c : {Case{kBackPages + 10, 255}, Case{2, 0}}) {
    SCOPED_TRACE(c.slot);
    uint16_t settings[4] = {};
    ASSERT_EQ(doc_->GetPageSettings(c.slot, settings), 1);
    EXPECT_EQ(settings[0], 1);
    EXPECT_EQ(settings[1], 0x3FFF);
    EXPECT_EQ(settings[2], 0x3FFF);
    EXPECT_EQ(settings[3], c.backPages);
    EXPECT_EQ(doc_->GetPageObject(c.slot)->assistLineMask, 7u);
  }
}

TEST_F(PageOperations, DeletingPagesMovesTheRestUpOrOnlyEmptiesThem) {
  const int groups = Groups();
  ASSERT_EQ(doc_->DeletePages(CDravDoc::kPageGroup, 10, 3, 1), 1);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(PageTagAt(n), PageTag(n)) << n;
  for (int n = 10; n <= 96; ++n) EXPECT_EQ(PageTagAt(n), PageTag(n + 3)) << n;
  for (int n = 97; n <= 99; ++n) EXPECT_EQ(PageTagAt(n), kNoTag) << n;
  EXPECT_EQ(Groups(), groups + 1);
  EXPECT_EQ(NewestCategory(), undo_category::kDeletePages);

  ASSERT_EQ(doc_->DeletePages(CDravDoc::kPageGroup, 10, 3, 0), 1);
  for (int n = 10; n <= 12; ++n) EXPECT_EQ(PageTagAt(n), kNoTag) << n;
  EXPECT_EQ(PageTagAt(13), PageTag(16));
}

TEST_F(PageOperations, DeletingPastTheGroupsEndDeletesToItsEnd) {
  ASSERT_EQ(doc_->DeletePages(CDravDoc::kPageGroup, 97, 5, 1), 1);
  EXPECT_EQ(PageTagAt(96), PageTag(96));
  for (int n = 97; n <= 99; ++n) EXPECT_EQ(PageTagAt(n), kNoTag) << n;
}

TEST_F(PageOperations, DeletePlanesDeletesOnlyTheMaskedPlanes) {
  Tag(kBackPages + 20, 5020, 2);
  Tag(kBackPages + 21, 5021, 3);
  ASSERT_EQ(doc_->DeletePlanes(kBackPages + 20, 2, 0x0002, 0, 0), 1);
  EXPECT_EQ(doc_->GetFigureCount(kBackPages + 20), 1);
  EXPECT_EQ(PageTagAt(20), PageTag(20));
  EXPECT_EQ(doc_->GetFigureCount(kBackPages + 21), 2);
  EXPECT_EQ(NewestCategory(), undo_category::kRemovePlaneFigures);
}

// A figure's plane byte can name planes past the mask's sixteen bits; such a
// figure is on no masked plane and stays.
TEST_F(PageOperations, DeletePlanesLeavesAFigureWhosePlaneLiesPastTheMask) {
  Tag(kBackPages + 22, 5022, 34);
  ASSERT_EQ(doc_->DeletePlanes(kBackPages + 22, 1, 0x0002, 0, 0), 1);
  EXPECT_EQ(doc_->GetFigureCount(kBackPages + 22), 2);
}

TEST_F(PageOperations, DeletePlanesWithMode1DeletesAPageItEmpties) {
  // Page 30 holds only a plane-2 figure.
  const int slot = kBackPages + 30;
  std::vector<uint8_t> r = TaggedLine(PageTag(30), 2);
  ASSERT_EQ(doc_->ReplaceFigure(slot, 0, r.data()), 1);
  ASSERT_EQ(doc_->DeletePlanes(slot, 1, 0x0002, 1, 0), 1);
  EXPECT_EQ(PageTagAt(30), PageTag(31));
  EXPECT_EQ(PageTagAt(99), kNoTag);
  EXPECT_EQ(PageOpsRaisedCode([&] { doc_->DeletePlanes(slot, 1, 0, 1, 0); }), 0x2020F20);
}

TEST_F(PageOperations, MovingPagesForwardEndsThemBeforeTheDestination) {
  const int groups = Groups();
  ASSERT_EQ(doc_->MovePages(CDravDoc::kPageGroup, 8, CDravDoc::kPageGroup, 3, 4, 0), 1);
  const std::array<int, 8> expected = {1, 2, 5, 6, 7, 3, 4, 8};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(PageTagAt(n), PageTag(expected[n - 1])) << n;
  EXPECT_EQ(PageTagAt(99), PageTag(99));
  EXPECT_EQ(Groups(), groups + 1);
  EXPECT_EQ(NewestCategory(), undo_category::kPages);
}

TEST_F(PageOperations, MovingAPageToTheBackgroundPagesKeepsBothGroupSizes) {
  ASSERT_EQ(doc_->MovePages(CDravDoc::kBackPageGroup, 2, CDravDoc::kPageGroup, 5, 5, 0), 1);
  EXPECT_EQ(TagOf(1), BackTag(1));
  EXPECT_EQ(TagOf(2), PageTag(5));
  for (int k = 3; k <= kBackPages; ++k) EXPECT_EQ(TagOf(k), BackTag(k - 1)) << k;
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(PageTagAt(n), PageTag(n)) << n;
  for (int n = 5; n <= 98; ++n) EXPECT_EQ(PageTagAt(n), PageTag(n + 1)) << n;
  EXPECT_EQ(PageTagAt(99), kNoTag);
}

TEST_F(PageOperations, RefusedMovesAndCopiesRecordNothing) {
  const int groups = Groups();
  const auto before = Blocks();
  EXPECT_EQ(doc_->MovePages(CDravDoc::kPageGroup, 4, CDravDoc::kPageGroup, 3, 6, 0), 0);
  EXPECT_EQ(doc_->CopyPages(CDravDoc::kBackPageGroup, 1, CDravDoc::kPageGroup, 1, 3, 1, 3, 0), 0);
  EXPECT_EQ(doc_->CopyPages(CDravDoc::kPageGroup, 1, CDravDoc::kPageGroup, 50, 99, 1, 2, 0), 0);
  EXPECT_EQ(Groups(), groups);
  EXPECT_EQ(Blocks(), before);
}

TEST_F(PageOperations, InsertingCopiesPushesTheFollowingPagesDown) {
  ASSERT_EQ(doc_->CopyPages(CDravDoc::kPageGroup, 2, CDravDoc::kPageGroup, 5, 6, 1, 2, 0), 1);
  const std::array<int, 8> expected = {1, 5, 6, 5, 6, 2, 3, 4};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(PageTagAt(n), PageTag(expected[n - 1])) << n;
  EXPECT_EQ(PageTagAt(99), PageTag(95));
  EXPECT_EQ(NewestCategory(), undo_category::kPages);
}

TEST_F(PageOperations, ACopyWithTheOleCopyFlagGivesTheFramesNewItems) {
  COleUtlItem* item = doc_->GetItemContainer()->NewStaticItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  paste_frame::Record frame{};
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  shared::PutI32LE(frame.data() + paste_frame::kRectAt + 8, 100);
  shared::PutI32LE(frame.data() + paste_frame::kRectAt + 12, 100);
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, GetOleItemIndex(item));
  const int source = kBackPages + 40;
  ASSERT_EQ(doc_->AppendFigure(source, frame.data()), 1);
  SetOleItemFrameLocation(item, source, 1);

  ASSERT_EQ(doc_->CopyPages(CDravDoc::kPageGroup, 60, CDravDoc::kPageGroup, 40, 40, 0, 1, 1), 1);

  paste_frame::Record copied{};
  ASSERT_TRUE(doc_->ReadFigure(kBackPages + 60, 2, copied.data(), paste_frame::kRecordSize,
                               FDM_PART_WHOLE));
  const int32_t number = shared::ReadI32LE(copied.data() + paste_frame::kItemNumberAt);
  EXPECT_NE(number, GetOleItemIndex(item));
  COleUtlItem* copy = doc_->GetItemContainer()->FindItemByIndex(number);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(OleItemHasFlags(copy, ItemPresent), 1);
  int32_t page = 0, index = 0;
  GetOleItemFrameLocation(copy, &page, &index);
  EXPECT_EQ(page, kBackPages + 60);
  EXPECT_EQ(index, 2);
}

// A frame record may run past the 92 bytes of the paste-frame layout (a
// later writer's extra data): its copy gets its new item and keeps every
// byte it had.
TEST_F(PageOperations, ACopiedFrameLongerThanTheLayoutKeepsItsWholeRecord) {
  constexpr size_t kLongFrame = paste_frame::kRecordSize + 28;
  COleUtlItem* item = doc_->GetItemContainer()->NewStaticItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  std::vector<uint8_t> frame(kLongFrame, 0);
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(frame.data() + paste_frame::kLengthAt, static_cast<uint32_t>(kLongFrame));
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, GetOleItemIndex(item));
  for (size_t i = paste_frame::kRecordSize; i < kLongFrame; ++i) frame[i] = static_cast<uint8_t>(i);
  const int source = kBackPages + 40;
  ASSERT_EQ(doc_->AppendFigure(source, frame.data()), 1);
  SetOleItemFrameLocation(item, source, 1);

  ASSERT_EQ(doc_->CopyPages(CDravDoc::kPageGroup, 60, CDravDoc::kPageGroup, 40, 40, 0, 1, 1), 1);

  std::vector<uint8_t> copied(kLongFrame, 0);
  ASSERT_TRUE(doc_->ReadFigure(kBackPages + 60, 2, copied.data(), static_cast<int>(kLongFrame),
                               FDM_PART_WHOLE));
  EXPECT_EQ(shared::ReadU32LE(copied.data() + paste_frame::kLengthAt), kLongFrame);
  EXPECT_NE(shared::ReadI32LE(copied.data() + paste_frame::kItemNumberAt), GetOleItemIndex(item));
  EXPECT_TRUE(std::equal(copied.begin() + paste_frame::kRecordSize, copied.end(),
                         frame.begin() + paste_frame::kRecordSize));
}

// The store keeps an OLE frame (kind 14) from 46 bytes, ending with its
// bounding rectangle: such a frame names no item. Deleting it must not take
// the item number a longer frame read just before left in the buffer.
TEST_F(PageOperations, DeletingAnOleFrameTooShortForAnItemLeavesOtherFramesItemsAlone) {
  COleUtlItem* item = doc_->GetItemContainer()->NewStaticItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  const int slot = kBackPages + 50;
  std::vector<uint8_t> shortFrame(46, 0);
  shortFrame[0] = 1;
  shared::PutU16LE(shortFrame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::OleFrame));
  shared::PutU16LE(shortFrame.data() + paste_frame::kLengthAt, 46);
  ASSERT_EQ(doc_->AppendFigure(slot, shortFrame.data()), 1);
  paste_frame::Record frame{};
  frame[0] = 2;
  shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::OleFrame));
  shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, GetOleItemIndex(item));
  ASSERT_EQ(doc_->AppendFigure(slot, frame.data()), 1);

  ASSERT_EQ(doc_->DeletePlanes(slot, 1, 0x0001, 0, 0), 1);
  EXPECT_EQ(doc_->GetFigureCount(slot), 1) << "the plane-2 frame stays";
  EXPECT_EQ(OleItemHasFlags(item, ItemRemoved), 0);
  EXPECT_EQ(OleItemHasFlags(item, ItemPresent), 1);
}

TEST_F(PageOperations, ARaiseInsideTheOperationRollsThePageSetBackAndPropagates) {
  // A paste frame naming an item the document does not hold cannot have
  // its item duplicated.
  paste_frame::Record frame{};
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, 0x6000 | static_cast<int>(shared::FigureKind::PasteFrame));
  shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
  shared::PutI32LE(frame.data() + paste_frame::kItemNumberAt, 4711);
  ASSERT_EQ(doc_->AppendFigure(kBackPages + 40, frame.data()), 1);
  const int groups = Groups();
  const auto before = Blocks();
  EXPECT_NE(PageOpsRaisedCode([&] {
              doc_->CopyPages(CDravDoc::kPageGroup, 10, CDravDoc::kPageGroup, 40, 40, 1, 1, 1);
            }),
            0);
  EXPECT_EQ(Blocks(), before);
  EXPECT_EQ(Groups(), groups);
  EXPECT_EQ(PageTagAt(10), PageTag(10));
}

// The source pages are first copied into a temporary page set. A copy the
// store cannot make there (memory runs out for a page larger than any other
// block the operation needs) raises 0x20209BD through the copy member, and
// the pages stay as they were: no page is lost, none half copied.
TEST_F(PageOperations, AFailedCopyIntoTheTemporaryPageSetRaises20209BDAndLosesNoPage) {
  constexpr int kSource = 40;
  constexpr int kExtraLines = 2000;
  for (int i = 0; i < kExtraLines; ++i) Tag(kBackPages + kSource, 40000 + i);
  constexpr size_t kSourceBytes = size_t{kExtraLines + 1} * 32;
  const int groups = Groups();
  const auto before = Blocks();
  int32_t raised = 0;
  {
    // The copy's first large block finds no room; the roll-back after it
    // reads the page index again and finds memory there again.
    const FailingAllocations noRoomForThePage(kSourceBytes, 1);
    raised = PageOpsRaisedCode([&] {
      doc_->CopyPages(CDravDoc::kPageGroup, 10, CDravDoc::kPageGroup, kSource, kSource, 1, 1, 0);
    });
  }
  EXPECT_EQ(raised, 0x20209BD);
  EXPECT_EQ(Blocks(), before);
  EXPECT_EQ(Groups(), groups) << "the undo group is rolled back";
  EXPECT_EQ(doc_->GetFigureCount(kBackPages + kSource), kExtraLines + 1);
  for (int n : {9, 10, 11, kSource, 99}) EXPECT_EQ(PageTagAt(n), PageTag(n)) << n;
}

// A page-set block held locked refuses to change its size, so the store
// refuses the operation part way through: the operation raises, the page
// set is byte for byte what it was, and no undo group is left behind.
TEST_F(PageOperations, AStoreRefusalInsideAnOperationRollsTheWholeSetBackAndPropagates) {
  struct Case {
    const char* name;
    std::function<void(CDravDoc&)> run;
  };
  const Case cases[] = {
      {"insert", [](CDravDoc& d) { d.InsertPages(CDravDoc::kPageGroup, 10, 3); }},
      {"delete and move up", [](CDravDoc& d) { d.DeletePages(CDravDoc::kPageGroup, 10, 3, 1); }},
      {"delete and empty", [](CDravDoc& d) { d.DeletePages(CDravDoc::kPageGroup, 10, 3, 0); }},
      {"move",
       [](CDravDoc& d) { d.MovePages(CDravDoc::kPageGroup, 8, CDravDoc::kPageGroup, 3, 4, 0); }},
      {"copy",
       [](CDravDoc& d) {
         d.CopyPages(CDravDoc::kPageGroup, 10, CDravDoc::kPageGroup, 40, 41, 1, 1, 0);
       }},
  };
  // Page 3 holds two figures, so moving it changes the sizes of the slots.
  Tag(kBackPages + 3, 3003);
  const uint32_t figures = doc_->GetPageSet().blocks[kFigureBlockIndex];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int groups = Groups();
    const auto before = Blocks();
    ASSERT_NE(MiscBlockLock(figures), nullptr);
    const int32_t raised = PageOpsRaisedCode([&] { c.run(*doc_); });
    MiscBlockUnlock(figures);
    EXPECT_NE(raised, 0);
    EXPECT_EQ(Blocks(), before);
    EXPECT_EQ(Groups(), groups);
    EXPECT_EQ(PageTagAt(3), PageTag(3));
    EXPECT_EQ(PageTagAt(10), PageTag(10));
    EXPECT_EQ(PageTagAt(99), PageTag(99));
  }
}

TEST_F(PageOperations, RenumberPlanesGivesTheListedPlanesTheirNewNumbers) {
  const int slot = kBackPages + 7;
  Tag(slot, 7002, 2);
  Tag(slot, 7003, 3);
  const int16_t olds[] = {2, 3};
  const int16_t news[] = {5, 0x0106};
  ASSERT_EQ(doc_->RenumberPlanes(slot, olds, news, 2), 1);
  std::array<uint8_t, 32> r{};
  for (auto [index, plane] : {std::pair{0, 1}, std::pair{1, 5}, std::pair{2, 6}}) {
    ASSERT_TRUE(doc_->ReadFigure(slot, index, r.data(), 32, FDM_PART_WHOLE));
    EXPECT_EQ(r[0], plane) << index;
  }
  EXPECT_EQ(NewestCategory(), undo_category::kChangePlanes);
}

// Renumbering keeps each figure's mark as it was: while a figure is edited
// in place, a figure of another page must not become marked, and the
// marked run of the first page keeps its length.
TEST_F(PageOperations, RenumberPlanesKeepsTheFiguresMarks) {
  doc_->SetFigureEditExecution(1);
  const int first = kBackPages + 1;
  std::vector<uint8_t> marked = TaggedLine(PageTag(1), 2);
  ASSERT_EQ(doc_->ReplaceFigure(first, 0, marked.data()), 1);
  Tag(first, 1002, 2);
  ASSERT_EQ(doc_->CountLeadingMarkedFigures(doc_->GetPageSet(), first), 1);
  const int other = kBackPages + 7;
  Tag(other, 7002, 2);
  const int16_t olds[] = {1, 2};
  const int16_t news[] = {3, 4};

  for (int slot : {first, other}) ASSERT_EQ(doc_->RenumberPlanes(slot, olds, news, 2), 1);

  EXPECT_EQ(doc_->CountLeadingMarkedFigures(doc_->GetPageSet(), first), 1);
  EXPECT_EQ(doc_->CountLeadingMarkedFigures(doc_->GetPageSet(), other), 0);
  struct Expected {
    int slot;
    int index;
    uint8_t plane;
    bool marked;
  };
  for (const Expected& e : {Expected{first, 0, 4, true}, Expected{first, 1, 4, false},
                            Expected{other, 0, 3, false}, Expected{other, 1, 4, false}}) {
    SCOPED_TRACE(testing::Message() << e.slot << "/" << e.index);
    std::array<uint8_t, 32> r{};
    ASSERT_TRUE(doc_->ReadFigure(e.slot, e.index, r.data(), 32, FDM_PART_WHOLE));
    EXPECT_EQ(r[0], e.plane);
    EXPECT_EQ((shared::ReadU16LE(r.data()) & 0x4000) != 0, e.marked);
  }
}

TEST_F(PageOperations, RenumberAndDeletePlanesRollBackAndAnswer0WhenTheStoreRefuses) {
  const int groups = Groups();
  const auto before = Blocks();
  const int16_t olds[] = {1};
  const int16_t news[] = {2};
  EXPECT_EQ(doc_->RenumberPlanes(9999, olds, news, 1), 0);
  // Slot 0 is no page: its plane-2 figure goes, then removing the emptied
  // slot is refused and the deletion is rolled back.
  std::vector<uint8_t> r = TaggedLine(77, 2);
  ASSERT_EQ(doc_->AppendFigure(0, r.data()), 1);
  const auto withFigure = Blocks();
  EXPECT_EQ(doc_->DeletePlanes(0, 1, 0x0002, 1, 0), 0);
  EXPECT_EQ(Blocks(), withFigure);
  EXPECT_EQ(TagOf(0), 77);
  EXPECT_EQ(Groups(), groups);
  EXPECT_NE(before, withFigure);
}

// While the document edits a figure in place, the first page holds the
// marked figures of the edit followed by its paste frame; every page
// operation that touches the first page leaves the frame there.
TEST_F(PageOperations, InFigureEditMode1TheFrameStaysOnTheFirstPage) {
  struct Figure {
    int kind;
    int32_t tag;  // the line's tag; 0 for the frame
    bool marked;
  };
  struct Case {
    const char* name;
    std::function<int(CDravDoc&)> run;
    std::vector<Figure> firstPage;
    int otherPage;
    std::vector<Figure> other;
  };
  constexpr int kLine = static_cast<int>(shared::FigureKind::Line);
  constexpr int kFrame = static_cast<int>(shared::FigureKind::PasteFrame);
  const Case cases[] = {
      {"insert at page 1",
       [](CDravDoc& d) { return d.InsertPages(CDravDoc::kPageGroup, 1, 1); },
       {{kFrame, 0, false}},
       2,
       {{kLine, PageTag(1), false}}},
      {"delete page 1",
       [](CDravDoc& d) { return d.DeletePages(CDravDoc::kPageGroup, 1, 1, 1); },
       {{kFrame, 0, false}, {kLine, PageTag(2), false}},
       98,
       {{kLine, PageTag(99), false}}},
      {"move page 1 before page 5",
       [](CDravDoc& d) {
         return d.MovePages(CDravDoc::kPageGroup, 5, CDravDoc::kPageGroup, 1, 1, 0);
       },
       {{kFrame, 0, false}, {kLine, PageTag(2), false}},
       4,
       {{kLine, PageTag(1), false}}},
      {"copy page 1 onto page 10",
       [](CDravDoc& d) {
         return d.CopyPages(CDravDoc::kPageGroup, 10, CDravDoc::kPageGroup, 1, 1, 0, 1, 0);
       },
       {{kLine, PageTag(1), true}, {kFrame, 0, false}},
       10,
       {{kLine, PageTag(10), false}, {kLine, PageTag(1), false}}},
      {"clear all pages",
       [](CDravDoc& d) { return d.ClearAllPages(0, 0); },
       {{kFrame, 0, false}},
       2,
       {}},
  };
  const int first = kBackPages + 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    doc_->SetFigureEditExecution(1);
    // The page's line becomes the edit's marked figure, the frame follows.
    std::vector<uint8_t> line = TaggedLine(PageTag(1));
    ASSERT_EQ(doc_->ReplaceFigure(first, 0, line.data()), 1);
    paste_frame::Record frame{};
    frame[0] = 1;
    shared::PutU16LE(frame.data() + 2, 0x6000 | kFrame);
    shared::PutU32LE(frame.data() + paste_frame::kLengthAt, paste_frame::kRecordSize);
    ASSERT_EQ(doc_->AppendFigure(first, frame.data()), 1);
    ASSERT_EQ(doc_->CountLeadingMarkedFigures(doc_->GetPageSet(), first), 1);

    ASSERT_EQ(c.run(*doc_), 1);

    auto expectPage = [&](int slot, const std::vector<Figure>& figures) {
      ASSERT_EQ(doc_->GetFigureCount(slot), static_cast<int>(figures.size())) << slot;
      for (size_t i = 0; i < figures.size(); ++i) {
        SCOPED_TRACE(i);
        paste_frame::Record r{};
        ASSERT_TRUE(doc_->ReadFigure(slot, static_cast<int>(i), r.data(), paste_frame::kRecordSize,
                                     FDM_PART_WHOLE));
        EXPECT_EQ(shared::ReadU16LE(r.data() + 2) & 0x1F, figures[i].kind);
        if (figures[i].kind == kLine) EXPECT_EQ(shared::ReadI32LE(r.data() + 16), figures[i].tag);
        EXPECT_EQ((shared::ReadU16LE(r.data()) & 0x4000) != 0, figures[i].marked);
      }
    };
    expectPage(first, c.firstPage);
    expectPage(kBackPages + c.otherPage, c.other);
    EXPECT_EQ(doc_->CountLeadingMarkedFigures(doc_->GetPageSet(), first),
              c.firstPage.front().marked ? 1 : 0);
  }
}

// A mode whose drag carries the selection (state 2).
class PageOpsDraggingMode final : public CStandInMouseMode {
 public:
  explicit PageOpsDraggingMode(CDravDoc* document) : CStandInMouseMode(document, MouseModeSpec{}) {}
  int GetState() override { return kStateDragging; }
};

TEST_F(PageOperations, ADragCarryingTheSelectionKeepsItThroughAPageOperation) {
  const int slot = kBackPages + 30;
  CSelectionManager* manager = doc_->GetSelectionManager();
  manager->ResetSlotToPage(CSelectionManager::kCurrentSlot, static_cast<int16_t>(slot));
  CSelection* selection = manager->GetSelection(CSelectionManager::kCurrentSlot);
  ASSERT_NE(selection, nullptr);
  ASSERT_NE(selection->AddFigure(0, kItemAtTail, 1), nullptr);

  ASSERT_EQ(doc_->InsertPages(CDravDoc::kPageGroup, 50, 1), 1);
  EXPECT_TRUE(selection->IsEmpty()) << "an idle mode lets the operation empty the selection";

  ASSERT_NE(selection->AddFigure(0, kItemAtTail, 1), nullptr);
  ASSERT_EQ(doc_->SwitchInputMode(10,
                                  [&](int) -> std::unique_ptr<CMouseMode> {
                                    return std::make_unique<PageOpsDraggingMode>(doc_.get());
                                  }),
            1);
  ASSERT_EQ(doc_->InsertPages(CDravDoc::kPageGroup, 50, 1), 1);
  EXPECT_EQ(selection->GetCount(), 1);
}

TEST_F(PageOperations, ClearAllPagesOpensGroup57WithoutAHeadRecordOfItsOwn) {
  const int groups = Groups();
  ASSERT_EQ(doc_->ClearAllPages(1, 0), 1);
  for (int slot = 1; slot <= doc_->GetLastPageIndex(); ++slot) {
    EXPECT_EQ(doc_->GetFigureCount(slot), 0) << slot;
  }
  EXPECT_EQ(Groups(), groups + 1);
  EXPECT_EQ(NewestCategory(), CDravDoc::kClearPagesCategory);
  ASSERT_EQ(doc_->ClearAllPages(0, 0), 1);
  EXPECT_EQ(Groups(), groups + 1);
}

TEST_F(PageOperations, ResettingTheContentsStartsTheDocumentOver) {
  ASSERT_EQ(doc_->InsertPages(CDravDoc::kPageGroup, 10, 1), 1);
  ASSERT_GT(doc_->GetUndoManager()->GetHistoryCount(), 0);
  doc_->SetLoadedState(1);
  doc_->Coordinates().unit = DocumentUserUnit::kInch;
  doc_->SetMacroHolder(std::make_unique<CDravDocMacrosSite>());

  ASSERT_EQ(doc_->ResetDocumentContents(1, 0), 1);
  for (int slot = 1; slot <= doc_->GetLastPageIndex(); ++slot) {
    EXPECT_EQ(doc_->GetFigureCount(slot), 0) << slot;
  }
  EXPECT_EQ(doc_->GetUndoManager()->GetHistoryCount(), 0);
  EXPECT_EQ(doc_->Coordinates().unit, DocumentUserUnit::kMillimetre);
  EXPECT_EQ(doc_->GetMacroHolder(), nullptr);

  // Without the state argument a loaded document keeps its state.
  doc_->Coordinates().unit = DocumentUserUnit::kInch;
  ASSERT_EQ(doc_->ResetDocumentContents(0, 0), 1);
  EXPECT_EQ(doc_->Coordinates().unit, DocumentUserUnit::kInch);
}

// When the store cannot empty the pages, resetting answers 0 and the rest
// of the document (its undo history among it) stays as it was.
TEST_F(PageOperations, ResettingTheContentsAnswers0WhenThePagesCannotBeCleared) {
  ASSERT_EQ(doc_->InsertPages(CDravDoc::kPageGroup, 10, 1), 1);
  const int history = doc_->GetUndoManager()->GetHistoryCount();
  ASSERT_GT(history, 0);
  const uint32_t figures = doc_->GetPageSet().blocks[kFigureBlockIndex];
  ASSERT_NE(MiscBlockLock(figures), nullptr);
  const int result = doc_->ResetDocumentContents(1, 0);
  MiscBlockUnlock(figures);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(doc_->GetUndoManager()->GetHistoryCount(), history);
  EXPECT_EQ(PageTagAt(1), PageTag(1));
}

}  // namespace
