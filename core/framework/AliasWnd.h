// CBxAliasWnd: how dialog code reaches a control. The same calls work
// whether the control turned out to be a built-in control of the core or
// an outside (ActiveX) control: every call asks whether the window is a
// built-in control (FindNativeControl, never cached) and goes to its stock
// part, else to the control site the class library holds, else does
// nothing.
//
// Positions are 1-based (0 means none); texts returned are CStrings.
// Destroying a wrapper never destroys its window: the dialog owns it.
#pragma once

#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "WideString.h"
#include "com/Dispatch.h"
#include "com/Variant.h"
#include "zidu/Wnd.h"

class CBxBuiltInCtrl;
class CBxTextEngine;
struct BxFontInformation;
namespace core {
class LinePatternList;
}

// The two values of the entry a picker keeps with one of its items.
struct BxEntryValues {
  LONG first = 0;
  LONG second = 0;
  bool operator==(const BxEntryValues&) const = default;
};

// An entry a dialog adds to a picker's list: the item's text and the
// value kept as its item data.
struct BxListEntry {
  LPCWSTR text = nullptr;
  LONG value = 0;
};

class CBxAliasWnd : public CWnd {
  DECLARE_DYNAMIC(CBxAliasWnd)

 public:
  CBxAliasWnd() = default;
  // A wrapper of an outside control held through its automation interface
  // (a reference is taken), without a window.
  explicit CBxAliasWnd(IDispatch* control);
  ~CBxAliasWnd() override;

  // Binds a dialog's control window: a built-in control is only named
  // (neither subclassed nor entered into the handle map); another window
  // is subclassed. FALSE for a null or taken window.
  BOOL BindControlWindow(HWND window);
  // The pickers on standard list and combo boxes override it
  // (CBxPickerAliasWnd); FALSE here.
  virtual BOOL AttachStandardWindow(HWND window) { return FALSE; }

  // The three routings.
  void GetProperty(DISPID id, VARTYPE type, void* value);
  void SetProperty(DISPID id, VARTYPE type, ...);
  void InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result, const char* paramInfo,
                    ...);

  // The property as an integer of type (VT_I2, VT_I4 or VT_BOOL); 0 when
  // the control cannot answer.
  int32_t GetProperty(DISPID id, VARTYPE type);
  // Sets an integer property (VT_I2, VT_I4 or VT_BOOL); S_OK, or the
  // control's failure.
  HRESULT SetProperty(DISPID id, VARTYPE type, int32_t value);

  // Accessors by dispatch number.
  BOOL GetEnabled();
  void SetEnabled(BOOL enabled);
  // A built-in control gets its stock Enabled state set directly (the
  // window is enabled or disabled when it differs, and repainted); another
  // control gets DISPID_ENABLED (-514) as VT_BOOL through its site.
  void SetEnabledDirect(BOOL enabled);
  // The same for a built-in control only: nothing for another window.
  void SetEnabledBuiltIn(BOOL enabled);
  // Property 1 as a pointer (VT_BYREF).
  void SetByRefProp1(void* pointer);
  LONG GetValue();
  void SetLongProp1(LONG value);
  LONG GetLongProp2();
  void SetLongProp2(LONG value);
  LONG GetLongProp3();
  void SetLongProp3(LONG value);
  LONG GetLongProp4();
  void SetLongProp4(LONG value);
  LONG GetLongProp5();
  void SetLongProp5(LONG value);
  void SetLongProp6(LONG value);
  LONG GetLongProp9();
  void SetLongProp9(LONG value);
  LONG GetLongProp6();
  LONG GetLongProp7();
  void SetBoolProp7(BOOL value);
  short GetShortProp3();
  short GetShortProp4();
  void SetShortProp4(short value);
  short GetShortProp5();
  void SetShortProp5(short value);
  short GetShortProp6();
  void SetShortProp6(short value);
  short GetShortProp22();
  short GetShortProp24();
  void SetShortProp24(short value);
  short GetShortProp25();
  void SetShortProp25(short value);
  void SetDispatchProp1(IDispatch* object);
  void GetTextProp2(CString& text);
  void SetTextProp2(LPCWSTR text);
  void SetTextProp3(LPCWSTR text);
  // Property 3 as a text (the icon file of the icon display and icon list
  // controls).
  void GetTextProp3(CString& text);
  BOOL CallBoolMethod6(short value);
  BOOL CallBoolMethod8(LONG value);
  LONG CallLongMethod8();
  LONG CallLongMethod9();
  BOOL CallBoolMethod10(LONG value);
  LONG CallLongMethod11();
  short CallShortMethod4();
  // Pointer-sized values (VT_BYREF alone); null when the control cannot
  // answer.
  void* GetPointerProp1();
  void* GetPointerProp4();
  void SetPointerProp4(void* value);
  void* GetPointerProp6();
  void* GetPointerProp7();
  void SetPointerProp7(void* value);
  void* GetPointerProp8();
  void SetPointerProp8(void* value);
  void* GetPointerProp9();
  void SetPointerProp9(void* value);
  void SetForeColor(COLORREF color);
  void SetBackColor(COLORREF color);
  void Refresh();

  // Accessors with a direct path on a built-in control.
  LONG GetItemCount();
  LONG GetListIndex();
  void SetListIndex(LONG position);
  void SetTopIndexProp12(LONG position);
  void EnsureListItemVisible(LONG position);
  // Selects or deselects the item of a 1-based position. A built-in list
  // takes it directly on the item its position numbers (through its sort
  // order), repainting it; a position outside the list or the item's
  // present state changes nothing. Another control gets property 27 put
  // with (VT_I4 position, VT_BOOL selected).
  void SetItemSelectedAt(LONG position, BOOL selected);
  void RedrawList();
  CString GetListItemText(LONG position);
  void SetListItemText(LONG position, LPCWSTR text);
  void SetListCellText(LONG position, LONG column, LPCWSTR text);
  LONG FindListText(LPCWSTR text);
  CString GetListItemTextProp10(LONG position);
  LONG InsertListText(LPCWSTR text);
  void AddListText(LPCWSTR text);
  void SetCurrentListItem(LONG position);
  LONG GetDropListCount();
  void DeleteListItem(LONG position);
  void ResetList();
  LONG GetCurrentListPosition();
  void RunListViewOperation();
  void AddListColumnKey(LONG key);
  void RemoveListColumnKeys();
  // Replaces the text of line 0 of the text edit.
  void SetEditorFirstLine(LPCWSTR text);
  CString GetComboText();
  void SetComboText(LPCWSTR text);
  // Removes every item of a drop-down list and clears its current item.
  void ClearList();
  // Gives the text to a combo's text field and runs its change handling:
  // TRUE when the field took it; FALSE without a window.
  BOOL SelectListText(LPCWSTR text);
  // A drop-down list's current position (0 when the list is empty) and
  // item count.
  LONG GetListIndexProp4();
  // Sets it the same way: a built-in drop-down list's current index
  // (1-based, 0 none), otherwise property 4 of the outside control.
  void SetListIndexProp4(LONG index);
  // Removes every item of a built-in drop-down list (as CB_RESETCONTENT),
  // otherwise method 7 of the outside control.
  void ClearListMethod7();
  LONG GetItemCountProp6();
  // The text of a combo's text field.
  void SetEditorTextProp21(LPCWSTR text);
  // The text editor's length limit: taken when not below the text's
  // length, at most 0xFFFF and different.
  void SetLongProp1Direct(LONG value);

  // Built-in controls only.
  // The list box's new item (0-based index), -1 when none was made.
  int AppendListItemObject(LPCWSTR text);
  void InsertListTextAt(LPCWSTR text, LONG position);
  CString GetEditTextDirect();
  void SetEditTextDirect(LPCWSTR text);
  void SetEditModeA(BOOL locked);
  // The text edit's password character (0: plain text); a change repaints.
  void SetEditPasswordCharDirect(WCHAR character);
  LONG GetEditState();
  void Repaint();
  // A drop-down list: inserts before a 1-based position within the list,
  // else appends; positions below 1 do nothing. The item's position, 0
  // when none was made.
  LONG InsertDropListTextAt(LPCWSTR text, LONG position);
  // A drop-down list's count setting: above 0 and different, then laid out.
  void SetDropListCount(LONG count);
  // The text edit, as SetEditTextDirect through a pointer to the text.
  void SetEditTextByRef(const LPCWSTR* text);
  void SetEditLongDirect(LONG value);
  // The text edit's scroll-bar style (0-3); a change lays the text out again.
  void SetEditModeB(short value);
  void SetEditPair(LONG line, LPCWSTR text);
  BOOL GetEditPair(LONG first, LONG last);
  void SetEditTextChecked(LPCWSTR text);
  // The text edit's editor; null for any other window.
  CBxTextEngine* GetEditorObject();
  // Sizes the window to show that many lines of its font, with its borders
  // and 2 pixels.
  void SetVisibleLines(LONG lines);
  // A cell of a built-in list box: row 1-based, column 0-based (0 is the
  // item's own text). Unlike the text overload above, a control that is
  // not a built-in list box is left alone.
  void SetListCellText(LONG row, LONG column, const CBxWString& text);

  // Pickers on a standard combo box: the 1-based current position (0
  // none), setting it (0 clears), the item count.
  LONG GetComboIndexDirect();
  void SetComboIndexDirect(LONG position);
  LONG GetComboCount();
  // Pickers on a standard list box: the same on its list.
  LONG GetListIndexLB();
  void SetListIndexLB(LONG position);
  LONG GetListCountLB();
  void ClearListLB();
  // Pickers on a standard list box (each answers 0, or leaves the text
  // empty, and changes nothing on any other window). Adds each entry
  // whose text the list does not hold yet (exactly, whatever the case) at
  // the end with its value as item data; 1, or 0 at the first item the
  // list cannot take (the entries before it stay added).
  LONG AddMissingListEntries(std::span<const BxListEntry> entries);
  // Appends the text with item data 0; 1, or 0 when the list cannot take
  // it.
  LONG AddListString(LPCWSTR text);
  // The text of the selected item; an empty text when none is selected.
  void GetSelectedListText(CString& text);
  // Selects the first item beginning with the text (LB_SELECTSTRING from
  // the top) and answers its 1-based position, 0 when there is none.
  LONG SelectListString(LPCWSTR text);

  // The list box's switches by number, on a built-in list box or an
  // outside control alike (nothing on another built-in control): 5 the
  // vertical and 4 the horizontal scroll bar, 7 the list widening to its
  // items (taken only while it shows one column), 8 the selection mode
  // (0-3), and whether the item at a 1-based position is checked (27).
  void SetListFlag5(BOOL on);
  void SetListFlag4(BOOL on);
  void SetListFlag7(BOOL on);
  void SetListSelectionMode(LONG mode);
  BOOL GetListItemFlag2(LONG position);
  // Puts 1, 2 or 3 as VT_I2.
  void SetShortProp1(short value);
  void SetShortProp2(short value);
  void SetShortProp3(short value);

  // The colour edit's colour model for dialog code: three bytes as the
  // packed components ((first * 256 + second) * 256 + third), and three
  // components as a colour; setting the colour (refused above 0xFFFFFF)
  // recomputes the components, tells the dialog when the colour changed
  // and repaints. 0 for any other window, and for components outside 0-359,
  // 0-255 and 0-255.
  LONG RgbToComponents(BYTE red, BYTE green, BYTE blue);
  COLORREF ComponentsToRgb(LONG first, LONG second, LONG third);
  BOOL SetRgbDirect(COLORREF color);
  // The text of the single-line text field of the combo or the standard
  // combo; an empty text for another window.
  void GetControlTextW(CString& text);
  // The bitmap button: the bitmap of a state (index 0-3; others are
  // refused) from a bitmap resource of the framework's resource search; a
  // null id frees that state's bitmap. Repaints when asked.
  void CallDirect3(UINT resourceId, int index, BOOL repaint);
  // The bitmap button's four state bitmaps at once.
  void SetBitmapIds4(UINT normal, UINT pressed, UINT focused, UINT disabled, BOOL repaint);
  // The multi-bitmap label: shows image 1..count; other numbers are
  // ignored. Repaints when asked.
  void SetCurrentImage(int number, BOOL repaint);
  // A value the control keeps for its dialog: the hatching pattern view's
  // background colour (stored, repainted with erase when it changed).
  // Nothing for another window.
  void SetOwnerValue(LONG value);
  // The control's data block: the hatching pattern edit's pattern as a
  // 241-byte pattern block, valid until the control changes or goes; null
  // for another window.
  const uint8_t* GetDataBlockDirect();

  // The DIB button: the image of a state (index 0-3; others are refused)
  // from a bitmap resource of the framework's resource search, kept packed
  // as the resource holds it; a null id clears that state's image.
  // Repaints when asked.
  void LoadBitmapSet(UINT resourceId, int index, BOOL repaint);
  // The picture buttons' own style word, taken below 32 (DIB button) or
  // 128 (bitmap button); the window's style bits below that limit follow
  // it, a change of the toggle bit unchecks the button. Repaints when
  // asked.
  void SetStyleBits32(DWORD style, BOOL repaint);
  void SetStyleBits128(DWORD style, BOOL repaint);
  // The pop-up menu button: takes a menu, destroyed by the button when
  // `owned` is non-zero (ignored when it is no menu or the one held), and
  // answers the previous one when the button did not own it, else null.
  HMENU SetPopupMenu(HMENU menu, LPARAM owned);
  // The pop-up menu button: loads the menu resource of the framework's
  // resource search and uses its first sub-menu; a null id clears the
  // menus, destroying only those the button owned.
  void LoadPopupMenu(UINT resourceId);
  // The pressed state of a picture button or the pop-up menu button;
  // setting it (value 1 presses) runs the button's state-change handling.
  // Repaints when asked.
  BOOL IsPressed();
  void SetPressed(LONG value, BOOL repaint);
  // The picture option button: the gap between its picture and its text,
  // and its checked state (1 checks it and unchecks the others of its
  // group). GetChecked answers 0 for another window.
  void SetGap(int gap, BOOL repaint);
  LONG GetChecked();
  void SetChecked(LONG value, BOOL repaint);
  // The hatching pattern view's display value (a change repaints);
  // repaints when asked.
  void SetDisplayValue(LONG value, BOOL repaint);
  // The bitmap list's display option (a change repaints).
  void SetDisplayMode(LONG value);

  // The line-style pickers (BWLineStyleList10 on a list box,
  // BWLineStyleSelect10 on a combo box). An item's entry values are its
  // style's: the width or length, and the second value (the pattern word
  // of a user style); {0, 0} for a position outside the items or another
  // window.
  void GetComboItemData(BxEntryValues& values, LONG position);
  void GetListItemData(BxEntryValues& values, LONG position);
  // The select's display option: whether the none item comes first
  // (any value but 0 shows it). A change refills the select and selects
  // the same style again, one position further down or up; TRUE when that
  // selection was made.
  BOOL SetComboMode(LONG option);
  // Adds a user style (length 1 to 32, its pattern word) to the picker's
  // list of the user's styles, refills it and selects the new style: the
  // last item of the select; the item before the new-style item that ends
  // the list in mode 1. FALSE, nothing changed, in mode 0, without a list
  // set by SetListSource, or when the list refuses the style (held already,
  // length out of range, full).
  BOOL AddComboEntry(LONG length, LONG word);
  BOOL AddListEntry(LONG length, LONG word);
  // The user's styles the list or select shows and adds to (the caller
  // keeps the list; null is ignored); the items are made again unless the
  // mode is 0.
  void SetListSource(core::LinePatternList* table);
  // The mode of the list or select: 0 the stock styles, 1 the user's
  // (the list with a new-style item after them), 2 both. Another value or
  // the present one changes nothing; a change makes the items again, the
  // first current.
  void SetListMode(LONG mode);

  // The font information list (BWFontInformationList10). Adds fonts in
  // order, each with its font type as the item's data; a name an item
  // already begins with (without regard to case) is skipped; FALSE as soon
  // as an add fails, and on another window.
  BOOL AddFontList(const std::vector<BxFontInformation>& fonts);
  // Adds one name without a font type; FALSE when the add fails.
  BOOL AddFontName(LPCWSTR name);
  // The selected item's text; empty without a selection or on another
  // window.
  CString GetSelectedFontName();
  // Selects the first item beginning with the name.
  void SelectFontName(LPCWSTR name);

  // The labels' own style word, taken below 256 (DIB label) or 512 (bitmap
  // and multi-bitmap labels); the window's style bits follow it. Repaints
  // when asked.
  void SetStyleBits256(DWORD style, BOOL repaint);
  void SetStyleBits512(DWORD style, BOOL repaint);
  // The DIB label's picture from a bitmap resource of the framework's
  // resource search; a null id frees it. Repaints when asked.
  void SetImageById(UINT resourceId, BOOL repaint);
  // The bitmap label's bitmap from a bitmap resource; a null id frees it.
  void SetBitmapById(UINT resourceId, BOOL repaint);
  // Resize the DIB label or the DIB button (its normal image, plus its
  // frame) to the DIB resource it shows, keeping its place; a masked DIB
  // counts half its width, as it is drawn. Nothing without a DIB. The two
  // names come from two control families and do the same. Repaints when
  // asked.
  void FitToBitmap(BOOL repaint);
  void FitToBitmapB(BOOL repaint);
  // The bitmap label takes a caller's bitmap, deleted by the label when
  // `owned` is non-zero; answers the previous one when the label did not
  // own it, else null.
  HBITMAP SetImageHandle(HBITMAP image, BOOL repaint, LPARAM owned);
  // The on state of a toggle picture button: InvalidateDirect checks it
  // (value 1) or unchecks it, repainting when it changed and asked;
  // GetStateFlagDirect answers 1 while it is checked, else 0.
  void InvalidateDirect(LONG value, BOOL repaint);
  LONG GetStateFlagDirect();
  // The kind of the current gradation (1 to 5) of a gradation picker, the
  // grid or the drop-down select: Get answers it (0 without a current one
  // or for another window); Set gives it a kind within 1 to 5 when it
  // differs, redrawing it, and answers 1 whatever it did.
  LONG SetItemKindDirect(LONG kind);
  LONG GetItemKindDirect();
  // The value the bitmap label keeps with its image: SetImageHandle's last
  // argument as given (non-zero: the label owns the bitmap), 1 for a
  // loaded resource; 0 without a bitmap or for another window.
  LONG GetImageValue();
  // The value SetOwnerValue stores: the hatching pattern view's
  // background colour; 0 for another window.
  LONG GetLongDirect();

 private:
  CBxBuiltInCtrl* BuiltIn() const;
  template <typename T>
  T* BuiltInAs() const;
  bool HasSite() const { return GetControlUnknown() != nullptr; }
};

// A picker control made by its wrapper for a standard window: it goes
// with its window.
template <typename Picker>
class CBxWrapperMadePicker : public Picker {
 protected:
  void PostNcDestroy() override { delete this; }
};

// The wrapper of a picker that lives on a standard list or combo box
// (Picker: BWLineStyleList10, BWDecorationPatternSelect10, ...). It adds
// no data: the picker it makes for a window records it as its owner
// wrapper and goes with the window.
template <typename Picker>
class CBxPickerAliasWnd : public CBxAliasWnd {
 public:
  // Makes the picker, subclasses the window with it, becomes its owner
  // wrapper and names the window. FALSE, nothing changed, when the wrapper
  // has a window already, the window is null or has an object, or the
  // picker cannot be made or subclass it.
  BOOL AttachStandardWindow(HWND window) override {
    if (!window || m_hWnd || CWnd::FromHandlePermanent(window)) return FALSE;
    auto* picker = new (std::nothrow) CBxWrapperMadePicker<Picker>;
    if (!picker) return FALSE;
    if (!picker->SubclassWindow(window)) {
      delete picker;
      return FALSE;
    }
    picker->m_pOwnerWrapper = this;
    m_hWnd = window;
    return TRUE;
  }
};
