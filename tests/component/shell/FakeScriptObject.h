// A run-time object for tests of calls by name.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "com/AutomationErrors.h"
#include "com/HResult.h"
#include "shared/ScriptValue.h"

namespace testsupport {

using shared::ScriptValue;

// A run-time object with named members that records each invoke: the id,
// the flags, the stack depth and the arguments it saw.
class HostCallsObject final : public IScriptObject {
 public:
  // stackTop is SprValueStack.top as it stands when InvokeMember begins, so a test can compare the
  // depth during the call with the depth around it.
  struct Invocation {
    LONG id;
    DWORD flags;
    uint32_t stackTop;
    std::vector<ScriptValue> args;
  };

  // InvokeMember does not look in this map. It goes by the id alone and treats 11, the id of Fail,
  // as the call that raises an error.
  std::map<std::u16string, LONG> members{{u"Width", 7}, {u"Run", 9}, {u"Fail", 11}};
  std::map<LONG, double> values;  // answers of members that give reals
  std::vector<Invocation> invocations;
  // A failing code set here is returned by GetIDsOfNames before it looks at the count or the name.
  HRESULT idsAnswer = S_OK;
  int32_t answer = 0;

  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  // The count is only kept, and reaching zero deletes nothing. The object therefore stays readable
  // after its last release, and refs, which starts at 1, shows whether references were balanced.
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, DWORD locale, LONG* ids) override {
    // Stored ahead of the checks, so the locale can be read even when the lookup fails.
    lookupLocale = locale;
    if (FAILED(idsAnswer)) return idsAnswer;
    if (count != 1) return E_INVALIDARG;
    const LONG id = GetMemberId(names[0]);
    if (id == kSprUnknownMember) return DISP_E_UNKNOWNNAME;
    *ids = id;
    return S_OK;
  }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, void*, void*, UINT*) override {
    return E_NOTIMPL;
  }
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  // The match is exact and respects case: "Width" gives 7, while "width" gives kSprUnknownMember,
  // which GetIDsOfNames turns into DISP_E_UNKNOWNNAME.
  LONG GetMemberId(const char16_t* name) override {
    auto found = members.find(name);
    return found == members.end() ? kSprUnknownMember : found->second;
  }
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  void InvokeMember(LONG id, const char16_t*, DWORD flags, SprArgFrame* frame,
                    SprValue* result) override {
    Invocation seen{id, flags, SprValueStack.top, {}};
    auto* args = static_cast<shared::ArgFrame*>(frame);
    for (uint32_t i = 0; i <= frame->count; ++i) seen.args.push_back(args->PeekArg(i));
    invocations.push_back(seen);
    // The call is already in invocations at this point, so a test can still inspect the arguments
    // of a call that raised.
    if (id == 11) SprRaiseError(SprErrIllegalCall);
    auto* value = static_cast<ScriptValue*>(result);
    // An entry in values wins over answer. With values[7] = 2.5, member 7 gives the Double 2.5,
    // and an id without an entry gives answer as a Long.
    const auto real = values.find(id);
    if (real != values.end()) {
      value->SetDouble(real->second);
    } else {
      value->SetLong(answer);
    }
  }
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG, const char16_t*, DWORD, SprArgFrame*, SprValue*, DWORD) override {}
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return TRUE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue*) override {}
  void* GetOwnerObject() override { return this; }

  ULONG refs = 1;
  DWORD lookupLocale = 0;
};

}  // namespace testsupport
