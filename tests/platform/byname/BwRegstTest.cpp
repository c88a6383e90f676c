// The settings library stand-in as its callers meet it: loaded by name,
// its entries bound by ordinal.
#include <gtest/gtest.h>

#include <string>

#include "bwregst/BwRegst.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/Resources.h"

namespace {

// The ordinal travels in place of the name pointer. The cast checks nothing, so Entry has to match
// the signature behind that ordinal; an ordinal that is not exported gives null.
template <typename Entry>
Entry Bind(HMODULE module, WORD ordinal) {
  return reinterpret_cast<Entry>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

class BwRegstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryW(u"BwRegst.dll");
    // A fatal failure here keeps the test body from running, so the tests can use module_ without
    // a check.
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }
  HMODULE module_ = nullptr;
};

TEST_F(BwRegstTest, StringsAndLongsAreStoredBelowTheSettingsRoot) {
  auto setString = Bind<bwregst::SetStringEntry>(module_, bwregst::kSetString);
  auto getString = Bind<bwregst::GetStringEntry>(module_, bwregst::kGetString);
  auto setLong = Bind<bwregst::SetLongEntry>(module_, bwregst::kSetLong);
  auto getLong = Bind<bwregst::GetLongEntry>(module_, bwregst::kGetLong);
  // A missing entry is a null function pointer, so all four are checked before the first call.
  ASSERT_TRUE(setString && getString && setLong && getLong);

  EXPECT_EQ(setString(u"Common\\Test", u"Name", u"図面"), ERROR_SUCCESS);
  // Reads past the library, straight from the registry: the key given to the entry is placed below
  // the settings root of the current user.
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax\\Common\\Test", u"Name"),
            u"図面");
  // The entry is given no buffer size, so the caller has to provide the full agreed length.
  WCHAR buffer[bwregst::kTextBufferUnits] = {};
  EXPECT_EQ(getString(u"Common\\Test", u"Name", buffer), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(buffer), u"図面");

  const LONG seven = 7;
  // The long is handed over by address, for storing as well as for reading.
  EXPECT_EQ(setLong(u"Common\\Test", u"Count", &seven), ERROR_SUCCESS);
  LONG read = 0;
  EXPECT_EQ(getLong(u"Common\\Test", u"Count", &read), ERROR_SUCCESS);
  EXPECT_EQ(read, 7);
  // A string is not read as a long, nor a long as a string.
  EXPECT_EQ(getLong(u"Common\\Test", u"Name", &read), ERROR_INVALID_DATA);
  EXPECT_EQ(getString(u"Common\\Test", u"Count", buffer), ERROR_INVALID_DATA);
}

TEST_F(BwRegstTest, ValuesAndKeysAreDeleted) {
  auto setString = Bind<bwregst::SetStringEntry>(module_, bwregst::kSetString);
  auto deleteValue = Bind<bwregst::DeleteValueEntry>(module_, bwregst::kDeleteValue);
  auto deleteKey = Bind<bwregst::DeleteKeyEntry>(module_, bwregst::kDeleteKey);
  auto getString = Bind<bwregst::GetStringEntry>(module_, bwregst::kGetString);
  ASSERT_TRUE(setString && deleteValue && deleteKey && getString);
  // Two values under a nested key: one shows that deleting its neighbour spares it, and later that
  // deleting the parent key takes the subkey along.
  ASSERT_EQ(setString(u"Gone\\Sub", u"A", u"a"), ERROR_SUCCESS);
  ASSERT_EQ(setString(u"Gone\\Sub", u"B", u"b"), ERROR_SUCCESS);
  EXPECT_EQ(deleteValue(u"Gone\\Sub", u"A"), ERROR_SUCCESS);
  WCHAR buffer[bwregst::kTextBufferUnits] = {};
  EXPECT_EQ(getString(u"Gone\\Sub", u"A", buffer), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(getString(u"Gone\\Sub", u"B", buffer), ERROR_SUCCESS);
  // "Gone" was given no values of its own; what disappears with it lies in "Sub".
  EXPECT_EQ(deleteKey(u"Gone"), ERROR_SUCCESS);
  EXPECT_EQ(getString(u"Gone\\Sub", u"B", buffer), ERROR_FILE_NOT_FOUND);
}

TEST_F(BwRegstTest, OrdinalsTheStandInDoesNotOfferCannotBeBound) {
  // Callers learn from the null answer that an entry is not offered. WORD{11} keeps the list to a
  // single type, which the loop needs.
  for (WORD ordinal :
       {bwregst::kGetRecord, bwregst::kWriteEnvelope, bwregst::kSetBinary, WORD{11}}) {
    SCOPED_TRACE(ordinal);
    EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(ordinal)), nullptr);
  }
}

}  // namespace
