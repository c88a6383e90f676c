/*
 * Converts between the run time's arrays and plain C++ values for object members. The builder
 * turns a result value into a fresh record and appends at rising keys from the array base. The
 * reader takes a copy of an argument, counts its unbroken run of elements once and then answers by
 * zero-based index. The last helper writes a value back through a by-reference argument.
 */
#include "objectmodel/attributes/SetupRecords.h"

#include "bwpre/Record.h"
#include "shared/ScriptString.h"

namespace setup_records {

// The result becomes a record here, so a builder that appends nothing still leaves an empty record
// behind.
RecordBuilder::RecordBuilder(shared::ScriptValue* result)
    : record_(result), next_(SprArrayLowerBound()) {
  record_->InitRecord();
}

void RecordBuilder::Append(shared::ScriptValue& value) {
  shared::AssignRuntimeSlot(*record_, next_++, value);
}

void RecordBuilder::AppendEmpty() {
  shared::ScriptValue v;
  Append(v);
}

void RecordBuilder::AppendByte(uint8_t value) {
  shared::ScriptValue v;
  v.SetByte(value);
  Append(v);
}

void RecordBuilder::AppendShort(int16_t value) {
  shared::ScriptValue v;
  v.SetShort(value);
  Append(v);
}

void RecordBuilder::AppendLong(int32_t value) {
  shared::ScriptValue v;
  v.SetLong(value);
  Append(v);
}

void RecordBuilder::AppendBoolean(bool value) {
  shared::ScriptValue v;
  v.SetBoolean(value);
  Append(v);
}

void RecordBuilder::AppendDouble(double value) {
  shared::ScriptValue v;
  v.SetDouble(value);
  Append(v);
}

void RecordBuilder::AppendText(std::u16string_view text, bool emptyIsEmpty) {
  if (text.empty() && emptyIsEmpty) {
    AppendEmpty();
    return;
  }
  // The view may lack a terminator, which c_str() needs, so the text is copied first.
  const std::u16string held(text);
  shared::ScriptValue v;
  v.InitFromScriptString(shared::CScriptString(held.c_str()));
  Append(v);
}

// Counts by probing key after key until one is missing: with base 1 and keys 1, 2 and 4 the count
// is 2, and key 4 is out of reach.
RecordReader::RecordReader(shared::ArgFrame* frame, uint32_t index) {
  frame->CopyArg(index, copy_);
  if (copy_.Type() != shared::ScriptType::Record) return;
  const int32_t base = SprArrayLowerBound();
  for (;; ++count_) {
    shared::ScriptValue key;
    key.SetLong(base + static_cast<int32_t>(count_));
    if (!SprArrayFind(&copy_, &key)) break;
  }
}

RecordReader::~RecordReader() { copy_.Clear(); }

// The index is zero-based whatever the array base. Don't keep the reference beyond the reader,
// which clears its copy when destroyed.
const shared::ScriptValue& RecordReader::At(size_t i) const {
  if (i >= count_) return shared::kEmptyScriptValue;
  shared::ScriptValue key;
  key.SetLong(SprArrayLowerBound() + static_cast<int32_t>(i));
  const SprValue* found = SprArrayFind(&copy_, &key);
  return found ? *static_cast<const shared::ScriptValue*>(SprValueResolve(found))
               : shared::kEmptyScriptValue;
}

std::u16string RecordReader::TextAt(size_t i) const {
  const shared::ScriptValue& value = At(i);
  if (value.IsMissing()) return {};
  shared::CScriptString holder;
  value.ToScriptString(holder);
  return std::u16string(holder.View());
}

void StoreIntoArgument(shared::ArgFrame* frame, uint32_t index, shared::ScriptValue& value) {
  const shared::ScriptValue& argument = frame->PeekArg(index);
  if (argument.Type() != shared::ScriptType::ByRef) {
    value.Clear();
    return;
  }
  auto* target = static_cast<SprValue*>(argument.payload.ptr);
  // Made owned before the target is released, so that content the two might share outlives the
  // release.
  value.MakeOwned();
  SprValueRelease(target);
  SprValueMoveInto(target, &value);
}

}  // namespace setup_records
