// CAutoWidthComboBox: a drop-down list combo box whose open list is always
// wide enough for its longest entry. A text needs its extent in the combo
// box's font plus the width of a scroll bar and two window frames; adding
// a string widens the list when the new text needs more than it has,
// deleting one fits the list to the widest text left.
#pragma once

#include <string>

#include "win/Windows.h"

class CAutoWidthComboBox {
 public:
  void Attach(HWND combo) { combo_ = combo; }
  HWND Handle() const { return combo_; }

  // The index of the new entry (CB_ERR when none was added).
  int AddString(const std::u16string& text);
  // The entries left (CB_ERR for an index outside the list).
  int DeleteString(int index);

  int GetCount() const;
  int GetCurSel() const;
  void SetCurSel(int index);
  std::u16string GetLBText(int index) const;
  // The first entry equal to text unit for unit, from the top; CB_ERR when
  // none is. (The list's own exact search ignores letter case, and palette
  // names that differ only in case are different palettes.)
  int FindExact(const std::u16string& text) const;

  // The list width the text needs.
  int NeededWidth(const std::u16string& text) const;

 private:
  int Margins() const;

  HWND combo_ = nullptr;
};
