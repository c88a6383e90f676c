// The pop-up menu button: it drops its menu and passes what happens in
// the menu to its parent as WM_NOTIFY notifications with a record of its
// own. This part holds the menu command's way back and the notification
// of a caller's value.
#pragma once

#include <cstdint>

#include "BuiltInCtrl.h"
#include "win/Menu.h"
#include "win/Notify.h"

// The record of a notification, zero-filled before use: the header, the
// button's popup menu and the fields of the code (the menu command's id
// in the first, a caller's value in the last).
struct PopupMenuButtonNotify {
  NMHDR header;
  HMENU menu;
  uint32_t fields[5];
};

inline constexpr UINT kPopupNotifyCommand = 1;
inline constexpr UINT kPopupNotifyValue = 5;

class BWPopupMenuButton10 : public CBxBuiltInCtrl {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A menu command (code 0 in the high word of wParam, no control in
  // lParam) is passed on as notification 1 and releases a pressed button;
  // every command then goes to the base handling, whose answer it is.
  LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
  // Sends notification 5 with the value; the parent's answer.
  LRESULT NotifyValue(uint32_t value);

  ~BWPopupMenuButton10() override;

  void SetPopupMenu(HMENU menu) { menu_ = menu; }
  HMENU PopupMenu() const { return menu_; }
  // Takes a caller's menu, which the button destroys when it is replaced
  // or the button goes if owned: ignored (null answered) when it is no
  // menu or the one held. Clears the menus held before (destroying owned
  // ones) and answers the one held before when it was not owned, else null.
  HMENU TakePopupMenu(HMENU menu, bool owned);
  // Uses the first sub-menu of a menu the button now owns (loaded from a
  // resource); null clears the menus (destroying owned ones). FALSE,
  // nothing changed, for a menu without a first sub-menu.
  BOOL UseLoadedMenu(HMENU loaded);
  bool OwnsMenu() const { return owns_; }
  // Shows the button pressed, as while its menu is dropped; a change
  // repaints the button and raises the state-change event.
  void SetPressed(bool pressed);
  bool Pressed() const { return pressed_; }

 private:
  LRESULT SendNotify(UINT code, PopupMenuButtonNotify& record);
  // Forgets the menus, destroying them when owned.
  void ClearMenus();

  HMENU menu_ = nullptr;
  // The menu the button loaded itself (menu_ is its first sub-menu).
  HMENU loaded_ = nullptr;
  bool owns_ = false;  // the button destroys its menus
  bool pressed_ = false;
};
