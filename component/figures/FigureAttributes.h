// Reading a record's own line and dot attributes into attribute values:
// colour, style number and weight as the object model shows them.
#pragma once

#include <cstdint>

class CBorder;

namespace figures {

// The dot appearance of a point or point-set record.
struct DotAttributes {
  uint32_t color = 0;
  int16_t dotStyle = 1;  // 1-9
  int16_t weight = 1;    // dot size, 1 for a stored 0
};

// Kinds that carry a line of their own (1, 4, 6, 8, 9); fills and
// composites answer through their figure objects.
bool HasOwnLine(int kind);
bool HasOwnDots(int kind);

// For a line kind: present = 1, colour, weight = word 8 x 0.025 mm, style 0
// with the user pattern copied when bit 7 of byte 6 is set, else the low 7
// bits + 1. Other kinds: present = 0, border unchanged. 0 (present 0) for a
// null record or border. present may be null.
bool ReadLineAttributes(const uint8_t* record, CBorder* border, int* present);
// For kinds 0 and 5: present = 1, colour, style = low 7 bits of byte 6 + 1,
// size = word 8 + 1. Other kinds: present = 0. 0 for a null argument.
bool ReadDotAttributes(const uint8_t* record, DotAttributes* dots, int* present);

}  // namespace figures
