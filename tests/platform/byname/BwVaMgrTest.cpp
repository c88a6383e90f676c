// The internet settings library stand-in as its callers meet it: loaded by
// its bare name, its entries bound by name, its values kept in the
// registry with the library's defaults until saved.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "bwvamgr/BwVaMgr.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace {

// These values lie under the local machine's root and outlast a test, so they are deleted both
// before and after each one.
constexpr char16_t kValues[] = u"SOFTWARE\\Brindlewax\\Common\\INet\\VaMgr";

class BwVaMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kValues);
    module_ = LoadLibraryA(bwvamgr::kLibraryName);
    ASSERT_NE(module_, nullptr);
    // Bind looks in module_, so the log can be cleared only after the library is loaded.
    Bind<bwvamgr::ClearCallLogFn>(bwvamgr::kClearCallLogEntry)();
  }
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kValues);
    // TearDown runs even when SetUp has failed, and then there may be no module to free.
    if (module_) FreeLibrary(module_);
  }
  template <typename Fn>
  Fn Bind(const char* name) {
    // A missing entry is reported by name but still returned as null; a test that goes on to call
    // it has to stop by itself.
    Fn entry = reinterpret_cast<Fn>(GetProcAddress(module_, name));
    EXPECT_NE(entry, nullptr) << name;
    return entry;
  }
  std::string Log() { return Bind<bwvamgr::CallLogFn>(bwvamgr::kCallLogEntry)(); }
  HMODULE module_ = nullptr;
};

TEST_F(BwVaMgrTest, NumbersStartAtTheDefaultsAndKeepWhatIsSaved) {
  struct Case {
    const char* load;
    const char* save;
    int32_t fallback;
    // Each saved number differs from its default, so the second load cannot pass by falling back.
    // The saved zeros show that a stored 0 is not taken for a missing value.
    int32_t saved;
  } cases[] = {{"RegLoadCacheMode", "RegSaveCacheMode", 2, 0},
               {"RegLoadCacheDays", "RegSaveCacheDays", 7, 30},
               {"RegLoadMaxCacheSize", "RegSaveMaxCacheSize", 100, 5},
               {"RegLoadMinCacheFreeSpace", "RegSaveMinCacheFreeSpace", 10, 0},
               {"RegLoadDialupConnect", "RegSaveDialupConnect", 0, 1}};
  for (const Case& c : cases) {
    auto load = Bind<bwvamgr::LoadIntFn>(c.load);
    auto save = Bind<bwvamgr::SaveIntFn>(c.save);
    ASSERT_TRUE(load && save);
    EXPECT_EQ(load(), c.fallback) << c.load;
    save(c.saved);
    EXPECT_EQ(load(), c.saved) << c.load;
  }
  // This loader takes an argument, so it does not fit the table above.
  auto loadProxy = Bind<bwvamgr::LoadUseProxyFn>("RegLoadUseProxyEx");
  auto saveProxy = Bind<bwvamgr::SaveIntFn>("RegSaveUseProxyEx");
  EXPECT_EQ(loadProxy(0), 0);
  saveProxy(2);
  EXPECT_EQ(loadProxy(0), 2);
}

TEST_F(BwVaMgrTest, TextsAnswerTheirSizeFirstAndCopyOnlyWhatFits) {
  auto save = Bind<bwvamgr::SaveProtocolDataFn>("RegSaveProtocolData");
  auto load = Bind<bwvamgr::LoadProtocolDataPtrFn>("RegLoadProtocolDataPtr");
  save("http", "proxy.example", 8080);
  int32_t port = 0;
  // The size counts the closing null: "proxy.example" has 13 characters, so the answer is 14. The
  // port is filled in even when there is no buffer for the text.
  EXPECT_EQ(load("http", nullptr, 0, &port, 0), 14);
  EXPECT_EQ(port, 8080);
  char small[4] = "abc";
  EXPECT_EQ(load("http", small, 4, &port, 0), 14);
  EXPECT_STREQ(small, "abc") << "nothing copied into a buffer too small";
  // Exactly the size answered, which is the smallest buffer that gets the text.
  char whole[14] = {};
  EXPECT_EQ(load("http", whole, 14, &port, 0), 14);
  EXPECT_STREQ(whole, "proxy.example");
  // The other protocol keeps its own.
  EXPECT_EQ(load("ftp", nullptr, 0, &port, 0), 1);
  // With nothing saved, the text's size is 1, the closing null alone, and the port is 0.
  EXPECT_EQ(port, 0);

  auto loadMail = Bind<bwvamgr::LoadMailAddressPtrFn>("RegLoadMailAddressPtr");
  Bind<bwvamgr::SaveTextFn>("RegSaveMailAddress")("a@b.jp");
  int32_t needed = 0;
  // This entry gives the size through its last argument instead of returning it: 6 characters and
  // the null make 7.
  loadMail(nullptr, 0, &needed);
  EXPECT_EQ(needed, 7);
  char address[7] = {};
  loadMail(address, 7, &needed);
  EXPECT_STREQ(address, "a@b.jp");

  auto loadFolder = Bind<bwvamgr::LoadCacheDirPtrFn>("RegLoadCacheDirPtr");
  char folder[64] = {};
  loadFolder(folder, sizeof folder);
  // No folder was saved in this test, so the default one is answered.
  EXPECT_STREQ(folder, "C:\\Brindlewax\\Cache");
  // Saved as narrow text, the address is found in the registry as wide text.
  EXPECT_EQ(win::RegReadString(HKEY_LOCAL_MACHINE, kValues, u"MailAddress"), u"a@b.jp");
}

TEST_F(BwVaMgrTest, TheCacheFolderChangesOnlyToAnExistingFolder) {
  auto change = Bind<bwvamgr::ChangeCacheDirFn>("ChangeCacheDir");
  const std::u16string existing = win::WindowsPathFromLinux(testsupport::TempRoot());
  // Narrows unit by unit, which keeps the path intact as long as it is plain ASCII.
  std::string narrow(existing.begin(), existing.end());
  // 1 means the folder was taken; a missing folder, an empty path and null are each refused with
  // 0.
  EXPECT_EQ(change(narrow.c_str()), 1);
  EXPECT_EQ(change((narrow + "\\missing").c_str()), 0);
  EXPECT_EQ(change(""), 0);
  EXPECT_EQ(change(nullptr), 0);
  // The log holds one line per call, with the argument in quotes.
  EXPECT_NE(Log().find("ChangeCacheDir(\"" + narrow + "\")\n"), std::string::npos);
}

}  // namespace
