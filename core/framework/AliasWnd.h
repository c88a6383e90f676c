// A dialog item's window that wraps an outside control: the item reads and
// sets the control's properties by dispatch id.
//
// It holds the control's IDispatch (with a reference) and moves 16- and
// 32-bit integer properties.
// Not built yet: waits for the framework's dialogs, which bring the window
// side.
#pragma once

#include <cstdint>

#include "com/Dispatch.h"
#include "com/Variant.h"

class CBxAliasWnd {
 public:
  explicit CBxAliasWnd(IDispatch* control);
  ~CBxAliasWnd();
  CBxAliasWnd(const CBxAliasWnd&) = delete;
  CBxAliasWnd& operator=(const CBxAliasWnd&) = delete;

  // The property as an integer of type (VT_I2 or VT_I4); 0 when the
  // control cannot answer.
  int32_t GetProperty(DISPID id, VARTYPE type);
  // Sets the property to value as type; the control's result.
  HRESULT SetProperty(DISPID id, VARTYPE type, int32_t value);

 private:
  IDispatch* control_;
};
