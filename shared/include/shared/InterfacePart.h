// DeziInterfacePart: the interface part embedded in every object bound by
// name. The run time receives the part's address; the part knows its class
// descriptor and its offset inside the owning object, a framework command
// target whose reference count it shares.
//
//   class CThing : public CCmdTarget {
//     ...
//     shared::DeziInterfacePart m_xScript{this, &ThingTables::descriptor};
//     DECLARE_INTERFACE_MAP()
//   };
//   BEGIN_INTERFACE_MAP(CThing, CCmdTarget)
//     INTERFACE_PART(CThing, IID_IScriptObject, Script)
//   END_INTERFACE_MAP()
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/NameTable.h"
#include "zidu/CmdTarget.h"

namespace shared {

// A class may override slots of its own (a library whose members are found
// by other means overrides GetIDsOfNames and InvokeMember).
class DeziInterfacePart : public SprObjectPart {
 public:
  static constexpr uint16_t kFlags = 2;

  // owner: the owning object, whose framework command target base starts it.
  DeziInterfacePart(const void* owner, const DeziClassDescriptor* descriptor);
  DeziInterfacePart(const DeziInterfacePart&) = delete;
  DeziInterfacePart& operator=(const DeziInterfacePart&) = delete;

  CCmdTarget* Owner() const { return static_cast<CCmdTarget*>(SprObjectPart::Owner()); }

  // Slots 0-2: the owner's framework QueryInterface, AddRef and Release.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // Slots 3-7 and 9-13: the run time's base implementations.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, DWORD locale, void** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, DWORD locale, LONG* ids) override;
  HRESULT Invoke(LONG id, REFIID iid, DWORD locale, WORD flags, void* params, void* result,
                 void* exception, UINT* argError) override;
  LONG Slot7() override;
  // Slot 8: entry role of the well-known table; -1 past its 7 entries.
  LONG GetWellKnownMember(UINT role) override;
  LONG GetMemberId(const char16_t* name) override;
  LONG Slot10() override;
  LONG Slot11() override;
  LONG Slot12() override;
  void InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                    SprValue* result) override;
  // Slots 14-21.
  LONG DefaultSlot14(DWORD a, DWORD b, DWORD c, DWORD d) override;
  void InvokeForward(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                     SprValue* result, DWORD extra) override;
  BOOL DefaultSlot16() override;
  BOOL DefaultSlot17() override;
  BOOL HasWellKnownMember5() override;
  void* ReturnSelf() override;
  // Stores the part, with a new reference, as an owned object (0x80880010).
  void ToObjectValue(SprValue* value) override;
  void* GetOwnerObject() override;
};

}  // namespace shared
