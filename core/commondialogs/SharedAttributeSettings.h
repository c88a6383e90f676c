// The attribute settings kept with the maker's other programs: the stored
// gradation list ("Common\Gradation") and the fuzzy-search rule flags
// ("Common\QiraRule2", value "Settings").
//
// The gradation list is the gradation table's Save and Load under
// "Gradation" (core/controls/GradationTable.h).
#pragma once

#include <cstdint>

#include "../controls/GradationTable.h"

namespace core {

inline constexpr uint32_t kDefaultSearchRuleFlags = 0x3F07FF;

// Fills the list (emptied first) from the stored gradations.
void LoadGradationList(CxbwGradationTable& list);
// Saves the table as the stored list; nothing for no table.
void SaveGradationTable(const CxbwGradationTable* table);

// The stored flags word, 0x3F07FF when none is stored.
uint32_t ReadSearchRuleFlags();
void WriteSearchRuleFlags(uint32_t flags);

}  // namespace core
