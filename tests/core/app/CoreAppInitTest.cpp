// The application object's initialisation turns the dialogs' help off and
// enables the control container.
#include <gtest/gtest.h>

#include "CallbackSlots.h"
#include "D11ComApp.h"
#include "DialogTemplate.h"
#include "ProcessStateGuard.h"
#include "zidu/ModuleState.h"
#include "zidu/OleControlContainer.h"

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

// The dialogs' outside controls need the module's control-container
// manager: the application object's start gives it the library's.
TEST(CoreAppInit, InitialisationEnablesTheControlContainer) {
  testsupport::ProcessStateGuard state;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  COccManager* given = AfxSetOccManager(nullptr);
  state.AtEnd([given] {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    AfxSetOccManager(given);
  });
  ASSERT_TRUE(TheCoreApp().InitInstance());
  EXPECT_EQ(AfxGetOccManager(), AfxGetLibraryOccManager());
}

// Start-up names the default macro functions of callback slots 0 to 13.
TEST(CoreAppInit, InitialisationNamesTheDefaultCallbackSlots) {
  testsupport::ProcessStateGuard state;
  state.Reset(core::ResetCallbacks);
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  ASSERT_TRUE(TheCoreApp().InitInstance());
  for (int16_t i = 0; i < core::kCallbackSlotCount; ++i) {
    const core::CallbackSlot* slot = core::GetCallback(i);
    if (i < 14) {
      ASSERT_NE(slot, nullptr) << i;
      EXPECT_EQ(std::u16string(slot->name.get()), core::DefaultCallbackName(i));
    } else {
      EXPECT_EQ(slot, nullptr) << i;
    }
  }
  EXPECT_EQ(std::u16string(core::GetCallback(13)->name.get()), u"DRAV_QuerySystemRegDataValue");
}

}  // namespace
