// Record 203 of the attribute-replace dialogs: its defaults, and every
// field written and read back under its own index.
#include <gtest/gtest.h>

#include <optional>

#include "AttributeReplaceRecord.h"
#include "CoreAppTestSupport.h"
#include "win/Registry.h"
#include "zidu/ModuleState.h"

namespace {

constexpr char16_t kRecordKey[] = u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\Dialog2\\203";

// The 32-bit value stored under the field's index, or nothing.
std::optional<int32_t> StoredField(const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRecordKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG status =
      RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
  return static_cast<int32_t>(value);
}

class AttributeReplaceRecord : public coretest::CoreTest {
 protected:
  AFX_MAINTAIN_STATE2 state_{AfxGetStaticModuleState()};
};

TEST_F(AttributeReplaceRecord, ANewRecordTakesTheDescriptorsDefaults) {
  core::AttributeReplaceRecord record;
  record.Load();
  EXPECT_EQ(record.KeyPath(), u"Dravik\\11.0\\USER\\Dialog2\\203");
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(record.shorts[i], 1) << i;
  EXPECT_EQ(record.shorts[8], 0);   // field 13
  EXPECT_EQ(record.shorts[9], 1);   // field 14
  EXPECT_EQ(record.shorts[10], 16);  // field 15
  EXPECT_EQ(record.shorts[11], 16);  // field 16
  EXPECT_DOUBLE_EQ(record.decimals[0], 0.2);
  EXPECT_DOUBLE_EQ(record.decimals[1], 0.2);
  EXPECT_EQ(record.longs[0], 0xFF0000);
  EXPECT_EQ(record.longs[1], 0xFF);
  EXPECT_EQ(record.texts[0].str(), u"0000000000000000");
  EXPECT_EQ(record.texts[1].str(), u"0000000000000000");
}

TEST_F(AttributeReplaceRecord, EveryFieldRoundTripsUnderItsIndex) {
  core::AttributeReplaceRecord record;
  record.Load();
  for (size_t i = 0; i < record.shorts.size(); ++i)
    record.shorts[i] = static_cast<int16_t>(-100 - static_cast<int>(i));
  // The decimals keep the one decimal place of their descriptor.
  record.decimals = {12.5, -3.5};
  record.longs = {0x123456, -7};
  record.texts = {CString(u"1010101010101010"), CString(u"置換")};
  record.Save();
  // 16-bit fields are stored sign-extended under their own index: field 13
  // holds the ninth short.
  EXPECT_EQ(StoredField(u"1"), -100);
  EXPECT_EQ(StoredField(u"8"), -107);
  EXPECT_EQ(StoredField(u"13"), -108);
  EXPECT_EQ(StoredField(u"16"), -111);
  EXPECT_EQ(StoredField(u"11"), 0x123456);
  EXPECT_EQ(StoredField(u"12"), -7);
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER, kRecordKey, u"18"), u"置換");

  core::AttributeReplaceRecord again;
  again.Load();
  EXPECT_EQ(again.shorts, record.shorts);
  EXPECT_DOUBLE_EQ(again.decimals[0], 12.5);
  EXPECT_DOUBLE_EQ(again.decimals[1], -3.5);
  EXPECT_EQ(again.longs, record.longs);
  EXPECT_EQ(again.texts[0].str(), u"1010101010101010");
  EXPECT_EQ(again.texts[1].str(), u"置換");
}

}  // namespace
