// Records: the run time's associative arrays, whose keys are numbers or
// names and whose members are values, reached one key at a time or by a
// path of keys through nested records.
//
// Choices of this run time:
// - A key is a number (boolean, byte, short, long, single or double values,
//   converted to a 32-bit integer) or a name (a text value, compared exactly,
//   case included); other keys raise a type mismatch.
// - Members keep the order in which they were added; a member's slot stays
//   where it is while others are added.
// - Writing by a path creates the missing records on the way; a member on
//   the way that is not a record raises a type mismatch.
#pragma once

#include <cstdint>

#include "bwpre/Value.h"

struct SprRecordEntry;

// Stores a new empty record in the payload; the caller then sets the tag
// 0x80800013.
void SprArrayInit(SprValue::Payload* payload);
// Releases target, then stores an owned deep copy of the record source.
void SprArrayCopy(SprValue* target, const SprValue* source);
// The member of key, or null (also when record is no record).
SprValue* SprArrayFind(const SprValue* record, const SprValue* key);
uint32_t SprArrayCount(const SprValue::Payload* payload);
// The index of the first element of the arrays macros build (0 until a
// macro's option sets another base).
int32_t SprArrayLowerBound();
void SprSetArrayLowerBound(int32_t base);
// The member slot of a key, created (empty) when absent.
SprValue* SprArraySlotAt(SprValue* record, int32_t index);
SprValue* SprArraySlotFor(SprValue* record, const SprValue* key);
// Walks the members in order; null at the end.
const SprRecordEntry* SprArrayFirst(const SprValue::Payload* payload);
const SprRecordEntry* SprArrayNext(const SprRecordEntry* cursor);
SprValue* SprCursorValue(const SprRecordEntry* cursor);
const SprValue* SprCursorKey(const SprRecordEntry* cursor);
// Reads the member at a key path into result (released first, then an owned
// copy): 1 when read, 0 when record is no record or a member is missing.
int SprInvokeMethod(const SprValue* record, uint32_t keyCount, const SprValue* keys,
                    SprValue* result);
// Writes an owned copy of value at a key path.
void SprInvokeMember(SprValue* record, uint32_t keyCount, const SprValue* keys,
                     const SprValue* value);
