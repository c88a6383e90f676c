/*
 * Translates mouse and key events into the steps Begin, Move, Release and Cancel, choosing by the
 * track state alone. The handlers never set that state themselves: if Begin leaves it at ready,
 * the next movement calls Begin again. Once the state is finished, no event reaches a step.
 */
#include "interaction/DragTracker.h"

#include "shell/DravDoc.h"
#include "win/Windows.h"

int CDragTracker::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  if (IsReady()) return Begin(keys, page, x, y);
  if (!IsDragging()) return 0;
  Move(keys, page, x, y);
  return 1;
}

int CDragTracker::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return IsReady() ? Begin(keys, page, x, y) : 0;
}

int CDragTracker::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return IsDragging() ? Release(keys, page, x, y) : 0;
}

int CDragTracker::OnRButtonDown(UINT, int, int32_t, int32_t) {
  if (!IsDragging()) return 0;
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return Cancel(true);
}

int CDragTracker::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  if (IsReady()) return Begin(keys, page, x, y);
  return IsDragging() ? Release(keys, page, x, y) : 0;
}

int CDragTracker::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEnterKey(keys, page, x, y);
}

int CDragTracker::OnEscapeKey(UINT, int, int32_t, int32_t) {
  return IsDragging() ? Cancel(true) : 0;
}

int CDragTracker::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEscapeKey(keys, page, x, y);
}

// The key is answered with 1 in every state, even when no drag is running and nothing was done.
int CDragTracker::OnKeyDown(UINT key, UINT, UINT flags, int page, int32_t x, int32_t y) {
  if (IsDragging()) OnModifierKey(key, flags, true, page, x, y);
  return 1;
}

int CDragTracker::OnKeyUp(UINT key, UINT, UINT flags, int page, int32_t x, int32_t y) {
  if (IsDragging()) OnModifierKey(key, flags, false, page, x, y);
  return 1;
}

void CDragTracker::OnModifierKey(UINT key, UINT, bool down, int page, int32_t x, int32_t y) {
  // The repeated move carries Shift alone, 4 on going down and 0 on going up; Ctrl and button
  // flags are not passed.
  if (key == VK_SHIFT) OnMouseMove(down ? kShiftKey : 0, page, x, y);
}

void CDragTracker::End() {
  if (IsDragging()) Cancel(false);
}
