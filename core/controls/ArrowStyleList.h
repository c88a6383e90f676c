// The arrow-style list, an owner-drawn standard list box of arrow heads:
// an open head, an outlined, a filled and a hollow triangle, and on
// request (VisibleDotArrowStyle) a dot. Its current item counts from 1; a
// new one fires event 1 with it.
#pragma once

#include "ControlNumbers.h"
#include "bwgci/GciContext.h"

class BWArrowStyleList10 : public CBxNumberedCtrl<BWArrowStyleList10, CBxBuiltInListBox> {
 public:
  BWArrowStyleList10();
  ~BWArrowStyleList10() override;
  static std::span<const Entry> Numbers();
  // Subclasses the list box, leaves it without an input method, sets the
  // item height from its font and fills it with the items.
  BOOL SubclassWindow(HWND hwnd) override;
  // Answers the items' names (LB_GETTEXT, LB_GETTEXTLEN).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The list's notices reflected by the dialog: a new selection and an
  // item to draw.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoPropExchange(CPropExchange* px) override;

 private:
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  HRESULT GetDotStyle(VARIANT* value);
  HRESULT PutDotStyle(const VARIANT& value);
  void SetDotStyle(BOOL visible);
  void OnSelectionChanged();
  void DrawItem(const DRAWITEMSTRUCT& item);

  SHORT count_ = 4;
  BOOL dotStyle_ = FALSE;
  HGCI context_ = nullptr;
  // The selection the dialog last heard of (0-based).
  int remembered_ = -1;
};
