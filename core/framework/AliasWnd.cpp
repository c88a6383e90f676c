/*
 * Lets a dialog talk to one control through a single set of methods, whether the window belongs to
 * a built-in control object or to an outside control reached through its dispatch site.
 * BindControlWindow ties the wrapper to a window first; later calls look the built-in object up
 * again from m_hWnd. Generic property and method calls go to that object by dispatch number, or
 * else to the site inside GuardedControlCall. Many of the named methods test the concrete control
 * class and call it directly, and of these some fall back to a dispatch number while others do
 * nothing for a different kind. With no route at all, a getter answers the value it preset.
 */
#include "AliasWnd.h"

#include <algorithm>
#include <cstdarg>

#include "../controls/BuiltInControls.h"
#include "../proxies/AxControlWrapper.h"
#include "BxDlgItem.h"
#include "PackedImage.h"
#include "ResourceModules.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/Resources.h"

IMPLEMENT_DYNAMIC(CBxAliasWnd, CWnd)

CBxAliasWnd::CBxAliasWnd(IDispatch* control) { AttachControlSite(control); }

// The order matters: BuiltIn() finds the control through m_hWnd, so its back pointer has to be
// cleared before the handle is given up below. Only a pointer that names this very wrapper is
// cleared; one that names another wrapper stays.
CBxAliasWnd::~CBxAliasWnd() {
  // A picker made for this wrapper stays with its window but forgets it.
  if (CBxBuiltInCtrl* control = BuiltIn(); control && control->m_pOwnerWrapper == this) {
    control->m_pOwnerWrapper = nullptr;
  }
  CBxDlgItemWindow::ForgetAlias(this);
  // The dialog owns its windows: give the window up before the base
  // destructor would destroy it. A window the wrapper subclassed gets its
  // own procedure back, so that its later messages find no dead object.
  if (m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this) {
    // The permanent handle map names this object only when SubclassWindow put it there. In that
    // case UnsubclassWindow restores the old window procedure and detaches the handle, which
    // leaves the base destructor no window to destroy.
    UnsubclassWindow();
  } else {
    // Only named (a built-in control's window, or one already gone).
    m_hWnd = nullptr;
  }
}

// Binds once: a null window, or a wrapper that already has one, is refused with FALSE and nothing
// changes. The two ways of binding below are the two cases the destructor tells apart.
BOOL CBxAliasWnd::BindControlWindow(HWND window) {
  if (!window || m_hWnd) return FALSE;
  if (FindNativeControl(window)) {
    // Named only: the control object owns the window's handle-map entry.
    m_hWnd = window;
    return TRUE;
  }
  // An outside control's window has its messages routed through this object, so SubclassWindow
  // also enters it in the permanent handle map. FALSE here means the wrapper is still unbound.
  return SubclassWindow(window);
}

// The lookup is repeated at each call instead of keeping a pointer, so the answer follows m_hWnd.
// It is null before binding and for an outside control, which is how the methods below choose
// their route.
CBxBuiltInCtrl* CBxAliasWnd::BuiltIn() const {
  IBxCtrl* part = FindNativeControl(m_hWnd);
  return part ? part->Control() : nullptr;
}

// The live object's class decides, not a stored kind. A class derived from T passes too, and T may
// be an interface the control implements beside its main base, as IBxComboText is used below. Null
// means either no built-in control or one of another kind; code that must tell these apart asks
// BuiltIn() as well.
template <typename T>
T* CBxAliasWnd::BuiltInAs() const {
  return dynamic_cast<T*>(BuiltIn());
}

// The built-in object is asked first, the site only when there is none. With neither, value is not
// written, so callers set it to a default beforehand. value must point to storage that matches
// type: a short for VT_I2, a BOOL for VT_BOOL, a CString for VT_BSTR.
void CBxAliasWnd::GetProperty(DISPID id, VARTYPE type, void* value) {
  if (IBxCtrl* part = FindNativeControl(m_hWnd)) {
    part->GetPropertyImpl(id, type, value);
  } else if (HasSite()) {
    GuardedControlCall([&] { CWnd::InvokeHelper(id, DISPATCH_PROPERTYGET, type, value, PTS_NONE); });
  }
}

// The variadic form serves values that are pointers: texts, objects, variants and raw addresses.
// Integers go to the int32_t overload, because an ordinary conversion beats an ellipsis in
// overload resolution. This form reports no result.
void CBxAliasWnd::SetProperty(DISPID id, VARTYPE type, ...) {
  va_list args;
  va_start(args, type);
  if (IBxCtrl* part = FindNativeControl(m_hWnd)) {
    part->SetPropertyV(id, type, args);
  } else if (HasSite()) {
    // The driver wants a zero-terminated string with one code per argument, so the single value's
    // type is turned into a one-character string.
    const char info[2] = {AfxPropertyParamCode(type), 0};
    GuardedControlCall([&] {
      // The driver consumes the list it is given, so it gets a copy and args stays valid for the
      // va_end at the end. The copy needs its own va_end on the throwing path too; the exception
      // then goes on to GuardedControlCall.
      va_list copy;
      va_copy(copy, args);
      try {
        GetControlDriver()->InvokeHelperV(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, copy);
      } catch (...) {
        va_end(copy);
        throw;
      }
      va_end(copy);
    });
  }
  va_end(args);
}

// Routes a method call or an indexed property the same way as GetProperty. paramInfo describes the
// variable arguments, and their number and types must match it exactly, since nothing else tells
// the callee how to read them. result stays as the caller set it when there is no route.
void CBxAliasWnd::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                               const char* paramInfo, ...) {
  va_list args;
  va_start(args, paramInfo);
  if (IBxCtrl* part = FindNativeControl(m_hWnd)) {
    part->InvokeHelperV(id, flags, resultType, result, paramInfo, args);
  } else if (HasSite()) {
    GuardedControlCall([&] {
      va_list copy;
      va_copy(copy, args);
      try {
        GetControlDriver()->InvokeHelperV(id, flags, resultType, result, paramInfo, copy);
      } catch (...) {
        va_end(copy);
        throw;
      }
      va_end(copy);
    });
  }
  va_end(args);
}

// Reads into a variable of the width the type calls for and widens it to 32 bits, so a VT_I2 of -1
// arrives as -1. A type other than VT_I2 and VT_BOOL is requested as VT_I4, so this form suits
// only values that can be read as a LONG.
int32_t CBxAliasWnd::GetProperty(DISPID id, VARTYPE type) {
  switch (type) {
    case VT_I2: {
      short value = 0;
      GetProperty(id, VT_I2, &value);
      return value;
    }
    case VT_BOOL: {
      BOOL value = FALSE;
      GetProperty(id, VT_BOOL, &value);
      return value;
    }
    default: {
      LONG value = 0;
      GetProperty(id, VT_I4, &value);
      return value;
    }
  }
}

// Chosen for integer arguments, including short, BOOL and LONG. Unlike the variadic form it
// answers an HRESULT: the built-in control's own, the guarded call's, or E_POINTER when there is
// neither a control nor a site.
HRESULT CBxAliasWnd::SetProperty(DISPID id, VARTYPE type, int32_t value) {
  // The variant type itself serves as the parameter code here, so it has to be one whose number
  // fits in a char and whose value travels as an integer.
  const char info[2] = {static_cast<char>(type), 0};
  if (IBxCtrl* part = FindNativeControl(m_hWnd)) {
    return part->InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info,
                              static_cast<LONG>(value));
  }
  if (!HasSite()) return E_POINTER;
  return GuardedControlCall([&] {
    CWnd::InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, static_cast<LONG>(value));
  });
}

// ---- by dispatch number ----

BOOL CBxAliasWnd::GetEnabled() {
  // Negative numbers such as -514 are the stock ids of OLE controls, with the same meaning for
  // every control. The small positive ids further down mean whatever the particular control gives
  // them.
  BOOL value = FALSE;
  GetProperty(-514, VT_BOOL, &value);
  return value;
}
void CBxAliasWnd::SetEnabled(BOOL enabled) { SetProperty(-514, VT_BOOL, enabled); }

// Differs from SetEnabled only for a built-in control, where the stock state is set on the object
// itself instead of through property -514.
void CBxAliasWnd::SetEnabledDirect(BOOL enabled) {
  if (FindNativeControl(m_hWnd)) {
    SetEnabledBuiltIn(enabled);
  } else {
    SetProperty(-514, VT_BOOL, enabled);
  }
}

void CBxAliasWnd::SetEnabledBuiltIn(BOOL enabled) {
  if (IBxCtrl* part = FindNativeControl(m_hWnd)) part->Control()->SetStockEnabled(enabled);
}

// The accessors below fix only a number and a type. One number is used with several types: 3 is
// read as a LONG, as a short and as text. The caller therefore has to know which control is behind
// the window and pick the accessor that fits. A LONG getter answers 0 when nothing answers the
// request.
#define BX_LONG_GET(name, id)       \
  LONG CBxAliasWnd::name() {        \
    LONG value = 0;                 \
    GetProperty(id, VT_I4, &value); \
    return value;                   \
  }
#define BX_LONG_SET(name, id) \
  void CBxAliasWnd::name(LONG value) { SetProperty(id, VT_I4, value); }

BX_LONG_GET(GetValue, 1)
BX_LONG_SET(SetLongProp1, 1)
BX_LONG_GET(GetLongProp2, 2)
BX_LONG_SET(SetLongProp2, 2)
BX_LONG_GET(GetLongProp3, 3)
BX_LONG_SET(SetLongProp3, 3)
BX_LONG_GET(GetLongProp4, 4)
BX_LONG_SET(SetLongProp4, 4)
BX_LONG_GET(GetLongProp5, 5)
BX_LONG_SET(SetLongProp5, 5)
BX_LONG_SET(SetLongProp6, 6)
BX_LONG_GET(GetLongProp9, 9)
BX_LONG_SET(SetLongProp9, 9)
BX_LONG_GET(GetLongProp6, 6)
BX_LONG_GET(GetLongProp7, 7)
#undef BX_LONG_GET
#undef BX_LONG_SET

#define BX_SHORT_GET(name, id)      \
  short CBxAliasWnd::name() {       \
    short value = 0;                \
    GetProperty(id, VT_I2, &value); \
    return value;                   \
  }
#define BX_SHORT_SET(name, id) \
  void CBxAliasWnd::name(short value) { SetProperty(id, VT_I2, static_cast<int>(value)); }

BX_SHORT_GET(GetShortProp3, 3)
BX_SHORT_GET(GetShortProp4, 4)
BX_SHORT_SET(SetShortProp4, 4)
BX_SHORT_GET(GetShortProp5, 5)
BX_SHORT_SET(SetShortProp5, 5)
BX_SHORT_GET(GetShortProp6, 6)
BX_SHORT_SET(SetShortProp6, 6)
BX_SHORT_GET(GetShortProp22, 22)
BX_SHORT_GET(GetShortProp24, 24)
BX_SHORT_SET(SetShortProp24, 24)
BX_SHORT_GET(GetShortProp25, 25)
BX_SHORT_SET(SetShortProp25, 25)
#undef BX_SHORT_GET
#undef BX_SHORT_SET

void CBxAliasWnd::SetBoolProp7(BOOL value) { SetProperty(7, VT_BOOL, value); }
// The object goes through the variadic SetProperty as a pointer; no reference is added or released
// here.
void CBxAliasWnd::SetDispatchProp1(IDispatch* object) { SetProperty(1, VT_DISPATCH, object); }
// A VT_BSTR result is delivered into a CString, so there is no BSTR to free. With no route, text
// keeps what the caller had in it.
void CBxAliasWnd::GetTextProp2(CString& text) { GetProperty(2, VT_BSTR, &text); }
// A null text is sent as an empty one, so the receiver does not get a null string pointer.
void CBxAliasWnd::SetTextProp2(LPCWSTR text) { SetProperty(2, VT_BSTR, text ? text : u""); }
void CBxAliasWnd::SetTextProp3(LPCWSTR text) { SetProperty(3, VT_BSTR, text ? text : u""); }
void CBxAliasWnd::GetTextProp3(CString& text) { GetProperty(3, VT_BSTR, &text); }

// A short is passed as an int because variable arguments are promoted to int anyway; PTS_I2 tells
// the reader to take it back as a 16-bit value. FALSE is also the answer when no control takes the
// call.
BOOL CBxAliasWnd::CallBoolMethod6(short value) {
  BOOL answer = FALSE;
  InvokeHelper(6, DISPATCH_METHOD, VT_BOOL, &answer, PTS_I2, static_cast<int>(value));
  return answer;
}

BOOL CBxAliasWnd::CallBoolMethod8(LONG value) {
  BOOL answer = FALSE;
  InvokeHelper(8, DISPATCH_METHOD, VT_BOOL, &answer, PTS_I4, value);
  return answer;
}

BOOL CBxAliasWnd::CallBoolMethod10(LONG value) {
  BOOL answer = FALSE;
  InvokeHelper(10, DISPATCH_METHOD, VT_BOOL, &answer, PTS_I4, value);
  return answer;
}

#define BX_LONG_METHOD(name, id)                                 \
  LONG CBxAliasWnd::name() {                                     \
    LONG answer = 0;                                             \
    InvokeHelper(id, DISPATCH_METHOD, VT_I4, &answer, PTS_NONE); \
    return answer;                                               \
  }
BX_LONG_METHOD(CallLongMethod8, 8)
BX_LONG_METHOD(CallLongMethod9, 9)
BX_LONG_METHOD(CallLongMethod11, 11)
#undef BX_LONG_METHOD

short CBxAliasWnd::CallShortMethod4() {
  short answer = 0;
  InvokeHelper(4, DISPATCH_METHOD, VT_I2, &answer, PTS_NONE);
  return answer;
}

// VT_BYREF carries a bare address in both directions. Nothing here copies or frees what it points
// to, so the two sides must agree on its type and lifetime.
#define BX_POINTER_GET(name, id)       \
  void* CBxAliasWnd::name() {          \
    void* value = nullptr;             \
    GetProperty(id, VT_BYREF, &value); \
    return value;                      \
  }
#define BX_POINTER_SET(name, id) \
  void CBxAliasWnd::name(void* value) { SetProperty(id, VT_BYREF, value); }
BX_POINTER_GET(GetPointerProp1, 1)
BX_POINTER_SET(SetByRefProp1, 1)
BX_POINTER_GET(GetPointerProp4, 4)
BX_POINTER_SET(SetPointerProp4, 4)
BX_POINTER_GET(GetPointerProp6, 6)
BX_POINTER_GET(GetPointerProp7, 7)
BX_POINTER_SET(SetPointerProp7, 7)
BX_POINTER_GET(GetPointerProp8, 8)
BX_POINTER_SET(SetPointerProp8, 8)
BX_POINTER_GET(GetPointerProp9, 9)
BX_POINTER_SET(SetPointerProp9, 9)
#undef BX_POINTER_GET
#undef BX_POINTER_SET

void CBxAliasWnd::SetForeColor(COLORREF color) {
  SetProperty(-513, VT_I4, static_cast<LONG>(color));
}
void CBxAliasWnd::SetBackColor(COLORREF color) {
  SetProperty(-501, VT_I4, static_cast<LONG>(color));
}
void CBxAliasWnd::Refresh() { InvokeHelper(-550, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE); }

// ---- direct path on built-in controls ----

LONG CBxAliasWnd::GetItemCount() {
  // Only BWListBox10 is counted directly. An outside control and other built-in kinds alike are
  // asked for property 15.
  if (auto* list = BuiltInAs<BWListBox10>()) return list->Count();
  LONG value = 0;
  GetProperty(15, VT_I4, &value);
  return value;
}

// Even the built-in list box is read through property 14 here. Built-in controls of other kinds
// answer 0 without being asked, so the number cannot reach a control that uses it for something
// else.
LONG CBxAliasWnd::GetListIndex() {
  if (BuiltInAs<BWListBox10>() || !BuiltIn()) {
    LONG value = 0;
    GetProperty(14, VT_I4, &value);
    return value;
  }
  return 0;
}

// The built-in list box works with its own index, so the caller's position goes through IndexOf
// first. The outside control receives the position unchanged.
void CBxAliasWnd::SetListIndex(LONG position) {
  if (auto* list = BuiltInAs<BWListBox10>()) {
    list->SetCurrent(BWListBox10::IndexOf(position));
    return;
  }
  SetProperty(14, VT_I4, position);
}

void CBxAliasWnd::SetTopIndexProp12(LONG position) {
  if (auto* list = BuiltInAs<BWListBox10>()) {
    list->SetTopIndex(BWListBox10::IndexOf(position));
    return;
  }
  SetProperty(12, VT_I4, position);
}

// The item is found by its number first and then located in the view, so the focus moves to the
// row where it is shown. A number with no item changes nothing.
void CBxAliasWnd::EnsureListItemVisible(LONG position) {
  if (auto* list = BuiltInAs<BWListBox10>()) {
    // The position is the list's item number, wherever a sorted list shows it.
    if (const CBxListBoxItem* item = list->ItemOfNumber(position))
      list->SetFocusItem(list->View().IndexOf(item));
    return;
  }
  InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, position);
}

void CBxAliasWnd::SetItemSelectedAt(LONG position, BOOL selected) {
  if (auto* list = BuiltInAs<BWListBox10>()) {
    CBxListBoxItem* item = list->ItemOfNumber(position);
    // An item already in the wanted state is left alone, so the view is not asked to select or
    // deselect it again. selected is reduced to true or false first, which makes any nonzero value
    // equal to TRUE.
    if (!item || item->Selected() == (selected != FALSE)) return;
    if (selected) {
      list->View().Select(item);
    } else {
      list->View().Deselect(item);
    }
    return;
  }
  // For an indexed property put the index comes first and the new value last, because automation
  // takes the last argument as the value. The text setters below follow the same order.
  InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, position, selected);
}

void CBxAliasWnd::RedrawList() {
  if (auto* list = BuiltInAs<BWListBox10>()) {
    list->Relayout();
    return;
  }
  InvokeHelper(16, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
}

CString CBxAliasWnd::GetListItemText(LONG position) {
  if (auto* list = BuiltInAs<BWListBox10>()) {
    const CString* text = list->ItemText(BWListBox10::IndexOf(position));
    return text ? *text : CString();
  }
  VARIANT answer;
  // The variant must be initialised because InvokeHelper writes nothing when there is no route;
  // its type is then VT_EMPTY and the text comes out empty. An answer of a type other than VT_BSTR
  // also gives an empty text rather than a converted one.
  VariantInit(&answer);
  InvokeHelper(25, DISPATCH_PROPERTYGET, VT_VARIANT, &answer, PTS_I4, position);
  CString text = answer.vt == VT_BSTR ? BxVariantText(answer) : CString();
  // Releases the answer's string, which is possible only after its text has been taken into the
  // CString.
  VariantClear(&answer);
  return text;
}

void CBxAliasWnd::SetListItemText(LONG position, LPCWSTR text) {
  if (auto* list = BuiltInAs<BWListBox10>()) {
    list->SetItemText(BWListBox10::IndexOf(position), text);
    return;
  }
  // The variant is passed by address, so it has to live until the call returns, and only then is
  // its string released. The other methods that use BxTextVariant keep this order as well.
  VARIANT value = BxTextVariant(text);
  InvokeHelper(25, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_VARIANT, position, &value);
  VariantClear(&value);
}

// This overload, taken for a plain text pointer, hands column on unchanged. The one below, taken
// for a CBxWString, adds one to it. Changing the type of the text in a call can thus move the
// write to a neighbouring column.
void CBxAliasWnd::SetListCellText(LONG position, LONG column, LPCWSTR text) {
  if (auto* list = BuiltInAs<BWListBox10>()) {
    list->SetCellText(BWListBox10::IndexOf(position), static_cast<int>(column), text);
    return;
  }
  VARIANT value = BxTextVariant(text);
  InvokeHelper(24, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4 PTS_VARIANT, position,
               column, &value);
  VariantClear(&value);
}

// Takes a row counted from 1 and a column counted from 0: row 3, column 0 becomes index 2, column
// 1. The upper limit on column keeps the added one from overflowing an int. An outside control
// gets nothing from this overload.
void CBxAliasWnd::SetListCellText(LONG row, LONG column, const CBxWString& text) {
  // The list box counts its columns from 1.
  if (row < 1 || column < 0 || column >= 0x7fffffff) return;
  if (auto* list = BuiltInAs<BWListBox10>()) {
    list->SetCellText(static_cast<int>(row) - 1, static_cast<int>(column) + 1, text);
  }
}

LONG CBxAliasWnd::FindListText(LPCWSTR text) {
  // The built-in answer is moved up by one, so index 0 is reported as 1 and -1 as 0.
  if (auto* list = BuiltInAs<BWListBox10>()) return list->FindText(text) + 1;
  VARIANT value = BxTextVariant(text);
  LONG answer = 0;
  InvokeHelper(20, DISPATCH_METHOD, VT_I4, &answer, PTS_VARIANT, &value);
  VariantClear(&value);
  return answer;
}

// The drop-down list takes the position as it is, while the list box needs its own index. Other
// built-in kinds answer an empty text at once, so that property 10 is requested only from an
// outside control.
CString CBxAliasWnd::GetListItemTextProp10(LONG position) {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) {
    return drop->ItemText(static_cast<int>(position));
  }
  if (auto* list = BuiltInAs<BWListBox10>()) {
    const CString* text = list->ItemText(BWListBox10::IndexOf(position));
    return text ? *text : CString(u"");
  }
  if (BuiltIn()) return CString(u"");
  CString text;
  InvokeHelper(10, DISPATCH_PROPERTYGET, VT_BSTR, &text, PTS_I4, position);
  return text;
}

// A built-in control that is not a drop-down list answers -1, which differs from the 0 left when
// there is no route at all.
LONG CBxAliasWnd::InsertListText(LPCWSTR text) {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) return drop->InsertText(text);
  if (BuiltIn()) return -1;
  LONG answer = 0;
  VARIANT missing;
  VariantInit(&missing);
  // An error variant holding DISP_E_PARAMNOTFOUND is automation's way to leave out an optional
  // argument. It owns no memory, so it needs no VariantClear.
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  InvokeHelper(9, DISPATCH_METHOD, VT_I4, &answer, PTS_TEXT PTS_VARIANT, text, &missing);
  return answer;
}

void CBxAliasWnd::AddListText(LPCWSTR text) {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) {
    drop->InsertText(text);
    return;
  }
  if (BuiltIn()) return;
  VARIANT value = BxTextVariant(text);
  InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_VARIANT, &value);
  VariantClear(&value);
}

void CBxAliasWnd::SetCurrentListItem(LONG position) {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) {
    drop->SetCurrentPosition(static_cast<int>(position));
    return;
  }
  if (BuiltIn()) return;
  InvokeHelper(11, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, position);
}

LONG CBxAliasWnd::GetDropListCount() {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) return drop->Count();
  if (BuiltIn()) return 0;
  LONG value = 0;
  GetProperty(9, VT_I4, &value);
  return value;
}

// For an outside control this is method 7 with a position, while ResetList and ClearListMethod7
// send 7 with no argument. What the number does depends on the control's kind, so the caller has
// to pick the method that suits it.
void CBxAliasWnd::DeleteListItem(LONG position) {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) {
    drop->DeleteItem(static_cast<int>(position));
    return;
  }
  if (auto* list = BuiltInAs<BWListBox10>()) {
    list->RemoveItem(BWListBox10::IndexOf(position));
    return;
  }
  if (BuiltIn()) return;
  InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, position);
}

// Empties both built-in list kinds. ClearList and ClearListMethod7 empty only the drop-down list
// and leave a built-in list box as it is; for outside controls ClearList sends method 8 where
// these two send 7.
void CBxAliasWnd::ResetList() {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) {
    drop->Reset();
    return;
  }
  if (auto* list = BuiltInAs<BWListBox10>()) {
    list->ResetContent();
    return;
  }
  if (BuiltIn()) return;
  InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
}

LONG CBxAliasWnd::GetCurrentListPosition() {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) return drop->CurrentPosition();
  // An empty list box answers -1. Otherwise the index is moved up by one, so a current index of 0
  // gives 1, and -1 in a filled list gives 0. Callers can thus tell an empty list from one with no
  // current item.
  if (auto* list = BuiltInAs<BWListBox10>()) return list->Count() ? list->Current() + 1 : -1;
  if (BuiltIn()) return -1;
  LONG value = 0;
  InvokeHelper(10, DISPATCH_METHOD, VT_I4, &value, PTS_NONE);
  return value;
}

// The built-in list box gets the operation through the same numbered call as an outside control,
// but only while it has a window. Other built-in kinds are left out, since method 18 is meant for
// lists.
void CBxAliasWnd::RunListViewOperation() {
  if (BuiltIn()) {
    if (BuiltInAs<BWListBox10>() && m_hWnd) {
      InvokeHelper(18, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
    }
    return;
  }
  InvokeHelper(18, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
}

// Has no test of the control's kind: InvokeHelper passes method 21 to whichever control is bound,
// and that control decides what to do with the number.
void CBxAliasWnd::AddListColumnKey(LONG key) {
  InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, key);
}

void CBxAliasWnd::SetEditorFirstLine(LPCWSTR text) {
  if (auto* edit = BuiltInAs<BWEditText10>()) {
    if (m_hWnd) edit->SetLineText(0, text);
    return;
  }
  if (BuiltIn()) return;
  // Not built yet: the outside control's method 19 takes the text's address
  // as a 32-bit number, which addresses here do not fit; nothing is sent.
}

void CBxAliasWnd::RemoveListColumnKeys() {
  InvokeHelper(30, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
}

// The combos are recognised by the text interface they share, so one test covers different combo
// classes. A built-in control without that interface answers an empty text, and only an outside
// control is asked by number.
CString CBxAliasWnd::GetComboText() {
  if (auto* combo = BuiltInAs<IBxComboText>()) return CString(combo->ComboText().c_str());
  if (BuiltIn()) return CString(u"");
  CString text;
  InvokeHelper(16, DISPATCH_METHOD, VT_BSTR, &text, PTS_NONE);
  return text;
}

void CBxAliasWnd::SetComboText(LPCWSTR text) {
  if (auto* combo = BuiltInAs<IBxComboText>()) {
    combo->PutComboText(text ? text : u"");
    return;
  }
  if (BuiltIn()) return;
  VARIANT value = BxTextVariant(text);
  InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_VARIANT, &value);
  VariantClear(&value);
}

void CBxAliasWnd::ClearList() {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) {
    drop->Reset();
    return;
  }
  if (BuiltIn()) return;
  InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
}

// TRUE comes only from a built-in combo that has a window and accepts the text in TakeComboText.
// An outside control is called without asking for a result, and FALSE is then answered.
BOOL CBxAliasWnd::SelectListText(LPCWSTR text) {
  if (auto* combo = BuiltInAs<IBxComboText>())
    return m_hWnd && combo->TakeComboText(text ? text : u"");
  if (BuiltIn()) return FALSE;
  VARIANT value = BxTextVariant(text);
  InvokeHelper(14, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_VARIANT, &value);
  VariantClear(&value);
  return FALSE;
}

LONG CBxAliasWnd::GetListIndexProp4() {
  // A drop-down list with no current item can report a negative position; it is raised to 0 here,
  // so -1 becomes 0. GetCurrentListPosition hands the same value out unclamped.
  if (auto* drop = BuiltInAs<BWDropDownList10>()) return std::max(0, drop->CurrentPosition());
  if (BuiltIn()) return 0;
  LONG value = 0;
  GetProperty(4, VT_I4, &value);
  return value;
}

void CBxAliasWnd::SetListIndexProp4(LONG index) {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) {
    drop->SetCurrentPosition(static_cast<int>(index));
    return;
  }
  if (BuiltIn()) return;
  SetProperty(4, VT_I4, index);
}

void CBxAliasWnd::ClearListMethod7() {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) {
    drop->Reset();
    return;
  }
  if (BuiltIn()) return;
  InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
}

// Same built-in answer as GetDropListCount, but an outside control is asked for property 6 instead
// of 9, so the two serve different outside controls.
LONG CBxAliasWnd::GetItemCountProp6() {
  if (auto* drop = BuiltInAs<BWDropDownList10>()) return drop->Count();
  if (BuiltIn()) return 0;
  LONG value = 0;
  GetProperty(6, VT_I4, &value);
  return value;
}

void CBxAliasWnd::SetEditorTextProp21(LPCWSTR text) {
  if (auto* combo = BuiltInAs<IBxComboText>()) {
    combo->PutComboText(text ? text : u"");
    return;
  }
  if (BuiltIn()) return;
  VARIANT value = BxTextVariant(text);
  // The address of the variant selects the variadic SetProperty. As the variant is only borrowed
  // for the call, it is cleared here afterwards.
  SetProperty(21, VT_VARIANT, &value);
  VariantClear(&value);
}

// On a built-in edit the value is the engine's maximum text length, the same setting
// SetEditLongDirect changes. This method also reaches an outside control, as property 1;
// SetEditLongDirect does not.
void CBxAliasWnd::SetLongProp1Direct(LONG value) {
  if (auto* edit = BuiltInAs<BWEditText10>()) {
    edit->Engine().SetMaxLength(value);
    return;
  }
  // Not built yet: the combos' text field keeps no numeric setting of its
  // own; a built-in combo takes nothing.
  if (BuiltIn()) return;
  SetProperty(1, VT_I4, value);
}

// ---- built-in controls only ----

int CBxAliasWnd::AppendListItemObject(LPCWSTR text) {
  // From here on many methods have no route to an outside control. A window of the wrong kind
  // gives the failure value, here -1, or is left unchanged.
  auto* list = BuiltInAs<BWListBox10>();
  return list ? list->AppendItem(text) : -1;
}

void CBxAliasWnd::InsertListTextAt(LPCWSTR text, LONG position) {
  if (auto* list = BuiltInAs<BWListBox10>()) list->InsertItem(text, BWListBox10::IndexOf(position));
}

// Reads a combo as well as an edit, whereas SetEditTextDirect writes only to an edit.
CString CBxAliasWnd::GetEditTextDirect() {
  if (auto* combo = BuiltInAs<BWCombo10>()) return combo->Text();
  auto* edit = BuiltInAs<BWEditText10>();
  return edit ? edit->Text() : CString(u"");
}

void CBxAliasWnd::SetEditTextDirect(LPCWSTR text) {
  if (auto* edit = BuiltInAs<BWEditText10>()) edit->SetText(text);
}

void CBxAliasWnd::SetEditModeA(BOOL locked) {
  if (auto* edit = BuiltInAs<BWEditText10>()) edit->SetReadOnly(locked);
}

void CBxAliasWnd::SetEditPasswordCharDirect(WCHAR character) {
  if (auto* edit = BuiltInAs<BWEditText10>()) edit->SetPasswordChar(character);
}

// The length of the edit's text in UTF-16 units, so a character made of a surrogate pair counts as
// two. Any other control answers 0, as an empty edit does.
LONG CBxAliasWnd::GetEditState() {
  auto* edit = BuiltInAs<BWEditText10>();
  return edit ? static_cast<LONG>(std::u16string_view(edit->Text().str()).size()) : 0;
}

void CBxAliasWnd::Repaint() {
  if (BuiltIn() && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

LONG CBxAliasWnd::InsertDropListTextAt(LPCWSTR text, LONG position) {
  auto* drop = BuiltInAs<BWDropDownList10>();
  // Positions count from 1. With three entries, position 2 is passed on as 2, but position 4 lies
  // beyond the end and is passed as 0. A position below 1 inserts nothing and answers 0.
  if (!drop || position < 1) return 0;
  return drop->InsertText(text, position <= drop->Count() ? static_cast<int>(position) : 0);
}

void CBxAliasWnd::SetDropListCount(LONG count) {
  auto* drop = BuiltInAs<BWDropDownList10>();
  // An unchanged count returns before the repaint, so repeated calls do not make the window
  // flicker. Zero and negative counts are refused.
  if (!drop || count <= 0 || count == drop->GetDropLines()) return;
  drop->SetDropLines(static_cast<int>(count));
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// A null pointer is handled like a pointer to a null text; both reach SetEditTextDirect as null.
void CBxAliasWnd::SetEditTextByRef(const LPCWSTR* text) {
  SetEditTextDirect(text ? *text : nullptr);
}

void CBxAliasWnd::SetEditLongDirect(LONG value) {
  if (auto* edit = BuiltInAs<BWEditText10>()) edit->Engine().SetMaxLength(value);
}

void CBxAliasWnd::SetEditModeB(short value) {
  auto* edit = BuiltInAs<BWEditText10>();
  // Repaints only when the engine answers nonzero, so a value it does not take leaves the window
  // as it is drawn.
  if (!edit || !edit->Engine().SetScrollBars(value)) return;
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBxAliasWnd::SetEditPair(LONG line, LPCWSTR text) {
  if (auto* edit = BuiltInAs<BWEditText10>()) {
    edit->SetLineText(static_cast<int>(line), text);
  }
}

// Sets the engine's selection from first to last and answers what SetSel reports; it does not read
// the current selection.
BOOL CBxAliasWnd::GetEditPair(LONG first, LONG last) {
  auto* edit = BuiltInAs<BWEditText10>();
  return edit ? edit->Engine().SetSel(first, last) : FALSE;
}

void CBxAliasWnd::SetEditTextChecked(LPCWSTR text) {
  if (auto* edit = BuiltInAs<BWEditText10>()) edit->ReplaceText(text);
}

// The caller gets the address of the edit's own engine, with no transfer of ownership. The pointer
// must not be deleted, nor kept longer than the control.
CBxTextEngine* CBxAliasWnd::GetEditorObject() {
  auto* edit = BuiltInAs<BWEditText10>();
  return edit ? &edit->Engine() : nullptr;
}

// Resizes a built-in control to a height that holds the given number of text lines, leaving its
// width and place alone. A negative count, or a failure to get or measure the device context,
// changes nothing.
void CBxAliasWnd::SetVisibleLines(LONG lines) {
  if (!BuiltIn() || !m_hWnd || lines < 0) return;
  auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  // WM_GETFONT answers 0 for a window that draws in the system font, so that font is the one to
  // measure.
  if (!font) font = GetStockObject(SYSTEM_FONT);
  TEXTMETRICW metrics{};
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  HGDIOBJ previous = SelectObject(dc, font);
  const BOOL measured = GetTextMetricsW(dc, &metrics);
  // The old font goes back before the device context is released, because a font still selected
  // into a context cannot be deleted by its owner.
  SelectObject(dc, previous);
  ::ReleaseDC(m_hWnd, dc);
  if (!measured) return;
  RECT window{}, client{};
  ::GetWindowRect(m_hWnd, &window);
  ::GetClientRect(m_hWnd, &client);
  // The part of the height outside the client area, such as frames, comes from the live window.
  // With 5 lines of 16 pixels and borders of 4, the new height is 80 + 4 + 2 = 86.
  const int borders = (window.bottom - window.top) - (client.bottom - client.top);
  // A count no window could show changes nothing.
  const int64_t height = int64_t{lines} * metrics.tmHeight + borders + 2;
  // The product is formed in 64 bits, so a huge line count cannot wrap round to a small height.
  // For example, 3000 lines of 16 pixels make at least 48002, above the limit of 32767, and the
  // window keeps its size.
  if (height > 0x7FFF) return;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, static_cast<int>(height),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- pickers on standard windows ----

namespace {

// A standard window's current position as 1-based (0 for none).
LONG PositionFromIndex(LRESULT index) { return index < 0 ? 0 : static_cast<LONG>(index) + 1; }
// A 1-based position as a standard window's index; -1 (none) below 1.
WPARAM IndexFromPosition(LONG position) {
  // Position 3 becomes index 2, while 0 and negative positions become -1, which the standard
  // windows take as no selection. PositionFromIndex is the reverse: index 2 gives 3, and -1 gives
  // 0.
  return position > 0 ? static_cast<WPARAM>(position - 1) : static_cast<WPARAM>(-1);
}

}  // namespace

LONG CBxAliasWnd::GetComboIndexDirect() {
  // The class is tested first because CB_ messages mean something only to a standard combo box
  // window. The LB_ methods below make the same test for the list boxes.
  if (!BuiltInAs<CBxBuiltInComboBox>() || !m_hWnd) return 0;
  return PositionFromIndex(::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0));
}

// Windows sends no selection-change notice for a selection set by CB_SETCURSEL, so the line-style
// select has to be told by a direct call once the message has been handled. Its handler then finds
// the new selection in place.
void CBxAliasWnd::SetComboIndexDirect(LONG position) {
  if (!BuiltInAs<CBxBuiltInComboBox>() || !m_hWnd) return;
  // Position 0 (or below) clears the selection, as CB_SETCURSEL with -1.
  ::SendMessageW(m_hWnd, CB_SETCURSEL, IndexFromPosition(position), 0);
  // Not built yet: the selection-change handling of the pickers other
  // than the line-style select, which waits for their selection tables.
  if (auto* select = BuiltInAs<BWLineStyleSelect10>()) select->OnSelectionChanged();
}

LONG CBxAliasWnd::GetComboCount() {
  if (!BuiltInAs<CBxBuiltInComboBox>() || !m_hWnd) return 0;
  return static_cast<LONG>(::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0));
}

LONG CBxAliasWnd::GetListIndexLB() {
  if (!BuiltInAs<CBxBuiltInListBox>() || !m_hWnd) return 0;
  return PositionFromIndex(::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0));
}

// LB_SETCURSEL is silent towards the parent in the same way, so the line-style list is told
// directly, after the selection has changed.
void CBxAliasWnd::SetListIndexLB(LONG position) {
  if (!BuiltInAs<CBxBuiltInListBox>() || !m_hWnd) return;
  ::SendMessageW(m_hWnd, LB_SETCURSEL, IndexFromPosition(position), 0);
  // Not built yet: the other pickers' selection-change handling, as above.
  if (auto* list = BuiltInAs<BWLineStyleList10>()) list->OnSelectionChanged();
}

LONG CBxAliasWnd::GetListCountLB() {
  if (!BuiltInAs<CBxBuiltInListBox>() || !m_hWnd) return 0;
  return static_cast<LONG>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0));
}

void CBxAliasWnd::ClearListLB() {
  if (BuiltInAs<CBxBuiltInListBox>() && m_hWnd) ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0);
}

// ---- the line-style pickers' entries, lists and modes ----

namespace {

// One template serves both line-style pickers, which only need an Item method with the same form.
// picker may be null, which is what the callers pass for a control of another kind.
template <typename Picker>
void EntryValuesOf(Picker* picker, BxEntryValues& values, LONG position) {
  // Cleared before any test, so a wrong control, a position below 1 or a missing item leaves zeros
  // instead of the caller's old values. Position 1 reads item 0.
  values = {};
  if (!picker || position < 1) return;
  if (const BxLineStyleItem* item = picker->Item(static_cast<int>(position - 1))) {
    values = {item->style, item->second};
  }
}

}  // namespace

void CBxAliasWnd::GetComboItemData(BxEntryValues& values, LONG position) {
  EntryValuesOf(BuiltInAs<BWLineStyleSelect10>(), values, position);
}

void CBxAliasWnd::GetListItemData(BxEntryValues& values, LONG position) {
  EntryValuesOf(BuiltInAs<BWLineStyleList10>(), values, position);
}

BOOL CBxAliasWnd::SetComboMode(LONG option) {
  auto* select = BuiltInAs<BWLineStyleSelect10>();
  // Any nonzero option shows the caption. FALSE is also the answer for a control of another kind.
  return select ? select->SetCaptionShown(option != 0) : FALSE;
}

BOOL CBxAliasWnd::AddComboEntry(LONG length, LONG word) {
  auto* select = BuiltInAs<BWLineStyleSelect10>();
  return select ? select->AddUserLineStyle(length, word) : FALSE;
}

BOOL CBxAliasWnd::AddListEntry(LONG length, LONG word) {
  auto* list = BuiltInAs<BWLineStyleList10>();
  return list ? list->AddUserLineStyle(length, word) : FALSE;
}

BOOL CBxAliasWnd::AddFontList(const std::vector<BxFontInformation>& fonts) {
  auto* list = BuiltInAs<BWFontInformationList10>();
  return list ? list->AddFonts(fonts) : FALSE;
}

BOOL CBxAliasWnd::AddFontName(LPCWSTR name) {
  auto* list = BuiltInAs<BWFontInformationList10>();
  return list ? list->AddFont(name) : FALSE;
}

CString CBxAliasWnd::GetSelectedFontName() {
  auto* list = BuiltInAs<BWFontInformationList10>();
  return list ? CString(list->SelectedFont().c_str()) : CString();
}

void CBxAliasWnd::SelectFontName(LPCWSTR name) {
  if (auto* list = BuiltInAs<BWFontInformationList10>()) list->SelectFont(name);
}

// The same table can serve either picker; the pointer is passed on as it is, and nothing is copied
// or freed here. Other controls ignore the call.
void CBxAliasWnd::SetListSource(core::LinePatternList* table) {
  if (auto* list = BuiltInAs<BWLineStyleList10>()) {
    list->SetUserLineStyles(table);
  } else if (auto* select = BuiltInAs<BWLineStyleSelect10>()) {
    select->SetUserLineStyles(table);
  }
}

void CBxAliasWnd::SetListMode(LONG mode) {
  if (auto* list = BuiltInAs<BWLineStyleList10>()) {
    list->SetView(mode);
  } else if (auto* select = BuiltInAs<BWLineStyleSelect10>()) {
    select->SetView(mode);
  }
}

// ---- image controls ----

void CBxAliasWnd::CallDirect3(UINT resourceId, int index, BOOL repaint) {
  auto* button = BuiltInAs<BWBitmapButton10>();
  const WORD id = static_cast<WORD>(resourceId);
  // Resource ids have 16 bits, and a wider number is refused: 0x10005 would be cut to 5 and load
  // another picture. When LoadImage fails as well, the method returns before the repaint.
  if (!button || id != resourceId || !button->LoadImage(index, id)) return;
  if (repaint && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBxAliasWnd::SetBitmapIds4(UINT normal, UINT pressed, UINT focused, UINT disabled,
                                BOOL repaint) {
  if (!BuiltInAs<BWBitmapButton10>()) return;
  const UINT ids[] = {normal, pressed, focused, disabled};
  // The place in the array is the image index: normal 0, pressed 1, focused 2, disabled 3. The
  // single loads do not repaint, so the window is redrawn once at the end. An id that fails does
  // not stop the ones after it.
  for (int state = 0; state < 4; ++state) CallDirect3(ids[state], state, FALSE);
  if (repaint && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBxAliasWnd::SetCurrentImage(int number, BOOL repaint) {
  auto* label = BuiltInAs<BWMultiBitmapLabel10>();
  if (label) label->SetCurrentImage(number, repaint);
}

// The value is the background colour of the hatching view, and GetLongDirect reads it back.
void CBxAliasWnd::SetOwnerValue(LONG value) {
  if (auto* view = BuiltInAs<CBxHatchingPatternView>()) {
    view->SetBackgroundColor(static_cast<COLORREF>(value));
  }
}

LONG CBxAliasWnd::GetLongDirect() {
  auto* view = BuiltInAs<CBxHatchingPatternView>();
  // The 0 for another kind of control equals the colour black, so the answer alone does not show
  // whether a view was there.
  return view ? static_cast<LONG>(view->Background()) : 0;
}

// Two separate gradation pickers share this setter. The answer is 1 in every case, also when the
// window is neither of them.
LONG CBxAliasWnd::SetItemKindDirect(LONG kind) {
  if (auto* grid = BuiltInAs<BWGradationSelect10>()) {
    grid->SetCurrentKind(kind);
  } else if (auto* select = BuiltInAs<BWDropDownGradationSelect10>()) {
    select->SetCurrentKind(kind);
  }
  return 1;
}

LONG CBxAliasWnd::GetItemKindDirect() {
  if (auto* grid = BuiltInAs<BWGradationSelect10>()) return grid->CurrentKind();
  if (auto* select = BuiltInAs<BWDropDownGradationSelect10>()) return select->CurrentKind();
  return 0;
}

LONG CBxAliasWnd::GetImageValue() {
  auto* label = BuiltInAs<BWBitmapLabel10>();
  return label ? static_cast<LONG>(label->ImageValue()) : 0;
}

// The block stays with the edit control; the caller may read it but neither change nor free it.
// Null means the window is another control.
const uint8_t* CBxAliasWnd::GetDataBlockDirect() {
  auto* edit = BuiltInAs<CBxHatchingPatternEdit>();
  return edit ? edit->DataBlock() : nullptr;
}

void CBxAliasWnd::LoadBitmapSet(UINT resourceId, int index, BOOL repaint) {
  auto* button = BuiltInAs<BWDIBButton10>();
  const WORD id = static_cast<WORD>(resourceId);
  if (!button || id != resourceId || !button->LoadImage(index, id)) return;
  if (repaint && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

namespace {

// The style word of a picture button below `limit`; the window's style
// bits below it follow.
void SetImageButtonStyle(CBxImageButton* button, HWND hwnd, DWORD style, DWORD limit,
                         BOOL repaint) {
  // limit must be a power of two, because limit - 1 is used below as the mask of the bits this
  // style owns. A style with bits outside the mask is refused as a whole rather than cut down.
  if (!button || style >= limit) return;
  button->SetButtonStyle(style);
  // The style is read back because the button may not have taken it. The window's own bits are
  // then left alone, so the two do not drift apart.
  if (button->ButtonStyle() != style) return;
  if (hwnd) {
    const DWORD windowStyle = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE));
    // Replaces only the low bits. With limit 32, style 5 and a window style of 0x50010013,
    // clearing the low five bits gives 0x50010000, and the result is 0x50010005.
    const DWORD wanted = (windowStyle & ~(limit - 1)) | style;
    if (wanted != windowStyle) ::SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    if (repaint) ::InvalidateRect(hwnd, nullptr, TRUE);
  }
}

}  // namespace

void CBxAliasWnd::SetStyleBits32(DWORD style, BOOL repaint) {
  // The two button classes differ in how many style bits they accept: a style of 40 is refused
  // here but taken by SetStyleBits128.
  SetImageButtonStyle(BuiltInAs<BWDIBButton10>(), m_hWnd, style, 32, repaint);
}

void CBxAliasWnd::SetStyleBits128(DWORD style, BOOL repaint) {
  SetImageButtonStyle(BuiltInAs<BWBitmapButton10>(), m_hWnd, style, 128, repaint);
}

// The answer is whatever the button returns for the exchange. For another control it is null and
// menu has not been taken, so it remains the caller's to destroy.
HMENU CBxAliasWnd::SetPopupMenu(HMENU menu, LPARAM owned) {
  auto* button = BuiltInAs<BWPopupMenuButton10>();
  return button ? button->TakePopupMenu(menu, owned != 0) : nullptr;
}

void CBxAliasWnd::LoadPopupMenu(UINT resourceId) {
  auto* button = BuiltInAs<BWPopupMenuButton10>();
  const WORD id = static_cast<WORD>(resourceId);
  if (button && id == resourceId) button->LoadPopupMenu(id);
}

void CBxAliasWnd::SetGap(int gap, BOOL repaint) {
  if (auto* button = BuiltInAs<BWPictureOptionButton10>()) button->SetGap(gap, repaint);
}

LONG CBxAliasWnd::GetChecked() {
  auto* button = BuiltInAs<BWPictureOptionButton10>();
  return button ? button->GetChecked() : 0;
}

void CBxAliasWnd::SetChecked(LONG value, BOOL repaint) {
  if (auto* button = BuiltInAs<BWPictureOptionButton10>()) button->SetChecked(value, repaint);
}

BOOL CBxAliasWnd::IsPressed() {
  // Two separate button families keep a pressed state, so both are tried. A control of neither
  // family counts as not pressed.
  if (auto* button = BuiltInAs<CBxImageButton>()) return button->Pressed();
  if (auto* button = BuiltInAs<BWPopupMenuButton10>()) return button->Pressed() ? TRUE : FALSE;
  return FALSE;
}

void CBxAliasWnd::SetPressed(LONG value, BOOL repaint) {
  if (auto* button = BuiltInAs<CBxImageButton>()) {
    // Only the value 1 presses the button; any other, 2 as well as 0, releases it.
    button->SetPressed(value == 1);
  } else if (auto* button = BuiltInAs<BWPopupMenuButton10>()) {
    button->SetPressed(value == 1);
  } else {
    // A control without a pressed state leaves here, so it is not repainted for nothing.
    return;
  }
  if (repaint && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBxAliasWnd::SetDisplayValue(LONG value, BOOL repaint) {
  auto* view = BuiltInAs<CBxHatchingPatternView>();
  if (!view) return;
  view->SetDisplayValue(value);
  if (repaint && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBxAliasWnd::SetDisplayMode(LONG value) {
  if (auto* list = BuiltInAs<BWBitmapList10>()) list->SetDisplayOption(value);
}

// ---- list pickers' texts, list box switches, colour edit and combo text ----

LONG CBxAliasWnd::AddMissingListEntries(std::span<const BxListEntry> entries) {
  if (!BuiltInAs<CBxBuiltInListBox>() || !m_hWnd) return 0;
  for (const BxListEntry& entry : entries) {
    if (!entry.text) continue;
    const auto text = reinterpret_cast<LPARAM>(entry.text);
    // The search starts at -1 and so covers the whole list. It compares complete texts without
    // regard to case, so "solid" counts as present when "Solid" is.
    if (::SendMessageW(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text) != LB_ERR) {
      continue;
    }
    // LB_INSERTSTRING with -1 puts the text at the end even in a sorted list box, where
    // LB_ADDSTRING would sort it in.
    const LRESULT index = ::SendMessageW(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(-1), text);
    if (index == LB_ERR || index == LB_ERRSPACE) return 0;
    ::SendMessageW(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(index), entry.value);
  }
  return 1;
}

// Appends without looking for a duplicate, unlike AddMissingListEntries. A null text becomes an
// empty entry, and the item data is set to 0.
LONG CBxAliasWnd::AddListString(LPCWSTR text) {
  if (!BuiltInAs<CBxBuiltInListBox>() || !m_hWnd) return 0;
  const LRESULT index = ::SendMessageW(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text ? text : u""));
  if (index == LB_ERR || index == LB_ERRSPACE) return 0;
  ::SendMessageW(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(index), 0);
  return 1;
}

void CBxAliasWnd::GetSelectedListText(CString& text) {
  if (!BuiltInAs<CBxBuiltInListBox>() || !m_hWnd) return;
  // Emptied only after the window has proved to be a list box, so for any other control text keeps
  // its old content. With no selection it stays empty.
  text = u"";
  const LRESULT index = ::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0);
  if (index < 0) return;
  const LRESULT length = ::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return;
  // LB_GETTEXTLEN leaves out the terminator, but LB_GETTEXT writes one, hence the extra element.
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(buffer.data()));
  // The length reported may be larger than the real text, so the copy stops at the terminator
  // instead of taking the whole buffer.
  text = buffer.c_str();
}

// LB_SELECTSTRING matches the beginning of an entry without regard to case, so "Ar" can select
// "Arial". It searches the list from the top and answers the 1-based position. If nothing matches,
// the selection stays as it was and the answer is 0.
LONG CBxAliasWnd::SelectListString(LPCWSTR text) {
  if (!BuiltInAs<CBxBuiltInListBox>() || !m_hWnd || !text) return 0;
  return PositionFromIndex(::SendMessageW(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(text)));
}

// Sent to a built-in list box or an outside control only. Another built-in kind could use property
// 5 for something else, so it is skipped. The next four methods follow the same rule.
void CBxAliasWnd::SetListFlag5(BOOL on) {
  if (BuiltInAs<BWListBox10>() || !BuiltIn()) SetProperty(5, VT_BOOL, on);
}

void CBxAliasWnd::SetListFlag4(BOOL on) {
  if (BuiltInAs<BWListBox10>() || !BuiltIn()) SetProperty(4, VT_BOOL, on);
}

void CBxAliasWnd::SetListFlag7(BOOL on) {
  if (BuiltInAs<BWListBox10>() || !BuiltIn()) SetProperty(7, VT_BOOL, on);
}

void CBxAliasWnd::SetListSelectionMode(LONG mode) {
  if (BuiltInAs<BWListBox10>() || !BuiltIn()) SetProperty(8, VT_I4, mode);
}

BOOL CBxAliasWnd::GetListItemFlag2(LONG position) {
  BOOL checked = FALSE;
  if (BuiltInAs<BWListBox10>() || !BuiltIn()) {
    // Reads by position the same property 27 that SetItemSelectedAt writes on an outside control.
    // checked stays FALSE when nothing answers.
    InvokeHelper(27, DISPATCH_PROPERTYGET, VT_BOOL, &checked, PTS_I4, position);
  }
  return checked;
}

// A short is promoted to int and so takes the int32_t overload, with the HRESULT dropped.
void CBxAliasWnd::SetShortProp1(short value) { SetProperty(1, VT_I2, value); }
void CBxAliasWnd::SetShortProp2(short value) { SetProperty(2, VT_I2, value); }
void CBxAliasWnd::SetShortProp3(short value) { SetProperty(3, VT_I2, value); }

// The result comes from the three arguments alone and the control is not touched; its class only
// decides whether the conversion is offered. Other controls answer 0.
LONG CBxAliasWnd::RgbToComponents(BYTE red, BYTE green, BYTE blue) {
  return BuiltInAs<BWColorEdit10>() ? BWColorEdit10::RgbToHsv(red, green, blue) : 0;
}

COLORREF CBxAliasWnd::ComponentsToRgb(LONG first, LONG second, LONG third) {
  // Components outside the ranges the colour edit's numbers take make no
  // colour.
  const bool inRange =
      first >= 0 && first <= 359 && second >= 0 && second <= 255 && third >= 0 && third <= 255;
  // The first component is a hue in degrees, so 359 is accepted and 360 is not. The 0 for a
  // refused request is the same number as black.
  if (!BuiltInAs<BWColorEdit10>() || !inRange) return 0;
  return BWColorEdit10::HsvToRgb(static_cast<int>(first), static_cast<int>(second),
                                 static_cast<int>(third));
}

BOOL CBxAliasWnd::SetRgbDirect(COLORREF color) {
  auto* edit = BuiltInAs<BWColorEdit10>();
  return edit ? edit->SetColorValue(color) : FALSE;
}

// text is always overwritten: a control that is neither kind of combo leaves it empty, not
// unchanged.
void CBxAliasWnd::GetControlTextW(CString& text) {
  if (auto* combo = BuiltInAs<BWCombo10>()) {
    text = combo->Text();
  } else if (auto* standard = BuiltInAs<BWStandardCombo10>()) {
    text = standard->Text().c_str();
  } else {
    text = u"";
  }
}

// ---- the labels' styles and pictures, DIB fitting, toggle state ----

namespace {

// Whether the id fits the 16 bits of a resource id; a wider one is
// refused rather than cut to another resource.
bool FitsResourceId(UINT resourceId) { return static_cast<WORD>(resourceId) == resourceId; }

// label may be null, which the callers rely on for controls of another kind. A style at or above
// limit is ignored as a whole, so 256 is refused for the DIB label but accepted by
// SetStyleBits512.
void SetLabelStyleBelow(CBxBitmapLabelBase* label, DWORD style, DWORD limit, BOOL repaint) {
  if (label && style < limit) label->SetLabelStyle(style, repaint);
}

}  // namespace

void CBxAliasWnd::SetStyleBits256(DWORD style, BOOL repaint) {
  SetLabelStyleBelow(BuiltInAs<BWDIBLabel10>(), style, 256, repaint);
}

void CBxAliasWnd::SetStyleBits512(DWORD style, BOOL repaint) {
  // Both label classes are handled through their common base. The second cast is tried only when
  // the first finds nothing, and if both fail the null label is ignored by the helper.
  CBxBitmapLabelBase* label = BuiltInAs<BWBitmapLabel10>();
  if (!label) label = BuiltInAs<BWMultiBitmapLabel10>();
  SetLabelStyleBelow(label, style, 512, repaint);
}

void CBxAliasWnd::SetImageById(UINT resourceId, BOOL repaint) {
  auto* label = BuiltInAs<BWDIBLabel10>();
  if (label && FitsResourceId(resourceId))
    label->SetLabelImage(static_cast<WORD>(resourceId), repaint);
}

void CBxAliasWnd::SetBitmapById(UINT resourceId, BOOL repaint) {
  auto* label = BuiltInAs<BWBitmapLabel10>();
  if (label && FitsResourceId(resourceId))
    label->SetLabelImage(static_cast<WORD>(resourceId), repaint);
}

// Both fit whichever of the two DIB controls the window is: the two
// accessors come from two control families that share the operation.
void CBxAliasWnd::FitToBitmap(BOOL repaint) {
  if (auto* label = BuiltInAs<BWDIBLabel10>()) {
    label->SizeToImage(repaint);
  } else if (auto* button = BuiltInAs<BWDIBButton10>()) {
    button->SizeToImage(repaint);
  }
}

void CBxAliasWnd::FitToBitmapB(BOOL repaint) { FitToBitmap(repaint); }

// For a control of another kind the answer is null and image has not been taken, so it stays with
// the caller. owned is narrowed to a DWORD and handed to the label, which interprets it.
HBITMAP CBxAliasWnd::SetImageHandle(HBITMAP image, BOOL repaint, LPARAM owned) {
  auto* label = BuiltInAs<BWBitmapLabel10>();
  return label ? label->SetLabelBitmap(image, repaint, static_cast<DWORD>(owned)) : nullptr;
}

// Sets the check value of a picture button and leaves any repainting to SetCheck;
// GetStateFlagDirect reads the state back as 1 or 0.
void CBxAliasWnd::InvalidateDirect(LONG value, BOOL repaint) {
  if (auto* button = BuiltInAs<CBxImageButton>()) button->SetCheck(value, repaint);
}

LONG CBxAliasWnd::GetStateFlagDirect() {
  auto* button = BuiltInAs<CBxImageButton>();
  return button && button->Checked() ? 1 : 0;
}
