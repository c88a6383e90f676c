// The Nothing object, global objects, libraries of named functions and
// their call objects.
#include <string>
#include <utility>
#include <vector>

#include "Internal.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"

namespace {

// The object behind Nothing. It can be passed around like any other object, but it knows no
// member, and invoking one raises "Object required".
class NothingObject final : public IScriptObject {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  // There is one static instance, so references are not counted and Release never deletes it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, DWORD, void** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT count, DWORD, LONG* ids) override {
    // The ids are filled in despite the failure, so a caller never reads unset ones.
    for (UINT i = 0; i < count; ++i) ids[i] = kSprUnknownMember;
    return MakeHResult(0x80020006u);
  }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, void*, void*, UINT*) override {
    return E_NOTIMPL;
  }
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  LONG GetMemberId(const char16_t*) override { return kSprUnknownMember; }
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  void InvokeMember(LONG, const char16_t*, DWORD, SprArgFrame*, SprValue*) override {
    SprRaiseError(SprErrObjectRequired);
  }
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                     SprValue* result, DWORD) override {
    InvokeMember(id, name, flags, frame, result);
  }
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return TRUE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return nullptr; }
  void ToObjectValue(SprValue* value) override {
    // The value borrows the object. Tag and payload are overwritten without a release, so the
    // value passed in must not own anything.
    value->tag = SprValueTypeTable[kSprTypeObject] | kSprTagBorrowed;
    value->payload.object = this;
  }
  void* GetOwnerObject() override { return this; }
};

NothingObject theNothingObject;

// Holds one reference on each object it keeps.
struct GlobalState {
  IScriptObject* root = nullptr;
  std::vector<std::pair<std::u16string, IScriptObject*>> named;
  // Kept in order of registration, which is also the order in which SprFrameEnter searches them.
  std::vector<IScriptObject*> libraries;

  ~GlobalState() {
    if (root) root->Release();
    for (auto& entry : named) entry.second->Release();
    for (IScriptObject* library : libraries) library->Release();
  }
};

GlobalState& Globals() {
  static GlobalState state;
  return state;
}

// What the payload of a call value points to. It holds a reference on the library, taken by
// SprFrameEnter or CopyCall and given back by DeleteCall. The built-in library does not count
// references, so it is stored without one.
struct NamedCall {
  IScriptObject* library;
  LONG id;
};

// Reads the member as a property and returns its object with a reference for the caller. The
// result is null if the owner has no such member or the member's value is no valid object. An
// error raised by the getter is passed on once the value is released.
IScriptObject* ObjectOfMember(IScriptObject* owner, const char16_t* name) {
  LONG id = owner->GetMemberId(name);
  if (id == kSprUnknownMember) return nullptr;
  SprValue value = SprEmptyValue;
  try {
    owner->InvokeMember(id, nullptr, kSprInvokeGet, nullptr, &value);
  } catch (...) {
    SprValueRelease(&value);
    throw;
  }
  IScriptObject* object = nullptr;
  if (SprTypeOf(value.tag) == kSprTypeObject && SprValueIsValidRef(&value)) {
    object = value.payload.object;
    // Taken before the value is released below, because the value may hold the only reference.
    object->AddRef();
  }
  SprValueRelease(&value);
  return object;
}

}  // namespace

IScriptObject* const SprNothingObject = &theNothingObject;

// The new root is in place before the old one is let go, so the old root's
// teardown does not find itself as the root.
void SprSetGlobalObject(IScriptObject* root) {
  if (root) root->AddRef();
  IScriptObject* old = std::exchange(Globals().root, root);
  if (old) old->Release();
}

// The caller gets a reference of its own and has to release it.
IScriptObject* SprGlobalObject() {
  IScriptObject* root = Globals().root;
  if (root) root->AddRef();
  return root;
}

// An earlier entry of the same name goes first, so each folded name has at most one object, and
// names differing only in the case of a to z replace each other. Passing null just removes the
// entry.
void SprRegisterGlobalObject(const char16_t* name, IScriptObject* object) {
  SprRevokeGlobalObject(name);
  if (!object) return;
  object->AddRef();
  Globals().named.emplace_back(bwpre::FoldedName(name), object);
}

void SprRevokeGlobalObject(const char16_t* name) {
  auto& named = Globals().named;
  std::u16string key = bwpre::FoldedName(name);
  for (auto it = named.begin(); it != named.end(); ++it) {
    if (it->first == key) {
      IScriptObject* object = it->second;
      // The entry is gone before the object is released: the object's teardown may call back in
      // here and change the list. For the same reason the loop ends without touching the iterator
      // again.
      named.erase(it);
      object->Release();
      return;
    }
  }
}

// Registered names take precedence over members of the root object. Either way the caller receives
// a reference to release, or null if the name is found in neither place.
IScriptObject* SprObjectOfName(const char16_t* name) {
  std::u16string key = bwpre::FoldedName(name);
  for (auto& entry : Globals().named) {
    if (entry.first == key) {
      entry.second->AddRef();
      return entry.second;
    }
  }
  IScriptObject* root = Globals().root;
  return root ? ObjectOfMember(root, name) : nullptr;
}

void SprRegisterLibrary(IScriptObject* library) {
  library->AddRef();
  Globals().libraries.push_back(library);
}

// Removes one entry per call, so a library registered twice has to be revoked twice. An unknown
// library is ignored.
void SprRevokeLibrary(IScriptObject* library) {
  auto& libraries = Globals().libraries;
  for (auto it = libraries.begin(); it != libraries.end(); ++it) {
    if (*it == library) {
      libraries.erase(it);
      library->Release();
      return;
    }
  }
}

namespace bwpre {

// The copy takes its own reference on the library, so original and copy can be deleted in either
// order.
void* CopyCall(const void* call) {
  const auto* source = static_cast<const NamedCall*>(call);
  source->library->AddRef();
  return new NamedCall(*source);
}

void DeleteCall(void* call) {
  auto* named = static_cast<NamedCall*>(call);
  named->library->Release();
  delete named;
}

}  // namespace bwpre

// Resolves a function name into a call value that SprFrameCall runs later. The first registered
// library that knows the name wins, so a library can replace one of the run time's own functions.
void SprFrameEnter(SprValue* slot, const SprTextBlock* name) {
  for (IScriptObject* library : Globals().libraries) {
    LONG id = library->GetMemberId(name->units);
    if (id == kSprUnknownMember) continue;
    library->AddRef();
    auto* call = new NamedCall{library, id};
    // Released only after the new reference is taken, because the slot may hold an earlier call
    // with the last reference on the same library.
    SprValueRelease(slot);
    slot->tag = kSprOwnedCallTag;
    slot->payload.ptr = call;
    return;
  }
  // The run time's own functions come after those of the libraries.
  IScriptObject* builtins = bwpre::Builtins();
  const LONG id = builtins->GetMemberId(name->units);
  // Raised before the slot is touched, so an unknown name leaves its old value in place.
  if (id == kSprUnknownMember) SprRaiseError(SprErrFunctionNotDefined);
  SprValueRelease(slot);
  slot->tag = kSprOwnedCallTag;
  slot->payload.ptr = new NamedCall{builtins, id};
}

// Needs a slot filled by SprFrameEnter; any other value is an illegal call. The member is invoked
// by the id found then, without another name lookup, and the slot keeps its call.
void SprFrameCall(SprValue* slot, const SprCallRequest* request) {
  if (SprTypeOf(slot->tag) != kSprTypeCall || !slot->payload.ptr) {
    SprRaiseError(SprErrIllegalCall);
  }
  const auto* call = static_cast<const NamedCall*>(slot->payload.ptr);
  call->library->InvokeMember(call->id, nullptr, kSprInvokeMethod, request->frame, request->result);
}

void SprCallObject(IScriptObject* function, SprArgFrame* frame, LONG memberId, DWORD flags,
                   SprValue* result) {
  if (!function) SprRaiseError(SprErrObjectRequired);
  function->InvokeMember(memberId, nullptr, flags, frame, result);
}
