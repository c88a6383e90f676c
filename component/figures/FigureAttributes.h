// A record's own line and dot attributes: reading them into attribute
// values (colour, style number and weight as the object model shows them),
// merging the values of several figures, and the line-weight change.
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

// The value that marks a dot attribute as differing between figures.
inline constexpr int16_t kMixedDotValue = -1;
inline constexpr uint32_t kMixedDotColour = 0xFFFFFFFF;

// Marks the values of into that differ from other as mixed; false when
// nothing is left in common.
bool MergeDotAttributes(DotAttributes* into, const DotAttributes& other);

inline constexpr uint16_t kMaxLineWeight = 4000;  // 100 mm in 1/40 mm
inline constexpr int kLineWeightPerMillimetre = 40;

// Adds millimetres to the line weight (1/40 mm) of lines, ellipses, point
// sets, polylines, free curves and Bezier curves, truncated toward zero and
// held to 0..4000; fills apply it to each outline, composites to each child.
void AddLineWeightToRecord(uint8_t* record, double millimetres);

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
