// The base of the style selects and the font combo, pickers on owner-drawn
// drop-down combo boxes: it takes the notices the dialog reflects to the
// select (an item to draw, the list's selection changing, opening and
// closing) and hands each to the select's own rule.
#pragma once

#include <string>

#include "ControlNumbers.h"
#include "win/ListControls.h"
#include "win/OwnerDraw.h"
#include "win/Paint.h"

template <typename Control>
class CBxStyleComboBox : public CBxNumberedCtrl<Control, CBxBuiltInComboBox> {
 public:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_DRAWITEM && lParam) {
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      *result = TRUE;
      return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (HIWORD(wParam)) {
      case CBN_SELCHANGE:
        OnSelectionChanged();
        break;
      case CBN_DROPDOWN:
        OnDropDown();
        break;
      case CBN_SELENDOK:
        OnCloseOk();
        break;
      case CBN_SELENDCANCEL:
        OnCloseCancel();
        break;
      default:
        return FALSE;
    }
    *result = 0;
    return TRUE;
  }

 protected:
  virtual void DrawItem(const DRAWITEMSTRUCT& item) = 0;
  virtual void OnSelectionChanged() = 0;
  virtual void OnDropDown() = 0;
  virtual void OnCloseOk() = 0;
  virtual void OnCloseCancel() = 0;

  // Whether the list is open.
  bool Dropped() const {
    return ::SendMessageW(this->GetSafeHwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0;
  }
  // Selects the first item that begins with the text, searching from the
  // top; its 1-based number, 0 when none does (the selection then stays).
  LONG SelectFromTop(const std::u16string& text) const {
    const auto found = ::SendMessageW(this->GetSafeHwnd(), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text.c_str()));
    return found >= 0 ? static_cast<LONG>(found) + 1 : 0;
  }
  // A focused item's focus mark: the item's rectangle, on an old system a
  // pixel larger each way.
  static void DrawFocusMark(const DRAWITEMSTRUCT& item, bool oldSystem) {
    if (!(item.itemState & ODS_FOCUS)) return;
    RECT focus = item.rcItem;
    if (oldSystem) InflateRect(&focus, 1, 1);
    DrawFocusRect(item.hDC, &focus);
  }
};
