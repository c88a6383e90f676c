// The key classes: where their keys lie and what their operations answer.
#include <gtest/gtest.h>

#include <string>

#include "CoreAppTestSupport.h"
#include "RegistryKeys.h"
#include "bwmisc32/MiscKeys.h"

namespace {

// Checks where each key class places its keys and how it reports success, a missing value and a
// value of the wrong type. The first tests write through a key and read back through it or through
// the registry directly. The SettingsKeys tests also look at the library calls behind the keys,
// which BwMiscKeyProbe logs in order, so they can tell which key was closed and when. That log is
// shared, so it is reset around each test and wherever a test counts calls afresh. The classes do
// not agree on return values: some methods answer a registry status, others a truth value.
class RegistryKeys : public coretest::CoreTest {};

TEST_F(RegistryKeys, SettingsKeysLieBelowTheMakersRootOfTheUser) {
  core::CSettingsKey key;
  ASSERT_TRUE(key.Open(u"Dravik\\11.0\\USER\\System\\State", core::kKeyWrite));
  // This class answers a registry status, where ERROR_SUCCESS is 0. CBxProfileKey::WriteLong
  // answers true for success, so a check copied from one to the other would be inverted.
  EXPECT_EQ(key.WriteLong(nullptr, u"FirstOpen", 1), ERROR_SUCCESS);
  EXPECT_EQ(key.WriteText(u"Window", u"Caption", u"図面"), ERROR_SUCCESS);
  LONG value = 0;
  EXPECT_TRUE(key.ReadLong(nullptr, u"FirstOpen", &value));
  EXPECT_EQ(value, 1);
  // A missing value and one of another type both answer false. This overload has no default to
  // fall back on.
  EXPECT_FALSE(key.ReadLong(nullptr, u"Missing", &value));
  EXPECT_FALSE(key.ReadLong(u"Window", u"Caption", &value));  // a text is no long
  EXPECT_EQ(key.ReadText(u"Window", u"Caption", u"none"), u"図面");
  EXPECT_EQ(key.ReadText(u"Window", u"Missing", u"none"), u"none");
  key.Close();
  // Read without the key class, to prove the full path: the root that Open puts in front, the path
  // it was given, and the sub-key "Window" at the end.
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER,
                               u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\State\\Window",
                               u"Caption"),
            u"図面");
}

TEST_F(RegistryKeys, ApplicationKeysReportTheRegistryStatus) {
  core::CAppRegistryKey key;
  // Opening for reading does not create the key, so it fails while the key is absent. The same
  // path then succeeds with kKeyWriteCreate, which makes the order of these two calls matter.
  EXPECT_EQ(key.Open(u"Dravik\\11.0\\USER\\System\\Template\\History", core::kKeyRead), E_FAIL);
  ASSERT_EQ(key.Open(u"Dravik\\11.0\\USER\\System\\Template\\History", core::kKeyWriteCreate),
            S_OK);
  EXPECT_EQ(key.SetValue(nullptr, u"PreFileNumber", 3), ERROR_SUCCESS);
  EXPECT_EQ(key.WriteText(nullptr, u"1", u"Z:\\plan.bdd"), ERROR_SUCCESS);
  LONG number = 0;
  EXPECT_EQ(key.QueryValue(nullptr, u"PreFileNumber", &number), ERROR_SUCCESS);
  EXPECT_EQ(number, 3);
  std::u16string text;
  EXPECT_EQ(key.ReadText(nullptr, u"1", text), ERROR_SUCCESS);
  EXPECT_EQ(text, u"Z:\\plan.bdd");
  EXPECT_EQ(key.DeleteValue(nullptr, u"1"), ERROR_SUCCESS);
  // A deleted value answers the same status as one that was never written.
  EXPECT_EQ(key.ReadText(nullptr, u"1", text), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key.QueryValue(nullptr, u"Missing", &number), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, CommonKeysAreTheMachinesAndOpenedForReading) {
  core::CBxCommonKey key;
  // Nothing is stored there yet, and this Open does not create the key. The value is therefore
  // written to the machine's registry directly before the second try.
  EXPECT_FALSE(key.Open(u"COMMON\\Setup\\Folder"));
  ASSERT_TRUE(win::RegWriteString(
      HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", u"Bwlib32", u"C:\\lib"));
  ASSERT_TRUE(key.Open(u"COMMON\\Setup\\Folder"));
  std::u16string text;
  EXPECT_EQ(key.ReadText(nullptr, u"Bwlib32", text), ERROR_SUCCESS);
  EXPECT_EQ(text, u"C:\\lib");
  // The same value reached from a key higher up: the sub-key argument may span several levels.
  core::CBxCommonKey common;
  ASSERT_TRUE(common.Open(u"COMMON"));
  EXPECT_EQ(common.ReadText(u"Setup\\Folder", u"Bwlib32", text), ERROR_SUCCESS);
  EXPECT_EQ(common.ReadText(u"Setup\\Folder", u"Missing", text), ERROR_FILE_NOT_FOUND);
}

// The settings library's key calls, logged from a clean probe.
class SettingsKeys : public RegistryKeys {
 protected:
  // The log is emptied after the base set-up, so a test starts from zero calls whatever that
  // set-up did.
  void SetUp() override {
    RegistryKeys::SetUp();
    BwMiscKeyProbe().Reset();
  }
  void TearDown() override {
    BwMiscKeyProbe().Reset();
    RegistryKeys::TearDown();
  }
  // Reduces the log to the names of the calls, in order, for tests that do not care about the
  // arguments.
  static std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (const win::StandInCall& call : BwMiscKeyProbe().Calls()) entries.push_back(call.entry);
    return entries;
  }
};

template <typename Key>
void ExpectReopeningClosesFirst(const char16_t* path, const char* open, const char* close) {
  Key key;
  ASSERT_TRUE(key.Open(path, core::kKeyWriteCreate));
  // Each stage keeps its own copy of the log, so the first close can still be compared with the
  // last one at the end.
  const std::vector<win::StandInCall> first = BwMiscKeyProbe().Calls();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(key.Open(path, core::kKeyRead));
  const std::vector<win::StandInCall> calls = BwMiscKeyProbe().Calls();
  // Reopening adds two calls, the close before the open: 1 + 2 = 3. The explicit Close then makes
  // it 4.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].entry, close);
  EXPECT_EQ(calls[2].entry, open);
  EXPECT_EQ(calls[2].args, std::vector<int64_t>{core::kKeyRead});
  key.Close();
  const std::vector<win::StandInCall> closed = BwMiscKeyProbe().Calls();
  ASSERT_EQ(closed.size(), 4u);
  EXPECT_EQ(closed[3].entry, close);
  // The close calls log which key they were given. Equal arguments would mean that the second key
  // was left open.
  EXPECT_NE(closed[3].args, calls[1].args) << "the second key is closed, not the first again";
}

TEST_F(SettingsKeys, OpeningAnOpenKeyClosesItsKeyFirst) {
  ExpectReopeningClosesFirst<core::CBxProfileKey>(u"Dravik\\11.0\\USER", "MiscRegOpenUserKey",
                                                  "MiscRegCloseUserKey");
  // The helper expects exactly one call after its first Open, but the first run has left four in
  // the log.
  BwMiscKeyProbe().Reset();
  ExpectReopeningClosesFirst<core::CBxCommonKey>(u"Common\\FileList", "MiscRegOpenCommonKey",
                                                 "MiscRegCloseCommonKey");
}

TEST_F(SettingsKeys, DestroyingAClosedKeyCallsNothingAndAnOpenOneClosesIt) {
  { core::CBxProfileKey never; }
  {
    core::CBxCommonKey closed;
    ASSERT_TRUE(closed.Open(u"Common", core::kKeyWriteCreate));
    closed.Close();
    // Reset while the closed key is still in scope, so the log can only show what its destructor
    // does.
    BwMiscKeyProbe().Reset();
  }
  EXPECT_TRUE(Entries().empty());
  {
    core::CBxProfileKey open;
    ASSERT_TRUE(open.Open(u"Dravik", core::kKeyWriteCreate));
  }
  {
    core::CBxCommonKey open;
    ASSERT_TRUE(open.Open(u"Common", core::kKeyWriteCreate));
  }
  // Neither key was closed by hand, so both close calls come from the destructors, each before the
  // next key is opened.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"MiscRegOpenUserKey", "MiscRegCloseUserKey",
                                                 "MiscRegOpenCommonKey", "MiscRegCloseCommonKey"}));
}

TEST_F(SettingsKeys, ReadStringOfAMissingValueGivesTheDefault) {
  core::CBxProfileKey key;
  ASSERT_TRUE(key.Open(u"Dravik\\11.0\\USER", core::kKeyWriteCreate));
  struct Case {
    const char* name;
    bool buffer;
    int size;
    const char16_t* defaultText;
    // The size of the default text with its terminator: "abc" gives 3 + 1 = 4, whether or not it
    // fitted or a buffer was given.
    int result;
    std::u16string written;
  };
  const Case cases[] = {
      {"no buffer", false, 0, u"abc", 4, u"untouched"},
      {"a buffer", true, 16, u"abc", 4, u"abc"},
      {"a buffer too small", true, 2, u"abc", 4, u"a"},
      {"no default", true, 16, nullptr, 0, u"untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string buffer = u"untouched";
    // Brings the buffer to the full 16 characters that the cases announce. The zeros end the text,
    // so an untouched buffer still compares equal to "untouched".
    buffer.resize(16, u'\0');
    // With room for 2 characters the default is cut to "a" and its terminator, while the result
    // stays 4. With no default the buffer is left alone and the result is 0.
    EXPECT_EQ(key.ReadString(nullptr, u"Missing", c.buffer ? buffer.data() : nullptr, c.size,
                             c.defaultText),
              c.result);
    EXPECT_EQ(std::u16string(buffer.c_str()), c.written);
  }
  ASSERT_TRUE(key.WriteLong(u"Sub", u"Number", 5));
  // A value of another type is treated like a missing one, so the size of the default is answered.
  EXPECT_EQ(key.ReadString(u"Sub", u"Number", nullptr, 0, u"abc"), 4) << "a long is no text";
}

TEST_F(SettingsKeys, ReadStringOfAStoredValueAnswersTheLibrarysSize) {
  core::CBxCommonKey key;
  ASSERT_TRUE(key.Open(u"Common\\FileList", core::kKeyWriteCreate));
  ASSERT_EQ(key.WriteText(u"Recent", u"File1", u"Z:\\図面.bdd"), ERROR_SUCCESS);
  char16_t buffer[32] = {};
  // Nine characters and the terminator make 10. The size counts 16-bit units, not bytes, and the
  // default plays no part.
  EXPECT_EQ(key.ReadString(u"Recent", u"File1", buffer, 32, u"abc"), 10);
  EXPECT_EQ(std::u16string(buffer), u"Z:\\図面.bdd");
}

TEST_F(SettingsKeys, ALongWrittenIsReadBackFromTheRegistryFile) {
  {
    core::CBxProfileKey key;
    ASSERT_TRUE(key.Open(u"Dravik\\11.0\\USER\\System\\State", core::kKeyWriteCreate));
    // A negative number, to show that the sign survives being stored and read. The key closes at
    // the end of this block, before the registry is reset.
    EXPECT_TRUE(key.WriteLong(u"Window", u"ShowCommand", -3));
  }
  // As a new process: the store written to its file and read from it again.
  BwRegistryReset();
  core::CBxProfileKey key;
  ASSERT_TRUE(key.Open(u"Dravik\\11.0\\USER\\System\\State", core::kKeyRead));
  EXPECT_EQ(key.ReadLong(u"Window", u"ShowCommand", 7), -3);
  EXPECT_EQ(key.ReadLong(u"Window", u"Missing", 7), 7);
  LONG value = 0;
  // With a default this overload answers true even for a missing value and stores the default. The
  // return value thus does not tell whether the value existed.
  EXPECT_TRUE(key.ReadLong(u"Window", u"Missing", &value, 9));
  EXPECT_EQ(value, 9);
  EXPECT_TRUE(key.ReadLong(u"Window", u"ShowCommand", &value, 9));
  EXPECT_EQ(value, -3);
}

TEST_F(SettingsKeys, WritesAndDeletionsReportWhetherTheLibraryDidThem) {
  core::CBxProfileKey key;
  const uint8_t bytes[] = {9, 8, 7};
  EXPECT_FALSE(key.WriteLong(nullptr, u"Value", 1)) << "no key is open";
  // WriteBinaryRaw answers a code, negative on failure and 0 on success, unlike WriteBinary, which
  // answers true or false.
  EXPECT_LT(key.WriteBinaryRaw(nullptr, u"Block", bytes, sizeof bytes), 0);
  ASSERT_TRUE(key.Open(u"Dravik", core::kKeyWriteCreate));
  EXPECT_TRUE(key.WriteBinary(u"Sub", u"Block", bytes, sizeof bytes));
  EXPECT_EQ(key.WriteBinaryRaw(u"Sub", u"Block", bytes, 2), 0);
  EXPECT_TRUE(key.DeleteValue(u"Sub", u"Block"));
  // A second deletion finds nothing and reports false, as does one in a sub-key that does not
  // exist.
  EXPECT_FALSE(key.DeleteValue(u"Sub", u"Block"));
  EXPECT_FALSE(key.DeleteValue(u"NoSuchSub", u"Block"));
}

// A settings key's sub-key goes with what it holds; the open key itself and
// its other sub-keys stay.
TEST_F(SettingsKeys, DeleteSubKeyRemovesOnlyThatSubKey) {
  core::CBxProfileKey key;
  EXPECT_FALSE(key.DeleteSubKey(u"Sub")) << "no key is open";
  ASSERT_TRUE(key.Open(u"Dravik\\11.0\\USER\\Palette", core::kKeyWriteCreate));
  ASSERT_TRUE(key.WriteLong(u"Sub\\Inner", u"Number", 5));
  ASSERT_TRUE(key.WriteLong(u"Other", u"Number", 6));
  ASSERT_TRUE(key.WriteLong(nullptr, u"Own", 7));
  // Reads and writes take a null sub-key as the open key itself. Deletion refuses it, and the
  // value "Own" is read afterwards to show that the key was not emptied.
  EXPECT_FALSE(key.DeleteSubKey(nullptr));
  EXPECT_FALSE(key.DeleteSubKey(u""));
  EXPECT_EQ(key.ReadLong(nullptr, u"Own", 0), 7);
  EXPECT_TRUE(key.DeleteSubKey(u"Sub"));
  // The default -1 comes back instead of the stored 5, so the nested "Inner" went together with
  // "Sub".
  EXPECT_EQ(key.ReadLong(u"Sub\\Inner", u"Number", -1), -1);
  EXPECT_EQ(key.ReadLong(u"Other", u"Number", 0), 6);
  EXPECT_EQ(key.ReadLong(nullptr, u"Own", 0), 7);
  EXPECT_FALSE(key.DeleteSubKey(u"Sub")) << "already gone";
}

}  // namespace
