// The accessible objects of a framework dialog and of its items.
//
// A dialog's object shows the dialog's items as its children: a child id
// VT_I4 is a control id, a VT_DISPATCH child id an item's own object;
// children are answered as the item's object (VT_DISPATCH) and enumerated
// (IEnumVARIANT) as control ids. An item over a window forwards to the
// object its window gives (AccessibleObjectFromWindow) and names a window
// without a name of its own by the label before it; a windowless item
// answers for itself from its text, style and dialog code.
//
// The dialog's object is made on the first WM_GETOBJECT for its client
// area and stays with the dialog; when the dialog window goes
// (WM_NCDESTROY) it is disconnected, and the objects of the items over
// windows, which belong to it, are freed.
//
// The objects of the items, over windows or windowless, belong to the
// dialog's object (made as its children are first asked for); a windowless
// item that goes takes its object with it (BxAccessibleItemGone).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BxAccessible.h"
#include "win/Window.h"

class CBxDialog;
class CBxDialogAccessible;
class CBxDlgItem;

// A dialog item as its accessible object sees it: the item operations the
// objects need, named as the items name them.
class IBxAccessibleItem {
 public:
  virtual UINT GetDlgCtrlID() = 0;
  // The item's window; null for a windowless item.
  virtual HWND GetSafeHwnd() = 0;
  virtual LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // GWL_STYLE and GWL_EXSTYLE.
  virtual LONG GetWindowLong(int index) = 0;
  virtual std::u16string GetWindowText() = 0;
  // In screen coordinates.
  virtual void GetWindowRect(RECT* rect) = 0;
  virtual BOOL IsWindowVisible() = 0;
  virtual DWORD GetContextHelpId() = 0;
  // Of the button class (push buttons, check and radio buttons, group
  // boxes), not the static class.
  virtual bool IsButtonClass() = 0;
  // Whether the item is the dialog's focus item.
  virtual bool HasFocus() = 0;
  virtual void SetFocus() = 0;
  // The item's accessible object, initialised on first use; null when it
  // has none.
  virtual CBxAccessible* GetAccessible() = 0;

 protected:
  ~IBxAccessibleItem() = default;
};

// What WM_GETOBJECT of a framework dialog answers: 0 unless the object id
// is OBJID_CLIENT and accessibility is there; else the dialog's object
// through LresultFromObject.
LRESULT BxDialogGetObject(CBxDialog& dialog, WPARAM wParam, LPARAM lParam);
// The dialog's accessible object, made on first use (it is initialised when
// a client asks the window for it).
CBxDialogAccessible& BxDialogAccessibleOf(CBxDialog& dialog);
// The dialog window goes (WM_NCDESTROY): EVENT_OBJECT_DESTROY is raised (as
// "EventFlags" allows) for each windowless item with a control id and for
// the dialog itself when it is a child window; the dialog's object is
// disconnected and the objects of its items are freed.
void BxDialogWindowGone(CBxDialog& dialog);
// A windowless item of the dialog goes: its object is disconnected and
// freed.
void BxAccessibleItemGone(CBxDialog& dialog, CBxDlgItem& item);

class CBxDialogAccessible : public CBxAccessible {
 public:
  explicit CBxDialogAccessible(CBxDialog& dialog);
  ~CBxDialogAccessible() override;

  HWND Window() const;
  // Frees the objects of the items (the dialog window is gone).
  void ReleaseItems();
  // Frees the object of one windowless item that goes.
  void ReleaseItem(CBxDlgItem& item);
  // The dialog's items in list order (tab order).
  std::vector<IBxAccessibleItem*> Items();
  // The item whose accessible object (or control id) the child id names;
  // null when none does.
  IBxAccessibleItem* ItemOfChild(const VARIANT& child);
  // Whether the keyboard focus is in the dialog (its window or a child).
  bool HasFocusInside() const;
  // Group and list navigation from an item, shared by the items' objects:
  // up and left the previous item of the group, down and right the next
  // (the group ends at the next WS_GROUP item), next and previous the next
  // or previous visible, enabled item of the list, without wrapping.
  HRESULT NavigateFrom(IBxAccessibleItem& item, LONG direction, VARIANT* end);
  // What every dialog answers for its own role, navigation and selection
  // (CBxDialog's defaults): the standard object's role and selection; the
  // first or last visible item, nothing for next and previous, and the
  // standard object for the directions of the screen.
  HRESULT DefaultRole(VARIANT* role);
  HRESULT DefaultNavigate(LONG direction, VARIANT start, VARIANT* end);
  HRESULT DefaultSelect(LONG flags, VARIANT child);
  // The object of the dialog's item with that window, or of the item
  // itself (null when the dialog has no such item or it no object).
  CBxAccessible* ObjectOfWindow(HWND window);
  CBxAccessible* ObjectOfItem(CBxDlgItem* item);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accValue(VARIANT child, BSTR* value) override;
  HRESULT get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) override;
  HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;
  BOOL IsValidChild(const VARIANT& child) override;

 private:
  class WindowItem;
  class WindowlessItem;
  // The object of the item the child id names, with a reference; null when
  // the child is the dialog itself.
  CBxAccessible* ChildObject(const VARIANT& child);
  // Hands the call on to the child's object with the child id "self";
  // E_INVALIDARG for a child the dialog does not know.
  template <typename Call>
  HRESULT ForChild(const VARIANT& child, Call call);

  CBxDialog& dialog_;
  std::map<HWND, std::unique_ptr<WindowItem>> windowItems_;
  std::map<CBxDlgItem*, std::unique_ptr<WindowlessItem>> windowlessItems_;
};

// The object of an item over a window: every call asks the window's own
// object and forwards to it (E_HANDLE without a window).
class CBxWindowItemAccessible : public CBxAccessible {
 public:
  CBxWindowItemAccessible(IBxAccessibleItem& item, CBxDialogAccessible& dialog);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT get_accParent(IDispatch** parent) override;
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accChild(VARIANT child, IDispatch** object) override;
  // A window without a name of its own is named by the label (an item
  // answering DLGC_STATIC) before it in the list, without its first "&"
  // unless the label has SS_NOPREFIX.
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accValue(VARIANT child, BSTR* value) override;
  HRESULT get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) override;
  // Without a shortcut of its own: "Alt+" and the access key of the label
  // before it.
  HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accSelection(VARIANT* selection) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;
  HRESULT put_accName(VARIANT child, BSTR name) override;
  HRESULT put_accValue(VARIANT child, BSTR value) override;
  BOOL IsValidChild(const VARIANT& child) override { return TRUE; }

 private:
  // The window's object with a reference, or null (result E_HANDLE).
  IAccessible* WindowObject(HRESULT* result);
  // Asks the window's object afresh and hands the call on to it.
  template <typename Call>
  HRESULT Forward(Call call);
  // The label before the item in the dialog's list: its text, empty when
  // there is none or it takes no "&".
  bool LabelBefore(std::u16string* text, bool* noPrefix);

  IBxAccessibleItem& item_;
  CBxDialogAccessible& dialog_;
};

// The object of a windowless item: no standard object and no children.
class CBxWindowlessItemAccessible : public CBxAccessible {
 public:
  // The strings of the default actions.
  static constexpr UINT kActionPress = 65457;
  static constexpr UINT kActionSelect = 65458;
  static constexpr UINT kActionUncheck = 65459;
  static constexpr UINT kActionToggle = 65460;

  CBxWindowlessItemAccessible(IBxAccessibleItem& item, CBxDialogAccessible& dialog);

  HRESULT get_accParent(IDispatch** parent) override;
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) override;
  HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  IBxAccessibleItem& item_;
  CBxDialogAccessible& dialog_;
};
