/*
 * Sets the wait cursor on construction; a shared count makes the first object save the earlier
 * cursor and the last one restore it.
 */
#include "zidu/WaitCursor.h"

#include "win/Image.h"

namespace {

struct WaitState {
  int count = 0;
  HCURSOR before = nullptr;
};

WaitState& State() {
  static WaitState state;
  return state;
}

}  // namespace

CWaitCursor::CWaitCursor() {
  if (State().count++ == 0) State().before = GetCursor();
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

CWaitCursor::~CWaitCursor() {
  if (--State().count == 0) SetCursor(State().before);
}
