// The font pickers: the font information list (an owner-drawn standard
// list box), select (an owner-drawn drop-down-list combo box) and combo
// (an owner-drawn drop-down combo box with an edit field, headed by the
// five fonts chosen last). Each item is a font name, its data the font
// type (2 a device font, 4 TrueType), drawn with the type's mark.
#pragma once

#include <string>
#include <vector>

#include "ControlNumbers.h"
#include "StyleComboBox.h"
#include "StyleSamples.h"

// One font of a font information list: its name and font type.
struct BxFontInformation {
  std::u16string name;
  LONG type = 0;
};

class BWFontInformationList10 : public CBxNumberedCtrl<BWFontInformationList10, CBxBuiltInListBox> {
 public:
  BWFontInformationList10();
  static std::span<const Entry> Numbers();
  // Subclasses the list box, leaves it without an input method and sets
  // the item height from its font.
  BOOL SubclassWindow(HWND hwnd) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoPropExchange(CPropExchange* px) override;

  // Adds the fonts of a font information list in order, each with its
  // type. A name an item already begins with (without regard to case) is
  // skipped. FALSE as soon as an add fails; the items added before stay.
  BOOL AddFonts(const std::vector<BxFontInformation>& fonts);
  // Adds one name without a font type; FALSE when the add fails.
  BOOL AddFont(LPCWSTR name);
  // The selected item's text; empty without a selection.
  std::u16string SelectedFont() const;
  // Selects the first item beginning with the name.
  void SelectFont(LPCWSTR name);

 private:
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  BOOL AddTyped(LPCWSTR name, LONG fontType);
  void DrawItem(const DRAWITEMSTRUCT& item);

  LONG current_ = 0;
};

class BWFontInformationSelect10 : public CBxStyleComboBox<BWFontInformationSelect10> {
 public:
  BWFontInformationSelect10();
  static std::span<const Entry> Numbers();
  // Subclasses the combo box and runs the select's creation steps.
  BOOL SubclassWindow(HWND hwnd) override;
  void DoPropExchange(CPropExchange* px) override;

 private:
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  void OnSelectionChanged() override;
  void OnDropDown() override;
  void OnCloseOk() override;
  void OnCloseCancel() override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;

  LONG current_ = 0;
  // The item current when the list opened (0-based; -1 none).
  int remembered_ = -1;
  // 0 closed with OK, 1 closed with cancel, 2 open.
  int dropState_ = 2;
  bool oldSystem_ = false;
};

class BWFontInformationCombo10 : public CBxStyleComboBox<BWFontInformationCombo10> {
 public:
  BWFontInformationCombo10();
  static std::span<const Entry> Numbers();
  // Subclasses the combo box: item heights from its font, the open list
  // 15 lines high, the edit field emptied.
  BOOL SubclassWindow(HWND hwnd) override;
  // Answers the separator's name (CB_GETLBTEXT, CB_GETLBTEXTLEN).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoPropExchange(CPropExchange* px) override;
  // The fonts chosen last, newest first.
  LONG RecentCount() const { return recent_; }

 private:
  HRESULT GetFont(VARIANT* value);
  HRESULT PutFont(const VARIANT& value);
  HRESULT GetEditText(VARIANT* value);
  HRESULT PutEditText(const VARIANT& value);
  void OnSelectionChanged() override;
  void OnDropDown() override;
  void OnCloseOk() override;
  void OnCloseCancel() override;
  // Puts the current font at the top of the recent section.
  void EnterRecent();
  // The current item's 1-based index in the full font list.
  LONG FontIndex() const;
  // An item's own text: empty for the separator.
  std::u16string RawText(int index) const;
  void SetEditText(const std::u16string& text);
  std::u16string EditText() const;
  void FireFont();
  void DrawItem(const DRAWITEMSTRUCT& item) override;

  LONG current_ = 0;
  LONG fontIndex_ = 0;
  // The item last drawn highlighted while the list was open.
  int highlighted_ = -1;
  std::u16string currentText_;
  int dropState_ = 2;
  LONG recent_ = 0;
};
