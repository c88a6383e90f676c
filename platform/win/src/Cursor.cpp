/*
 * Keeps the current cursor and the show count in one function-local state, so a replaced handle
 * and a signed count carry over between calls.
 */
#include "win/Image.h"

namespace {

struct CursorState {
  HCURSOR current = nullptr;
  int showCount = 0;
};

CursorState& Cursor() {
  static CursorState state;
  return state;
}

}  // namespace

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = Cursor().current;
  Cursor().current = cursor;
  return old;
}

HCURSOR GetCursor() { return Cursor().current; }

int ShowCursor(BOOL show) { return show ? ++Cursor().showCount : --Cursor().showCount; }
