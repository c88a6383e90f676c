// The host's run-time objects as the macro run time sees them: each member
// is a stored property (read and put by name, any case) or a method
// answered by a handler. The root object, the collections and the
// documents the host offers the core are made of these. A collection's
// enumerator, which the run time asks for by its id, is its method
// "_NewEnum".
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bwpre/ScriptObject.h"
#include "bwpre/Value.h"

namespace host {

class HostObject final : public IScriptObject {
 public:
  // args are the call's values; result is released and empty.
  using Method = std::function<void(const std::vector<const SprValue*>& args, SprValue* result)>;

  HostObject() = default;
  ~HostObject();
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;

  void SetMethod(const std::u16string& name, Method method);
  // A member that another object answers: each call goes to that object's
  // member of the same name with the call's own arguments and kind (an
  // argument left out stays left out), so the answer is always that
  // object's own. target gives the object with a reference for the caller,
  // asked anew at each call; while it gives null the call answers empty.
  using Target = std::function<IScriptObject*()>;
  void SetForward(const std::u16string& name, Target target);
  // A property holding a copy of value (owned by the object).
  void SetProperty(const std::u16string& name, const SprValue& value);
  void SetLong(const std::u16string& name, int32_t value);
  void SetBoolean(const std::u16string& name, bool value);
  void SetText(const std::u16string& name, const std::u16string& text);
  void SetObject(const std::u16string& name, IScriptObject* object);
  // Empties every property: the references a set of objects hold on each
  // other go before any of the objects does.
  void ReleaseValues();
  // The property's value (the empty value when there is none).
  const SprValue& Property(const std::u16string& name) const;
  // The object whose members this one answers when it has no member of the
  // name itself, as a container's extended control answers the control's
  // own members next to the container's: a host document answers its
  // control's drawing members so. A reference is held until
  // ReleaseValues; null lets the object answer its own members alone.
  void SetInner(IScriptObject* inner);

  // A further interface the object answers (the root answers the run
  // time's registration).
  std::function<IUnknown*(REFIID)> otherInterface;

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override { return --refs_; }
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, void*, void*, UINT*) override {
    return E_NOTIMPL;
  }
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  LONG GetMemberId(const char16_t* name) override;
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  void InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                    SprValue* result) override;
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                     SprValue* result, DWORD) override {
    InvokeMember(id, name, flags, frame, result);
  }
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return TRUE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue* value) override;
  void* GetOwnerObject() override { return this; }

 private:
  static std::u16string Folded(std::u16string_view name);

  // Held for the object's life; the host keeps its objects until it ends.
  ULONG refs_ = 1;
  std::map<std::u16string, Method> methods_;
  std::map<std::u16string, Target> forwards_;
  std::map<std::u16string, SprValue> properties_;
  std::vector<std::u16string> ids_;
  IScriptObject* inner_ = nullptr;
};

// The text of a value (the run time's to-text conversion).
std::u16string TextOf(const SprValue& value);
// A value holding an object with a new reference (Nothing for null).
void StoreObject(SprValue* value, IScriptObject* object);
// The object a property of object holds, with a reference for the caller;
// null when object is null, has no such member or the property holds no
// object. Errors of the property's get pass to the caller.
IScriptObject* PropertyObject(IScriptObject* object, const char16_t* name);
// The text of a property of object; empty when object is null or has no
// such member. Errors of the property's get pass to the caller.
std::u16string PropertyText(IScriptObject* object, const char16_t* name);

}  // namespace host
