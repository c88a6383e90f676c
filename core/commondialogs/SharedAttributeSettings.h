// The attribute settings kept with the maker's other programs: the stored
// gradation list ("Common\Gradation"). The fuzzy-search rules they share
// too are in FuzzySearchRules.h.
//
// The gradation list is the gradation table's Save and Load under
// "Gradation" (core/controls/GradationTable.h).
#pragma once

#include <cstdint>

#include "../controls/GradationTable.h"

namespace core {

// Fills the list (emptied first) from the stored gradations; without the
// stored key the list stays as it was.
void LoadGradationList(CxbwGradationTable& list);
// The stored gradations as the pickers offer them: the table (emptied
// first) takes the stored list; an empty one is given the twelve default
// gradations, which are saved; then, while the store is older than version
// 2 ("Version" under "Common\Gradation", 1 when missing), the twelve
// version-2 gradations the table holds no equal of are appended and saved,
// and "Version" becomes 2. Nothing for no table.
void LoadGradationTable(CxbwGradationTable* table);
// Empties the table, appends the twelve default gradations and saves it.
void WriteDefaultGradations(CxbwGradationTable& table);
// Appends each version-2 gradation the table has no equal of (the angle
// counts for types 1 and 3 only) and saves the table.
void AddVersion2Gradations(CxbwGradationTable& table);
// Saves the table as the stored list: 1, or 0 when the key cannot be
// opened or "Count" cannot be written; nothing (0) for no table.
int SaveGradationTable(const CxbwGradationTable* table);

}  // namespace core
