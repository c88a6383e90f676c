// The document's state services: page, paper and work-area rectangles, the
// work-space lengths, the last input point, the angle unit, the assist-line
// table and the user-unit conversions of coordinates.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "shell/DocumentUnits.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "objectmodel/PageSetup.h"
#include "FakeScriptObject.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "text/TextFrameEditor.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "commands/CommandMethodContext.h"

namespace {

// Gives the document up through InternalRelease instead of deleting it, so a test's unique_ptr
// ends the way a reference holder does.
struct DocumentStateRelease {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using DocumentStatePtr = std::unique_ptr<CDravDoc, DocumentStateRelease>;

// InitializeData must follow construction before a test uses the document. No view is attached
// here, so these tests exercise the document alone.
DocumentStatePtr NewStateDocument() {
  DocumentStatePtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

// Returns the number of the run-time error that action raises, or 0 when it raises none. The error
// state is cleared so that a provoked error does not reach the next call; an exception of another
// type passes through and fails the test.
uint32_t DocumentStateRaised(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

void ExpectRect(const FDMRECT& r, int32_t l, int32_t t, int32_t rt, int32_t b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

class DocumentStateTest : public ::testing::Test {
 protected:
  void SetUp() override { doc = NewStateDocument(); }
  DocumentStatePtr doc;
};

TEST_F(DocumentStateTest, PagePaperAndWorkAreaRectangles) {
  // A4 with margins left 1000, right 1000, top 400, bottom 400.
  FDMRECT r;
  // There are 40 units to a millimetre and the page's top left corner lies at -16384, so A4 is 210
  // * 40 = 8400 wide and 297 * 40 = 11880 high.
  ExpectRect(*doc->GetPageRect(&r, 0), -16384, -16384, 8400 - 16384, 11880 - 16384);
  // Mode 1 widens the page by its margins: left -16384 - 1000 = -17384, top -16384 - 400 = -16784,
  // and 1000 and 400 more on the right and at the bottom.
  ExpectRect(*doc->GetPageRect(&r, 1), -17384, -16784, 9400 - 16384, 12280 - 16384);
  EXPECT_EQ(doc->GetPageRect(nullptr, 1), nullptr);
  ASSERT_EQ(doc->SetWorkSpaceLengths({10, 20, 30, 40}), 1);
  doc->GetWorkArea(&r);
  // The work area is the paper rectangle pushed out by the four lengths: -17384 - 10, -16784 - 20,
  // 9400 + 30 and 12280 + 40.
  ExpectRect(r, -17394, -16804, 9430 - 16384, 12320 - 16384);
  EXPECT_EQ(doc->IsPointInWorkArea({-17394, -16804}), 1);  // borders included
  // One unit left of the border is already outside, although y lies well within.
  EXPECT_EQ(doc->IsPointInWorkArea({-17395, 0}), 0);
}

// The default paper of 48000 x 48000 units is longer than a 16-bit length:
// the page and the paper around it keep their whole size.
TEST_F(DocumentStateTest, TheDefaultPaperGivesRectanglesOfItsWholeSize) {
  CPageSetup* setup = doc->GetPageSetup();
  ASSERT_NE(setup, nullptr);
  setup->SetDefaultPaper();
  EXPECT_EQ(doc->GetPageWidth(), 48000);
  EXPECT_EQ(doc->GetPageHeight(), 48000);
  FDMRECT r;
  ExpectRect(*doc->GetPageRect(&r, 0), -16384, -16384, 48000 - 16384, 48000 - 16384);
  // The same margins as on A4 are added: 48000 + 1000 to the right and 48000 + 400 below.
  ExpectRect(*doc->GetPageRect(&r, CDravDoc::kPaperRectMode), -17384, -16784, 49000 - 16384,
             48400 - 16384);
}

TEST_F(DocumentStateTest, AWorkSpaceLengthOutOfRangeChangesNoneAndNotesNothing) {
  ASSERT_EQ(doc->SetWorkSpaceLengths({1, 2, 3, 4}), 1);
  EXPECT_TRUE(doc->IsEditMarkLatched());
  EXPECT_FALSE(doc->IsModified());  // noted as a change, not as a figure change
  // Drops the mark left by the accepted call, so that the check after the refused calls can only
  // see a mark they set themselves.
  doc->ClearModified(true);
  // One bad length refuses all four: 5, 6 and 8 are in range but must not be stored either.
  EXPECT_EQ(doc->SetWorkSpaceLengths({5, 6, 48001, 8}), 0);
  EXPECT_EQ(doc->SetWorkSpaceLengths({-1, 6, 7, 8}), 0);
  EXPECT_EQ(doc->SetWorkSpaceBottomLength(48001), 0);
  FDMRECT lengths;
  doc->GetWorkSpaceLengths(&lengths);
  ExpectRect(lengths, 1, 2, 3, 4);
  EXPECT_FALSE(doc->IsEditMarkLatched());
  // 48000 is the largest length accepted, and setting one side leaves the others as they were.
  EXPECT_EQ(doc->SetWorkSpaceRightLength(48000), 1);
  EXPECT_EQ(doc->GetWorkSpaceRightLength(), 48000);
  EXPECT_EQ(doc->GetWorkSpaceLeftLength(), 1);
}

// A rectangle may be given with its sides swapped. It is put in order before the comparison,
// otherwise the second case would not count as inside.
TEST_F(DocumentStateTest, RectanglesAreClassifiedNormalisedAgainstTheWorkArea) {
  // The work area is the paper rectangle (-17384, -16784, -6984, -4104).
  struct Case {
    FDMRECT rect;
    int expected;
  } cases[] = {
      {{-16000, -16000, -15000, -15000}, kRectInsideWorkArea},
      {{-15000, -15000, -16000, -16000}, kRectInsideWorkArea},  // given right to left
      {{-30000, -16000, -16000, -15000}, kRectCrossesWorkArea},
      {{-30000, -30000, -29000, -29000}, kRectOutsideWorkArea},
  };
  for (const Case& c : cases) EXPECT_EQ(doc->ClassifyRectInWorkArea(c.rect), c.expected);

  // The header keeps its bounds by axis, left and right before top and bottom, starting at offset
  // 6. Left and right are swapped here: in order they run from -30000 to -15000 and so cross the
  // work area's left edge at -17384.
  uint8_t header[22] = {};
  shared::PutI32LE(header + 6, -15000);   // left
  shared::PutI32LE(header + 10, -30000);  // right
  shared::PutI32LE(header + 14, -16000);  // top
  shared::PutI32LE(header + 18, -15000);  // bottom
  EXPECT_EQ(doc->ClassifyBoundsInWorkArea(header), kRectCrossesWorkArea);
}

TEST_F(DocumentStateTest, CurrentXAndYAreTheLastPointInUserUnits) {
  FDMPOINT p;
  doc->GetLastPoint(&p);
  // A fresh document's last point is the page's top left corner.
  EXPECT_EQ(p.x, -16384);
  EXPECT_EQ(p.y, -16384);
  EXPECT_EQ(doc->GetLastPoint(nullptr), nullptr);
  // With the origin at zero, user coordinates count from the page corner, so the expected values
  // need only the factor of 40.
  doc->Coordinates().originX = doc->Coordinates().originY = 0;
  doc->PutCurrentX(10.0);  // millimetres
  doc->PutCurrentY(2.5);
  doc->GetLastPoint(&p);
  // 10 mm * 40 = 400 units, and 2.5 mm * 40 = 100 units below.
  EXPECT_EQ(p.x, -16384 + 400);
  EXPECT_EQ(p.y, -16384 + 100);
  EXPECT_DOUBLE_EQ(doc->GetCurrentX(), 10.0);
  // 6e7 mm would be 2.4e9 units, more than a signed 32-bit coordinate holds. The error must come
  // before the store, so the last point keeps its x.
  EXPECT_EQ(DocumentStateRaised([&] { doc->PutCurrentX(6e7); }), 0x2020BAEu);
  doc->GetLastPoint(&p);
  EXPECT_EQ(p.x, -16384 + 400);
}

TEST_F(DocumentStateTest, AngleUnitTakesOneToFourOnly) {
  EXPECT_EQ(doc->GetAngleUnit(), 1);
  doc->SetAngleUnit(3);
  // Values outside the range are dropped without an error, and the unit set before stays.
  for (int bad : {0, 5, -1}) doc->SetAngleUnit(bad);
  EXPECT_EQ(doc->GetAngleUnit(), 3);
}

// A raw 112-byte assist line: the name from offset 0, the two defining values at 76 and 80, and
// the form at 92. The zeroed bytes end the name; its length is not checked, so it has to stay
// short of the fields from offset 52 on.
struct AssistLineRecord {
  uint8_t bytes[112] = {};
  AssistLineRecord(const char16_t* name, uint16_t form, int32_t first, int32_t second) {
    for (int i = 0; name[i]; ++i) shared::PutU16LE(bytes + 2 * i, name[i]);
    shared::PutU16LE(bytes + 92, form);
    shared::PutI32LE(bytes + 76, first);
    shared::PutI32LE(bytes + 80, second);
  }
};

// With form 0 the line depends on both values, so a zero in either one is refused and the table
// stays empty. With form 1 the same zero is accepted.
TEST_F(DocumentStateTest, ARecordRelyingOnAZeroLengthIsRefusedWith0x2020BE9) {
  const AssistLineRecord zeroSecond(u"a", 0, 100, 0);
  EXPECT_EQ(DocumentStateRaised([&] { doc->AddAssistLine(zeroSecond.bytes, 0); }), 0x2020BE9u);
  const AssistLineRecord zeroFirst(u"a", 0, 0, 100);
  EXPECT_EQ(DocumentStateRaised([&] { doc->AddAssistLine(zeroFirst.bytes, 0); }), 0x2020BE9u);
  EXPECT_EQ(doc->GetAssistLineCount(), 0u);
  const AssistLineRecord formed(u"a", 1, 100, 0);
  EXPECT_EQ(DocumentStateRaised([&] { doc->AddAssistLine(formed.bytes, 0); }), 0u);
  EXPECT_EQ(doc->GetAssistLineCount(), 1u);
}

TEST_F(DocumentStateTest, AddedRecordsGetTheAxisFlagsAndANormalisedRectangle) {
  doc->Coordinates().yReversed = true;
  AssistLineRecord record(u"guide", 1, 0, 0);
  shared::PutU16LE(record.bytes + 52, 1);
  // Both pairs are given in reverse, so storing has to swap 50 with 10 and 60 with 20.
  const int32_t rect[] = {50, 60, 10, 20};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(record.bytes + 56 + 4 * i, rect[i]);
  doc->AddAssistLine(record.bytes, 1);
  EXPECT_TRUE(doc->IsEditMarkLatched());  // a redrawn addition is noted as a change

  uint8_t read[112];
  int32_t index = -1;
  ASSERT_EQ(doc->FindAssistLineByName(read, &index, u"guide"), 1);
  EXPECT_EQ(index, 0);
  // Offsets 94 and 96 take the document's x and y axis directions at the time of adding; only y is
  // reversed here.
  EXPECT_EQ(shared::ReadU16LE(read + 94), 0);
  EXPECT_EQ(shared::ReadU16LE(read + 96), 1);
  const int32_t normal[] = {10, 20, 50, 60};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shared::ReadI32LE(read + 56 + 4 * i), normal[i]);
  EXPECT_EQ(doc->FindAssistLineByName(read, &index, u"guid"), 0);  // exact names only
  // The table holds one record, so index 1 is the first one past its end.
  EXPECT_EQ(doc->ReadAssistLine(read, 1), 0);
  EXPECT_EQ(doc->ReadAssistLine(read, 0), 1);
}

TEST_F(DocumentStateTest, The33rdAssistLineIsIgnoredWithoutAnErrorAndTheTableKeeps32) {
  // Names need not be unique: 31 records share one name. Only the last differs, so that its lookup
  // can prove index 31.
  for (int i = 0; i < 32; ++i) {
    const AssistLineRecord record(i == 31 ? u"last" : u"line", 1, 0, 0);
    ASSERT_EQ(doc->AddAssistLine(record.bytes, 0), 1);
  }
  const AssistLineRecord extra(u"extra", 1, 0, 0);
  // Starts at -1 so that the 0 checked below is known to come from the call and not from a skipped
  // assignment.
  int added = -1;
  EXPECT_EQ(DocumentStateRaised([&] { added = doc->AddAssistLine(extra.bytes, 0); }), 0u);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(doc->GetAssistLineCount(), 32u);
  uint8_t read[112];
  int32_t index = -1;
  EXPECT_EQ(doc->FindAssistLineByName(read, &index, u"extra"), 0);
  ASSERT_EQ(doc->FindAssistLineByName(read, &index, u"last"), 1);
  EXPECT_EQ(index, 31);
  // Every page shows the 32 lines; the ignored one changed nothing.
  EXPECT_EQ(doc->GetPagePlaneSettings()[0].assistLineMask, 0xFFFFFFFFu);
}

TEST_F(DocumentStateTest, ARelativeRecordOf10MillimetresMoves400FromTheBase) {
  doc->SetRelativeBase({1000, 2000});
  CoordinateRecord record;
  record.flags = CoordinateRecord::kRelative | CoordinateRecord::kValid;
  record.x = 10;
  record.y = -2.5;
  // The offsets are converted and added to the base, not to the origin: 1000 + 10 * 40 = 1400 and
  // 2000 - 2.5 * 40 = 1900.
  FDMPOINT p = doc->CoordinateRecordToPoint(record);
  EXPECT_EQ(p.x, 1400);
  EXPECT_EQ(p.y, 1900);
  // A reversed axis turns a relative offset.
  doc->Coordinates().xReversed = true;
  // The offset is subtracted now: 1000 - 400 = 600.
  EXPECT_EQ(doc->CoordinateRecordToPoint(record).x, 600);
}

TEST_F(DocumentStateTest, PolarAndAbsoluteRecords) {
  // Puts user zero on the page corner, so that 5 mm and 1 mm become 200 and 40 units from it.
  doc->Coordinates().originX = doc->Coordinates().originY = 0;
  CoordinateRecord record;
  record.flags = CoordinateRecord::kValid;
  record.x = 5;
  record.y = 1;
  FDMPOINT p = doc->CoordinateRecordToPoint(record);
  EXPECT_EQ(p.x, -16384 + 200);
  EXPECT_EQ(p.y, -16384 + 40);
  // Polar, degrees: radius 10 at 90 degrees is (0, 10).
  record.flags |= CoordinateRecord::kPolar;
  // In a polar record x holds the radius and y the angle.
  record.x = 10;
  record.y = 90;
  p = doc->CoordinateRecordToPoint(record);
  EXPECT_EQ(p.x, -16384);
  EXPECT_EQ(p.y, -16384 + 400);
}

// Points take the origin and the page edge into account when one side is the internal unit, while
// lengths are only scaled. An inch is 25.4 * 40 = 1016 units.
TEST_F(DocumentStateTest, PointAndLengthConversionsBetweenUnits) {
  doc->Coordinates().originX = 400;  // 10 mm from the page's left edge
  constexpr int mm = 0, inch = 1;
  EXPECT_DOUBLE_EQ(doc->ConvertUnit_PointX(1, inch, mm), 25.4);
  // Taking off the page edge and the origin leaves 1016 units, which is one inch.
  EXPECT_DOUBLE_EQ(doc->ConvertUnit_PointX(-16384 + 400 + 1016, CDravDoc::kInternalUnit, inch), 1);
  // 800 units from the page edge are 400 from the origin, which gives 10 mm.
  EXPECT_DOUBLE_EQ(doc->ConvertUnit_PointX(-16384 + 800, CDravDoc::kInternalUnit, mm), 10);
  EXPECT_DOUBLE_EQ(doc->ConvertUnit_PointX(1, inch, CDravDoc::kInternalUnit), -16384 + 400 + 1016);
  // Equal units return the value as it is; neither the origin nor the page edge is applied.
  EXPECT_DOUBLE_EQ(doc->ConvertUnit_PointX(123, CDravDoc::kInternalUnit, CDravDoc::kInternalUnit),
                   123);
  // Reversing the axis must not turn the sign of a length: 2 inches stay +2032 units, and 2032 /
  // 40 = 50.8 mm.
  doc->Coordinates().yReversed = true;
  EXPECT_DOUBLE_EQ(doc->ConvertUnit_LengthY(2, inch, CDravDoc::kInternalUnit), 2032);
  EXPECT_DOUBLE_EQ(doc->ConvertUnit_LengthY(2032, CDravDoc::kInternalUnit, mm), 50.8);
  EXPECT_EQ(doc->LengthToInternalX(0.5), 20);
}

}  // namespace

namespace {

TEST(CoordinateObject, PropertiesAreReadInOrderAndAMissingOneStopsTheReading) {
  testsupport::HostCallsObject object;
  // The fake object maps each name to an id and each id to a value, and records its calls, so the
  // order of reading can be checked.
  object.members = {{u"IsRelative", 1}, {u"IsPolar", 2}, {u"Is3D", 3},
                    {u"X", 4},          {u"Y", 5},       {u"Z", 6}};
  object.values = {{1, 1}, {2, 0}, {3, 1}, {4, 2.5}, {5, -1.5}, {6, 7}};
  CoordinateRecord record;
  ASSERT_TRUE(ReadCoordinateObject(&object, &record));
  // IsPolar is 0 and sets no flag. kValid and kHasZ match no property of their own; the reader
  // adds them once the values have been read.
  EXPECT_EQ(record.flags, CoordinateRecord::kRelative | CoordinateRecord::k3D |
                              CoordinateRecord::kValid | CoordinateRecord::kHasZ);
  EXPECT_EQ(record.x, 2.5);
  EXPECT_EQ(record.y, -1.5);
  EXPECT_EQ(record.z, 7);
  ASSERT_EQ(object.invocations.size(), 6u);
  // The ids were given in the expected order of reading, so the call at position id - 1 must carry
  // that id.
  for (LONG id = 1; id <= 6; ++id) EXPECT_EQ(object.invocations[id - 1].id, id);

  // The object still says it is 3D, so the missing Z makes the reading fail.
  object.members.erase(u"Z");
  EXPECT_FALSE(ReadCoordinateObject(&object, &record));
  object.values[3] = 0;  // not 3D: Z is not asked for
  EXPECT_TRUE(ReadCoordinateObject(&object, &record));
  object.members.erase(u"Y");
  EXPECT_FALSE(ReadCoordinateObject(&object, &record));
}

}  // namespace

namespace {

// The figure is 399996 divided by the units in one scale unit, scale * 40. Its digit count is
// capped at 4, as the case with 6 digits shows. In the other three cases digits and places add up
// to 5.
TEST(DocumentUnits, ScaleFigureDigitsAndPlaces) {
  struct Case {
    double scale;
    int digits, places;
  } cases[] = {
      {1, 4, 1},      // 399996 / 40 = 9999
      {0.025, 4, 0},  // 399996 has 6 digits
      {100, 2, 3},    // 399996 / 4000 = 99
      {25.4, 3, 2},   // 399996 / 1016 = 393
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    int digits = -1, places = -1;
    ASSERT_TRUE(CalcScaleFigure(c.scale, &digits, &places));
    EXPECT_EQ(digits, c.digits);
    EXPECT_EQ(places, c.places);
  }
  // The presets of 7 show that a refused call leaves the results alone. 0.02 and 100.5 lie just
  // outside the scales 0.025 and 100 accepted above.
  int digits = 7, places = 7;
  EXPECT_FALSE(CalcScaleFigure(0.02, &digits, &places));
  EXPECT_FALSE(CalcScaleFigure(100.5, &digits, &places));
  // Both results are required; when one pointer is null the other result is not written either.
  EXPECT_FALSE(CalcScaleFigure(1, &digits, nullptr));
  EXPECT_EQ(digits, 7);
}

TEST(DocumentUnits, PageMillimetresCountFromThePageEdge) {
  EXPECT_DOUBLE_EQ(PageMillimetres(-16384), 0);
  EXPECT_DOUBLE_EQ(PageMillimetres(-16384 + 400), 10);
  // One unit is 1/40 mm = 0.025 mm, and a position before the page edge comes out negative.
  EXPECT_DOUBLE_EQ(PageMillimetres(-16385), -0.025);
}

TEST_F(DocumentStateTest, UserValuesRoundByModeWithTheDocumentsDecimalsByDefault) {
  // The decimals argument -1 stands for this entry, so the first three calls round to one place.
  doc->Coordinates().digits[CDravDoc::kDefaultDecimalsIndex] = 1;
  // Mode 0 rounds to the nearest value with the half going up, mode 1 rounds down and mode 2
  // rounds up, so that even 1.21 becomes 1.3. Modes 3 and 7 return the value unrounded.
  EXPECT_DOUBLE_EQ(doc->RoundUserUnitValue(1.25, 0, -1), 1.3);
  EXPECT_DOUBLE_EQ(doc->RoundUserUnitValue(1.25, 1, -1), 1.2);
  EXPECT_DOUBLE_EQ(doc->RoundUserUnitValue(1.21, 2, -1), 1.3);
  EXPECT_DOUBLE_EQ(doc->RoundUserUnitValue(1.2345, 0, 2), 1.23);
  EXPECT_DOUBLE_EQ(doc->RoundUserUnitValue(1.2345, 3, 2), 1.2345);
  EXPECT_DOUBLE_EQ(doc->RoundUserUnitValue(1.2345, 7, 2), 1.2345);
}

}  // namespace

namespace {

TEST_F(DocumentStateTest, DraftModeTakesZeroOrOneOnly) {
  EXPECT_EQ(doc->GetDraftMode(), 0);
  EXPECT_EQ(doc->SetDraftMode(1), 1);
  // 65536 has 16 zero low bits; if it were narrowed to 16 bits before the check, it would pass as
  // 0.
  for (int bad : {2, -1, 65536}) EXPECT_EQ(doc->SetDraftMode(bad), 0);
  EXPECT_EQ(doc->GetDraftMode(), 1);
  EXPECT_EQ(doc->SetDraftMode(0), 1);
  EXPECT_EQ(doc->GetDraftMode(), 0);
}

}  // namespace

namespace {

TEST_F(DocumentStateTest, EndingTextEditingActsOnlyOnAnOpenFrameInMode50) {
  // The document owns the editor, so the plain pointer taken next stays good for as long as the
  // document keeps it.
  doc->SetTextEditor(std::make_unique<CTextFrameEditor>(doc.get()));
  CTextFrameEditor* editor = doc->GetTextEditor();
  ASSERT_TRUE(editor->BeginEditing());
  // An open frame is not enough: outside mode 50 the call returns 0 and leaves the frame open.
  EXPECT_EQ(doc->EndTextEditing(true), 0);  // not in text-frame editing
  EXPECT_TRUE(editor->IsEditing());

  doc->SetInputMode(50);
  EXPECT_EQ(doc->EndTextEditing(true), 1);
  EXPECT_EQ(editor->GetLastEndCode(), CTextFrameEditor::kEndCommit);
  EXPECT_EQ(doc->EndTextEditing(true), 0);  // no frame open any more
  ASSERT_TRUE(editor->BeginEditing());
  // The argument chooses the end code: true commits, while false reports an end caused by another
  // operation.
  EXPECT_EQ(doc->EndTextEditing(false), 1);
  EXPECT_EQ(editor->GetLastEndCode(), CTextFrameEditor::kEndByOtherOperation);
}

}  // namespace

namespace {

// The cursor's display count, read without changing it.
int CursorDisplayCount() {
  // ShowCursor returns the count after its change, so raising it once and subtracting 1 gives the
  // old count. The second call takes the raise back.
  const int count = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  return count;
}

TEST_F(DocumentStateTest, FinishingAMacroWithoutACommandContextDoesNothing) {
  CSelectionManager* selection = doc->GetSelectionManager();
  // Hides the selection and the cursor first, so that any showing done by the call would be
  // noticed.
  selection->HideSelection();
  const int cursor = ShowCursor(FALSE);
  doc->FinishMacroExecution();
  EXPECT_FALSE(selection->GetSelectionOverlay()->IsShown());
  EXPECT_EQ(CursorDisplayCount(), cursor);
  // The display count outlives the test, so the hiding above has to be balanced.
  ShowCursor(TRUE);
}

TEST_F(DocumentStateTest, FinishingAMacroEndsItsStepAndShowsSelectionAndCursorAgain) {
  CSelectionManager* selection = doc->GetSelectionManager();
  auto owned = std::make_unique<CommandMethodContext>(selection);
  // Ownership moves to the document below; this pointer is kept to look at the context afterwards.
  CommandMethodContext* context = owned.get();
  doc->SetCommandContext(std::move(owned));
  // Builds the state of a macro stopped in mid-step: both markers set, a step pending, and the
  // selection and the cursor hidden.
  context->SetRunningMarkers(1, 1);
  context->SetState(CommandMethodContext::kStatePendingStep);
  context->SetSelectionDisplay(false);
  // Taken before the cursor is hidden, so finishing must raise the count by exactly one to reach
  // it again.
  const int shown = CursorDisplayCount();
  ShowCursor(FALSE);

  doc->FinishMacroExecution();
  EXPECT_EQ(context->GetRunningMethodMarker(), 0);
  EXPECT_EQ(context->GetRunningMacroMarker(), 0);
  EXPECT_EQ(context->GetState(), CommandMethodContext::kStateIdle);
  EXPECT_EQ(context->GetEndedStepCount(), 1);
  EXPECT_EQ(CommandMethodContext::GetSelectionDisplayFlag(), 1);
  EXPECT_EQ(CursorDisplayCount(), shown);

  // A shown cursor is not counted up.
  doc->FinishMacroExecution();
  EXPECT_EQ(CursorDisplayCount(), shown);
  // The state is idle after the first call, so no second step is ended.
  EXPECT_EQ(context->GetEndedStepCount(), 1);
}

TEST_F(DocumentStateTest, CommittingOnDeactivationSetsStateBitOneForTheCallOnly) {
  doc->SetTextEditor(std::make_unique<CTextFrameEditor>(doc.get()));
  CTextFrameEditor* editor = doc->GetTextEditor();
  ASSERT_TRUE(editor->BeginEditing());
  doc->CommitTextEditingOnDeactivate();
  EXPECT_TRUE(editor->IsEditing());  // not mode 50
  doc->SetInputMode(50);

  // The words cover the bit both clear and already set. The old word has to be put back whole;
  // merely clearing the bit afterwards would lose it from 0x7.
  for (uint32_t before : {0u, 0x2u, 0x5u, 0x7u}) {
    SCOPED_TRACE(before);
    // Each commit closes the frame, so every round opens it again.
    ASSERT_TRUE(editor->BeginEditing());
    editor->SetStateWord(before);
    doc->CommitTextEditingOnDeactivate();
    EXPECT_FALSE(editor->IsEditing());
    EXPECT_EQ(editor->GetLastEndCode(), CTextFrameEditor::kEndCommit);
    EXPECT_EQ(editor->GetStateWordAtLastEnd(), before | CTextFrameEditor::kStateDeactivating);
    EXPECT_EQ(editor->GetStateWord(), before);
  }
  // A further end would record a word built from 0, so the 0x7 left from the last round proves
  // that none took place.
  editor->SetStateWord(0);
  doc->CommitTextEditingOnDeactivate();  // no frame open: nothing ends
  EXPECT_EQ(editor->GetStateWordAtLastEnd(), 0x7u);
}

}  // namespace
