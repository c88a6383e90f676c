// The placement modes: parts (66) and reference figures (67) follow the
// cursor with a preview whose hot spot the edit setup's transform moved,
// and are placed by a click; Ctrl keeps the preview for more copies, a
// refused transform ends the mode before anything is placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ClickModeFixture.h"
#include "com/Bstr.h"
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
constexpr uint32_t kOutsideWorkArea = 0x2020BAE;
constexpr WPARAM kPartsPlaced = 32788;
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
        {seltest::Polyline(
            {{1000, 2000}, {1400, 2000}, {1400, 2200}, {1000, 2200}, {1000, 2000}})});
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
    EXPECT_GT(
        doc->ReadFigure(page, n, record.data(), static_cast<int>(record.size()), FDM_PART_WHOLE),
        0);
    return record;
  }

  // The scratch page holds one composite of a line from (1000, 500) to
  // (3000, 500) whose figure macro is "Fig" and whose edit macro "Edit"
  // (UTF-16 texts).
  void PutMacroPartOnScratch() {
    Bytes group = seltest::Composite(doc->GetStore(), 0, {figtest::Line(1000, 500, 3000, 500)});
    const std::pair<int, std::u16string> macros[] = {{3, u"Fig"}, {4, u"Edit"}};
    for (const auto& [key, text] : macros) {
      std::vector<uint8_t> bytes(text.size() * 2);
      for (size_t i = 0; i < text.size(); ++i) shared::PutU16LE(&bytes[2 * i], text[i]);
      ASSERT_TRUE(figures::SetAttachedBlock(doc->GetStore(), group.data(), key,
                                            {bytes.data(), bytes.size()}));
    }
    shared::PageSetRecord scratch{};
    ASSERT_NE(doc->GetScratchPageSet(&scratch, 1), nullptr);
    ASSERT_EQ(doc->AppendFigureTo(&scratch, kScratchPage, group.data()), 1);
  }
  Bytes PlacedPart(int n) {
    Bytes record(shared::kMaxCompositeBytes);
    EXPECT_GT(
        doc->ReadFigure(page, n, record.data(), static_cast<int>(record.size()), FDM_PART_WHOLE),
        0);
    return record;
  }
  // A document point some way into the part of the page the pane shows.
  FDMPOINT PanePoint() const {
    const RECT v = activePane->GetVisibleRect();
    const FDMRECT area = activePane->GetPageArea();
    return FDMPOINT{std::max(v.left, area.left) + activePane->ClientToDocLengthX(20),
                    std::max(v.top, area.top) + activePane->ClientToDocLengthY(20)};
  }
  // The document point the pane makes of the client point of p.
  FDMPOINT Routed(FDMPOINT p) const {
    return FDMPOINT{activePane->ClientToDocX(activePane->DocToClientX(p.x)),
                    activePane->ClientToDocY(activePane->DocToClientY(p.y))};
  }
  // A click at p as the pane's window receives it.
  void SendClick(FDMPOINT p, WPARAM keys) {
    const LPARAM at = MAKELPARAM(activePane->DocToClientX(p.x), activePane->DocToClientY(p.y));
    SendMessageW(activePane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageW(activePane->m_hWnd, WM_LBUTTONUP, keys, at);
  }
  // The view commands posted to the view, handled as its message loop
  // handles them.
  std::vector<WPARAM> DispatchViewCommands() {
    std::vector<WPARAM> commands;
    MSG msg{};
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      commands.push_back(msg.wParam);
      DispatchMessageW(&msg);
    }
    return commands;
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
// the parts notice is not posted: here the part would lie wholly outside
// the work area.
TEST_F(PlacementModesTest, ARefusedPlacementEndsTheModeEvenWithCtrl) {
  PutPartOnScratch();
  auto* mode = Start<CPlacePartsMode>(66);
  ASSERT_NE(mode, nullptr);
  TakeViewCommands();
  FDMRECT area{};
  doc->GetWorkArea(&area);
  EXPECT_EQ(seltest::RaisedCode(
                [&] { Click(mode, area.right + 5000, area.bottom + 5000, clickmode::kCtrl); }),
            kOutsideWorkArea);
  EXPECT_TRUE(mode->IsEnded());
  EXPECT_FALSE(mode->HasPreview());
  const std::vector<WPARAM> posted = TakeViewCommands();
  EXPECT_EQ(posted, std::vector<WPARAM>{clickmode::kBackToSelect});
  EXPECT_EQ(doc->GetFigureCount(page), 0);
}

// A user's click on the pane places the part (the extent's top-left corner
// on the clicked point) in one undo step and ends the mode; the view then
// goes back to the select mode and fires the part's macros.
TEST_F(PlacementModesTest, APlainClickOnThePanePlacesThePartAndRunsItsMacros) {
  PutMacroPartOnScratch();
  auto* mode = Start<CPlacePartsMode>(66);
  ASSERT_NE(mode, nullptr);
  TakeViewCommands();
  const int history = doc->GetUndoManager()->GetHistoryCount();
  const FDMPOINT at = PanePoint();
  SendClick(at, 0);
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  const Bytes placed = PlacedPart(0);
  EXPECT_EQ(figures::RecordKindOf(placed.data()), shared::FigureKind::Composite);
  const FDMPOINT clicked = Routed(at);
  const uint8_t* bounds = placed.data() + figures::kCompositeBoundsAt;
  EXPECT_EQ(shared::ReadI32LE(bounds), clicked.x);
  EXPECT_EQ(shared::ReadI32LE(bounds + 4), clicked.y);
  EXPECT_EQ(doc->GetUndoManager()->GetHistoryCount(), history + 1);
  EXPECT_TRUE(mode->IsEnded());
  sink->Clear();
  const std::vector<WPARAM> posted = DispatchViewCommands();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.front(), clickmode::kBackToSelect);
  EXPECT_EQ(posted.back(), kPartsPlaced);
  // The host is asked back to the select mode (the paste and the mode's
  // end each ask).
  ASSERT_GE(sink->CountOf(kEventXbwRenewEditMode), 1u);
  for (const RouteEvent& event : sink->events) {
    if (event.id == kEventXbwRenewEditMode) EXPECT_EQ(event.args.at(0).iVal, doc->GetEditModeOf(1));
  }
  ASSERT_EQ(sink->CountOf(kEventXbwMacroByPasteParts), 1u);
  for (const RouteEvent& event : sink->events) {
    if (event.id != kEventXbwMacroByPasteParts) continue;
    EXPECT_EQ(com::BstrView(event.args.at(0).bstrVal), u"Fig");
    EXPECT_EQ(com::BstrView(event.args.at(1).bstrVal), u"Edit");
  }
}

// With Ctrl each click on the pane places another copy of the part and the
// mode stays, asking the view for nothing.
TEST_F(PlacementModesTest, ACtrlClickPlacesACopyOfThePartAndKeepsTheMode) {
  PutMacroPartOnScratch();
  auto* mode = Start<CPlacePartsMode>(66);
  ASSERT_NE(mode, nullptr);
  TakeViewCommands();
  const FDMPOINT at = PanePoint();
  SendClick(at, MK_CONTROL);
  SendClick(FDMPOINT{at.x + activePane->ClientToDocLengthX(40), at.y}, MK_CONTROL);
  ASSERT_EQ(doc->GetFigureCount(page), 2);
  EXPECT_GT(shared::ReadI32LE(PlacedPart(1).data() + figures::kCompositeBoundsAt),
            shared::ReadI32LE(PlacedPart(0).data() + figures::kCompositeBoundsAt));
  EXPECT_FALSE(mode->IsEnded());
  EXPECT_TRUE(mode->HasPreview());
  EXPECT_TRUE(DispatchViewCommands().empty());
  EXPECT_EQ(doc->GetCurrentMode(), mode);
}

}  // namespace
