/*
 * Implements the life cycle of SprValue: release, copy, move, and conversion to object pointers.
 * The tag names the type and also tells whether the value owns its storage, so a value can borrow
 * a pointer until a copy needs its own. Copying goes through SprMakeOwnedTable, indexed by type,
 * and ReleaseStorage is its counterpart. Readers first follow references with SprValueResolve.
 */
#include "bwpre/Value.h"

#include <cstring>

#include "Internal.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"

const SprValue SprEmptyValue = {kSprEmptyTag, 0, {}};

const uint32_t SprValueTypeTable[kSprTypeCount] = {
    0,  // 0
    kSprEmptyTag,
    kSprBooleanTag,
    kSprByteTag,
    kSprShortTag,
    kSprLongTag,
    kSprSingleTag,
    kSprDoubleTag,
    0x00400008,
    0x00C00009,
    10,
    11,
    12,
    13,
    0x0080000E,
    0x0080000F,
    kSprObjectTag,
    0x00880011,
    0x00800012,
    0x00800013,
    0,
    0,
    0x00A00016,
    0x00820017,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
};

namespace {

constexpr uint32_t kMaxReferenceDepth = 64;

void OwnNothing(SprValue*) {}

// Like the other Own routines, it receives a copy whose payload still points at the source's
// storage, replaces that with storage of its own and only then marks the value as owning.
void OwnString(SprValue* v) {
  v->payload.ptr = bwpre::DuplicateBlock(static_cast<SprTextBlock*>(v->payload.ptr));
  v->tag |= kSprTagOwns;
}

void OwnBinary(SprValue* v) {
  uint32_t length = v->payload.binary.length;
  void* bytes = SprBytesAlloc(length);
  if (length) std::memcpy(bytes, v->payload.binary.data, length);
  v->payload.binary.data = bytes;
  v->tag |= kSprTagOwns;
}

void OwnInterface(SprValue* v) {
  // For interfaces and objects, owning means holding a counted reference; nothing is duplicated.
  if (v->payload.unknown) v->payload.unknown->AddRef();
  v->tag |= kSprTagOwns;
}

void OwnRecord(SprValue* v) {
  v->payload.ptr = bwpre::CopyRecord(v->payload.ptr);
  v->tag |= kSprTagOwns;
}

void OwnCall(SprValue* v) {
  v->payload.ptr = bwpre::CopyCall(v->payload.ptr);
  v->tag |= kSprTagOwns;
}

void ReleaseStorage(SprValue* v) {
  switch (SprTypeOf(v->tag)) {
    case kSprTypeString:
      SprStringFree(static_cast<SprTextBlock*>(v->payload.ptr));
      break;
    case kSprTypeBinary:
      SprBytesFree(v->payload.binary.length, v->payload.binary.data);
      break;
    case kSprTypeObject:
    case kSprTypePointObject:
    case kSprTypeInterface:
      if (v->payload.unknown) v->payload.unknown->Release();
      break;
    case kSprTypeArray:
    case kSprTypeRecord:
      bwpre::DeleteRecord(v->payload.ptr);
      break;
    case kSprTypeCall:
      bwpre::DeleteCall(v->payload.ptr);
      break;
    default:
      break;
  }
}

bool IsNothing(const SprValue* v) { return v->payload.object == SprNothingObject; }

}  // namespace

// Object values hold IScriptObject pointers, interface values IUnknown
// pointers; IScriptObject derives from IUnknown without offset.
const SprMakeOwnedRoutine SprMakeOwnedTable[kSprTypeCount] = {
    OwnNothing, OwnNothing, OwnNothing,   OwnNothing,   OwnNothing, OwnNothing, OwnNothing,
    OwnNothing, OwnNothing, OwnCall,      OwnNothing,   OwnNothing, OwnNothing, OwnNothing,
    OwnString,  OwnBinary,  OwnInterface, OwnInterface, OwnRecord,  OwnRecord,  OwnNothing,
    OwnNothing, OwnNothing, OwnInterface, OwnNothing,   OwnNothing, OwnNothing, OwnNothing,
    OwnNothing, OwnNothing, OwnNothing,   OwnNothing,
};

// Leaves the value empty with a cleared payload, so a second release does nothing. Borrowed
// storage is not touched.
void SprValueRelease(SprValue* value) {
  if (value->tag & kSprTagOwns) ReleaseStorage(value);
  value->tag = kSprEmptyTag;
  std::memset(&value->payload, 0, sizeof(value->payload));
}

const SprValue* SprValueResolve(const SprValue* value) {
  for (uint32_t depth = 0; SprTypeOf(value->tag) == kSprTypeByRef; ++depth) {
    // The limit turns a chain that refers back to itself into an error instead of an endless loop.
    // Up to 64 references are followed.
    if (depth == kMaxReferenceDepth || !value->payload.ref) SprRaiseError(SprErrObjectRequired);
    value = value->payload.ref;
  }
  return value;
}

void SprValueCopy(SprValue* dst, const SprValue* src) {
  src = SprValueResolve(src);
  SprValue copy;
  copy.tag = src->tag & kSprTagCopyMask;
  copy.reserved = 0;
  copy.payload = src->payload;
  // Only storage that the copy does not own yet goes through the table; plain numbers are complete
  // once the payload is copied.
  if ((copy.tag & kSprTagUnownedStorageMask) == kSprTagStorage) {
    SprMakeOwnedTable[SprTypeOf(copy.tag)](&copy);
  }
  // dst is released last, because src may be dst itself or lie in something that only dst keeps
  // alive.
  SprValueRelease(dst);
  dst->tag = copy.tag;
  dst->payload = copy.payload;
}

// Transfers ownership without copying storage. The slot is overwritten without a release, so it
// must not own anything beforehand.
void SprValueMoveInto(SprValue* slot, SprValue* value) {
  slot->tag = value->tag;
  slot->payload = value->payload;
  value->tag = kSprEmptyTag;
  std::memset(&value->payload, 0, sizeof(value->payload));
}

int SprValueIsValidRef(const SprValue* value) {
  value = SprValueResolve(value);
  switch (SprTypeOf(value->tag)) {
    case kSprTypeObject:
    case kSprTypePointObject:
      // Both a null pointer and the special Nothing object count as no reference.
      if (!value->payload.object || IsNothing(value)) return 0;
      return value->payload.object->ReturnSelf() != nullptr ? 1 : 0;
    case kSprTypeInterface:
      return value->payload.unknown != nullptr ? 1 : 0;
    default:
      // Values that are not objects count as valid.
      return 1;
  }
}

IUnknown* SprValueToUnknown(const SprValue* value) {
  value = SprValueResolve(value);
  uint32_t type = SprTypeOf(value->tag);
  if (value->tag & kSprTagAnyInterfaceBits) {
    if (!value->payload.unknown || IsNothing(value)) SprRaiseError(SprErrObjectRequired);
    // The caller receives a counted reference and must release it.
    value->payload.unknown->AddRef();
    return value->payload.unknown;
  }
  // An empty value reports a missing object, any other type without an interface a type mismatch.
  SprRaiseError(type == kSprTypeEmpty ? SprErrObjectRequired : SprErrTypeMismatch);
}

IScriptObject* SprValueToDispatch(const SprValue* value) {
  value = SprValueResolve(value);
  uint32_t type = SprTypeOf(value->tag);
  if (type == kSprTypeObject || type == kSprTypePointObject) {
    if (!value->payload.object || IsNothing(value)) SprRaiseError(SprErrObjectRequired);
    value->payload.object->AddRef();
    return value->payload.object;
  }
  if (type == kSprTypeInterface && value->payload.unknown) {
    void* object = nullptr;
    // On success QueryInterface has already counted the reference, so both ways out of this
    // function leave the caller one to release.
    if (SUCCEEDED(value->payload.unknown->QueryInterface(IID_IScriptObject, &object))) {
      return static_cast<IScriptObject*>(object);
    }
  }
  SprRaiseError(type == kSprTypeEmpty ? SprErrObjectRequired : SprErrTypeMismatch);
}
