// The built-in editable combo: a one-line text field with a drop button
// and a drop list of text items whose item matching the typed text is
// found when the list opens. Dialogs fill it with the combo box messages
// and hear of it through five events:
//   2 (old, new)    the committed item changed (numbers: insertion index
//                   + 1, 0 for none);
//   3 ()            the list is about to open, after the text was matched;
//   4 (index, flag) the list closed: the hot item's position + 1 (0 after
//                   typing, without a highlighted hot item or items) and
//                   TRUE after typing into a list with items, else the
//                   closing's commit flag;
//   5 ()            the text changed by typing, pasting, cutting, deleting,
//                   input-method input or the context menu;
//   8 ()            the list is about to open, before the text is matched.
#pragma once

#include <memory>

#include "ComboText.h"
#include "DropDownCtrl.h"
#include "TextEngine.h"

class BWCombo10 : public CBxDropDownCtrl, public IBxComboText {
 public:
  // Combo flags.
  static constexpr UINT kTyped = 0x1;
  static constexpr UINT kMatched = 0x2;
  static constexpr UINT kFocusSelected = 0x8;

  BWCombo10();
  ~BWCombo10() override;

  int GetControlKind() override { return kBxKindTextInput; }
  CBxTextEngine& Field() { return *field_; }
  UINT ComboFlags() const { return comboFlags_; }
  // The text field's text.
  CString Text() const;
  // Puts a text into the field with the whole text selected.
  void SetText(LPCWSTR text);
  // The wrapper's combo text: the field's text.
  std::u16string ComboText() const override { return field_->GetText(); }
  void PutComboText(std::u16string_view text) override;
  BOOL TakeComboText(std::u16string_view text) override;

  // ---- the base's operations ----
  void ShowList(int x, int y, int width, int height) override;
  void CloseList(int commit, int fromList) override;
  LRESULT GetDlgCodeAnswer() override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  int ListHeight() override;
  void BeforeOpen() override;
  void OnClosing(int commit) override;
  void SelectItem(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem) override;
  LRESULT OnMnemonic(MSG* msg) override;
  // Up and Down on the open list select the item stepped to in place of
  // the one stepped from (which the mouse may have made hot).
  void OnListKeyUp(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem, int moved) override {
    if (moved) SelectItem(oldItem, newItem);
  }
  void OnListKeyDown(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem,
                     int moved) override {
    if (moved) SelectItem(oldItem, newItem);
  }
  // Its accessible parts: the text field edits.
  std::u16string FieldValue() const override { return field_->GetText(); }
  RECT FieldPartRect() const override { return field_->TextRect(); }
  LONG FieldRole() const override { return ROLE_SYSTEM_TEXT; }
  LONG FocusChild() const override { return 1; }

  // Makes the item at a display position (-1 none) hot and committed.
  virtual int SelectIndex(int position);
  // The text changed in the field: event 5, and while the list is open the
  // matching item becomes hot.
  virtual void TextChanged();
  // The first item from the hot one on (round the list) whose text begins
  // with the text, case-sensitive; null when none does.
  virtual CbxDropListTextItem* FindItemForText(const std::u16string& text) const;

 protected:
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetUpWindow() override;
  LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
  // On the text of a closed combo the release opens the edit menu.
  LRESULT OnRButtonUp(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSize(WPARAM wParam, LPARAM lParam) override;
  void Paint(HDC dc, const RECT& rect, UINT flags) override;

 private:
  // 0 outside the client area, 1 the text field, 2 the drop button, 3
  // elsewhere in the client area.
  int Zone(POINT point) const;
  RECT FieldRect() const;
  HFONT ParentFont() const;
  void SizeField();
  // Folded search (CB_FINDSTRING, CB_FINDSTRINGEXACT): from the item after
  // start, round the list; -1 when none matches or start is out of range.
  int FindFolded(LPCSTR text, int start, bool exact) const;
  LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
  LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
  // An input-method result goes into the field as typed text.
  LRESULT OnComposition(WPARAM wParam, LPARAM lParam);

  UINT comboFlags_ = 0;
  bool contextMenuAllowed_ = true;
  std::unique_ptr<CBxTextEngine> field_;
};
