// The slots of a run-time object that a test's stand-in does not care
// about: a counted reference that never frees (the stand-in lives on the
// test's stack), liveness a test can switch off, no type information, and
// the object's own value. A stand-in supplies the name lookup and the
// invocation.
#pragma once

#include "bwpre/ScriptObject.h"

namespace bindingtest {

class ScriptObjectStub : public IScriptObject {
 public:
  LONG refs = 1;
  bool alive = true;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IScriptObject) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG Release() override { return static_cast<ULONG>(--refs); }
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, void*, void*, UINT*) override {
    return E_NOTIMPL;
  }
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                     SprValue* result, DWORD) override {
    InvokeMember(id, name, flags, frame, result);
  }
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return TRUE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return alive ? this : nullptr; }
  void ToObjectValue(SprValue* value) override {
    AddRef();
    value->tag = kSprOwnedObjectTag;
    value->payload.object = this;
  }
  void* GetOwnerObject() override { return this; }

 protected:
  ScriptObjectStub() = default;
  ~ScriptObjectStub() = default;
};

}  // namespace bindingtest
