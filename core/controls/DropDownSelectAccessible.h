// What accessibility clients see of a closed drop-down picker: a combo box
// with three children, 1 the box showing the current item, 2 the drop
// button (named "開く" or "閉じる" as the grid is closed or open, its
// default action the same) and 3 the dropped-down list; while the list is
// open, navigation leads on to the grid's own object.
//
// The pickers, the combo and the drop-down list answer alike: each gives
// the object its parts through CBxComboLikeParts.
#pragma once

#include <string>

#include "BuiltInCtrl.h"

// What the combo-like accessible object asks of its control.
class CBxComboLikeParts {
 public:
  virtual ~CBxComboLikeParts() = default;
  virtual HWND PartsWindow() const = 0;
  // The dropped-down window; null before it was first made.
  virtual HWND DroppedWindow() const = 0;
  virtual bool PartsDropped() const = 0;
  // The value of the control and its field (child 1).
  virtual std::u16string FieldValue() const = 0;
  virtual bool ButtonShownPressed() const = 0;
  // Field and button in client coordinates.
  virtual RECT FieldPartRect() const = 0;
  virtual RECT ButtonPartRect() const = 0;
  // The button's default action: closes an open list, opens a closed one.
  virtual void ToggleDropped() = 0;
  // The field's role: a static text where it only shows, a text where it
  // edits.
  virtual LONG FieldRole() const { return ROLE_SYSTEM_STATICTEXT; }
  // The focus answer while the control has the focus: the control itself,
  // or child 1 for a field that edits.
  virtual LONG FocusChild() const { return CHILDID_SELF; }
  // Whether a move from a part of the open control goes to the dropped
  // window: down from any part, and next from the button.
  virtual bool NavigatesToDropped(LONG direction, LONG child) const {
    return direction == NAVDIR_DOWN || (direction == NAVDIR_NEXT && child >= 2);
  }
};

class CBxDropDownSelectAccessible : public CBxCountedAccessible {
 public:
  static constexpr UINT kStringOpen = 65461;
  static constexpr UINT kStringClose = 65462;

  explicit CBxDropDownSelectAccessible(CBxComboLikeParts* select);
  HRESULT get_accChildCount(LONG* count) override;
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accValue(VARIANT child, BSTR* value) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accFocus(VARIANT* focus) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  bool Enabled() const;
  bool Focused() const;
  // The grid's accessible object as a VT_DISPATCH.
  HRESULT GridObject(VARIANT* end) const;

  CBxComboLikeParts* select_;
};
