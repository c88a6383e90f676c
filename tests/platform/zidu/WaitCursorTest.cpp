// The program's wait cursor: shown while any of its scopes lasts, the
// cursor from before shown again when the last one ends.
#include <gtest/gtest.h>

#include "ProcessStateGuard.h"
#include "win/Image.h"
#include "zidu/WaitCursor.h"

namespace {

TEST(WaitCursorTest, TheWaitCursorLastsUntilItsLastScopeEnds) {
  testsupport::ProcessStateGuard guard;
  const HCURSOR before = GetCursor();
  guard.AtEnd([before] { SetCursor(before); });
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  SetCursor(arrow);
  {
    const CWaitCursor outer;
    EXPECT_EQ(GetCursor(), wait);
    {
      const CWaitCursor inner;
      EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), wait) << "the outer scope still lasts";
  }
  EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
