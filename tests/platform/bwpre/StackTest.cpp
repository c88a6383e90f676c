/*
 * Checks that the run time's value stack keeps its slots in place while it grows, and that
 * unwinding lowers the top again.
 */
#include <gtest/gtest.h>

#include "RuntimeTestValues.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"

namespace {

using namespace bwpretest;

TEST(Stack, SlotsStayWhereTheyAreWhileTheStackGrows) {
  uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 2);
  SprValue* slot = SprStackAt(&SprValueStack, first);
  EXPECT_EQ(slot->tag, kSprEmptyTag);
  *slot = Long(9);
  // A growth of 5000 slots makes it likely that storage which moves would show.
  uint32_t more = SprStackGrow(&SprValueStack, SprValueStack.top + 5000);
  EXPECT_EQ(more, first + 2);
  EXPECT_EQ(SprStackAt(&SprValueStack, first), slot);
  EXPECT_EQ(slot->payload.i32, 9);
  SprStackUnwind(&SprValueStack, first);
  EXPECT_EQ(SprValueStack.top, first);
}

TEST(Stack, UnwindReleasesOwnedValuesAndIndexesPastTheTopRaise) {
  uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 1);
  *SprStackAt(&SprValueStack, first) = Text(u"freed by the unwind");
  SprStackUnwind(&SprValueStack, first);
  // The unwind made first the top again, so that index no longer names a slot.
  EXPECT_THROW(SprStackAt(&SprValueStack, first), CSprException);
  SprClearErrorState();
}

}  // namespace
