// The document's figure access: the store mark mirrored in record word 0,
// the pending-link flag kept out of the store, the empty document's
// operation code, the figure-edit marking rules, page searches and the
// scratch page set.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "shell/DravDoc.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

// The smart pointer gives up a document with InternalRelease instead of delete, because its
// lifetime is reference counted.
struct ReleaseFigureDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using FigureDocPtr = std::unique_ptr<CDravDoc, ReleaseFigureDoc>;

// The code queue holds this code as long as the document's own page set has no figure.
constexpr uint32_t kEmptyCode = 0x202005A;
// Bit 14 of word 0, so 0x40 in byte 1 of the little-endian record; the plane number in byte 0 is
// untouched by it.
constexpr uint16_t kMarkBit = 0x4000;

// InitializeData has to follow the constructor before a test asks for pages, figures or the code
// queue.
FigureDocPtr NewFigureDocument() {
  FigureDocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

// A line record of plane `plane` from (x, 0) to (x + 100, 0).
std::vector<uint8_t> LineRecord(int32_t x, uint8_t plane = 1) {
  // Word 2 carries the kind in its low five bits (0x6001 & 0x1F is 1) and word 4 the record's
  // length. The end points are four 32-bit values from offset 16: x1, y1, x2, y2. Both y values,
  // at 20 and 28, keep the zero fill.
  std::vector<uint8_t> r(32, 0);
  r[0] = plane;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 24, x + 100);
  return r;
}

// An image frame (kind 15) with its flag byte at 22.
std::vector<uint8_t> ImageFrameRecord(uint8_t flags) {
  std::vector<uint8_t> r(60, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x600F);
  shared::PutU16LE(r.data() + 4, 60);
  r[22] = flags;
  return r;
}

uint16_t Word0(const uint8_t* r) { return shared::ReadU16LE(r); }

// An OLE frame (kind 14) of `bytes` bytes: the store keeps one from 46
// bytes, which end with its bounding rectangle, so only a longer one has the
// flag byte at 50 that `flags` goes into.
std::vector<uint8_t> OleFrameRecord(uint16_t bytes, uint8_t flags) {
  std::vector<uint8_t> r(bytes, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x600E);
  shared::PutU16LE(r.data() + 4, bytes);
  // A 46-byte record has no byte 50, so writing the flag there would run past the vector.
  if (bytes > 50) r[50] = flags;
  return r;
}

// Reads the mark from the store itself, so a test can compare it with the bit in the record the
// document hands out. The page has to be selected first, since FdmGetFigureMark takes only a
// figure index, counted from 0.
int StoreMark(CDravDoc& doc, int page, int n) {
  FDMPAGESET set;
  std::copy(std::begin(doc.GetPageSet().blocks), std::end(doc.GetPageSet().blocks), set.blocks);
  FdmSelectPage(doc.GetStore(), &set, page);
  return FdmGetFigureMark(doc.GetStore(), n);
}

// Sets a mark behind the document's back, so that no figure-edit rule has a say in it. ASSERT_TRUE
// needs a void function and on failure leaves only this helper, not the calling test; the caller
// therefore checks the length of the marked run afterwards.
void MarkInStore(CDravDoc& doc, int page, int n) {
  FDMPAGESET set;
  std::copy(std::begin(doc.GetPageSet().blocks), std::end(doc.GetPageSet().blocks), set.blocks);
  FdmSelectEditPage(doc.GetStore(), &set, page);
  ASSERT_TRUE(FdmSetFigureMark(doc.GetStore(), n, 1));
}

TEST(DravDocFigures, AppendClearsTheCallersMarkBitAndStoresTheFigureUnmarked) {
  FigureDocPtr doc = NewFigureDocument();
  int page = doc->GetFirstPageIndex();
  std::vector<uint8_t> line = LineRecord(0);
  // Word 0 goes in as 0x4001 and has to come back as 0x0001: the append changes the caller's
  // record as well as what it stores.
  shared::PutU16LE(line.data(), Word0(line.data()) | kMarkBit);
  ASSERT_EQ(doc->AppendFigure(page, line.data()), 1);
  EXPECT_EQ(Word0(line.data()) & kMarkBit, 0);
  EXPECT_EQ(StoreMark(*doc, page, 0), 0);
  std::array<uint8_t, CDravDoc::kFigureRecordBytes> read{};
  ASSERT_EQ(doc->ReadFigure(page, 0, read.data(), int(read.size()), FDM_PART_WHOLE), 1);
  EXPECT_EQ(Word0(read.data()) & kMarkBit, 0);
  EXPECT_EQ(shared::ReadI32LE(read.data() + 24), 100);
  EXPECT_EQ(doc->GetFigureCount(page), 1);
}

TEST(DravDocFigures, PendingLinkIsClearedInTheStoreButKeptInTheCallersRecord) {
  FigureDocPtr doc = NewFigureDocument();
  int page = doc->GetFirstPageIndex();
  // A line comes first, so that the two ways of adding differ: the append puts the frame at index
  // 1, the insert puts its frame at index 0, ahead of the others.
  ASSERT_EQ(doc->AppendFigure(page, LineRecord(0).data()), 1);
  for (int viaInsert = 0; viaInsert < 2; ++viaInsert) {
    SCOPED_TRACE(viaInsert);
    std::vector<uint8_t> frame = ImageFrameRecord(0x03);
    // The count before the append is the index the new figure will get.
    int n = viaInsert ? 0 : doc->GetFigureCount(page);
    ASSERT_EQ(viaInsert ? doc->InsertFigure(page, 0, frame.data())
                        : doc->AppendFigure(page, frame.data()),
              1);
    EXPECT_EQ(frame[22], 0x03);
    std::array<uint8_t, CDravDoc::kFigureRecordBytes> read{};
    ASSERT_EQ(doc->ReadFigure(page, n, read.data(), int(read.size()), FDM_PART_WHOLE), 1);
    // The kind shows that the figure read is the frame and not the line, before its flag is
    // judged.
    EXPECT_EQ(shared::ReadU16LE(read.data() + 2) & 0x1F, 15);
    // Of the flags 0x03 the store loses only the pending link, 0x02; the other bit, 0x01, has to
    // survive.
    EXPECT_EQ(read[22], 0x01);
  }
}

TEST(DravDocFigures, OleFramesKeepThePendingLinkOutOfTheStoreAndShortOnesAreReadNoFurther) {
  // Each length goes through both append and insert. At 46 bytes there is no flag byte, so
  // stored50 is not used; at 92 bytes the flags 0x03 are stored as 0x01.
  struct Case {
    uint16_t bytes;
    bool viaInsert;
    uint8_t stored50;
  } const cases[] = {{46, false, 0}, {46, true, 0}, {92, false, 0x01}, {92, true, 0x01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes, insert " << c.viaInsert);
    FigureDocPtr doc = NewFigureDocument();
    int page = doc->GetFirstPageIndex();
    std::vector<uint8_t> frame = OleFrameRecord(c.bytes, 0x03);
    // The whole record is compared with this copy, so a change to any byte of the caller's record
    // would show, not just one at 50.
    const std::vector<uint8_t> given = frame;
    ASSERT_EQ(c.viaInsert ? doc->InsertFigure(page, 0, frame.data())
                          : doc->AppendFigure(page, frame.data()),
              1);
    EXPECT_EQ(frame, given) << "the caller's record keeps its flag";
    std::array<uint8_t, CDravDoc::kFigureRecordBytes> read{};
    ASSERT_EQ(doc->ReadFigure(page, 0, read.data(), int(read.size()), FDM_PART_WHOLE), 1);
    EXPECT_EQ(shared::ReadU16LE(read.data() + 4), c.bytes);
    if (c.bytes > 50) EXPECT_EQ(read[50], c.stored50);
  }
}

TEST(DravDocFigures, DeletingTheLastFigureProhibitsTheEmptyCodeAndAppendingAllowsIt) {
  FigureDocPtr doc = NewFigureDocument();
  int page = doc->GetFirstPageIndex();
  // A new document has no figures, so the code is in the queue from the start.
  ASSERT_TRUE(doc->GetCodeQueue().Contains(kEmptyCode));
  ASSERT_EQ(doc->AppendFigure(page, LineRecord(0).data()), 1);
  EXPECT_FALSE(doc->GetCodeQueue().Contains(kEmptyCode));
  ASSERT_EQ(doc->AppendFigure(page, LineRecord(10).data()), 1);

  // Index 0 is deleted twice: once the first line is gone, the second one has moved down to 0.
  ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
  EXPECT_FALSE(doc->GetCodeQueue().Contains(kEmptyCode)) << "one figure is left";
  ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
  EXPECT_TRUE(doc->GetCodeQueue().Contains(kEmptyCode));
  EXPECT_FALSE(doc->HasFigures());
  EXPECT_EQ(doc->DeleteFigure(page, 0), 0) << "no figure to delete";

  // The code has to leave the queue again after a full round of filling and emptying, not only on
  // a new document.
  ASSERT_EQ(doc->AppendFigure(page, LineRecord(0).data()), 1);
  EXPECT_FALSE(doc->GetCodeQueue().Contains(kEmptyCode));
  EXPECT_TRUE(doc->HasFigures());
}

TEST(DravDocFigures, WritesToOtherPageSetsLeaveTheEmptyCodeAlone) {
  FigureDocPtr doc = NewFigureDocument();
  // An argument of 0 fetches the scratch set without asking for it to be cleared.
  shared::PageSetRecord scratch{};
  doc->GetScratchPageSet(&scratch, 0);
  ASSERT_EQ(doc->AppendFigureTo(&scratch, 1, LineRecord(0).data()), 1);
  // The scratch set now holds a figure, but the code follows the document's own page set, which is
  // still empty.
  EXPECT_TRUE(doc->GetCodeQueue().Contains(kEmptyCode));
  EXPECT_EQ(doc->PageSetHasFigures(scratch), 1);
  EXPECT_EQ(doc->PageSetHasFigures(doc->GetPageSet()), 0);
}

TEST(DravDocFigures, ReplaceInFigureEditMode2MarksWithinTheLeadingRunButInsertNeverDoes) {
  FigureDocPtr doc = NewFigureDocument();
  int page = doc->GetFirstPageIndex();
  for (int i = 0; i < 4; ++i) ASSERT_EQ(doc->AppendFigure(page, LineRecord(i).data()), 1);
  MarkInStore(*doc, page, 0);
  MarkInStore(*doc, page, 1);
  // Figures 0 and 1 are marked and 2 is not, so the leading run is 2 long. The cases below depend
  // on that length.
  ASSERT_EQ(doc->CountLeadingMarkedFigures(doc->GetPageSet(), page), 2);
  doc->SetFigureEditExecution(2);

  struct Case {
    int index;
    int expectedMark;
  };
  // The order matters. Index 3 lies past the run of 2 and stays unmarked; index 2 equals the run's
  // length, is marked and extends the run to 3. Were index 2 replaced first, index 3 would then
  // sit right at the end of the run and no longer be a case beyond it. Index 1 lies inside the run
  // and keeps its mark.
  for (Case c : {Case{3, 0}, Case{2, 1}, Case{1, 1}}) {
    SCOPED_TRACE(c.index);
    std::vector<uint8_t> line = LineRecord(50);
    ASSERT_EQ(doc->ReplaceFigure(page, c.index, line.data()), 1);
    // The rule's outcome is written back into the caller's record, so that record, the store and a
    // later read have to agree.
    EXPECT_EQ(bool(Word0(line.data()) & kMarkBit), bool(c.expectedMark));
    EXPECT_EQ(StoreMark(*doc, page, c.index), c.expectedMark);
    std::array<uint8_t, CDravDoc::kFigureRecordBytes> read{};
    ASSERT_EQ(doc->ReadFigure(page, c.index, read.data(), int(read.size()), FDM_PART_WHOLE), 1);
    EXPECT_EQ(bool(Word0(read.data()) & kMarkBit), bool(c.expectedMark));
  }

  // Index 0 is at the head of a marked run and the caller even sets the bit itself, yet the insert
  // clears it in the record and stores the figure unmarked.
  std::vector<uint8_t> inserted = LineRecord(70);
  shared::PutU16LE(inserted.data(), Word0(inserted.data()) | kMarkBit);
  ASSERT_EQ(doc->InsertFigure(page, 0, inserted.data()), 1);
  EXPECT_EQ(Word0(inserted.data()) & kMarkBit, 0);
  EXPECT_EQ(StoreMark(*doc, page, 0), 0);
}

TEST(DravDocFigures, InsertInFigureEditMode1MarksOnlyOnAFirstPageThatHoldsFigures) {
  FigureDocPtr doc = NewFigureDocument();
  int page = doc->GetFirstPageIndex();
  doc->SetFigureEditExecution(1);
  std::vector<uint8_t> first = LineRecord(0);
  ASSERT_EQ(doc->InsertFigure(page, 0, first.data()), 1);
  EXPECT_EQ(StoreMark(*doc, page, 0), 0) << "the page was empty";

  // The page now holds a figure and the run is 0 long, so index 0 equals its length and the new
  // figure is marked, in the caller's record too. The run becomes 1.
  std::vector<uint8_t> second = LineRecord(1);
  ASSERT_EQ(doc->InsertFigure(page, 0, second.data()), 1);
  EXPECT_NE(Word0(second.data()) & kMarkBit, 0);
  EXPECT_EQ(StoreMark(*doc, page, 0), 1);
  EXPECT_EQ(doc->CountLeadingMarkedFigures(doc->GetPageSet(), page), 1);

  std::vector<uint8_t> beyond = LineRecord(2);
  ASSERT_EQ(doc->InsertFigure(page, 2, beyond.data()), 1);
  EXPECT_EQ(StoreMark(*doc, page, 2), 0) << "index 2 lies past the run of 1";

  // The append makes this page non-empty, so only its not being the first normal page can explain
  // the missing mark.
  int other = page + 1;
  ASSERT_EQ(doc->AppendFigure(other, LineRecord(0).data()), 1);
  ASSERT_EQ(doc->InsertFigure(other, 0, LineRecord(1).data()), 1);
  EXPECT_EQ(StoreMark(*doc, other, 0), 0) << "not the first normal page";
}

TEST(DravDocFigures, NonEmptyPageSearchesByRange) {
  FigureDocPtr doc = NewFigureDocument();
  // With no figures at all, -1 is the answer for every range and in both directions.
  for (int range = 0; range < 3; ++range) {
    EXPECT_EQ(doc->FindFirstNonEmptyPage(range), -1);
    EXPECT_EQ(doc->FindLastNonEmptyPage(range), -1);
  }
  int back = doc->GetFirstBackPageIndex() + 2;
  int first = doc->GetFirstPageIndex() + 3;
  int last = doc->GetFirstPageIndex() + 40;
  for (int page : {back, first, last}) ASSERT_EQ(doc->AppendFigure(page, LineRecord(0).data()), 1);
  // This figure must not show up in any result below: the special page belongs to none of the
  // three ranges.
  ASSERT_EQ(doc->AppendFigure(doc->GetSpecialPageIndex(), LineRecord(0).data()), 1);

  struct Case {
    int range, first, last;
  };
  // Range 0 covers back and normal pages, 1 the normal pages only and 2 the back pages only. Back
  // pages have the lower indexes, so range 0 starts at the back page and ends at the last normal
  // one.
  for (Case c : {Case{0, back, last}, Case{1, first, last}, Case{2, back, back}}) {
    SCOPED_TRACE(c.range);
    EXPECT_EQ(doc->FindFirstNonEmptyPage(c.range), c.first);
    EXPECT_EQ(doc->FindLastNonEmptyPage(c.range), c.last);
  }
}

TEST(DravDocFigures, CountFiguresInPlanesCountsByPlaneBit) {
  FigureDocPtr doc = NewFigureDocument();
  int page = doc->GetFirstPageIndex();
  for (uint8_t plane : {1, 2, 2, 14}) {
    ASSERT_EQ(doc->AppendFigure(page, LineRecord(0, plane).data()), 1);
  }
  // Plane p is bit p - 1 of the mask: 0x0002 is plane 2 with its two figures, 0x2001 is planes 1
  // and 14 with one each, and 0x3FFF takes in all 14 planes.
  EXPECT_EQ(doc->CountFiguresInPlanes(page, 0x0002), 2);
  EXPECT_EQ(doc->CountFiguresInPlanes(page, 0x2001), 2);
  EXPECT_EQ(doc->CountFiguresInPlanes(page, 0x3FFF), 4);
  EXPECT_EQ(doc->CountFiguresInPlanes(page, 0), 0);
}

TEST(DravDocFigures, ScratchPageSetIsCreatedOnceAndClearedOnRequest) {
  FigureDocPtr doc = NewFigureDocument();
  shared::PageSetRecord first{};
  doc->GetScratchPageSet(&first, 1);
  EXPECT_FALSE(CDravDoc::IsSamePageSet(first, doc->GetPageSet()));
  ASSERT_EQ(doc->AppendFigureTo(&first, 1, LineRecord(0).data()), 1);

  // A second record filled by the same call has to name the same pages, so the figure added
  // through the first is seen through this one.
  shared::PageSetRecord again{};
  doc->GetScratchPageSet(&again, 0);
  EXPECT_TRUE(CDravDoc::IsSamePageSet(first, again));
  EXPECT_EQ(doc->PageSetHasFigures(again), 1);
  // An argument of 1 empties the existing set and does not replace it: the record still equals the
  // first, but the figure is gone.
  doc->GetScratchPageSet(&again, 1);
  EXPECT_TRUE(CDravDoc::IsSamePageSet(first, again));
  EXPECT_EQ(doc->PageSetHasFigures(again), 0);
}

TEST(DravDocFigures, NullArgumentsFailWithoutTouchingTheStore) {
  FigureDocPtr doc = NewFigureDocument();
  int page = doc->GetFirstPageIndex();
  std::vector<uint8_t> line = LineRecord(0);
  EXPECT_EQ(doc->AppendFigureTo(nullptr, page, line.data()), 0);
  EXPECT_EQ(doc->AppendFigure(page, nullptr), 0);
  EXPECT_EQ(doc->InsertFigure(page, 0, nullptr), 0);
  EXPECT_EQ(doc->ReplaceFigure(page, 0, nullptr), 0);
  EXPECT_EQ(doc->ReadFigure(page, 0, nullptr, 10, 0), 0);
  EXPECT_EQ(doc->DeleteFigureFrom(nullptr, page, 0), 0);
  // The page still counts no figures, so none of the refused calls added one.
  EXPECT_EQ(doc->GetFigureCount(page), 0);
}

// A line record from (x1, y1) to (x2, y2).
std::vector<uint8_t> SpanRecord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t plane) {
  std::vector<uint8_t> r = LineRecord(0, plane);
  const int32_t v[] = {x1, y1, x2, y2};
  // The four values go to offsets 16, 20, 24 and 28, over the x values LineRecord has set.
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 16 + 4 * i, v[i]);
  return r;
}

// The extent is clipped to the paper: figures in the margins count, those
// wholly outside the paper do not.
TEST(DravDocFigures, FiguresExtentUnitesClipsToThePaperAndSkips) {
  FigureDocPtr doc = NewFigureDocument();
  int page = doc->GetFirstPageIndex();
  const int32_t o = CDravDoc::kPageOrigin;
  FDMRECT paper{};
  doc->GetPageRect(&paper, 1);
  // A new document's margins: 1000 left and right, 400 top and bottom.
  ASSERT_EQ(paper.left, o - 1000);
  ASSERT_EQ(paper.top, o - 400);
  const int32_t bottom = o + doc->GetPageHeight();
  // Starts with ones, so the zeros below prove that the call empties the rectangle even when it
  // finds no figure and returns 0.
  RECT extent{1, 1, 1, 1};
  EXPECT_EQ(doc->GetFiguresExtent(page, 0x3FFF, &extent, 0, false), 0);
  EXPECT_EQ(extent.left, 0);
  EXPECT_EQ(extent.bottom, 0);

  const std::vector<uint8_t> figures[] = {
      SpanRecord(o + 100, o + 200, o + 300, o + 400, 1),
      SpanRecord(paper.right - 50, o + 10, paper.right + 500, o + 20, 1),  // crosses the edge
      SpanRecord(o - 900, o, o - 800, o + 5, 1),                           // in the left margin
      SpanRecord(o - 2000, o - 300, o - 1900, o - 290, 1),                 // off the paper
      SpanRecord(o + 1, bottom - 1, o + 2, bottom, 2),
  };
  for (const auto& figure : figures) {
    // AppendFigure may change the record it is given, so each constant figure is passed as a
    // temporary copy.
    ASSERT_EQ(doc->AppendFigure(page, std::vector<uint8_t>(figure).data()), 1);
  }

  // Plane 1, clipped: the margin figure gives the left edge o - 900 and the top o, the first
  // figure the bottom o + 400. The one crossing the edge reaches paper.right + 500 but counts only
  // up to paper.right. The one ending at o - 1900 lies left of the paper's edge at o - 1000 and is
  // skipped.
  ASSERT_EQ(doc->GetFiguresExtent(page, 0x0001, &extent, 0, false), 1);
  EXPECT_EQ(extent.left, o - 900);
  EXPECT_EQ(extent.top, o);
  EXPECT_EQ(extent.right, paper.right);
  EXPECT_EQ(extent.bottom, o + 400);

  // With the last argument true nothing is clipped or skipped, so the off-paper figure now sets
  // left and top, and the right edge runs 500 past the paper.
  ASSERT_EQ(doc->GetFiguresExtent(page, 0x0001, &extent, 0, true), 1);
  EXPECT_EQ(extent.left, o - 2000);
  EXPECT_EQ(extent.top, o - 300);
  EXPECT_EQ(extent.right, paper.right + 500);

  ASSERT_EQ(doc->GetFiguresExtent(page, 0x0002, &extent, 0, false), 1);
  EXPECT_EQ(extent.left, o + 1);
  EXPECT_EQ(extent.bottom, bottom);
}

TEST(DravDocFigures, StampInputPlaneKeepsTheDisplayFlags) {
  std::vector<uint8_t> line = LineRecord(0, 3);
  // Byte 1 is the high byte of word 0. Stamping plane 7 replaces only the 3 in byte 0, so the word
  // goes from 0x1203 to 0x1207.
  line[1] = 0x12;
  CDravDoc::StampInputPlane(7, line.data());
  EXPECT_EQ(Word0(line.data()), 0x1207);
}

}  // namespace
