// The user line-style object the core keeps: read from the file its
// settings record names, held until released, then read anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CoreAppTestSupport.h"
#include "ProcessHandles.h"
#include "RecordStoreSupport.h"
#include "ScriptCalls.h"
#include "UserLineStyleLibrary.h"
#include "win/Text.h"

namespace {

// Follows user line patterns from a settings record to a file and back through the store object
// the core hands out. The fixture writes a file path into value 1 of this record, and the store
// finds its file through that path when it is first taken. Patterns are added and found through
// the store's collection and reach the disk on Save. The core keeps one store until
// ReleaseUserLineStyleStore, so the record and the file must be in place before the first request.
constexpr uint16_t kLineStockRecord = 5021;

class UserLineStyleStoreTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The seed is the same for the tests of one run, so they share this directory name. The
    // removal in TearDown is what lets the next test start without a lines.ulp.
    dir_ = std::filesystem::temp_directory_path() /
           ("uls-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir_);
    path = win::Utf8ToWide((dir_ / "lines.ulp").string());
    coretest::StoreWideText(kLineStockRecord, 1, path);
  }
  void TearDown() override {
    // The process-wide handles go first, while the directory and the base fixture's settings still
    // exist.
    core::ReleaseProcessHandles();
    std::filesystem::remove_all(dir_);
    CoreTest::TearDown();
  }
  // The store's "UserLineStyles" collection.
  static IScriptObject* Collection(IScriptObject* store) {
    shared::ScriptValue value;
    EXPECT_TRUE(core::GetPropertyByName(store, u"UserLineStyles", &value));
    IScriptObject* collection = value.GetObject();
    // Clearing ends the value's own hold on the object. The returned pointer carries a separate
    // reference, which the caller must release.
    value.Clear();
    return collection;
  }
  static int32_t Call(IScriptObject* object, const char16_t* member, const char16_t* text) {
    const shared::ScriptArg arg = shared::ScriptArg::InitWideString(text);
    const shared::ScriptArg* args[] = {&arg};
    shared::ScriptValue result;
    // A null `text` means a call without arguments: the count is 0 and the array is ignored.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(core::CallMethodByName(object, member, &result, text ? 1 : 0, args));
    const int32_t answer = result.ToLong();
    result.Clear();
    return answer;
  }

  std::u16string path;

 private:
  std::filesystem::path dir_;
};

TEST_F(UserLineStyleStoreTest, AnAddedStyleIsSavedToTheRecordsFileAndFoundAfterARelease) {
  IScriptObject* store = core::GetUserLineStyleStore();
  ASSERT_NE(store, nullptr);
  IScriptObject* again = core::GetUserLineStyleStore();
  EXPECT_EQ(again, store);  // held between calls
  again->Release();

  IScriptObject* styles = Collection(store);
  ASSERT_NE(styles, nullptr);
  // Find answers a position counted from 1, and 0 when the pattern is absent. Add answers 0 when
  // it adds nothing.
  EXPECT_EQ(Call(styles, u"Find", u"1100"), 0);
  EXPECT_NE(Call(styles, u"Add", u"1100"), 0);
  EXPECT_EQ(Call(styles, u"Add", u"1100"), 0);  // held already
  EXPECT_EQ(Call(styles, u"Find", u"1100"), 1);
  EXPECT_NE(Call(store, u"Save", nullptr), 0);
  styles->Release();
  store->Release();

  std::ifstream file(win::WideToUtf8(path), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                   std::istreambuf_iterator<char>()};
  ASSERT_EQ(bytes.size(), 22u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[16], 4);
  // 0xC0 is 1100 0000 in binary, so the byte begins with the bits of the added pattern.
  EXPECT_EQ(bytes[18], 0xC0);

  // Another writer changes the file: the held object keeps what it read,
  // the one taken after a release reads the file anew.
  core::LinePatternList other;
  // Loading first keeps 1100 in place, so 101 becomes the second pattern and is found at 2 below.
  ASSERT_TRUE(other.Load(path));
  ASSERT_TRUE(other.Add(*core::LinePatternFromText(u"101")));
  ASSERT_TRUE(other.Save(path));
  IScriptObject* held = core::GetUserLineStyleStore();
  IScriptObject* heldStyles = Collection(held);
  EXPECT_EQ(Call(heldStyles, u"Find", u"101"), 0);
  heldStyles->Release();
  held->Release();

  core::ReleaseUserLineStyleStore();
  IScriptObject* fresh = core::GetUserLineStyleStore();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, held);
  IScriptObject* freshStyles = Collection(fresh);
  EXPECT_EQ(Call(freshStyles, u"Find", u"1100"), 1);
  EXPECT_EQ(Call(freshStyles, u"Find", u"101"), 2);
  EXPECT_EQ(Call(freshStyles, u"Find", u"1101"), 0);
  freshStyles->Release();
  fresh->Release();
}

TEST_F(UserLineStyleStoreTest, AnEmptyRecordReadsTheProfileFoldersStockFileAndKeepsItsPath) {
  // Keeps the trailing slash, so the file name can be appended directly: "/tmp/x/lines.ulp" gives
  // "/tmp/x/".
  const std::u16string folder = path.substr(0, path.rfind(u'/') + 1);
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // The size is in bytes and includes the terminating zero, as the registry expects for REG_SZ.
  RegSetValueExW(key, u"CommonProfileDravik11", 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  coretest::StoreWideText(kLineStockRecord, 1, u"");
  const std::u16string stock = folder + u"Dr11_stk.ulp";
  core::LinePatternList patterns;
  ASSERT_TRUE(patterns.Add(*core::LinePatternFromText(u"1110")));
  ASSERT_TRUE(patterns.Save(stock));

  IScriptObject* store = core::GetUserLineStyleStore();
  ASSERT_NE(store, nullptr);
  IScriptObject* styles = Collection(store);
  EXPECT_EQ(Call(styles, u"Find", u"1110"), 1);
  styles->Release();
  store->Release();
  // The path that was worked out is written back, so the record is no longer empty.
  EXPECT_EQ(coretest::StoredWideText(kLineStockRecord, 1), stock);
}

}  // namespace
