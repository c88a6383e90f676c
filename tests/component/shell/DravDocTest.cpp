// The document control on its own: data creation of a new document, page
// slots, coordinates in user units, the operation codes queued while no view
// window exists, edit-mode numbers, and the activation of documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "shell/ComponentIds.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/EditModeNumbers.h"
#include "edit/EditStateBlock.h"
#include "interaction/ModeOverlayManager.h"
#include "shell/OperationCodeQueue.h"
#include "interaction/SelectionManager.h"
#include "text/TextFrameEditor.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/Errors.h"
#include "com/ConnectionPoint.h"
#include "files/FigureEditRecord.h"
#include "ruzare/PrinterDialog.h"

namespace {

// The document counts its references, and the constructor leaves one with the creator. Giving that
// one up lets the document delete itself, so a DocPtr must not be combined with a plain delete or
// a second InternalRelease.
struct ReleaseDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using DocPtr = std::unique_ptr<CDravDoc, ReleaseDoc>;

// A constructed document has no data yet: no overlay manager, for one, as the extents test shows.
// InitializeData is called by hand here because no container is present to create or load the
// document.
DocPtr NewDocument() {
  DocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

// Gives the number carried by a CSprException, or 0 when the action returns normally, so an
// expected code must be non-zero. Other exception types pass through and fail the test. The cast
// lets the number be compared with unsigned hexadecimal codes.
uint32_t RaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

class DravDocTest : public ::testing::Test {
 protected:
  // The documents of a test are locals of its body and are gone by the time this runs. What
  // remains to be put back is the application object, which outlives the single test.
  void TearDown() override {
    app.SetActiveDocument(nullptr);
    // Without this, the inch unit and shifted origin set by the coordinate-defaults test would
    // reach the documents of later tests, which count on millimetres and origin 0.
    app.SetCoordinateDefaults(CoordinateDefaults{});
  }
  CDravControlApp& app = TheDravApp();
};

TEST_F(DravDocTest, NewDocumentHas109SlotsFirstPage9AndQueuesTheEmptyDocumentCode) {
  DocPtr doc = NewDocument();
  EXPECT_EQ(doc->GetPageSlotCount(), 109);
  EXPECT_EQ(doc->GetBackPageCount(), 8);
  EXPECT_EQ(doc->GetFirstBackPageIndex(), 1);
  // Background pages take the indices 1 to 8, so the first ordinary page is 1 + 8 = 9. Index 0
  // belongs to neither kind.
  EXPECT_EQ(doc->GetFirstPageIndex(), 9);
  EXPECT_EQ(doc->GetZoomBase(), 1000);
  EXPECT_TRUE(doc->GetCodeQueue().Contains(0x202005A));
  // The select mode's switch prohibits two codes of its own.
  EXPECT_EQ(doc->GetCodeQueue().GetCount(), 3);

  // The store is asked through a copy, so the call gets a writable page set without the document's
  // own being handed out. The store's counts must agree with the document's getters above.
  FDMPAGESET set;
  std::copy(std::begin(doc->GetPageSet().blocks), std::end(doc->GetPageSet().blocks), set.blocks);
  int slots = 0, reserved = 0;
  ASSERT_TRUE(FdmGetPageCount(doc->GetStore(), &set, &slots, &reserved));
  EXPECT_EQ(slots, 109);
  EXPECT_EQ(reserved, 8);

  EXPECT_EQ(doc->GetInputModeType(), 1);
  ASSERT_NE(doc->GetSelectionManager(), nullptr);
  ASSERT_NE(doc->GetUndoManager(), nullptr);
  ASSERT_NE(doc->GetEditState(), nullptr);
  EXPECT_EQ(doc->GetEditState()->GetDocument(), doc.get());
  // Creating the data writes pages, planes and tables, yet a new document must not count as
  // changed by its user.
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(DravDocTest, NewDocumentStateTakesPlanesPageSizeAndDigits) {
  DocPtr doc = NewDocument();
  const auto& planes = doc->GetPagePlaneSettings();
  ASSERT_EQ(planes.size(), 107u);
  for (size_t i = 0; i < planes.size(); ++i) {
    SCOPED_TRACE(i);
    // The first eight entries match the eight background pages and draw on bit 13 (8192 = 0x2000);
    // the rest draw on bit 0. The select mask 0x3FFF covers bits 0 to 13, so both kinds of figure
    // can be selected.
    EXPECT_EQ(planes[i].inputPlanes, i < 8 ? 8192 : 1);
    EXPECT_EQ(planes[i].viewPlanes, 0xFFFF);
    EXPECT_EQ(planes[i].selectPlanes, 0x3FFF);
    EXPECT_EQ(planes[i].backPages, 255);
  }
  EXPECT_EQ(doc->GetExtraPlaneSettings().inputPlanes, 1);
  // Both tables are handles of misc blocks, where 0 would mean no block. An empty table is not an
  // empty block: it holds a 16-byte header of zeros, and entries follow from offset 16.
  for (uint32_t table : {doc->GetViewObjectTable(), doc->GetAssistLineTable()}) {
    ASSERT_NE(table, 0u);
    EXPECT_EQ(MiscBlockSize(table), 16u);
    uint8_t header[16];
    ASSERT_EQ(MiscBlockRead(table, 0, 16, header), 16u);
    EXPECT_EQ(std::count(std::begin(header), std::end(header), 0), 16);
  }
  // A document shown by itself keeps the standing margins.
  const PrintStyleBlock& style = doc->GetPrintStyle();
  // At 40 units to the millimetre, 8400 is 210 mm and 11880 is 297 mm, an upright A4 sheet. The
  // margins below are in the same units: 1000 is 25 mm and 400 is 10 mm, in the order left, right,
  // top, bottom.
  EXPECT_EQ(doc->GetPageWidth(), 8400);
  EXPECT_EQ(doc->GetPageHeight(), 11880);
  EXPECT_EQ(style.margins, (std::array<int16_t, 4>{1000, 1000, 400, 400}));
  EXPECT_EQ(style.pageNumberFormat, "-?-");
  const uint16_t* digits = doc->Coordinates().digits;
  EXPECT_EQ(std::vector<uint16_t>(digits, digits + 3), (std::vector<uint16_t>{4, 4, 1}));
}

TEST_F(DravDocTest, ExtentsStartAt200PixelsAndTakeTheNaturalExtentWithTheData) {
  // Built without NewDocument, because the values before InitializeData are part of what is
  // checked.
  DocPtr doc(new CDravDoc);
  EXPECT_EQ(doc->GetExtents().display.cx, 200);
  EXPECT_EQ(doc->GetExtents().internal.cy, 2000);
  EXPECT_EQ(doc->GetExtents().previousOuter.cx, 200);
  EXPECT_EQ(doc->GetOverlayManager(), nullptr);
  doc->InitializeData();
  HDC screen = GetDC(nullptr);
  const LONG dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  const LONG dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // 5000 hundredths of a millimetre in pixels, at 2540 to the inch; adding 1270, half the divisor,
  // rounds to the nearest pixel. At 96 dpi this is 481270 / 2540 = 189, where plain division would
  // give 188. The resolution is read from the screen so that the test holds at other settings.
  const SIZE expected{(5000 * dpiX + 1270) / 2540, (5000 * dpiY + 1270) / 2540};
  const DocumentExtents& extents = doc->GetExtents();
  for (const SIZE& size : {extents.display, extents.baseZoom, extents.editArea}) {
    EXPECT_EQ(size.cx, expected.cx);
    EXPECT_EQ(size.cy, expected.cy);
  }
  EXPECT_EQ(extents.previousOuter.cx, 200) << "known from the first position change";
  // The internal extent keeps its starting value, ten times the 200 pixels, although the data has
  // changed the three extents checked above.
  EXPECT_EQ(extents.internal.cx, 2000);
  ASSERT_NE(doc->GetOverlayManager(), nullptr);
  EXPECT_EQ(doc->GetOverlayManager()->GetDocument(), doc.get());
}

// The four lengths are taken as a set or not at all, and both limits, 0 and 48000, are themselves
// allowed.
TEST_F(DravDocTest, WorkSpaceLengthsAreTakenOnlyWhenEveryOneIsInRange) {
  DocPtr doc = NewDocument();
  using Lengths = std::array<int32_t, 4>;
  EXPECT_EQ(doc->GetWorkSpaceLengths(), (Lengths{0, 0, 0, 0}));
  EXPECT_FALSE(doc->HasPerPagePlaneSettings());
  doc->TakeWorkSpaceLengths({0, 400, 48000, 12});
  EXPECT_EQ(doc->GetWorkSpaceLengths(), (Lengths{0, 400, 48000, 12}));
  // The bad value stands first in one set and last in the other. Code that stored lengths while
  // still checking them would pass the first set but overwrite 400 and 48000 with zeros in the
  // second.
  for (const Lengths& bad : {Lengths{-1, 0, 0, 0}, Lengths{0, 0, 0, 48001}}) {
    doc->TakeWorkSpaceLengths(bad);
    EXPECT_EQ(doc->GetWorkSpaceLengths(), (Lengths{0, 400, 48000, 12}));
  }
}

TEST_F(DravDocTest, RerunningTheNewStateEmptiesTheTablesInPlace) {
  DocPtr doc = NewDocument();
  const uint32_t viewObjects = doc->GetViewObjectTable();
  const uint8_t entry[96] = {1};
  // Offset 16 is just behind the table's header, so the block now holds one entry of 96 bytes for
  // the rerun to remove.
  ASSERT_EQ(MiscBlockInsert(viewObjects, 16, sizeof entry, entry), sizeof entry);
  doc->Coordinates().unit = DocumentUserUnit::kInch;
  app.SetActiveDocument(doc.get());
  // Nothing so far, activation included, has left this code in the queue. Finding it after the
  // rerun therefore shows that the rerun queued it.
  EXPECT_FALSE(doc->GetCodeQueue().Contains(CDravDoc::kViewObjectsCode));
  EXPECT_TRUE(doc->InitNewDocumentState());
  // The handle must stay the same, since a holder of the old one would otherwise be left with a
  // freed block. The table is cut back to its 16-byte header instead of being replaced.
  EXPECT_EQ(doc->GetViewObjectTable(), viewObjects);
  EXPECT_EQ(MiscBlockSize(viewObjects), 16u);
  EXPECT_EQ(doc->Coordinates().unit, DocumentUserUnit::kMillimetre);
  EXPECT_TRUE(doc->GetCodeQueue().Contains(CDravDoc::kViewObjectsCode));
}

TEST_F(DravDocTest, ALoadedDocumentKeepsItsStateUnlessTheResetIsUnconditional) {
  DocPtr doc = NewDocument();
  // -16384 is the page's upper left corner in document units, so the last input point starts on
  // the corner and its companion one unit outside it on both axes.
  EXPECT_EQ(doc->GetLastInputPoint().x, -16384);
  EXPECT_EQ(doc->GetLastInputPoint().y, -16384);
  EXPECT_EQ(doc->GetLastInputCompanion().x, -16385);
  EXPECT_EQ(doc->GetLastInputCompanion().y, -16385);
  doc->SetLoadedState(1);
  // Inch serves as the marker here: a reset always returns the unit to millimetres, so a unit that
  // is still inch shows that the call left the state alone. It returns TRUE either way, so the
  // result does not tell whether a reset took place.
  doc->Coordinates().unit = DocumentUserUnit::kInch;
  EXPECT_TRUE(doc->InitNewDocumentState(false));
  EXPECT_EQ(doc->Coordinates().unit, DocumentUserUnit::kInch);
  EXPECT_TRUE(doc->InitNewDocumentState(true));
  EXPECT_EQ(doc->Coordinates().unit, DocumentUserUnit::kMillimetre);
  // With the loaded state back at 0 the same conditional call resets again. The state word alone
  // decides, not whether a reset has run before.
  doc->SetLoadedState(0);
  doc->Coordinates().unit = DocumentUserUnit::kInch;
  EXPECT_TRUE(doc->InitNewDocumentState(false));
  EXPECT_EQ(doc->Coordinates().unit, DocumentUserUnit::kMillimetre);
}

TEST_F(DravDocTest, DataIsCreatedOnceAndEveryBlockIsFreedWithTheDocument) {
  // The count is taken outside the inner scope, so that the comparison after the scope sees the
  // document already destroyed. A block left behind by any of its tables would make the two counts
  // differ.
  const uint32_t blocksBefore = MiscBlockCount();
  {
    DocPtr doc = NewDocument();
    HFDM store = doc->GetStore();
    EXPECT_GT(MiscBlockCount(), blocksBefore);
    // A second call must change nothing: a new store would leak the first one and its pages, and a
    // repeated start would queue codes again.
    doc->InitializeData();
    EXPECT_EQ(doc->GetStore(), store);
    EXPECT_EQ(doc->GetCodeQueue().GetCount(), 3);
  }
  EXPECT_EQ(MiscBlockCount(), blocksBefore);
}

TEST_F(DravDocTest, ApplicationCoordinateDefaultsSetUnitOriginAndAxes) {
  CoordinateDefaults defaults;
  // The application's defaults number the units differently from GetUnitScaleX: inch is 2 here but
  // 1 there, so the two numbers must not be passed to each other.
  defaults.unit = 2;  // inch
  // Direction 0 reverses the axis. Only x is set, so the y axis shows what an untouched default
  // gives.
  defaults.xDirection = 0;
  defaults.originX = 400;
  defaults.originY = -40;
  // Twelve characters, of which the document keeps the first nine, ABCDEFGHI.
  defaults.customUnitName.SetText(u"ABCDEFGHIJKL");
  // Must come before NewDocument, because the document copies the defaults while its data is
  // created.
  app.SetCoordinateDefaults(defaults);
  DocPtr doc = NewDocument();
  const DocumentCoordinateState& c = doc->Coordinates();
  EXPECT_EQ(c.unit, DocumentUserUnit::kInch);
  EXPECT_TRUE(c.xReversed);
  EXPECT_FALSE(c.yReversed);
  EXPECT_EQ(c.originX, 400);
  EXPECT_EQ(c.originY, -40);
  EXPECT_EQ(c.unitName, u"ABCDEFGHI");
  EXPECT_EQ(std::vector<uint16_t>(c.digits, c.digits + 3), (std::vector<uint16_t>{3, 3, 2}));
}

TEST_F(DravDocTest, InchWithOriginZeroConvertsOneInchFromThePageCorner) {
  DocPtr doc = NewDocument();
  doc->Coordinates().unit = DocumentUserUnit::kInch;
  // One inch is 25.4 mm x 40 units = 1016 units. With the origin at 0, user 1.0 therefore lies at
  // -16384 + 1016 = -15368.
  EXPECT_EQ(doc->GetUnitScaleX(), 1016);
  EXPECT_DOUBLE_EQ(doc->ToUserXReal(-16384 + 1016), 1.0);
  EXPECT_DOUBLE_EQ(doc->ToUserYReal(-16384 + 2032), 2.0);
  EXPECT_EQ(doc->FromUserX(1.0), -16384 + 1016);
  EXPECT_DOUBLE_EQ(doc->LengthToUser(508), 0.5);
  EXPECT_DOUBLE_EQ(doc->LengthFromUser(0.5), 508);
  // A reversed axis does not turn lengths round.
  doc->Coordinates().xReversed = true;
  // A length has no direction: 1.25 x 1016 = 1270 stays positive, while the unit scale of a
  // reversed axis is negative.
  EXPECT_DOUBLE_EQ(doc->LengthFromUser(1.25), 1270);
}

TEST_F(DravDocTest, UnitScalesByUnitAndNegatedOnAReversedAxis) {
  DocPtr doc = NewDocument();
  // The custom scale is a real number, but the unit scale is whole and drops the fraction: 250.7
  // becomes 250.
  doc->Coordinates().customScale = 250.7;
  doc->Coordinates().yReversed = true;
  EXPECT_EQ(doc->GetUnitScaleX(0), 40);
  EXPECT_EQ(doc->GetUnitScaleX(1), 1016);
  EXPECT_EQ(doc->GetUnitScaleX(2), 250);
  EXPECT_EQ(doc->GetUnitScaleY(0), -40);
  EXPECT_EQ(doc->GetUnitScaleY(1), -1016);
  // -1 stands for the document's own unit, here still millimetres, and the sign of the reversed
  // axis applies to it as well.
  EXPECT_EQ(doc->GetUnitScaleY(-1), -40);
}

TEST_F(DravDocTest, ReversedAxesConvertFromThePageFarEdgeAndRoundTrip) {
  DocPtr doc = NewDocument();
  DocumentCoordinateState& c = doc->Coordinates();
  c.xReversed = c.yReversed = true;
  c.originX = 120;
  c.originY = 80;
  // The page's right edge less the origin is user 0.
  EXPECT_DOUBLE_EQ(doc->ToUserXReal(-16384 + 8400 - 120), 0.0);
  // The zero point is -16384 + 8400 - 120 = -8104. A position 400 units to its left, -8504, is 10
  // mm, since user values grow leftwards on a reversed x axis.
  EXPECT_DOUBLE_EQ(doc->ToUserXReal(-16384 + 8400 - 120 - 400), 10.0);
  for (DocumentUserUnit unit :
       {DocumentUserUnit::kMillimetre, DocumentUserUnit::kInch, DocumentUserUnit::kCustom}) {
    c.unit = unit;
    // Values such as -16383 and 7 are no whole number of millimetres or inches, so their user
    // values carry rounding errors that the way back must absorb. 99999 lies outside the page and
    // shows that conversion does not clip to it.
    for (int32_t x : {-16384, -16383, -12345, 0, 7, 99999}) {
      SCOPED_TRACE(x);
      EXPECT_EQ(doc->FromUserX(doc->ToUserXReal(x)), x);
      EXPECT_EQ(doc->FromUserY(doc->ToUserYReal(x)), x);
    }
  }
}

TEST_F(DravDocTest, UserValuesBeyond32BitsRaise0x2020BAE) {
  DocPtr doc = NewDocument();
  // 40 * 53687500 - 16384 = 2147483616 fits; one unit more does not.
  EXPECT_EQ(doc->FromUserX(53687500.0), 2147483616);
  // 40 x 53687501 - 16384 = 2147483656 is past the largest 32-bit value, 2147483647. The y value
  // below fails at the other end, at about -2400016384. An error is raised rather than a wrapped
  // position returned.
  EXPECT_EQ(RaisedCode([&] { doc->FromUserX(53687501.0); }), 0x2020BAEu);
  EXPECT_EQ(RaisedCode([&] { doc->FromUserY(-60000000.0); }), 0x2020BAEu);
}

TEST_F(DravDocTest, CustomUnitDigitsFollowTheLongestPageLength) {
  DocPtr doc = NewDocument();
  DocumentCoordinateState& c = doc->Coordinates();
  c.unit = DocumentUserUnit::kCustom;
  struct Case {
    double scale;
    std::vector<uint16_t> digits;
  };
  // The first two digits follow the whole part of the longest page length in the custom unit, and
  // the third shrinks as they grow. That length is just under 400000 units, since 4000 gives 99
  // and not 100. 39999 would need five digits, but the count stays at four and the last entry
  // drops to 0.
  const Case cases[] = {
      {1200.0, {3, 3, 2}},  // 333
      {4000.0, {2, 2, 3}},  // 99
      {40.0, {4, 4, 1}},    // 9999
      {10.0, {4, 4, 0}},    // 39999: more than four digits
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.scale);
    c.customScale = k.scale;
    // The scale was written straight into the coordinate state, so the digits follow it only once
    // this is called.
    doc->UpdateUnitDigits();
    EXPECT_EQ(std::vector<uint16_t>(c.digits, c.digits + 3), k.digits);
  }
}

// A repeated code keeps its first place and is not moved to the end. The queue takes memory with
// the first code and gives it back when drained, so an idle document holds none.
TEST(OperationCodeQueueTest, TheSameCodeQueuedTwiceReachesTheViewOnce) {
  OperationCodeQueue queue;
  EXPECT_FALSE(queue.IsAllocated());
  queue.Post(0x2020010);
  queue.Post(0x2020011);
  queue.Post(0x2020010);
  std::vector<uint32_t> taken;
  queue.Drain([&](uint32_t code) { taken.push_back(code); });
  EXPECT_EQ(taken, (std::vector<uint32_t>{0x2020010, 0x2020011}));
  EXPECT_FALSE(queue.IsAllocated());
}

// The queue has 128 slots, and a cancel blanks a slot without lowering the count. Fullness goes by
// that count, so code 130 is refused although the slot of code 5 is blank.
TEST(OperationCodeQueueTest, The129thDistinctCodeIsDroppedEvenAfterACancel) {
  OperationCodeQueue queue;
  for (uint32_t n = 1; n <= 128; ++n) EXPECT_TRUE(queue.Post(0x2020000 + n));
  EXPECT_FALSE(queue.Post(0x2020000 + 129));
  EXPECT_TRUE(queue.Cancel(0x2020005));
  EXPECT_FALSE(queue.Post(0x2020000 + 130));
  EXPECT_EQ(queue.GetCount(), 128);
  std::vector<uint32_t> taken;
  queue.Drain([&](uint32_t code) { taken.push_back(code); });
  // 128 slots less the cancelled one. Drain passes over blank slots and hands out the rest in
  // order, up to 0x2020000 + 128 = 0x2020080.
  ASSERT_EQ(taken.size(), 127u);
  EXPECT_EQ(taken.front(), 0x2020001u);
  EXPECT_EQ(taken.back(), 0x2020080u);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), 0x2020005u), 0);
}

TEST(OperationCodeQueueTest, BelowFullACancelledSlotTakesTheNextNewCode) {
  OperationCodeQueue queue;
  queue.Post(0x2020001);
  queue.Post(0x2020002);
  queue.Post(0x2020003);
  queue.Cancel(0x2020002);
  // The new code goes into the blank slot between 1 and 3, so the count stays at 3 and the code is
  // handed out second, ahead of one posted earlier. Order of posting is thus not guaranteed after
  // a cancel.
  queue.Post(0x2020009);
  EXPECT_EQ(queue.GetCount(), 3);
  EXPECT_FALSE(queue.Cancel(0x2020002));
  std::vector<uint32_t> taken;
  queue.Drain([&](uint32_t code) { taken.push_back(code); });
  EXPECT_EQ(taken, (std::vector<uint32_t>{0x2020001, 0x2020009, 0x2020003}));
}

TEST_F(DravDocTest, DocumentQueuesAndCancelsCodesWithoutAViewWindow) {
  DocPtr doc = NewDocument();
  doc->PostUpdateCode(0x202003E);
  doc->PostUpdateCode(0x202003E);
  // Cancelled after the posts on purpose: a slot blanked earlier would have been given to
  // 0x202003E, which could then come out at another place.
  doc->CancelUpdateCode(0x202005A);
  std::vector<uint32_t> taken;
  doc->TakeQueuedCodes([&](uint32_t code) { taken.push_back(code); });
  // After the codes of the select mode's switch.
  EXPECT_EQ(taken, (std::vector<uint32_t>{0x202004E, 0x2020030, 0x202003E}));
}

TEST(EditModeNumbersTest, NumbersByTypeAndSetting) {
  EditModeSettings settings;
  settings.circleShape = 3;
  settings.ellipseShape = 5;
  settings.specialFigureKind = 56;
  settings.measureLineType = 16;
  settings.zoomMode = 3;
  struct Case {
    int type;
    uint16_t number;
  };
  // Types 14, 15, 51, 62 and 77 take their number from the settings above; for the others the type
  // alone decides. Measure line type 16, for example, gives 250 + 16 = 266.
  const Case cases[] = {
      {0, 100},   {1, 100},   {2, 101},   {4, 350},   {5, 280},   {9, 284},   {13, 140},
      {14, 162},  {15, 194},  {16, 131},  {22, 223},  {23, 400},  {43, 426},  {44, 351},
      {50, 120},  {51, 227},  {52, 1002}, {61, 293},  {62, 266},  {63, 2006}, {68, 330},
      {69, 332},  {76, 346},  {77, 112},  {78, 2000}, {87, 339},  {89, 2010}, {90, 2012},
      {96, 2005}, {99, 1010}, {100, 343}, {105, 342}, {106, 313}, {109, 348}, {110, 100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    EXPECT_EQ(EditModeNumberOf(k.type, settings), k.number);
  }
}

TEST(EditModeNumbersTest, MissingOrUnknownSettingsGive100) {
  // Settings that were not filled in differ from settings of 0: measure line type 0 is a valid one
  // and gives 250 further down, while an unset one gives 100.
  EditModeSettings none;
  for (int type : {14, 15, 51, 62, 77}) EXPECT_EQ(EditModeNumberOf(type, none), 100);
  EditModeSettings unknown;
  // 5 is known as an ellipse shape in the test above but not as a circle shape, so each setting
  // has its own range.
  unknown.circleShape = 5;
  unknown.ellipseShape = 0;
  unknown.specialFigureKind = 8;
  unknown.measureLineType = 17;
  unknown.zoomMode = 4;
  for (int type : {14, 15, 51, 62, 77}) EXPECT_EQ(EditModeNumberOf(type, unknown), 100);
  EditModeSettings first;
  first.specialFigureKind = 1;
  first.measureLineType = 0;
  EXPECT_EQ(EditModeNumberOf(51, first), 141);
  EXPECT_EQ(EditModeNumberOf(62, first), 250);
}

TEST_F(DravDocTest, ActivationSummarisesTheNewDocumentAndEndsTheOldOnesTextEditing) {
  DocPtr first = NewDocument();
  DocPtr second = NewDocument();
  EXPECT_EQ(app.SetActiveDocument(first.get()), 1);
  // 1 reports a change of active document and 0 none; activating the same document again must not
  // end its own text editing.
  EXPECT_EQ(app.SetActiveDocument(first.get()), 0);
  auto editor = std::make_unique<CTextFrameEditor>(first.get());
  ASSERT_TRUE(editor->BeginEditing());
  // The document takes ownership of the editor below. The plain pointer stays usable because the
  // document keeps the editor after its editing has ended.
  CTextFrameEditor* firstEditor = editor.get();
  first->SetTextEditor(std::move(editor));
  first->SetInputMode(50);

  // The old document's editing is ended with a commit, so typed text is kept. The state word read
  // at that moment says deactivating, and it is back at 0 once the switch is complete.
  EXPECT_EQ(app.SetActiveDocument(second.get()), 1);
  EXPECT_FALSE(firstEditor->IsEditing());
  EXPECT_EQ(firstEditor->GetLastEndCode(), CTextFrameEditor::kEndCommit);
  EXPECT_EQ(firstEditor->GetStateWordAtLastEnd(), CTextFrameEditor::kStateDeactivating);
  EXPECT_EQ(firstEditor->GetStateWord(), 0u);
  EXPECT_EQ(app.GetActiveDocument(), second.get());
  // Clearing the active document answers 0 although it takes effect, so the result cannot be used
  // to confirm it.
  EXPECT_EQ(app.SetActiveDocument(nullptr), 0);
  EXPECT_EQ(app.GetActiveDocument(), nullptr);
}

TEST_F(DravDocTest, DestroyingTheActiveDocumentLeavesNoActiveDocument) {
  DocPtr other = NewDocument();
  DocPtr doc = NewDocument();
  app.SetActiveDocument(other.get());
  auto editor = std::make_unique<CTextFrameEditor>(other.get());
  ASSERT_TRUE(editor->BeginEditing());
  CTextFrameEditor* otherEditor = editor.get();
  other->SetTextEditor(std::move(editor));
  other->SetInputMode(50);
  // Destroying a document that is not active must touch neither the active one nor its running
  // text editing.
  doc.reset();
  EXPECT_EQ(app.GetActiveDocument(), other.get());
  EXPECT_TRUE(otherEditor->IsEditing());
  other.reset();
  EXPECT_EQ(app.GetActiveDocument(), nullptr);
}

TEST_F(DravDocTest, ContinueKeyNoticeIsAnsweredByTheActiveDocumentsTextEditor) {
  DocPtr doc = NewDocument();
  app.SetActiveDocument(doc.get());
  // Without an editor nothing is there to take the key and the answer is 8. Key 6 gets the same
  // answer below while the settings stay as they were, so 8 by itself does not tell that key 8 was
  // accepted.
  EXPECT_EQ(app.SetSelectContinueKey(4), 8);  // no editor yet
  doc->SetTextEditor(std::make_unique<CTextFrameEditor>(doc.get()));
  EXPECT_EQ(app.SetSelectContinueKey(4), 4);
  EXPECT_EQ(doc->GetTextEditor()->GetSelectContinueKey(), 4);
  EXPECT_EQ(app.Settings().continueSelectionKey, 4);
  EXPECT_EQ(app.Settings().otherModifierKey, 8);
  EXPECT_EQ(app.SetSelectContinueKey(6), 8);
  EXPECT_EQ(app.Settings().continueSelectionKey, 4);
  // The two keys change places as a pair: with 8 continuing the selection, 4 becomes the other
  // modifier.
  EXPECT_EQ(app.SetSelectContinueKey(8), 8);
  EXPECT_EQ(app.Settings().otherModifierKey, 4);
}

TEST_F(DravDocTest, StockPrinterInformationAnswersThePrinterLibrary) {
  DocPtr doc = NewDocument();
  EXPECT_EQ(doc->StockPrinterInformation(), kPrinterDialogCancelled);
}

// Records the document's events: (dispid, arguments in call order).
class EventRecorder final : public IDispatch {
 public:
  struct Event {
    DISPID id;
    std::vector<short> args;
  };

  HRESULT QueryInterface(REFIID iid, void** object) override {
    // The events interface has to be answered too, since a connection point asks the sink for its
    // own interface during Advise and refuses a sink that lacks it.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_DDravDocEvents) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  // Counts but never deletes, because the recorder lives on the stack or inside another object. It
  // must be disconnected before that owner ends.
  ULONG Release() override { return --refs_; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    Event e{id, {}};
    // Automation passes arguments last first, so the index runs down to restore the declared
    // order. With two arguments i takes 1 and then 0, and with none the unsigned index never wraps
    // inside the loop.
    for (UINT i = params->cArgs; i-- > 0;) {
      const VARIANT& v = params->rgvarg[i];
      // Long values are narrowed to short, which is enough for the small numbers compared here. A
      // type outside these three is recorded as -1, the same value as VARIANT_TRUE.
      e.args.push_back(v.vt == VT_I2     ? v.iVal
                       : v.vt == VT_I4   ? static_cast<short>(v.lVal)
                       : v.vt == VT_BOOL ? v.boolVal
                                         : short(-1));
    }
    events.push_back(e);
    return S_OK;
  }

  std::vector<Event> events;

 private:
  ULONG refs_ = 1;
};

TEST_F(DravDocTest, SwitchingTheInputModeReportsNewAndLastReportedEditModes) {
  DocPtr doc = NewDocument();
  EXPECT_EQ(doc->GetLastReportedEditMode(), 100);  // type 1
  IConnectionPointContainer* points = nullptr;
  ASSERT_EQ(doc->ExternalQueryInterface(&IID_IConnectionPointContainer,
                                        reinterpret_cast<void**>(&points)),
            S_OK);
  IConnectionPoint* point = nullptr;
  ASSERT_EQ(points->FindConnectionPoint(IID_DDravDocEvents, &point), S_OK);
  EventRecorder sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

  EXPECT_EQ(doc->SetInputMode(4), 1);
  EXPECT_EQ(doc->SetInputMode(2), 1);
  // The modes' guidance comes between; the edit-mode reports in order.
  std::vector<std::vector<short>> reports;
  for (const auto& event : sink.events) {
    if (event.id == CDravDoc::kEventChangeEditMode) reports.push_back(event.args);
  }
  ASSERT_EQ(reports.size(), 2u);
  // The first argument is the new number and the second the one last reported: type 4 is 350 after
  // the initial 100, then type 2 is 101 after 350.
  EXPECT_EQ(reports[0], (std::vector<short>{350, 100}));
  EXPECT_EQ(reports[1], (std::vector<short>{101, 350}));
  EXPECT_EQ(doc->GetLastReportedEditMode(), 101);

  // The recorder is a local, so the connection has to end before the test returns.
  point->Unadvise(cookie);
  point->Release();
  points->Release();
}

TEST_F(DravDocTest, FigureEditExecutionKeepsItsRecordAndSwapsTheEnterAndLeaveCodes) {
  DocPtr doc = NewDocument();
  doc->SetFigureEditExecution(1);
  const FigureEditRecord* record = doc->GetFigureEditRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->zoom, 750);
  doc->SetFigureEditExecution(1);
  // Asking for execution again while it is on keeps the same record, so its contents survive and
  // holders of the pointer stay valid.
  EXPECT_EQ(doc->GetFigureEditRecord(), record);
  EXPECT_TRUE(doc->GetCodeQueue().Contains(0x202009A));
  EXPECT_FALSE(doc->GetCodeQueue().Contains(0x202009B));

  doc->SetFigureEditExecution(0);
  EXPECT_EQ(doc->GetFigureEditRecord(), nullptr);
  EXPECT_EQ(doc->GetFigureEditExecution(), 0);
  // Entering and leaving cancel each other's code, so a view that appears later receives just the
  // last state and not both.
  EXPECT_FALSE(doc->GetCodeQueue().Contains(0x202009A));
  EXPECT_TRUE(doc->GetCodeQueue().Contains(0x202009B));
}

// Connects an event recorder to a document for the life of the object.
class ConnectedRecorder {
 public:
  // The connection point is kept for the disconnect, while the container of points is needed only
  // to find it and is released at once.
  explicit ConnectedRecorder(CDravDoc* doc) {
    IConnectionPointContainer* points = nullptr;
    doc->ExternalQueryInterface(&IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
    points->FindConnectionPoint(IID_DDravDocEvents, &point_);
    points->Release();
    point_->Advise(&sink, &cookie_);
  }
  // Uses the document's connection point, so the recorder has to be declared after the DocPtr:
  // locals end in reverse order, and the sink member still exists while this body runs.
  ~ConnectedRecorder() {
    point_->Unadvise(cookie_);
    point_->Release();
  }
  size_t Count(DISPID id) const {
    return std::count_if(sink.events.begin(), sink.events.end(),
                         [&](const EventRecorder::Event& e) { return e.id == id; });
  }

  EventRecorder sink;

 private:
  IConnectionPoint* point_ = nullptr;
  DWORD cookie_ = 0;
};

// A figure-list record that changes nothing: the save-point marks the
// document's notices leave on the newest group show on it.
class SavePointRecord final : public CUndoRecord {
 public:
  int GetCategory() override { return 62; }
  int Undo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override { return 1; }
  int Redo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override { return 1; }
};

// Makes a closed group of a SavePointRecord, the document's newest.
CUndoRecord* AddSavePointGroup(CDravDoc& doc) {
  CUndoRecord* head = doc.GetUndoManager()->AddRecord(std::make_unique<SavePointRecord>());
  // Closing the group makes it the newest finished one, where the document's notices put their
  // marks. The undo manager owns the record, and the returned pointer is just for reading its
  // flags.
  doc.GetUndoManager()->EndGroup();
  return head;
}

TEST_F(DravDocTest, SavedIsFalseAfterTheFirstChangeAndTrueAgainAfterSavedTrue) {
  DocPtr doc = NewDocument();
  ConnectedRecorder events(doc.get());
  EXPECT_TRUE(doc->GetSaved());
  doc->SetModified();
  // The second change finds the document already marked and fires nothing, hence one edit mark in
  // all.
  doc->SetModified();
  EXPECT_FALSE(doc->GetSaved());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(doc->IsBackedUp());
  EXPECT_EQ(events.Count(CDravDoc::kEventEditMark), 1u);

  CUndoRecord* newest = AddSavePointGroup(*doc);
  ASSERT_NE(newest, nullptr);
  EXPECT_FALSE(newest->HasFlags(CUndoRecord::kRedoReachesSavePoint));
  // Declaring the document saved makes the present state the save point, so redoing the newest
  // group leads back to it.
  doc->PutSaved(true);
  EXPECT_TRUE(doc->GetSaved());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_TRUE(newest->HasFlags(CUndoRecord::kRedoReachesSavePoint));
  doc->SetModified();
  // One mark from before and one from this change: after a save the next change counts as a first
  // one again.
  EXPECT_EQ(events.Count(CDravDoc::kEventEditMark), 2u);
}

TEST_F(DravDocTest, TheActiveDocumentReportsItsSelectionAroundTheSelectionModes) {
  DocPtr doc = NewDocument();
  ConnectedRecorder events(doc.get());
  doc->SetInputMode(23);  // not the active document
  EXPECT_EQ(events.Count(CDravDoc::kEventSelect), 0u);
  app.SetActiveDocument(doc.get());
  struct Case {
    int type;
    bool reported;
  };
  // Entering, staying in and leaving the selection modes report; others not.
  const Case cases[] = {{43, true}, {2, true}, {3, false}, {22, false}, {30, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    // Emptied for each row so that the counts belong to one switch. The rows depend on their
    // order, because each starts from the mode the row before has set.
    events.sink.events.clear();
    doc->SetInputMode(k.type);
    ASSERT_FALSE(events.sink.events.empty());
    EXPECT_EQ(events.Count(CDravDoc::kEventChangeEditMode), 1u);
    EXPECT_EQ(events.Count(CDravDoc::kEventSelect), k.reported ? 1u : 0u);
    if (k.reported) {
      // Select reports the empty selection: no figure, nothing mixed.
      auto select = std::find_if(events.sink.events.begin(), events.sink.events.end(),
                                 [](const auto& e) { return e.id == CDravDoc::kEventSelect; });
      ASSERT_NE(select, events.sink.events.end());
      EXPECT_EQ(select->args, (std::vector<short>{0, 0, 0, 0}));
    }
  }
  EXPECT_EQ(doc->GetNoticeFlags() & CDravDoc::kNoticeSelectionForEditMode, 1u);
}

TEST_F(DravDocTest, ClearingTellsTheContainerOnlyWhenTheActiveViewShowsAPage) {
  DocPtr doc = NewDocument();
  ConnectedRecorder events(doc.get());
  // Neither this call nor the one with a view that shows no page may reach the container; the zero
  // count below covers both.
  doc->ClearModified(false);  // no view
  auto* view = static_cast<CDravView*>(RUNTIME_CLASS(CDravView)->CreateObject());
  ASSERT_TRUE(view->AttachToDocument(doc.get()));
  doc->SetActiveView(view);
  doc->ClearModified(true);  // the view shows no page yet
  EXPECT_EQ(events.sink.events.size(), 0u);
  view->SetShownPage(9);
  doc->ClearModified(true);
  ASSERT_EQ(events.sink.events.size(), 1u);
  EXPECT_EQ(events.sink.events[0].id, CDravDoc::kEventEditMark);
  EXPECT_EQ(events.sink.events[0].args, (std::vector<short>{VARIANT_FALSE}));
  // A deleted view is no longer the active one.
  view->InternalRelease();
  EXPECT_EQ(doc->GetActiveView(), nullptr);
  doc->ClearModified(true);
  EXPECT_EQ(events.sink.events.size(), 1u);
}

TEST_F(DravDocTest, SavedFalseMarksTheEditWithoutSettingTheModifiedFlag) {
  DocPtr doc = NewDocument();
  CUndoRecord* newest = AddSavePointGroup(*doc);
  ASSERT_NE(newest, nullptr);
  doc->PutSaved(true);
  ASSERT_TRUE(newest->HasFlags(CUndoRecord::kRedoReachesSavePoint));
  // Connected only after the save above, so that the single event counted below belongs to
  // PutSaved(false).
  ConnectedRecorder events(doc.get());
  doc->PutSaved(false);
  // Saved and the modified flag are separate states: the document now answers that it is not saved
  // while IsModified stays false. Code that needs one must not test the other.
  EXPECT_FALSE(doc->GetSaved());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_FALSE(doc->IsBackedUp());
  EXPECT_EQ(newest->GetFlags() &
                (CUndoRecord::kUndoReachesSavePoint | CUndoRecord::kRedoReachesSavePoint),
            0u);
  ASSERT_EQ(events.sink.events.size(), 1u);
  EXPECT_EQ(events.sink.events[0].id, CDravDoc::kEventEditMark);
  EXPECT_EQ(events.sink.events[0].args, (std::vector<short>{VARIANT_TRUE}));
}

}  // namespace
