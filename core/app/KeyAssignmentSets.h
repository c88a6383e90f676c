// The number of the current key-assignment set, read and chosen through
// the application library. A class-library exception on the way is
// deleted, the run time's error state cleared, and 0 answered.
#pragma once

#include <cstdint>

namespace core {

// The current set's number; -10 when there is none or it is not found.
int32_t ReadKeyAssignmentSetNumber();
// Makes the numbered set current and refreshes the key assignment;
// answers 1, or 0 after an exception.
int SelectKeyAssignmentSet(int32_t number);

}  // namespace core
