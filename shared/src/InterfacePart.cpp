/*
 * Gives an object embedded in a larger one its scripting interface. Identity and lifetime calls go
 * to the owner, so references to the part are counted there, while type information, name lookup
 * and member calls go to the run time with the part itself as first argument. Well-known members
 * come from the descriptor's table.
 */
#include "shared/InterfacePart.h"

namespace shared {

// The part passes on its byte distance from the owner's start as 16 bits, so it must lie within
// the first 65535 bytes: 32 bytes in gives 32.
DeziInterfacePart::DeziInterfacePart(const void* owner, const DeziClassDescriptor* descriptor)
    : SprObjectPart(descriptor,
                    static_cast<uint16_t>(reinterpret_cast<const char*>(this) -
                                          static_cast<const char*>(owner)),
                    kFlags) {}

HRESULT DeziInterfacePart::QueryInterface(REFIID iid, void** object) {
  return Owner()->ExternalQueryInterface(&iid, object);
}
ULONG DeziInterfacePart::AddRef() { return Owner()->ExternalAddRef(); }
ULONG DeziInterfacePart::Release() { return Owner()->ExternalRelease(); }

HRESULT DeziInterfacePart::GetTypeInfoCount(UINT* count) {
  return SprObjGetTypeInfoCount(this, count);
}
HRESULT DeziInterfacePart::GetTypeInfo(UINT index, DWORD locale, void** info) {
  return SprObjGetTypeInfo(this, index, locale, info);
}
HRESULT DeziInterfacePart::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, DWORD, LONG* ids) {
  return SprObjGetIDsOfNames(this, names, count, ids);
}
HRESULT DeziInterfacePart::Invoke(LONG id, REFIID, DWORD, WORD flags, void* params, void* result,
                                  void*, UINT*) {
  return SprObjInvoke(this, id, flags, params, result);
}
LONG DeziInterfacePart::Slot7() { return SprObjSlot7(this); }

// A role past the table's end gives kSprUnknownMember; with wellKnownCount 3, roles 0 to 2 are
// read.
LONG DeziInterfacePart::GetWellKnownMember(UINT role) {
  if (role >= descriptor->wellKnownCount) return kSprUnknownMember;
  return descriptor->wellKnown[role];
}

LONG DeziInterfacePart::GetMemberId(const char16_t* name) { return SprObjGetMemberId(this, name); }
LONG DeziInterfacePart::Slot10() { return SprObjSlot10(this); }
LONG DeziInterfacePart::Slot11() { return SprObjSlot11(this); }
LONG DeziInterfacePart::Slot12() { return SprObjSlot12(this); }

void DeziInterfacePart::InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                                     SprValue* result) {
  SprObjInvokeMember(this, id, name, flags, frame, result);
}

LONG DeziInterfacePart::DefaultSlot14(DWORD, DWORD, DWORD, DWORD) { return 0; }

void DeziInterfacePart::InvokeForward(LONG id, const char16_t* name, DWORD flags,
                                      SprArgFrame* frame, SprValue* result, DWORD) {
  InvokeMember(id, name, flags, frame, result);
}

BOOL DeziInterfacePart::DefaultSlot16() { return FALSE; }
BOOL DeziInterfacePart::DefaultSlot17() { return TRUE; }

// While DefaultSlot16 answers FALSE, the table is not looked at.
BOOL DeziInterfacePart::HasWellKnownMember5() {
  constexpr UINT kRole5 = 5;
  return DefaultSlot16() && GetWellKnownMember(kRole5) != kSprUnknownMember;
}

void* DeziInterfacePart::ReturnSelf() { return this; }

// The reference taken here belongs to the value, whose tag marks it as owned. What the value held
// before is overwritten without release.
void DeziInterfacePart::ToObjectValue(SprValue* value) {
  AddRef();
  value->tag = kSprOwnedObjectTag;
  value->payload.object = this;
}

void* DeziInterfacePart::GetOwnerObject() { return Owner(); }

}  // namespace shared
