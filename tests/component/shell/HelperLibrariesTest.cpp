// The helper libraries loaded by name, through the component's forwarding
// functions and its figure-file exports, against the stand-ins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AppFixture.h"
#include "objectmodel/EffectLibrary.h"
#include "shell/HelperLibraries.h"
#include "TestSupport.h"
#include "bwpre/Errors.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Registry.h"

extern "C" byname::FileStatus DRFL_LoadFDM(BW_ENTRY_PARAMS(6));
extern "C" byname::FileStatus DRFL_LoadFD2(BW_ENTRY_PARAMS(7));

namespace {

namespace fs = std::filesystem;

constexpr char16_t kFolderKey[] = u"SOFTWARE\\Brindlewax\\Common\\SETUP\\Folder";

class HelperLibraries : public AppTest {
 protected:
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kFolderKey);
    AppTest::TearDown();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // A library folder named in the registry, holding the given copies of
  // the program's libraries (file in bin, name in the folder).
  void UseLibraryFolder(std::initializer_list<std::pair<const char*, const char*>> copies) {
    folder_ = fs::path(testsupport::TempRoot()) / "drive_c" / "helperlib";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const auto& [from, to] : copies) {
      fs::copy_file(fs::path(testsupport::BinDir()) / from, folder_ / to);
    }
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Bwlib32",
                                    win::WindowsPathFromLinux(folder_.string())));
  }

  fs::path folder_;
};

// The document error a call raised, 0 when it raised none.
template <typename Call>
int32_t HelperRaisedError(Call call) {
  try {
    call();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

TEST_F(HelperLibraries, AKeptLibraryLoadsOnceForTwoEntries) {
  EXPECT_EQ(GetHelperLibraryHandle(helper_library::kFuzzySearch), nullptr);
  EXPECT_EQ(QiraGetVersion(), 0x0300);
  HMODULE loaded = GetHelperLibraryHandle(helper_library::kFuzzySearch);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(QiraOpen(0, 0, 0), 1);
  EXPECT_EQ(GetHelperLibraryHandle(helper_library::kFuzzySearch), loaded);
  // Loaded once: the one reference the shutdown gives back unloads it.
  app.ExitInstance();
  EXPECT_EQ(GetModuleHandleW(u"bwqira.dll"), nullptr);
  EXPECT_EQ(GetHelperLibraryHandle(helper_library::kFuzzySearch), nullptr);
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
}

TEST_F(HelperLibraries, TheSlideEffectsAndTheForwardersShareOneLoadOfTheEffectsLibrary) {
  const auto slideEntry = EffectEntry<bweffect::GetEffectTypeEntry>(bweffect::kGetEffectType);
  HMODULE loaded = GetHelperLibraryHandle(helper_library::kEffects);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(EFF_GetEffectType(0x0A05, 0), slideEntry(0x0A05, 0));
  EXPECT_EQ(GetHelperLibraryHandle(helper_library::kEffects), loaded);
  // One load for both callers: the shutdown's one release unloads it.
  app.ExitInstance();
  EXPECT_EQ(GetModuleHandleW(u"bweffect.dll"), nullptr);
  ASSERT_TRUE(app.InitComponent(app.m_hInstance));
}

// The old-number conversion takes the effect's four parameter words by value
// and writes the old number through the target: the forwarder must hand them
// over as the library reads them.
TEST_F(HelperLibraries, TheOldEffectNumberIsWrittenThroughTheTarget) {
  const RECT block{0, 0x0102, 10, 20};
  LONG old = -1;
  EXPECT_EQ(EFF_TypeChange32to16(block, reinterpret_cast<byname::Word>(&old)), 1);
  EXPECT_EQ(old, 0x0102);
}

TEST_F(HelperLibraries, TheConversionLibraryIsLoadedAndFreedForEveryCall) {
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(ZODI_IsImageVector(0), 0);
    EXPECT_EQ(GetHelperLibraryHandle(helper_library::kConversion), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"bwtrfd.dll"), nullptr);
  }
}

TEST_F(HelperLibraries, TheRegistryFolderNamesWhereALibraryIsLoadedFrom) {
  UseLibraryFolder({{"libbwdrfl.so", "libbwdrfl.so"}});
  EXPECT_EQ(DRFL_LoadFD2(1, 1, 0, 0, 0, 0, 0), 0);
  WCHAR path[512] = {};
  ASSERT_GT(GetModuleFileNameW(GetHelperLibraryHandle(helper_library::kFigureFiles), path, 512),
            0u);
  EXPECT_EQ(std::u16string(path), win::WindowsPathFromLinux(folder_.string()) + u"\\bwdrfl.dll");
}

TEST_F(HelperLibraries, WithoutTheRegistryValueTheBareNameIsLoaded) {
  EXPECT_EQ(DRFL_LoadFD2(1, 1, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(GetHelperLibraryHandle(helper_library::kFigureFiles), GetModuleHandleW(u"bwdrfl.dll"));
}

TEST_F(HelperLibraries, TheFigureFileExportAnswersWhatTheLibraryAnswers) {
  HMODULE library = LoadLibraryW(u"bwdrfl.dll");
  ASSERT_NE(library, nullptr);
  const auto direct = reinterpret_cast<byname::EntryShape<byname::FileStatus, 6>>(
      GetProcAddress(library, "DRFL_LoadFDM"));
  ASSERT_NE(direct, nullptr);
  struct Case {
    byname::Word data, store;
  };
  for (const Case& c : {Case{0, 7}, Case{5, 0}, Case{5, 7}}) {
    SCOPED_TRACE(c.data * 10 + c.store);
    EXPECT_EQ(DRFL_LoadFDM(c.data, c.store, 0, 3, 0, 1), direct(c.data, c.store, 0, 3, 0, 1));
  }
  EXPECT_EQ(DRFL_LoadFDM(0, 7, 0, 3, 0, 1), byname::kFileStatusFailed);
  // The export is also reached by its ordinal.
  EXPECT_EQ(GetProcAddress(BwModuleFromAddress(reinterpret_cast<void*>(&DRFL_LoadFDM)),
                           MAKEINTRESOURCEA(8)),
            reinterpret_cast<FARPROC>(&DRFL_LoadFDM));
  FreeLibrary(library);
}

TEST_F(HelperLibraries, AMissingEntryRaisesAndLeavesTheLibraryLoaded) {
  // A "bwqira.dll" that lacks every search entry.
  UseLibraryFolder({{"libbwdrfl.so", "libbwqira.so"}});
  EXPECT_EQ(HelperRaisedError([] { QiraGetVersion(); }), helper_library::kMissingLibraryError);
  EXPECT_NE(GetHelperLibraryHandle(helper_library::kFuzzySearch), nullptr);
}

TEST_F(HelperLibraries, AMissingLibraryRaisesAndIsTriedAgain) {
  UseLibraryFolder({});
  EXPECT_EQ(HelperRaisedError([] { QiraGetVersion(); }), helper_library::kMissingLibraryError);
  EXPECT_EQ(GetHelperLibraryHandle(helper_library::kFuzzySearch), nullptr);
  fs::copy_file(fs::path(testsupport::BinDir()) / "libbwqira.so", folder_ / "libbwqira.so");
  EXPECT_EQ(QiraGetVersion(), 0x0300);
}

}  // namespace
