// The reference-figure commands through the document's EC methods: placing
// a reference (2056), dissolving it into a real figure (2064), and
// preparing the selection as a referred figure (2050, 2054).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "RecordBuilders.h"
#include "edit/PlaceReferenceCommand.h"
#include "edit/ReferenceCommands.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "objectmodel/EditSetup.h"
#include "view/EditPane.h"

namespace {

using undotest::Bytes;

// Most of these are compared with what EC returns; kOutsideWorkArea is compared with a raised
// code, and kImageFrameRefused with both, hence the casts to uint32_t. The last one is not an
// error but the number of the question the sink records.
constexpr int32_t kDissolveFailed = 0x2020BC2;
constexpr int32_t kPageFull = 0x2020CAA;
constexpr int32_t kOutsideWorkArea = 0x2020BAE;
constexpr int32_t kPasteFrameRefused = 0x2020D7A;
constexpr int32_t kImageFrameRefused = 0x2020D79;
constexpr int32_t kDeclined = 0x2021255;
constexpr LONG kAskDropPasteFrames = 0x202126B;

FDMRECT ReferenceBounds(const Bytes& r) {
  const uint8_t* at = r.data() + figures::kReferenceBoundsAt;
  return {shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
          shared::ReadI32LE(at + 12)};
}

FDMRECT CompositeBounds(const Bytes& r) {
  const uint8_t* at = r.data() + figures::kCompositeBoundsAt;
  return {shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
          shared::ReadI32LE(at + 12)};
}

class ReferenceCommandsTest : public edittest::EditCommandTest {
 protected:
  // Passed to AppendFigure where the tests otherwise pass the page, so referred figures are
  // numbered apart from the page's own and Count() does not include them.
  static constexpr int16_t kReferredSlot = 0;

  // The base set-up has to run first, because it provides the document used here. The composite is
  // the first figure this fixture puts into the slot, and Place relies on it having number 0.
  void SetUp() override {
    EditCommandTest::SetUp();
    setup = doc->GetEditSetup();
    // Referred figure 0: a composite of a 400 x 200 rectangle outline.
    const Bytes box = edittest::Box(0, 0, 400, 200);
    const Bytes referred = seltest::Composite(doc->GetStore(), 0, {box});
    ASSERT_EQ(doc->AppendFigure(kReferredSlot, const_cast<uint8_t*>(referred.data())), 1);
  }
  // EC 2056 with the edit setup's referred figure, scales and angle.
  int32_t Place(double scaleX, double scaleY) {
    // The method takes no arguments here, so its input has to be in the edit setup before the
    // call. The scales are percentages: 100 keeps the size.
    setup->m_refFigNo = 0;
    setup->m_affineRatioX = scaleX;
    setup->m_affineRatioY = scaleY;
    setup->m_transAngle = 0;
    return EC(2056);
  }
  Bytes PasteFrame() { return undotest::PasteFrameRecord(0); }
  // Reads page 1 of the scratch page set from number 0 up to the first number that cannot be read,
  // so an empty result means that no source was made. The buffer has room for the largest
  // composite; each record is cut to its own size, so no bytes of an earlier, longer one are kept
  // with it.
  std::vector<Bytes> ScratchSource() {
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 0);
    std::vector<Bytes> records;
    Bytes buffer(shared::kMaxCompositeBytes);
    for (int n = 0;; ++n) {
      if (doc->ReadFigureFrom(&scratch, 1, n, buffer.data(), static_cast<int>(buffer.size()),
                              FDM_PART_WHOLE) != 1) {
        break;
      }
      records.emplace_back(buffer.begin(),
                           buffer.begin() + figures::RecordByteSize(doc->GetStore(), buffer.data()));
    }
    return records;
  }

  CEditSetup* setup = nullptr;
};

// A stored scale of 1024 stands for 100 percent. 5000 percent would be 51200, more than a signed
// 16-bit field can hold, and is stored as 30720, which is 30 x 1024 or 3000 percent. The y scale
// of 100 percent shows that only the oversized one is limited.
TEST_F(ReferenceCommandsTest, APlacedScaleOfFiveThousandPercentIsStoredAsThirtyThousandSevenHundredTwenty) {
  ASSERT_EQ(Place(5000, 100), 0);
  ASSERT_EQ(Count(), 1);
  const Bytes reference = RecordAt(0);
  EXPECT_EQ(figures::RecordKindOf(reference.data()), shared::FigureKind::Reference);
  EXPECT_EQ(shared::ReadI16LE(reference.data() + figures::kReferenceScaleXAt), 30720);
  EXPECT_EQ(shared::ReadI16LE(reference.data() + figures::kReferenceScaleYAt), 1024);
  EXPECT_EQ(shared::ReadU16LE(reference.data() + figures::kLengthAt), 42);
}

// Method 2056 centres the placed figure's extent on the visible area.
TEST_F(ReferenceCommandsTest, PlacingCentredPutsTheTransformedExtentsCentreOnThePoint) {
  ASSERT_EQ(Place(200, 100), 0);
  const FDMRECT bounds = ReferenceBounds(RecordAt(0));
  const POINT centre = activePane->GetVisibleCentre();
  // The referred rectangle is 400 x 200: 200 percent makes it 800 wide, 100 percent leaves it 200
  // high. The centre may be off by one unit because coordinates are whole numbers.
  EXPECT_EQ(bounds.right - bounds.left, 800);
  EXPECT_EQ(bounds.bottom - bounds.top, 200);
  EXPECT_NEAR((bounds.left + bounds.right) / 2.0, centre.x, 1.0);
  EXPECT_NEAR((bounds.top + bounds.bottom) / 2.0, centre.y, 1.0);
}

TEST_F(ReferenceCommandsTest, BoundsTheDocumentRejectsRaiseAndNothingIsPlaced) {
  // Built directly because 2056 takes its point from the visible area, while this case needs one
  // far outside the page. Run this way, the error is raised instead of returned.
  CPlaceReferenceCommand command(doc, page, 2000000000, 2000000000, 0, 100, 100, 0);
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCreateCommand(command, 1, 0); }),
            static_cast<uint32_t>(kOutsideWorkArea));
  EXPECT_EQ(Count(), 0);
}

TEST_F(ReferenceCommandsTest, AFullPageTakesNoReference) {
  const Bytes dot = figtest::Point(0, 0);
  // Fills the page up to its limit with one small record appended over and over; each append must
  // succeed, so the refusal below can only come from the reference.
  for (int n = 0; n < 30000; ++n) {
    ASSERT_EQ(doc->AppendFigure(page, const_cast<uint8_t*>(dot.data())), 1);
  }
  EXPECT_EQ(Place(100, 100), kPageFull);
  EXPECT_EQ(Count(), 30000);
}

TEST_F(ReferenceCommandsTest, DissolvingWithoutAReferenceFigureFailsInTheTargetCheck) {
  Append(figtest::Line(0, 0, 100, 0));
  Select({0});
  // The history count is kept to show that a refused dissolve leaves no undo step behind, besides
  // leaving the line as it was.
  const int history = Manager()->GetHistoryCount();
  EXPECT_EQ(EC(2064), kDissolveFailed);
  EXPECT_EQ(RecordAt(0), figtest::Line(0, 0, 100, 0));
  EXPECT_EQ(Manager()->GetHistoryCount(), history);
}

// The reference becomes its referred figure, placed where it showed it,
// on the reference's plane, at its number; undo brings the reference back.
TEST_F(ReferenceCommandsTest, ADissolvedReferenceBecomesItsPlacedReferredFigureOnItsPlane) {
  // The line takes number 0, so the reference is figure 1 and a result put at the wrong number
  // would show.
  Append(figtest::Line(0, 0, 100, 0));
  ASSERT_EQ(Place(200, 50), 0);
  Bytes reference = RecordAt(1);
  // The plane is changed in the stored record after placing, so the plane expected below can only
  // have come from the reference itself.
  reference[figures::kPlaneAt] = 4;
  ASSERT_EQ(doc->ReplaceFigure(page, 1, reference.data()), 1);
  activePane->SetInputPlaneMask(0xF);
  Select({1});

  ASSERT_EQ(EC(2064), 0);

  ASSERT_EQ(Count(), 2);
  const Bytes figure = RecordAt(1);
  ASSERT_EQ(figures::RecordKindOf(figure.data()), shared::FigureKind::Composite);
  EXPECT_EQ(figure[figures::kPlaneAt], 4);
  // The bounds stored in the reference say where it showed the figure, so the composite has to
  // match them to within a unit of rounding. Its size is exact: 400 at 200 percent is 800, 200 at
  // 50 percent is 100.
  const FDMRECT placed = ReferenceBounds(reference);
  const FDMRECT bounds = CompositeBounds(figure);
  EXPECT_NEAR(bounds.left, placed.left, 1);
  EXPECT_NEAR(bounds.top, placed.top, 1);
  EXPECT_NEAR(bounds.right, placed.right, 1);
  EXPECT_NEAR(bounds.bottom, placed.bottom, 1);
  EXPECT_EQ(bounds.right - bounds.left, 800);
  EXPECT_EQ(bounds.bottom - bounds.top, 100);

  Manager()->Undo(0);
  EXPECT_EQ(RecordAt(1), reference);
}

TEST_F(ReferenceCommandsTest, PreparingOnlyPasteFramesIsRefused) {
  Append(PasteFrame());
  Select({0});
  EXPECT_EQ(EC(2050), kPasteFrameRefused);
  // With nothing but paste frames no figure would remain after dropping them, so the refusal comes
  // without a question.
  EXPECT_TRUE(edittest::InquiryMessages(*sink).empty());
}

// Paste frames among other figures: the user is asked; only 5 drops them
// and goes on.
TEST_F(ReferenceCommandsTest, PreparingAsksBeforeDroppingPasteFrames) {
  Append(PasteFrame());
  Append(figtest::Line(100, 100, 300, 100));
  Select({0, 1});
  sink->answer = 6;
  EXPECT_EQ(EC(2050), kDeclined);
  EXPECT_EQ(edittest::InquiryMessages(*sink), std::vector<LONG>{kAskDropPasteFrames});

  // Forgets the first question, so the single entry expected below shows that the second run asked
  // once more.
  sink->Clear();
  Select({0, 1});
  sink->answer = 5;
  ASSERT_EQ(EC(2050), 0);
  EXPECT_EQ(edittest::InquiryMessages(*sink), std::vector<LONG>{kAskDropPasteFrames});
  const std::vector<Bytes> source = ScratchSource();
  ASSERT_EQ(source.size(), 1u);
  EXPECT_EQ(figures::RecordKindOf(source[0].data()), shared::FigureKind::Line);
  // The region's top-left corner lies on the page's.
  EXPECT_EQ(shared::ReadI32LE(source[0].data() + 16), -16384);
  // The line started at (100, 100), so both coordinates were shifted by -16484.
  EXPECT_EQ(shared::ReadI32LE(source[0].data() + 20), -16384);
  EXPECT_EQ(Count(), 2) << "the document keeps its figures";
}

TEST_F(ReferenceCommandsTest, MakingASourceOfAnImageFrameIsRefused) {
  Append(seltest::ImageFrame(0, 0, 100, 100));
  Append(figtest::Line(100, 100, 300, 100));
  // The line alone would be acceptable; one image frame in the selection refuses the whole of it,
  // and nothing reaches the scratch page set.
  Select({0, 1});
  EXPECT_EQ(EC(2054), kImageFrameRefused);
  EXPECT_TRUE(ScratchSource().empty());
}

// Several figures become one composite of them in the scratch page set,
// with the region's top-left on the page's.
TEST_F(ReferenceCommandsTest, MakingASourceBuildsOneCompositeOfTheSelection) {
  Append(figtest::Line(100, 100, 300, 100));
  Append(figtest::Line(100, 200, 300, 200));
  Select({0, 1});
  ASSERT_EQ(EC(2054), 0);
  const std::vector<Bytes> source = ScratchSource();
  ASSERT_EQ(source.size(), 1u);
  ASSERT_EQ(figures::RecordKindOf(source[0].data()), shared::FigureKind::Composite);
  EXPECT_EQ(shared::ReadU16LE(source[0].data() + figures::kCompositeCountAt), 2);
  const FDMRECT bounds = CompositeBounds(source[0]);
  EXPECT_EQ(bounds.left, -16384);
  EXPECT_EQ(bounds.top, -16384);
}

// The palette's form keeps what the referred figure carries besides its
// figures: its data blocks (unless told there is no data) and its
// placement points; without a referred figure the points come from the
// selection, as for 2054.
class UpdateReferenceSourceTest : public ReferenceCommandsTest {
 protected:
  // Number 1, because the base set-up has already put its composite into the slot as number 0.
  static constexpr int kMaster = 1;
  static constexpr int kMacroKey = figures::kFigureMacroKey;

  void SetUp() override {
    ReferenceCommandsTest::SetUp();
    Bytes master = seltest::Composite(doc->GetStore(), 0, {edittest::Box(0, 0, 100, 100)});
    // The data and the fields are written before the append, so the document receives a record
    // that already has them.
    ASSERT_NE(FdmSetFigureData(doc->GetStore(), master.data(), kMacroKey, "Spin", 4), 0);
    const int32_t fields[] = {11, 22, 33, 44};
    // Four 32-bit values at offsets 36, 40, 44 and 48, all different so that swapped or shifted
    // fields would show.
    for (int i = 0; i < 4; ++i) shared::PutI32LE(master.data() + 36 + 4 * i, fields[i]);
    ASSERT_EQ(doc->AppendFigure(kReferredSlot, master.data()), 1);
    Append(figtest::Line(100, 100, 300, 100));
    Append(figtest::Line(100, 200, 300, 200));
    Select({0, 1});
  }
  // Runs the command on the selection and returns the one record it leaves in the scratch page
  // set, or an empty one if there is none. Callers check for that before reading at fixed offsets.
  Bytes Update(int referred, int noData) {
    CUpdateReferenceSourceCommand command(doc, referred, noData);
    EXPECT_EQ(selection->ExecuteCommand(command, nullptr), 1);
    const std::vector<Bytes> source = ScratchSource();
    EXPECT_EQ(source.size(), 1u);
    return source.empty() ? Bytes{} : source[0];
  }
  std::string Macro(const Bytes& record) {
    char text[8] = {};
    // A result below zero counts as no data and gives an empty string, since a negative length
    // must not reach the string constructor.
    const int length = FdmGetFigureData(doc->GetStore(), record.data(), kMacroKey, text, 8);
    return std::string(text, static_cast<size_t>(std::max(length, 0)));
  }
  std::vector<int32_t> Fields(const Bytes& record) {
    std::vector<int32_t> fields;
    for (int i = 0; i < 4; ++i) fields.push_back(shared::ReadI32LE(record.data() + 36 + 4 * i));
    return fields;
  }
};

TEST_F(UpdateReferenceSourceTest, TheReferredFiguresDataAndPlacementPointsAreKept) {
  const Bytes source = Update(kMaster, 0);
  ASSERT_FALSE(source.empty());
  // The referred figure holds one child, so a count of 2 shows that the figures come from the
  // selection while the data and points come from the referred figure.
  EXPECT_EQ(shared::ReadU16LE(source.data() + figures::kCompositeCountAt), 2);
  EXPECT_EQ(Macro(source), "Spin");
  EXPECT_EQ(Fields(source), (std::vector<int32_t>{11, 22, 33, 44}));
}

TEST_F(UpdateReferenceSourceTest, WithoutDataOnlyThePlacementPointsAreKept) {
  const Bytes source = Update(kMaster, 1);
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(Macro(source), "");
  EXPECT_EQ(Fields(source), (std::vector<int32_t>{11, 22, 33, 44}));
}

// Two lines 200 wide, 100 apart: the region and the data extent are one,
// so the reference point is (0, 0) and the origin (200, 100).
TEST_F(UpdateReferenceSourceTest, WithoutAReferredFigureThePointsComeFromTheSelection) {
  // Neither number names a referred figure: -1 is below the range, and the slot holds only 0 and
  // 1.
  for (int referred : {-1, 7}) {
    SCOPED_TRACE(referred);
    const Bytes source = Update(referred, 0);
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(Macro(source), "");
    EXPECT_EQ(Fields(source), (std::vector<int32_t>{200, 100, 0, 0}));
  }
}

TEST_F(UpdateReferenceSourceTest, AnImageFrameCannotBecomePartOfTheReferredFigure) {
  Append(seltest::ImageFrame(0, 0, 100, 100));
  // The two lines of the set-up are 0 and 1, so the image frame is 2. The command is run directly
  // because Update expects it to succeed.
  Select({0, 2});
  CUpdateReferenceSourceCommand command(doc, kMaster, 0);
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }),
            static_cast<uint32_t>(kImageFrameRefused));
  EXPECT_TRUE(ScratchSource().empty());
}

}  // namespace
