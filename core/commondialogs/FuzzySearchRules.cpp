/*
 * Loads and stores the shared fuzzy search word in the registry, falling back to the default when
 * reading fails.
 */
#include "FuzzySearchRules.h"

#include "../app/RegistryKeys.h"

namespace core {

namespace {

constexpr char16_t kRulesKey[] = u"Common\\QiraRule2";
constexpr char16_t kRulesValue[] = u"Settings";

}  // namespace

FuzzySearchRules ReadFuzzySearchRules() {
  CBxCommonKey key;
  LONG rules = 0;
  if (!key.Open(kRulesKey) || key.QueryValue(nullptr, kRulesValue, &rules) != ERROR_SUCCESS) {
    return kDefaultFuzzySearchRules;
  }
  // The cast keeps all 32 bits, so a word with bit 31 set survives the signed LONG.
  return static_cast<FuzzySearchRules>(rules);
}

void WriteFuzzySearchRules(FuzzySearchRules rules) {
  CBxCommonKey key;
  if (!key.Open(kRulesKey, kKeyWriteCreate)) return;
  key.SetValue(nullptr, kRulesValue, static_cast<LONG>(rules));
}

}  // namespace core
