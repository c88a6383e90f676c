// User-unit services that need no document: macro coordinate objects, the
// display digits of a custom scale and page millimetres.
#pragma once

#include <cstdint>

#include "shell/DocumentState.h"

struct IScriptObject;

// Reads a macro's coordinate object ("IsRelative", "IsPolar", "Is3D", "X",
// "Y" and, for 3D, "Z", by automation id in that order). With
// kEveryMemberRequired a missing property stops the reading; with
// kMissingReadsAsZero a missing member reads as 0 or false. True when X and
// Y (and Z for 3D) were read. Errors of the object pass on.
enum class CoordinateMembers { kEveryMemberRequired, kMissingReadsAsZero };
bool ReadCoordinateObject(IScriptObject* object, CoordinateRecord* record,
                          CoordinateMembers members = CoordinateMembers::kEveryMemberRequired);

// For a custom scale of 0.025 to 100 internal units per user unit and both
// outputs given: n = 399996 / trunc(scale x 40) has k decimal digits
// (counting at most 6, one more for a negative n); digits = k and places
// = 5 - k for k up to 4, else 4 and 0. Answers whether it computed them.
bool CalcScaleFigure(double scale, int* digits, int* places);
// The same digits for a unit of units (at least 1) internal units.
void ScaleDigits(int32_t units, int* digits, int* places);

// An internal coordinate as millimetres from the page's edge.
double PageMillimetres(int32_t coordinate);
