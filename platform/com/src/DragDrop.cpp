/*
 * Runs OLE drag and drop inside the process. Windows register their drop targets in one map, and
 * DoDragDrop runs a DragLoop that takes mouse and key input until the source says to drop or
 * cancel. On each turn the loop asks the source, tells the target under the cursor, and hands the
 * target's answer back to the source as feedback. The map is shared without a lock, and entries of
 * destroyed windows are swept at the start of a registration, revocation or drag.
 */
#include "com/DragDrop.h"

#include <map>

#include "storage/ComPtr.h"
#include "win/Image.h"
#include "win/Input.h"

namespace {

using com::storage::ComPtr;

std::map<HWND, ComPtr<IDropTarget>>& Targets() {
  static std::map<HWND, ComPtr<IDropTarget>> targets;
  return targets;
}

// Drops the registrations of destroyed windows: their handles may come back
// for new windows.
void ForgetDestroyedWindows() {
  auto& targets = Targets();
  std::erase_if(targets, [](const auto& entry) { return !IsWindow(entry.first); });
}

// The registered window under a screen point (the window itself or its
// nearest registered ancestor); null when none.
HWND TargetWindowAt(POINT point) {
  auto& targets = Targets();
  for (HWND w = WindowFromPoint(point); w; w = GetAncestor(w, GA_PARENT)) {
    if (targets.contains(w)) return w;
  }
  return nullptr;
}

DWORD CurrentKeyState() {
  const std::pair<int, DWORD> keys[] = {
      {VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON}, {VK_MBUTTON, MK_MBUTTON},
      {VK_SHIFT, MK_SHIFT},     {VK_CONTROL, MK_CONTROL}, {VK_MENU, MK_ALT},
  };
  DWORD state = 0;
  for (auto [key, flag] : keys) {
    // A negative value means the key is down. GetKeyState follows the messages this thread has
    // taken, so it agrees with the input NextInput just returned.
    if (GetKeyState(key) < 0) state |= flag;
  }
  return state;
}

bool IsKey(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// The second range holds the non-client messages, so the drag also follows the cursor over
// captions and borders.
bool IsMouse(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_MOUSELAST - kNonClientMouseOffset);
}

// One drag: the target under the cursor and its last answer.
class DragLoop {
 public:
  DragLoop(IDataObject* data, IDropSource* source, DWORD allowed)
      : data_(data), source_(source), allowed_(allowed) {}

  HRESULT Run(DWORD* effect) {
    DWORD pos = GetMessagePos();
    // Both halves are signed, since screens left of or above the primary one have negative
    // coordinates: 0xFF38 is -200, not 65336.
    POINT point{static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos))};
    bool escape = false;
    for (;;) {
      DWORD keyState = CurrentKeyState();
      // The source is asked before the new point is tracked, so a drop goes to the target and
      // answer of the turn before.
      HRESULT hr = source_->QueryContinueDrag(escape, keyState);
      if (hr == DRAGDROP_S_DROP) return Finish(keyState, point, effect);
      if (hr != S_OK) return Cancel(hr, effect);
      Track(keyState, point);
      if (source_->GiveFeedback(answer_) == DRAGDROP_S_USEDEFAULTCURSORS) ShowDefaultCursor();
      MSG msg;
      if (!NextInput(&msg)) return Cancel(DRAGDROP_S_CANCEL, effect);
      if (IsMouse(msg.message)) point = msg.pt;
      escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
    }
  }

 private:
  static POINTL At(POINT p) { return {p.x, p.y}; }

  // The cursor a source that asks for the default ones gets: the no-drop
  // cursor while no target takes the data, the arrow otherwise.
  void ShowDefaultCursor() const {
    SetCursor(LoadCursorW(nullptr, answer_ == DROPEFFECT_NONE ? IDC_NO : IDC_ARROW));
  }

  // Crossing into another registered window leaves the old target before entering the new one;
  // staying inside one sends DragOver. The answer starts as the allowed effects, for the target to
  // narrow.
  void Track(DWORD keyState, POINT point) {
    HWND under = TargetWindowAt(point);
    if (under != window_) {
      Leave();
      if (!under) return;
      window_ = under;
      // TargetWindowAt found this key in the map, so the lookup adds no entry.
      target_ = Targets()[under];
      answer_ = allowed_;
      target_->DragEnter(data_, keyState, At(point), &answer_);
    } else if (target_) {
      answer_ = allowed_;
      target_->DragOver(keyState, At(point), &answer_);
    }
    // A target may answer more than the source allows: with only copy (1) allowed, copy or move
    // (3) is cut to 1.
    answer_ &= allowed_;
  }

  void Leave() {
    if (target_) target_->DragLeave();
    target_ = ComPtr<IDropTarget>();
    window_ = nullptr;
    answer_ = DROPEFFECT_NONE;
  }

  // Drop ends the visit in place of DragLeave, so a target gets one or the other. The result is
  // DRAGDROP_S_DROP even when nobody took the data; an effect of none tells the caller so.
  HRESULT Finish(DWORD keyState, POINT point, DWORD* effect) {
    *effect = DROPEFFECT_NONE;
    if (target_ && answer_ != DROPEFFECT_NONE) {
      DWORD dropped = allowed_;
      target_->Drop(data_, keyState, At(point), &dropped);
      *effect = dropped & allowed_;
    } else {
      Leave();
    }
    return DRAGDROP_S_DROP;
  }

  HRESULT Cancel(HRESULT hr, DWORD* effect) {
    Leave();
    *effect = DROPEFFECT_NONE;
    return hr;
  }

  // The next mouse or key message, dispatching what comes before it; false
  // at WM_QUIT.
  static bool NextInput(MSG* msg) {
    while (GetMessageW(msg, nullptr, 0, 0)) {
      // Mouse and key messages are returned without being dispatched, so the windows below do not
      // react to them during the drag.
      if (IsMouse(msg->message) || IsKey(msg->message)) return true;
      DispatchMessageW(msg);
    }
    // The loop has swallowed WM_QUIT; posting it again lets the outer message loop end too.
    PostQuitMessage(static_cast<int>(msg->wParam));
    return false;
  }

  IDataObject* data_;
  IDropSource* source_;
  DWORD allowed_;
  HWND window_ = nullptr;
  ComPtr<IDropTarget> target_;
  DWORD answer_ = DROPEFFECT_NONE;
};

}  // namespace

// The lock is a plain reference, so each lock needs one matching unlock.
HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL) {
  if (!object) return E_INVALIDARG;
  if (lock) {
    object->AddRef();
  } else {
    object->Release();
  }
  return S_OK;
}

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  if (!target) return E_INVALIDARG;
  if (!IsWindow(window)) return DRAGDROP_E_INVALIDHWND;
  // Must come before the insert, or a reused handle would be refused as already registered.
  ForgetDestroyedWindows();
  // A second registration leaves the first target in place.
  auto [it, added] = Targets().try_emplace(window, ComPtr<IDropTarget>::Share(target));
  return added ? S_OK : DRAGDROP_E_ALREADYREGISTERED;
}

HRESULT RevokeDragDrop(HWND window) {
  ForgetDestroyedWindows();
  return Targets().erase(window) ? S_OK : DRAGDROP_E_NOTREGISTERED;
}

HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowed, DWORD* effect) {
  if (!data || !source || !effect || allowed == DROPEFFECT_NONE) return E_INVALIDARG;
  ForgetDestroyedWindows();
  return DragLoop(data, source, allowed).Run(effect);
}

namespace com {

// Ctrl with Shift, or Alt, asks for a link, Ctrl for a copy, Shift for a move. A requested effect
// that is not allowed gives none, not a substitute: Ctrl with only move allowed is 1 & 2 = 0.
// Without these keys the first allowed of move, copy and link wins.
DROPEFFECT StandardDropEffect(DWORD keyState, DROPEFFECT allowed) {
  bool control = keyState & MK_CONTROL;
  bool shift = keyState & MK_SHIFT;
  DROPEFFECT wanted = DROPEFFECT_NONE;
  if ((control && shift) || (keyState & MK_ALT)) {
    wanted = DROPEFFECT_LINK;
  } else if (control) {
    wanted = DROPEFFECT_COPY;
  } else if (shift) {
    wanted = DROPEFFECT_MOVE;
  } else {
    for (DROPEFFECT e : {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_LINK}) {
      if (allowed & e) return e;
    }
  }
  return allowed & wanted;
}

}  // namespace com
