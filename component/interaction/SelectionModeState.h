// The edit operations a press in the select-and-edit modes may start,
// shared across the program (16 bits): 1 moving a vertex, 2 moving a
// Bezier control point, 4 moving an arc end, 8 moving figures, 16 telling
// the host after each selection change. It is 0 until the document's
// methods 2091 and 6011 to 6013 set it; the document's end-of-drawing
// notice to the host sets it to kSelectionModeStateHostNotified.
#pragma once

#include <cstdint>

inline constexpr uint16_t kSelectionModeStateHostNotified = 31;

uint16_t GetSelectionModeState();
void SetSelectionModeState(uint16_t state);
