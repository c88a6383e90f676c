#include "SharedAttributeSettings.h"

#include "../app/RegistryKeys.h"

namespace core {

namespace {

constexpr char16_t kGradationSubPath[] = u"Gradation";
constexpr char16_t kSearchRulesKey[] = u"Common\\QiraRule2";
constexpr char16_t kSearchRulesValue[] = u"Settings";
}  // namespace

void LoadGradationList(CxbwGradationTable& list) {
  list.Clear();
  list.Load(kGradationSubPath);
}

void SaveGradationTable(const CxbwGradationTable* table) {
  if (table) table->Save(kGradationSubPath);
}

uint32_t ReadSearchRuleFlags() {
  CBxCommonKey key;
  LONG flags = 0;
  if (!key.Open(kSearchRulesKey) ||
      key.QueryValue(nullptr, kSearchRulesValue, &flags) != ERROR_SUCCESS) {
    return kDefaultSearchRuleFlags;
  }
  return static_cast<uint32_t>(flags);
}

void WriteSearchRuleFlags(uint32_t flags) {
  CBxCommonKey key;
  if (!key.Open(kSearchRulesKey, kKeyWriteCreate)) return;
  key.SetValue(nullptr, kSearchRulesValue, static_cast<LONG>(flags));
}

}  // namespace core
