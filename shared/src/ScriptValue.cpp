/*
 * Fills, copies and converts the run time's tagged values and reads call arguments from its value
 * stack. The tag says how the payload is read and whether the value owns its storage. Shallow
 * copies and borrowed values lean on the source until MakeOwned gives them their own storage,
 * which must happen before the source goes. Setters and Init methods overwrite what was there
 * without releasing it, so an owning value must be cleared first.
 */
#include "shared/ScriptValue.h"

#include <cstring>

#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "shared/ScriptString.h"

namespace shared {

namespace {

constexpr int32_t kShortLowest = -32768;
constexpr int32_t kShortHighest = 32767;
constexpr int32_t kByteLowest = -128;
constexpr int32_t kByteHighest = 127;

bool HoldsUnownedStorage(uint32_t tag) {
  return (tag & kSprTagUnownedStorageMask) == kSprTagStorage;
}

void ClearPayload(SprValue& value) { std::memset(&value.payload, 0, sizeof(value.payload)); }

}  // namespace

const ScriptValue kEmptyScriptValue;

void ScriptValue::Clear() {
  if (tag & kScriptOwns) SprValueRelease(this);
}

void ScriptValue::ShallowCopy(const SprValue& src) {
  payload = src.payload;
  tag = src.tag & kSprTagCopyMask;
}

void ScriptValue::Copy(const SprValue& src) {
  ShallowCopy(src);
  MakeOwned();
}

void ScriptValue::MakeOwned() {
  if (HoldsUnownedStorage(tag)) SprMakeOwnedTable[tag & kScriptTypeMask](this);
}

// A direct payload is returned with a reference added for the caller; a null one or another type
// goes through the run time's conversion.
IUnknown* ScriptValue::GetInterface() const {
  if ((tag & kSprTagAnyInterfaceBits) && payload.unknown) {
    payload.unknown->AddRef();
    return payload.unknown;
  }
  return SprValueToUnknown(this);
}

IScriptObject* ScriptValue::GetObject() const {
  if ((tag & kSprTagObjectBits) && payload.object) {
    payload.object->AddRef();
    return payload.object;
  }
  return SprValueToDispatch(this);
}

// Refuses instead of wrapping: 32767 passes, while 32768, which a plain cast would turn into
// -32768, raises SprErrOverflow.
int16_t ScriptValue::ToShortChecked() const {
  int32_t n = ToLong();
  if (n < kShortLowest || n > kShortHighest) SprRaiseError(SprErrOverflow);
  return static_cast<int16_t>(n);
}

int8_t ScriptValue::ToByteChecked() const {
  int32_t n = ToLong();
  if (n < kByteLowest || n > kByteHighest) SprRaiseError(SprErrOverflow);
  return static_cast<int8_t>(n);
}

void ScriptValue::ToScriptString(CScriptString& holder) const {
  if (Type() == ScriptType::String) {
    holder.AssignBlock(static_cast<const ScriptTextBlock*>(payload.ptr));
    return;
  }
  SprToString(this, &holder);
}

void ScriptValue::SetEmpty() {
  tag = kScriptEmptyTag;
  ClearPayload(*this);
}

void ScriptValue::SetBoolean(bool value) {
  tag = kScriptBooleanTag;
  ClearPayload(*this);
  payload.u8 = value ? 1 : 0;
}

void ScriptValue::SetByte(uint8_t value) {
  tag = kSprByteTag;
  ClearPayload(*this);
  payload.u8 = value;
}

void ScriptValue::SetShort(int16_t value) {
  tag = kScriptShortTag;
  ClearPayload(*this);
  payload.i16 = value;
}

void ScriptValue::SetLong(int32_t value) {
  tag = kScriptLongTag;
  ClearPayload(*this);
  payload.i32 = value;
}

void ScriptValue::SetDouble(double value) {
  tag = kScriptDoubleTag;
  ClearPayload(*this);
  payload.f64 = value;
}

// Borrowed text is shared, so the holder's block must outlive the value; owned text is duplicated,
// because the holder will free its block.
void ScriptValue::InitFromScriptString(const CScriptString& holder) {
  ClearPayload(*this);
  if (holder.Kind() == ScriptStringKind::Borrowed) {
    tag = kScriptSharedTextTag;
    payload.ptr = const_cast<ScriptTextBlock*>(holder.Block());
    return;
  }
  payload.ptr = DuplicateTextBlock(holder.Block());
  tag = kScriptOwnedTextTag;
}

// The tag is an owning one in either mode, so without kInitObjectAddRef the caller hands over a
// reference it holds. Null becomes the run time's nothing object, tagged as borrowed.
void ScriptValue::InitObject(IScriptObject* object, uint32_t mode) {
  ClearPayload(*this);
  if (!object) {
    tag = SprValueTypeTable[kSprTypeObject] | kSprTagBorrowed;
    payload.object = SprNothingObject;
    return;
  }
  if (mode == kInitObjectAddRef) object->AddRef();
  tag = kScriptOwnedObjectTag;
  payload.object = object;
}

void ScriptValue::InitRecord() {
  ClearPayload(*this);
  SprArrayInit(&payload);
  tag = kScriptOwnedRecordTag;
}

// Arguments.

const ScriptValue& ArgFrame::PeekArg(uint32_t i) const {
  // An index past the count reads as the shared empty value, so callers need no check for missing
  // arguments.
  if (i >= count) return kEmptyScriptValue;
  return *static_cast<const ScriptValue*>(SprStackAt(&SprValueStack, first + i));
}

// The position recorded counts from 1 and stays set after the return: argument 0 is noted as 1.
const ScriptValue& ArgFrame::GetArg(uint32_t i) const {
  SprArgPosition = {0, i + 1};
  return PeekArg(i);
}

void ArgFrame::CopyArg(uint32_t i, ScriptValue& dst) const { SprValueCopy(&dst, &GetArg(i)); }

void ArgFrame::GetArgChecked(ScriptValue& dst, uint32_t i, uint32_t mask) const {
  // GetArg overwrites the recorded position, so it is saved first and put back on return or when
  // an exception passes.
  struct PositionKeeper {
    SprArgPositionRecord saved = SprArgPosition;
    ~PositionKeeper() { RestoreArgPosition(saved); }
  } keeper;
  CopyValueCheckRef(dst, GetArg(i), mask);
}

void ArgFrame::GetStringArg(uint32_t i, CScriptString& holder) const {
  GetArg(i).ToScriptString(holder);
}

void RestoreArgPosition(const SprArgPositionRecord& saved) { SprArgPosition = saved; }

// Checks and objects.

void CopyValueCheckRef(ScriptValue& dst, const SprValue& src, uint32_t mask) {
  // dst already holds the shallow copy when the error is raised.
  dst.ShallowCopy(src);
  if ((dst.tag & mask) && !SprValueIsValidRef(&dst)) SprRaiseError(SprErrObjectRequired);
}

void CopyValueCheckRefOwned(ScriptValue& dst, const SprValue& src, uint32_t mask) {
  CopyValueCheckRef(dst, src, mask);
  dst.MakeOwned();
}

void CheckRefAndMakeOwned(ScriptValue& value, uint32_t mask) {
  RequireValidReferenceIfFlagged(value, mask);
  value.MakeOwned();
}

void RequireValidReference(const SprValue& value) {
  if (!SprValueIsValidRef(&value)) SprRaiseError(SprErrObjectRequired);
}

void RequireValidReferenceIfFlagged(const SprValue& value, uint32_t mask) {
  if (value.tag & mask) RequireValidReference(value);
}

void MakeObjectValue(ScriptValue& value, IScriptObject* object, uint32_t flags) {
  value.payload.object = object;
  if (flags == kInitObjectAddRef) {
    if (object) object->AddRef();
    value.tag = kScriptOwnedObjectTag;
    return;
  }
  value.tag = flags | kSprObjectTag;
}

void MakeObjectValueOrNothing(ScriptValue& value, IScriptObject* object) {
  value.InitObject(object, kInitObjectAddRef);
}

// The reference GetObject hands out now belongs to the slot; the returned pointer adds none, so
// the caller must not release it separately. An object whose ReturnSelf gives null is let go
// again.
IScriptObject* StoreValueObject(const ScriptValue& value, IScriptObject*& slot) {
  ReleaseHeldInterface(slot);
  slot = value.GetObject();
  if (slot && slot->ReturnSelf() == nullptr) ReleaseHeldInterface(slot);
  return slot;
}

// The value gets its own storage before the old slot content is released, since it may borrow from
// that content.
void AssignRuntimeSlot(SprValue& record, int32_t key, ScriptValue& value) {
  value.MakeOwned();
  SprValue* slot = SprArraySlotAt(&record, key);
  SprValueRelease(slot);
  SprValueMoveInto(slot, &value);
}

void AssignRuntimeSlot(SprValue& record, const SprValue& key, ScriptValue& value) {
  value.MakeOwned();
  SprValue* slot = SprArraySlotFor(&record, &key);
  SprValueRelease(slot);
  SprValueMoveInto(slot, &value);
}

}  // namespace shared
