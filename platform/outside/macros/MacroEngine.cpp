// The macro engine object and its macro objects.
#include "outside/MacroEngine.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "MacroEngineObjects.h"
#include "MacroRun.h"
#include "bwpre/AutomationObject.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/Dispatch.h"
#include "com/Persist.h"
#include "com/SimpleUnknown.h"
#include "win/ByteOrder.h"

namespace outside {

namespace {

// Counts macro engines only, raised in the engine's constructor and lowered in its destructor. A
// macro object needs no count of its own, because it holds a reference that keeps its engine
// alive.
std::atomic<LONG> liveObjects{0};

// One id space serves both kinds of object. The engine answers 0 to 8 and 13, a macro object
// answers 10 to 12. Zero is the automation default member, so indexing the engine directly reaches
// Item.
enum MemberId : DISPID {
  kItem = 0,
  kParent = 1,
  kReadOnly = 2,
  kSaved = 3,
  kCount = 4,
  kAdd = 5,
  kHandsOff = 6,
  kRun = 7,
  kRuns = 8,
  kName = 10,
  kScript = 11,
  kComments = 12,
  kCountFails = 13,
};

// One row of a name table. The name is matched without regard to ASCII case, and the id is what
// Invoke later switches on.
struct Member {
  const char16_t* name;
  DISPID id;
};
constexpr Member kEngineMembers[] = {{u"Item", kItem},         {u"Parent", kParent},
                                     {u"ReadOnly", kReadOnly}, {u"Saved", kSaved},
                                     {u"Count", kCount},       {u"Add", kAdd},
                                     {u"HandsOff", kHandsOff}, {u"Run", kRun},
                                     {u"Runs", kRuns},         {u"CountFails", kCountFails}};
// Kept apart from the engine's table, so a macro object does not resolve names such as Count, nor
// the engine names such as Script.
constexpr Member kMacroMembers[] = {
    {u"Name", kName}, {u"Script", kScript}, {u"Comments", kComments}};

// Folds only a to z before comparing, so "run" equals "RUN" but accented letters must match
// exactly. Both member names and macro names are compared this way.
bool SameName(std::u16string_view a, std::u16string_view b) {
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// Looks up only names[0]; any further names would be named arguments, which these members do not
// have. A request for {"Run", "x"} therefore stores the id of Run in ids[0] but still returns
// DISP_E_UNKNOWNNAME.
template <size_t N>
HRESULT FindIds(const Member (&members)[N], LPOLESTR* names, UINT count, LONG* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  for (const Member& member : members) {
    if (SameName(member.name, names[0])) {
      ids[0] = member.id;
      return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }
  }
  ids[0] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

// Both put flavours count as a put. Calls and gets are not told apart, so a member reached with
// either flag takes the same branch.
bool IsPut(WORD flags) { return flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF); }

// The value of a put (its one named argument) or the first argument.
VARIANT* Argument(DISPPARAMS* params) {
  // Automation passes arguments last to first, so the first one sits at the highest index. With
  // three arguments it is rgvarg[2]; with a put's single value it is rgvarg[0]. Null means no
  // argument was given, and the callers turn that into an error.
  return params && params->cArgs > 0 ? &params->rgvarg[params->cArgs - 1] : nullptr;
}

// Leaves *out untouched on failure, so a bad put does not disturb the old value. The converted
// VARIANT holds a plain boolean and needs no clearing.
HRESULT ToBool(VARIANT* value, bool* out) {
  VARIANT converted;
  VariantInit(&converted);
  if (!value || FAILED(VariantChangeType(&converted, value, 0, VT_BOOL))) {
    return DISP_E_TYPEMISMATCH;
  }
  *out = converted.boolVal != VARIANT_FALSE;
  return S_OK;
}

// Numbers and other convertible values are accepted as text. *out is assigned only after the
// conversion succeeds, so a failed put keeps the old text.
HRESULT ToText(VARIANT* value, std::u16string* out) {
  VARIANT converted;
  VariantInit(&converted);
  if (!value || FAILED(VariantChangeType(&converted, value, 0, VT_BSTR))) {
    return DISP_E_TYPEMISMATCH;
  }
  *out = std::u16string(com::BstrView(converted.bstrVal));
  // The conversion allocated its own string, which must be freed here once it has been copied out.
  VariantClear(&converted);
  return S_OK;
}

// A null result means the caller does not want the value, which is not an error.
void SetBool(VARIANT* result, bool value) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Entries are held through shared_ptr by the engine's list and by macro objects alike, so an edit
// through one macro object shows in the list and in other objects for the same macro.
struct MacroEntry {
  std::u16string name;
  std::u16string script;
  std::u16string comments;
};

class MacroEngine;

// One macro of an engine, as an automation object; it keeps its engine.
class MacroObject final : public IDispatch {
 public:
  // Takes a counted reference on the engine and a share of the entry. The engine keeps no pointer
  // back to its macro objects, so this makes no reference cycle.
  MacroObject(MacroEngine* engine, std::shared_ptr<MacroEntry> entry);
  ~MacroObject();
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The new count is kept in a local because refs_ no longer exists once the object has deleted
    // itself.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return FindIds(kMacroMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override;

 private:
  // Starts at one: that first reference belongs to whoever created the object, and NewMacroObject
  // passes it on in the result VARIANT.
  std::atomic<ULONG> refs_{1};
  MacroEngine* engine_;
  std::shared_ptr<MacroEntry> entry_;
};

// IUnknown and IScriptObject answer the script side, IPersistStorage and
// IPersist the storage side; both count the one reference count.
class MacroEngine final : public com::PairUnknown<IScriptObject, IID_IScriptObject, IPersistStorage,
                                                  IID_IPersistStorage, IID_IPersist> {
 public:
  explicit MacroEngine(const CLSID& clsid) : clsid_(clsid) { ++liveObjects; }
  ~MacroEngine() {
    if (parent_) parent_->Release();
    if (storage_) storage_->Release();
    --liveObjects;
  }

  // Called by macro objects after a successful put, since their text is part of what the engine
  // saves.
  void MarkChanged() { dirty_ = true; }

  // IScriptObject: the automation slots carry the members.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, DWORD, LONG* ids) override {
    return FindIds(kEngineMembers, names, count, ids);
  }
  HRESULT Invoke(LONG id, REFIID, DWORD, WORD flags, void* params, void* result, void*,
                 UINT*) override;
  LONG Slot7() override { return 0; }
  LONG GetWellKnownMember(UINT) override { return kSprUnknownMember; }
  // Gives the run time the same ids as GetIDsOfNames. On a miss FindIds overwrites id with
  // DISPID_UNKNOWN, so the failure branch returns kSprUnknownMember explicitly.
  LONG GetMemberId(const char16_t* name) override {
    LONG id = kSprUnknownMember;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    return SUCCEEDED(FindIds(kEngineMembers, names, 1, &id)) ? id : kSprUnknownMember;
  }
  LONG Slot10() override { return 0; }
  LONG Slot11() override { return 0; }
  LONG Slot12() override { return 0; }
  // Calls through the run time's frames (a macro's "DocumentMacros(1)",
  // the run time's SprCallObject) reach the automation members, their
  // arguments and result converted as the run time converts them for any
  // automation object.
  void InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                    SprValue* result) override;
  LONG DefaultSlot14(DWORD, DWORD, DWORD, DWORD) override { return 0; }
  void InvokeForward(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                     SprValue* result, DWORD) override {
    // The extra last argument is dropped; a forwarded call behaves exactly like a direct one.
    InvokeMember(id, name, flags, frame, result);
  }
  BOOL DefaultSlot16() override { return FALSE; }
  BOOL DefaultSlot17() override { return FALSE; }
  BOOL HasWellKnownMember5() override { return FALSE; }
  void* ReturnSelf() override { return this; }
  void ToObjectValue(SprValue*) override {}
  void* GetOwnerObject() override { return this; }

  // IPersistStorage.
  HRESULT GetClassID(CLSID* clsid) override {
    if (!clsid) return E_POINTER;
    *clsid = clsid_;
    return S_OK;
  }
  // S_FALSE is also a success code, so callers must compare with S_OK and not use SUCCEEDED.
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  // Starts an empty engine. This or Load may succeed once per object; after either, both return
  // CO_E_ALREADYINITIALIZED. Macros added before the call are discarded.
  HRESULT InitNew(IStorage* storage) override {
    if (!storage) return E_INVALIDARG;
    if (state_ != State::kNone) return CO_E_ALREADYINITIALIZED;
    Hold(storage);
    macros_.clear();
    dirty_ = false;
    state_ = State::kNormal;
    return S_OK;
  }
  HRESULT Load(IStorage* storage) override {
    if (!storage) return E_INVALIDARG;
    if (state_ != State::kNone) return CO_E_ALREADYINITIALIZED;
    // Reads into a local list first, so a failed load leaves the engine's macros and state as they
    // were and Load or InitNew can still be called.
    std::vector<std::shared_ptr<MacroEntry>> macros;
    if (HRESULT hr = ReadMacros(storage, &macros); FAILED(hr)) return hr;
    macros_ = std::move(macros);
    Hold(storage);
    dirty_ = false;
    state_ = State::kNormal;
    return S_OK;
  }
  // Writes the whole list into the storage given, which need not be the one held. The dirty flag
  // stays set here; it is SaveCompleted that clears it.
  HRESULT Save(IStorage* storage, BOOL) override {
    if (!storage) return E_INVALIDARG;
    if (state_ == State::kNone) return E_UNEXPECTED;
    if (HRESULT hr = WriteMacros(storage); FAILED(hr)) return hr;
    // From here until SaveCompleted the engine is in the no-scribble state. An engine already in
    // another state stays in it.
    if (state_ == State::kNormal) state_ = State::kNoScribble;
    return S_OK;
  }
  // Ends a save or a hands-off period. After a save, null means keep the storage already held.
  // After HandsOffStorage nothing is held, so a new storage is required.
  HRESULT SaveCompleted(IStorage* storage) override {
    if (state_ == State::kNone || state_ == State::kNormal) return E_UNEXPECTED;
    if (state_ == State::kHandsOff && !storage) return E_INVALIDARG;
    if (storage) Hold(storage);
    dirty_ = false;
    state_ = State::kNormal;
    return S_OK;
  }
  // Drops the storage reference so the container can replace or rename its file. The macros live
  // in memory and stay usable meanwhile.
  HRESULT HandsOffStorage() override {
    if (state_ != State::kNormal && state_ != State::kNoScribble) return E_UNEXPECTED;
    Hold(nullptr);
    state_ = State::kHandsOff;
    return S_OK;
  }

 private:
  // The storage life cycle: kNone until InitNew or Load, then kNormal; Save moves kNormal to
  // kNoScribble, HandsOffStorage moves either of those to kHandsOff, and SaveCompleted returns to
  // kNormal.
  enum class State { kNone, kNormal, kNoScribble, kHandsOff };

  void Hold(IStorage* storage) {
    // The new storage is referenced before the old one is released, so passing the storage already
    // held cannot destroy it in between.
    if (storage) storage->AddRef();
    if (storage_) storage_->Release();
    storage_ = storage;
  }
  HRESULT PutParent(VARIANT* value);
  HRESULT GetParent(VARIANT* result) const;
  // Makes a fresh object on each call, so asking twice for one macro gives two objects sharing one
  // entry. The caller owns the returned reference; with no result to fill, nothing is created.
  HRESULT NewMacroObject(const std::shared_ptr<MacroEntry>& entry, VARIANT* result) {
    if (!result) return S_OK;
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = new MacroObject(this, entry);
    return S_OK;
  }
  HRESULT FindMacro(VARIANT* which, std::shared_ptr<MacroEntry>* entry) const;
  HRESULT Run(DISPPARAMS* params);
  static HRESULT ReadMacros(IStorage* storage, std::vector<std::shared_ptr<MacroEntry>>* macros);
  HRESULT WriteMacros(IStorage* storage) const;

  CLSID clsid_;
  // The order is significant: it defines the 1-based numbers Item and Run accept, and the order in
  // which macros are stored.
  std::vector<std::shared_ptr<MacroEntry>> macros_;
  // A counted reference, or null when no parent is set; released on replacement and in the
  // destructor.
  IUnknown* parent_ = nullptr;
  // A counted reference, null before InitNew or Load and during hands-off.
  IStorage* storage_ = nullptr;
  bool readOnly_ = false;
  // The run-time error reading Count raises; 0 while Count answers.
  LONG countFails_ = 0;
  // Set by Add, by edits through a macro object and by putting Saved to false; cleared by InitNew,
  // Load, SaveCompleted and putting Saved to true.
  bool dirty_ = false;
  State state_ = State::kNone;
  // A log with one line for each macro started, read back through Runs. It is not written to
  // storage.
  std::u16string runs_;
};

MacroObject::MacroObject(MacroEngine* engine, std::shared_ptr<MacroEntry> entry)
    : engine_(engine), entry_(std::move(entry)) {
  engine_->AddRef();
}

MacroObject::~MacroObject() { engine_->Release(); }

HRESULT MacroObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                            VARIANT* result, EXCEPINFO*, UINT*) {
  // Chooses the text field once, so the put and get below serve all three members alike.
  std::u16string* field = id == kName       ? &entry_->name
                          : id == kScript   ? &entry_->script
                          : id == kComments ? &entry_->comments
                                            : nullptr;
  if (!field) return DISP_E_MEMBERNOTFOUND;
  if (IsPut(flags)) {
    if (HRESULT hr = ToText(Argument(params), field); FAILED(hr)) return hr;
    engine_->MarkChanged();
    return S_OK;
  }
  if (result) {
    VariantInit(result);
    result->vt = VT_BSTR;
    // Hands out a newly allocated string that the caller frees, so later edits to the entry do not
    // alter it.
    result->bstrVal = com::AllocBstr(*field);
  }
  return S_OK;
}

// The engine's automation members as a plain automation object, for the
// run time's wrapper to call for one frame call. It lives on the caller's
// stack and is no run-time object, so the run time wraps it.
class AutomationSide final : public IDispatch {
 public:
  // Keeps a bare pointer without a reference, which suffices because InvokeMember, running on the
  // engine, outlives it.
  explicit AutomationSide(MacroEngine* engine) : engine_(engine) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  // The count is a constant because the stack, not references, decides the lifetime. Nobody may
  // keep a pointer to this object after InvokeMember returns.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override { return engine_->GetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                        DISPID* ids) override {
    return engine_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argError) override {
    return engine_->Invoke(id, iid, locale, flags, params, result, exception, argError);
  }

 private:
  MacroEngine* engine_;
};

void MacroEngine::InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                               SprValue* result) {
  // The call goes from here to the run time's wrapper, on to AutomationSide::Invoke and then
  // MacroEngine::Invoke. Handing over the engine itself would not work the same way, since it is
  // already a run-time object.
  AutomationSide side(this);
  // Releases the wrapper on leaving the scope, also when a C++ exception passes through. Declared
  // after side, it is destroyed first, so side is still alive during that release.
  struct Wrapper {
    IScriptObject* object;
    ~Wrapper() { object->Release(); }
  } wrapper{SprObjectFromDispatch(&side)};
  wrapper.object->InvokeMember(id, name, flags, frame, result);
}

// Accepts an object of either interface kind, or an empty value or a VT_I4 zero to clear the
// parent. Other values, even a zero of another integer type, are a type mismatch and leave the old
// parent in place.
HRESULT MacroEngine::PutParent(VARIANT* value) {
  if (!value) return DISP_E_PARAMNOTFOUND;
  IUnknown* parent = nullptr;
  if (value->vt == VT_DISPATCH) {
    parent = value->pdispVal;
  } else if (value->vt == VT_UNKNOWN) {
    parent = value->punkVal;
  } else if (value->vt != VT_EMPTY && !(value->vt == VT_I4 && value->lVal == 0)) {
    return DISP_E_TYPEMISMATCH;
  }
  // Referencing the new parent before releasing the old one keeps the object alive when the same
  // parent is put again.
  if (parent) parent->AddRef();
  if (parent_) parent_->Release();
  parent_ = parent;
  return S_OK;
}

HRESULT MacroEngine::GetParent(VARIANT* result) const {
  if (!result) return S_OK;
  VariantInit(result);
  // With no parent the result stays VT_EMPTY and the call still succeeds.
  if (!parent_) return S_OK;
  IDispatch* dispatch = nullptr;
  // IDispatch is preferred so that scripts can call members on the parent. QueryInterface already
  // added the caller's reference; the other branch has to add it by hand.
  if (SUCCEEDED(parent_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    result->vt = VT_DISPATCH;
    result->pdispVal = dispatch;
  } else {
    parent_->AddRef();
    result->vt = VT_UNKNOWN;
    result->punkVal = parent_;
  }
  return S_OK;
}

// Finds a macro by name or by number. A string is always taken as a name, so "2" looks for a macro
// called 2, not the second one. If names repeat, the earliest added wins.
HRESULT MacroEngine::FindMacro(VARIANT* which, std::shared_ptr<MacroEntry>* entry) const {
  if (!which) return DISP_E_PARAMNOTFOUND;
  if (which->vt == VT_BSTR) {
    for (const auto& macro : macros_) {
      if (SameName(macro->name, com::BstrView(which->bstrVal))) {
        *entry = macro;
        return S_OK;
      }
    }
    return DISP_E_BADINDEX;
  }
  VARIANT number;
  VariantInit(&number);
  if (FAILED(VariantChangeType(&number, which, 0, VT_I4))) return DISP_E_TYPEMISMATCH;
  // Numbers are 1-based: with three macros 1 to 3 are valid and map to indexes 0 to 2. The test
  // for less than 1 comes first, so a negative number is not cast to a huge size_t.
  if (number.lVal < 1 || static_cast<size_t>(number.lVal) > macros_.size()) return DISP_E_BADINDEX;
  *entry = macros_[static_cast<size_t>(number.lVal - 1)];
  return S_OK;
}

// The first argument picks the macro by name or number; the rest are the macro's own arguments.
HRESULT MacroEngine::Run(DISPPARAMS* params) {
  std::shared_ptr<MacroEntry> entry;
  const HRESULT hr = FindMacro(Argument(params), &entry);
  // An unknown macro is reported as a run-time error, as for a call to an undefined function.
  // Other lookup failures are returned as a plain HRESULT.
  if (hr == DISP_E_BADINDEX) SprRaiseError(SprErrFunctionNotDefined);
  if (FAILED(hr)) return hr;
  // The macro's arguments follow its name, first to last.
  std::vector<VARIANT> args(params->rgvarg, params->rgvarg + params->cArgs - 1);
  // For Run("M", 1, 2) rgvarg holds 2, 1, "M". Leaving off the last element gives 2, 1, and
  // reversing gives 1, 2. These are shallow copies whose contents still belong to the caller, so
  // they must not be cleared.
  std::reverse(args.begin(), args.end());
  // Logged before the script starts, so the entry is there whatever the script goes on to do. The
  // local shared_ptr keeps the macro alive while it runs.
  runs_ += DescribeMacroRun(entry->name, args.data(), static_cast<UINT>(args.size())) + u"\n";
  RunMacroScript(entry->script);
  return S_OK;
}

// Central dispatch for direct automation calls and for those arriving through AutomationSide. The
// untyped pointers are the usual DISPPARAMS and VARIANT.
HRESULT MacroEngine::Invoke(LONG id, REFIID, DWORD, WORD flags, void* rawParams, void* rawResult,
                            void*, UINT*) {
  auto* params = static_cast<DISPPARAMS*>(rawParams);
  auto* result = static_cast<VARIANT*>(rawResult);
  const bool put = IsPut(flags);
  switch (id) {
    case kParent:
      return put ? PutParent(Argument(params)) : GetParent(result);
    case kReadOnly:
      if (put) return ToBool(Argument(params), &readOnly_);
      SetBool(result, readOnly_);
      return S_OK;
    case kSaved: {
      if (!put) {
        SetBool(result, !dirty_);
        return S_OK;
      }
      bool saved = false;
      if (HRESULT hr = ToBool(Argument(params), &saved); FAILED(hr)) return hr;
      // Saved is the inverse of the dirty flag, so putting it to false makes IsDirty answer S_OK.
      dirty_ = !saved;
      return S_OK;
    }
    case kCount:
      if (put) return DISP_E_MEMBERNOTFOUND;
      // A nonzero CountFails makes reading Count raise that error; putting CountFails back to 0
      // restores the normal answer.
      if (countFails_) RaiseMacroError(countFails_);
      if (result) {
        VariantInit(result);
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(macros_.size());
      }
      return S_OK;
    case kAdd: {
      auto entry = std::make_shared<MacroEntry>();
      if (HRESULT hr = ToText(Argument(params), &entry->name); FAILED(hr)) return hr;
      // The macro goes to the end of the list with empty script and comments, and names are not
      // checked for duplicates. The list and the returned object share the entry, so the caller
      // can fill in the rest through that object.
      macros_.push_back(entry);
      dirty_ = true;
      return NewMacroObject(entry, result);
    }
    case kItem: {
      std::shared_ptr<MacroEntry> entry;
      if (HRESULT hr = FindMacro(Argument(params), &entry); FAILED(hr)) return hr;
      return NewMacroObject(entry, result);
    }
    case kHandsOff:
      if (put) return DISP_E_MEMBERNOTFOUND;
      SetBool(result, state_ == State::kHandsOff);
      return S_OK;
    case kRun:
      return put ? DISP_E_MEMBERNOTFOUND : Run(params);
    case kCountFails: {
      if (!put) {
        if (result) {
          VariantInit(result);
          result->vt = VT_I4;
          result->lVal = countFails_;
        }
        return S_OK;
      }
      VARIANT* value = Argument(params);
      VARIANT number;
      VariantInit(&number);
      // Converted into a separate VARIANT, so a value that is no number leaves the previous
      // setting in force.
      if (!value || FAILED(VariantChangeType(&number, value, 0, VT_I4))) {
        return DISP_E_TYPEMISMATCH;
      }
      countFails_ = number.lVal;
      return S_OK;
    }
    case kRuns:
      if (put) return DISP_E_MEMBERNOTFOUND;
      if (result) {
        VariantInit(result);
        result->vt = VT_BSTR;
        result->bstrVal = com::AllocBstr(runs_);
      }
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

constexpr size_t kU32Bytes = 4;
// Compound files require exclusive sharing when a nested storage or stream is opened, for reading
// as well.
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
// STGM_CREATE replaces an existing element of the same name, so saving again into the same storage
// overwrites the earlier macros.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Releases an interface on every path.
template <class T>
struct Held {
  // Passed as &p to the calls that open or create, and left null if they fail, in which case
  // nothing is released.
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
};

// Stream layout: a 32-bit macro count, then name, script and comments for each macro, each text
// being a 32-bit count of UTF-16 units followed by the units, little-endian. One macro named "A"
// with no other text takes 4 + 6 + 4 + 4 = 18 bytes.
HRESULT MacroEngine::ReadMacros(IStorage* storage,
                                std::vector<std::shared_ptr<MacroEntry>>* macros) {
  Held<IStorage> base;
  HRESULT hr = storage->OpenStorage(kMacroEngineStorage, nullptr, kReadMode, nullptr, 0, &base.p);
  // A document without the storage or the stream simply has no macros, so both cases succeed with
  // an empty list.
  if (hr == STG_E_FILENOTFOUND) return S_OK;
  if (FAILED(hr)) return hr;
  Held<IStream> stream;
  hr = base.p->OpenStream(kMacroEngineStream, nullptr, kReadMode, 0, &stream.p);
  if (hr == STG_E_FILENOTFOUND) return S_OK;
  if (FAILED(hr)) return hr;
  STATSTG stat{};
  // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed.
  if (FAILED(hr = stream.p->Stat(&stat, STATFLAG_NONAME))) return hr;
  if (stat.cbSize.HighPart != 0) return STG_E_DOCFILECORRUPT;
  std::vector<uint8_t> bytes(stat.cbSize.LowPart);
  ULONG read = 0;
  if (FAILED(hr = stream.p->Read(bytes.data(), stat.cbSize.LowPart, &read))) return hr;
  if (read != bytes.size()) return STG_E_READFAULT;
  size_t at = 0;
  auto readU32 = [&](uint32_t* value) {
    // at never passes the end of the buffer, so this subtraction cannot wrap around.
    if (bytes.size() - at < kU32Bytes) return false;
    *value = win::ReadU32LE(bytes.data() + at);
    at += kU32Bytes;
    return true;
  };
  auto readText = [&](std::u16string* text) {
    uint32_t units = 0;
    // The length is checked by dividing the bytes left rather than multiplying units, which could
    // overflow. With 5 bytes left at most 2 units are allowed. The check also comes before resize,
    // so a bad length cannot force a huge allocation.
    if (!readU32(&units) || units > (bytes.size() - at) / sizeof(char16_t)) return false;
    text->resize(units);
    for (uint32_t i = 0; i < units; ++i) (*text)[i] = win::ReadU16LE(bytes.data() + at + 2 * i);
    at += units * sizeof(char16_t);
    return true;
  };
  uint32_t count = 0;
  if (!readU32(&count)) return STG_E_DOCFILECORRUPT;
  // The count needs no limit of its own: each macro takes at least 12 bytes, so an excessive count
  // soon runs out of data and fails as corrupt.
  for (uint32_t i = 0; i < count; ++i) {
    auto entry = std::make_shared<MacroEntry>();
    if (!readText(&entry->name) || !readText(&entry->script) || !readText(&entry->comments)) {
      return STG_E_DOCFILECORRUPT;
    }
    macros->push_back(entry);
  }
  // Leftover bytes mean the count and the contents disagree, so they are rejected too.
  return at == bytes.size() ? S_OK : STG_E_DOCFILECORRUPT;
}

// Builds the whole stream in memory in the layout ReadMacros expects, then writes it in one go.
// Any change to the order or widths here must be made there as well.
HRESULT MacroEngine::WriteMacros(IStorage* storage) const {
  std::vector<uint8_t> bytes(kU32Bytes);
  win::PutU32LE(bytes.data(), static_cast<uint32_t>(macros_.size()));
  auto putText = [&](const std::u16string& text) {
    // The offset is taken before the buffer grows, and data() is fetched again afterwards because
    // resize may move the buffer.
    const size_t at = bytes.size();
    bytes.resize(at + kU32Bytes + text.size() * sizeof(char16_t));
    win::PutU32LE(bytes.data() + at, static_cast<uint32_t>(text.size()));
    for (size_t i = 0; i < text.size(); ++i) {
      win::PutU16LE(bytes.data() + at + kU32Bytes + 2 * i, text[i]);
    }
  };
  for (const auto& macro : macros_) {
    putText(macro->name);
    putText(macro->script);
    putText(macro->comments);
  }
  Held<IStorage> base;
  HRESULT hr = storage->CreateStorage(kMacroEngineStorage, kCreateMode, 0, 0, &base.p);
  if (FAILED(hr)) return hr;
  Held<IStream> stream;
  if (FAILED(hr = base.p->CreateStream(kMacroEngineStream, kCreateMode, 0, 0, &stream.p))) {
    return hr;
  }
  ULONG written = 0;
  if (FAILED(hr = stream.p->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written))) {
    return hr;
  }
  // A short write can come back with a success code, so the byte count is checked as well.
  if (written != bytes.size()) return STG_E_MEDIUMFULL;
  return base.p->Commit(STGC_DEFAULT);
}

}  // namespace

// The engine reaches IUnknown through both IScriptObject and IPersistStorage, so the cast names
// the path to use.
IUnknown* NewMacroEngine(const CLSID& clsid) {
  return static_cast<IScriptObject*>(new MacroEngine(clsid));
}

LONG LiveMacroEngines() { return liveObjects; }

}  // namespace outside
