// Values of the macro run time as both deliverables hold them, the argument
// frame through which a handler receives its arguments, and the helpers that
// copy, own, release and convert values. ScriptValue and ArgFrame add the
// helpers to the run time's own layouts (SprValue, SprArgFrame) and nothing
// else, so a run-time value or frame is used through them in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bwpre/Convert.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "bwpre/Value.h"

namespace shared {

class CScriptString;

// The low 5 bits of a value's tag word.
enum class ScriptType : uint32_t {
  Empty = 1,
  Boolean = 2,
  Byte = 3,
  Short = 4,
  Long = 5,
  Single = 6,
  Double = 7,
  String = 14,
  Binary = 15,
  Object = 16,
  Record = 19,
  ByRef = 22,
  Interface = 23,
  Any = 25,  // in parameter signatures only
};

inline constexpr uint32_t kScriptTypeMask = 0x1F;
// The high bits of the tag word.
inline constexpr uint32_t kScriptPlain = 0x00400000;      // a plain value
inline constexpr uint32_t kScriptHeapBlock = 0x00800000;  // payload in a run-time heap block
inline constexpr uint32_t kScriptBorrowed = 0x40000000;   // a borrowed block
inline constexpr uint32_t kScriptOwns = 0x80000000;       // owns its storage: release first

inline constexpr uint32_t kScriptEmptyTag = kScriptPlain | static_cast<uint32_t>(ScriptType::Empty);
inline constexpr uint32_t kScriptBooleanTag =
    kScriptPlain | static_cast<uint32_t>(ScriptType::Boolean);
inline constexpr uint32_t kScriptShortTag = kSprShortTag;
inline constexpr uint32_t kScriptLongTag = kSprLongTag;
inline constexpr uint32_t kScriptDoubleTag = kSprDoubleTag;
inline constexpr uint32_t kScriptSharedTextTag = kSprBorrowedStringTag;
inline constexpr uint32_t kScriptOwnedTextTag = kSprOwnedStringTag;
inline constexpr uint32_t kScriptOwnedRecordTag = kSprOwnedRecordTag;
inline constexpr uint32_t kScriptOwnedObjectTag = kSprOwnedObjectTag;
inline constexpr uint32_t kScriptOwnedInterfaceTag = kSprOwnedInterfaceTag;

// Masks of CopyValueCheckRef and RequireValidReferenceIfFlagged: values
// whose tag has one of these bits must refer to a live object.
inline constexpr uint32_t kScriptObjectBits = kSprTagObjectBits;

// Modes of ScriptValue::InitObject.
inline constexpr uint32_t kInitObjectAddRef = 1;
inline constexpr uint32_t kInitObjectOwner = 0x80000000;

constexpr ScriptType TypeOfTag(uint32_t tag) {
  return static_cast<ScriptType>(tag & kScriptTypeMask);
}

// 24 bytes: the tag word, 4 reserved bytes, the payload from byte 8.
struct ScriptValue : SprValue {
  ScriptValue() : SprValue{kScriptEmptyTag, 0, {}} {}

  ScriptType Type() const { return TypeOfTag(tag); }
  bool IsMissing() const { return Type() == ScriptType::Empty; }

  // Releases owned storage through the run time; does nothing otherwise.
  void Clear();
  // Takes src's payload and its tag without ownership and bits 24-27.
  void ShallowCopy(const SprValue& src);
  // A shallow copy that is then made owned when it holds run-time storage.
  void Copy(const SprValue& src);
  // Gives a value that holds run-time storage it neither owns nor borrows
  // from a static a private owned copy of it.
  void MakeOwned();

  // AddRef'd interface: the payload's when the tag marks one, else the run
  // time's conversion (which raises for values that hold none).
  IUnknown* GetInterface() const;
  // AddRef'd run-time object: the payload's when the tag marks an object,
  // else the run time's conversion.
  IScriptObject* GetObject() const;

  // Conversions through the run time's tables; the checked forms raise the
  // run time's overflow error when the integer does not fit.
  int32_t ToLong() const { return SprToInteger(this); }
  bool ToBoolean() const { return SprToBoolean(this) != 0; }
  double ToReal() const { return SprToReal(this); }
  int16_t ToShortChecked() const;
  int8_t ToByteChecked() const;
  // A text value is duplicated block for block; others go through the run
  // time's to-string table.
  void ToScriptString(CScriptString& holder) const;

  // Results. The previous content is not released: handlers receive their
  // result released and empty.
  void SetEmpty();
  void SetBoolean(bool value);
  void SetByte(uint8_t value);
  void SetShort(int16_t value);
  void SetLong(int32_t value);
  void SetDouble(double value);
  // A borrowed block is referenced (0x4080000E), an owned one duplicated
  // and owned (0x8080000E).
  void InitFromScriptString(const CScriptString& holder);
  // kInitObjectAddRef adds a reference, kInitObjectOwner takes over the
  // caller's; both give the tag 0x80880010. A null object stores the run
  // time's Nothing object with the borrowed bit.
  void InitObject(IScriptObject* object, uint32_t mode);
  // A new empty record owned by the value (0x80800013).
  void InitRecord();
};
static_assert(sizeof(ScriptValue) == 24);

// The shared read-only empty value.
extern const ScriptValue kEmptyScriptValue;

// The arguments of a call on the run time's value stack.
struct ArgFrame : SprArgFrame {
  // Argument i (the empty value when i >= count); sets the run time's
  // argument position to {0, i + 1}, which stays set.
  const ScriptValue& GetArg(uint32_t i) const;
  // Argument i without touching the argument position.
  const ScriptValue& PeekArg(uint32_t i) const;
  // Sets the argument position, then copies argument i into dst with
  // references resolved.
  void CopyArg(uint32_t i, ScriptValue& dst) const;
  // Copies argument i into dst with CopyValueCheckRef (mask) while the
  // argument position names it; the previous position is restored after,
  // also when the copy raises.
  void GetArgChecked(ScriptValue& dst, uint32_t i, uint32_t mask) const;

  // Argument i converted through the run time's tables.
  bool GetBooleanArg(uint32_t i) const { return GetArg(i).ToBoolean(); }
  int16_t GetShortArg(uint32_t i) const { return GetArg(i).ToShortChecked(); }
  int32_t GetLongArg(uint32_t i) const { return GetArg(i).ToLong(); }
  double GetRealArg(uint32_t i) const { return GetArg(i).ToReal(); }
  void GetStringArg(uint32_t i, CScriptString& holder) const;
};
static_assert(sizeof(ArgFrame) == 12);

void RestoreArgPosition(const SprArgPositionRecord& saved);

// dst := shallow copy of src; raises the object-required error when dst's
// tag has a bit of mask and the value refers to no live object.
void CopyValueCheckRef(ScriptValue& dst, const SprValue& src, uint32_t mask);
// The same, then dst is made owned.
void CopyValueCheckRefOwned(ScriptValue& dst, const SprValue& src, uint32_t mask);
// Checks value in place as above, then makes it owned.
void CheckRefAndMakeOwned(ScriptValue& value, uint32_t mask);
void RequireValidReference(const SprValue& value);
void RequireValidReferenceIfFlagged(const SprValue& value, uint32_t mask);

// payload := object; flags 1 adds a reference (tag 0x80880010), any other
// flags give the tag flags | 0x00880010 without one.
void MakeObjectValue(ScriptValue& value, IScriptObject* object, uint32_t flags);
// A non-null object with a new reference (0x80880010); null gives Nothing.
void MakeObjectValueOrNothing(ScriptValue& value, IScriptObject* object);
// Releases the object in slot, stores the value's object there (AddRef'd),
// and clears the slot when the object is not live. Answers the slot.
IScriptObject* StoreValueObject(const ScriptValue& value, IScriptObject*& slot);
// Makes value owned and moves it into the record's member of the key,
// releasing what the member held.
void AssignRuntimeSlot(SprValue& record, int32_t key, ScriptValue& value);
void AssignRuntimeSlot(SprValue& record, const SprValue& key, ScriptValue& value);

// Releases a held interface and clears the holder.
template <typename Interface>
void ReleaseHeldInterface(Interface*& holder) {
  if (holder) holder->Release();
  holder = nullptr;
}

// A local value that releases what it owns when it goes out of scope.
class OwnedScriptValue : public ScriptValue {
 public:
  OwnedScriptValue() = default;
  ~OwnedScriptValue() { Clear(); }
  OwnedScriptValue(const OwnedScriptValue&) = delete;
  OwnedScriptValue& operator=(const OwnedScriptValue&) = delete;
};

// An argument of an outgoing by-name call: kinds as the run time's type
// codes (ConvertScriptArg gives the value of each); kind 1 with sub 1 is an
// omitted argument.
inline constexpr uint32_t kScriptArgMissingSub = 1;
// The sub of a record argument.
inline constexpr uint32_t kScriptArgRecordSub = 2;
// Subs of a kind 10 (date) argument: a 32-bit word taken as it is, or a
// time value whose local date is taken.
inline constexpr uint32_t kScriptArgDateWord = 1;
inline constexpr uint32_t kScriptArgDateFromTime = 2;

struct ScriptArg {
  uint32_t kind;
  uint32_t sub;
  union {
    int32_t i32;
    double f64;
    void* ptr;
    unsigned char bytes[8];
  } payload;

  static ScriptArg InitMissing() { return ScriptArg{kSprTypeEmpty, kScriptArgMissingSub, {}}; }
  static ScriptArg InitShort(int16_t value) { return WithInteger(kSprTypeShort, value); }
  static ScriptArg InitLong(int32_t value) { return WithInteger(kSprTypeLong, value); }
  static ScriptArg InitBool(bool value) { return WithInteger(kSprTypeBoolean, value ? 1 : 0); }
  static ScriptArg InitDouble(double value) {
    ScriptArg arg{kSprTypeDouble, 0, {}};
    arg.payload.f64 = value;
    return arg;
  }
  // Eight bytes copied into the value as they are; they must outlive the
  // argument.
  static ScriptArg InitQuad(const void* eightBytes) {
    return WithPointer(kSprTypeQuad, const_cast<void*>(eightBytes));
  }
  // A NUL-terminated text that must outlive the call.
  static ScriptArg InitWideString(const char16_t* text) {
    return WithPointer(kSprTypeString, const_cast<char16_t*>(text));
  }
  // The holder's text; the holder must outlive the call.
  static ScriptArg InitString(const CScriptString& text);
  // A byte block: a borrowed holder passes its bytes, an owned one a copy.
  static ScriptArg InitBytes(const SprBytesHolder* holder) {
    return WithPointer(kSprTypeBinary, const_cast<SprBytesHolder*>(holder));
  }
  // A null object is passed as the run time's Nothing.
  static ScriptArg InitObject(IScriptObject* object) { return WithPointer(kSprTypeObject, object); }
  // The callee receives its own copy of the record.
  static ScriptArg InitRecord(const SprValue* record) {
    ScriptArg arg = WithPointer(kSprTypeRecord, const_cast<SprValue*>(record));
    arg.sub = kScriptArgRecordSub;
    return arg;
  }
  // A value the callee reads and may fill, passed by reference.
  static ScriptArg InitByRef(SprValue* value) { return WithPointer(kSprTypeByRef, value); }
  // A null interface is passed as the empty value.
  static ScriptArg InitInterface(IUnknown* object) {
    return WithPointer(kSprTypeInterface, object);
  }

 private:
  static ScriptArg WithInteger(uint32_t kind, int32_t value) {
    ScriptArg arg{kind, 0, {}};
    arg.payload.i32 = value;
    return arg;
  }
  static ScriptArg WithPointer(uint32_t kind, void* pointer) {
    ScriptArg arg{kind, 0, {}};
    arg.payload.ptr = pointer;
    return arg;
  }
};
static_assert(sizeof(ScriptArg) == 16);

// The one descriptor of an omitted argument (kind 1, sub 1), kept for the
// life of the library; pass it wherever an optional argument is omitted.
const ScriptArg& GetMissingArg();

}  // namespace shared
