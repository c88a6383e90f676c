// CSynonymListBox: the synonyms dialog's list (1406), an owner-drawn list
// box of extended selection whose entries are the synonyms of the result
// groups, the groups parted by the entry SynonymSeparator.
//
// In message mode it shows one entry, a message text (empty, "類義語が
// 見つかりませんでした" or "検索を中止しました"); adding a synonym leaves
// message mode by emptying the list first. A pending message is kept for
// a stopped search to show.
//
// The separator can be neither chosen nor reached by the caret: Up and
// Left (Down and Right) jump over it to the entry beyond, or stay when
// nothing is beyond; a press on it does nothing, and a drag with the
// button held moves the caret onto other entries only. A double click
// does nothing.
#pragma once

#include <string>
#include <vector>

#include "win/OwnerDraw.h"
#include "zidu/Wnd.h"

class CSynonymListBox : public CWnd {
 public:
  static constexpr const char16_t* kNotFoundText = u"類義語が見つかりませんでした";
  static constexpr const char16_t* kStoppedText = u"検索を中止しました";
  // Pixels between an entry's left edge and its text.
  static constexpr int kTextIndent = 3;

  // Takes the dialog's list window: its item height becomes the height of
  // its font.
  BOOL Attach(HWND list);

  void ShowMessage(const std::u16string& text);
  bool InMessageMode() const { return messageMode_; }
  void SetPendingMessage(const std::u16string& text) { pending_ = text; }
  void ShowPendingMessage() { ShowMessage(pending_); }
  // Adds a synonym (leaving message mode first) or the separator.
  void AddSynonym(const std::u16string& text);
  void AddSeparator();
  // The selected entries in list order, the separator left out.
  std::vector<std::u16string> SelectedSynonyms();

  // Draws one entry (the parent's WM_DRAWITEM for the list).
  void DrawItem(const DRAWITEMSTRUCT& item);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int Count();
  bool IsSeparator(int index);
  std::u16string Text(int index);
  // Up (-1) or Down (+1) from the caret, over a separator; false when the
  // caret stays.
  bool MoveCaret(int direction);

  bool messageMode_ = false;
  std::u16string pending_;
};
