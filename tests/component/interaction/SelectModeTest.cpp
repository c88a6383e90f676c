// The select mode: its start with the seven sub-modes and its guidance.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DravEvents.h"
#include "FailingAllocations.h"
#include "ModeFixture.h"
#include "SelectMode.h"

namespace {

using modetest::ModeTest;

class SelectModeTest : public ModeTest {};

TEST_F(SelectModeTest, ASecondBeginFailsAndTheSevenSubModesStandInTheirOrder) {
  CSelectMode mode(doc, 0);
  ASSERT_TRUE(mode.BeginMode());
  EXPECT_FALSE(mode.BeginMode());
  std::vector<std::pair<int, int>> classesAndFlags;
  for (const auto& sub : mode.GetSubModes()) {
    EXPECT_EQ(sub->GetOwner(), &mode);
    classesAndFlags.emplace_back(sub->GetClassNumber(), sub->GetFlag());
  }
  EXPECT_EQ(classesAndFlags, (std::vector<std::pair<int, int>>{
                                 {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 0}}));
}

TEST_F(SelectModeTest, ASubModeThatCannotBeMadeLeavesAnEmptyListAndAFailedStart) {
  CSelectMode mode(doc, 0);
  BOOL begun = TRUE;
  {
    FailingAllocations outOfMemory(1);
    begun = mode.BeginMode();
  }
  EXPECT_FALSE(begun);
  EXPECT_TRUE(mode.GetSubModes().empty());
  // Nothing was begun: a later start succeeds.
  EXPECT_TRUE(mode.BeginMode());
  EXPECT_EQ(mode.GetSubModes().size(), static_cast<size_t>(CSelectMode::kSubModeCount));
}

TEST_F(SelectModeTest, GuidanceTenWithOperationGuidanceBySelectStyleAndKind) {
  struct Case {
    int16_t method;
    int type;
    LONG operation;
  };
  const Case cases[] = {{8, 1, 31}, {8, 2, 31}, {8, 3, 33}, {4, 1, 32}, {4, 2, 32}, {2, 3, 34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << " " << c.type);
    seltest::SelectionSettings settings;
    settings.method = c.method;
    seltest::ApplySelectionSettings(settings);
    sink->Clear();
    ASSERT_EQ(doc->SetInputMode(c.type), 1);
    EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{10});
    EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{c.operation});
  }
}

TEST_F(SelectModeTest, ActivationTakesTheFeedbackKindOfTheType) {
  Append(figtest::Line(-1000, 0, 1000, 0));
  SelectCurrent({0});
  for (int type : {2, 3, 1}) {
    ASSERT_EQ(doc->SetInputMode(type), 1);
    EXPECT_EQ(selection->GetFeedbackState(), type - 1) << type;
    EXPECT_EQ(Current(), std::vector<int>{0});
  }
}

// The handles a later selection shows are made (hidden) when the mode
// starts on an empty selection.
TEST_F(SelectModeTest, AModeStartedWithoutASelectionShowsTheHandlesOfALaterOne) {
  Append(figtest::Line(-1000, 0, 1000, 500));
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 0);
  ASSERT_EQ(doc->SetInputMode(2), 1);
  ASSERT_GT(selection->SelectAll(), 0);
  CModeOverlay* handles = selection->GetFeedbackOverlay(1);  // rotation handles
  ASSERT_NE(handles, nullptr);
  EXPECT_TRUE(handles->IsShown());
}

// A select mode that starts offers the palette of the current selection
// beside it, unless the switch only renews the basic mode or the pane's
// palette is open already.
TEST_F(SelectModeTest, StartingOffersThePaletteOfTheSelectionUnlessRenewingOrOpen) {
  constexpr int kLinePalette = 1;
  constexpr int kOpenPalette = 7;
  Append(figtest::Line(-1000, 0, 1000, 500));
  CEditPane* pane = doc->GetActiveViewPane();
  struct Case {
    const char* name;
    bool renew;
    bool openBefore;
    int kindAfter;  // 0: none offered
  };
  const Case cases[] = {
      {"plain switch", false, false, kLinePalette},
      {"renewing the basic mode", true, false, 0},
      {"palette open", false, true, kOpenPalette},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(doc->SetInputMode(1), 1);
    SelectCurrent({0});
    pane->HidePopupPalette();
    if (c.openBefore) pane->ShowPopupPalette(kOpenPalette, FDMPOINT{1, 2});
    if (c.renew) {
      // The host answers the renew request with the other basic mode.
      sink->onEvent = [&](DISPID id) {
        if (id == kEventXbwRenewEditMode) doc->SetInputMode(2);
      };
      doc->ToggleBasicEditMode();
      sink->onEvent = nullptr;
    } else {
      ASSERT_EQ(doc->SetInputMode(2), 1);
    }
    ASSERT_EQ(doc->GetInputModeType(), 2);
    EXPECT_EQ(pane->IsPopupPaletteShown(), c.kindAfter != 0);
    if (c.kindAfter != 0) EXPECT_EQ(pane->GetPopupPaletteKind(), c.kindAfter);
  }
}

}  // namespace

namespace {

class SelectSubModeTest : public modetest::ModeTest {};

TEST_F(SelectSubModeTest, EndingADelegateShowsTheGuidanceAgainAndNothingWithoutOne) {
  CSelectMode mode(doc, 0);
  ASSERT_TRUE(mode.BeginMode());
  CSelectSubMode& sub = *mode.GetSubModes()[0];
  sink->Clear();
  sub.EndDelegate();
  EXPECT_TRUE(Args(kEventGuidance).empty());

  sub.SetDelegate(std::make_unique<CSelectMode>(doc, 1));
  ASSERT_NE(sub.GetDelegate(), nullptr);
  sub.EndDelegate();
  EXPECT_EQ(sub.GetDelegate(), nullptr);
  EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{10});
  sink->Clear();
  sub.EndDelegate();
  EXPECT_TRUE(Args(kEventGuidance).empty());

  // A sub-mode that goes with its delegate held ends it first.
  mode.GetSubModes()[6]->SetDelegate(std::make_unique<CSelectMode>(doc, 1));
  mode.DeleteSubModes();
  EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{10});
}

}  // namespace
