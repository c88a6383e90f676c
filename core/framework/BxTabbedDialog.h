// A dialog of tabbed pages (a property sheet): which of its pages exist,
// which one is current, and which the user may switch to. Pages are
// counted from 1; every page is enabled until a caller disables it.
//
// Not built yet: waits for the tab control and the pages' windows. Until
// then a page exists once the caller marks it made (as showing it would).
#pragma once

#include <set>

#include "BxDialog.h"

class CBxTabbedDialog : public CBxDialog {
 public:
  explicit CBxTabbedDialog(UINT templateId = 0, CWnd* parent = nullptr)
      : CBxDialog(templateId, parent) {}

  void EnablePage(int page, BOOL enable) {
    if (enable) {
      disabled_.erase(page);
    } else {
      disabled_.insert(page);
    }
  }
  BOOL IsPageEnabled(int page) const { return disabled_.count(page) == 0; }

  // Whether the page's object was made (a page is made when first shown).
  BOOL PageExists(int page) const { return made_.count(page) != 0; }
  void MarkPageMade(int page) { made_.insert(page); }

  int CurrentPage() const { return current_; }
  void SetCurrentPage(int page) {
    current_ = page;
    made_.insert(page);
  }

 private:
  std::set<int> disabled_;
  std::set<int> made_;
  int current_ = 1;
};
