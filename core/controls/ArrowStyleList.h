// The arrow-style list, a picker on a standard list box: four arrow
// styles with kind 0, a fifth with kind 1. Its selection is reported with
// event 1 and the 0-based index.
#pragma once

#include "ControlNumbers.h"

class BWArrowStyleList10 : public CBxNumberedCtrl<BWArrowStyleList10, CBxBuiltInListBox> {
 public:
  static std::span<const Entry> Numbers();
  // Subclasses the list box and fills it with the kind's items.
  BOOL SubclassWindow(HWND hwnd) override;

 private:
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  HRESULT GetArrowKind(VARIANT* value);
  HRESULT PutArrowKind(const VARIANT& value);
  int ItemCount() const;
  int Current() const;
  // Makes a 0-based index current (-1 none) and fires event 1 when it
  // changed.
  void Select(int index);

  LONG kind_ = 0;
};
