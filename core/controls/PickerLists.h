// The pickers on standard list and combo boxes whose items the dialog
// gives: decoration patterns and font information. Their items live in
// the standard window; their selection numbers count from 1 (0 none).
#pragma once

#include <string>

#include "ControlNumbers.h"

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

 private:
  const BxPickerMessages& m_;
};

// One decoration pattern: two values and its name.
struct BxDecorationPattern {
  LONG first = 0;
  LONG second = 0;
  CString text;
};
using BxDecorationPatternList = std::vector<BxDecorationPattern>;

// The decoration pattern list (a list box, event 1 with the 0-based index
// of a new selection) and select (a combo box, event 1 with its number).
template <typename Control, typename Base>
class CBxDecorationPicker : public CBxNumberedCtrl<Control, Base> {
 public:
  static std::span<const BxNumberEntry<Control>> Numbers();

 protected:
  CBxDecorationPicker(const BxPickerMessages& messages, bool reportsIndex)
      : items_(messages), reportsIndex_(reportsIndex) {}

 private:
  HRESULT GetList(VARIANT* value);
  HRESULT PutList(const VARIANT& value);
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);

  CBxPickerItems items_;
  bool reportsIndex_;
  BxDecorationPatternList list_;
};

class BWDecorationPatternList10
    : public CBxDecorationPicker<BWDecorationPatternList10, CBxBuiltInListBox> {
 public:
  BWDecorationPatternList10() : CBxDecorationPicker(ListBoxPickerMessages(), true) {}
};

class BWDecorationPatternSelect10
    : public CBxDecorationPicker<BWDecorationPatternSelect10, CBxBuiltInComboBox> {
 public:
  BWDecorationPatternSelect10() : CBxDecorationPicker(ComboBoxPickerMessages(), false) {}
};

// The font information list and select: a new selection fires event 1
// with its number and the item's text (empty for none).
template <typename Control, typename Base>
class CBxFontPicker : public CBxNumberedCtrl<Control, Base> {
 public:
  static std::span<const BxNumberEntry<Control>> Numbers();

 protected:
  explicit CBxFontPicker(const BxPickerMessages& messages) : items_(messages) {}

 private:
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);

  CBxPickerItems items_;
};

class BWFontInformationList10 : public CBxFontPicker<BWFontInformationList10, CBxBuiltInListBox> {
 public:
  BWFontInformationList10() : CBxFontPicker(ListBoxPickerMessages()) {}
};

class BWFontInformationSelect10
    : public CBxFontPicker<BWFontInformationSelect10, CBxBuiltInComboBox> {
 public:
  BWFontInformationSelect10() : CBxFontPicker(ComboBoxPickerMessages()) {}
};

// The font combo: items carry values; choosing a value selects its item,
// shows its text in the edit field and fires event 5 (value, text).
class BWFontInformationCombo10
    : public CBxNumberedCtrl<BWFontInformationCombo10, CBxBuiltInComboBox> {
 public:
  BWFontInformationCombo10() : items_(ComboBoxPickerMessages()) {}
  static std::span<const Entry> Numbers();

 private:
  HRESULT GetValue(VARIANT* value);
  HRESULT PutValue(const VARIANT& value);
  HRESULT GetEditText(VARIANT* value);
  HRESULT PutEditText(const VARIANT& value);

  CBxPickerItems items_;
};

// The icon list, a picker on a standard list box: the icons of a file,
// one item each (the item's data is its icon, which the list owns). A new
// file or selection fires event 1 (0, or the selected number).
class BWIconDisplay10 : public CBxNumberedCtrl<BWIconDisplay10, CBxBuiltInListBox> {
 public:
  BWIconDisplay10() : items_(ListBoxPickerMessages()) {}
  ~BWIconDisplay10() override;
  static std::span<const Entry> Numbers();
  // The icons go with the window.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HRESULT GetFile(VARIANT* value);
  HRESULT PutFile(const VARIANT& value);
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  // Destroys the items' icons and empties the list.
  void Empty();

  CBxPickerItems items_;
  CString file_;
};
