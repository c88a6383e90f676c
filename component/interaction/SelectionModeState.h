// The state word the selection modes share across the program (16 bits;
// the modes write 1, 2, 4, 15, 16 and 31 and test bit 0x10). It is 0 until
// a mode or the document writes it; the document's end-of-drawing notice
// to the host sets it to kSelectionModeStateHostNotified.
#pragma once

#include <cstdint>

inline constexpr uint16_t kSelectionModeStateHostNotified = 31;

uint16_t GetSelectionModeState();
void SetSelectionModeState(uint16_t state);
