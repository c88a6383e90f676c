// The command-method context: its running markers, ending a pending step
// only in state 1, and the program-wide selection display it switches.
#include <gtest/gtest.h>

#include "commands/CommandMethodContext.h"
#include "interaction/SelectionManager.h"

namespace {

TEST(CommandMethodContextTest, OnlyAPendingStepIsEnded) {
  CommandMethodContext context(nullptr);
  const int32_t states[] = {CommandMethodContext::kStateIdle, 2, -1};
  for (int32_t state : states) {
    context.SetState(state);
    EXPECT_EQ(context.EndPendingStep(), 0) << state;
    EXPECT_EQ(context.GetState(), state);
  }
  context.SetState(CommandMethodContext::kStatePendingStep);
  EXPECT_EQ(context.EndPendingStep(), 1);
  EXPECT_EQ(context.GetState(), CommandMethodContext::kStateIdle);
  EXPECT_EQ(context.EndPendingStep(), 0);
  EXPECT_EQ(context.GetEndedStepCount(), 1);
}

TEST(CommandMethodContextTest, RunningMarkersAreClearedTogether) {
  CommandMethodContext context(nullptr);
  context.SetRunningMarkers(1, 1);
  context.ClearRunningMarkers();
  EXPECT_EQ(context.GetRunningMethodMarker(), 0);
  EXPECT_EQ(context.GetRunningMacroMarker(), 0);
}

// The selection overlay it hides and shows is tested with the selection
// manager, on a document with a view.
TEST(CommandMethodContextTest, SelectionDisplaySetsTheProgramWideFlag) {
  CSelectionManager selection(nullptr);
  CommandMethodContext context(&selection);
  context.SetSelectionDisplay(false);
  EXPECT_EQ(CommandMethodContext::GetSelectionDisplayFlag(), 0);
  context.SetSelectionDisplay(true);
  EXPECT_EQ(CommandMethodContext::GetSelectionDisplayFlag(), 1);
  // Without a selection manager only the flag changes.
  CommandMethodContext bare(nullptr);
  bare.SetSelectionDisplay(false);
  EXPECT_EQ(CommandMethodContext::GetSelectionDisplayFlag(), 0);
  bare.SetSelectionDisplay(true);
}

}  // namespace
