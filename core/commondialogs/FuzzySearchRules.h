// The fuzzy ("あいまい") search rules the maker's programs share: one
// 32-bit word, one bit a rule, kept as "Settings" (REG_DWORD) under the
// shared key "Common\QiraRule2". The text search dialogs, the settings
// dialog and the macro functions read and write it here and nowhere else.
//
// Bits 11-15, 22, 23, 27, 30 and 31 carry no rule: whoever builds the word
// from the rules (the dialog, the macro setter) leaves them 0.
#pragma once

#include <array>
#include <cstdint>

namespace core {

using FuzzySearchRules = uint32_t;

// The word read when none is stored: the eleven kana rules (bits 0-10) and
// the six character-kind rules (bits 16-21).
inline constexpr FuzzySearchRules kDefaultFuzzySearchRules = 0x003F07FF;

// A rule: its bit and the settings dialog's check box that shows it. The
// table's order is the dialog's order and the macro setter's member order.
struct FuzzySearchRule {
  int bit;
  unsigned checkBoxId;
};
inline constexpr std::array<FuzzySearchRule, 22> kFuzzySearchRuleTable{{
    {0, 1426},  {1, 1427},  {2, 1428},  {3, 1429},  {4, 1430},  {5, 1431},  {6, 1432},  {7, 1433},
    {8, 1434},  {9, 1435},  {10, 1436}, {16, 1438}, {17, 1439}, {18, 1440}, {19, 1441}, {20, 1442},
    {21, 1443}, {24, 1445}, {25, 1446}, {26, 1447}, {28, 1449}, {29, 1450},
}};

// The stored word; kDefaultFuzzySearchRules when the key or value is
// missing.
FuzzySearchRules ReadFuzzySearchRules();
// Stores the word as given (the key made when missing).
void WriteFuzzySearchRules(FuzzySearchRules rules);

}  // namespace core
