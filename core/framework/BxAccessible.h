// Accessible objects: what screen readers and other accessibility clients
// see of the framework's dialogs and their items, and of the built-in
// controls.
//
// Accessibility is optional: the library "oleacc.dll" and the window
// library's NotifyWinEvent are bound by name at run time. Without them no
// object initialises (Init fails with E_FAIL), a window answers WM_GETOBJECT
// with 0 and no events are raised; everything else works as before.
//
// `CBxAccessible` is the base of every accessible object. It lives inside
// its owner (a dialog, an item, a built-in control), so its reference count
// never deletes it: the owner disconnects it when its window goes. Clients
// never get the object itself through WM_GETOBJECT: they get a counted link
// to it, which outlives the owner and, once disconnected, answers every call
// with CO_E_OBJNOTCONNECTED. It
// answers for the owner's window through the system's standard object where
// one was made, and with empty defaults where not; derived objects answer
// for themselves and their children.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "../controls/AccessibilityEvents.h"
#include "BxVariantEnum.h"
#include "com/Accessible.h"
#include "com/EnumVariant.h"
#include "com/TypeLib.h"
#include "win/WinEvents.h"

// Whether the accessibility library and NotifyWinEvent are there. Decided
// at the first ask and kept for the process (the library, once loaded, is
// never freed).
bool IsAccessibilityAvailable();
// An entry of the accessibility library by name; null when the library or
// the entry is not there.
FARPROC AccessibilityLibraryEntry(const char* name);
// Forgets that decision and drops the process's own reference on the type
// information of IAccessible: the core's unload, and tests that take the
// library away or give it back.
void ResetAccessibilityState();
// The type information of IAccessible the accessible objects share: the
// process's own reference, null until the first object initialises.
ITypeInfo* SharedAccessibleTypeInfo();
// Drops the process's own reference on it (the core's unload); the next
// object to initialise loads it again. Objects keep their own references.
void ReleaseAccessibleTypeInfo();

// The three ways a VARIANT names the object itself: VT_EMPTY, the missing
// optional argument (VT_ERROR, DISP_E_PARAMNOTFOUND) and VT_I4 0.
bool IsSelfChildId(const VARIANT& child);

// A text answer of an accessible object: a new BSTR and S_OK; null and
// S_FALSE for no text; E_OUTOFMEMORY when the BSTR cannot be made.
HRESULT BxAnswerText(std::u16string_view text, BSTR* out);

class CBxAccessible : public IAccessible {
 public:
  CBxAccessible() = default;
  virtual ~CBxAccessible();
  CBxAccessible(const CBxAccessible&) = delete;
  CBxAccessible& operator=(const CBxAccessible&) = delete;

  // Makes the object ready: E_FAIL without accessibility; a failure to load
  // the type information is returned as it came. With a window, asks the
  // library for the window's standard object (objectId: OBJID_CLIENT);
  // S_FALSE when none could be made, which leaves the object answering
  // with its defaults.
  HRESULT Init(HWND window, LONG objectId);
  // Cuts the object loose from its clients and drops the type information
  // and the standard object; the next request initialises it afresh.
  void Disconnect();
  bool IsInitialised() const { return initialised_ != 0; }
  // What the owner's window answers to WM_GETOBJECT: 0 unless the object id
  // is OBJID_CLIENT and the object initialises (on first use, for that
  // window); else the object's link handed out through LresultFromObject
  // (one link per connection, so every request gets the same one).
  LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam);

  // What a client is given of this object: its link, with a reference for
  // the caller (made on first use and after each Disconnect).
  IAccessible* ClientObject();
  // The object a client's pointer leads to: the object behind one of these
  // links while it is connected, else null.
  static CBxAccessible* FromClientObject(IUnknown* client);

  // IUnknown: the count never deletes the object (Release stops at 0).
  // IUnknown, IDispatch and IAccessible are answered with the link, so a
  // client only ever holds links and compares them as one object.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // IDispatch through the type information of IAccessible.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excepInfo, UINT* argErr) override;

  // IAccessible. Every member refuses a null out pointer and a child id
  // that IsValidChild refuses with E_INVALIDARG, and clears its outs. A
  // request for the object itself goes to the standard object when there
  // is one; otherwise the answer is empty (S_FALSE), the role VT_EMPTY and
  // the state VT_I4 0 (S_OK), the location DISP_E_MEMBERNOTFOUND.
  HRESULT get_accParent(IDispatch** parent) override;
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
  HRESULT get_accSelection(VARIANT* selection) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accSelect(LONG flags, VARIANT child) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  // Directions outside 1 to 8 are refused before the child id is looked at.
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;
  HRESULT put_accName(VARIANT child, BSTR name) override;
  HRESULT put_accValue(VARIANT child, BSTR value) override;

  // The child ids the object knows; the base knows only itself.
  virtual BOOL IsValidChild(const VARIANT& child);

 protected:
  // Requests for children go to the standard object too: for controls
  // whose children the system's object knows.
  void SetForwardChildren(bool forward) { forwardChildren_ = forward ? 1 : 0; }
  // The standard object of the owner's window, or null.
  IAccessible* StandardObject() const { return standard_; }
  // Whether a request for this child goes to the standard object.
  bool Delegates(const VARIANT& child) const {
    return standard_ && (IsSelfChildId(child) || forwardChildren_ != 0);
  }

 private:
  using TextMember = HRESULT (IAccessible::*)(VARIANT, BSTR*);
  // The checks and the default of the members that answer a text.
  HRESULT AnswerText(TextMember member, const VARIANT& child, BSTR* text);

  class Link;

  ULONG refs_ = 0;
  DWORD initialised_ = 0;
  // The link handed to clients since the last connection; the object holds
  // one reference on it until Disconnect cuts it.
  Link* link_ = nullptr;
  IAccessible* standard_ = nullptr;
  // When non-zero, requests for children go to the standard object too
  // (set by controls whose children the system's object knows).
  DWORD forwardChildren_ = 0;
  ITypeInfo* typeInfo_ = nullptr;
};
