// The resource search through the application's resource modules, and the
// loaders that find their module through it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BxWinApp.h"
#include "ProcessStateGuard.h"
#include "ResourceModules.h"
#include "TestSupport.h"
#include "WideString.h"
#include "win/Gdi.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "win/Version.h"
#include "zidu/ModuleState.h"

namespace {

using core::FindStringResource;

// A module name x.dll is served by a file libx.so, as the test below shows when it copies a
// library to liblate.so for late.dll.
constexpr char kFirst[] = "bwtestresfirst.dll";
constexpr char kSecond[] = "bwtestressecond.dll";

std::u16string StringOf(UINT id) {
  // The first unit of an entry is its length and the text follows it, so the string is built by
  // count and not up to a NUL.
  const char16_t* entry = FindStringResource(id);
  return entry ? std::u16string(entry + 1, entry[0]) : u"(none)";
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF c = GetPixel(dc, x, y);
  // The bitmap has to leave the device context first: the caller deletes it later, and a bitmap
  // still selected cannot be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

// Runs each test under a module state of its own whose application object
// the test chooses, as the core runs under the host's.
class ResourceModules : public ::testing::Test {
 protected:
  void SetUp() override { guard_.Reset(BwResetWindowsVersion); }
  // The order matters. The listed modules are freed while the application still gives access to
  // its list, and the module state is put back before the application object built on it goes. A
  // test may call this itself, since what it empties is skipped the second time.
  void TearDown() override {
    if (bxApp_ && bxApp_->m_pResourceModules) {
      for (auto* node = bxApp_->m_pResourceModules->Head(); node; node = node->next) {
        // A node whose module has not loaded is listed with a null module.
        if (node->module) FreeLibrary(node->module);
      }
    }
    for (HMODULE module : loaded_) FreeLibrary(module);
    loaded_.clear();
    manage_.reset();
    bxApp_.reset();
    plainApp_.reset();
    guard_.Release();
  }

  // Builds the application on the fixture's state, then makes that state current. Call it once
  // between two TearDowns: a second call would make the new state keeper before ending the old
  // one, whose end would then put the earlier state back.
  CBxWinApp& UseBxWinApp() {
    bxApp_ = std::make_unique<CBxWinApp>(nullptr, &state_);
    manage_ = std::make_unique<AFX_MAINTAIN_STATE2>(&state_);
    return *bxApp_;
  }
  void UsePlainApp() {
    plainApp_ = std::make_unique<CWinApp>(nullptr, &state_);
    manage_ = std::make_unique<AFX_MAINTAIN_STATE2>(&state_);
  }
  HMODULE LoadAsData(const char* name) {
    HMODULE module = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module) loaded_.push_back(module);
    return module;
  }
  // The class library's resource module of the test's module state.
  void SetClassLibraryModule(HMODULE module) { state_.m_hCurrentResourceHandle = module; }

  testsupport::ProcessStateGuard guard_;
  // Declared before the application objects and the state keeper, so that it is destroyed after
  // them.
  AFX_MODULE_STATE state_;
  std::unique_ptr<CBxWinApp> bxApp_;
  std::unique_ptr<CWinApp> plainApp_;
  std::unique_ptr<AFX_MAINTAIN_STATE2> manage_;
  std::vector<HMODULE> loaded_;
};

TEST_F(ResourceModules, WithoutABxWinAppEveryLookupGoesToTheClassLibrary) {
  UsePlainApp();
  HMODULE second = LoadAsData(kSecond);
  ASSERT_NE(second, nullptr);
  SetClassLibraryModule(second);
  EXPECT_EQ(core::LoadResourceModule(kFirst), nullptr) << "no application keeps it";
  EXPECT_EQ(StringOf(5), u"second");
  // Type 6 is the string table, and string 5 lies in its block 1, so both checks ask for the same
  // resource.
  EXPECT_EQ(core::FindResourceModule(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(6)), second);
}

TEST_F(ResourceModules, TheModuleAddedLastIsSearchedFirst) {
  struct Case {
    const char* added[2];
    const char16_t* found;
  } cases[] = {{{kFirst, kSecond}, u"second"}, {{kSecond, kFirst}, u"first"}};
  for (const Case& c : cases) {
    CBxWinApp& app = UseBxWinApp();
    HMODULE last = nullptr;
    for (const char* name : c.added) ASSERT_NE(last = core::LoadResourceModule(name), nullptr);
    EXPECT_EQ(StringOf(5), c.found);
    EXPECT_EQ(core::FindResourceModule(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(6)), last);
    // Loading a listed name again (in other case) keeps one node for it.
    std::string upper = c.added[0];
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    HMODULE again = core::LoadResourceModule(upper.c_str());
    ASSERT_NE(again, nullptr);
    int nodes = 0;
    for (auto* node = app.m_pResourceModules->Head(); node; node = node->next) ++nodes;
    EXPECT_EQ(nodes, 2);
    EXPECT_EQ(app.m_pResourceModules->Find(c.added[0])->module, again);
    // The repeated load took a reference of its own, which is given back in addition to the one
    // freed through the node.
    loaded_.push_back(again);
    // Ends this round's application and state by hand, so that the next round starts with an empty
    // list. The SetUp after it arms the guard again for the next round or for the framework's own
    // TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(ResourceModules, AModuleThatFailsToLoadStaysListedAndLoadsLater) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("bwresmodule-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The folder is captured by value, because the removal runs after this function's locals are
  // gone.
  guard_.AtEnd([dir] { fs::remove_all(dir); });
  auto path = win::WideToAnsi(win::WindowsPathFromLinux(dir.string()) + u"\\late.dll");
  ASSERT_TRUE(path);

  CBxWinApp& app = UseBxWinApp();
  // The list is made by hand, since LoadResourceModule does not list a module that fails to load.
  // Add puts the node in with its file still missing.
  app.m_pResourceModules = new core::ResourceModuleList;
  core::ResourceModule* node = app.m_pResourceModules->Add(path->c_str());
  EXPECT_EQ(node->data[1], -1);
  // Meanwhile the class library's module answers.
  HMODULE second = LoadAsData(kSecond);
  SetClassLibraryModule(second);
  EXPECT_EQ(StringOf(5), u"second");
  ASSERT_EQ(app.m_pResourceModules->Head(), node) << "still listed";
  EXPECT_EQ(node->module, nullptr);

  // With the file in place, the next string search loads the listed module by itself. It then
  // answers ahead of the class library's module, and the node keeps the handle.
  fs::copy_file(fs::path(testsupport::BinDir()) / "libbwtestresfirst.so", dir / "liblate.so");
  EXPECT_EQ(StringOf(5), u"first");
  EXPECT_NE(node->module, nullptr);
}

TEST_F(ResourceModules, StringEntriesOfTheirBlock) {
  UseBxWinApp();
  ASSERT_NE(core::LoadResourceModule(kFirst), nullptr);
  // A block holds 16 strings: id / 16 + 1 is the block and id % 16 the entry. So 21 is entry 5 of
  // block 2, 34 is entry 2 of block 3, and 100 would be in block 7.
  struct Case {
    UINT id;
    const char16_t* text;
  } cases[] = {
      {5, u"first"},       // block 1
      {21, u"block two"},  // block 2, entry 5
      {6, u"(none)"},      // an empty entry
      {32, u"(none)"},     // an empty entry of a block written by hand
      {34, u"(none)"},     // its length passes the block's end
      {100, u"(none)"},    // no such block
  };
  for (const Case& c : cases) EXPECT_EQ(StringOf(c.id), c.text) << c.id;

  CString wide(u"kept");
  // A string that cannot be loaded gives 0 and leaves the target as it was. Success gives 1, not
  // the length of the text.
  EXPECT_EQ(core::LoadResourceStringW(wide, 34), 0);
  EXPECT_EQ(wide.str(), u"kept");
  EXPECT_EQ(core::LoadResourceStringW(wide, 21), 1);
  EXPECT_EQ(wide.str(), u"block two");
  std::string ansi = "kept";
  EXPECT_EQ(core::LoadResourceStringA(ansi, 6), 0);
  EXPECT_EQ(ansi, "kept");
  EXPECT_EQ(core::LoadResourceStringA(ansi, 5), 1);
  EXPECT_EQ(ansi, "first");
}

TEST_F(ResourceModules, DataFileBitmapsOnWindows9xAndNt) {
  UseBxWinApp();
  HMODULE module = core::LoadResourceModule(kFirst);
  ASSERT_NE(module, nullptr);
  struct Version {
    DWORD major, minor, build, platform;
  } versions[] = {{4, 10, 2222, VER_PLATFORM_WIN32_WINDOWS}, {4, 0, 1381, VER_PLATFORM_WIN32_NT}};
  // The same checks run under both platforms, so a bitmap of a data file must come out alike and a
  // bad one be refused alike.
  for (const Version& v : versions) {
    BwSetWindowsVersion(v.major, v.minor, v.build, v.platform);
    HBITMAP bitmap = core::LoadBitmapFromModule(module, MAKEINTRESOURCEA(20));
    ASSERT_NE(bitmap, nullptr) << v.platform;
    EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(0x33, 0x22, 0x11)) << "the bits follow the masks";
    EXPECT_EQ(PixelOf(bitmap, 1, 0), RGB(0x66, 0x55, 0x44));
    DeleteObject(bitmap);
    // Colours or bits passing the resource's end.
    EXPECT_EQ(core::LoadBitmapFromModule(module, MAKEINTRESOURCEA(21)), nullptr) << v.platform;
    EXPECT_EQ(core::LoadBitmapFromModule(module, MAKEINTRESOURCEA(22)), nullptr) << v.platform;
    EXPECT_EQ(core::LoadBitmapFromModule(module, MAKEINTRESOURCEA(99)), nullptr);
  }
}

TEST_F(ResourceModules, DataFileIconsAndMenusOnWindows9x) {
  UseBxWinApp();
  HMODULE module = core::LoadResourceModule(kFirst);
  ASSERT_NE(module, nullptr);
  BwSetWindowsVersion(4, 10, 2222, VER_PLATFORM_WIN32_WINDOWS);
  HICON icon = core::LoadIconFromModule(module, MAKEINTRESOURCEA(40));
  ASSERT_NE(icon, nullptr);
  ICONINFO info;
  // GetIconInfo hands out copies of the colour and mask bitmaps, which the caller deletes apart
  // from the icon.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP bm;
  GetObjectW(info.hbmColor, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
  // An image whose colour table passes its end.
  EXPECT_EQ(core::CreateIconFromDirectory(module, MAKEINTRESOURCEA(42), TRUE), nullptr);
  EXPECT_EQ(core::CreateIconFromDirectory(module, MAKEINTRESOURCEA(40), FALSE), nullptr)
      << "no cursor group 40";

  HMENU menu = core::LoadMenuFromModule(module, MAKEINTRESOURCEA(30));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemCount(menu), 1);
  // The bar's one item is a popup, which has no command id of its own, so the command is looked up
  // in the submenu.
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 101u);
  DestroyMenu(menu);
  EXPECT_EQ(core::LoadMenuFromModule(module, MAKEINTRESOURCEA(31)), nullptr);
}

TEST_F(ResourceModules, AModuleThatCannotBeLoadedIsNotListed) {
  CBxWinApp& app = UseBxWinApp();
  EXPECT_EQ(core::LoadResourceModule("no-such-module.dll"), nullptr);
  // Checked twice: a failed load makes no list where there was none, and below it adds no node to
  // a list that exists.
  EXPECT_EQ(app.m_pResourceModules, nullptr) << "no list is made for it";
  ASSERT_NE(core::LoadResourceModule(kFirst), nullptr);
  EXPECT_EQ(core::LoadResourceModule("no-such-module.dll"), nullptr);
  int nodes = 0;
  for (auto* node = app.m_pResourceModules->Head(); node; node = node->next) ++nodes;
  EXPECT_EQ(nodes, 1);
}

TEST_F(ResourceModules, ATextItemNamingAStringThatPassesItsBlockGivesTheEmptyString) {
  UseBxWinApp();
  ASSERT_NE(core::LoadResourceModule(kFirst), nullptr);
  // 0xFFFF and id 34, whose length claims 50 units of a block holding one.
  const uint8_t item[] = {0xFF, 0xFF, 34, 0};
  CBxWString out(u"before");
  // The item counts as read, 2 bytes of mark and 2 of id, even though its string is not there. The
  // target is emptied here, whereas LoadResourceStringW leaves it alone.
  EXPECT_EQ(ReadTextItemW(item, sizeof item, out), 4);
  EXPECT_TRUE(out.IsEmpty());
  std::string ansi = "before";
  EXPECT_EQ(ReadTextItemA(item, sizeof item, ansi), 4);
  EXPECT_TRUE(ansi.empty());
  // The same item naming string 21 of that module loads it.
  const uint8_t good[] = {0xFF, 0xFF, 21, 0};
  EXPECT_EQ(ReadTextItemW(good, sizeof good, out), 4);
  EXPECT_EQ(out.str(), u"block two");
}

TEST_F(ResourceModules, UnderWindowsNtADataFileModulesIconsAndMenusComeFromThePlainLoaders) {
  UseBxWinApp();
  HMODULE module = core::LoadResourceModule(kFirst);
  ASSERT_NE(module, nullptr);
  // The same resources as in the Windows 9x test, now with the version set to NT.
  BwSetWindowsVersion(4, 0, 1381, VER_PLATFORM_WIN32_NT);
  HICON icon = core::LoadIconFromModule(module, MAKEINTRESOURCEA(40));
  ASSERT_NE(icon, nullptr);
  DestroyIcon(icon);
  HMENU menu = core::LoadMenuFromModule(module, MAKEINTRESOURCEA(30));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 101u);
  DestroyMenu(menu);
  EXPECT_EQ(core::LoadMenuFromModule(module, MAKEINTRESOURCEA(31)), nullptr);
}

TEST_F(ResourceModules, AStringLoadsIntoAWideStringWithItsLength) {
  UseBxWinApp();
  ASSERT_NE(core::LoadResourceModule(kFirst), nullptr);
  CBxWString shared(u"kept");
  // A copy of `shared`, so that loading into it shows whether the other string keeps its own text.
  CBxWString out(shared);
  EXPECT_EQ(core::LoadResourceStringW(out, 34), 0) << "its length passes the block";
  EXPECT_EQ(out.str(), u"kept");
  EXPECT_EQ(core::LoadResourceStringW(out, 21), 1);
  EXPECT_EQ(out.str(), u"block two");
  EXPECT_EQ(out.GetLength(), 9);
  EXPECT_EQ(shared.str(), u"kept") << "a shared buffer is not written";
}

}  // namespace
