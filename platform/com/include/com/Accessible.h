// IAccessible, the interface through which screen readers and other
// accessibility clients read a window's user interface, and the entries of
// the accessibility library "OLEACC.DLL" that callers bind by name
// (GetProcAddress) as the library may be missing.
//
// A child id is a VARIANT: VT_I4 0 (CHILDID_SELF) means the object itself,
// VT_I4 1 to n its simple children; a child that is an object of its own is
// answered as VT_DISPATCH.
#pragma once

#include "com/Dispatch.h"
#include "win/Handles.h"

inline constexpr IID IID_IAccessible = com::MakeGuid("618736E0-3C3D-11CF-810C-00AA00389B71");
// The accessibility library's type library, version 1.0.
inline constexpr GUID LIBID_Accessibility = com::MakeGuid("1EA4DBF0-3C3B-11CF-810C-00AA00389B71");

inline constexpr HRESULT E_HANDLE = MakeHResult(0x80070006u);

// The dispatch identifiers of IAccessible's members.
inline constexpr DISPID DISPID_ACC_PARENT = -5000;
inline constexpr DISPID DISPID_ACC_CHILDCOUNT = -5001;
inline constexpr DISPID DISPID_ACC_CHILD = -5002;
inline constexpr DISPID DISPID_ACC_NAME = -5003;
inline constexpr DISPID DISPID_ACC_VALUE = -5004;
inline constexpr DISPID DISPID_ACC_DESCRIPTION = -5005;
inline constexpr DISPID DISPID_ACC_ROLE = -5006;
inline constexpr DISPID DISPID_ACC_STATE = -5007;
inline constexpr DISPID DISPID_ACC_HELP = -5008;
inline constexpr DISPID DISPID_ACC_HELPTOPIC = -5009;
inline constexpr DISPID DISPID_ACC_KEYBOARDSHORTCUT = -5010;
inline constexpr DISPID DISPID_ACC_FOCUS = -5011;
inline constexpr DISPID DISPID_ACC_SELECTION = -5012;
inline constexpr DISPID DISPID_ACC_DEFAULTACTION = -5013;
inline constexpr DISPID DISPID_ACC_SELECT = -5014;
inline constexpr DISPID DISPID_ACC_LOCATION = -5015;
inline constexpr DISPID DISPID_ACC_NAVIGATE = -5016;
inline constexpr DISPID DISPID_ACC_HITTEST = -5017;
inline constexpr DISPID DISPID_ACC_DODEFAULTACTION = -5018;

// Roles (get_accRole, VT_I4).
inline constexpr LONG ROLE_SYSTEM_DIALOG = 0x12;
inline constexpr LONG ROLE_SYSTEM_CLIENT = 0x0A;
inline constexpr LONG ROLE_SYSTEM_GROUPING = 0x14;
inline constexpr LONG ROLE_SYSTEM_SEPARATOR = 0x15;
inline constexpr LONG ROLE_SYSTEM_LIST = 0x21;
inline constexpr LONG ROLE_SYSTEM_LISTITEM = 0x22;
inline constexpr LONG ROLE_SYSTEM_PAGETAB = 0x25;
inline constexpr LONG ROLE_SYSTEM_GRAPHIC = 0x28;
inline constexpr LONG ROLE_SYSTEM_STATICTEXT = 0x29;
inline constexpr LONG ROLE_SYSTEM_TEXT = 0x2A;
inline constexpr LONG ROLE_SYSTEM_PUSHBUTTON = 0x2B;
inline constexpr LONG ROLE_SYSTEM_CHECKBUTTON = 0x2C;
inline constexpr LONG ROLE_SYSTEM_RADIOBUTTON = 0x2D;
inline constexpr LONG ROLE_SYSTEM_COMBOBOX = 0x2E;
inline constexpr LONG ROLE_SYSTEM_SPINBUTTON = 0x34;
inline constexpr LONG ROLE_SYSTEM_PAGETABLIST = 0x3C;

// States (get_accState, VT_I4), a bit set.
inline constexpr LONG STATE_SYSTEM_UNAVAILABLE = 0x1;
inline constexpr LONG STATE_SYSTEM_SELECTED = 0x2;
inline constexpr LONG STATE_SYSTEM_FOCUSED = 0x4;
inline constexpr LONG STATE_SYSTEM_PRESSED = 0x8;
inline constexpr LONG STATE_SYSTEM_CHECKED = 0x10;
inline constexpr LONG STATE_SYSTEM_MIXED = 0x20;
inline constexpr LONG STATE_SYSTEM_READONLY = 0x40;
inline constexpr LONG STATE_SYSTEM_HOTTRACKED = 0x80;
inline constexpr LONG STATE_SYSTEM_DEFAULT = 0x100;
inline constexpr LONG STATE_SYSTEM_INVISIBLE = 0x8000;
inline constexpr LONG STATE_SYSTEM_FOCUSABLE = 0x100000;
inline constexpr LONG STATE_SYSTEM_SELECTABLE = 0x200000;

// Directions of accNavigate: 1 to 8.
inline constexpr LONG NAVDIR_UP = 1;
inline constexpr LONG NAVDIR_DOWN = 2;
inline constexpr LONG NAVDIR_LEFT = 3;
inline constexpr LONG NAVDIR_RIGHT = 4;
inline constexpr LONG NAVDIR_NEXT = 5;
inline constexpr LONG NAVDIR_PREVIOUS = 6;
inline constexpr LONG NAVDIR_FIRSTCHILD = 7;
inline constexpr LONG NAVDIR_LASTCHILD = 8;

// Flags of accSelect: below 32.
inline constexpr LONG SELFLAG_NONE = 0;
inline constexpr LONG SELFLAG_TAKEFOCUS = 0x1;
inline constexpr LONG SELFLAG_TAKESELECTION = 0x2;
inline constexpr LONG SELFLAG_EXTENDSELECTION = 0x4;
inline constexpr LONG SELFLAG_ADDSELECTION = 0x8;
inline constexpr LONG SELFLAG_REMOVESELECTION = 0x10;
inline constexpr LONG SELFLAG_VALID = 0x1F;

// The members in their published order; out values are the caller's
// (texts freed with SysFreeString, VARIANTs cleared, interfaces released).
struct IAccessible : IDispatch {
  virtual HRESULT get_accParent(IDispatch** parent) = 0;
  virtual HRESULT get_accChildCount(LONG* count) = 0;
  virtual HRESULT get_accChild(VARIANT child, IDispatch** object) = 0;
  virtual HRESULT get_accName(VARIANT child, BSTR* name) = 0;
  virtual HRESULT get_accValue(VARIANT child, BSTR* value) = 0;
  virtual HRESULT get_accDescription(VARIANT child, BSTR* description) = 0;
  virtual HRESULT get_accRole(VARIANT child, VARIANT* role) = 0;
  virtual HRESULT get_accState(VARIANT child, VARIANT* state) = 0;
  virtual HRESULT get_accHelp(VARIANT child, BSTR* help) = 0;
  virtual HRESULT get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) = 0;
  virtual HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) = 0;
  virtual HRESULT get_accFocus(VARIANT* focus) = 0;
  virtual HRESULT get_accSelection(VARIANT* selection) = 0;
  virtual HRESULT get_accDefaultAction(VARIANT child, BSTR* action) = 0;
  virtual HRESULT accSelect(LONG flags, VARIANT child) = 0;
  // The child's rectangle in screen coordinates.
  virtual HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) = 0;
  virtual HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) = 0;
  // The child at a screen point.
  virtual HRESULT accHitTest(LONG x, LONG y, VARIANT* child) = 0;
  virtual HRESULT accDoDefaultAction(VARIANT child) = 0;
  virtual HRESULT put_accName(VARIANT child, BSTR name) = 0;
  virtual HRESULT put_accValue(VARIANT child, BSTR value) = 0;

 protected:
  ~IAccessible() = default;
};

// The entries of "OLEACC.DLL", by their exported names.
//
// CreateStdAccessibleObject ("CreateStdAccessibleObject"): the system's
// standard object for a window's client area (OBJID_CLIENT) or frame
// (OBJID_WINDOW), with one reference; E_INVALIDARG for another object id or
// a window that does not exist.
using CreateStdAccessibleObjectProc = HRESULT (*)(HWND window, LONG objectId, REFIID iid,
                                                  void** object);
// AccessibleObjectFromWindow ("AccessibleObjectFromWindow"): sends the
// window WM_GETOBJECT (0, objectId) and takes the object its answer carries;
// when the window answers 0, its standard object.
using AccessibleObjectFromWindowProc = HRESULT (*)(HWND window, DWORD objectId, REFIID iid,
                                                   void** object);
// LresultFromObject ("LresultFromObject"): what a window answers to
// WM_GETOBJECT to hand out an object: a positive value that carries one
// reference until ObjectFromLresult takes it; a failure (negative) when the
// object lacks the interface.
using LresultFromObjectProc = LRESULT (*)(REFIID iid, WPARAM wParam, IUnknown* object);
// ObjectFromLresult ("ObjectFromLresult"): the object behind such an answer,
// asked for an interface; each answer is taken once (E_INVALIDARG after).
using ObjectFromLresultProc = HRESULT (*)(LRESULT result, REFIID iid, WPARAM wParam, void** object);
