// A profile record over a descriptor of every field type (the test
// module's record 9001), stored under the default base path.
#include <gtest/gtest.h>

#include <vector>

#include "CoreAppTestSupport.h"
#include "ProfileRecord.h"
#include "win/Modules.h"
#include "zidu/ModuleState.h"

namespace {

// Ends in the record id given to the TestRecord constructor and must change with it. Binary and
// PutBinary work on this key directly, so the tests can check stored bytes without going through
// the record code.
constexpr char16_t kVsaKey[] = u"SOFTWARE\\Brindlewax\\BfexVsaSample\\1.0\\USER\\VSA\\9001";

// Ties each member to a field number of the descriptor. The same switch serves loading and saving,
// since the direction is just passed on, so a field cannot be mapped differently for the two.
class TestRecord : public core::CBxProfileRecord {
 public:
  TestRecord() : CBxProfileRecord(9001) {}

  int16_t small = 0;
  int32_t large = 0;
  std::vector<uint8_t> block;
  std::vector<int32_t> longs;
  std::vector<CString> texts;
  std::vector<int16_t> shorts;
  double scaled = 0;
  int16_t last = 0;
  CString text;
  CString wide;

 protected:
  // Field 8 is left unmapped on purpose.
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    switch (index) {
      case 1:
        ExchangeShort(index, &small, type, direction);
        break;
      case 2:
        ExchangeLong(index, &large, type, direction);
        break;
      case 3:
        ExchangeBlock(index, &block, type, direction);
        break;
      case 4:
        ExchangeLongList(index, &longs, type, direction);
        break;
      case 5:
        ExchangeTextList(index, &texts, type, direction);
        break;
      case 6:
        ExchangeShortList(index, &shorts, type, direction);
        break;
      case 7:
        ExchangeScaled(index, &scaled, type, direction);
        break;
      case 9:
        ExchangeShort(index, &last, type, direction);
        break;
      case 10:
        ExchangeText(index, &text, type, direction);
        break;
      case 11:
        ExchangeTextAsWide(index, &wide, type, direction);
        break;
      default:
        break;
    }
  }
};

// Asks for the size first and then reads that many bytes. A missing key gives an empty vector,
// while a value of another registry type fails the calling test.
std::vector<uint8_t> Binary(const char16_t* name) {
  HKEY key = nullptr;
  std::vector<uint8_t> bytes;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kVsaKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return bytes;
  DWORD type = 0;
  DWORD size = 0;
  RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
  bytes.resize(size);
  RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
  RegCloseKey(key);
  EXPECT_EQ(type, REG_BINARY);
  return bytes;
}

// Creates the key if needed, so a test can plant values before any record has been saved.
void PutBinary(const char16_t* name, const std::vector<uint8_t>& bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kVsaKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

class ProfileRecord : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    module_ = LoadLibraryW(u"bwtestrecords.dll");
    ASSERT_NE(module_, nullptr);
    // Resources are looked up in the test module from here on, which is where the descriptor of
    // record 9001 is found.
    AfxSetResourceHandle(module_);
  }
  void TearDown() override {
    // The resource handle must leave the module before FreeLibrary, or later lookups would use an
    // unloaded library.
    AfxSetResourceHandle(AfxGetInstanceHandle());
    FreeLibrary(module_);
    CoreTest::TearDown();
  }

  // Switches the MFC module state for the life of the fixture. As a member it is set before SetUp
  // and restored after TearDown, so both changes of the resource handle act on the same state.
  AFX_MAINTAIN_STATE2 state_{AfxGetStaticModuleState()};
  HMODULE module_ = nullptr;
};

TEST_F(ProfileRecord, AMissingKeyLoadsEveryDefault) {
  TestRecord record;
  record.Exchange(core::kExchangeLoad);
  EXPECT_EQ(record.KeyPath(), u"BfexVsaSample\\1.0\\USER\\VSA\\9001");
  EXPECT_EQ(record.small, -5);
  EXPECT_EQ(record.large, 70000);
  EXPECT_EQ(record.block, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(record.longs, (std::vector<int32_t>{7, -1}));
  ASSERT_EQ(record.texts.size(), 2u);
  EXPECT_EQ(record.texts[0].str(), u"a");
  EXPECT_EQ(record.texts[1].str(), u"図面");
  EXPECT_EQ(record.shorts, (std::vector<int16_t>{1, 2, -3}));
  EXPECT_DOUBLE_EQ(record.scaled, 12.34);
  // The skipped word, the odd block and the unmapped field 8 did not move
  // the fields after them.
  EXPECT_EQ(record.last, 11);
  EXPECT_EQ(record.text.str(), u"text");
  EXPECT_EQ(record.wide.str(), u"wide");
}

TEST_F(ProfileRecord, SavingWritesEachFieldInItsEncoding) {
  TestRecord record;
  // Loading from the missing key fills the members with the defaults, which are the values the
  // checks below expect to find stored.
  record.Exchange(core::kExchangeLoad);
  record.Exchange(core::kExchangeSave);
  // Tag 5, then a 16-bit count of 3, then the bytes. Numbers are stored low byte first.
  EXPECT_EQ(Binary(u"3"), (std::vector<uint8_t>{5, 0, 3, 0, 1, 2, 3}));
  EXPECT_EQ(Binary(u"4"), (std::vector<uint8_t>{8, 0, 2, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Texts of a text list go in the system code page, each with a 0 byte.
  EXPECT_EQ(Binary(u"5"), (std::vector<uint8_t>{9, 0, 2, 0, 'a', 0, 0x90, 0x7D, 0x96, 0xCA, 0}));
  // Tag 7 and a count of 3; the last element, 0xFFFD, is -3 in 16 bits.
  EXPECT_EQ(Binary(u"6"), (std::vector<uint8_t>{7, 0, 3, 0, 1, 0, 2, 0, 0xFD, 0xFF}));
  // Tag 6, two decimal places, then the scaled value in 32 bits: 0x04D2 is 1234, which stands for
  // 12.34.
  EXPECT_EQ(Binary(u"7"), (std::vector<uint8_t>{6, 0, 2, 0, 0xD2, 0x04, 0, 0}));
  // Wide text has a tag but neither a count nor a terminator; its length follows from the size of
  // the value.
  EXPECT_EQ(Binary(u"11"), (std::vector<uint8_t>{4, 0, 'w', 0, 'i', 0, 'd', 0, 'e', 0}));
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER, kVsaKey, u"10"), u"text");
  LONG value = 0;
  DWORD size = sizeof value;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kVsaKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // A 16-bit field is stored sign-extended in 32 bits.
  EXPECT_EQ(RegQueryValueExW(key, u"1", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(value, -5);
  // The unmapped field is not stored.
  EXPECT_EQ(RegQueryValueExW(key, u"8", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// A scaled field keeps the default's two places: 0.125 is stored as 12
// (12.5 + 0.49 cut toward zero) and comes back as 0.12; -0.125 as -12.
TEST_F(ProfileRecord, AScaledFieldRoundsHalfAPlaceTowardZero) {
  struct Case {
    double saved;
    std::vector<uint8_t> stored;
    double loaded;
  };
  // 0.126 becomes 12.6 + 0.49 = 13.09 and is cut to 13. The bytes 0xF4 0xFF 0xFF 0xFF are -12 as a
  // 32-bit number.
  const Case cases[] = {
      {0.125, {6, 0, 2, 0, 12, 0, 0, 0}, 0.12},
      {-0.125, {6, 0, 2, 0, 0xF4, 0xFF, 0xFF, 0xFF}, -0.12},
      {0.126, {6, 0, 2, 0, 13, 0, 0, 0}, 0.13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    TestRecord record;
    record.Exchange(core::kExchangeLoad);
    record.scaled = c.saved;
    record.Exchange(core::kExchangeSave);
    EXPECT_EQ(Binary(u"7"), c.stored);
    // A new record is used so that the number must come from the registry and not from the member
    // set above.
    TestRecord again;
    again.Exchange(core::kExchangeLoad);
    EXPECT_DOUBLE_EQ(again.scaled, c.loaded);
  }
}

TEST_F(ProfileRecord, StoredValuesLoadAndUnreadableOnesFallBackToTheDefault) {
  PutBinary(u"3", {5, 0, 2, 0, 9, 8});
  PutBinary(u"4", {8, 0, 1, 0, 5, 0, 0, 0});
  PutBinary(u"6", {7, 0, 1, 0, 0x34, 0x12});
  PutBinary(u"7", {6, 0, 1, 0, 0x85, 0xFF, 0xFF, 0xFF});  // -123 with one decimal
  // A block that claims more bytes than it has, and a list of another tag.
  PutBinary(u"5", {8, 0, 1, 0, 'x', 0});
  // Field 2 is a number, so this string cannot be read as one and the default 70000 is expected.
  ASSERT_TRUE(win::RegWriteString(HKEY_CURRENT_USER, kVsaKey, u"2", u"not a number"));
  TestRecord record;
  record.longs = {100};  // loading appends
  record.Exchange(core::kExchangeLoad);
  EXPECT_EQ(record.block, (std::vector<uint8_t>{9, 8}));
  // The stored list replaces the default list 7, -1 but not what the member already held, so 100
  // stays in front of 5.
  EXPECT_EQ(record.longs, (std::vector<int32_t>{100, 5}));
  EXPECT_EQ(record.shorts, (std::vector<int16_t>{0x1234}));
  EXPECT_DOUBLE_EQ(record.scaled, -12.3);
  EXPECT_EQ(record.large, 70000);
  // Tag 8 marks a list of 32-bit numbers, not the 9 of a text list, so both default texts are
  // loaded.
  ASSERT_EQ(record.texts.size(), 2u);
  EXPECT_EQ(record.texts[0].str(), u"a");

  // The count says 9 but one byte follows. The whole default block is expected, not the part that
  // is there.
  PutBinary(u"3", {5, 0, 9, 0, 1});
  TestRecord shortBlock;
  shortBlock.Exchange(core::kExchangeLoad);
  EXPECT_EQ(shortBlock.block, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ProfileRecord, DefaultsOnlyLoadsLeaveTheRegistryAlone) {
  // A readable value that an ordinary load would take as {5}; getting 7, -1 below shows that it
  // was passed over.
  PutBinary(u"4", {8, 0, 1, 0, 5, 0, 0, 0});
  TestRecord record;
  record.SetDefaultsOnly(true);
  record.Exchange(core::kExchangeLoad);
  EXPECT_EQ(record.longs, (std::vector<int32_t>{7, -1}));
}

}  // namespace
