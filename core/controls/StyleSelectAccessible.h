// What accessibility clients see of the decoration and line-style selects:
// the system's object of the combo box and its children, except that the
// value of the select, and of a child that is its combo box or its text,
// is the name of the selected item (empty without one).
#pragma once

#include "BuiltInCtrl.h"

class CBxStyleSelectAccessible : public CBxCountedAccessible {
 public:
  // The select's window answers the item names (CB_GETLBTEXT).
  explicit CBxStyleSelectAccessible(const CWnd* select);
  HRESULT get_accValue(VARIANT child, BSTR* value) override;

 private:
  const CWnd* select_;
};
