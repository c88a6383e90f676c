// The application object's initialisation turns the dialogs' help off.
#include <gtest/gtest.h>

#include "D11ComApp.h"
#include "DialogTemplate.h"
#include "ProcessStateGuard.h"
#include "zidu/ModuleState.h"

namespace {

TEST(CoreAppInit, InitialisationClearsTheFrameworkHelpBits) {
  testsupport::ProcessStateGuard state;
  // The module starts at its first entry; this test may run before any other
  // has entered it.
  { AFX_MANAGE_STATE(AfxGetStaticModuleState()); }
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
