/*
 * Answers accessibility questions about a window by asking the window itself at the time of the
 * call, so nothing about its text, state or place is cached. The window's class decides which
 * answers apply, and a window that no longer exists gives E_HANDLE. Apart from get_accChild,
 * members that take a child id accept only the object itself; child windows are reached as
 * separate objects of their own. Calls by name or dispatch id pass through the type info from
 * AccessibleTypeInfo, which leads back to the same members.
 */
#include "StdAccessible.h"

#include <atomic>
#include <string>
#include <type_traits>

#include "com/TypeLib.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/WinEvents.h"

namespace oleacc {
namespace {

constexpr LONG kRoleWindow = 0x09;

enum class Kind { Button, Static, Edit, ListBox, ComboBox, Dialog, Other };

// A failed call gives an empty name, which KindOf then sorts under Other.
std::u16string ClassOf(HWND window) {
  WCHAR name[64] = {};
  const int length = GetClassNameW(window, name, 64);
  return std::u16string(name, length > 0 ? length : 0);
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds the letters A to Z only, so "BUTTON" matches "Button" while other characters must be
    // equal.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Goes by the class name alone, so a control registered under another name counts as Other even if
// it behaves like a button.
Kind KindOf(HWND window) {
  const std::u16string name = ClassOf(window);
  if (SameName(name, u"Button")) return Kind::Button;
  if (SameName(name, u"Static")) return Kind::Static;
  if (SameName(name, u"Edit")) return Kind::Edit;
  if (SameName(name, u"ListBox")) return Kind::ListBox;
  if (SameName(name, u"ComboBox")) return Kind::ComboBox;
  if (name == u"#32770") return Kind::Dialog;
  return Kind::Other;
}

std::u16string TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One unit more than the length makes room for the closing NUL: for "OK" the buffer holds 3, 2
  // are copied and the text is cut back to 2. The copied count decides, since the text may change
  // between the two calls.
  std::u16string text(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
  const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

// Three forms mean the object itself: an empty value, an argument left out of a late-bound call,
// and the number CHILDID_SELF.
bool IsSelf(const VARIANT& child) {
  return child.vt == VT_EMPTY || (child.vt == VT_ERROR && child.scode == DISP_E_PARAMNOTFOUND) ||
         (child.vt == VT_I4 && child.lVal == CHILDID_SELF);
}

// An empty text is answered as null with S_FALSE, meaning there is no such value; otherwise the
// caller owns the string and frees it.
HRESULT Text(const std::u16string& text, BSTR* out) {
  *out = text.empty() ? nullptr : SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return text.empty() ? S_FALSE : S_OK;
}

void SetSelf(VARIANT* out) {
  out->vt = VT_I4;
  out->lVal = CHILDID_SELF;
}

// A child window answered as the standard object of its client area.
void SetWindowObject(HWND window, VARIANT* out) {
  out->vt = VT_DISPATCH;
  // The new object's first reference passes to the VARIANT, and clearing that releases it.
  out->pdispVal = NewStandardObject(window, OBJID_CLIENT);
}

// The text after a window's first "&" names its access key; "&&" is a plain
// ampersand.
char16_t Mnemonic(const std::u16string& text) {
  // In "A && &Exit" the pair is stepped over and the answer is "E". The bound keeps a lone "&" at
  // the very end from naming a key.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1];
    ++i;
  }
  return 0;
}

std::u16string WithoutPrefix(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the marker and keeps what follows, so "&Save" becomes "Save" and "A && B" becomes "A &
    // B"; a single "&" at the end stays.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Lives by its reference count and deletes itself on the last Release. It does not keep the window
// alive, so members test the handle before they use it.
class StandardObject final : public IAccessible {
 public:
  StandardObject(HWND window, LONG objectId) : window_(window), objectId_(objectId) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_INVALIDARG;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is kept in a local because the member is gone once the object is deleted.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_INVALIDARG;
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) return E_INVALIDARG;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    *info = AccessibleTypeInfo();
    return *info ? S_OK : E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    ITypeInfo* info = AccessibleTypeInfo();
    if (!info) return E_NOTIMPL;
    const HRESULT hr = info->GetIDsOfNames(names, count, ids);
    info->Release();
    return hr;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override {
    ITypeInfo* info = AccessibleTypeInfo();
    if (!info) return E_NOTIMPL;
    // The type info calls through the pointer it is given, so this must be the IAccessible pointer
    // that the description fits.
    const HRESULT hr =
        info->Invoke(static_cast<IAccessible*>(this), id, flags, params, result, excepInfo, argErr);
    info->Release();
    return hr;
  }

  HRESULT get_accParent(IDispatch** parent) override {
    if (!parent) return E_INVALIDARG;
    *parent = nullptr;
    // No parent object is offered: a live window gives null with S_FALSE.
    return IsWindow(window_) ? S_FALSE : E_HANDLE;
  }
  HRESULT get_accChildCount(LONG* count) override {
    if (!count) return E_INVALIDARG;
    *count = 0;
    if (!IsWindow(window_)) return E_HANDLE;
    // Counts direct children only, hidden ones included, so that the numbers 1 to count all fit
    // get_accChild.
    for (HWND c = GetWindow(window_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++*count;
    return S_OK;
  }
  HRESULT get_accChild(VARIANT child, IDispatch** object) override {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    if (!IsWindow(window_)) return E_HANDLE;
    // Children are numbered from 1, so CHILDID_SELF is refused here, unlike in the other members.
    if (child.vt != VT_I4 || child.lVal < 1) return E_INVALIDARG;
    LONG index = 1;
    // For child 2 the first window has index 1 and the second matches. The numbers follow the
    // present sibling order and shift when windows are added, removed or reordered.
    for (HWND c = GetWindow(window_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT), ++index) {
      if (index == child.lVal) {
        *object = NewStandardObject(c, OBJID_CLIENT);
        return S_OK;
      }
    }
    return E_INVALIDARG;
  }
  // Buttons, labels and dialogs are named by their text; an edit's text is
  // its value and a list has none, so they have no name of their own.
  HRESULT get_accName(VARIANT child, BSTR* name) override {
    HRESULT hr = Check(child, name);
    if (hr != S_OK) return hr;
    const Kind kind = KindOf(window_);
    if (kind != Kind::Button && kind != Kind::Static && kind != Kind::Dialog) return S_FALSE;
    // A dialog's caption has no access key, so its ampersands are kept.
    return Text(kind == Kind::Dialog ? TextOf(window_) : WithoutPrefix(TextOf(window_)), name);
  }
  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    HRESULT hr = Check(child, value);
    if (hr != S_OK) return hr;
    return KindOf(window_) == Kind::Edit ? Text(TextOf(window_), value) : S_FALSE;
  }
  HRESULT get_accDescription(VARIANT child, BSTR* description) override {
    // The check still runs though there is never a description, so that a wrong child id or a dead
    // window is reported as an error and not as S_FALSE.
    HRESULT hr = Check(child, description);
    return hr == S_OK ? S_FALSE : hr;
  }
  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    HRESULT hr = Check(child, role);
    if (hr != S_OK) return hr;
    role->vt = VT_I4;
    // The window object has the same role whatever its class; only the client object's role
    // depends on the kind of control.
    role->lVal = objectId_ == OBJID_WINDOW ? kRoleWindow : ClientRole();
    return S_OK;
  }
  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    HRESULT hr = Check(child, state);
    if (hr != S_OK) return hr;
    state->vt = VT_I4;
    state->lVal = State();
    return S_OK;
  }
  HRESULT get_accHelp(VARIANT child, BSTR* help) override {
    HRESULT hr = Check(child, help);
    return hr == S_OK ? S_FALSE : hr;
  }
  HRESULT get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    // Check clears only one out value, so the topic is tested and cleared here.
    if (!topic) return E_INVALIDARG;
    *topic = 0;
    HRESULT hr = Check(child, file);
    return hr == S_OK ? S_FALSE : hr;
  }
  HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    HRESULT hr = Check(child, shortcut);
    if (hr != S_OK) return hr;
    const Kind kind = KindOf(window_);
    if (kind != Kind::Button && kind != Kind::Static) return S_FALSE;
    // With this style an "&" in a label is ordinary text and names no key.
    if (kind == Kind::Static && (GetWindowLongW(window_, GWL_STYLE) & SS_NOPREFIX)) return S_FALSE;
    const char16_t key = Mnemonic(TextOf(window_));
    // The letter keeps the case it has in the text: "&Save" gives "Alt+S" and "&save" gives
    // "Alt+s".
    return key ? Text(std::u16string(u"Alt+") + key, shortcut) : S_FALSE;
  }
  HRESULT get_accFocus(VARIANT* focus) override {
    if (!focus) return E_INVALIDARG;
    VariantInit(focus);
    if (!IsWindow(window_)) return E_HANDLE;
    HWND focused = GetFocus();
    if (focused == window_) {
      SetSelf(focus);
      return S_OK;
    }
    // IsChild also accepts deeper descendants, so the object answered may be several levels below
    // this window.
    if (focused && IsChild(window_, focused)) {
      SetWindowObject(focused, focus);
      return S_OK;
    }
    return S_FALSE;
  }
  HRESULT get_accSelection(VARIANT* selection) override {
    if (!selection) return E_INVALIDARG;
    VariantInit(selection);
    return IsWindow(window_) ? S_FALSE : E_HANDLE;
  }
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override {
    HRESULT hr = Check(child, action);
    return hr == S_OK ? S_FALSE : hr;
  }
  HRESULT accSelect(LONG flags, VARIANT child) override {
    if (flags < 0 || flags > SELFLAG_VALID || !IsSelf(child)) return E_INVALIDARG;
    if (!IsWindow(window_)) return E_HANDLE;
    // The whole value is compared, so taking the focus combined with another flag does nothing and
    // gives S_FALSE.
    if (flags != SELFLAG_TAKEFOCUS) return S_FALSE;
    SetFocus(window_);
    return S_OK;
  }
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height || !IsSelf(child)) return E_INVALIDARG;
    if (!IsWindow(window_)) return E_HANDLE;
    const RECT r = ScreenRect();
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD || !IsSelf(start))
      return E_INVALIDARG;
    VariantInit(end);
    return IsWindow(window_) ? S_FALSE : E_HANDLE;
  }
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (!child) return E_INVALIDARG;
    VariantInit(child);
    if (!IsWindow(window_)) return E_HANDLE;
    const RECT r = ScreenRect();
    // The right and bottom edges lie outside: with left 10 and right 20, x 19 hits and x 20
    // misses.
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return S_FALSE;
    // Siblings come from front to back, so the first visible one holding the point is the one on
    // top. Only direct children are tried; a caller goes deeper by asking the object it gets.
    for (HWND c = GetWindow(window_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT cr{};
      if (!IsWindowVisible(c) || !GetWindowRect(c, &cr)) continue;
      if (x >= cr.left && x < cr.right && y >= cr.top && y < cr.bottom) {
        SetWindowObject(c, child);
        return S_OK;
      }
    }
    SetSelf(child);
    return S_OK;
  }
  HRESULT accDoDefaultAction(VARIANT child) override {
    if (!IsSelf(child)) return E_INVALIDARG;
    if (!IsWindow(window_)) return E_HANDLE;
    if (KindOf(window_) != Kind::Button) return S_FALSE;
    // The button treats this as a real click, and the call returns only after the window has
    // handled it.
    SendMessageW(window_, BM_CLICK, 0, 0);
    return S_OK;
  }
  HRESULT put_accName(VARIANT child, BSTR) override {
    return IsSelf(child) ? E_NOTIMPL : E_INVALIDARG;
  }
  HRESULT put_accValue(VARIANT child, BSTR) override {
    return IsSelf(child) ? E_NOTIMPL : E_INVALIDARG;
  }

 private:
  // The checks every member with a child id and an out value makes: S_OK
  // when the call may go on (the out value cleared).
  template <typename Out>
  HRESULT Check(const VARIANT& child, Out* out) {
    if (!out) return E_INVALIDARG;
    // The out value is cleared before the child id is judged, so a refused call leaves it empty
    // too. Nothing old is freed, so callers must not pass in a value that still owns something.
    if constexpr (std::is_same_v<Out, VARIANT>)
      VariantInit(out);
    else
      *out = nullptr;
    if (!IsSelf(child)) return E_INVALIDARG;
    return IsWindow(window_) ? S_OK : E_HANDLE;
  }

  LONG ClientRole() const {
    switch (KindOf(window_)) {
      case Kind::Button:
        // The type is a number in the low bits of the style, not a set of flags, so it is masked
        // out and compared whole.
        switch (GetWindowLongW(window_, GWL_STYLE) & BS_TYPEMASK) {
          case BS_PUSHBUTTON:
          case BS_DEFPUSHBUTTON:
          case BS_OWNERDRAW:
            return ROLE_SYSTEM_PUSHBUTTON;
          case BS_RADIOBUTTON:
          case BS_AUTORADIOBUTTON:
            return ROLE_SYSTEM_RADIOBUTTON;
          case BS_GROUPBOX:
            return ROLE_SYSTEM_GROUPING;
          // Check boxes and three-state buttons end here, along with types not named above.
          default:
            return ROLE_SYSTEM_CHECKBUTTON;
        }
      case Kind::Static:
        return ROLE_SYSTEM_STATICTEXT;
      case Kind::Edit:
        return ROLE_SYSTEM_TEXT;
      case Kind::ListBox:
        return ROLE_SYSTEM_LIST;
      case Kind::ComboBox:
        return ROLE_SYSTEM_COMBOBOX;
      case Kind::Dialog:
        return ROLE_SYSTEM_DIALOG;
      case Kind::Other:
        break;
    }
    return ROLE_SYSTEM_CLIENT;
  }

  LONG State() const {
    LONG state = 0;
    if (!IsWindowEnabled(window_)) state |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(window_)) state |= STATE_SYSTEM_INVISIBLE;
    const Kind kind = KindOf(window_);
    // Labels never take the focus, so they leave before the focus bits are added.
    if (kind == Kind::Static) return state | STATE_SYSTEM_READONLY;
    state |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == window_) state |= STATE_SYSTEM_FOCUSED;
    // The messages below have a meaning only for buttons, so other classes must not be sent them.
    if (kind != Kind::Button) return state;
    const DWORD type = GetWindowLongW(window_, GWL_STYLE) & BS_TYPEMASK;
    const LRESULT check = SendMessageW(window_, BM_GETCHECK, 0, 0);
    if (check == BST_CHECKED) state |= STATE_SYSTEM_CHECKED;
    if (check == BST_INDETERMINATE) state |= STATE_SYSTEM_MIXED;
    // The button's state holds several bits, so the pushed one is picked out, whereas the check
    // value above is compared whole. An enabled, visible button that is checked and focused ends
    // with FOCUSABLE, FOCUSED and CHECKED.
    if (SendMessageW(window_, BM_GETSTATE, 0, 0) & BST_PUSHED) state |= STATE_SYSTEM_PRESSED;
    if (type == BS_DEFPUSHBUTTON) state |= STATE_SYSTEM_DEFAULT;
    return state;
  }

  RECT ScreenRect() const {
    RECT r{};
    if (objectId_ == OBJID_WINDOW) {
      GetWindowRect(window_, &r);
      return r;
    }
    GetClientRect(window_, &r);
    // The client rectangle starts at 0,0, and both corners are moved to the screen as two points.
    // A client area of 200 by 100 whose corner is at 50,80 becomes 50,80 to 250,180.
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  // Starts at 1 for whoever creates the object, who must release that reference or pass it on.
  std::atomic<ULONG> refs_{1};
  HWND window_;
  // Affects only the role and the rectangle; the other answers are the same for the window and its
  // client area.
  LONG objectId_;
};

}  // namespace

// The caller owns the one reference of the new object. Neither argument is checked here;
// CreateStdAccessibleObject does that before it calls.
IAccessible* NewStandardObject(HWND window, LONG objectId) {
  return new StandardObject(window, objectId);
}

}  // namespace oleacc
