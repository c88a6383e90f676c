// The dialog control registry: the 49 built-in controls a dialog template
// may name by window class ("BWEditText10"), by the class identifier of
// the ActiveX control it stands in for, or (the pickers on standard list
// and combo boxes) by a textual name. Each entry knows the window class to
// register, its class style, the styles added to the template item and
// the factory of its control object. Every window of a registered class
// runs through BuiltInControlWndProc, which makes the control object at
// the window's first message and deletes it after WM_NCDESTROY (after the
// outermost message of the window returns, when the window went while one
// of its messages was being handled).
#pragma once

#include <memory>
#include <string>

#include "../controls/BuiltInCtrl.h"
#include "win/Window.h"

// Builds a control object; with a window it is attached to it.
using BxControlFactory = CBxBuiltInCtrl* (*)(HWND window);

// The standard classes in ordinal form.
inline constexpr WORD kOrdinalListBox = 0x83;
inline constexpr WORD kOrdinalComboBox = 0x85;

class CBxControlClass {
 public:
  // windowClass: a name, or null with ordinal set (a standard class), or
  // both null (a private class name is made).
  CBxControlClass(LPCWSTR classText, LPCWSTR windowClass, WORD ordinal, BxControlFactory factory,
                  UINT classStyle, DWORD addedStyle, DWORD addedExStyle);
  ~CBxControlClass();
  CBxControlClass(const CBxControlClass&) = delete;
  CBxControlClass& operator=(const CBxControlClass&) = delete;

  // Makes sure the entry's window class exists for the module instance.
  BOOL RegisterWindowClass(HINSTANCE instance);

  LPCWSTR ClassText() const { return classText_; }
  // The window-class name (null in ordinal form).
  LPCWSTR WindowClass() const { return windowClass_; }
  WORD Ordinal() const { return ordinal_; }
  UINT ClassStyle() const { return classStyle_; }
  DWORD AddedStyle() const { return addedStyle_; }
  DWORD AddedExStyle() const { return addedExStyle_; }
  ATOM Atom() const { return atom_; }
  HINSTANCE Instance() const { return instance_; }
  CBxBuiltInCtrl* Build(HWND window) const;

 private:
  LPCWSTR classText_;
  LPCWSTR windowClass_;
  WORD ordinal_;
  BxControlFactory factory_;
  UINT classStyle_;
  DWORD addedStyle_;
  DWORD addedExStyle_;
  ATOM atom_ = 0;
  HINSTANCE instance_ = nullptr;
  std::u16string privateName_;
};

// Lookups (text keys without regard to case); null when absent.
CBxControlClass* FindControlClassByText(std::u16string_view classText);
CBxControlClass* FindControlClassByWindowClass(std::u16string_view windowClass);
CBxControlClass* FindControlClassByAtom(ATOM atom);
// How many keys each text map holds.
size_t ControlClassTextKeyCount();
size_t ControlClassWindowClassKeyCount();

BOOL RegisterControlClassByName(LPCWSTR windowClass, HINSTANCE instance);

// A dialog-template item offered to the registry before the dialog is
// made.
struct BxTemplateItem {
  HINSTANCE instance = nullptr;
  std::u16string className;  // empty with ordinal set: a standard class
  WORD ordinal = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
};

// Replaces an item named by class identifier or textual name by the
// entry's window class and styles; for a standard class (or a class that
// existed already) the control object is built at once, without a window,
// into *built (the caller owns it). FALSE, item unchanged, otherwise.
BOOL SubstituteBuiltInControl(BxTemplateItem& item, std::unique_ptr<CBxBuiltInCtrl>* built);
// Makes sure the class of a template item exists in the instance.
BOOL EnsureDialogItemClass(LPCWSTR classText, HINSTANCE instance);
// "Bfex:%x:%x" (instance, style) when cursor, background and icon are 0,
// else "Bfex:%x:%x:%x:%x:%x"; registers the class when it does not exist.
// Raises the class library's resource exception when it cannot.
std::u16string MakePrivateClassName(HINSTANCE instance, UINT style, HCURSOR cursor,
                                    HBRUSH background, HICON icon);
LRESULT PrivateClassWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT BuiltInControlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The class atom of a class: a window of it is made and destroyed; 0 when
// it cannot be made.
ATOM GetClassAtom(LPCWSTR className);
// The class atoms of "ComboBox", "ListBox", "Edit", "SysTreeView32" and
// "SysListView32", taken once.
struct BxStandardAtoms {
  ATOM comboBox, listBox, edit, treeView, listView;
};
const BxStandardAtoms& StandardClassAtoms();
// Whether the input method treats the window as text input: a standard
// combo box, edit, tree or list view, or a built-in control of kind 2.
BOOL IsTextInputWindow(HWND window);

// The registered window messages of the core.
struct BxRegisteredMessages {
  UINT tctColorInfoChanged, tctAddColor, tctRemoveColor, tctCopy, tctRemoveAll;
  UINT getIBxCtrl;
  UINT queryMultiExec, multiExec, customResourceDll;
  UINT tsrProcess, tsrManager, tsrTrayIcon;
};
const BxRegisteredMessages& RegisteredMessages();
// The twelve names, in registration order.
extern const char16_t* const kRegisteredMessageNames[12];

// Makes the window of one template item in dialog as the dialog base does
// with its template: the item is offered to SubstituteBuiltInControl, its
// class made sure of, the window made, and a control object built at once
// (a picker on a standard window) attached by subclassing; that object is
// handed to *built, which must outlive the window. Null when the class
// cannot be had or the window not made.
// Not built yet: the dialog base does not make its template's items
// through it; it waits for the dialogs' templates.
HWND BxCreateDialogItem(BxTemplateItem item, HWND dialog, UINT id, const RECT& rect,
                        std::unique_ptr<CBxBuiltInCtrl>* built);
