// The icon display list: every icon of a program, library or icon file in
// one row of framed cells, five to the list's width, scrolling sideways;
// the user picks one. It lives on a standard owner-drawn multi-column list
// box: one item per icon, the icon as the item's data, owned by the list
// (destroyed whenever its item goes). The current icon counts from 1 (0
// none); a change fires event 1 with it.
#pragma once

#include "ControlNumbers.h"
#include "PickerLists.h"

class BWIconDisplay10 : public CBxNumberedCtrl<BWIconDisplay10, CBxBuiltInListBox> {
 public:
  BWIconDisplay10();
  ~BWIconDisplay10() override;
  static std::span<const Entry> Numbers();
  // Detaches the input method: the list takes no text.
  BOOL SubclassWindow(HWND hwnd) override;
  // The stock properties under the list's own version; data of another
  // version loads nothing.
  void DoPropExchange(CPropExchange* px) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The list's cells to draw (WM_DRAWITEM) and its background brush
  // (WM_CTLCOLORLISTBOX), reflected by the dialog.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  HRESULT GetFile(VARIANT* value);
  HRESULT PutFile(const VARIANT& value);
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  // Empties the list and fills it with the icons of the current file.
  void Reload();
  // Destroys the icon of the item at a 0-based index.
  void DestroyItemIcon(int index);
  void DrawCell(const DRAWITEMSTRUCT& item) const;

  CBxPickerItems items_;
  CString file_;
  // The area beside the cells shows the button shadow colour.
  COLORREF background_;
  HBRUSH backgroundBrush_;
};
