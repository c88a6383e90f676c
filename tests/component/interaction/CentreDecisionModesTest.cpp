// The centre decision modes: the first point follows the clicks, a second
// click on it confirms, a cancel reports the starting points; the answer
// reaches the host once, relative to the selection region's corner.
#include <gtest/gtest.h>

#include <vector>

#include "ModeFixture.h"
#include "bwfdm/FdmStore.h"
#include "interaction/CentreDecisionModes.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravEvents.h"

namespace {

using modetest::ModeTest;

// Runs the decision modes 88 and 89 on a document and reads the host's side from the recorded
// events. SetUp enters mode 1 and keeps its type in before, the mode a finished decision has to
// return to. Inside a mode the points are page coordinates, while the setup, the scratch figure
// and the host's event hold them less the selection region's corner, so expected values differ by
// that corner. After a decision the tests pump messages before they look at the events or the
// current mode. TearDown restores the two setup points that StartParts overwrites.
class CentreDecisionModesTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    setup = doc->GetEditSetup();
    ASSERT_NE(setup, nullptr);
    keptMouse = setup->m_partsMouseCenter;
    keptAffine = setup->m_partsAffineCenter;
    ASSERT_EQ(doc->SetInputMode(1), 1);
    before = doc->GetInputModeType();
  }
  void TearDown() override {
    setup->m_partsMouseCenter = keptMouse;
    setup->m_partsAffineCenter = keptAffine;
    ModeTest::TearDown();
  }
  // A selected rectangle whose region starts at (1000, 2000).
  void SelectRegionAt1000And2000() {
    SelectCurrent({Append(seltest::Polyline({{1000, 2000}, {5000, 2000}, {5000, 6000}}))});
    const FDMRECT region = selection->GetSelectionRegion(CSelectionManager::kCurrentSlot);
    // The corner is the least x and y of the three points. Later expected values are worked out
    // from it, so a different region stops the test here.
    ASSERT_EQ(region.left, 1000);
    ASSERT_EQ(region.top, 2000);
  }
  CDecideCenterPartsMode* StartParts(POINT mouse, POINT affine) {
    // Both centres must be in the setup before the switch, because the mode takes its starting
    // points from there.
    setup->m_partsMouseCenter = mouse;
    setup->m_partsAffineCenter = affine;
    auto* mode = dynamic_cast<CDecideCenterPartsMode*>(Switch(88));
    EXPECT_NE(mode, nullptr);
    return mode;
  }
  std::vector<std::vector<LONG>> Heard(DISPID id) const {
    std::vector<std::vector<LONG>> heard;
    // Gives one inner list per matching event, in the order heard, so a comparison checks the
    // number of reports as well as their values. The arguments are read as lVal, which suits
    // events with long arguments.
    for (const RouteEvent& event : sink->events) {
      if (event.id != id) continue;
      std::vector<LONG> args;
      for (const VARIANT& v : event.args) args.push_back(v.lVal);
      heard.push_back(args);
    }
    return heard;
  }

  CEditSetup* setup = nullptr;
  POINT keptMouse{};
  POINT keptAffine{};
  int before = 0;
};

TEST_F(CentreDecisionModesTest, PointsStartFromTheSetupRelativeToTheSelectionRegion) {
  SelectRegionAt1000And2000();
  CDecideCenterPartsMode* mode = StartParts({300, 400}, {500, 600});
  // 1000 + 300 = 1300 and 2000 + 400 = 2400; the second point follows in the same way.
  EXPECT_EQ(mode->GetFirstPoint().x, 1300);
  EXPECT_EQ(mode->GetFirstPoint().y, 2400);
  EXPECT_EQ(mode->GetSecondPoint().x, 1500);
  EXPECT_EQ(mode->GetSecondPoint().y, 2600);
}

// Moving the first point onto the second moves the second by (+100, +100),
// by -100 on an axis where +100 would pass 32767.
TEST_F(CentreDecisionModesTest, TheSecondPointStepsAsideWhenTheFirstLandsOnIt) {
  struct Case {
    POINT second;
    FDMPOINT expected;
  };
  // 32700 + 100 would pass 32767, so x falls back to 32600, while 32667 + 100 is exactly 32767 and
  // still allowed. 32668 is the first value that steps back, and each axis decides for itself.
  for (const Case& c : {Case{{700, 900}, {800, 1000}}, Case{{32700, 900}, {32600, 1000}},
                        Case{{700, 32667}, {800, 32767}}, Case{{32668, 32668}, {32568, 32568}}}) {
    SCOPED_TRACE(testing::Message() << c.second.x << "," << c.second.y);
    // Without a selection the region's corner is -16384 on both axes.
    CDecideCenterPartsMode* mode =
        StartParts({0, 0}, {c.second.x + 16384, c.second.y + 16384});
    // For 700 the setup holds 700 + 16384 = 17084, and adding the corner of -16384 brings it back
    // to 700.
    ASSERT_EQ(mode->GetSecondPoint().x, c.second.x);
    mode->OnLButtonDown(modetest::kLeft, page, c.second.x, c.second.y);
    EXPECT_EQ(mode->GetFirstPoint().x, c.second.x);
    EXPECT_EQ(mode->GetSecondPoint().x, c.expected.x);
    EXPECT_EQ(mode->GetSecondPoint().y, c.expected.y);
    ViewTest::PumpMessages();
    EXPECT_EQ(doc->GetCurrentMode(), mode) << "a move does not confirm";
    // Leaving the mode lets the next case start it afresh from new setup values.
    ASSERT_EQ(doc->SetInputMode(before), 1);
  }
}

TEST_F(CentreDecisionModesTest, ASecondClickOnTheSameSpotConfirmsOnce) {
  SelectRegionAt1000And2000();
  CDecideCenterPartsMode* mode = StartParts({300, 400}, {500, 600});
  Click(mode, 4000, 5000);
  ViewTest::PumpMessages();
  EXPECT_TRUE(Heard(kEventDecideCenterParts).empty());
  Click(mode, 4000, 5000);
  // Enter would confirm too; sent after the confirming click and before the messages are pumped,
  // it must not produce a second report.
  mode->OnEnterKey(0, page, 0, 0);
  ViewTest::PumpMessages();
  // The click at (4000, 5000) less the corner (1000, 2000) gives 3000 on both axes; the second
  // point keeps its setup values.
  EXPECT_EQ(Heard(kEventDecideCenterParts),
            (std::vector<std::vector<LONG>>{{3000, 3000, 500, 600}}));
  ExpectReturnTo(before);
}

TEST_F(CentreDecisionModesTest, ACancelReportsTheUnchangedStartingPoints) {
  using Handler = int (CMouseMode::*)(UINT, int, int32_t, int32_t);
  for (Handler cancel :
       {&CMouseMode::OnEscapeKey, &CMouseMode::OnBackspaceKey, &CMouseMode::OnRButtonDown}) {
    sink->Clear();
    CDecideCenterPartsMode* mode = StartParts({300, 400}, {500, 600});
    // Moves the first point off its start, so a cancel that reported the current points would not
    // give 300 and 400.
    Click(mode, 4000, 5000);
    // Cleared in each round, so the check after the loop sees what the last handler in the list,
    // the right button, has set.
    doc->EventState().swallowShortcutMenu = 0;
    EXPECT_EQ((mode->*cancel)(0, page, 0, 0), 1);
    ViewTest::PumpMessages();
    EXPECT_EQ(Heard(kEventDecideCenterParts),
              (std::vector<std::vector<LONG>>{{300, 400, 500, 600}}));
    ExpectReturnTo(before);
  }
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1) << "the right button opens no menu";
}

// Mode 89 takes its points from figure 0 of the scratch page set and
// writes the decided ones back there, less the region's corner.
TEST_F(CentreDecisionModesTest, TheReferenceModeReadsAndWritesTheScratchFigure) {
  SelectRegionAt1000And2000();
  shared::PageSetRecord scratch{};
  ASSERT_NE(doc->GetScratchPageSet(&scratch, 1), nullptr);
  seltest::Bytes record = seltest::Polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  ASSERT_GE(record.size(), 52u);
  // Four 32-bit values from offset 36 hold the first point's x and y, then the second's, so the
  // record needs 52 bytes. With the corner added, 200 and 300 become 1200 and 2300.
  shared::PutU32LE(record.data() + 36, 200);
  shared::PutU32LE(record.data() + 40, 300);
  shared::PutU32LE(record.data() + 44, 400);
  shared::PutU32LE(record.data() + 48, 500);
  ASSERT_EQ(doc->AppendFigureTo(&scratch, 1, record.data()), 1);

  auto* mode = dynamic_cast<CDecideCenterReferMode*>(Switch(89));
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetFirstPoint().x, 1200);
  EXPECT_EQ(mode->GetFirstPoint().y, 2300);
  EXPECT_EQ(mode->GetSecondPoint().x, 1400);
  EXPECT_EQ(mode->GetSecondPoint().y, 2500);
  mode->OnLButtonDown(modetest::kLeft, page, 1700, 2900);
  // A double click on the first point confirms just as a second press does.
  mode->OnLButtonDblClk(modetest::kLeft, page, 1700, 2900);
  ViewTest::PumpMessages();
  EXPECT_EQ(sink->CountOf(kEventDecideCenterRefer), 1u);
  ExpectReturnTo(before);

  seltest::Bytes stored(28000);
  ASSERT_EQ(doc->ReadFigureFrom(&scratch, 1, 0, stored.data(), static_cast<int>(stored.size()),
                                FDM_PART_WHOLE),
            1);
  // 1700 - 1000 = 700 and 2900 - 2000 = 900 are written back; the second point was not moved and
  // keeps 400 and 500.
  EXPECT_EQ(static_cast<int32_t>(shared::ReadU32LE(stored.data() + 36)), 700);
  EXPECT_EQ(static_cast<int32_t>(shared::ReadU32LE(stored.data() + 40)), 900);
  EXPECT_EQ(static_cast<int32_t>(shared::ReadU32LE(stored.data() + 44)), 400);
  EXPECT_EQ(static_cast<int32_t>(shared::ReadU32LE(stored.data() + 48)), 500);
}

TEST_F(CentreDecisionModesTest, TheWindowIsLockedWhileTheModeRunsAndFreedAfter) {
  // Each lock or unlock the host heard, as true or false.
  auto locks = [&] {
    std::vector<bool> heard;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventXbwCurrentWindowLock) heard.push_back(event.args[0].boolVal != 0);
    }
    return heard;
  };
  sink->Clear();
  // Both the start and the activation lock the window.
  ASSERT_EQ(doc->SetInputMode(88), 1);
  EXPECT_EQ(locks(), (std::vector<bool>{true, true}));
  ASSERT_EQ(doc->SetInputMode(1), 1);
  // Leaving sends a single unlock although two locks were heard.
  EXPECT_EQ(locks(), (std::vector<bool>{true, true, false}));
}

}  // namespace
