/*
 * Exposes a dialog and its items to accessibility clients as a tree: the dialog's object is the
 * root, with one object below it per item. WM_GETOBJECT reaches the root, which resolves a child
 * id or object to an item and passes the question on, with the child replaced by "self". Items
 * over real windows relay to the window's own accessible object and fill gaps from a preceding
 * label; windowless ones answer from text, style and dialog code. Sideways moves come back to the
 * dialog, which alone knows the item order. Item objects are cached per dialog and must be
 * released before the items or windows they refer to are gone.
 */
#include "BxAccessibleItems.h"

#include <algorithm>

#include "BxDialog.h"
#include "DialogTemplate.h"
#include "WideString.h"
#include "win/Dialog.h"
#include "win/Modules.h"
#include "zidu/ModuleState.h"
#include "zidu/WinApp.h"

namespace {

// Looks an entry point up by name at run time and casts it to the caller's type. The cast checks
// nothing, so Proc has to match the real signature.
template <typename Proc>
Proc AccessibilityEntry(const char* name) {
  return reinterpret_cast<Proc>(AccessibilityLibraryEntry(name));
}

// The child argument that means "the object itself". It is a plain VT_I4, so nobody has to clear
// it.
VARIANT SelfId() {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// Overwrites without clearing, so a caller passes a VARIANT that holds nothing to release.
void SetSelf(VARIANT* out) {
  out->vt = VT_I4;
  out->lVal = CHILDID_SELF;
}

// The object as a VARIANT child, with a reference.
void SetObject(VARIANT* out, CBxAccessible* object) {
  // The receiver owns the reference and drops it with VariantClear.
  out->vt = VT_DISPATCH;
  out->pdispVal = object->ClientObject();
}

// The text as a label shows it: its first "&" marks the access key and is
// not shown.
std::u16string WithoutFirstAmpersand(std::u16string text) {
  // Only the first one goes: "Save &As" becomes "Save As", and "&Find && Go" becomes "Find && Go".
  const size_t amp = text.find(u'&');
  if (amp != std::u16string::npos) text.erase(amp, 1);
  return text;
}

// The character after the first "&"; 0 when there is none.
char16_t AccessKey(const std::u16string& text) {
  const size_t amp = text.find(u'&');
  // A trailing "&" has no character after it and counts as no key. "Save &As" gives 'A'.
  return amp != std::u16string::npos && amp + 1 < text.size() ? text[amp + 1] : 0;
}

bool Contains(const RECT& r, LONG x, LONG y) {
  // Right and bottom edges are outside, as usual for a RECT: with left 10 and right 20, x = 10 is
  // in and x = 20 is not. Touching items therefore never both claim a point.
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A push button reports one of two flags, depending on whether it is the default at the moment;
// either will do.
bool IsPushButton(LRESULT code) {
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The dialogs' objects, made on their first WM_GETOBJECT.
std::map<const CBxDialog*, std::unique_ptr<CBxDialogAccessible>>& DialogObjects() {
  // Built on first use. The map holds pointers, so a dialog's object keeps its address while other
  // entries come and go.
  static std::map<const CBxDialog*, std::unique_ptr<CBxDialogAccessible>> objects;
  return objects;
}

}  // namespace

// An item over a child window of the dialog; its object forwards to the
// window's own.
class CBxDialogAccessible::WindowItem final : public IBxAccessibleItem {
 public:
  // The object keeps a reference to this item, so the item must not move in memory; the dialog's
  // maps hold it by unique_ptr for that reason.
  WindowItem(HWND window, CBxDialogAccessible& dialog) : window_(window), object_(*this, dialog) {}

  UINT GetDlgCtrlID() override { return static_cast<UINT>(::GetDlgCtrlID(window_)); }
  HWND GetSafeHwnd() override { return window_; }
  LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    return ::SendMessageW(window_, message, wParam, lParam);
  }
  LONG GetWindowLong(int index) override { return ::GetWindowLongW(window_, index); }
  std::u16string GetWindowText() override {
    // The extra character is room for the terminator: a length of 5 gives a buffer of 6. The text
    // is then cut to what was really copied, since it may have changed between the two calls.
    const int length = ::GetWindowTextLengthW(window_);
    std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
    const int copied = ::GetWindowTextW(window_, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
  }
  void GetWindowRect(RECT* rect) override { ::GetWindowRect(window_, rect); }
  BOOL IsWindowVisible() override { return ::IsWindowVisible(window_); }
  // Help for an item with a window is answered by the window's own object, so no id is needed
  // here.
  DWORD GetContextHelpId() override { return 0; }
  bool IsButtonClass() override {
    // A longer class name is cut to 15 characters, which still cannot equal "button". Class names
    // ignore case, hence the lowering of A to Z below.
    WCHAR name[16] = {};
    const int length = ::GetClassNameW(window_, name, 16);
    std::u16string text(name, static_cast<size_t>(std::max(length, 0)));
    for (char16_t& c : text)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return text == u"button";
  }
  // Exact match only: focus in a child of this window, such as the edit inside a combo box, does
  // not count.
  bool HasFocus() override { return ::GetFocus() == window_; }
  void SetFocus() override { ::SetFocus(window_); }
  CBxAccessible* GetAccessible() override {
    // Initialised on first request, so listing the items alone sets up no accessible objects.
    if (!object_.IsInitialised()) object_.Init(window_, OBJID_CLIENT);
    return &object_;
  }

 private:
  // Borrowed: the dialog's window tree owns it, and it may be destroyed while this item still
  // exists. WindowObject checks it before use.
  HWND window_;
  CBxWindowItemAccessible object_;
};

// A windowless item of the dialog; its object answers from the item's
// text, style and dialog code.
class CBxDialogAccessible::WindowlessItem final : public IBxAccessibleItem {
 public:
  // As with window items, the object refers back to this item, which must stay at its address.
  WindowlessItem(CBxDlgItem& item, CBxDialogAccessible& dialog)
      : item_(item), object_(*this, dialog) {}

  UINT GetDlgCtrlID() override { return item_.GetDlgCtrlID(); }
  // Null tells callers such as get_accFocus that there is no window to compare with.
  HWND GetSafeHwnd() override { return nullptr; }
  LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    return item_.SendMessage(message, wParam, lParam);
  }
  LONG GetWindowLong(int index) override { return item_.GetWindowLong(index); }
  std::u16string GetWindowText() override { return item_.GetWindowText(); }
  void GetWindowRect(RECT* rect) override { item_.GetWindowRect(rect); }
  BOOL IsWindowVisible() override { return item_.IsWindowVisible(); }
  DWORD GetContextHelpId() override { return item_.GetContextHelpId(); }
  bool IsButtonClass() override { return dynamic_cast<CBxWindowlessButton*>(&item_) != nullptr; }
  // Windows only knows that the dialog window has the focus; which windowless item holds it is
  // tracked by the framework.
  bool HasFocus() override { return BxFocusItem() == &item_; }
  void SetFocus() override { item_.SetFocus(); }
  CBxAccessible* GetAccessible() override {
    // Initialised without a window, so the questions have to be answered by the overrides that
    // read the item.
    if (!object_.IsInitialised()) object_.Init(nullptr, OBJID_CLIENT);
    return &object_;
  }

 private:
  // Not owned. BxAccessibleItemGone has to run before the item is destroyed, or this reference
  // dangles.
  CBxDlgItem& item_;
  CBxWindowlessItemAccessible object_;
};

// Finds the dialog's object, or makes it. The index operator inserts an empty pointer for a new
// dialog, which the next line fills.
CBxDialogAccessible& BxDialogAccessibleOf(CBxDialog& dialog) {
  std::unique_ptr<CBxDialogAccessible>& object = DialogObjects()[&dialog];
  if (!object) object = std::make_unique<CBxDialogAccessible>(dialog);
  return *object;
}

LRESULT BxDialogGetObject(CBxDialog& dialog, WPARAM wParam, LPARAM lParam) {
  // Object ids are negative 32-bit numbers. Casting to LONG makes the test hold whether lParam
  // arrived sign-extended or zero-extended on 64-bit. Returning 0 means the request is not
  // answered here.
  if (static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
  return BxDialogAccessibleOf(dialog).AnswerGetObject(dialog.GetSafeHwnd(), wParam, lParam);
}

// Tells clients that the dialog's window and windowless items are gone, then cuts the object off
// from them. The events come first because they still need the window handle.
void BxDialogWindowGone(CBxDialog& dialog) {
  HWND window = dialog.GetSafeHwnd();
  // Windowless items have no window whose end a client would see.
  for (CBxDlgItem* item : dialog.Items()) {
    // The item's id serves as the child id in the event. Id 0 equals CHILDID_SELF and would
    // announce the end of the dialog itself, so such items are left out.
    if (item->IsWindowless() && item->Id() != 0)
      RaiseWinEventIfEnabled(EVENT_OBJECT_DESTROY, window, OBJID_CLIENT,
                             static_cast<LONG>(item->Id()));
  }
  // Only a dialog that is itself a child window gets an event of its own here.
  if (window && (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
    RaiseWinEventIfEnabled(EVENT_OBJECT_DESTROY, window, OBJID_CLIENT, CHILDID_SELF);
  // The object stays with the dialog, as a client may still hold it; the
  // next window of the dialog initialises it afresh.
  auto found = DialogObjects().find(&dialog);
  // A lookup with find, not the index operator, so a dialog no client ever asked about does not
  // get an object at its end.
  if (found == DialogObjects().end()) return;
  // Disconnect before the items go, so the dialog's object stops standing for the window before
  // its children are deleted.
  found->second->Disconnect();
  found->second->ReleaseItems();
}

// To be called while the item is still alive, for an item removed from a dialog that lives on.
// Does nothing if no client has asked about the dialog.
void BxAccessibleItemGone(CBxDialog& dialog, CBxDlgItem& item) {
  auto found = DialogObjects().find(&dialog);
  if (found != DialogObjects().end()) found->second->ReleaseItem(item);
}

CBxDialogAccessible::CBxDialogAccessible(CBxDialog& dialog) : dialog_(dialog) {}

CBxDialogAccessible::~CBxDialogAccessible() = default;

// Deletes the cached items with their accessible objects. Pointers obtained from Items() earlier
// are invalid afterwards.
void CBxDialogAccessible::ReleaseItems() {
  windowItems_.clear();
  windowlessItems_.clear();
}

// Only windowless items are keyed by the dialog item; window items are keyed by handle and stay
// until ReleaseItems. An unknown item is ignored.
void CBxDialogAccessible::ReleaseItem(CBxDlgItem& item) { windowlessItems_.erase(&item); }

HWND CBxDialogAccessible::Window() const { return dialog_.GetSafeHwnd(); }

// Wraps the dialog's items in their own order and number, with null for one that has no window.
// ObjectOfItem relies on equal positions in both lists. Wrappers are made once and reused, so
// their addresses can be compared between calls; the dialog's object keeps ownership.
std::vector<IBxAccessibleItem*> CBxDialogAccessible::Items() {
  std::vector<IBxAccessibleItem*> items;
  for (CBxDlgItem* info : dialog_.Items()) {
    HWND window = info->GetSafeHwnd();
    // Tested before the handle, because a windowless item must not be taken for one whose window
    // is missing.
    if (info->IsWindowless()) {
      std::unique_ptr<WindowlessItem>& item = windowlessItems_[info];
      if (!item) item = std::make_unique<WindowlessItem>(*info, *this);
      items.push_back(item.get());
      continue;
    }
    // An item whose window was never found has nothing to show.
    if (!window) {
      items.push_back(nullptr);
      continue;
    }
    // Keyed by handle, so an item that gets a new window also gets a new wrapper.
    std::unique_ptr<WindowItem>& item = windowItems_[window];
    if (!item) item = std::make_unique<WindowItem>(window, *this);
    items.push_back(item.get());
  }
  return items;
}

// Accepts both ways a client can name a child: by control id or by the object it was given.
// CHILDID_SELF gives null, so callers deal with "self" first.
IBxAccessibleItem* CBxDialogAccessible::ItemOfChild(const VARIANT& child) {
  if (child.vt == VT_I4 && child.lVal != CHILDID_SELF) {
    // With duplicate ids the first item in order wins. Both sides compare as unsigned, so a child
    // id of -1 matches a control id of -1.
    for (IBxAccessibleItem* item : Items())
      if (item && item->GetDlgCtrlID() == static_cast<UINT>(child.lVal)) return item;
  }
  if (child.vt == VT_DISPATCH && child.pdispVal) {
    // Translates the client's pointer back to the object behind it. Comparing with the items'
    // objects then confirms that it belongs to this dialog and not to another one.
    CBxAccessible* named = CBxAccessible::FromClientObject(child.pdispVal);
    for (IBxAccessibleItem* item : Items()) {
      CBxAccessible* object = item ? item->GetAccessible() : nullptr;
      if (object && object == named) return item;
    }
  }
  return nullptr;
}

// True for the dialog window and any descendant. GetFocus sees only the calling thread's windows,
// so focus in another thread counts as outside.
bool CBxDialogAccessible::HasFocusInside() const {
  HWND focus = ::GetFocus();
  return focus && (focus == Window() || ::IsChild(Window(), focus));
}

// Runs the call on the child's own object, passing "self" as the child: id 1005 means something to
// the dialog, but the item's object knows itself only as CHILDID_SELF. An unknown child gives
// E_INVALIDARG.
template <typename Call>
HRESULT CBxDialogAccessible::ForChild(const VARIANT& child, Call call) {
  CBxAccessible* object = ChildObject(child);
  return object ? call(*object, SelfId()) : E_INVALIDARG;
}

CBxAccessible* CBxDialogAccessible::ChildObject(const VARIANT& child) {
  IBxAccessibleItem* item = ItemOfChild(child);
  return item ? item->GetAccessible() : nullptr;
}

BOOL CBxDialogAccessible::IsValidChild(const VARIANT& child) {
  return IsSelfChildId(child) || ItemOfChild(child) != nullptr;
}

// The base answer for the dialog itself. It bypasses get_accRole, which asks the dialog, so the
// dialog can use this without calling itself in a circle.
HRESULT CBxDialogAccessible::DefaultRole(VARIANT* role) {
  return CBxAccessible::get_accRole(SelfId(), role);
}

// The counterpart for accSelect, which likewise hands "self" to the dialog.
HRESULT CBxDialogAccessible::DefaultSelect(LONG flags, VARIANT child) {
  return CBxAccessible::accSelect(flags, child);
}

CBxAccessible* CBxDialogAccessible::ObjectOfItem(CBxDlgItem* item) {
  if (!item) return nullptr;
  const std::vector<CBxDlgItem*> infos = dialog_.Items();
  const std::vector<IBxAccessibleItem*> items = Items();
  // Pairs the two lists by position. A matching item without a window ends the search with null.
  for (size_t i = 0; i < infos.size() && i < items.size(); ++i)
    if (infos[i] == item) return items[i] ? items[i]->GetAccessible() : nullptr;
  return nullptr;
}

// Goes through the dialog item that belongs to the handle; a window without one has no object
// here.
CBxAccessible* CBxDialogAccessible::ObjectOfWindow(HWND window) {
  return window ? ObjectOfItem(CBxDlgItemWindow::FromHandle(window)) : nullptr;
}

// Adds child enumeration to the base interfaces. The list is a snapshot: items added later do not
// appear in an enumerator already handed out.
HRESULT CBxDialogAccessible::QueryInterface(REFIID iid, void** object) {
  if (!object || iid != IID_IEnumVARIANT) return CBxAccessible::QueryInterface(iid, object);
  *object = nullptr;
  std::vector<VARIANT> children;
  for (IBxAccessibleItem* item : Items()) {
    CBxAccessible* itemObject = item ? item->GetAccessible() : nullptr;
    // One item without an object fails the whole request, so the references collected so far must
    // be released first.
    if (!itemObject) {
      for (VARIANT& v : children) VariantClear(&v);
      return E_INVALIDARG;
    }
    VARIANT v;
    VariantInit(&v);
    const UINT id = item->GetDlgCtrlID();
    // Id 0 would read as CHILDID_SELF, so such a child is given as an object. So is one with
    // kExtrasResourceType as its id. The rest go by number, which get_accChild resolves again.
    if (id == 0 || id == kExtrasResourceType) {
      SetObject(&v, itemObject);
    } else {
      v.vt = VT_I4;
      v.lVal = static_cast<LONG>(id);
    }
    // Copies the bits only, so any reference in v now belongs to the list and v must not be
    // cleared.
    children.push_back(v);
  }
  *object = CBxVariantEnum::Create(std::move(children));
  return S_OK;
}

// Counts the dialog's items directly: no wrappers are made, and items without a window are
// included.
HRESULT CBxDialogAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = static_cast<LONG>(dialog_.Items().size());
  return S_OK;
}

HRESULT CBxDialogAccessible::get_accChild(VARIANT child, IDispatch** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  if (IsSelfChildId(child)) return CBxAccessible::get_accChild(child, object);
  // The caller receives its own reference to the item's object and releases it.
  CBxAccessible* itemObject = ChildObject(child);
  if (!itemObject) return E_INVALIDARG;
  *object = itemObject->ClientObject();
  return S_OK;
}

// The pattern of the text queries below: clear the result first so that a failure leaves null, let
// the base answer for the dialog, and send anything else to the item's object.
HRESULT CBxDialogAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (IsSelfChildId(child)) return CBxAccessible::get_accName(child, name);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.get_accName(self, name);
  });
}

HRESULT CBxDialogAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  if (IsSelfChildId(child)) return CBxAccessible::get_accValue(child, value);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.get_accValue(self, value);
  });
}

HRESULT CBxDialogAccessible::get_accDescription(VARIANT child, BSTR* description) {
  if (!description) return E_INVALIDARG;
  *description = nullptr;
  if (IsSelfChildId(child)) return CBxAccessible::get_accDescription(child, description);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.get_accDescription(self, description);
  });
}

// The dialog decides its own role and gets this object along, so it can fall back on DefaultRole.
HRESULT CBxDialogAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (IsSelfChildId(child)) return dialog_.AccGetRole(*this, role);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.get_accRole(self, role);
  });
}

HRESULT CBxDialogAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  // An item reports its own state; the bits below describe the dialog only.
  if (!IsSelfChildId(child)) {
    CBxAccessible* object = ChildObject(child);
    return object ? object->get_accState(SelfId(), state) : E_INVALIDARG;
  }
  // A disabled dialog is unavailable and not focusable, never both.
  LONG bits = ::IsWindowEnabled(Window()) ? STATE_SYSTEM_FOCUSABLE : STATE_SYSTEM_UNAVAILABLE;
  // A focused windowless item leaves the real focus on the dialog window. The dialog counts as
  // focused only if no item claims the focus; it then reports FOCUSABLE and FOCUSED, 0x100004.
  if (::GetFocus() == Window()) {
    const std::vector<IBxAccessibleItem*> items = Items();
    if (std::none_of(items.begin(), items.end(),
                     [](IBxAccessibleItem* item) { return item && item->HasFocus(); }))
      bits |= STATE_SYSTEM_FOCUSED;
  }
  state->vt = VT_I4;
  state->lVal = bits;
  return S_OK;
}

HRESULT CBxDialogAccessible::get_accHelp(VARIANT child, BSTR* help) {
  if (!help) return E_INVALIDARG;
  *help = nullptr;
  if (IsSelfChildId(child)) return CBxAccessible::get_accHelp(child, help);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.get_accHelp(self, help);
  });
}

HRESULT CBxDialogAccessible::get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) {
  if (!helpFile || !topic) return E_INVALIDARG;
  *helpFile = nullptr;
  *topic = 0;
  if (!IsSelfChildId(child)) {
    CBxAccessible* object = ChildObject(child);
    return object ? object->get_accHelpTopic(helpFile, SelfId(), topic) : E_INVALIDARG;
  }
  const HRESULT hr = CBxAccessible::get_accHelpTopic(helpFile, child, topic);
  // The base marks a missing topic with -1 while still succeeding; clients are told S_FALSE
  // instead.
  return hr == S_OK && *topic == -1 ? S_FALSE : hr;
}

HRESULT CBxDialogAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (!shortcut) return E_INVALIDARG;
  *shortcut = nullptr;
  if (IsSelfChildId(child)) return CBxAccessible::get_accKeyboardShortcut(child, shortcut);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.get_accKeyboardShortcut(self, shortcut);
  });
}

HRESULT CBxDialogAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (IsSelfChildId(child)) return CBxAccessible::get_accDefaultAction(child, action);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.get_accDefaultAction(self, action);
  });
}

// Looks for a focused item first and falls back on the dialog itself. If the focus is elsewhere
// the result stays VT_EMPTY, still with S_OK.
HRESULT CBxDialogAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  for (IBxAccessibleItem* item : Items()) {
    if (!item || !item->HasFocus()) continue;
    HWND window = item->GetSafeHwnd();
    if (window && ::GetFocus() != window) continue;
    CBxAccessible* object = item->GetAccessible();
    // The focused item cannot be named, so the dialog answers if its window has the focus.
    if (!object) break;
    SetObject(focus, object);
    return S_OK;
  }
  if (::GetFocus() == Window()) SetSelf(focus);
  return S_OK;
}

HRESULT CBxDialogAccessible::accSelect(LONG flags, VARIANT child) {
  // SELFLAG_VALID is the union of the defined flags, 0x1F, so 31 passes this check and 32 does
  // not.
  if (flags < 0 || flags > SELFLAG_VALID) return E_INVALIDARG;
  if (IsSelfChildId(child)) return dialog_.AccSelect(*this, flags, child);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.accSelect(flags, self);
  });
}

HRESULT CBxDialogAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                         VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (IsSelfChildId(child)) return CBxAccessible::accLocation(left, top, width, height, child);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.accLocation(left, top, width, height, self);
  });
}

HRESULT CBxDialogAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  // Directions run from NAVDIR_UP (1) to NAVDIR_LASTCHILD (8), so 0 and 9 are refused before the
  // dialog sees them.
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  return dialog_.AccNavigate(*this, direction, start, end);
}

// The standard navigation, which the dialog can use from its AccNavigate. It repeats the checks
// because it can be called directly.
HRESULT CBxDialogAccessible::DefaultNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsSelfChildId(start)) {
    CBxAccessible* object = ChildObject(start);
    return object ? object->accNavigate(direction, SelfId(), end) : E_INVALIDARG;
  }
  // The dialog does not know its own siblings in tab order, so there is nothing to move to. The
  // four arrow directions go to the base.
  if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) return S_FALSE;
  if (direction != NAVDIR_FIRSTCHILD && direction != NAVDIR_LASTCHILD)
    return CBxAccessible::accNavigate(direction, start, end);
  std::vector<IBxAccessibleItem*> items = Items();
  // Reversing lets one loop serve both ends: the first visible item found is then the last one.
  if (direction == NAVDIR_LASTCHILD) std::reverse(items.begin(), items.end());
  for (IBxAccessibleItem* item : items) {
    if (!item || !item->IsWindowVisible()) continue;
    CBxAccessible* object = item->GetAccessible();
    if (!object) continue;
    SetObject(end, object);
    return S_OK;
  }
  return S_FALSE;
}

// Works in screen coordinates: the client area is mapped as two points, top left and bottom right.
// A point on the caption or frame lies outside and gives S_FALSE.
HRESULT CBxDialogAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  RECT client{};
  ::GetClientRect(Window(), &client);
  ::MapWindowPoints(Window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  if (!Contains(client, x, y)) return S_FALSE;
  // Items that let the mouse through come last: what lies under them wins.
  const std::vector<IBxAccessibleItem*> items = Items();
  // The first pass skips transparent items, the second takes any. If a transparent group box is
  // listed before the check box it surrounds, a point on the check box finds the check box, and
  // one beside it finds the group box. Within a pass, item order decides.
  for (bool skipTransparent : {true, false}) {
    for (IBxAccessibleItem* item : items) {
      if (!item || !item->IsWindowVisible()) continue;
      if (skipTransparent && (item->GetWindowLong(GWL_EXSTYLE) & WS_EX_TRANSPARENT)) continue;
      RECT r{};
      item->GetWindowRect(&r);
      CBxAccessible* object = Contains(r, x, y) ? item->GetAccessible() : nullptr;
      if (!object) continue;
      SetObject(child, object);
      return S_OK;
    }
  }
  // Inside the client area but on no item: the dialog itself is hit.
  SetSelf(child);
  return S_OK;
}

HRESULT CBxDialogAccessible::accDoDefaultAction(VARIANT child) {
  if (IsSelfChildId(child)) return CBxAccessible::accDoDefaultAction(child);
  return ForChild(child, [&](CBxAccessible& target, const VARIANT& self) {
    return target.accDoDefaultAction(self);
  });
}

// Moves from one item to a neighbour on behalf of the item objects. The start is found by address,
// which works because Items() returns the same wrappers each time. The caller initialises end; it
// is left alone when there is no target.
HRESULT CBxDialogAccessible::NavigateFrom(IBxAccessibleItem& from, LONG direction, VARIANT* end) {
  const std::vector<IBxAccessibleItem*> items = Items();
  const auto at = std::find(items.begin(), items.end(), &from);
  if (at == items.end()) return S_FALSE;
  const size_t index = static_cast<size_t>(at - items.begin());
  // WS_GROUP marks the first item of a group. The item must not be null.
  const auto startsGroup = [](IBxAccessibleItem* item) {
    return (item->GetWindowLong(GWL_STYLE) & WS_GROUP) != 0;
  };
  const auto usable = [](IBxAccessibleItem* item) {
    return item && item->IsWindowVisible() && !(item->GetWindowLong(GWL_STYLE) & WS_DISABLED);
  };
  IBxAccessibleItem* target = nullptr;
  switch (direction) {
    case NAVDIR_UP:
    case NAVDIR_LEFT:
      // Arrows stay within a group and do not wrap. Given A, B, C and D, where A and D start
      // groups, up from C gives B, up from A gives nothing, and down from C stops because D starts
      // the next group. Hidden or disabled neighbours are not skipped.
      if (index > 0 && !startsGroup(&from)) target = items[index - 1];
      break;
    case NAVDIR_DOWN:
    case NAVDIR_RIGHT:
      if (index + 1 < items.size() && items[index + 1] && !startsGroup(items[index + 1]))
        target = items[index + 1];
      break;
    case NAVDIR_NEXT:
      // Next and previous ignore groups but pass over missing, hidden and disabled items. They
      // stop at the ends of the list.
      for (size_t i = index + 1; i < items.size() && !target; ++i)
        if (usable(items[i])) target = items[i];
      break;
    case NAVDIR_PREVIOUS:
      // The decrement happens in the test, so the unsigned index never drops below 0 inside the
      // body: from index 2 it visits 1 and 0, from 0 none.
      for (size_t i = index; i-- > 0 && !target;)
        if (usable(items[i])) target = items[i];
      break;
    default:
      break;
  }
  CBxAccessible* object = target ? target->GetAccessible() : nullptr;
  if (!object) return S_FALSE;
  SetObject(end, object);
  return S_OK;
}

CBxWindowItemAccessible::CBxWindowItemAccessible(IBxAccessibleItem& item,
                                                 CBxDialogAccessible& dialog)
    : item_(item), dialog_(dialog) {}

// Fetches the window's object for this one call and releases it afterwards, so nothing is held on
// a window that may vanish between calls. Without an object the call is not made and the reason is
// returned.
template <typename Call>
HRESULT CBxWindowItemAccessible::Forward(Call call) {
  HRESULT hr = S_OK;
  IAccessible* windowObject = WindowObject(&hr);
  if (!windowObject) return hr;
  hr = call(*windowObject);
  windowObject->Release();
  return hr;
}

// Returns the window's own accessible object with a reference the caller must release, or null
// with a failure code in result.
IAccessible* CBxWindowItemAccessible::WindowObject(HRESULT* result) {
  HWND window = item_.GetSafeHwnd();
  // Null when the library or the function is not available; this is then treated like a missing
  // window.
  auto fromWindow =
      AccessibilityEntry<AccessibleObjectFromWindowProc>("AccessibleObjectFromWindow");
  IAccessible* object = nullptr;
  if (!window || !::IsWindow(window) || !fromWindow) {
    *result = E_HANDLE;
    return nullptr;
  }
  *result = fromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                       reinterpret_cast<void**>(&object));
  if (FAILED(*result)) object = nullptr;
  // Success without an object becomes a failure, so callers can return the code as it is whenever
  // they get null.
  if (!object && SUCCEEDED(*result)) *result = E_HANDLE;
  return object;
}

HRESULT CBxWindowItemAccessible::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_INVALIDARG;
  // These must lead to this wrapper, or the client would slip past the parent, name and navigation
  // answers given here. Other interfaces, such as IEnumVARIANT, come from the window's object.
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible)
    return CBxAccessible::QueryInterface(iid, object);
  *object = nullptr;
  HRESULT hr = S_OK;
  IAccessible* windowObject = WindowObject(&hr);
  if (!windowObject) return hr;
  hr = windowObject->QueryInterface(iid, object);
  // The interface just obtained carries its own reference, so it outlives this release.
  windowObject->Release();
  return hr;
}

// The dialog's object, not the parent the window would name, so that walking up from an item
// reaches the tree it came from.
HRESULT CBxWindowItemAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = dialog_.ClientObject();
  return S_OK;
}

HRESULT CBxWindowItemAccessible::get_accChildCount(LONG* count) {
  return Forward([&](IAccessible& target) { return target.get_accChildCount(count); });
}

HRESULT CBxWindowItemAccessible::get_accChild(VARIANT child, IDispatch** object) {
  return Forward([&](IAccessible& target) { return target.get_accChild(child, object); });
}

// Finds the text that labels a control without a name: the item directly before it, if that
// reports itself as static. The first item has none. The outputs are set only on true.
bool CBxWindowItemAccessible::LabelBefore(std::u16string* text, bool* noPrefix) {
  const std::vector<IBxAccessibleItem*> items = dialog_.Items();
  const auto at = std::find(items.begin(), items.end(), &item_);
  if (at == items.begin() || at == items.end()) return false;
  IBxAccessibleItem* label = *(at - 1);
  if (!label || !(label->SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) return false;
  *text = label->GetWindowText();
  *noPrefix = (label->GetWindowLong(GWL_STYLE) & SS_NOPREFIX) != 0;
  return true;
}

// The window's own name comes first. Only if it has none, and only for the window itself, does the
// label step in: "&Name:" in front of an edit gives "Name:". E_INVALIDARG is passed on, as the
// question itself was wrong.
HRESULT CBxWindowItemAccessible::get_accName(VARIANT child, BSTR* name) {
  HRESULT hr = S_OK;
  IAccessible* object = WindowObject(&hr);
  if (!object) return hr;
  hr = object->get_accName(child, name);
  object->Release();
  if (hr == S_OK || hr == E_INVALIDARG || !IsSelfChildId(child)) return hr;
  std::u16string text;
  bool noPrefix = false;
  if (!LabelBefore(&text, &noPrefix)) return hr;
  // The window's object may have left a string despite not returning S_OK; it is freed before
  // being replaced.
  if (*name) SysFreeString(*name);
  *name = nullptr;
  const HRESULT answered = BxAnswerText(noPrefix ? text : WithoutFirstAmpersand(text), name);
  // If the label gives no usable text either, the window's original result stands.
  return answered == S_OK ? S_OK : hr;
}

HRESULT CBxWindowItemAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  HRESULT hr = S_OK;
  IAccessible* object = WindowObject(&hr);
  if (!object) return hr;
  hr = object->get_accKeyboardShortcut(child, shortcut);
  object->Release();
  if (hr == S_OK || hr == E_INVALIDARG || !IsSelfChildId(child)) return hr;
  std::u16string text;
  bool noPrefix = false;
  // With SS_NOPREFIX an "&" is ordinary text, so it names no key.
  if (!LabelBefore(&text, &noPrefix) || noPrefix) return hr;
  const char16_t key = AccessKey(text);
  if (!key) return hr;
  if (*shortcut) SysFreeString(*shortcut);
  *shortcut = nullptr;
  // The label's key moves the focus to the control after it, so it is the control's shortcut too:
  // "&Name:" gives "Alt+N".
  return BxAnswerText(std::u16string(u"Alt+") + key, shortcut);
}

HRESULT CBxWindowItemAccessible::get_accValue(VARIANT child, BSTR* value) {
  // The child is passed on unchanged, here and in the forwards below: it may name a part inside
  // the control, such as a list entry, which only the window's object can resolve.
  return Forward([&](IAccessible& target) { return target.get_accValue(child, value); });
}

HRESULT CBxWindowItemAccessible::get_accDescription(VARIANT child, BSTR* description) {
  return Forward(
      [&](IAccessible& target) { return target.get_accDescription(child, description); });
}

HRESULT CBxWindowItemAccessible::get_accRole(VARIANT child, VARIANT* role) {
  return Forward([&](IAccessible& target) { return target.get_accRole(child, role); });
}

HRESULT CBxWindowItemAccessible::get_accState(VARIANT child, VARIANT* state) {
  return Forward([&](IAccessible& target) { return target.get_accState(child, state); });
}

HRESULT CBxWindowItemAccessible::get_accHelp(VARIANT child, BSTR* help) {
  return Forward([&](IAccessible& target) { return target.get_accHelp(child, help); });
}

HRESULT CBxWindowItemAccessible::get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) {
  return Forward(
      [&](IAccessible& target) { return target.get_accHelpTopic(helpFile, child, topic); });
}

HRESULT CBxWindowItemAccessible::get_accFocus(VARIANT* focus) {
  // The answer may be a part of the control, numbered by the window's object.
  return Forward([&](IAccessible& target) { return target.get_accFocus(focus); });
}

HRESULT CBxWindowItemAccessible::get_accSelection(VARIANT* selection) {
  return Forward([&](IAccessible& target) { return target.get_accSelection(selection); });
}

HRESULT CBxWindowItemAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  return Forward([&](IAccessible& target) { return target.get_accDefaultAction(child, action); });
}

HRESULT CBxWindowItemAccessible::accSelect(LONG flags, VARIANT child) {
  return Forward([&](IAccessible& target) { return target.accSelect(flags, child); });
}

HRESULT CBxWindowItemAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                             VARIANT child) {
  return Forward(
      [&](IAccessible& target) { return target.accLocation(left, top, width, height, child); });
}

// Splits navigation in two: moves inside the control belong to the window's object, moves from the
// control to its neighbours belong to the dialog.
HRESULT CBxWindowItemAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  HRESULT hr = S_OK;
  IAccessible* object = WindowObject(&hr);
  if (!object) return hr;
  VARIANT role;
  VariantInit(&role);
  // Tab controls handle every direction themselves, so the role is asked first. A failed role
  // query counts as no tab.
  const bool tabs = IsSelfChildId(start) && SUCCEEDED(object->get_accRole(SelfId(), &role)) &&
                    role.vt == VT_I4 &&
                    (role.lVal == ROLE_SYSTEM_PAGETAB || role.lVal == ROLE_SYSTEM_PAGETABLIST);
  VariantClear(&role);
  if (!IsSelfChildId(start) || tabs || direction == NAVDIR_FIRSTCHILD ||
      direction == NAVDIR_LASTCHILD) {
    hr = object->accNavigate(direction, start, end);
    object->Release();
    return hr;
  }
  // No longer needed: the dialog finds the neighbour from its item order.
  object->Release();
  VariantInit(end);
  return dialog_.NavigateFrom(item_, direction, end);
}

HRESULT CBxWindowItemAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  return Forward([&](IAccessible& target) { return target.accHitTest(x, y, child); });
}

HRESULT CBxWindowItemAccessible::accDoDefaultAction(VARIANT child) {
  return Forward([&](IAccessible& target) { return target.accDoDefaultAction(child); });
}

HRESULT CBxWindowItemAccessible::put_accName(VARIANT child, BSTR name) {
  return Forward([&](IAccessible& target) { return target.put_accName(child, name); });
}

HRESULT CBxWindowItemAccessible::put_accValue(VARIANT child, BSTR value) {
  return Forward([&](IAccessible& target) { return target.put_accValue(child, value); });
}

CBxWindowlessItemAccessible::CBxWindowlessItemAccessible(IBxAccessibleItem& item,
                                                         CBxDialogAccessible& dialog)
    : item_(item), dialog_(dialog) {}

HRESULT CBxWindowlessItemAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = dialog_.ClientObject();
  return S_OK;
}

// A windowless item is a leaf, so first and last child also find nothing in accNavigate.
HRESULT CBxWindowlessItemAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = 0;
  return S_OK;
}

HRESULT CBxWindowlessItemAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  const std::u16string text = item_.GetWindowText();
  // With SS_NOPREFIX the "&" is shown and thus part of the name; otherwise the first one is
  // dropped.
  return BxAnswerText(
      item_.GetWindowLong(GWL_STYLE) & SS_NOPREFIX ? text : WithoutFirstAmpersand(text), name);
}

HRESULT CBxWindowlessItemAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (!shortcut) return E_INVALIDARG;
  *shortcut = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (item_.GetWindowLong(GWL_STYLE) & SS_NOPREFIX) return S_FALSE;
  const char16_t key = AccessKey(item_.GetWindowText());
  // "&Close" gives "Alt+C"; a text without an access key gives S_FALSE and a null string.
  return key ? BxAnswerText(std::u16string(u"Alt+") + key, shortcut) : S_FALSE;
}

HRESULT CBxWindowlessItemAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  // The role follows from the item's dialog code. DLGC_BUTTON with a push button flag is a push
  // button, with DLGC_RADIOBUTTON a radio button, and with neither a check box.
  const LRESULT code = item_.SendMessage(WM_GETDLGCODE, 0, 0);
  LONG value = 0;
  if (code & DLGC_BUTTON) {
    value = IsPushButton(code)               ? ROLE_SYSTEM_PUSHBUTTON
            : (code & DLGC_RADIOBUTTON) != 0 ? ROLE_SYSTEM_RADIOBUTTON
                                             : ROLE_SYSTEM_CHECKBUTTON;
  } else if (code & DLGC_STATIC) {
    // A group box is a button that reports itself as static, so the class tells it from plain
    // text.
    value = item_.IsButtonClass() ? ROLE_SYSTEM_GROUPING : ROLE_SYSTEM_STATICTEXT;
  } else {
    // Neither button nor static: the role stays VT_EMPTY.
    return S_FALSE;
  }
  role->vt = VT_I4;
  role->lVal = value;
  return S_OK;
}

HRESULT CBxWindowlessItemAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  LONG bits = 0;
  // The bits are worked out only while the focus is in the dialog; otherwise the state is 0.
  if (dialog_.HasFocusInside()) {
    const LRESULT code = item_.SendMessage(WM_GETDLGCODE, 0, 0);
    if (item_.GetWindowLong(GWL_STYLE) & WS_DISABLED) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (code & DLGC_STATIC) bits |= STATE_SYSTEM_READONLY;
    if (code & DLGC_BUTTON) {
      bits |= STATE_SYSTEM_FOCUSABLE;
      if (item_.HasFocus()) bits |= STATE_SYSTEM_FOCUSED;
      const LRESULT button = item_.SendMessage(BM_GETSTATE, 0, 0);
      if (button & BST_PUSHED) bits |= STATE_SYSTEM_PRESSED;
      if (code & DLGC_DEFPUSHBUTTON) bits |= STATE_SYSTEM_DEFAULT;
      // Push buttons have no check mark. A checked radio button with the focus ends up as
      // FOCUSABLE, FOCUSED and CHECKED, 0x100014.
      if (!IsPushButton(code)) {
        const LRESULT check = item_.SendMessage(BM_GETCHECK, 0, 0);
        if (check == BST_CHECKED) bits |= STATE_SYSTEM_CHECKED;
        // Only check boxes have a third state.
        if (check == BST_INDETERMINATE && !(code & DLGC_RADIOBUTTON)) bits |= STATE_SYSTEM_MIXED;
      }
    }
  }
  state->vt = VT_I4;
  state->lVal = bits;
  return S_OK;
}

HRESULT CBxWindowlessItemAccessible::get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) {
  if (!helpFile || !topic) return E_INVALIDARG;
  *helpFile = nullptr;
  *topic = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  const DWORD id = item_.GetContextHelpId();
  if (id == 0) return S_FALSE;
  CWinApp* app = AfxGetApp();
  // Without an application or a help path the file name is empty, but the topic is still returned.
  // The caller frees the string.
  const LPCWSTR path = app ? app->m_pszHelpFilePath : nullptr;
  *helpFile = SysAllocString(path ? path : u"");
  *topic = static_cast<LONG>(id);
  return S_OK;
}

HRESULT CBxWindowlessItemAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  // Without the focus the result stays VT_EMPTY, with S_OK.
  if (item_.HasFocus()) SetSelf(focus);
  return S_OK;
}

HRESULT CBxWindowlessItemAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  const LRESULT code = item_.SendMessage(WM_GETDLGCODE, 0, 0);
  if (!(code & DLGC_BUTTON)) return S_FALSE;
  // The starting value is what a radio button keeps; the branches below replace it for the other
  // kinds.
  UINT id = kActionSelect;
  if (IsPushButton(code)) {
    id = kActionPress;
  } else if (!(code & DLGC_RADIOBUTTON)) {
    // The wording follows what a click would do to the box: unchecked gives kActionToggle, checked
    // kActionUncheck, and indeterminate kActionSelect.
    const LRESULT check = item_.SendMessage(BM_GETCHECK, 0, 0);
    id = check == BST_UNCHECKED ? kActionToggle
         : check == BST_CHECKED ? kActionUncheck
                                : kActionSelect;
  }
  CBxWString text;
  // The action text is a string resource; if it cannot be loaded, the item reports no action.
  if (!text.LoadString(id)) return S_FALSE;
  return BxAnswerText(text.str(), action);
}

HRESULT CBxWindowlessItemAccessible::accSelect(LONG flags, VARIANT child) {
  if (flags < 0 || flags > SELFLAG_VALID) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  // Taking the focus is the only selection supported, and not combined with other flags. It is
  // refused while the focus is outside the dialog, so a client cannot pull it away from another
  // window this way.
  if (flags != SELFLAG_TAKEFOCUS || !dialog_.HasFocusInside()) return S_FALSE;
  item_.SetFocus();
  return S_OK;
}

HRESULT CBxWindowlessItemAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                                 VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  RECT r{};
  // The rectangle holds edges, while clients expect a size: left 10 and right 110 give a width of
  // 100.
  item_.GetWindowRect(&r);
  *left = r.left;
  *top = r.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return S_OK;
}

HRESULT CBxWindowlessItemAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) return S_FALSE;
  // Siblings are known only to the dialog, which searches from this item's position.
  return dialog_.NavigateFrom(item_, direction, end);
}

// The point is not looked at: there are no children to choose from, and the dialog's hit test has
// already matched the rectangle.
HRESULT CBxWindowlessItemAccessible::accHitTest(LONG, LONG, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  SetSelf(child);
  return S_OK;
}

HRESULT CBxWindowlessItemAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  // Asked first so that a click is sent only to buttons; a label answers S_FALSE.
  if (!(item_.SendMessage(WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) return S_FALSE;
  item_.SendMessage(BM_CLICK, 0, 0);
  return S_OK;
}
