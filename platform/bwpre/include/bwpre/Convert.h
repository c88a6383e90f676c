// The run time's conversion tables: 32 routines each, indexed by the type
// code of the value to convert. An impossible conversion raises the run
// time's type-mismatch error; a number that does not fit raises its
// overflow error.
//
// Choices of this run time:
// - Booleans convert to 1 and 0; a double is rounded half away from zero.
// - Text converts to a number when it is a decimal number with an optional
//   sign, fraction and exponent, surrounded by spaces at most; to a truth
//   value also when it reads "True" or "False" in any case.
// - Numbers convert to text in their shortest exact decimal form (doubles
//   with up to 15 significant digits); truth values to "True" and "False";
//   the empty value to the empty text.
// - Objects, records, interfaces and binary blocks convert to nothing else.
#pragma once

#include "bwpre/Value.h"

using SprToIntegerRoutine = int32_t (*)(const SprValue* value);
using SprToBooleanRoutine = int32_t (*)(const SprValue* value);
using SprToRealRoutine = double (*)(const SprValue* value);
// Stores the text into holder as an owned block, freeing its old owned block.
using SprToStringRoutine = void (*)(const SprValue* value, SprStringHolder* holder);

extern const SprToIntegerRoutine SprToIntegerTable[kSprTypeCount];
extern const SprToBooleanRoutine SprToBooleanTable[kSprTypeCount];
extern const SprToRealRoutine SprToRealTable[kSprTypeCount];
extern const SprToStringRoutine SprToStringTable[kSprTypeCount];

// The table entry for the value's own type code, applied.
int32_t SprToInteger(const SprValue* value);
int32_t SprToBoolean(const SprValue* value);
double SprToReal(const SprValue* value);
void SprToString(const SprValue* value, SprStringHolder* holder);
