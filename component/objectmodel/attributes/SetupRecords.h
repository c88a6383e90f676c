// Records (the run time's arrays) as the setup and style objects give and
// take them: elements numbered from the run time's array base.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shared/ScriptValue.h"

namespace setup_records {

// Builds a new record into a result value (owned by the value); elements
// are appended at base, base + 1, ...
class RecordBuilder {
 public:
  explicit RecordBuilder(shared::ScriptValue* result);
  void Append(shared::ScriptValue& value);
  void AppendEmpty();
  void AppendByte(uint8_t value);
  void AppendShort(int16_t value);
  void AppendLong(int32_t value);
  void AppendBoolean(bool value);
  void AppendDouble(double value);
  // An empty text as the empty value when emptyIsEmpty is set.
  void AppendText(std::u16string_view text, bool emptyIsEmpty = false);

 private:
  shared::ScriptValue* record_;
  int32_t next_;
};

// Reads the record of argument index (a record given by value or by
// reference); a value that is no record has no elements.
class RecordReader {
 public:
  RecordReader(shared::ArgFrame* frame, uint32_t index);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;
  // The number of elements at base, base + 1, ... up to the first missing.
  size_t Count() const { return count_; }
  // Element i (the shared empty value when there is none).
  const shared::ScriptValue& At(size_t i) const;
  bool IsEmptyAt(size_t i) const { return At(i).IsMissing(); }
  std::u16string TextAt(size_t i) const;

 private:
  shared::ScriptValue copy_;
  size_t count_ = 0;
};

// Stores value (made owned) into the variable that argument index refers
// to; an argument given by value is left as it is.
void StoreIntoArgument(shared::ArgFrame* frame, uint32_t index, shared::ScriptValue& value);

}  // namespace setup_records
