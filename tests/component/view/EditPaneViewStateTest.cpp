// The pane's view-state records: the current 200-byte record (120 bytes
// for files of version code 1) written to and read from an element of the
// document's data, the older element of five 96-byte records, and the
// older 96-, 92- and 42-byte records read back into a pane.
#include <cstring>

#include "shell/DravDoc.h"
#include "view/EditPaneViewState.h"
#include "PaneFixture.h"
#include "VdaElementFixture.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using panetest::PaneTest;
using panetest::VdaElement;

// The current record is stored big-endian, so its fields are read with the BE helpers, while the
// older records below go through the LE ones. The cast brings negative positions such as -16384
// back from their unsigned form.
int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(shared::ReadU32BE(b.data() + at));
}
int16_t I16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(shared::ReadU16BE(b.data() + at));
}

class EditPaneViewStateTest : public PaneTest {
 protected:
  // Writes the pane's state into a fresh element and returns the raw bytes, so that a test can
  // look at single offsets. The size check here does not stop the test, so a caller that indexes
  // the result should assert the length itself.
  std::vector<uint8_t> Written(const ViewStateSaveOptions& options) {
    VdaElement element;
    EXPECT_EQ(pane->WriteViewState(options, element.Writer()), kViewStateBytes);
    return element.Bytes();
  }
  // A pane state unlike the defaults in every field the record keeps.
  void Distinguish() {
    // The special zoom is cleared before the zoom is set: with none in force, 1500 is also kept as
    // the user's last zoom, which the record stores a second time at offset 152. In the other
    // order that field could hold an earlier zoom.
    pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
    pane->SetZoom(1500);
    pane->SetDisplayGrid(1);
    pane->SetGridPattern(3);
    pane->SetSnapMode(2);
    pane->SetDisplayAssistLine(0);
    pane->SetSnapScale(1);
    // The line style and the colour are given in one call but stand apart in the record: the
    // colour at offset 112, the style at 116.
    pane->SetBorderScaleGuide(4, 0x123456);
    pane->SetUseBackColor(1);
    pane->SetBackColorValue(0x0000FF);
  }
  int FirstNormal() const { return doc->GetFirstPageIndex(); }
  // Plane masks of normal and background editing unlike each other, given
  // to the pane; the state as the pane keeps it (the view masks take the
  // planes it always shows).
  PaneDisplayState WithDistinctPlanes(PaneDisplayState state) {
    // The six masks differ from one another, so a normal mask written in place of a background
    // one, or two fields swapped, shows up as a wrong value.
    state.inputPlaneNormal = 0x0002;
    state.viewPlanesNormal = 0x0F0F;
    state.selectPlanesNormal = 0x0033;
    state.inputPlaneBack = 0x0004;
    state.viewPlanesBack = 0x00F0;
    state.selectPlanesBack = 0x0011;
    pane->SetDisplayState(state);
    return pane->GetDisplayState();
  }
};

// The position is dropped when save kind 2 meets keepPosition false; either condition alone leaves
// it in place. A dropped position replaces left and top with -16384 in the client rectangle (from
// offset 120) and in the visible one (from 136), while right and bottom are written unchanged.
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
    // The trace joins both options into one number: kind 2 without the position is 20, kind 2 with
    // it 21, kind 1 without it 10.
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
    // The edit page, the edit back page and the current page are 16-bit words at 16, 18 and 58.
    // They depend on the save kind alone, so the kind 2 case that keeps its position still writes
    // 9, 1 and 9.
    EXPECT_EQ(I16At(b, 16), pages ? pane->GetEditPage() : 9);
    EXPECT_EQ(I16At(b, 18), pages ? pane->GetEditBackPage() : 1);
    EXPECT_EQ(I16At(b, 58), pages ? pane->GetCurrentPage() : 9);
  }
}

// Pins the layout byte by byte. A round trip alone would still pass if the writer and the reader
// moved a field together, but records already stored in files would then read wrongly.
TEST_F(EditPaneViewStateTest, FieldsStandAtTheirOffsets) {
  Distinguish();
  const std::vector<uint8_t> b = Written({1, true, 9});
  // The special zoom is a single byte, and byte 53 beside it is written as 0, so reading the two
  // as one word would give the wrong value.
  EXPECT_EQ(b[52], CEditPane::kSpecialZoomNone);
  EXPECT_EQ(I16At(b, 56), 1500);
  EXPECT_EQ(I32At(b, 60), 0x0000FF);
  EXPECT_EQ(I16At(b, 64), 1);
  EXPECT_EQ(I32At(b, 72), 1);
  EXPECT_EQ(I16At(b, 76), 3);
  EXPECT_EQ(I32At(b, 100), 2);
  EXPECT_EQ(I32At(b, 112), 0x123456) << "scale-guide colour";
  EXPECT_EQ(I32At(b, 116), 4) << "scale-guide line style";
  // Equals the zoom at offset 56 because the zoom was set with no special zoom in force; under a
  // special zoom the two can differ.
  EXPECT_EQ(I16At(b, 152), 1500) << "the zoom kept for the user's zoom";
  EXPECT_EQ(I32At(b, 176), 0) << "DisplayAssistLine";
  EXPECT_EQ(I32At(b, 192), 1) << "SnapScale";
  // These words must go out as 0 whatever state the pane has.
  for (size_t zero : {48u, 54u, 66u, 78u, 154u}) {
    SCOPED_TRACE(zero);
    EXPECT_EQ(I16At(b, zero), 0);
  }
  EXPECT_EQ(b[53], 0);
}

// Rulers (offset 68) and scroll bars (108) are switched off first, so a 1 in the record can come
// only from the pane's kind. Kind 2 writes 1 for both; the edit kind writes the 0 the pane really
// has.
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

// One pane plays both parts: it writes its record, is set to different values, then reads the
// record back. A field the reader skipped would keep the value set in between and fail the
// comparison.
TEST_F(EditPaneViewStateTest, TheRecordReadsBackIntoAnotherPane) {
  Distinguish();
  pane->SetDisplayScale(1);
  VdaElement element;
  ASSERT_EQ(pane->WriteViewState({1, true, 9}, element.Writer()), 200u);
  // A copy, not a reference: the setters below change the pane's own state, and the comparison
  // needs the values as they were written.
  const PaneDisplayState written = pane->GetDisplayState();

  pane->SetZoom(700);
  pane->SetDisplayGrid(0);
  pane->SetGridPattern(1);
  pane->SetDisplayAssistLine(1);
  pane->SetDisplayScale(0);
  // Cleared after the other setters and just before the read, so that the flag seen afterwards is
  // the work of the read.
  pane->SetLayoutChanged(false);
  ASSERT_EQ(pane->ReadViewState(element.Reader(), 2), 200u);
  EXPECT_TRUE(pane->IsLayoutChanged()) << "the client and visible rectangles were read";
  const PaneDisplayState& read = pane->GetDisplayState();
  EXPECT_EQ(read.zoom, written.zoom);
  EXPECT_EQ(read.grid, 1);
  EXPECT_EQ(read.gridPattern, 3);
  EXPECT_EQ(read.assistLines, 0);
  EXPECT_EQ(read.scaleGuideBorderSecond, 0x123456);
  EXPECT_EQ(pane->GetDisplayScale(), 1);
  EXPECT_TRUE(pane->IsViewStateRestored());
}

// The writer still produces 200 bytes; the version code given to the reader decides how many are
// taken. Code 1 stops at 120, so the zoom at 56 is restored, whereas the assist line at 176 and
// the snap scale at 192 keep what the pane had.
TEST_F(EditPaneViewStateTest, VersionCode1Reads120BytesAndKeepsTheLaterFields) {
  Distinguish();
  VdaElement element;
  ASSERT_EQ(pane->WriteViewState({1, true, 9}, element.Writer()), 200u);
  pane->SetZoom(700);
  pane->SetDisplayAssistLine(1);
  pane->SetSnapScale(0);
  pane->SetLayoutChanged(false);
  ASSERT_EQ(pane->ReadViewState(element.Reader(), 1), 120u);
  // Both rectangles begin at offset 120 or later, so the short form has no layout to change and
  // leaves the flag alone.
  EXPECT_FALSE(pane->IsLayoutChanged()) << "no rectangles in the short form";
  EXPECT_EQ(element.Position(), 120u);
  EXPECT_EQ(pane->GetDisplayState().zoom, 1500) << "before offset 120";
  EXPECT_EQ(pane->GetDisplayAssistLine(), 1) << "after offset 120: kept";
  EXPECT_EQ(pane->GetSnapScale(), 0);
}

// Reading is all or nothing. The cut record still holds a complete zoom at 56 and grid at 72, yet
// neither may reach the pane, because a half-applied record would mix two states.
TEST_F(EditPaneViewStateTest, AShortRecordLeavesThePaneAsItWas) {
  Distinguish();
  VdaElement full;
  ASSERT_EQ(pane->WriteViewState({1, true, 9}, full.Writer()), 200u);
  std::vector<uint8_t> bytes = full.Bytes();
  // Byte 150 falls inside the last word of the visible rectangle, which covers offsets 148 to 151,
  // so the cut is well past the 120 bytes of the short form and short of the 200 that version code
  // 2 needs.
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
    // The setting has to be in place before the document is initialised, since that is when the
    // document takes up per-page planes; the assertion below confirms that it did.
    TheDravApp().MutableSettings().pageRegistration = perPage ? 1 : 0;
    doc->InitNewDocumentState(true);
    ASSERT_EQ(doc->HasPerPagePlaneSettings(), perPage);
    VdaElement element;
    ASSERT_EQ(pane->WriteViewState({1, true, 9}, element.Writer()), 200u);
    std::vector<uint8_t> bytes = element.Bytes();
    // Offset 36 holds the shown back pages. The zero is patched into the bytes, so the test does
    // not depend on what the pane would write itself.
    shared::PutU16BE(bytes.data() + 36, 0);
    VdaElement edited;
    edited.Put(bytes);
    ASSERT_EQ(pane->ReadViewState(edited.Reader(), 2), 200u);
    EXPECT_EQ(pane->GetViewBackPages(), perPage ? 255 : 0);
  }
  // The setting belongs to the application object and not to the document, so it is put back
  // explicitly.
  TheDravApp().MutableSettings().pageRegistration = 0;
}

// A layout pane takes its record and then resets its display: no scroll
// bars, rulers or margin frame, the whole paper, no background, margin area
// and desk shown. An edit pane keeps what it read.
TEST_F(EditPaneViewStateTest, ALayoutPaneResetsItsDisplayAfterReading) {
  VdaElement element;
  ASSERT_EQ(pane->WriteViewState({1, true, 9}, element.Writer()), 200u);
  std::vector<uint8_t> bytes = element.Bytes();
  // Each patched value is the opposite of what the layout reset gives, so one record serves both
  // kinds: an edit pane must show these values and a layout pane must show their opposites.
  shared::PutU32BE(bytes.data() + 40, 0);  // DisplayDeskTop
  shared::PutU32BE(bytes.data() + 44, 1);  // DisplayBackground
  bytes[52] = CEditPane::kSpecialZoomNone;
  shared::PutU32BE(bytes.data() + 68, 1);   // DisplayScale
  shared::PutU32BE(bytes.data() + 108, 1);  // DisplayScrollBar
  shared::PutU32BE(bytes.data() + 156, 0);  // DisplayMargin
  for (int16_t kind : {CEditPane::kKindEdit, int16_t{2}}) {
    SCOPED_TRACE(kind);
    pane->SetType(kind);
    // The margin frame is set on the pane and not in the record. It is set again on each pass, so
    // that the edit pane keeps 1 and the layout pane's 0 is due to the reset.
    pane->SetMarginFrame(1);
    // A new element for each pass, because reading moves the element's position forward.
    VdaElement edited;
    edited.Put(bytes);
    ASSERT_EQ(pane->ReadViewState(edited.Reader(), 2), 200u);
    const bool layout = kind == 2;
    const PaneDisplayState& s = pane->GetDisplayState();
    EXPECT_EQ(s.deskTop, layout ? 1 : 0);
    EXPECT_EQ(s.background, layout ? 0 : 1);
    EXPECT_EQ(s.specialZoom, layout ? 4 : 1);
    EXPECT_EQ(pane->GetDisplayScale(), layout ? 0 : 1);
    EXPECT_EQ(s.scrollBars, layout ? 0 : 1);
    EXPECT_EQ(s.marginArea, layout ? 1 : 0);
    EXPECT_EQ(s.marginFrame, layout ? 0 : 1);
  }
  pane->SetType(CEditPane::kKindEdit);
}

// The planes of normal editing go out for save kind 1 or a target format
// above 8, those of background editing otherwise; the background planes
// follow in both forms.
TEST_F(EditPaneViewStateTest, ThePlanesWrittenFollowTheSaveKindAndTargetFormat) {
  const PaneDisplayState state = WithDistinctPlanes(pane->GetDisplayState());
  struct Case {
    ViewStateSaveOptions options;
    bool normal;
  };
  // Kind 1 takes the normal planes even at format 8, and kind 2 takes them from format 9 on. At
  // format 8 exactly, kinds 2 and 8 fall back to the background planes, so in those cases the
  // first and second group of three words are equal.
  const Case cases[] = {
      {{1, true, 8}, true}, {{2, true, 9}, true}, {{2, true, 8}, false}, {{8, true, 8}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.saveKind * 100 + c.options.targetFormat);
    const uint16_t first[] = {c.normal ? state.inputPlaneNormal : state.inputPlaneBack,
                              c.normal ? state.viewPlanesNormal : state.viewPlanesBack,
                              c.normal ? state.selectPlanesNormal : state.selectPlanesBack};
    const uint16_t back[] = {state.inputPlaneBack, state.viewPlanesBack, state.selectPlanesBack};
    const std::vector<uint8_t> current = Written(c.options);
    VdaElement old;
    ASSERT_EQ(pane->WriteViewStateOld(c.options, old.Writer()), 486u);
    const std::vector<uint8_t> oldBytes = old.Bytes();
    // The first record follows a 2-byte tag and a 4-byte size.
    const uint8_t* record = oldBytes.data() + 6;
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(static_cast<uint16_t>(I16At(current, 24 + 2 * i)), first[i]);
      EXPECT_EQ(static_cast<uint16_t>(I16At(current, 30 + 2 * i)), back[i]);
      // The older form's view planes have bits 14 and 15 set.
      EXPECT_EQ(shared::ReadU16LE(record + 68 + 2 * i), i == 1 ? first[i] | 0xC000 : first[i]);
      // The background group is written as it stands: its view mask does not get bits 14 and 15,
      // even where the first group holds the same planes with them added. A mask of 0x00F0 would
      // stand as 0xC0F0 in the first group and 0x00F0 here.
      EXPECT_EQ(shared::ReadU16LE(record + 74 + 2 * i), back[i]);
    }
  }
}

// The older form's background and grid codes, written from the pane and
// read back: black and white of the pane's own colour have codes 0 and 7,
// everything else 10, read back as the document's colour; the grid colour
// follows the background code and the pattern.
TEST_F(EditPaneViewStateTest, TheOlderFormsBackgroundAndGridCodesRoundTrip) {
  // A window-text colour of the system unlike any other colour here.
  const COLORREF savedWindowText = GetSysColor(COLOR_WINDOWTEXT);
  // SetSysColors changes the colour for the whole desktop session and not just for this process,
  // which is why the old value is saved above and put back at the end.
  const INT element = COLOR_WINDOWTEXT;
  const COLORREF windowText = 0x123456;
  ASSERT_TRUE(SetSysColors(1, &element, &windowText));
  struct Background {
    int16_t use;
    COLORREF colour;
    uint16_t code;
    int16_t readUse;
  };
  // Use 1 means the pane's own colour and 3 the document's. Green has no code of its own, so it
  // goes out as 10 and comes back as use 3 with the colour lost. White under use 3 also gives 10,
  // which shows that the use is tested before the colour.
  const Background backgrounds[] = {
      {1, 0xFFFFFF, 7, 1}, {1, 0x000000, 0, 1}, {1, 0x00FF00, 10, 3}, {3, 0xFFFFFF, 10, 3}};
  struct Grid {
    int16_t pattern;
    uint8_t code;
    COLORREF onBlack;
    COLORREF onWhite;
  };
  // The stored code runs against the pattern: pattern 1 is code 3, 2 is 2 and 3 is 1. Colours are
  // COLORREF values, with blue in the high byte, so 0xFF0000 is blue and 0x00FFFF yellow.
  const Grid grids[] = {
      {1, 3, 0xFF0000, 0xFFFF00}, {2, 2, 0xFF0000, 0xFFFF00}, {3, 1, 0x00FFFF, 0x000000}};
  for (const Background& b : backgrounds) {
    for (const Grid& g : grids) {
      SCOPED_TRACE(b.code * 10 + g.pattern);
      pane->SetUseBackColor(b.use);
      pane->SetBackColorValue(b.colour);
      pane->SetGridPattern(g.pattern);
      VdaElement element;
      ASSERT_EQ(pane->WriteViewStateOld({1, true, 9}, element.Writer()), 486u);
      uint8_t record[96];
      // ReadViewState96 takes a bare record, so the 6 bytes of tag and size are skipped here.
      std::memcpy(record, element.Bytes().data() + 6, sizeof record);
      EXPECT_EQ(shared::ReadU16LE(record + 44), b.code);
      EXPECT_EQ(record[55], g.code);
      // Pattern 0 is not among the cases, so the pattern checked below must have come from the
      // record.
      pane->SetGridPattern(0);
      ASSERT_EQ(pane->ReadViewState96(record), 1);
      const PaneDisplayState& s = pane->GetDisplayState();
      EXPECT_EQ(s.useBackColour, b.readUse);
      // Code 10 carries no colour, so there is nothing to compare when the document's colour is
      // used.
      if (b.readUse == 1) {
        EXPECT_EQ(s.backColour, b.colour);
      }
      EXPECT_EQ(s.gridPattern, g.pattern);
      // The older record stores no grid colour; the reader works it out. On black or white it
      // depends on the pattern, and for code 10 it is the system's window-text colour, whatever
      // the pattern.
      const COLORREF grid = b.code == 0 ? g.onBlack : b.code == 7 ? g.onWhite : windowText;
      EXPECT_EQ(s.gridColour, grid);
    }
  }
  SetSysColors(1, &element, &savedWindowText);
}

TEST_F(EditPaneViewStateTest, TheOldElementIsATagItsSizeAndFiveRecords) {
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetZoom(1000);
  VdaElement element;
  ASSERT_EQ(pane->WriteViewStateOld({1, true, 9}, element.Writer()), 486u);
  const std::vector<uint8_t> b = element.Bytes();
  ASSERT_EQ(b.size(), 486u);
  EXPECT_EQ(shared::ReadU16LE(b.data()), 2);
  // The stored size counts the 6 header bytes as well: 6 + 5 * 96 = 486.
  EXPECT_EQ(shared::ReadU32LE(b.data() + 2), 486u);
  const uint8_t* first = b.data() + 6;
  // Zoom is kept in 1/1024 here and in 1/1000 in the pane, so 1000 becomes 1000 * 1024 / 1000 =
  // 1024. The same value stands in three consecutive words.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shared::ReadU16LE(first + 34 + 2 * i), 1024) << i;
  EXPECT_EQ(shared::ReadU16LE(first + 70) & 0xC000, 0xC000) << "view planes with bits 14, 15";

  // The defaults, records 2 to 5 (n = 1 to 4).
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const uint8_t* r = b.data() + 6 + 96 * n;
    uint8_t made[96];
    CEditPane::MakeDefaultOldRecord(made, n, *doc);
    // Ties the written records to MakeDefaultOldRecord. The field checks that follow are still
    // needed, since a mistake in that function would appear on both sides of this comparison.
    EXPECT_EQ(std::memcmp(r, made, 96), 0);
    EXPECT_EQ(shared::ReadU16LE(r + 0), n == 4 ? 1 : 0);
    EXPECT_EQ(shared::ReadI32LE(r + 18), -16384);
    EXPECT_EQ(shared::ReadI32LE(r + 22), -16384);
    EXPECT_EQ(shared::ReadU16LE(r + 34), n == 3 ? 2 : 1);
    EXPECT_EQ(shared::ReadU16LE(r + 40), n == 2 ? 108 : 9);
    EXPECT_EQ(shared::ReadU16LE(r + 44), 7);
    EXPECT_EQ(shared::ReadU16LE(r + 46), n == 4 ? 0 : 1);
    EXPECT_EQ(r[55], 1);
    // The length goes through the document's unit conversion and is then cut to 16 bits, so the
    // expected value depends on the document and is not a constant.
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

// The rest of the older record: what the pane writes into record 1 comes
// back into the same fields.
TEST_F(EditPaneViewStateTest, TheOlderRecordReadsBackIntoThePane) {
  PaneDisplayState state = pane->GetDisplayState();
  state.marginArea = 0;
  state.grid = 1;
  // The negative y checks that the origin is read back as a signed value.
  state.gridOrigin = POINT{120, -40};
  state.gridInterval = SIZE{300, 500};
  state.snapMode = 3;
  state.snapDivide = {4, 5};
  state.lastBackPage = 3;
  state.backPagesShown = 0x0007;
  state.rulers = 1;
  // This call is what hands the fields set above to the pane; the result is the state as the pane
  // accepted it, and the comparisons below use that one.
  state = WithDistinctPlanes(state);
  pane->SetBackPageOverlap(1);
  pane->SetBackPageOverlapPage(static_cast<int16_t>(FirstNormal() + 1));
  VdaElement element;
  ASSERT_EQ(pane->WriteViewStateOld({1, true, 9}, element.Writer()), 486u);
  uint8_t record[96];
  std::memcpy(record, element.Bytes().data() + 6, sizeof record);
  // Wipes the display state so that nothing checked below can be left over. The back-page overlap
  // and its page are not part of that state and are cleared by their own setters.
  pane->SetDisplayState(PaneDisplayState{});
  pane->SetBackPageOverlap(0);
  pane->SetBackPageOverlapPage(0);
  pane->SetLayoutChanged(false);
  ASSERT_EQ(pane->ReadViewState96(record), 1);
  const PaneDisplayState& read = pane->GetDisplayState();
  EXPECT_EQ(read.marginArea, 0);
  EXPECT_EQ(read.grid, 1);
  EXPECT_EQ(read.gridOrigin.x, 120);
  EXPECT_EQ(read.gridOrigin.y, -40);
  EXPECT_EQ(read.gridInterval.cx, 300);
  EXPECT_EQ(read.gridInterval.cy, 500);
  EXPECT_EQ(read.snapMode, 3);
  EXPECT_EQ(read.snapDivide[0], 4);
  EXPECT_EQ(read.snapDivide[1], 5);
  EXPECT_EQ(read.lastBackPage, 3);
  // The input and select masks must match exactly. The view masks are left out, since the record
  // holds the normal one with bits 14 and 15 added.
  EXPECT_EQ(read.inputPlaneNormal, state.inputPlaneNormal);
  EXPECT_EQ(read.selectPlanesNormal, state.selectPlanesNormal);
  EXPECT_EQ(read.inputPlaneBack, state.inputPlaneBack);
  EXPECT_EQ(read.selectPlanesBack, state.selectPlanesBack);
  EXPECT_EQ(read.backPagesShown, 0x0007);
  EXPECT_EQ(read.specialZoom, CEditPane::kSpecialZoomNone);
  EXPECT_EQ(pane->GetDisplayScale(), 1);
  EXPECT_EQ(pane->GetBackPageOverlap(), 1);
  EXPECT_EQ(pane->GetBackPageOverlapPage(), FirstNormal() + 1);
  EXPECT_TRUE(pane->IsLayoutChanged());
  EXPECT_TRUE(pane->IsViewStateRestored());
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
  // Moves the zoom away from 1000, so that 1000 afterwards shows the conversion back: 1024 * 1000
  // / 1024.
  pane->SetZoom(2000);
  EXPECT_EQ(pane->ReadViewState96(record), 1);
  EXPECT_EQ(pane->GetDisplayState().zoom, 1000);
}

// An older record's zoom of 1 (1/1024) reads as 0 by the conversion: the
// pane holds it to its smallest zoom instead of dividing by zero.
TEST_F(EditPaneViewStateTest, AZoomTooSmallToShowIsHeldToTheSmallestZoom) {
  uint8_t record[96];
  CEditPane::MakeDefaultOldRecord(record, 1, *doc);
  // Confirms the precondition: in whole numbers 1 * 1000 / 1024 is 0, the case the pane has to
  // catch.
  ASSERT_EQ(shared::ReadU16LE(record + 34), 1);
  ASSERT_EQ(pane->ReadViewState96(record), 1);
  EXPECT_EQ(pane->GetDisplayState().zoom, CEditPane::kMinZoom);
  POINT p{10, 10};
  // There is no result to compare: the conversion works with the zoom, and the test passes by
  // getting through it.
  pane->ClientToDocPoint(&p);
}

TEST_F(EditPaneViewStateTest, A96ByteRecordsViewBackPagesZeroReads255) {
  uint8_t record[96];
  // Default record 2 is the one that stores 0 at offset 80; the other three store 255.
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
  // The stored slot is shifted by B - 8, so 10 becomes B + 2. The other two fall outside the
  // document's slots after the shift, one on each side.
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
    // The 92-byte record is made from the first 92 bytes of the longer one, with the page slot at
    // the same offset 40.
    std::memcpy(shorter, record, sizeof shorter);
    ASSERT_EQ(pane->ReadViewState92(shorter), 1);
    EXPECT_EQ(pane->GetCurrentPage(), c.want);
  }
  // The 42-byte record counts from B itself, so a stored 2 gives the same slot, B + 2, that the
  // 96-byte form stores as 10. Its one page word at offset 22 sets both the current and the edit
  // page.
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

// The current record's page slots come from the file as well: one outside
// the document's slots becomes the first normal page, one inside is taken.
TEST_F(EditPaneViewStateTest, TheCurrentRecordHoldsPageSlotsToTheDocument) {
  const int inside = doc->GetBackPageCount() + 2;
  struct Case {
    int16_t stored;
    int want;
  };
  // The current record stores the slot itself, without a shift. Slot 0 counts as outside just as a
  // negative one does, so both end at the first normal page.
  const Case cases[] = {{static_cast<int16_t>(inside), inside},
                        {30000, FirstNormal()},
                        {0, FirstNormal()},
                        {-3, FirstNormal()}};
  VdaElement element;
  ASSERT_EQ(pane->WriteViewState({1, true, 9}, element.Writer()), 200u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::vector<uint8_t> bytes = element.Bytes();
    shared::PutU16BE(bytes.data() + 16, static_cast<uint16_t>(c.stored));
    shared::PutU16BE(bytes.data() + 58, static_cast<uint16_t>(c.stored));
    VdaElement edited;
    edited.Put(bytes);
    ASSERT_EQ(pane->ReadViewState(edited.Reader(), 2), 200u);
    EXPECT_EQ(pane->GetCurrentPage(), c.want);
    EXPECT_EQ(pane->GetEditPage(), c.want);
  }
}

TEST_F(EditPaneViewStateTest, TheOldestRecordsColoursAndGrid) {
  uint8_t record[42] = {};
  // The codes differ between the forms: white is 1 here but 7 in the 96-byte record. The dots code
  // is 1 in both and reads as pattern 3.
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

// The oldest record keeps positions offset by 16384 (the pane sizes the
// visible rectangle from its left and top); a document in inches takes the
// inch grid instead of the stored interval.
TEST_F(EditPaneViewStateTest, TheOldestRecordsPositionsAndTheInchGrid) {
  const DocumentCoordinateState saved = doc->Coordinates();
  uint8_t record[42] = {};
  // With 16384 taken off, the first two words give left 100 and top -50. The offset lets an
  // unsigned word carry a negative position. The last two words are not compared, because the pane
  // sizes the rectangle itself.
  const uint16_t stored[] = {16384 + 100, 16384 - 50, 20000, 30000};
  for (int i = 0; i < 4; ++i) shared::PutU16LE(record + 8 + 2 * i, stored[i]);
  shared::PutU16LE(record + 20, 1024);
  shared::PutU16LE(record + 30, 300);
  shared::PutU16LE(record + 32, 500);
  struct Case {
    DocumentUserUnit unit;
    int16_t divide;
    LONG interval[2];
  };
  // The stored interval of 300 by 500 is the same in both cases. Millimetres take it with a snap
  // divide of 1; inches ignore it and get 50 by 50 with a divide of 2.
  const Case cases[] = {{DocumentUserUnit::kMillimetre, 1, {300, 500}},
                        {DocumentUserUnit::kInch, 2, {50, 50}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    doc->Coordinates().unit = c.unit;
    // Starts each pass at 1, so that the margin area of 0 checked below is the result of the read.
    pane->SetDisplayMargin(1);
    ASSERT_EQ(pane->ReadViewState42(record), 1);
    const PaneDisplayState& s = pane->GetDisplayState();
    EXPECT_EQ(s.visible.left, 100);
    EXPECT_EQ(s.visible.top, -50);
    EXPECT_EQ(s.marginArea, 0);
    EXPECT_EQ(s.snapDivide[0], c.divide);
    EXPECT_EQ(s.snapDivide[1], c.divide);
    EXPECT_EQ(s.gridInterval.cx, c.interval[0]);
    EXPECT_EQ(s.gridInterval.cy, c.interval[1]);
  }
  doc->Coordinates() = saved;
}

}  // namespace
