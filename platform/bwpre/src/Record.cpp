/*
 * Stores the run time's records and arrays as one structure: a list of key and value entries in
 * the order they were added. Keys are first reduced to a long or a text, then compared one by one,
 * so a lookup takes time in proportion to the number of entries. Reading functions answer null or
 * zero for a missing member, while slot functions add it as Empty and return a pointer for the
 * caller to fill. Entries double as cursors for walking a record, and the path functions at the
 * end chain these lookups through nested records.
 */
#include "bwpre/Record.h"

#include <memory>
#include <string>
#include <vector>

#include "Internal.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"

struct SprRecord;

// The back pointer and position let an entry serve as a cursor: they are all SprArrayNext needs to
// find its successor.
struct SprRecordEntry {
  SprRecord* record;
  size_t position;
  SprValue key;  // an owned long or string value
  SprValue value;
};

struct SprRecord {
  // Entries are allocated one by one so that their addresses hold when the vector grows. Value
  // pointers and cursors given out earlier stay usable after new members are added.
  std::vector<std::unique_ptr<SprRecordEntry>> entries;

  ~SprRecord() {
    for (auto& entry : entries) {
      SprValueRelease(&entry->key);
      SprValueRelease(&entry->value);
    }
  }
};

namespace {

// A record tag with a null payload does not count as a record, so RecordOf is never null after
// this check.
bool IsRecord(const SprValue* v) {
  uint32_t type = SprTypeOf(v->tag);
  return (type == kSprTypeRecord || type == kSprTypeArray) && v->payload.ptr;
}

SprRecord* RecordOf(const SprValue* v) { return static_cast<SprRecord*>(v->payload.ptr); }

// A key as the record keeps it: a long for numbers, an owned text for names.
SprValue NormalKey(const SprValue* key) {
  // Numeric types all become long, so a byte 3 and a double 3.0 name the same member. The result
  // may own text: the caller must release it or pass it to SlotFor.
  key = SprValueResolve(key);
  SprValue normal = SprEmptyValue;
  switch (SprTypeOf(key->tag)) {
    case kSprTypeBoolean:
    case kSprTypeByte:
    case kSprTypeShort:
    case kSprTypeLong:
    case kSprTypeSingle:
    case kSprTypeDouble:
      normal.tag = kSprLongTag;
      normal.payload.i32 = SprToInteger(key);
      return normal;
    case kSprTypeString:
      SprValueCopy(&normal, key);
      return normal;
    default:
      SprRaiseError(SprErrTypeMismatch);
  }
}

std::u16string_view TextOf(const SprValue* v) {
  const auto* block = static_cast<const SprTextBlock*>(v->payload.ptr);
  if (!block) return {};
  return std::u16string_view(block->units, block->count - 1);
}

// Expects keys from NormalKey. Long 1 and text "1" are different keys, and text must match
// exactly, including case.
bool SameKey(const SprValue* a, const SprValue* b) {
  if (SprTypeOf(a->tag) != SprTypeOf(b->tag)) return false;
  if (SprTypeOf(a->tag) == kSprTypeLong) return a->payload.i32 == b->payload.i32;
  return TextOf(a) == TextOf(b);
}

SprRecordEntry* FindEntry(SprRecord* record, const SprValue* normalKey) {
  for (auto& entry : record->entries) {
    if (SameKey(&entry->key, normalKey)) return entry.get();
  }
  return nullptr;
}

// Finds or adds the member and takes over normalKey in both cases: it is released when an equal
// key is already stored, otherwise it moves into the new entry.
SprValue* SlotFor(SprRecord* record, SprValue normalKey) {
  if (SprRecordEntry* found = FindEntry(record, &normalKey)) {
    SprValueRelease(&normalKey);
    return &found->value;
  }
  auto entry = std::make_unique<SprRecordEntry>();
  entry->record = record;
  // Taken before the push, so it equals the entry's index: the third entry gets position 2.
  entry->position = record->entries.size();
  entry->key = normalKey;
  entry->value = SprEmptyValue;
  record->entries.push_back(std::move(entry));
  return &record->entries.back()->value;
}

SprValue* RequireRecordValue(SprValue* v) {
  v = const_cast<SprValue*>(SprValueResolve(v));
  if (!IsRecord(v)) SprRaiseError(SprErrTypeMismatch);
  return v;
}

}  // namespace

namespace bwpre {

void* NewRecord() { return new SprRecord; }

void* CopyRecord(const void* source) {
  // The smart pointer deletes the partial copy if copying a value raises an error.
  auto copy = std::make_unique<SprRecord>();
  for (const auto& entry : static_cast<const SprRecord*>(source)->entries) {
    SprValue key = SprEmptyValue;
    SprValueCopy(&key, &entry->key);
    SprValue* slot = SlotFor(copy.get(), key);
    SprValueCopy(slot, &entry->value);
  }
  return copy.release();
}

void DeleteRecord(void* record) { delete static_cast<SprRecord*>(record); }

}  // namespace bwpre

// Sets the payload only; the caller must set a record tag as well.
void SprArrayInit(SprValue::Payload* payload) { payload->ptr = bwpre::NewRecord(); }

void SprArrayCopy(SprValue* target, const SprValue* source) {
  source = SprValueResolve(source);
  if (!IsRecord(source)) SprRaiseError(SprErrTypeMismatch);
  // The copy is made before the target is released, so the source may be the target itself or lie
  // inside it.
  void* copy = bwpre::CopyRecord(source->payload.ptr);
  SprValueRelease(target);
  target->tag = kSprOwnedRecordTag;
  target->payload.ptr = copy;
}

// Looks up without adding. The pointer leads into the record, which keeps ownership of the value.
SprValue* SprArrayFind(const SprValue* record, const SprValue* key) {
  record = SprValueResolve(record);
  if (!IsRecord(record)) return nullptr;
  SprValue normal = NormalKey(key);
  SprRecordEntry* entry = FindEntry(RecordOf(record), &normal);
  SprValueRelease(&normal);
  return entry ? &entry->value : nullptr;
}

namespace {
// Only stored and reported here; SprArraySlotAt uses its index as given.
int32_t arrayLowerBound = 0;
}  // namespace

int32_t SprArrayLowerBound() { return arrayLowerBound; }
void SprSetArrayLowerBound(int32_t base) { arrayLowerBound = base; }

uint32_t SprArrayCount(const SprValue::Payload* payload) {
  return static_cast<uint32_t>(static_cast<const SprRecord*>(payload->ptr)->entries.size());
}

// Adds just the one member asked for: index 5 in an empty record gives a count of 1, not 6.
SprValue* SprArraySlotAt(SprValue* record, int32_t index) {
  SprValue key = SprEmptyValue;
  key.tag = kSprLongTag;
  key.payload.i32 = index;
  return SlotFor(RecordOf(RequireRecordValue(record)), key);
}

SprValue* SprArraySlotFor(SprValue* record, const SprValue* key) {
  // The record is checked before the key is normalised, so a refusal leaves no owned text behind.
  SprRecord* target = RecordOf(RequireRecordValue(record));
  return SlotFor(target, NormalKey(key));
}

const SprRecordEntry* SprArrayFirst(const SprValue::Payload* payload) {
  const auto* record = static_cast<const SprRecord*>(payload->ptr);
  return record->entries.empty() ? nullptr : record->entries.front().get();
}

// Walks in order of insertion, not of key. With three entries, position 2 gives next 3, which ends
// the walk with null.
const SprRecordEntry* SprArrayNext(const SprRecordEntry* cursor) {
  size_t next = cursor->position + 1;
  const auto& entries = cursor->record->entries;
  return next < entries.size() ? entries[next].get() : nullptr;
}

SprValue* SprCursorValue(const SprRecordEntry* cursor) {
  return const_cast<SprValue*>(&cursor->value);
}

const SprValue* SprCursorKey(const SprRecordEntry* cursor) { return &cursor->key; }

// Follows the keys from record to record and copies the last member found. A missing member or a
// step that is not a record returns 0 with result untouched; with no keys the record itself is
// copied.
int SprInvokeMethod(const SprValue* record, uint32_t keyCount, const SprValue* keys,
                    SprValue* result) {
  const SprValue* member = record;
  for (uint32_t i = 0; i < keyCount; ++i) {
    member = SprArrayFind(member, &keys[i]);
    if (!member) return 0;
  }
  SprValueCopy(result, member);
  return 1;
}

void SprInvokeMember(SprValue* record, uint32_t keyCount, const SprValue* keys,
                     const SprValue* value) {
  if (keyCount == 0) SprRaiseError(SprErrIllegalCall);
  SprValue* member = record;
  // Walks all keys but the last. For a, b, c it steps through a and b, turning Empty members into
  // new records, and c is the slot written below. A step holding another kind of value raises a
  // type mismatch at the next lookup.
  for (uint32_t i = 0; i + 1 < keyCount; ++i) {
    SprValue* next = SprArraySlotFor(member, &keys[i]);
    if (SprTypeOf(next->tag) == kSprTypeEmpty) {
      SprArrayInit(&next->payload);
      // The tag is set after the payload, so the member stays Empty if the allocation fails.
      next->tag = kSprOwnedRecordTag;
    }
    member = next;
  }
  SprValue* slot = SprArraySlotFor(member, &keys[keyCount - 1]);
  SprValue copy = SprEmptyValue;
  // Copied before the slot is released, because value may be the slot's own content or part of it.
  SprValueCopy(&copy, value);
  SprValueRelease(slot);
  SprValueMoveInto(slot, &copy);
}
