// The placement modes: parts (66) and reference figures (67) follow the
// cursor with a preview whose hot spot the edit setup's transform moved,
// and are placed by a click; Ctrl keeps the preview for more copies, a
// refused transform ends the mode before anything is placed.
#include <gtest/gtest.h>

#include <vector>

#include "ClickModeFixture.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "interaction/CommandPreviewOverlay.h"
#include "interaction/PlacementModes.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"

namespace {

using seltest::Bytes;

constexpr int16_t kReferencePage = 0;
constexpr int kScratchPage = 1;
constexpr uint32_t kRefused = 0x2020BC2;
constexpr LONG kPlacementGuidance = 3;
constexpr LONG kPlacementOperationGuidance = 58;
// A quarter turn in the records' 1/64 degree.
constexpr uint16_t kQuarterTurn = 5760;

class PlacementModesTest : public clickmode::ClickModeTest {
 protected:
  void SetUp() override {
    ClickModeTest::SetUp();
    keptMouseCentre = setup->m_partsMouseCenter;
    keptReferred = setup->m_refFigNo;
    setup->m_affineRatioX = 100;
    setup->m_affineRatioY = 100;
    setup->m_transAngle = 0;
    // Reference figure 0: a 400 x 200 rectangle at (1000, 2000) whose hot
    // spot lies 100, 50 into its box and whose centre 200, 100.
    Bytes referred = seltest::Composite(
        doc->GetStore(), 0,
        {seltest::Polyline({{1000, 2000}, {1400, 2000}, {1400, 2200}, {1000, 2200}, {1000, 2000}})});
    shared::PutI32LE(referred.data() + figures::kCompositeWidthAt, 100);
    shared::PutI32LE(referred.data() + figures::kCompositeHeightAt, 50);
    shared::PutI32LE(referred.data() + figures::kCompositeReferenceXAt, 200);
    shared::PutI32LE(referred.data() + figures::kCompositeReferenceYAt, 100);
    ASSERT_EQ(doc->AppendFigure(kReferencePage, referred.data()), 1);
    setup->m_refFigNo = 0;
  }
  void TearDown() override {
    setup->m_partsMouseCenter = keptMouseCentre;
    setup->m_refFigNo = keptReferred;
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 1);
    while (doc->GetFigureCount(kReferencePage) > 0) doc->DeleteFigure(kReferencePage, 0);
    ClickModeTest::TearDown();
  }
  // The scratch page holds one line from (1000, 500) to (3000, 500).
  void PutPartOnScratch() {
    shared::PageSetRecord scratch{};
    ASSERT_NE(doc->GetScratchPageSet(&scratch, 1), nullptr);
    Bytes line = figtest::Line(1000, 500, 3000, 500);
    ASSERT_EQ(doc->AppendFigureTo(&scratch, kScratchPage, line.data()), 1);
  }
  // The first figure the preview shows, as it stands now.
  const uint8_t* PreviewRecord(CPlacementPreviewMode* mode) {
    auto* preview = dynamic_cast<CCommandPreviewOverlay*>(mode->GetPreview());
    EXPECT_NE(preview, nullptr);
    if (!preview || preview->GetEntryCount() == 0) return nullptr;
    return preview->GetEntryFigure(0)->GetRecord();
  }
  // A point well inside the work area, where references may be placed.
  FDMPOINT WorkCentre() const {
    FDMRECT area{};
    doc->GetWorkArea(&area);
    return FDMPOINT{area.left / 2 + area.right / 2, area.top / 2 + area.bottom / 2};
  }
  Bytes PlacedRecord(int n) {
    Bytes record(figures::kReferenceBytes);
    EXPECT_GT(doc->ReadFigure(page, n, record.data(), static_cast<int>(record.size()),
                              FDM_PART_WHOLE),
              0);
    return record;
  }

  POINT keptMouseCentre{};
  int32_t keptReferred = 0;
};

TEST_F(PlacementModesTest, TheMethodsStartThePlacementModesWithTheirGuidance) {
  PutPartOnScratch();
  struct Case {
    int16_t number;
    int type;
  };
  for (const Case c : {Case{2053, 66}, Case{2057, 67}}) {
    SCOPED_TRACE(c.number);
    sink->Clear();
    ASSERT_EQ(doc->RunCommandGroup2000(c.number, nullptr), 1);
    EXPECT_EQ(doc->GetInputModeType(), c.type);
    auto* mode = dynamic_cast<CPlacementPreviewMode*>(doc->GetCurrentMode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(c.type == 66, dynamic_cast<CPlacePartsMode*>(mode) != nullptr);
    EXPECT_TRUE(mode->HasPreview());
    EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), kPlacementGuidance);
    EXPECT_EQ(LastArg(clickmode::kOperationGuidanceEvent), kPlacementOperationGuidance);
    sink->Clear();
    ASSERT_EQ(doc->SetInputMode(1), 1);
    EXPECT_EQ(Args(clickmode::kGuidanceEvent).front(), 0) << "the end clears the guidance";
    EXPECT_EQ(Args(clickmode::kOperationGuidanceEvent).front(), 0);
  }
}

// The hot spot turns and scales about the centre (0, 0): x = sx/100 (cos dx
// - sin dy), y = sy/100 (cos dy + sin dx), truncated.
TEST_F(PlacementModesTest, TheHotSpotIsTransformedAboutTheCentreAndWrittenBack) {
  PutPartOnScratch();
  struct Case {
    double ratioX;
    double ratioY;
    uint16_t angle;
    POINT expected;
  };
  const Case cases[] = {{100, 100, 0, {1000, 500}},
                        {200, 50, 0, {2000, 250}},
                        {100, 100, kQuarterTurn, {-500, 1000}},
                        {150, 100, kQuarterTurn, {-750, 1000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ratioX << " " << c.ratioY << " " << c.angle);
    setup->m_partsMouseCenter = POINT{1000, 500};
    setup->m_partsAffineCenter = POINT{0, 0};
    setup->m_affineRatioX = c.ratioX;
    setup->m_affineRatioY = c.ratioY;
    setup->m_transAngle = c.angle;
    ASSERT_NE(Start<CPlacePartsMode>(66), nullptr);
    EXPECT_EQ(setup->m_partsMouseCenter.x, c.expected.x);
    EXPECT_EQ(setup->m_partsMouseCenter.y, c.expected.y);
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

// The part's line starts at the hot spot: the preview puts its start under
// the cursor; with Shift the cursor keeps to 45-degree lines from the last
// placed point (here the document's last input point).
TEST_F(PlacementModesTest, ThePreviewFollowsTheCursorAndShiftKeepsItOnDiagonals) {
  PutPartOnScratch();
  setup->m_partsMouseCenter = POINT{1000, 500};
  doc->SetLastPoint(FDMPOINT{0, 0});
  auto* mode = Start<CPlacePartsMode>(66);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetLastPlacedPoint().x, 0);
  struct Case {
    UINT keys;
    FDMPOINT cursor;
    FDMPOINT start;
  };
  const Case cases[] = {{0, {5000, 6000}, {5000, 6000}},
                        {clickmode::kShift, {4000, 3700}, {4000, 4000}},
                        {clickmode::kShift, {4000, 300}, {4000, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
    EXPECT_EQ(mode->OnMouseMove(c.keys, page, c.cursor.x, c.cursor.y), 1);
    const uint8_t* line = PreviewRecord(mode);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(shared::ReadI32LE(line + 16), c.start.x);
    EXPECT_EQ(shared::ReadI32LE(line + 20), c.start.y);
    EXPECT_EQ(shared::ReadI32LE(line + 24), c.start.x + 2000);
  }
  EXPECT_EQ(doc->GetFigureCount(page), 0) << "the preview places nothing";
}

// A plain click places one reference to the setup's figure in one undo
// step, asks for the select mode and tells the host; the reference mode
// posts no parts notice.
TEST_F(PlacementModesTest, APlainClickPlacesAReferenceAndEndsTheMode) {
  SetHostNotifyMode(true);
  auto* mode = Start<CPlaceReferenceMode>(67);
  ASSERT_NE(mode, nullptr);
  TakeViewCommands();
  TakeHostNotices();
  const int history = doc->GetUndoManager()->GetHistoryCount();
  const FDMPOINT at = WorkCentre();
  Click(mode, at.x, at.y);
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  const Bytes placed = PlacedRecord(0);
  EXPECT_EQ(figures::RecordKindOf(placed.data()), shared::FigureKind::Reference);
  EXPECT_EQ(shared::ReadU16LE(placed.data() + figures::kReferenceSourceAt), 0);
  EXPECT_EQ(shared::ReadI32LE(placed.data() + figures::kReferenceBoundsAt), at.x);
  EXPECT_EQ(shared::ReadI32LE(placed.data() + figures::kReferenceBoundsAt + 4), at.y);
  EXPECT_EQ(doc->GetUndoManager()->GetHistoryCount(), history + 1);
  EXPECT_TRUE(mode->IsEnded());
  EXPECT_FALSE(mode->HasPreview());
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{clickmode::kBackToSelect});
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
}

TEST_F(PlacementModesTest, ACtrlClickPlacesACopyAndKeepsThePreview) {
  auto* mode = Start<CPlaceReferenceMode>(67);
  ASSERT_NE(mode, nullptr);
  TakeViewCommands();
  const FDMPOINT at = WorkCentre();
  Click(mode, at.x, at.y, clickmode::kCtrl);
  Click(mode, at.x + 3000, at.y, clickmode::kCtrl);
  ASSERT_EQ(doc->GetFigureCount(page), 2);
  EXPECT_EQ(shared::ReadI32LE(PlacedRecord(1).data() + figures::kReferenceBoundsAt), at.x + 3000);
  EXPECT_FALSE(mode->IsEnded());
  EXPECT_TRUE(mode->HasPreview());
  EXPECT_TRUE(TakeViewCommands().empty());
  EXPECT_EQ(mode->OnMouseMove(0, page, 7000, 7000), 1) << "the kept preview still follows";
  EXPECT_EQ(doc->GetCurrentMode(), mode);
}

// The preview scales each axis by its own ratio, and so does the placed
// reference: 200 % and 50 % are stored as 2048 and 512.
TEST_F(PlacementModesTest, TheReferenceIsPlacedWithBothRatiosAsPreviewed) {
  setup->m_affineRatioX = 200;
  setup->m_affineRatioY = 50;
  auto* mode = Start<CPlaceReferenceMode>(67);
  ASSERT_NE(mode, nullptr);
  const FDMPOINT at = WorkCentre();
  Click(mode, at.x, at.y);
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  const Bytes placed = PlacedRecord(0);
  EXPECT_EQ(shared::ReadI16LE(placed.data() + figures::kReferenceScaleXAt), 2048);
  EXPECT_EQ(shared::ReadI16LE(placed.data() + figures::kReferenceScaleYAt), 512);
  const uint8_t* bounds = placed.data() + figures::kReferenceBoundsAt;
  EXPECT_EQ(shared::ReadI32LE(bounds + 8) - shared::ReadI32LE(bounds), 800);
  EXPECT_EQ(shared::ReadI32LE(bounds + 12) - shared::ReadI32LE(bounds + 4), 100);
}

// A scale the store cannot hold is refused before anything shows: the mode
// does not start, asks for the select mode, and nothing is placed.
TEST_F(PlacementModesTest, ARefusedTransformEndsTheModeWithNothingPlaced) {
  PutPartOnScratch();
  for (int type : {66, 67}) {
    SCOPED_TRACE(type);
    setup->m_partsMouseCenter = POINT{1000, 500};
    setup->m_partsAffineCenter = POINT{0, 0};
    setup->m_affineRatioX = 1.0e10;
    TakeViewCommands();
    EXPECT_EQ(seltest::RaisedCode([&] { doc->SetInputMode(type); }), kRefused);
    EXPECT_NE(doc->GetInputModeType(), type);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{clickmode::kBackToSelect});
    EXPECT_EQ(doc->GetFigureCount(page), 0);
  }
}

TEST_F(PlacementModesTest, EscBackspaceAndTheRightButtonEndWithoutPlacing) {
  using Handler = int (CMouseMode::*)(UINT, int, int32_t, int32_t);
  for (Handler end :
       {&CMouseMode::OnEscapeKey, &CMouseMode::OnBackspaceKey, &CMouseMode::OnRButtonDown}) {
    auto* mode = Start<CPlaceReferenceMode>(67);
    ASSERT_NE(mode, nullptr);
    TakeViewCommands();
    doc->EventState().swallowShortcutMenu = 0;
    EXPECT_EQ((mode->*end)(0, page, 3000, 4000), 1);
    EXPECT_TRUE(mode->IsEnded());
    EXPECT_FALSE(mode->HasPreview());
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{clickmode::kBackToSelect});
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1) << "the right button opens no menu";
  EXPECT_EQ(doc->GetFigureCount(page), 0);
}

// A placement the command refuses ends the mode even with Ctrl held, and
// the parts notice is not posted. (The parts insertion refuses every
// placement so far.)
TEST_F(PlacementModesTest, ARefusedPlacementEndsTheModeEvenWithCtrl) {
  PutPartOnScratch();
  auto* mode = Start<CPlacePartsMode>(66);
  ASSERT_NE(mode, nullptr);
  TakeViewCommands();
  const FDMPOINT at = WorkCentre();
  EXPECT_NE(seltest::RaisedCode([&] { Click(mode, at.x, at.y, clickmode::kCtrl); }), 0u);
  EXPECT_TRUE(mode->IsEnded());
  EXPECT_FALSE(mode->HasPreview());
  const std::vector<WPARAM> posted = TakeViewCommands();
  EXPECT_EQ(posted, std::vector<WPARAM>{clickmode::kBackToSelect});
  EXPECT_EQ(doc->GetFigureCount(page), 0);
}

}  // namespace
