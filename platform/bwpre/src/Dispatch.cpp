// Name lookup and member invocation over a class's name tables.
#include <algorithm>
#include <string>
#include <vector>

#include "Internal.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"

namespace {

// The same result code is returned for unknown names by SprObjGetIDsOfNames and by the Nothing
// object's GetIDsOfNames.
constexpr HRESULT kDispUnknownName = MakeHResult(0x80020006u);

// Ids run on from firstId without gaps, so the id less firstId is the index into the table: with
// firstId 100, id 103 is entry 3. Subtracting in 64 bits keeps an id far below firstId negative
// instead of letting it wrap into the table. An entry without a name counts as no member.
const SprMemberEntry* MemberAt(const SprClassDescriptor* d, int32_t id) {
  int64_t position = static_cast<int64_t>(id) - d->firstId;
  if (position < 0 || position >= d->memberCount) return nullptr;
  const SprMemberEntry* member = &d->members[position];
  return member->name ? member : nullptr;
}

// Looks at the kind bits alone; a kind other than the required one counts as optional.
bool IsOptional(const SprParamElement* element) {
  return (element->Flags() & kSprParamKindMask) != (kSprParamRequired & kSprParamKindMask);
}

// An empty value stands for an argument left out. CallHandler applies this to optional parameters
// only.
bool IsMissing(const SprValue* v) { return SprTypeOf(v->tag) == kSprTypeEmpty; }

// The default is an untyped pointer, and the element's type decides how it is read: Boolean and
// the whole number types from a 32-bit cell, Single and Double both from a double. The caller
// makes sure that there is a default. For a type without a case the slot stays as it was.
void StoreDefault(const SprParamElement* element, SprValue* slot) {
  const void* value = element->defaultValue;
  switch (element->Type()) {
    case kSprTypeBoolean:
      slot->tag = kSprBooleanTag;
      slot->payload.u8 = *static_cast<const uint32_t*>(value) != 0 ? 1 : 0;
      break;
    case kSprTypeByte:
      slot->tag = kSprByteTag;
      slot->payload.u8 = static_cast<uint8_t>(*static_cast<const uint32_t*>(value));
      break;
    case kSprTypeShort:
      slot->tag = kSprShortTag;
      slot->payload.i16 = static_cast<int16_t>(*static_cast<const uint32_t*>(value));
      break;
    case kSprTypeLong:
      slot->tag = kSprLongTag;
      slot->payload.i32 = static_cast<int32_t>(*static_cast<const uint32_t*>(value));
      break;
    case kSprTypeSingle:
    case kSprTypeDouble:
      slot->tag = kSprDoubleTag;
      slot->payload.f64 = *static_cast<const double*>(value);
      break;
    case kSprTypeString:
      // The slot points at the default's own characters and is tagged as borrowed, so the default
      // must outlive the call. The const_cast only satisfies the payload's pointer type.
      slot->tag = kSprBorrowedStringTag;
      slot->payload.ptr = const_cast<void*>(value);
      break;
    default:
      break;
  }
}

// The kind says which bound is shut out. For bounds 0 and 1, kSprRangeAboveLowest refuses 0 and
// takes 1, kSprRangeBelowHighest takes 0 and refuses 1, and other kinds take both. NaN fails each
// comparison and is refused.
bool InRange(uint32_t kind, double value, double lowest, double highest) {
  switch (kind) {
    case kSprRangeAboveLowest:
      return value > lowest && value <= highest;
    case kSprRangeBelowHighest:
      return value >= lowest && value < highest;
    default:
      return value >= lowest && value <= highest;
  }
}

bool HoldsObject(const SprValue* v) {
  uint32_t type = SprTypeOf(v->tag);
  return type == kSprTypeObject || type == kSprTypePointObject || type == kSprTypeInterface;
}

// Raises when the argument does not convert to the element's type or lies
// outside its range.
void CheckArgument(const SprParamElement* element, const SprValue* arg) {
  const SprValue* value = SprValueResolve(arg);
  switch (element->Type()) {
    case kSprTypeBoolean:
      // The converted value is dropped here and in the cases below: the conversion is run for the
      // error it may raise. The handler still gets the argument in the type it was passed in.
      SprToBoolean(value);
      break;
    case kSprTypeByte:
    case kSprTypeShort:
    case kSprTypeLong: {
      int32_t n = SprToInteger(value);
      if (element->range) {
        const auto* r = static_cast<const SprRange*>(element->range);
        if (!InRange(r->kind, n, r->lowest, r->highest)) SprRaiseError(SprErrIllegalCall);
      }
      break;
    }
    case kSprTypeSingle:
    case kSprTypeDouble: {
      double d = SprToReal(value);
      if (element->range) {
        const auto* r = static_cast<const SprRealRange*>(element->range);
        if (!InRange(r->kind, d, r->lowest, r->highest)) SprRaiseError(SprErrIllegalCall);
      }
      break;
    }
    case kSprTypeString: {
      // The holder starts as borrowed, so the free below happens only if the conversion reports a
      // block of its own.
      SprStringHolder text{kSprStringBorrowed, nullptr};
      SprToString(value, &text);
      if (text.kind == kSprStringOwned) SprStringFree(text.block);
      break;
    }
    case kSprTypeBinary:
      if (SprTypeOf(value->tag) != kSprTypeBinary) SprRaiseError(SprErrTypeMismatch);
      break;
    case kSprTypeObject:
    case kSprTypePointObject:
    case kSprTypeInterface:
      if (!HoldsObject(value)) SprRaiseError(SprErrTypeMismatch);
      break;
    case kSprTypeRecord: {
      uint32_t type = SprTypeOf(value->tag);
      // An array is accepted where a record is declared.
      if (type != kSprTypeRecord && type != kSprTypeArray) SprRaiseError(SprErrTypeMismatch);
      break;
    }
    default:
      break;
  }
}

// Releases the handler's frame from the value stack, also when it throws.
class HandlerFrame {
 public:
  // Reserves count slots on top of the value stack and remembers the index of the first. The frame
  // names its slots by index too, and At looks the address up at each use.
  explicit HandlerFrame(uint32_t count)
      : first_(SprStackGrow(&SprValueStack, SprValueStack.top + count)) {
    frame_ = {first_, static_cast<uint16_t>(count), 0, 0};
  }
  ~HandlerFrame() { SprStackUnwind(&SprValueStack, first_); }
  // A copy would unwind the same slots a second time.
  HandlerFrame(const HandlerFrame&) = delete;
  HandlerFrame& operator=(const HandlerFrame&) = delete;

  SprValue* At(uint32_t i) { return SprStackAt(&SprValueStack, first_ + i); }
  SprArgFrame* Frame() { return &frame_; }

 private:
  uint32_t first_;
  SprArgFrame frame_;
};

// The result of a caller that wants none.
struct ScratchResult {
  SprValue value = SprEmptyValue;
  ~ScratchResult() { SprValueRelease(&value); }
};

// Clears the argument position when the parameter checks end, by return or by throw.
// ErrorDescription appends a position that is not zero, so one left behind would turn up in the
// text of a later, unrelated error. An error raised by the checks keeps its position, because its
// text is built before the stack unwinds.
struct ArgumentPositionReset {
  ~ArgumentPositionReset() { SprArgPosition = {0, 0}; }
};

void CheckCount(uint32_t given, uint32_t minimum, uint32_t limit) {
  if (given < minimum) SprRaiseError(SprErrArgumentNotOptional);
  if (given > limit) SprRaiseError(SprErrWrongArgumentCount);
}

// Checks the argument count, copies the arguments into a new frame of the declared size, fills in
// defaults, checks the rest and then calls the handler. Without a parameter descriptor the frame
// is as large as the number of arguments given, so only the minimum can refuse the call.
void CallHandler(void* owner, const SprHandlerRecord& record, bool put, SprArgFrame* frame,
                 SprValue* result) {
  uint32_t given = frame->count;
  uint32_t minimum = record.minimum ? *record.minimum : 0;
  const SprParamDescriptor* params = record.parameters;
  uint32_t count = params ? params->count : given;
  // A put needs at least its value; this also keeps given - 1 below from wrapping at zero.
  if (put && given == 0) SprRaiseError(SprErrArgumentNotOptional);
  uint32_t leading = put ? given - 1 : given;  // arguments before a put's value
  // The value of a put counts neither toward the minimum nor toward the limit. With three declared
  // parameters, a put may have at most two arguments before its value.
  CheckCount(leading, minimum, put ? (count > 0 ? count - 1 : 0) : count);

  HandlerFrame handlerFrame(count);
  std::vector<char> present(count, 0);
  auto copyArgument = [&](uint32_t from, uint32_t to) {
    const SprValue* arg = SprStackAt(&SprValueStack, frame->first + from);
    SprValue* slot = handlerFrame.At(to);
    // The payload is copied as it stands and no reference is taken here, so the caller's frame has
    // to keep the arguments alive until the handler returns.
    slot->tag = arg->tag & kSprTagCopyMask;
    slot->payload = arg->payload;
    present[to] = 1;
  };
  for (uint32_t i = 0; i < leading; ++i) copyArgument(i, i);
  // The value of a put goes into the last declared slot, even if arguments before it were left
  // out. With three parameters and two arguments given, the first goes to slot 0, the value to
  // slot 2, and slot 1 counts as missing.
  if (put && count > 0) copyArgument(given - 1, count - 1);

  if (params && params->elements) {
    ArgumentPositionReset resetPosition;
    // The list ends with a null pointer. Each element names its own slot, so the order of the list
    // does not matter.
    for (const SprParamElement* const* e = params->elements; *e; ++e) {
      const SprParamElement* element = *e;
      uint32_t index = element->Index();
      if (index >= count) continue;
      SprValue* slot = handlerFrame.At(index);
      // An empty value passed for a required parameter is not missing: it goes on to
      // CheckArgument.
      bool missing = !present[index] || (IsOptional(element) && IsMissing(slot));
      if (missing) {
        if (element->defaultValue) StoreDefault(element, slot);
        continue;
      }
      // Positions count from 1, as 0 means that no argument is concerned. A failure in slot 0 is
      // reported as argument 1.
      SprArgPosition = {0, index + 1};
      CheckArgument(element, slot);
    }
  }

  // Released only after all checks, so a call refused by them leaves the caller's result as it
  // was.
  SprValueRelease(result);
  record.handler(owner, handlerFrame.Frame(), result);
}

}  // namespace

namespace bwpre {

// Folds a to z only; other letters, accented ones included, stay as they are. Member lookup and
// the names of global objects both compare folded text, so they have to go through the same
// folding. The name must not be null.
std::u16string FoldedName(const char16_t* name) {
  std::u16string folded;
  for (; *name; ++name) {
    char16_t c = *name;
    folded.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c);
  }
  return folded;
}

}  // namespace bwpre

// Folds and hashes the name, finds the hash by binary search and then compares the text itself. A
// null descriptor or name gives kSprUnknownMember, as does a name that is not in the index.
int32_t SprFindMemberId(const SprClassDescriptor* d, const char16_t* name) {
  if (!d || !name) return kSprUnknownMember;
  std::u16string folded = bwpre::FoldedName(name);
  auto hash =
      static_cast<int32_t>(SprHashName(folded.data(), static_cast<uint32_t>(folded.size())));
  const SprIndexEntry* begin = d->index;
  const SprIndexEntry* end = d->index + d->indexCount;
  // The index must be sorted ascending by the hash taken as a signed number: 0x80000001 comes
  // before 0x00000001. Sorted as unsigned, the search would miss entries.
  const SprIndexEntry* found = std::lower_bound(
      begin, end, hash,
      [](const SprIndexEntry& e, int32_t h) { return static_cast<int32_t>(e.name->hash) < h; });
  if (found == end || static_cast<int32_t>(found->name->hash) != hash) return kSprUnknownMember;
  // The stored count includes the terminating zero, so a name of four units has a count of 5.
  // Length and text are both compared because different names can share a hash.
  if (found->name->count != folded.size() + 1) return kSprUnknownMember;
  if (std::u16string_view(found->name->Name(), folded.size()) != folded) return kSprUnknownMember;
  return found->id;
}

HRESULT SprObjGetTypeInfoCount(SprObjectPart*, UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT SprObjGetTypeInfo(SprObjectPart*, UINT, DWORD, void** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

// Goes on after an unknown name, so each id gets filled in. If the second of three names is
// unknown, the first and third ids are still usable although the result is a failure.
HRESULT SprObjGetIDsOfNames(SprObjectPart* part, LPOLESTR* names, UINT count, LONG* ids) {
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = SprFindMemberId(part->descriptor, names[i]);
    if (ids[i] == kSprUnknownMember) hr = kDispUnknownName;
  }
  return hr;
}

HRESULT SprObjInvoke(SprObjectPart*, LONG, WORD, void*, void*) { return E_NOTIMPL; }
LONG SprObjSlot7(SprObjectPart*) { return 0; }
LONG SprObjSlot10(SprObjectPart*) { return 0; }
LONG SprObjSlot11(SprObjectPart*) { return 0; }
LONG SprObjSlot12(SprObjectPart*) { return 0; }

LONG SprObjGetMemberId(SprObjectPart* part, const char16_t* name) {
  return SprFindMemberId(part->descriptor, name);
}

// A name, when given, takes precedence over the id. An unknown name becomes kSprUnknownMember,
// which must lie outside the table's ids for MemberAt to refuse it. Either put flag selects the
// put handler; anything else, method calls included, runs the get handler.
void SprObjInvokeMember(SprObjectPart* part, LONG id, const char16_t* name, DWORD flags,
                        SprArgFrame* frame, SprValue* result) {
  if (name) id = SprFindMemberId(part->descriptor, name);
  const SprMemberEntry* member = MemberAt(part->descriptor, id);
  if (!member) SprRaiseError(SprErrMemberNotFound);
  bool put = (flags & (kSprInvokePut | kSprInvokePutRef)) != 0;
  // Tested before the record is chosen, so assigning to a method is reported as an unsupported
  // member and not as a read-only property.
  if (put && member->kind == kSprMemberMethod) SprRaiseError(SprErrMemberNotFound);
  const SprHandlerRecord* record = put ? member->put : member->get;
  if (!record) SprRaiseError(put ? SprErrReadOnlyProperty : SprErrMemberNotFound);
  SprArgFrame none{0, 0, 0, 0};
  // Takes the result if the caller passed none, and releases it on return as well as on a throw.
  ScratchResult scratch;
  CallHandler(part->Owner(), *record, put, frame ? frame : &none, result ? result : &scratch.value);
}
