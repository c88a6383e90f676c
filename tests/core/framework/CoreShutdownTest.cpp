// The core library's shutdown: its steps in their order, once and only
// after initialisation, and caches that build again after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../commondialogs/MessageTestSupport.h"
#include "BxAccessible.h"
#include "CommonDialogCaches.h"
#include "CommonDialogFonts.h"
#include "CoreShutdown.h"
#include "MessageBoxes.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "win/Windows.h"

namespace {

class CoreShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts and ends with the library not initialised.
    guard_.Reset([] {
      core::SetShutdownObserver({});
      core::ShutdownCoreLibrary();
    });
    core::SetShutdownObserver([this](const char* step) { steps_.push_back(step); });
  }

  testsupport::ProcessStateGuard guard_;
  std::vector<std::string> steps_;
};

TEST_F(CoreShutdownTest, StepsRunInTheirOrderOnceAfterInitialisation) {
  core::ShutdownCoreLibrary();
  EXPECT_TRUE(steps_.empty());  // never initialised
  core::MarkCoreLibraryInitialized();
  core::ShutdownCoreLibrary();
  const std::vector<std::string> order = {
      "ReleaseAccessibleTypeInfo", "ReleaseMessageModules",    "ReleaseMessageData",
      "DiscardCommonDialogCaches", "ReleaseCommonDialogTexts", "ReleaseCommonDialogLists",
      "UnloadCommonDialogLibrary", "FreeShortProductName",
  };
  EXPECT_EQ(steps_, order);
  EXPECT_FALSE(core::CoreLibraryInitialized());
  steps_.clear();
  core::ShutdownCoreLibrary();
  EXPECT_TRUE(steps_.empty());
}

// What the steps released is built again by the next use.
TEST_F(CoreShutdownTest, EachCacheIsBuiltAgainAfterTheShutdown) {
  testsupport::ModuleFolder folder;
  testsupport::TestModule module;
  const std::string path = folder.Write("shutdown.ira", module.Resources());
  ASSERT_EQ(core::messages::RegisterMessageModule(path.c_str()), 0);
  EXPECT_EQ(core::messages::RegisterMessageModule(path.c_str()), 1);  // kept
  core::messages::SetMessageBoxMainWindow(GetDesktopWindow());
  HFONT font = core::CommonDialogFont();
  ASSERT_NE(font, nullptr);
  HMODULE library = core::LoadCommonDialogLibrary("bwteststrings.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(core::LoadCommonDialogLibrary("other.dll"), library);  // the one loaded

  // An accessible object loads the shared type information of IAccessible.
  const char* kept = std::getenv("BW_LIBRARY_PATH");
  guard_.AtEnd([path = std::string(kept ? kept : ""), had = kept != nullptr] {
    if (had)
      setenv("BW_LIBRARY_PATH", path.c_str(), 1);
    else
      unsetenv("BW_LIBRARY_PATH");
    ResetAccessibilityState();
  });
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  ResetAccessibilityState();
  {
    CBxAccessible object;
    ASSERT_EQ(object.Init(nullptr, OBJID_CLIENT), S_OK);
  }
  ASSERT_NE(SharedAccessibleTypeInfo(), nullptr);

  core::MarkCoreLibraryInitialized();
  core::ShutdownCoreLibrary();
  EXPECT_EQ(SharedAccessibleTypeInfo(), nullptr);
  CBxAccessible next;
  EXPECT_EQ(next.Init(nullptr, OBJID_CLIENT), S_OK);
  EXPECT_NE(SharedAccessibleTypeInfo(), nullptr);  // loaded again
  EXPECT_EQ(core::messages::MessageBoxMainWindow(), nullptr);
  EXPECT_EQ(GetObjectType(font), 0u);                                 // the kept font was deleted
  EXPECT_EQ(core::messages::RegisterMessageModule(path.c_str()), 0);  // the table was emptied
  HFONT again = core::CommonDialogFont();
  EXPECT_NE(again, nullptr);
  EXPECT_NE(GetObjectType(again), 0u);
  HMODULE reloaded = core::LoadCommonDialogLibrary("bwteststrings.dll");
  EXPECT_NE(reloaded, nullptr);
  core::UnloadCommonDialogLibrary();
  core::UnloadCommonDialogLibrary();  // once: nothing more to free
  core::messages::FreeMessageModules();
  core::DropCommonDialogFontCache();
}

}  // namespace
