// The run time's value stack and the argument position used in the text of
// conversion errors.
//
// Choice of this run time: the stack keeps its values in fixed chunks, so a
// slot never moves while the stack grows (a handler may hold pointers to its
// arguments across nested calls that push frames of their own).
#pragma once

#include <cstdint>

#include "bwpre/Value.h"

struct SprStackChunks;

struct SprStack {
  uint32_t top;       // index of the first free slot
  uint32_t capacity;  // slots reserved
  SprStackChunks* chunks;
};

extern SprStack SprValueStack;

// Makes newTop the top, reserving slots as needed; the new slots hold the
// empty value. Answers the old top, the first index of the new slots.
uint32_t SprStackGrow(SprStack* stack, uint32_t newTop);
// The slot at index; raises the illegal-call error for an index at or above
// the top.
SprValue* SprStackAt(SprStack* stack, uint32_t index);
// Releases the values from index up to the top and makes index the top.
void SprStackUnwind(SprStack* stack, uint32_t index);

// Which argument is being read: {context, argument number from 1}; 0 for
// none. Conversion errors name the argument.
struct SprArgPositionRecord {
  uint32_t context;
  uint32_t argument;
};
extern SprArgPositionRecord SprArgPosition;
