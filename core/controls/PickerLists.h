// The pickers on standard list and combo boxes: the item access they
// share and the line-style list and select. Their items live in the
// standard window; their selection numbers count from 1 (0 none).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ControlNumbers.h"
#include "StyleSelectAccessible.h"
#include "bwgci/GciContext.h"

// The messages of the standard window a picker lives on.
struct BxPickerMessages {
  UINT add, reset, count, getCurrent, setCurrent, getText, getTextLength, getData, setData;
};
const BxPickerMessages& ListBoxPickerMessages();
const BxPickerMessages& ComboBoxPickerMessages();

// Item access on the picker's window.
class CBxPickerItems {
 public:
  explicit CBxPickerItems(const BxPickerMessages& messages) : m_(messages) {}
  int Count(HWND hwnd) const;
  // 0-based; -1 none.
  int Current(HWND hwnd) const;
  void SetCurrent(HWND hwnd, int index) const;
  std::u16string Text(HWND hwnd, int index) const;
  LONG Data(HWND hwnd, int index) const;
  int Add(HWND hwnd, LPCWSTR text, LONG data) const;
  void Reset(HWND hwnd) const;
  UINT AddMessage() const { return m_.add; }
  UINT SetCurrentMessage() const { return m_.setCurrent; }
  UINT GetDataMessage() const { return m_.getData; }
  UINT SetDataMessage() const { return m_.setData; }

 private:
  const BxPickerMessages& m_;
};

// One item of a line-style picker: what it stands for. Special items are
// the none item (number 0) and the new-style item (number 1); stock
// styles are numbered 0 to 4, user styles by their place in the user's
// list. The style value and the second value say how the item's line is
// drawn.
struct BxLineStyleItem {
  SHORT kind = 0;  // 0 special, 1 stock, 2 user
  SHORT number = 0;
  LONG style = 0;
  LONG second = 0;
  std::u16string name;  // of a special item
};
inline constexpr SHORT kLineStyleSpecial = 0;
inline constexpr SHORT kLineStyleStock = 1;
inline constexpr SHORT kLineStyleUser = 2;

namespace core {
class LinePatternList;
}
class CBxSharedGciContext;
struct DRAWITEMSTRUCT;

// The line-style list (a list box) and select (a combo box): the none
// item while the caption is shown, then by View the five stock styles (0),
// the user's styles and a new-style item (1, the select without it), or
// the stock and the user's styles (2). The current item counts from 1;
// a new current item fires event 2 (old, new), or event 3 when it is the
// none item. Each item's data is its BxLineStyleItem, kept by the picker.
template <typename Control, typename Base>
class CBxLineStylePicker : public CBxNumberedCtrl<Control, Base> {
 public:
  static std::span<const BxNumberEntry<Control>> Numbers();
  // Subclasses the window and fills it with View 0, its first item
  // current.
  BOOL SubclassWindow(HWND hwnd) override;
  // The user's line styles the picker shows (kept by the caller; null is
  // ignored); outside View 0 the list is made again, its first item
  // current.
  void SetUserLineStyles(const core::LinePatternList* styles);
  // The same with a list the picker may add the user's new styles to.
  void SetUserLineStyles(core::LinePatternList* styles);
  // Adds a user style (length 1 to 32, its pattern word) to the user's
  // list, makes the items again and selects the new style, the dialog
  // hearing of it. FALSE, nothing changed, in View 0, without a list it
  // may add to, or when the list refuses the style (an equal one is held,
  // the length is out of range or the list is full).
  BOOL AddUserLineStyle(LONG length, LONG word);
  LONG View() const { return view_; }
  // Views 0 to 2; another View or the present one changes nothing. The
  // items are made again, the first current.
  void SetView(LONG view);
  // Whether the none item is shown first. A change makes the items again
  // and keeps the same style selected (one line lower with the none item,
  // one higher without it): TRUE when that selection was made, FALSE when
  // nothing changed, there is no window or the selection failed.
  BOOL SetCaptionShown(BOOL shown);
  // The window's selection was changed by the user: the current item
  // follows it and the dialog hears of it.
  void OnSelectionChanged();
  // The record of the item at a 0-based index; null outside the items.
  const BxLineStyleItem* Item(int index) const;
  // The list's own notices, reflected by the dialog: a selection the user
  // made (LBN_SELCHANGE, CBN_SELCHANGE) and an item to draw (WM_DRAWITEM).
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The graphics context every picker of the class draws with.
  static CBxSharedGciContext& SharedContext();
  // Loads "Ambient" (not used), "VisibleCaption" and "View", then makes
  // the items for the View, the first current.
  void DoPropExchange(CPropExchange* px) override;
  ~CBxLineStylePicker() override;

 protected:
  CBxLineStylePicker(const BxPickerMessages& messages, UINT deleteMessage, bool newStyleItem);

 private:
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  HRESULT GetView(VARIANT* value);
  HRESULT PutView(const VARIANT& value);
  HRESULT GetCount(VARIANT* value);
  HRESULT GetCaption(VARIANT* value);
  HRESULT PutCaption(const VARIANT& value);
  HRESULT CallRebuild(const std::vector<VARIANT>& args, VARIANT* result);

  // Makes the items for a View (nothing when it is the current View,
  // unless forced); with selectFirst the first item becomes current.
  void Build(LONG view, bool force, bool selectFirst);
  void Append(const BxLineStyleItem& item);
  void RemoveAll();
  // Selects a 0-based index in the window; false when that failed.
  bool SelectIndex(int index);

  CBxPickerItems items_;
  UINT deleteMessage_;
  bool newStyleItem_;
  LONG current_ = 1;
  LONG view_ = 0;
  BOOL caption_ = TRUE;
  const core::LinePatternList* userStyles_ = nullptr;
  // The same list when the picker may add to it, else null.
  core::LinePatternList* editableStyles_ = nullptr;
  std::vector<std::unique_ptr<BxLineStyleItem>> records_;
  // The select's list closed since it last opened: one event 5 a drop.
  bool dropClosed_ = false;
  bool oldSystem_ = false;
};

class BWLineStyleList10 : public CBxLineStylePicker<BWLineStyleList10, CBxBuiltInListBox> {
 public:
  BWLineStyleList10() : CBxLineStylePicker(ListBoxPickerMessages(), LB_DELETESTRING, true) {}
};

class BWLineStyleSelect10 : public CBxLineStylePicker<BWLineStyleSelect10, CBxBuiltInComboBox> {
 public:
  BWLineStyleSelect10() : CBxLineStylePicker(ComboBoxPickerMessages(), CB_DELETESTRING, false) {}
  CBxAccessible& Accessible() override { return accessible_; }

 private:
  CBxStyleSelectAccessible accessible_{this};
};
