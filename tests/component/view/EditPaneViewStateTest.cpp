// The pane's view-state records: the current 200-byte record (120 bytes
// for files of version code 1) written to and read from an element of the
// document's data, the older element of five 96-byte records, and the
// older 96-, 92- and 42-byte records read back into a pane.
#include <cstring>

#include "DravDoc.h"
#include "EditPaneViewState.h"
#include "PaneFixture.h"
#include "VdaElementFixture.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using panetest::PaneTest;
using panetest::VdaElement;

int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(shared::ReadU32BE(b.data() + at));
}
int16_t I16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(shared::ReadU16BE(b.data() + at));
}

class EditPaneViewStateTest : public PaneTest {
 protected:
  std::vector<uint8_t> Written(const ViewStateSaveOptions& options) {
    VdaElement element;
    EXPECT_EQ(pane->WriteViewState(options, element.Writer()), kViewStateBytes);
    return element.Bytes();
  }
  // A pane state unlike the defaults in every field the record keeps.
  void Distinguish() {
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(1500);
    pane->SetDisplayGrid(1);
    pane->SetGridPattern(3);
    pane->SetSnapMode(2);
    pane->SetDisplayAssistLine(0);
    pane->SetSnapScale(1);
    pane->SetBorderScaleGuide(4, 0x123456);
    pane->SetUseBackColor(1);
    pane->SetBackColorValue(0x0000FF);
  }
  int FirstNormal() const { return doc->GetFirstPageIndex(); }
};

TEST_F(EditPaneViewStateTest, TemplateSaveWithoutKeptPositionDropsLeftAndTopOfBothRectangles) {
  Distinguish();
  const RECT visible = pane->GetVisibleRect();
  const RECT client = pane->GetClientViewRect();
  struct Case {
    ViewStateSaveOptions options;
    bool dropped;
  };
  const Case cases[] = {{{2, false, 9}, true}, {{2, true, 9}, false}, {{1, false, 9}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.saveKind * 10 + c.options.keepPosition);
    const std::vector<uint8_t> b = Written(c.options);
    ASSERT_EQ(b.size(), 200u);
    EXPECT_EQ(I32At(b, 120), c.dropped ? -16384 : client.left);
    EXPECT_EQ(I32At(b, 124), c.dropped ? -16384 : client.top);
    EXPECT_EQ(I32At(b, 128), client.right);
    EXPECT_EQ(I32At(b, 132), client.bottom);
    EXPECT_EQ(I32At(b, 136), c.dropped ? -16384 : visible.left);
    EXPECT_EQ(I32At(b, 140), c.dropped ? -16384 : visible.top);
    EXPECT_EQ(I32At(b, 144), visible.right);
    EXPECT_EQ(I32At(b, 148), visible.bottom);
    // Save kind 1 keeps the pages, the others write 9, 1 and 9.
    const bool pages = c.options.saveKind == 1;
    EXPECT_EQ(I16At(b, 16), pages ? pane->GetEditPage() : 9);
    EXPECT_EQ(I16At(b, 18), pages ? pane->GetEditBackPage() : 1);
    EXPECT_EQ(I16At(b, 58), pages ? pane->GetCurrentPage() : 9);
  }
}

TEST_F(EditPaneViewStateTest, FieldsStandAtTheirOffsets) {
  Distinguish();
  const std::vector<uint8_t> b = Written({1, true, 9});
  EXPECT_EQ(b[52], CEditPane::kSpecialZoomNone);
  EXPECT_EQ(I16At(b, 56), 1500);
  EXPECT_EQ(I32At(b, 60), 0x0000FF);
  EXPECT_EQ(I16At(b, 64), 1);
  EXPECT_EQ(I32At(b, 72), 1);
  EXPECT_EQ(I16At(b, 76), 3);
  EXPECT_EQ(I32At(b, 100), 2);
  EXPECT_EQ(I32At(b, 112), 0x123456) << "scale-guide colour";
  EXPECT_EQ(I32At(b, 116), 4) << "scale-guide line style";
  EXPECT_EQ(I16At(b, 152), 1500) << "the zoom kept for the user's zoom";
  EXPECT_EQ(I32At(b, 176), 0) << "DisplayAssistLine";
  EXPECT_EQ(I32At(b, 192), 1) << "SnapScale";
  for (size_t zero : {48u, 54u, 66u, 78u, 154u}) {
    SCOPED_TRACE(zero);
    EXPECT_EQ(I16At(b, zero), 0);
  }
  EXPECT_EQ(b[53], 0);
}

TEST_F(EditPaneViewStateTest, ALayoutPaneWritesRulersAndScrollBarsAsOn) {
  pane->SetDisplayScale(0);
  pane->SetScrollBarWords(0, 0);
  for (int16_t kind : {CEditPane::kKindEdit, int16_t{2}}) {
    SCOPED_TRACE(kind);
    pane->SetType(kind);
    const std::vector<uint8_t> b = Written({1, true, 9});
    EXPECT_EQ(I32At(b, 68), kind == 2 ? 1 : 0);
    EXPECT_EQ(I32At(b, 108), kind == 2 ? 1 : 0);
  }
  pane->SetType(CEditPane::kKindEdit);
}

TEST_F(EditPaneViewStateTest, TheRecordReadsBackIntoAnotherPane) {
  Distinguish();
  pane->SetDisplayScale(1);
  VdaElement element;
  ASSERT_EQ(pane->WriteViewState({1, true, 9}, element.Writer()), 200u);
  const PaneDisplayState written = pane->GetDisplayState();

  pane->SetZoom(700);
  pane->SetDisplayGrid(0);
  pane->SetGridPattern(1);
  pane->SetDisplayAssistLine(1);
  pane->SetDisplayScale(0);
  ASSERT_EQ(pane->ReadViewState(element.Reader(), 2), 200u);
  const PaneDisplayState& read = pane->GetDisplayState();
  EXPECT_EQ(read.zoom, written.zoom);
  EXPECT_EQ(read.grid, 1);
  EXPECT_EQ(read.gridPattern, 3);
  EXPECT_EQ(read.assistLines, 0);
  EXPECT_EQ(read.scaleGuideBorderSecond, 0x123456);
  EXPECT_EQ(pane->GetDisplayScale(), 1);
  EXPECT_TRUE(pane->IsViewStateRestored());
}

TEST_F(EditPaneViewStateTest, VersionCode1Reads120BytesAndKeepsTheLaterFields) {
  Distinguish();
  VdaElement element;
  ASSERT_EQ(pane->WriteViewState({1, true, 9}, element.Writer()), 200u);
  pane->SetZoom(700);
  pane->SetDisplayAssistLine(1);
  pane->SetSnapScale(0);
  ASSERT_EQ(pane->ReadViewState(element.Reader(), 1), 120u);
  EXPECT_EQ(element.Reader()->position, 120);
  EXPECT_EQ(pane->GetDisplayState().zoom, 1500) << "before offset 120";
  EXPECT_EQ(pane->GetDisplayAssistLine(), 1) << "after offset 120: kept";
  EXPECT_EQ(pane->GetSnapScale(), 0);
}

TEST_F(EditPaneViewStateTest, AShortRecordLeavesThePaneAsItWas) {
  Distinguish();
  VdaElement full;
  ASSERT_EQ(pane->WriteViewState({1, true, 9}, full.Writer()), 200u);
  std::vector<uint8_t> bytes = full.Bytes();
  bytes.resize(150);
  VdaElement cut;
  cut.Put(bytes);
  pane->SetZoom(700);
  pane->SetDisplayGrid(0);
  const PaneDisplayState before = pane->GetDisplayState();
  EXPECT_EQ(pane->ReadViewState(cut.Reader(), 2), 0u);
  EXPECT_EQ(pane->GetDisplayState().zoom, before.zoom);
  EXPECT_EQ(pane->GetDisplayGrid(), 0);
  EXPECT_FALSE(pane->IsViewStateRestored());
}

// Stored 0 reads as 255 when the document keeps planes per page.
TEST_F(EditPaneViewStateTest, ViewBackPagesZeroReadsAs255WithPerPagePlanes) {
  for (bool perPage : {false, true}) {
    SCOPED_TRACE(perPage);
    TheDravApp().MutableSettings().pageRegistration = perPage ? 1 : 0;
    doc->InitNewDocumentState(true);
    ASSERT_EQ(doc->HasPerPagePlaneSettings(), perPage);
    VdaElement element;
    ASSERT_EQ(pane->WriteViewState({1, true, 9}, element.Writer()), 200u);
    std::vector<uint8_t> bytes = element.Bytes();
    shared::PutU16BE(bytes.data() + 36, 0);
    VdaElement edited;
    edited.Put(bytes);
    ASSERT_EQ(pane->ReadViewState(edited.Reader(), 2), 200u);
    EXPECT_EQ(pane->GetViewBackPages(), perPage ? 255 : 0);
  }
  TheDravApp().MutableSettings().pageRegistration = 0;
}

TEST_F(EditPaneViewStateTest, TheOldElementIsATagItsSizeAndFiveRecords) {
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetZoom(1000);
  VdaElement element;
  ASSERT_EQ(pane->WriteViewStateOld({1, true, 9}, element.Writer()), 486u);
  const std::vector<uint8_t> b = element.Bytes();
  ASSERT_EQ(b.size(), 486u);
  EXPECT_EQ(shared::ReadU16LE(b.data()), 2);
  EXPECT_EQ(shared::ReadU32LE(b.data() + 2), 486u);
  const uint8_t* first = b.data() + 6;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shared::ReadU16LE(first + 34 + 2 * i), 1024) << i;
  EXPECT_EQ(shared::ReadU16LE(first + 70) & 0xC000, 0xC000) << "view planes with bits 14, 15";

  // The defaults, records 2 to 5 (n = 1 to 4).
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const uint8_t* r = b.data() + 6 + 96 * n;
    uint8_t made[96];
    CEditPane::MakeDefaultOldRecord(made, n, *doc);
    EXPECT_EQ(std::memcmp(r, made, 96), 0);
    EXPECT_EQ(shared::ReadU16LE(r + 0), n == 4 ? 1 : 0);
    EXPECT_EQ(shared::ReadI32LE(r + 18), -16384);
    EXPECT_EQ(shared::ReadI32LE(r + 22), -16384);
    EXPECT_EQ(shared::ReadU16LE(r + 34), n == 3 ? 2 : 1);
    EXPECT_EQ(shared::ReadU16LE(r + 40), n == 2 ? 108 : 9);
    EXPECT_EQ(shared::ReadU16LE(r + 44), 7);
    EXPECT_EQ(shared::ReadU16LE(r + 46), n == 4 ? 0 : 1);
    EXPECT_EQ(r[55], 1);
    EXPECT_EQ(shared::ReadI16LE(r + 60), static_cast<int16_t>(doc->LengthFromUser(10)));
    EXPECT_EQ(r[66], 2);
    EXPECT_EQ(shared::ReadU16LE(r + 68), n == 4 ? 0 : 1);
    EXPECT_EQ(shared::ReadU16LE(r + 70), 0xFFFF);
    EXPECT_EQ(shared::ReadU16LE(r + 72), 0x3FFF);
    EXPECT_EQ(shared::ReadU16LE(r + 74), n == 2 ? 0 : 8192);
    EXPECT_EQ(shared::ReadU16LE(r + 80), n == 2 ? 0 : 255);
    EXPECT_EQ(shared::ReadU16LE(r + 82), 9);
  }
}

TEST_F(EditPaneViewStateTest, Zoom1000Writes1024AndReadsBack1000) {
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetZoom(1000);
  VdaElement element;
  ASSERT_EQ(pane->WriteViewStateOld({1, true, 9}, element.Writer()), 486u);
  const std::vector<uint8_t> b = element.Bytes();
  uint8_t record[96];
  std::memcpy(record, b.data() + 6, sizeof record);
  EXPECT_EQ(shared::ReadU16LE(record + 34), 1024);
  pane->SetZoom(2000);
  EXPECT_EQ(pane->ReadViewState96(record), 1);
  EXPECT_EQ(pane->GetDisplayState().zoom, 1000);
}

// An older record's zoom of 1 (1/1024) reads as 0 by the conversion: the
// pane holds it to its smallest zoom instead of dividing by zero.
TEST_F(EditPaneViewStateTest, AZoomTooSmallToShowIsHeldToTheSmallestZoom) {
  uint8_t record[96];
  CEditPane::MakeDefaultOldRecord(record, 1, *doc);
  ASSERT_EQ(shared::ReadU16LE(record + 34), 1);
  ASSERT_EQ(pane->ReadViewState96(record), 1);
  EXPECT_EQ(pane->GetDisplayState().zoom, CEditPane::kMinZoom);
  POINT p{10, 10};
  pane->ClientToDocPoint(&p);
}

TEST_F(EditPaneViewStateTest, A96ByteRecordsViewBackPagesZeroReads255) {
  uint8_t record[96];
  CEditPane::MakeDefaultOldRecord(record, 2, *doc);
  ASSERT_EQ(shared::ReadU16LE(record + 80), 0);
  EXPECT_EQ(pane->ReadViewState96(record), 1);
  EXPECT_EQ(pane->GetViewBackPages(), 255);
  EXPECT_TRUE(pane->IsViewStateRestored());
}

// A slot the file names outside the document's slots becomes the first
// normal page; one inside is taken (older forms count from B - 8).
TEST_F(EditPaneViewStateTest, OlderRecordsHoldPageSlotsToTheDocument) {
  const int b = doc->GetBackPageCount();
  struct Case {
    int16_t stored;
    int want;
  };
  const Case cases96[] = {{10, b + 2}, {30000, FirstNormal()}, {-40, FirstNormal()}};
  for (const Case& c : cases96) {
    SCOPED_TRACE(c.stored);
    uint8_t record[96];
    CEditPane::MakeDefaultOldRecord(record, 1, *doc);
    shared::PutI16LE(record + 40, c.stored);
    shared::PutI16LE(record + 48, c.stored);
    ASSERT_EQ(pane->ReadViewState96(record), 1);
    EXPECT_EQ(pane->GetCurrentPage(), c.want);
    EXPECT_EQ(pane->GetEditPage(), c.want);
    uint8_t shorter[92];
    std::memcpy(shorter, record, sizeof shorter);
    ASSERT_EQ(pane->ReadViewState92(shorter), 1);
    EXPECT_EQ(pane->GetCurrentPage(), c.want);
  }
  const Case cases42[] = {{2, b + 2}, {5000, FirstNormal()}};
  for (const Case& c : cases42) {
    SCOPED_TRACE(c.stored);
    uint8_t record[42] = {};
    shared::PutU16LE(record + 20, 1024);
    shared::PutU16LE(record + 22, static_cast<uint16_t>(c.stored));
    ASSERT_EQ(pane->ReadViewState42(record), 1);
    EXPECT_EQ(pane->GetCurrentPage(), c.want);
    EXPECT_EQ(pane->GetEditPage(), c.want);
    EXPECT_EQ(pane->GetDisplayState().zoom, 1000);
  }
}

TEST_F(EditPaneViewStateTest, TheOldestRecordsColoursAndGrid) {
  uint8_t record[42] = {};
  shared::PutU16LE(record + 24, 1);  // white
  shared::PutU16LE(record + 26, 1);
  record[28] = 1;  // dots
  record[29] = 1;
  shared::PutU16LE(record + 30, 300);
  shared::PutU16LE(record + 32, 500);
  shared::PutU16LE(record + 38, 3);
  ASSERT_EQ(pane->ReadViewState42(record), 1);
  const PaneDisplayState& s = pane->GetDisplayState();
  EXPECT_EQ(s.backColour, 0xFFFFFFu);
  EXPECT_EQ(s.gridPattern, 3);
  EXPECT_EQ(s.gridColour, 0u) << "dots on white";
  EXPECT_EQ(s.grid, 1);
  EXPECT_EQ(s.gridInterval.cx, 300);
  EXPECT_EQ(s.gridInterval.cy, 500);
  EXPECT_EQ(s.snapMode, 3);
  EXPECT_EQ(pane->GetDisplayScale(), 1);
}

}  // namespace
