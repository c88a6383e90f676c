// The application object's initialisation turns the dialogs' help off.
#include <gtest/gtest.h>

#include "D11ComApp.h"
#include "DialogTemplate.h"
#include "ProcessStateGuard.h"

namespace {

TEST(CoreAppInit, InitialisationClearsTheFrameworkHelpBits) {
  testsupport::ProcessStateGuard state;
  const DWORD help = SetFrameworkHelpFlags(kFrameworkHelpBits);
  state.AtEnd([help] { SetFrameworkHelpFlags(help); });
  EXPECT_EQ(help, 0u);  // cleared when the module started
  // The module's own start ran it already; running it again finds the
  // label class there and leaves it.
  EXPECT_EQ(FrameworkFlags() & kFrameworkHelpBits, kFrameworkHelpBits);
  ASSERT_TRUE(TheCoreApp().InitInstance());
  EXPECT_EQ(FrameworkFlags() & kFrameworkHelpBits, 0u);
  EXPECT_EQ(FrameworkFlags(), kFrameworkFlagsInitial & ~kFrameworkHelpBits);
}

}  // namespace
