// Dialog and settings records stored under "Dravik\11.0\USER\Dialog2\",
// described by the core's own descriptors.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationRecords.h"
#include "CoreAppTestSupport.h"
#include "DialogValueRecord.h"
#include "zidu/ModuleState.h"

namespace {

// Builds the full registry path of a record, so the tests can look at the store without going
// through the record class. KeyPath() of a record gives the same path without the leading
// "SOFTWARE\Brindlewax\". The digits are plain ASCII, so widening them one by one is correct.
std::u16string KeyOf(uint16_t id) {
  const std::string digits = std::to_string(id);
  return u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\Dialog2\\" +
         std::u16string(digits.begin(), digits.end());
}

// A registry value as it lies in the store, with its type and raw bytes, so that the tests can
// check the format and not only the value read back.
struct StoredValue {
  DWORD type = REG_NONE;
  std::vector<uint8_t> bytes;
};

// Reads one value of a record's key. A missing key and a missing value both give nullopt.
std::optional<StoredValue> Stored(uint16_t id, const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyOf(id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  StoredValue value;
  DWORD size = 0;
  // The first query passes no buffer and only learns the size; the second fills the bytes.
  LONG status = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
  value.bytes.resize(size);
  if (status == ERROR_SUCCESS) {
    status = RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size);
  }
  // The key is closed before the status is looked at, so a failed query does not leave it open.
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return value;
}

std::optional<int32_t> StoredLong(uint16_t id, const char16_t* name) {
  const std::optional<StoredValue> value = Stored(id, name);
  if (!value || value->type != REG_DWORD) return std::nullopt;
  // The bytes are put together lowest first. The top byte is widened to unsigned before the shift,
  // since shifting it into the sign bit of an int is best avoided.
  return static_cast<int32_t>(value->bytes[0] | (value->bytes[1] << 8) | (value->bytes[2] << 16) |
                              (static_cast<uint32_t>(value->bytes[3]) << 24));
}

// Counts the values under a record's key. A key that does not exist gives 0 just like an empty
// one, so a test that must tell them apart has to open the key itself.
DWORD ValueCount(uint16_t id) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyOf(id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return 0;
  }
  DWORD count = 0;
  WCHAR name[32];
  DWORD size = 32;
  // RegEnumValueW overwrites size with the length of the name it found, so size is set back to the
  // full buffer before each further call. A name of more than 31 characters would end the count
  // early.
  while (RegEnumValueW(key, count, name, &size, nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS) {
    ++count;
    size = 32;
  }
  RegCloseKey(key);
  return count;
}

// The font names of record 131, four texts.
class FontNamesRecord : public core::DialogValueRecord {
 public:
  FontNamesRecord() : DialogValueRecord(131) {}
  CString names[4];

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    // Fields count from 1 and the array from 0; the check keeps an index outside 1 to 4 away from
    // the array.
    if (index >= 1 && index <= 4) ExchangeText(index, &names[index - 1], type, direction);
  }
};

// Record 5020, the last free line width: one scaled decimal.
class LineWidthRecord : public core::DialogValueRecord {
 public:
  LineWidthRecord() : DialogValueRecord(5020) {}
  double width = 0;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (index == 1) ExchangeScaled(index, &width, type, direction);
  }
};

// Record 5021, a path: one wide text.
class PathRecord : public core::DialogValueRecord {
 public:
  PathRecord() : DialogValueRecord(5021) {}
  shared::CScriptString path;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (index == 1) ExchangeWideText(index, &path, type, direction);
  }
};

// Any record: each field kept by index in the member of its type.
class AnyRecord : public core::DialogValueRecord {
 public:
  // Takes any record id and learns the fields from the descriptor, as Load calls ExchangeField for
  // them. Tests use it to see which fields a record has, of which type and with which defaults.
  explicit AnyRecord(uint16_t id) : DialogValueRecord(id) {}
  std::map<uint16_t, int32_t> numbers;
  std::map<uint16_t, std::u16string> texts;
  std::map<uint16_t, std::vector<uint8_t>> blocks;
  std::map<uint16_t, double> decimals;
  std::map<uint16_t, uint16_t> types;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    // Noted before the switch, so a field whose type has no case below is still counted in types.
    types[index] = type;
    switch (type) {
      // Shorts and texts pass through a local and are copied to the map after the exchange, which
      // suits the loading these tests do.
      case core::kFieldShort: {
        int16_t value = 0;
        ExchangeShort(index, &value, type, direction);
        numbers[index] = value;
        break;
      }
      case core::kFieldLong:
        // The index operator makes the entry with 0 if it is new, so the exchange has a place to
        // write to.
        ExchangeLong(index, &numbers[index], type, direction);
        break;
      case core::kFieldText: {
        CString text;
        ExchangeText(index, &text, type, direction);
        texts[index] = text.str();
        break;
      }
      case core::kFieldWideText: {
        shared::CScriptString text;
        ExchangeWideText(index, &text, type, direction);
        texts[index] = text.View();
        break;
      }
      case core::kFieldBlock:
        ExchangeBlock(index, &blocks[index], type, direction);
        break;
      case core::kFieldScaled:
        ExchangeScaled(index, &decimals[index], type, direction);
        break;
      default:
        break;
    }
  }
};

// This fixture has the same name as the record class under test, so the tests below must write
// core::DialogValueRecord to mean the record.
class DialogValueRecord : public coretest::CoreTest {
 protected:
  // Makes the module's own state current for the life of the fixture, as MFC code does at its
  // entry points, and puts the former state back on destruction.
  AFX_MAINTAIN_STATE2 state_{AfxGetStaticModuleState()};
};

TEST_F(DialogValueRecord, Record131ExchangesUnderItsDialogKey) {
  FontNamesRecord record;
  record.Load();
  EXPECT_EQ(record.KeyPath(), u"Dravik\\11.0\\USER\\Dialog2\\131");
  EXPECT_EQ(record.names[0].str(), u"ＭＳ 明朝");
  EXPECT_EQ(record.names[1].str(), u"標準");
  EXPECT_EQ(record.names[2].str(), u"Arial");
  EXPECT_EQ(record.names[3].str(), u"標準");
  // Field 3 lies in names[2], so the new text is expected under the registry name "3". Save writes
  // the whole record: the three untouched defaults are stored as well, which makes four values.
  record.names[2] = CString(u"Century");
  record.Save();
  EXPECT_EQ(ValueCount(131), 4u);
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER, KeyOf(131), u"3"), u"Century");
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER, KeyOf(131), u"1"), u"ＭＳ 明朝");
  FontNamesRecord again;
  again.Load();
  EXPECT_EQ(again.names[2].str(), u"Century");
}

TEST_F(DialogValueRecord, TheCoresDescriptorsGiveTheDefaultsOfTheRecordTable) {
  AnyRecord dimension(55);
  dimension.Load();
  // The count is checked first, because reading a map by index creates missing entries: an absent
  // text would look like an empty default and an absent number like 0.
  EXPECT_EQ(dimension.types.size(), 55u);
  EXPECT_EQ(dimension.texts[3], u"");
  EXPECT_EQ(dimension.texts[7], u"±0.5");
  EXPECT_EQ(dimension.texts[9], u"－0.5");
  EXPECT_EQ(dimension.texts[14], u"φ");
  EXPECT_EQ(dimension.texts[22], u"ＭＳ ゴシック");
  EXPECT_DOUBLE_EQ(dimension.decimals[23], 10.0);
  EXPECT_DOUBLE_EQ(dimension.decimals[27], 0.5);
  EXPECT_DOUBLE_EQ(dimension.decimals[41], 90.0);
  EXPECT_EQ(dimension.numbers[46], 1);
  for (uint16_t field = 47; field <= 53; ++field) EXPECT_EQ(dimension.numbers[field], 2);
  EXPECT_EQ(dimension.types[55], core::kFieldLong);

  AnyRecord files(174);
  files.Load();
  EXPECT_EQ(files.types.size(), 33u);
  EXPECT_EQ(files.texts[23], u"*.ptm;*.pa3;*.pt3;*.pts;*.prt;*.pst");
  // The default has its top bit set and is negative as int32_t, so it is compared as unsigned.
  EXPECT_EQ(static_cast<uint32_t>(files.numbers[33]), 0xC1FFF7FCu);

  AnyRecord colours(203);
  colours.Load();
  EXPECT_DOUBLE_EQ(colours.decimals[10], 0.2);
  EXPECT_EQ(colours.numbers[11], 0xFF0000);
  EXPECT_EQ(colours.numbers[16], 16);
  EXPECT_EQ(colours.texts[18], u"0000000000000000");

  AnyRecord styles(205);
  styles.Load();
  EXPECT_EQ(styles.types.size(), 32u);
  EXPECT_EQ(styles.numbers[13], 0xFFFFFF);
  EXPECT_EQ(styles.blocks[26], (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(styles.numbers[32], 0);

  for (uint16_t id : {2000, 2017, 2033}) {
    AnyRecord control(id);
    control.Load();
    // The block of these records has index 0, unlike the other records here, whose fields start at
    // 1.
    EXPECT_EQ(control.blocks[0], (std::vector<uint8_t>{0xFF, 0xFF})) << id;
  }
  AnyRecord backup(5002);
  backup.Load();
  // Comparing the whole map also shows that the record has no further numbers.
  EXPECT_EQ(backup.numbers, (std::map<uint16_t, int32_t>{{1, 1}, {2, 1}, {3, 0}, {4, 3}, {5, 5}}));
  AnyRecord pattern(5042);
  pattern.Load();
  EXPECT_EQ(pattern.types[1], core::kFieldShort);
  EXPECT_EQ(pattern.numbers[1], 4);
}

TEST_F(DialogValueRecord, AnEmptyDescriptorOpensAndClosesTheKeyAndExchangesNothing) {
  core::DialogValueRecord record(198);
  record.Load();
  EXPECT_EQ(record.KeyPath(), u"Dravik\\11.0\\USER\\Dialog2\\198");
  HKEY key = nullptr;
  // Load must have created the key even though there is no field to read. It is opened here
  // because ValueCount below would give 0 for a missing key too.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, KeyOf(198).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  record.Save();
  EXPECT_EQ(ValueCount(198), 0u);
}

TEST_F(DialogValueRecord, ToggleSettingsLoadTheirDefaultsAndNeverStoreWord12) {
  core::ToggleSettingsRecord record;
  // A mark set before loading: words[11] belongs to no field, so Load has to leave the 55 alone
  // while it fills the other words with defaults.
  record.words[11] = 55;
  record.Load();
  const core::ToggleSettings defaults = {1, 1, 2, 1, 1, 1, 1, 1, 0, 1, 1, 55, 100};
  EXPECT_EQ(record.words, defaults);
  record.words[12] = 250;
  record.Save();
  // Thirteen words make twelve values: fields 1 to 11 are words[0] to words[10], and field 12 is
  // words[12], where the 250 goes. words[11] is left out.
  EXPECT_EQ(ValueCount(core::kToggleSettingsRecord), 12u);
  for (uint16_t field = 1; field <= 11; ++field) {
    SCOPED_TRACE(field);
    const std::string digits = std::to_string(field);
    EXPECT_EQ(StoredLong(core::kToggleSettingsRecord,
                         std::u16string(digits.begin(), digits.end()).c_str()),
              defaults[field - 1]);
  }
  EXPECT_EQ(StoredLong(core::kToggleSettingsRecord, u"12"), 250);
  // The library's own record, loaded on first use.
  core::ToggleSettings words{};
  core::GetToggleSettings(words);
  EXPECT_EQ(words[12], 250);
  // The 55 never reached the store, so it does not show up in the library's own record.
  EXPECT_EQ(words[11], 0);
}

TEST_F(DialogValueRecord, ScaledDecimalsRoundByPoint49) {
  LineWidthRecord record;
  record.Load();
  EXPECT_DOUBLE_EQ(record.width, 3.0);
  struct Case {
    double value;
    int32_t stored;
  };
  // The value is scaled by 10, 0.49 is added to its size and the rest is cut off. 0.95 gives 9.5 +
  // 0.49 = 9.99 and is stored as 9, while 0.96 gives 10.09 and is stored as 10. Negative values
  // mirror this: -1.26 becomes -13.
  const Case cases[] = {{1.26, 13}, {-1.26, -13}, {1.24, 12},  {-1.24, -12},
                        {0.96, 10}, {0.95, 9},    {2.345, 23}, {-2.345, -23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    record.width = c.value;
    record.Save();
    const std::optional<StoredValue> value = Stored(5020, u"1");
    ASSERT_TRUE(value);
    // The stored block is a word 6, a word 1 and the scaled number as a long, all lowest byte
    // first: 1.26 is stored as 06 00 01 00 0D 00 00 00.
    ASSERT_EQ(value->bytes.size(), 8u);
    EXPECT_EQ(value->bytes[0] | (value->bytes[1] << 8), 6);
    EXPECT_EQ(value->bytes[2] | (value->bytes[3] << 8), 1);
    const int32_t scaled =
        static_cast<int32_t>(value->bytes[4] | (value->bytes[5] << 8) | (value->bytes[6] << 16) |
                             (static_cast<uint32_t>(value->bytes[7]) << 24));
    EXPECT_EQ(scaled, c.stored);
    LineWidthRecord loaded;
    loaded.Load();
    // A tolerance is needed because a tenth has no exact binary form.
    EXPECT_NEAR(loaded.width, c.stored * 0.1, 1e-12);
  }
}

TEST_F(DialogValueRecord, AnEmptyWideTextIsTheTagAloneAndLoadsBackEmpty) {
  PathRecord record;
  // Old text is put in before loading to show that an empty default replaces it instead of leaving
  // it in place.
  record.path.SetText(u"C:\\old");
  record.Load();
  EXPECT_EQ(record.path.Length(), 0u);
  record.Save();
  const std::optional<StoredValue> value = Stored(5021, u"1");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, REG_BINARY);
  EXPECT_EQ(value->bytes, (std::vector<uint8_t>{4, 0}));
  PathRecord loaded;
  loaded.path.SetText(u"x");
  loaded.Load();
  EXPECT_EQ(loaded.path.View(), u"");

  record.path.SetText(u"図");
  record.Save();
  // After the two tag bytes comes the text in UTF-16, lowest byte first and without a terminator:
  // U+56F3 is stored as F3 56.
  EXPECT_EQ(Stored(5021, u"1")->bytes, (std::vector<uint8_t>{4, 0, 0xF3, 0x56}));
}

// SetFlagRecord writes to the registry at once, with no separate Save. An id that is not a flag
// record is ignored by the setter and gives a null pointer from FlagRecordGlobal, so callers with
// a variable id must check for it.
TEST_F(DialogValueRecord, FlagRecordsAreSavedByTheirSetters) {
  core::SetFlagRecord(5056, 1);
  EXPECT_EQ(StoredLong(5056, u"1"), 1);
  EXPECT_TRUE(core::FlagRecordGlobal(5056)->IsLoaded());
  core::SetFlagRecord(5059, 1);  // not a flag record
  EXPECT_EQ(ValueCount(5059), 0u);
  EXPECT_EQ(core::FlagRecordGlobal(5001), nullptr);

  // The value is written behind the record's back before its first use; the getter then has to
  // load it from the registry. 7 also shows that the number is returned as stored and not reduced
  // to 0 or 1.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, KeyOf(5058).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const LONG seven = 7;
  RegSetValueExW(key, u"1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof seven);
  RegCloseKey(key);
  EXPECT_EQ(core::GetFlagRecord5058(), 7);
}

// Unlike the flag records, this list stays in memory after its setter: the global record counts as
// loaded and gives the texts back, but the registry is untouched until Save.
TEST_F(DialogValueRecord, TheSecondPartsListIsKeptAndMarkedForSaving) {
  std::array<shared::CScriptString, core::kPartsFileTexts> texts;
  texts[0].SetText(u"a.ptm");
  texts[9].SetText(u"j.ptm");
  core::SetPartsFileList2(texts);
  EXPECT_TRUE(core::PartsFileList2Global().IsLoaded());
  std::array<shared::CScriptString, core::kPartsFileTexts> read;
  core::GetPartsFileList2(read);
  EXPECT_EQ(read[0].View(), u"a.ptm");
  EXPECT_EQ(read[9].View(), u"j.ptm");
  EXPECT_EQ(read[5].View(), u"");
  // Nothing is written until the unload saves it.
  EXPECT_EQ(ValueCount(core::kPartsFileList2Record), 0u);
  core::PartsFileList2Global().Save();
  // Texts left empty are written too, so ten values appear although only two were set.
  EXPECT_EQ(ValueCount(core::kPartsFileList2Record), 10u);
}

}  // namespace
