// The command information table of the application information file: per
// command number its names, texts, help context and control description.
// The resource (type 0x7C02) starts with a 74-byte head whose first word is
// a size no larger than the resource; the table block follows the head. The
// block opens with the size of its descriptor area, then descriptors at
// fixed offsets 8 to 311, each {u32 section offset, u16 element size, u16
// element count}; a section lies at block + descriptor area size + its
// offset. All numbers are little-endian.
//
// What is read here: the table information (descriptor 8: the command
// count N first), the ascending command numbers (descriptor 120, one u16
// per command; a command's position there is its index) and the help
// context ids (descriptor 168, one u32 per command).
//
// Not built yet: waits for the loading of the application information file
// and the table's other sections (names, texts, controls, groups). Until
// then the table is loaded from the resource's bytes by LoadCommandTable,
// and while none is loaded every command answers "not found".
#pragma once

#include <cstdint>
#include <span>

namespace core {

inline constexpr uint16_t kCommandTableResourceType = 0x7C02;

// Takes the table from the resource's bytes (copied). A resource whose head,
// descriptors or sections do not lie within it, or whose numbers are not
// ascending, is refused: false, and the table loaded before stays.
bool LoadCommandTable(std::span<const uint8_t> resource);
void UnloadCommandTable();
bool IsCommandTableLoaded();

// The command's index (its position in the number list), -1 when the table
// does not hold it or none is loaded.
int32_t FindCommandIndex(int32_t number);
// The command's help context id, -1 when it is not found.
int32_t GetCommandHelpContextId(int32_t number);

}  // namespace core
