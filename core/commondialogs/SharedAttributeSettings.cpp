#include "SharedAttributeSettings.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "../app/RegistryKeys.h"

namespace core {

namespace {

constexpr char16_t kCountValue[] = u"Count";
constexpr char16_t kSearchRulesKey[] = u"Common\\QiraRule2";
constexpr char16_t kSearchRulesValue[] = u"Settings";
constexpr size_t kGradationHeadFields = 4;

std::u16string Widen(const std::string& text) { return {text.begin(), text.end()}; }

std::u16string GradationText(const Gradation& g) {
  std::string text = std::to_string(g.type) + "," + std::to_string(g.centerX) + "," +
                     std::to_string(g.centerY) + "," + std::to_string(g.slantAngle);
  for (const GradationStop& stop : g.stops) {
    text += "," + std::to_string(stop.position) + "," + std::to_string(stop.color);
  }
  return Widen(text);
}

// The decimal fields of a stored value; false when one is no number.
bool ReadFields(const std::u16string& text, std::vector<long>& fields) {
  const std::string narrow(text.begin(), text.end());
  size_t at = 0;
  while (at <= narrow.size()) {
    const size_t comma = std::min(narrow.find(',', at), narrow.size());
    const std::string field = narrow.substr(at, comma - at);
    char* end = nullptr;
    const long value = std::strtol(field.c_str(), &end, 10);
    if (field.empty() || *end != '\0') return false;
    fields.push_back(value);
    at = comma + 1;
  }
  return true;
}

bool ReadGradation(const std::u16string& text, Gradation& g) {
  std::vector<long> fields;
  if (!ReadFields(text, fields) || fields.size() < kGradationHeadFields ||
      (fields.size() - kGradationHeadFields) % 2 != 0) {
    return false;
  }
  g.type = static_cast<int16_t>(fields[0]);
  g.centerX = static_cast<int16_t>(fields[1]);
  g.centerY = static_cast<int16_t>(fields[2]);
  g.slantAngle = static_cast<int16_t>(fields[3]);
  for (size_t i = kGradationHeadFields; i < fields.size(); i += 2) {
    g.stops.push_back({static_cast<int32_t>(fields[i]), static_cast<int32_t>(fields[i + 1])});
  }
  return true;
}

}  // namespace

void LoadGradationList(CxbwGradationTable& list) {
  list.Clear();
  CBxCommonKey key;
  LONG count = 0;
  if (!key.Open(kGradationListKey) ||
      key.QueryValue(nullptr, kCountValue, &count) != ERROR_SUCCESS) {
    return;
  }
  for (LONG i = 1; i <= count; ++i) {
    std::u16string text;
    Gradation g;
    if (key.ReadText(nullptr, Widen(std::to_string(i)).c_str(), text) != ERROR_SUCCESS ||
        !ReadGradation(text, g)) {
      return;
    }
    list.Add(g);
  }
}

void SaveGradationTable(const CxbwGradationTable* table) {
  if (!table) return;
  CBxCommonKey key;
  if (!key.Open(kGradationListKey, kKeyWriteCreate)) return;
  for (size_t i = 0; i < table->Count(); ++i) {
    key.WriteText(nullptr, Widen(std::to_string(i + 1)).c_str(),
                  GradationText(table->Entry(i)).c_str());
  }
  key.SetValue(nullptr, kCountValue, static_cast<LONG>(table->Count()));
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
