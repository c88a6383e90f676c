// The built-in simple combo box "BWStandardCombo10": a one-line text edit
// at the top (the text engine) and an always visible list of texts below it
// (CBxStandardComboList, control id 1), in one window. Typing scrolls the
// list to the first entry that begins with the text; choosing an entry
// copies it into the edit.
//
// Events to the dialog: 1 (no arguments) when the user changed the text by
// typing, the input method, characters typed in the list or an edit menu
// command; 2 (previous, new: each the list selection + 1, 0 for none) when
// the list selection changed.
//
// The control adds and removes no entries itself: whoever fills the list
// adds them to the list window with LB_ADDSTRING, each a UTF-16 text
// pointer as the item's data, and keeps those texts alive.
#pragma once

#include <memory>
#include <string>

#include "BuiltInCtrl.h"
#include "ComboText.h"
#include "StandardComboList.h"
#include "TextEngine.h"

class BWStandardCombo10 : public CBxBuiltInCtrl, public IBxComboText {
 public:
  // The list window's control id.
  static constexpr UINT kListId = 1;

  BWStandardCombo10();
  ~BWStandardCombo10() override;

  int GetControlKind() override { return kBxKindTextInput; }
  // Selects the whole text; 0.
  LRESULT OnMnemonic(MSG* msg) override;
  CBxAccessible& Accessible() override;

  // Null when the engine or the list could not be made.
  CBxTextEngine* Engine() { return engine_.get(); }
  CBxStandardComboList* List() { return list_.get(); }
  HWND ListWindow() const;
  // The edit part in client coordinates: (0, 0, width, text height + 8).
  const RECT& EditRect() const { return editRect_; }
  // The edit text; empty without an engine.
  std::u16string Text() const;
  // Replaces the edit text (no change event: not the user's change).
  void SetText(std::u16string_view text);
  // The wrapper's combo text: the edit text.
  std::u16string ComboText() const override { return Text(); }
  void PutComboText(std::u16string_view text) override { SetText(text); }
  // The text as if typed: event 1 and the list follows it.
  BOOL TakeComboText(std::u16string_view text) override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class ComboAccessible;

  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  // After the user changed the text: event 1, the value-change event of
  // the edit part, the list selection cleared and the list scrolled to
  // the first entry beginning with the text.
  void TextChanged();
  // After the list selection changed: the entry into the edit, event 2.
  void SelectionChanged();
  LRESULT OnListKey(WPARAM wParam);
  LRESULT OnListChar(WPARAM wParam);
  void OnComposition(LPARAM& lParam);
  // The edit menu at a client point of the edit part.
  void OpenEditMenu(POINT client);
  // Commands 32001 to 32006; FALSE for other ids.
  BOOL OnEditCommand(UINT id);
  bool InEditRect(LPARAM lParam) const;
  HFONT ParentFont() const;

  std::unique_ptr<CBxTextEngine> engine_;
  std::unique_ptr<CBxStandardComboList> list_;
  int textHeight_ = 0;
  RECT editRect_{};
  int remembered_ = 0;
  std::unique_ptr<ComboAccessible> accessible_;
};
