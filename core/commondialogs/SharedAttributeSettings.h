// The attribute settings kept with the maker's other programs: the stored
// gradation list ("Common\Gradation") and the fuzzy-search rule flags
// ("Common\QiraRule2", value "Settings").
//
// The gradation list is stored as "Count" and, for i from 1, a text value
// "<i>": the type, centre x, centre y and slant angle, then each stop as
// position and colour, all in decimal separated by ",". A value that does
// not read as such ends the list there.
#pragma once

#include <cstdint>

#include "../controls/GradationTable.h"

namespace core {

inline constexpr char16_t kGradationListKey[] = u"Common\\Gradation";
inline constexpr uint32_t kDefaultSearchRuleFlags = 0x3F07FF;

// Fills the list (emptied first) from the stored gradations.
void LoadGradationList(CxbwGradationTable& list);
// Saves the table as the stored list; nothing for no table.
void SaveGradationTable(const CxbwGradationTable* table);

// The stored flags word, 0x3F07FF when none is stored.
uint32_t ReadSearchRuleFlags();
void WriteSearchRuleFlags(uint32_t flags);

}  // namespace core
