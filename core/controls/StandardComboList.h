// The list part of the standard combo: an owner-drawn list box below the
// combo's edit part whose items are UTF-16 texts held as item data (owned by
// whoever filled the list). It draws them itself, so characters outside the
// system code page show; it orders new items by its own rule, hands the
// input method's composition to the combo and has an accessible object
// whose items are named by their texts.
#pragma once

#include <string>
#include <string_view>

#include "../framework/BxAccessible.h"
#include "win/OwnerDraw.h"
#include "zidu/Wnd.h"

class CBxTextEngine;

// The text as the system code page holds it: converted to the code page and
// back, characters the code page lacks come back as its default character.
// The accessible answers of the standard combo carry their texts so.
std::u16string BxCodePageText(std::u16string_view text);

class CBxStandardComboList : public CWnd {
 public:
  // The orders LB_ADDSTRING puts new items in.
  enum SortOrder { kInsertionOrder = 0, kAscending = 1, kDescending = 2 };

  CBxStandardComboList();
  ~CBxStandardComboList() override;

  // Set by the combo before it creates the window: the font the items are
  // drawn in and the combo's text engine (its caret is hidden while the
  // input method composes).
  void SetFont(HFONT font) { font_ = font; }
  void SetEngine(CBxTextEngine* engine) { engine_ = engine; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  int GetSortOrder() const { return sortOrder_; }

  // The text of an item (its data), null for none or an index outside.
  const char16_t* ItemText(int index) const;

  // Fills the item's line in its background colour and draws its text at
  // (left + 2, top) in the colours of its state.
  void DrawItem(const DRAWITEMSTRUCT& item);
  // Sort order 0: insertion order; 1: the texts ascending; 2: descending.
  int CompareItem(const COMPAREITEMSTRUCT& item) const;

  CBxAccessible& Accessible() { return accessible_; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // Its items are children 1 to the item count, named by their texts in
  // the system code page; everything else the system's list object
  // answers.
  class ListAccessible : public CBxAccessible {
   public:
    explicit ListAccessible(CBxStandardComboList& list);
    HRESULT get_accParent(IDispatch** parent) override;
    HRESULT get_accName(VARIANT child, BSTR* name) override;
    BOOL IsValidChild(const VARIANT& child) override;

   private:
    CBxStandardComboList& list_;
  };

  void PlaceComposition();

  HFONT font_ = nullptr;
  CBxTextEngine* engine_ = nullptr;
  int sortOrder_ = kInsertionOrder;
  ListAccessible accessible_{*this};
};
