/*
 * Keeps a single caret and records its window, size, position and hide count, without drawing it.
 * Apart from CreateCaret, the functions reach it through LiveCaret, which first drops a caret
 * whose window is gone.
 */
#include "win/Caret.h"

#include "win/Window.h"

namespace {

struct CaretState {
  HWND owner = nullptr;
  SIZE size{0, 0};
  POINT position{0, 0};
  // Hides add up: CreateCaret starts at 1, so after one HideCaret it takes two ShowCaret calls to
  // reach 0, the shown state.
  int hideCount = 0;
};

CaretState& Caret() {
  static CaretState caret;
  return caret;
}

// The caret, or null when there is none or its window is gone.
CaretState* LiveCaret() {
  CaretState& caret = Caret();
  if (caret.owner && !IsWindow(caret.owner)) caret = CaretState{};
  return caret.owner ? &caret : nullptr;
}

// A null hwnd accepts the caret of whichever window owns it.
CaretState* CaretOf(HWND hwnd) {
  CaretState* caret = LiveCaret();
  if (!caret || (hwnd && hwnd != caret->owner)) return nullptr;
  return caret;
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!IsWindow(hwnd)) return FALSE;
  // Replaces any earlier caret, even one owned by another window.
  Caret() = CaretState{hwnd, SIZE{width, height}, POINT{0, 0}, 1};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!LiveCaret()) return FALSE;
  Caret() = CaretState{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  CaretState* caret = CaretOf(hwnd);
  if (!caret) return FALSE;
  if (caret->hideCount > 0) --caret->hideCount;
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  CaretState* caret = CaretOf(hwnd);
  if (!caret) return FALSE;
  ++caret->hideCount;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  CaretState* caret = LiveCaret();
  if (!caret) return FALSE;
  caret->position = POINT{x, y};
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  CaretState* caret = LiveCaret();
  if (!caret || !point) return FALSE;
  *point = caret->position;
  return TRUE;
}

HWND BwGetCaretWindow() {
  CaretState* caret = LiveCaret();
  return caret ? caret->owner : nullptr;
}

bool BwIsCaretShown() {
  CaretState* caret = LiveCaret();
  return caret && caret->hideCount == 0;
}
