/*
 * Serves accessibility clients on behalf of an owner object while keeping the owner's lifetime
 * apart from theirs. A client's call enters a Link, which passes it to its CBxAccessible while
 * connected; that object checks the arguments, then asks its standard object or gives an empty
 * default. Init supplies the type information and the standard object, and AnswerGetObject runs it
 * on demand for a window. Disconnect gives both up and cuts the Link, after which the object can
 * be initialised again with a new Link. The availability decision and one type information
 * reference are process-wide and shared by all objects.
 */
#include "BxAccessible.h"

#include <algorithm>
#include <string>

#include "BxDialog.h"
#include "SettingsRoots.h"
#include "com/ComApi.h"
#include "win/Modules.h"

namespace {

// Unavailable is remembered just like Available, so a failed probe is not repeated until
// ResetAccessibilityState puts Undecided back.
enum class Availability { Undecided, Available, Unavailable };

struct AccessibilityState {
  Availability availability = Availability::Undecided;
  // The process's own reference; every initialised object holds one more.
  ITypeInfo* typeInfo = nullptr;
};

// A function-local static is built on the first call, so callers do not depend on the order in
// which static objects are initialised.
AccessibilityState& State() {
  static AccessibilityState state;
  return state;
}

constexpr char16_t kAccessibilityLibrary[] = u"oleacc.dll";

// Loads the type information of IAccessible once: from the registered type
// library, else from the accessibility library itself.
HRESULT AcquireTypeInfo(ITypeInfo** out) {
  AccessibilityState& state = State();
  if (!state.typeInfo) {
    ITypeLib* lib = nullptr;
    // Asks for version 1.0 of the library in the neutral locale.
    HRESULT hr = LoadRegTypeLib(LIBID_Accessibility, 1, 0, 0, &lib);
    if (FAILED(hr)) hr = LoadTypeLib(u"OLEACC.DLL", &lib);
    if (FAILED(hr)) return hr;
    hr = lib->GetTypeInfoOfGuid(IID_IAccessible, &state.typeInfo);
    // Released before hr is looked at, so the library reference is given back on success and
    // failure alike.
    lib->Release();
    if (FAILED(hr)) return hr;
  }
  // This reference belongs to the caller. After the first object's Init the process holds one and
  // the object one, so ReleaseAccessibleTypeInfo can drop the first while the object's pointer
  // stays valid.
  state.typeInfo->AddRef();
  *out = state.typeInfo;
  return S_OK;
}

void ClearOut(BSTR* out) { *out = nullptr; }
// VariantInit sets VT_EMPTY without freeing earlier contents, which suits an out parameter that
// may arrive uninitialised.
void ClearOut(VARIANT* out) { VariantInit(out); }

}  // namespace

// GetModuleHandleW neither loads the library nor adds a reference, so this finds an entry only
// once the library is in the process. IsAccessibilityAvailable is what loads it.
FARPROC AccessibilityLibraryEntry(const char* name) {
  HMODULE library = GetModuleHandleW(kAccessibilityLibrary);
  return library ? GetProcAddress(library, name) : nullptr;
}

bool IsAccessibilityAvailable() {
  AccessibilityState& state = State();
  if (state.availability == Availability::Undecided) {
    HMODULE user = GetModuleHandleA("USER32.DLL");
    const bool notify = user && GetProcAddress(user, "NotifyWinEvent");
    // The && order means the library is not loaded when NotifyWinEvent is missing. The handle is
    // not kept: the reference taken by the load is what keeps later lookups by name, and the
    // entries they return, valid.
    state.availability = notify && LoadLibraryW(kAccessibilityLibrary) ? Availability::Available
                                                                       : Availability::Unavailable;
  }
  return state.availability == Availability::Available;
}

ITypeInfo* SharedAccessibleTypeInfo() { return State().typeInfo; }

void ReleaseAccessibleTypeInfo() {
  AccessibilityState& state = State();
  if (state.typeInfo) state.typeInfo->Release();
  // Without the null, a second call would release the same reference twice and AcquireTypeInfo
  // would hand out a pointer the process no longer owns.
  state.typeInfo = nullptr;
}

void ResetAccessibilityState() {
  State().availability = Availability::Undecided;
  ReleaseAccessibleTypeInfo();
}

// Only these exact types count: VT_I4 0 is the object itself, while VT_I4 3 or VT_I2 0 is not.
bool IsSelfChildId(const VARIANT& child) {
  return child.vt == VT_EMPTY || (child.vt == VT_ERROR && child.scode == DISP_E_PARAMNOTFOUND) ||
         (child.vt == VT_I4 && child.lVal == CHILDID_SELF);
}

HRESULT BxAnswerText(std::u16string_view text, BSTR* out) {
  *out = nullptr;
  // S_FALSE still passes SUCCEEDED, so a caller has to test for it, or for the null pointer, to
  // tell "no text" from a text.
  if (text.empty()) return S_FALSE;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// What a client holds: a counted object of its own that passes each call on
// to the accessible object while it is connected. The owner, and the object
// inside it, may be gone long before the client lets go.
class CBxAccessible::Link final : public IAccessible {
 public:
  // Takes no reference on the target; the target's Disconnect must call Cut before the target goes
  // away.
  explicit Link(CBxAccessible* target) : target_(target) {}
  void Cut() { target_ = nullptr; }
  CBxAccessible* Target() const { return target_; }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_INVALIDARG;
    // Answered without the target, so a client gets the same identity pointer from the link before
    // and after it is cut.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    // Other interfaces (a dialog's child enumerator) are the object's own.
    return target_ ? target_->QueryInterface(iid, object) : E_NOINTERFACE;
  }
  // Counts the link alone; the target's own count is not touched.
  ULONG AddRef() override { return __atomic_add_fetch(&refs_, 1, __ATOMIC_SEQ_CST); }
  ULONG Release() override {
    const ULONG count = __atomic_sub_fetch(&refs_, 1, __ATOMIC_SEQ_CST);
    // The count was copied to a local because refs_ no longer exists after the delete.
    if (count == 0) delete this;
    return count;
  }

  // This and the forwarders below leave checking and clearing of outs to the target. Once cut they
  // return without writing to them, so a client must look at the result before reading an out.
  HRESULT get_accParent(IDispatch** parent) override {
    return target_ ? target_->get_accParent(parent) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accChildCount(LONG* count) override {
    return target_ ? target_->get_accChildCount(count) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accChild(VARIANT child, IDispatch** object) override {
    return target_ ? target_->get_accChild(child, object) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accName(VARIANT child, BSTR* name) override {
    return target_ ? target_->get_accName(child, name) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    return target_ ? target_->get_accValue(child, value) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accDescription(VARIANT child, BSTR* description) override {
    return target_ ? target_->get_accDescription(child, description) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    return target_ ? target_->get_accRole(child, role) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    return target_ ? target_->get_accState(child, state) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accHelp(VARIANT child, BSTR* help) override {
    return target_ ? target_->get_accHelp(child, help) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) override {
    return target_ ? target_->get_accHelpTopic(helpFile, child, topic) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return target_ ? target_->get_accKeyboardShortcut(child, shortcut) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accFocus(VARIANT* focus) override {
    return target_ ? target_->get_accFocus(focus) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accSelection(VARIANT* selection) override {
    return target_ ? target_->get_accSelection(selection) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override {
    return target_ ? target_->get_accDefaultAction(child, action) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT accSelect(LONG flags, VARIANT child) override {
    return target_ ? target_->accSelect(flags, child) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return target_ ? target_->accLocation(left, top, width, height, child) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return target_ ? target_->accNavigate(direction, start, end) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    return target_ ? target_->accHitTest(x, y, child) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT accDoDefaultAction(VARIANT child) override {
    return target_ ? target_->accDoDefaultAction(child) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT put_accName(VARIANT child, BSTR name) override {
    return target_ ? target_->put_accName(child, name) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT put_accValue(VARIANT child, BSTR value) override {
    return target_ ? target_->put_accValue(child, value) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    return target_ ? target_->GetTypeInfoCount(count) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return target_ ? target_->GetTypeInfo(index, lcid, info) : CO_E_OBJNOTCONNECTED;
  }
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override {
    return target_ ? target_->GetIDsOfNames(iid, names, count, lcid, ids) : CO_E_OBJNOTCONNECTED;
  }
  // The target's type information makes the call on the target itself, so the dispatched member
  // does not pass through this link again.
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    return target_ ? target_->Invoke(id, iid, lcid, flags, params, result, excepInfo, argErr)
                   : CO_E_OBJNOTCONNECTED;
  }

 private:
  // Private, so that Release is the way a link is destroyed and nobody can delete one that clients
  // still hold.
  ~Link() = default;

  // Starts at 1 for the creator, which ClientObject keeps as link_.
  ULONG refs_ = 1;
  CBxAccessible* target_;
};

CBxAccessible::~CBxAccessible() { Disconnect(); }

// Each part is fetched only while its pointer is null, so a repeated call keeps what is there and
// tries again for a standard object that could not be made before. An early failure leaves
// initialised_ as it was.
HRESULT CBxAccessible::Init(HWND window, LONG objectId) {
  if (!IsAccessibilityAvailable()) return E_FAIL;
  if (!typeInfo_) {
    const HRESULT hr = AcquireTypeInfo(&typeInfo_);
    if (FAILED(hr)) return hr;
  }
  HRESULT result = S_OK;
  // Without a window no standard object is sought and the result is S_OK; the object then answers
  // with its defaults.
  if (window && !standard_) {
    auto create = reinterpret_cast<CreateStdAccessibleObjectProc>(
        AccessibilityLibraryEntry("CreateStdAccessibleObject"));
    if (!create ||
        FAILED(create(window, objectId, IID_IAccessible, reinterpret_cast<void**>(&standard_)))) {
      // The failed call may have written to the pointer, and Delegates treats non-null as usable.
      standard_ = nullptr;
      result = S_FALSE;
    }
  }
  initialised_ = 1;
  return result;
}

LRESULT CBxAccessible::AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam) {
  // The cast keeps the low 32 bits, so it does not matter how the id was widened: 0xFFFFFFFC and
  // 0xFFFFFFFFFFFFFFFC both become -4, which is OBJID_CLIENT.
  if (static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
  // FAILED lets S_FALSE through, so a window without a standard object is still answered.
  if (!IsInitialised() && FAILED(Init(window, OBJID_CLIENT))) return 0;
  auto answer =
      reinterpret_cast<LresultFromObjectProc>(AccessibilityLibraryEntry("LresultFromObject"));
  if (!answer) return 0;
  IAccessible* link = ClientObject();
  const LRESULT result = answer(IID_IAccessible, wParam, link);
  // Gives back only the reference ClientObject added for this call. LresultFromObject takes what
  // it needs for the client, and link_ keeps its own.
  link->Release();
  // A negative result is a failure code, which must not reach the client as if it were an object;
  // 0 means no object.
  return result > 0 ? result : 0;
}

void CBxAccessible::Disconnect() {
  // Comes before the link is dropped because QueryInterface on this object goes through
  // ClientObject: a query made after link_ is cleared would create a new link.
  if (initialised_) CoDisconnectObject(static_cast<IAccessible*>(this), 0);
  if (link_) {
    // Cut has to come before Release, which may delete the link. If clients hold further
    // references the link lives on without a target.
    link_->Cut();
    link_->Release();
    link_ = nullptr;
  }
  // Every pointer is nulled after its release, so Disconnect can run again, as it does when the
  // destructor follows an explicit call.
  if (typeInfo_) typeInfo_->Release();
  typeInfo_ = nullptr;
  if (standard_) standard_->Release();
  standard_ = nullptr;
  initialised_ = 0;
}

IAccessible* CBxAccessible::ClientObject() {
  if (link_) {
    link_->AddRef();
  } else {
    // A new link starts at 1 and the AddRef makes it 2: one for link_, one for the caller. When
    // the caller releases, 1 is left, and Disconnect takes that to 0 and deletes the link.
    link_ = new Link(this);  // the object's own reference
    link_->AddRef();
  }
  return link_;
}

CBxAccessible* CBxAccessible::FromClientObject(IUnknown* client) {
  // A pointer to some other implementation, or a null one, makes the cast yield null. The object
  // returned is borrowed: no reference is added.
  auto* link = dynamic_cast<Link*>(client);
  return link ? link->Target() : nullptr;
}

// ClientObject has already counted the caller's reference on the link, so there is no AddRef here;
// one would count this object instead.
HRESULT CBxAccessible::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_INVALIDARG;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
    *object = ClientObject();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CBxAccessible::AddRef() { return __atomic_add_fetch(&refs_, 1, __ATOMIC_SEQ_CST); }

ULONG CBxAccessible::Release() {
  // A compare-and-exchange loop rather than a plain subtraction, so the count cannot wrap below
  // zero: 2 becomes 1 and returns 1, while 0 stays 0. A failed exchange reloads count, and the
  // loop tests it again.
  ULONG count = __atomic_load_n(&refs_, __ATOMIC_SEQ_CST);
  while (count > 0 && !__atomic_compare_exchange_n(&refs_, &count, count - 1, false,
                                                   __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
  }
  return count > 0 ? count - 1 : 0;
}

HRESULT CBxAccessible::GetTypeInfoCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  *count = typeInfo_ ? 1 : 0;
  return S_OK;
}

HRESULT CBxAccessible::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = nullptr;
  // Only index 0 exists, matching the count of at most 1 from GetTypeInfoCount.
  if (index != 0) return TYPE_E_ELEMENTNOTFOUND;
  if (!typeInfo_) return E_NOTIMPL;
  typeInfo_->AddRef();
  *info = typeInfo_;
  return S_OK;
}

HRESULT CBxAccessible::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return typeInfo_ ? typeInfo_->GetIDsOfNames(names, count, ids) : E_NOTIMPL;
}

HRESULT CBxAccessible::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  if (!typeInfo_) return E_NOTIMPL;
  // ITypeInfo calls through the interface it describes, so the pointer must be the IAccessible
  // one. The calls are virtual and reach the overrides of derived objects.
  return typeInfo_->Invoke(static_cast<IAccessible*>(this), id, flags, params, result, excepInfo,
                           argErr);
}

HRESULT CBxAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = nullptr;
  return standard_ ? standard_->get_accParent(parent) : S_FALSE;
}

HRESULT CBxAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = 0;
  // No children is a definite answer, hence S_OK with 0 where other defaults give S_FALSE.
  return standard_ ? standard_->get_accChildCount(count) : S_OK;
}

HRESULT CBxAccessible::get_accChild(VARIANT child, IDispatch** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  // A child is asked for by its id: "no argument" names none.
  if (child.vt == VT_EMPTY || (child.vt == VT_ERROR && child.scode == DISP_E_PARAMNOTFOUND))
    return E_INVALIDARG;
  // VT_I4 0 passes and goes to the standard object if there is one; in the base VT_I4 2 is refused
  // here.
  if (!IsValidChild(child)) return E_INVALIDARG;
  return Delegates(child) ? standard_->get_accChild(child, object) : S_FALSE;
}

HRESULT CBxAccessible::AnswerText(TextMember member, const VARIANT& child, BSTR* text) {
  if (!text) return E_INVALIDARG;
  ClearOut(text);
  if (!IsValidChild(child)) return E_INVALIDARG;
  // Calling through the member pointer is still virtual, so this runs the standard object's own
  // implementation. Delegates is true only when standard_ is set, which makes the dereference
  // valid.
  return Delegates(child) ? (standard_->*member)(child, text) : S_FALSE;
}

HRESULT CBxAccessible::get_accName(VARIANT child, BSTR* name) {
  // The pointer names the IAccessible member, not this class's override, because it is applied to
  // standard_.
  return AnswerText(&IAccessible::get_accName, child, name);
}

HRESULT CBxAccessible::get_accValue(VARIANT child, BSTR* value) {
  return AnswerText(&IAccessible::get_accValue, child, value);
}

HRESULT CBxAccessible::get_accDescription(VARIANT child, BSTR* description) {
  return AnswerText(&IAccessible::get_accDescription, child, description);
}

HRESULT CBxAccessible::get_accHelp(VARIANT child, BSTR* help) {
  return AnswerText(&IAccessible::get_accHelp, child, help);
}

HRESULT CBxAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  return AnswerText(&IAccessible::get_accKeyboardShortcut, child, shortcut);
}

HRESULT CBxAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  return AnswerText(&IAccessible::get_accDefaultAction, child, action);
}

HRESULT CBxAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  ClearOut(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  return Delegates(child) ? standard_->get_accRole(child, role) : S_OK;
}

HRESULT CBxAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  ClearOut(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (Delegates(child)) return standard_->get_accState(child, state);
  // An integer with no bits set gives clients a state they can read, where VT_EMPTY would be no
  // state.
  state->vt = VT_I4;
  state->lVal = 0;
  return S_OK;
}

HRESULT CBxAccessible::get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) {
  if (!helpFile || !topic) return E_INVALIDARG;
  *helpFile = nullptr;
  *topic = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  return Delegates(child) ? standard_->get_accHelpTopic(helpFile, child, topic) : S_FALSE;
}

HRESULT CBxAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  ClearOut(focus);
  // There is no child id to check, so standard_ alone decides. Without it the VT_EMPTY left by
  // ClearOut says that nothing has the focus.
  return standard_ ? standard_->get_accFocus(focus) : S_OK;
}

HRESULT CBxAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_INVALIDARG;
  ClearOut(selection);
  return standard_ ? standard_->get_accSelection(selection) : S_OK;
}

HRESULT CBxAccessible::accSelect(LONG flags, VARIANT child) {
  // SELFLAG_VALID is 31, all five selection flags together, so 0 to 31 pass and 32 is refused.
  // Whether a combination makes sense is left to the standard object.
  if (flags < 0 || flags > SELFLAG_VALID) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  return Delegates(child) ? standard_->accSelect(flags, child) : S_FALSE;
}

HRESULT CBxAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                   VARIANT child) {
  // All four are tested before the first write, so a call refused here changes none of them.
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  return Delegates(child) ? standard_->accLocation(left, top, width, height, child)
                          : DISP_E_MEMBERNOTFOUND;
}

HRESULT CBxAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  ClearOut(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  return Delegates(start) ? standard_->accNavigate(direction, start, end) : S_FALSE;
}

HRESULT CBxAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  ClearOut(child);
  // As with the focus, VT_EMPTY with S_OK is the default and means nothing was hit.
  return standard_ ? standard_->accHitTest(x, y, child) : S_OK;
}

HRESULT CBxAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  return Delegates(child) ? standard_->accDoDefaultAction(child) : S_FALSE;
}

HRESULT CBxAccessible::put_accName(VARIANT child, BSTR name) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  // Without a standard object the name is not stored anywhere; S_FALSE tells the caller that
  // nothing changed.
  return Delegates(child) ? standard_->put_accName(child, name) : S_FALSE;
}

HRESULT CBxAccessible::put_accValue(VARIANT child, BSTR value) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  return Delegates(child) ? standard_->put_accValue(child, value) : S_FALSE;
}

// An override that admits child ids does not by itself forward them, since Delegates also needs
// forwardChildren_. If id 3 is accepted and the flag is 0, get_accName gives null and S_FALSE;
// with the flag set and a standard object present, the request goes there.
BOOL CBxAccessible::IsValidChild(const VARIANT& child) { return IsSelfChildId(child); }
