// The page entries of the views: a view takes its background pages and the
// store its drawing callback, each checking what it is given.
#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmPageViews.h"

namespace fdmviewtest {

namespace {

using FdmPageViews = ViewTest;

int NoPresentation(const uint8_t*, int, int, void*, int) { return 0; }

TEST_F(FdmPageViews, APatternIsTakenByAnOpenViewOnly) {
  EXPECT_EQ(FdmSetViewPattern(store_, view_, 0xFF), 1);
  const int unknown = view_ + 100;
  EXPECT_EQ(FdmSetViewPattern(store_, unknown, 0xFF), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_VIEW);
  EXPECT_EQ(FdmSetViewPattern(nullptr, view_, 0xFF), 0);
}

TEST_F(FdmPageViews, TheDrawingCallbackNeedsAStore) {
  int context = 0;
  EXPECT_EQ(FdmEnumPages(store_, &NoPresentation, &context), 1);
  EXPECT_EQ(FdmEnumPages(store_, nullptr, nullptr), 1);
  EXPECT_EQ(FdmEnumPages(nullptr, &NoPresentation, &context), 0);
}

}  // namespace

}  // namespace fdmviewtest
