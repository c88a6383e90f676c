/*
 * Holds the arguments of a macro command and collects its results. The value getters of
 * MacroCommandArgs find their value through At or ElementAt and then convert it; a missing value
 * or one of the wrong type gives 0 or null instead of an error. MacroCommandParameters keeps the
 * arguments alive while it hands out their descriptors. MacroCommandResult files what the command
 * produces by place: return value, argument, array element or parameter list. Both keep a
 * reference on each object they hold and give it back when the value is replaced or the holder
 * destroyed.
 */
#include "bwpre/MacroCommandObjects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Goes down into nested arrays. It has to reach exactly the pointers that AddRefHeld reaches, or
// references leak or are given back twice.
void ReleaseHeld(const MacroArgValue& value) {
  if (auto* object = std::get_if<IUnknown*>(&value.value)) {
    if (*object) (*object)->Release();
  } else if (auto* array = std::get_if<MacroArgValue::Array>(&value.value)) {
    for (const MacroArgValue& element : *array) ReleaseHeld(element);
  }
}

void AddRefHeld(const MacroArgValue& value) {
  if (auto* object = std::get_if<IUnknown*>(&value.value)) {
    if (*object) (*object)->AddRef();
  } else if (auto* array = std::get_if<MacroArgValue::Array>(&value.value)) {
    for (const MacroArgValue& element : *array) AddRefHeld(element);
  }
}

void ReleaseHeld(const MacroResultValue& value) {
  if (auto* object = std::get_if<IUnknown*>(&value.value)) {
    if (*object) (*object)->Release();
  }
}

// The cases are positions in the variant's list of alternatives, so reordering that list or
// inserting into it changes the types reported here. An empty value falls to the default and
// counts as missing.
int16_t TypeOf(const MacroArgValue* value) {
  if (!value) return kMacroArgMissing;
  switch (value->value.index()) {
    case 1:
      return kMacroArgLong;
    case 2:
      return kMacroArgDouble;
    case 3:
      return kMacroArgString;
    case 4:
      return kMacroArgObject;
    case 5:
      return kMacroArgArray;
    case 6:
      return kMacroArgColor;
    default:
      return kMacroArgMissing;
  }
}

// Text lengths and array counts are handed out in 16 bits: one past them
// is the largest 16-bit value rather than a wrapped small or negative one,
// so a caller's "too long" or "too many" check still refuses it.
int16_t Saturated16(size_t n) {
  return static_cast<int16_t>(std::min<size_t>(n, std::numeric_limits<int16_t>::max()));
}

// Null for a missing value and for one that is no text; numbers are not turned into text.
const std::u16string* TextOf(const MacroArgValue* value) {
  return value ? std::get_if<std::u16string>(&value->value) : nullptr;
}

// The capacity includes the terminating zero: ten units into a capacity of 4 give three units and
// the zero. Missing text gives an empty string, while a null buffer or a capacity of 0 writes
// nothing.
void CopyUnits(const std::u16string* text, char16_t* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return;
  size_t n = text ? std::min(text->size(), capacity - 1) : 0;
  if (n) std::copy_n(text->data(), n, buffer);
  buffer[n] = 0;
}

MacroResultValue Number(int32_t v, const void* descriptor = nullptr) {
  return MacroResultValue{v, descriptor};
}

// Takes the reference that ReleaseHeld gives back later; the caller keeps its own.
MacroResultValue Held(IUnknown* object, const void* descriptor = nullptr) {
  if (object) object->AddRef();
  return MacroResultValue{object, descriptor};
}

}  // namespace

MacroCommandArgs::MacroCommandArgs(std::vector<MacroArgValue> values) : values_(std::move(values)) {
  // The values hold plain pointers, so copying or moving them counts nothing. The references taken
  // here are this object's own.
  for (const MacroArgValue& value : values_) AddRefHeld(value);
}

MacroCommandArgs::~MacroCommandArgs() {
  for (const MacroArgValue& value : values_) ReleaseHeld(value);
  // No null check is needed, because SetUserObject removes an entry that is set to null.
  for (const auto& [key, object] : userObjects_) object->Release();
}

// The new object gets its reference before the old one loses its own, so setting the same object
// again cannot destroy it.
void MacroCommandArgs::SetUserObject(UserObjectKind kind, int16_t n, IScriptObject* object) {
  if (object) object->AddRef();
  // Creates a null entry if the key is new; the erase below removes it again when there is no
  // object to store.
  IScriptObject*& slot = userObjects_[{kind, n}];
  if (slot) slot->Release();
  slot = object;
  if (!object) userObjects_.erase({kind, n});
}

// The caller receives a reference to release, or null for a number that was never set.
IScriptObject* MacroCommandArgs::UserObject(UserObjectKind kind, int16_t n) const {
  auto found = userObjects_.find({kind, n});
  if (found == userObjects_.end()) return nullptr;
  found->second->AddRef();
  return found->second;
}

// A negative index, one past the end and an empty value all give null, so the getters treat the
// three alike as missing.
const MacroArgValue* MacroCommandArgs::At(int16_t i) const {
  if (i < 0 || static_cast<size_t>(i) >= values_.size()) return nullptr;
  const MacroArgValue& value = values_[i];
  return std::holds_alternative<std::monostate>(value.value) ? nullptr : &value;
}

// Uses one subscript per level of nesting: for an array of rows, subscripts 1 and 2 give the third
// element of the second row. With fewer subscripts than levels the result is an array itself, and
// with a count of 0 it is the whole argument.
const MacroArgValue* MacroCommandArgs::ElementAt(int16_t i, int count,
                                                 const int32_t* subscripts) const {
  const MacroArgValue* value = At(i);
  for (int k = 0; value && k < count; ++k) {
    const auto* array = std::get_if<MacroArgValue::Array>(&value->value);
    // A value that is no array is its own only element.
    if (!array) {
      // So a plain number can be read with the subscripts 0 or 0, 0, but not with 1.
      if (subscripts[k] != 0) return nullptr;
      continue;
    }
    if (subscripts[k] < 0 || static_cast<size_t>(subscripts[k]) >= array->size()) {
      return nullptr;
    }
    value = &(*array)[subscripts[k]];
    // An empty element counts as missing, just as an empty argument does in At.
    if (std::holds_alternative<std::monostate>(value->value)) return nullptr;
  }
  return value;
}

// Only whole numbers and doubles have a value. Text is not parsed, and it gives 0 like colours,
// objects, arrays and missing values.
double MacroCommandArgs::NumberOf(const MacroArgValue* value) {
  if (!value) return 0;
  if (auto* i = std::get_if<int32_t>(&value->value)) return *i;
  if (auto* d = std::get_if<double>(&value->value)) return *d;
  return 0;
}

// The reference that QueryInterface adds passes to the caller. An object without the script
// interface gives null.
IScriptObject* MacroCommandArgs::ObjectOf(const MacroArgValue* value) {
  IUnknown* const* held = value ? std::get_if<IUnknown*>(&value->value) : nullptr;
  if (!held || !*held) return nullptr;
  void* object = nullptr;
  if ((*held)->QueryInterface(IID_IScriptObject, &object) != S_OK) return nullptr;
  return static_cast<IScriptObject*>(object);
}

int16_t MacroCommandArgs::GetElementType(int16_t i, int16_t j) {
  // Widened because ElementAt reads its subscripts as 32-bit numbers through a pointer.
  int32_t sub = j;
  return TypeOf(ElementAt(i, 1, &sub));
}

int16_t MacroCommandArgs::GetType(int16_t i) { return TypeOf(At(i)); }

int16_t MacroCommandArgs::GetShortElement(int16_t i, int16_t j) {
  int32_t sub = j;
  return static_cast<int16_t>(std::lround(NumberOf(ElementAt(i, 1, &sub))));
}

int16_t MacroCommandArgs::GetShort(int16_t i) {
  // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<int16_t>(std::lround(NumberOf(At(i))));
}

int32_t MacroCommandArgs::GetLong(int16_t i) {
  return static_cast<int32_t>(std::lround(NumberOf(At(i))));
}

double MacroCommandArgs::GetDouble(int16_t i) { return NumberOf(At(i)); }

int32_t MacroCommandArgs::ColorOf(const MacroArgValue* value) {
  // A colour value has to be picked out first, since NumberOf would give 0 for it.
  if (const auto* colour = value ? std::get_if<MacroColor>(&value->value) : nullptr) {
    return static_cast<int32_t>(colour->value);
  }
  // A number is taken as the 32 bits of a colour value: a whole number past
  // 32 bits keeps its low 32 bits, one that is no number is no colour (0).
  // Converted through 64 bits, no value reaches an out-of-range cast.
  const double number = std::trunc(NumberOf(value));
  if (!std::isfinite(number)) return 0;
  constexpr double kColourValues = 4294967296.0;
  // The remainder keeps the sign of the number and stays within 32 bits in size. 4294967297 leaves
  // 1; -1 stays -1 and becomes 0xFFFFFFFF in the unsigned cast.
  const double low = std::fmod(number, kColourValues);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(low)));
}

int32_t MacroCommandArgs::GetColorElement(int16_t i, int16_t j) {
  int32_t sub = j;
  return ColorOf(ElementAt(i, 1, &sub));
}

int32_t MacroCommandArgs::GetColor(int16_t i) { return ColorOf(At(i)); }

// Counted in 16-bit units without the terminating zero. A missing value and one that is no text
// both give 0.
int16_t MacroCommandArgs::GetStringElementLength(int16_t i, int16_t j) {
  int32_t sub = j;
  const std::u16string* text = TextOf(ElementAt(i, 1, &sub));
  return text ? Saturated16(text->size()) : 0;
}

int16_t MacroCommandArgs::GetStringLength(int16_t i) {
  const std::u16string* text = TextOf(At(i));
  return text ? Saturated16(text->size()) : 0;
}

void MacroCommandArgs::CopyStringElement(int16_t i, int16_t j, char16_t* buffer, int16_t length) {
  int32_t sub = j;
  // The length leaves out the terminating zero, so the buffer needs room for length + 1 units. The
  // sum is computed as an int, so the largest 16-bit length does not overflow.
  CopyUnits(TextOf(ElementAt(i, 1, &sub)), buffer, length > 0 ? length + 1 : 0);
}

void MacroCommandArgs::CopyStringLimited(int16_t i, char16_t* buffer, int16_t capacity) {
  // Here the zero is part of the capacity, unlike in CopyString: for "ABCD" and 3 this writes "AB"
  // and a zero, CopyString "ABC" and a zero.
  CopyUnits(TextOf(At(i)), buffer, capacity > 0 ? capacity : 0);
}

void MacroCommandArgs::CopyString(int16_t i, char16_t* buffer, int16_t n) {
  CopyUnits(TextOf(At(i)), buffer, n > 0 ? n + 1 : 0);
}

// The pointer leads into the stored argument and is valid only as long as this object lives. Null
// means missing or no text.
const char16_t* MacroCommandArgs::GetString(int16_t i) {
  const std::u16string* text = TextOf(At(i));
  return text ? text->c_str() : nullptr;
}

// Any number other than 0 is true, fractions included. Text is false whatever it says, because
// NumberOf gives 0 for it.
int32_t MacroCommandArgs::GetBool(int16_t i) { return NumberOf(At(i)) != 0 ? 1 : 0; }

IScriptObject* MacroCommandArgs::GetObjectElement(int16_t i, int16_t j) {
  int32_t sub = j;
  return ObjectOf(ElementAt(i, 1, &sub));
}

IScriptObject* MacroCommandArgs::GetObject(int16_t i) { return ObjectOf(At(i)); }

// Returns the held pointer itself with a new reference for the caller, without asking for another
// interface as GetObject does.
IUnknown* MacroCommandArgs::GetInterface(int16_t i) {
  const MacroArgValue* value = At(i);
  IUnknown* const* held = value ? std::get_if<IUnknown*>(&value->value) : nullptr;
  if (!held || !*held) return nullptr;
  (*held)->AddRef();
  return *held;
}

// Gives 0 for a value that is no array, although ElementAt would still read such a value with
// subscript 0.
int16_t MacroCommandArgs::GetCount(int16_t i) {
  const MacroArgValue* value = At(i);
  const auto* array = value ? std::get_if<MacroArgValue::Array>(&value->value) : nullptr;
  return array ? Saturated16(array->size()) : 0;
}

int32_t MacroCommandArgs::IsMissing(int16_t i) { return At(i) ? 0 : 1; }

int32_t MacroCommandArgs::IsMissingAt(int16_t i, int count, const int32_t* subscripts) {
  return ElementAt(i, count, subscripts) ? 0 : 1;
}

// The range getters take a value only when it lies between the bounds; a
// value that is no number (NaN) lies in none and is refused.
int32_t MacroCommandArgs::GetShortElementInRange(int16_t i, int16_t j, int16_t* out, int16_t min,
                                                 int16_t max) {
  int32_t sub = j;
  const MacroArgValue* value = ElementAt(i, 1, &sub);
  double number = NumberOf(value);
  // The bounds are compared before rounding, so with a maximum of 10 the value 10.4 is refused.
  // Since both bounds are whole numbers, what passes still lies between them once rounded. On
  // refusal the output is left unwritten.
  if (!value || !(number >= min && number <= max)) return 0;
  *out = static_cast<int16_t>(std::lround(number));
  return 1;
}

int32_t MacroCommandArgs::GetShortInRange(int16_t i, int16_t* out, int16_t min, int16_t max) {
  const MacroArgValue* value = At(i);
  double number = NumberOf(value);
  // Text is refused by its type, because NumberOf gives 0 for it and that would pass in a range
  // that contains 0.
  if (!value || TypeOf(value) == kMacroArgString || !(number >= min && number <= max)) {
    return 0;
  }
  *out = static_cast<int16_t>(std::lround(number));
  return 1;
}

int32_t MacroCommandArgs::GetLongInRange(int16_t i, int32_t* out, int32_t min, int32_t max) {
  const MacroArgValue* value = At(i);
  double number = NumberOf(value);
  if (!value || TypeOf(value) == kMacroArgString || !(number >= min && number <= max)) {
    return 0;
  }
  *out = static_cast<int32_t>(std::lround(number));
  return 1;
}

// Same checks as the whole number getters, but the value is handed out unrounded.
int32_t MacroCommandArgs::GetDoubleInRange(int16_t i, double* out, double min, double max) {
  const MacroArgValue* value = At(i);
  double number = NumberOf(value);
  if (!value || TypeOf(value) == kMacroArgString || !(number >= min && number <= max)) {
    return 0;
  }
  *out = number;
  return 1;
}

int16_t MacroCommandArgs::GetShortAt(int16_t i, int count, const int32_t* subscripts) {
  return static_cast<int16_t>(std::lround(NumberOf(ElementAt(i, count, subscripts))));
}

const char16_t* MacroCommandArgs::GetStringAt(int16_t i, int count, const int32_t* subscripts) {
  const std::u16string* text = TextOf(ElementAt(i, count, subscripts));
  return text ? text->c_str() : nullptr;
}

IScriptObject* MacroCommandArgs::GetObjectAt(int16_t i, int count, const int32_t* subscripts) {
  return ObjectOf(ElementAt(i, count, subscripts));
}

IMacroCommandParameters* MacroCommandArgs::GetParameters(int32_t command) {
  return new MacroCommandParameters(this, command);
}

// A descriptor is made when first asked for and kept under command and index, so later requests
// for the pair return the same entry. The index is not checked against the number of arguments;
// only a negative one gives null.
const MacroParameterDescriptor* MacroCommandArgs::Descriptor(int32_t command, int16_t i) {
  if (i < 0) return nullptr;
  return &descriptors_.try_emplace({command, i}, MacroParameterDescriptor{command, i})
              .first->second;
}

// Keeps the arguments alive for as long as this object exists and counts itself among their open
// parameter objects.
MacroCommandParameters::MacroCommandParameters(MacroCommandArgs* owner, int32_t command)
    : owner_(owner), command_(command) {
  owner_->AddRef();
  ++owner_->openParameters_;
}

MacroCommandParameters::~MacroCommandParameters() {
  // Must come before the release, which may destroy the owner and the counter with it.
  --owner_->openParameters_;
  owner_->Release();
}

const void* MacroCommandParameters::ParameterAt(int16_t i) {
  return owner_->Descriptor(command_, i);
}

IScriptObject* MacroCommandArgs::GetUserGradation(int16_t n) {
  return UserObject(UserObjectKind::kGradation, n);
}
IScriptObject* MacroCommandArgs::GetUserPattern(int16_t n) {
  return UserObject(UserObjectKind::kPattern, n);
}
IScriptObject* MacroCommandArgs::GetUserLineStyle(int16_t n) {
  return UserObject(UserObjectKind::kLineStyle, n);
}

// An index without an entry gives 0, which a caller cannot tell from a stored colour of 0.
int32_t MacroCommandArgs::ColorFromIndex(int16_t n) {
  auto found = colours_.find(n);
  return found == colours_.end() ? 0 : found->second;
}

MacroCommandResult::~MacroCommandResult() {
  ReleaseHeld(return_);
  for (const auto& [key, value] : array_) ReleaseHeld(value);
  for (const auto& [key, value] : args_) ReleaseHeld(value);
  for (const MacroResultValue& value : params_) ReleaseHeld(value);
}

// Drops the reference of the old value and takes over that of the new one. The new value must
// already hold its reference, as those made by Held do; this keeps an object alive when it is
// stored over itself.
void MacroCommandResult::Store(MacroResultValue& slot, MacroResultValue value) {
  ReleaseHeld(slot);
  slot = std::move(value);
}

// The whole list of subscripts is the key, so 1 and 1, 0 are different elements. Storing again
// under the same list replaces the value. The count must not be negative.
void MacroCommandResult::StoreArray(int count, const MacroSubscript* subscripts,
                                    MacroResultValue value) {
  std::vector<MacroSubscript> key(subscripts, subscripts + count);
  Store(array_[key], std::move(value));
}

// Clears the return value and the array elements; values set for arguments and parameters stay.
void MacroCommandResult::Reset() {
  ++resets_;
  Store(return_, {});
  for (const auto& [key, value] : array_) ReleaseHeld(value);
  array_.clear();
}

// Leaves an entry with no value but with its descriptor, which differs from an argument that was
// never set.
void MacroCommandResult::SetArgEmpty(int16_t i, const void* descriptor) {
  Store(args_[i], {{}, descriptor});
}
void MacroCommandResult::SetArgShort(int16_t value, int16_t i, const void* descriptor) {
  Store(args_[i], Number(value, descriptor));
}
void MacroCommandResult::SetShort(int16_t value) { Store(return_, Number(value)); }
void MacroCommandResult::SetArgLong(int32_t value, int16_t i, const void* descriptor) {
  Store(args_[i], Number(value, descriptor));
}
void MacroCommandResult::SetLong(int32_t value) { Store(return_, Number(value)); }
void MacroCommandResult::SetArgDouble(double value, int16_t i, const void* descriptor) {
  Store(args_[i], MacroResultValue{value, descriptor});
}
void MacroCommandResult::SetDouble(double value) { Store(return_, MacroResultValue{value}); }
// Stored as a plain number, so the result does not show that it was set as a colour.
void MacroCommandResult::SetArgColor(int32_t value, int16_t i, const void* descriptor) {
  Store(args_[i], Number(value, descriptor));
}
void MacroCommandResult::SetColor(int32_t value) { Store(return_, Number(value)); }
void MacroCommandResult::SetArgString(const std::u16string& value, int16_t i,
                                      const void* descriptor) {
  Store(args_[i], MacroResultValue{value, descriptor});
}
void MacroCommandResult::SetString(const std::u16string& value) {
  Store(return_, MacroResultValue{value});
}
// Any value other than 0 is stored as 1.
void MacroCommandResult::SetBool(int32_t value) { Store(return_, Number(value != 0 ? 1 : 0)); }
void MacroCommandResult::SetArgObject(IUnknown* object, int16_t i, const void* descriptor) {
  Store(args_[i], Held(object, descriptor));
}
void MacroCommandResult::SetObject(IUnknown* object) { Store(return_, Held(object)); }
// The SetParam methods append in call order. Nothing is replaced, so setting the same descriptor
// twice leaves two entries.
void MacroCommandResult::SetParamShort(int16_t value, const void* descriptor) {
  params_.push_back(Number(value, descriptor));
}
void MacroCommandResult::SetParamLong(int32_t value, const void* descriptor) {
  params_.push_back(Number(value, descriptor));
}
void MacroCommandResult::SetParamDouble(double value, const void* descriptor) {
  params_.push_back(MacroResultValue{value, descriptor});
}
void MacroCommandResult::SetParamString(const std::u16string& value, const void* descriptor) {
  params_.push_back(MacroResultValue{value, descriptor});
}
void MacroCommandResult::SetParamText(const char16_t* value, const void* descriptor) {
  // Null text is stored as an empty string, since a std::u16string cannot be built from a null
  // pointer.
  params_.push_back(MacroResultValue{std::u16string(value ? value : u""), descriptor});
}
void MacroCommandResult::SetParamObject(IUnknown* object, const void* descriptor) {
  params_.push_back(Held(object, descriptor));
}
void MacroCommandResult::SetArrayShort(int16_t value, int count, const MacroSubscript* subs) {
  StoreArray(count, subs, Number(value));
}
void MacroCommandResult::SetArrayBool(int32_t value, int count, const MacroSubscript* subs) {
  StoreArray(count, subs, Number(value != 0 ? 1 : 0));
}
void MacroCommandResult::SetArrayLong(int32_t value, int count, const MacroSubscript* subs) {
  StoreArray(count, subs, Number(value));
}
void MacroCommandResult::SetArrayDouble(double value, int count, const MacroSubscript* subs) {
  StoreArray(count, subs, MacroResultValue{value});
}
void MacroCommandResult::SetArrayColor(int32_t value, int count, const MacroSubscript* subs) {
  StoreArray(count, subs, Number(value));
}
void MacroCommandResult::SetArrayString(const std::u16string& value, int count,
                                        const MacroSubscript* subs) {
  StoreArray(count, subs, MacroResultValue{value});
}
void MacroCommandResult::SetArrayText(const char16_t* value, int count,
                                      const MacroSubscript* subs) {
  StoreArray(count, subs, MacroResultValue{std::u16string(value ? value : u"")});
}
void MacroCommandResult::SetArrayObject(IUnknown* object, int count, const MacroSubscript* subs) {
  StoreArray(count, subs, Held(object));
}

// Remembers the record's address without reading it, and returns the same preset number whichever
// record is passed.
int16_t MacroCommandResult::UserLineStyleNumber(const void* record) {
  lastLineStyle_ = record;
  return lineStyleNumber_;
}
int16_t MacroCommandResult::UserPatternNumber(const void* record) {
  lastPattern_ = record;
  return patternNumber_;
}
