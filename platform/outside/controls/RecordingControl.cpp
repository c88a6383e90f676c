/*
 * Implements a scriptable COM control that logs each Invoke and replies as its owner has set it
 * up. Invoke copies the arguments into the log first and then looks for a reply: a set failure
 * wins over everything, then come property puts and gets, then a responder, then a fixed answer.
 * Stored variants belong to the control and are released by ForgetCalls and the destructor. The
 * class object keeps a reference to each control it creates, so its owner can inspect them after
 * the client has let go.
 */
#include "outside/RecordingControl.h"

#include <string>
#include <utility>

#include "com/ComApi.h"

namespace outside {

namespace {

// Keeps the type as passed next to a copy with references followed. An argument given as VT_BYREF
// | VT_I4 shows that type, while its value is a plain VT_I4 that stays valid after the caller's
// variable is gone.
RecordedControlArg Record(const VARIANT& given) {
  RecordedControlArg arg{given.vt, {}};
  VariantInit(&arg.value);
  VariantCopyInd(&arg.value, &given);
  return arg;
}

// Tells a proper property put: exactly one named argument, DISPID_PROPERTYPUT, which stands for
// the new value.
bool IsNamedPutValue(const DISPPARAMS& params) {
  return params.cNamedArgs == 1 && params.rgdispidNamedArgs &&
         params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
}

void ClearAll(std::map<DISPID, VARIANT>& values) {
  for (auto& [id, value] : values) VariantClear(&value);
}

}  // namespace

// Each interface needs its own cast because the two bases sit at different addresses. IUnknown
// goes through IDispatch every time, as COM identity demands one fixed pointer.
HRESULT RecordingControl::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
  } else if (iid == IID_IConnectionPointContainer) {
    *object = static_cast<IConnectionPointContainer*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG RecordingControl::Release() {
  // The count is kept in a local because the member is gone once the object is deleted.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT RecordingControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  com::ConnectionPoint* all[] = {&events_};
  return com::EnumConnectionPointsOf(all, points);
}

HRESULT RecordingControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  com::ConnectionPoint* all[] = {&events_};
  return com::FindConnectionPointIn(all, iid, point);
}

// Takes the arguments in reading order and reverses them, since DISPPARAMS holds the last one
// first: {a, b} is sent as {b, a}. The variants are copied bitwise and not cleared here, so their
// contents remain the caller's.
HRESULT RecordingControl::FireEvent(DISPID id, std::vector<VARIANT> args) {
  std::vector<VARIANT> lastFirst(args.rbegin(), args.rend());
  DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
  return events_.FireEvent(id, &params);
}

RecordingControl::~RecordingControl() {
  ForgetCalls();
  for (auto& [key, value] : properties_) VariantClear(&value);
  ClearAll(answers_);
}

HRESULT RecordingControl::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT RecordingControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

namespace {

// Folds a to z only, which makes member names case-insensitive in ASCII; other letters must match
// exactly. Null counts as the empty name.
std::u16string UpperAscii(const char16_t* name) {
  std::u16string folded(name ? name : u"");
  for (char16_t& c : folded) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return folded;
}

}  // namespace

HRESULT RecordingControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  HRESULT hr = S_OK;
  // Goes on after an unknown name, so each id is filled in, with DISPID_UNKNOWN for the misses.
  // Every entry is looked up as a member name.
  for (UINT i = 0; i < count; ++i) {
    auto it = names_.find(UpperAscii(names[i]));
    ids[i] = it == names_.end() ? DISPID_UNKNOWN : it->second;
    if (it == names_.end()) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

void RecordingControl::Name(const char16_t* name, DISPID id) { names_[UpperAscii(name)] = id; }

// The pointer leads into the control's own map: a later put of the same property changes what it
// shows, and it must not be cleared by the caller. Indexed values are not found here.
const VARIANT* RecordingControl::Property(DISPID id) const {
  auto it = properties_.find(KeyOf(id, {}));
  return it == properties_.end() ? nullptr : &it->second;
}

// Builds the map key from the id and the index values as text: id 5 with indexes 1 and 2 gives
// "5|1|2". Number 1 and text "1" therefore name the same slot. An index that cannot become text is
// left out of the key.
std::u16string RecordingControl::KeyOf(DISPID id, const std::vector<RecordedControlArg>& index) {
  const std::string number = std::to_string(id);
  std::u16string key(number.begin(), number.end());
  for (const RecordedControlArg& arg : index) {
    VARIANT text;
    VariantInit(&text);
    if (SUCCEEDED(VariantChangeType(&text, &arg.value, 0, VT_BSTR))) {
      key += u'|';
      key += com::BstrView(text.bstrVal);
    }
    VariantClear(&text);
  }
  return key;
}

HRESULT RecordingControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                 VARIANT* result, EXCEPINFO* excepInfo, UINT*) {
  RecordedControlCall call{id, flags, {}};
  if (params) {
    // The caller's array runs last to first; counting down logs the arguments in reading order.
    for (UINT i = params->cArgs; i > 0; --i) call.args.push_back(Record(params->rgvarg[i - 1]));
  }
  // The log takes over the copied variants. The local call still shares their contents, so it must
  // not clear them.
  calls_.push_back(call);
  if (result) VariantInit(result);
  // Looked up after logging, so failing calls are recorded too. The client receives the
  // description string and has to free it.
  if (auto failure = failures_.find(id); failure != failures_.end()) {
    if (excepInfo) {
      *excepInfo = EXCEPINFO{};
      excepInfo->scode = failure->second.first;
      excepInfo->bstrDescription = SysAllocString(failure->second.second.c_str());
    }
    return DISP_E_EXCEPTION;
  }
  if (flags & DISPATCH_PROPERTYPUT) {
    // As a standard automation object: the new value is the named argument
    // DISPID_PROPERTYPUT, else the put finds no value.
    if (call.args.empty() || !IsNamedPutValue(*params)) return DISP_E_PARAMNOTFOUND;
    // The new value is the last argument, and those before it are the index: putting "x" at index
    // 2 of id 5 stores under "5|2".
    std::vector<RecordedControlArg> index(call.args.begin(), call.args.end() - 1);
    // A slot made here starts zeroed, which is VT_EMPTY, so VariantCopy can clear it before
    // copying.
    VARIANT& slot = properties_[KeyOf(id, index)];
    VariantCopy(&slot, &call.args.back().value);
    return S_OK;
  }
  // A call flagged as both method and property get ends here and never reaches a responder. A
  // property without a value leaves the result empty and still succeeds.
  if (flags & DISPATCH_PROPERTYGET) {
    auto it = properties_.find(KeyOf(id, call.args));
    if (it != properties_.end() && result) VariantCopy(result, &it->second);
    return S_OK;
  }
  if (auto responder = responders_.find(id); responder != responders_.end()) {
    std::vector<VARIANT*> args;
    if (params) {
      // Points at the caller's own variants rather than the logged copies, so a responder can
      // write through by-reference arguments.
      for (UINT i = params->cArgs; i > 0; --i) args.push_back(&params->rgvarg[i - 1]);
    }
    responder->second(args, result);
    return S_OK;
  }
  auto answer = answers_.find(id);
  if (answer != answers_.end() && result) VariantCopy(result, &answer->second);
  return S_OK;
}

void RecordingControl::Respond(DISPID id, Responder responder) {
  responders_[id] = std::move(responder);
}

void RecordingControl::SetAnswer(DISPID id, const VARIANT& answer) {
  VARIANT& slot = answers_[id];
  VariantCopy(&slot, &answer);
}

void RecordingControl::SetProperty(DISPID id, const VARIANT& value) {
  VARIANT& slot = properties_[KeyOf(id, {})];
  VariantCopy(&slot, &value);
}

void RecordingControl::Fail(DISPID id, SCODE code, const char16_t* description) {
  failures_[id] = {code, description};
}

// Clears the variants before dropping the log, because the vector would discard them without
// freeing their strings or interfaces.
void RecordingControl::ForgetCalls() {
  for (RecordedControlCall& call : calls_) {
    for (RecordedControlArg& arg : call.args) VariantClear(&arg.value);
  }
  calls_.clear();
}

class RecordingControlClass::Factory final
    : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  explicit Factory(std::vector<RecordingControl*>& made) : made_(made) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* control = new RecordingControl;
    // On success the client holds the reference added here. On failure the Release below drops the
    // only one and destroys the control.
    const HRESULT hr = control->QueryInterface(iid, object);
    if (SUCCEEDED(hr)) {
      made_.push_back(control);  // the creation's reference stays with the class
    } else {
      control->Release();
    }
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  std::vector<RecordingControl*>& made_;
};

RecordingControlClass::RecordingControlClass(REFCLSID clsid) {
  auto* factory = new Factory(made_);
  CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
  factory->Release();
}

RecordingControlClass::~RecordingControlClass() {
  // Revoked before the loop, so the registration can bring no new controls into the list while it
  // is released. A control that a client still holds lives on.
  CoRevokeClassObject(cookie_);
  for (RecordingControl* control : made_) control->Release();
}

}  // namespace outside
