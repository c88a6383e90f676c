/*
 * Reference-counted COM objects that carry macro values across the run time's object interface, in
 * two kinds: a record with named members and a holder for one block of figure data. A shared base
 * answers identity, lifetime and the default slots, and each kind adds one interface of its own
 * through QueryExtra. Record members are reached in two steps, name to id and then id to value,
 * from the run time or from Automation, and both routes work on the same stored values. Class
 * factories make the objects for COM, and registration keeps its cookies in two globals that
 * revocation reads and clears.
 */
#include "bwpre/MacroValueObjects.h"

#include <atomic>
#include <cstring>
#include <map>

#include "bwpre/AutomationObject.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "bwpre/Stack.h"
#include "com/AutomationErrors.h"
#include "com/ComApi.h"
#include "com/HResult.h"

namespace {

// What every value object answers of the run time's object slots.
template <class... Extra>
class ValueObjectBase : public IScriptObject, public Extra... {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown is always answered with the IScriptObject pointer, because COM compares IUnknown
    // pointers to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IScriptObject) {
      *object = static_cast<IScriptObject*>(this);
    } else if (!QueryExtra(iid, object)) {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, DWORD, LONG* ids) override {
    // One name per call: a request that also passes argument names has a count above one and is
    // refused.
    if (count != 1 || !names || !ids) return E_INVALIDARG;
    *ids = GetMemberId(names[0]);
    return *ids == kSprUnknownMember ? DISP_E_UNKNOWNNAME : S_OK;
  }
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
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue*) override {}
  void* GetOwnerObject() override { return this; }

 protected:
  virtual ~ValueObjectBase() = default;
  // Hook for the interface a derived class adds. An override casts to that interface itself, since
  // each base has its own address, and leaves the reference to QueryInterface, which adds it after
  // success.
  virtual bool QueryExtra(REFIID, void**) { return false; }

 private:
  // Starts at one for the creator, who owes one Release even after passing the object on through
  // QueryInterface.
  std::atomic<ULONG> refs_{1};
};

// A record object is also an automation object: its members are property
// gets (and, unless it is read-only, puts) by the ids GetIDsOfNames answers.
class ScriptRecordObject final : public ValueObjectBase<IDispatch> {
 public:
  struct ReadOnly {};

  // A non-empty shape fixes the set of names, with ids in list order from 1. An empty shape leaves
  // the record open, so names are added as they are looked up.
  ScriptRecordObject(std::initializer_list<const char16_t*> shape) : shaped_(shape.size() != 0) {
    for (const char16_t* name : shape) AddMember(name);
  }
  explicit ScriptRecordObject(ReadOnly) : shaped_(true), readOnly_(true) {}

  LONG GetMemberId(const char16_t* name) override {
    if (!name) return kSprUnknownMember;
    auto found = ids_.find(name);
    if (found != ids_.end()) return found->second;
    // In an open record, asking for an unknown name creates an empty member, so a get that follows
    // finds Empty and a put has a place to store.
    return shaped_ ? kSprUnknownMember : AddMember(name);
  }

  void InvokeMember(LONG id, const char16_t*, DWORD flags, SprArgFrame* frame,
                    SprValue* result) override {
    // The lower bound is tested first, so the cast to size_t never sees a negative number. With
    // three members the ids 1 to 3 pass, while id 4 gives index 3 and is refused.
    if (id < kFirstMember || static_cast<size_t>(id - kFirstMember) >= values_.size()) {
      SprRaiseError(SprErrMemberNotFound);
    }
    SprValue& member = values_[id - kFirstMember];
    if (flags & (kSprInvokePut | kSprInvokePutRef)) {
      if (readOnly_) SprRaiseError(SprErrReadOnlyProperty);
      if (!frame || frame->count == 0) SprRaiseError(SprErrArgumentNotOptional);
      // The value to store is the last argument of the frame: with first 5 and count 2 it is read
      // from stack position 6.
      SprValueCopy(&member, SprStackAt(&SprValueStack, frame->first + frame->count - 1));
      return;
    }
    if (result) SprValueCopy(result, &member);
  }

  using ValueObjectBase::GetTypeInfo;
  using ValueObjectBase::Invoke;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  // Automation's view of the members. A conversion the run time refuses
  // answers a type mismatch; no run-time error is left pending.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (id < kFirstMember || static_cast<size_t>(id - kFirstMember) >= values_.size()) {
      return DISP_E_MEMBERNOTFOUND;
    }
    SprValue& member = values_[id - kFirstMember];
    const UINT count = params ? params->cArgs : 0;
    // Conversions report failure by throwing, and a C++ exception must not leave a COM method, so
    // it is turned into an HRESULT here.
    try {
      if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (readOnly_) return DISP_E_MEMBERNOTFOUND;
        if (count != 1) return DISP_E_BADPARAMCOUNT;
        SprValueFromVariant(params->rgvarg[0], &member);
        return S_OK;
      }
      if (count != 0) return DISP_E_BADPARAMCOUNT;
      if (result) SprValueToVariant(&member, result);
      return S_OK;
    } catch (const CSprException&) {
      SprClearErrorState();
      return DISP_E_TYPEMISMATCH;
    }
  }

  // Adds a member of a read-only record with a copy of value; a record
  // becomes a read-only record object in turn. Raises a type mismatch for
  // a value that has no automation form.
  void AddField(std::u16string_view name, const SprValue* value) {
    // The value is fully prepared before the member is added, so a refused conversion leaves the
    // record without a half-made member.
    value = SprValueResolve(value);
    SprValue copy = SprEmptyValue;
    const uint32_t type = SprTypeOf(value->tag);
    if (type == kSprTypeRecord || type == kSprTypeArray) {
      // Nested records are converted recursively. The new object's first reference passes straight
      // to copy, which is why the tag is the owned one and no AddRef follows.
      copy.payload.object = NewRecordValueObject(value);
      copy.tag = kSprOwnedObjectTag;
    } else {
      // The converted VARIANT is thrown away. The conversion is run only so that a value without
      // an automation form raises now and not at a later get.
      VARIANT probe;
      SprValueToVariant(value, &probe);
      VariantClear(&probe);
      SprValueCopy(&copy, value);
    }
    const LONG id = AddMember(std::u16string(name));
    // The slot is looked up only after AddMember, because growing values_ can move its elements.
    SprValueMoveInto(&values_[id - kFirstMember], &copy);
  }

 protected:
  ~ScriptRecordObject() override {
    // The vector does not give up what its values own, so each one is released by hand.
    for (SprValue& value : values_) SprValueRelease(&value);
  }
  bool QueryExtra(REFIID iid, void** object) override {
    if (iid != IID_IDispatch) return false;
    *object = static_cast<IDispatch*>(this);
    return true;
  }

 private:
  // Member id n lives at values_[n - 1]. Members are never removed, so an id stays valid for the
  // life of the object.
  static constexpr LONG kFirstMember = 1;

  LONG AddMember(std::u16string name) {
    const LONG id = kFirstMember + static_cast<LONG>(values_.size());
    ids_.emplace(std::move(name), id);
    values_.push_back(SprEmptyValue);
    return id;
  }

  // When true, GetMemberId answers unknown names as unknown and does not add them.
  bool shaped_;
  bool readOnly_ = false;
  std::map<std::u16string, LONG> ids_;
  std::vector<SprValue> values_;
};

// Holds one figure data record as raw bytes, empty until CopyRecordIn accepts one. It has no named
// members, so any member call raises an error.
class FigureDataObject final : public ValueObjectBase<IFigureDataRecord> {
 public:
  LONG GetMemberId(const char16_t*) override { return kSprUnknownMember; }
  void InvokeMember(LONG, const char16_t*, DWORD, SprArgFrame*, SprValue*) override {
    SprRaiseError(SprErrMemberNotFound);
  }

  uint32_t GetRecordLength() override { return static_cast<uint32_t>(record_.size()); }
  // Copies the whole record or nothing. Zero means that no record is held, the buffer is null or
  // the capacity is too small; GetRecordLength tells the size to provide.
  uint32_t CopyRecordOut(void* buffer, uint32_t capacity) override {
    if (record_.empty() || !buffer || capacity < record_.size()) return 0;
    std::memcpy(buffer, record_.data(), record_.size());
    return static_cast<uint32_t>(record_.size());
  }
  HRESULT CopyRecordIn(const void* record, uint32_t length) override {
    if (!record || length < kFigureDataMinBytes || length > kFigureDataMaxBytes) {
      return E_INVALIDARG;
    }
    const auto* bytes = static_cast<const uint8_t*>(record);
    // The record states its own length in two bytes, low byte first: 0x2C then 0x01 gives 0x012C,
    // or 300. It must equal the length passed in, and a refused record leaves the held one
    // unchanged.
    const uint32_t own = bytes[kFigureRecordLengthOffset] |
                         (static_cast<uint32_t>(bytes[kFigureRecordLengthOffset + 1]) << 8);
    if (own != length) return E_INVALIDARG;
    record_.assign(bytes, bytes + length);
    return S_OK;
  }

 protected:
  bool QueryExtra(REFIID iid, void** object) override {
    if (iid != IID_IFigureDataRecord) return false;
    *object = static_cast<IFigureDataRecord*>(this);
    return true;
  }

 private:
  std::vector<uint8_t> record_;
};

// Class factory around a callable that returns a new object carrying one reference.
template <class Make>
class ValueClassFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  explicit ValueClassFactory(Make make) : make_(make) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IScriptObject* made = make_();
    const HRESULT hr = made->QueryInterface(iid, object);
    // Drops the maker's reference. After a successful query the caller's reference keeps the
    // object alive; after a failed one this call deletes it.
    made->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  Make make_;
};

// Zero means not registered; otherwise the cookie that CoRevokeClassObject needs.
DWORD gRecordCookie = 0;
DWORD gFigureDataCookie = 0;

template <class Make>
HRESULT RegisterValueClass(REFCLSID clsid, Make make, DWORD* cookie) {
  auto* factory = new ValueClassFactory<Make>(make);
  const HRESULT hr =
      CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, cookie);
  // COM holds its own reference while the class is registered, so the local one is given up
  // whether or not registration worked.
  factory->Release();
  return hr;
}

}  // namespace

IScriptObject* NewScriptRecordObject(std::initializer_list<const char16_t*> shape) {
  return new ScriptRecordObject(shape);
}

// Builds a read-only copy of a record, recursing through AddField for nested ones. Later changes
// to the source do not show in the object. The caller owns the returned reference.
IScriptObject* NewRecordValueObject(const SprValue* record) {
  record = SprValueResolve(record);
  const uint32_t type = SprTypeOf(record->tag);
  if (type != kSprTypeRecord && type != kSprTypeArray) SprRaiseError(SprErrTypeMismatch);
  auto* object = new ScriptRecordObject(ScriptRecordObject::ReadOnly{});
  try {
    // A record value with a null payload gives an object without members, since SprArrayFirst
    // would follow the pointer.
    const SprRecordEntry* entry = record->payload.ptr ? SprArrayFirst(&record->payload) : nullptr;
    for (; entry; entry = SprArrayNext(entry)) {
      const SprValue* key = SprCursorKey(entry);
      // A member keyed by a number makes the record an array.
      if (SprTypeOf(key->tag) != kSprTypeString) SprRaiseError(SprErrTypeMismatch);
      // The block's count includes one unit after the text, so a count of 4 gives a name of 3
      // units. A null block stands for the empty name.
      const auto* name = static_cast<const SprTextBlock*>(key->payload.ptr);
      object->AddField(
          name ? std::u16string_view(name->units, name->count - 1) : std::u16string_view(),
          SprCursorValue(entry));
    }
  } catch (...) {
    // Drops the only reference, which deletes the object along with the members added so far.
    object->Release();
    throw;
  }
  return object;
}

IScriptObject* NewFigureDataObject() { return new FigureDataObject; }

// Registers both classes or neither: if the second fails, the first is revoked and its cookie
// cleared.
HRESULT RegisterMacroValueClasses() {
  HRESULT hr = RegisterValueClass(
      CLSID_ScriptRecord, [] { return NewScriptRecordObject(); }, &gRecordCookie);
  if (FAILED(hr)) return hr;
  hr = RegisterValueClass(
      CLSID_FigureData, [] { return NewFigureDataObject(); }, &gFigureDataCookie);
  if (FAILED(hr)) {
    CoRevokeClassObject(gRecordCookie);
    gRecordCookie = 0;
  }
  return hr;
}

// Clearing each cookie makes a repeated call, or one after a failed registration, do nothing.
void RevokeMacroValueClasses() {
  for (DWORD* cookie : {&gRecordCookie, &gFigureDataCookie}) {
    if (*cookie) CoRevokeClassObject(*cookie);
    *cookie = 0;
  }
}
