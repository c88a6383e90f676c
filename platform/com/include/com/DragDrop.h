// OLE drag and drop: drop targets registered on windows, drop sources, and
// DoDragDrop's modal loop.
//
// DoDragDrop runs on the window thread and reads that thread's input queue
// (win/Input.h): it starts where the last retrieved message was (the press
// that began the drag, GetMessagePos) with that message's key state, and
// takes each later mouse and key message in turn without dispatching it;
// other messages (paint, timers, posted ones) are dispatched as usual. For
// each input message it asks the drop source QueryContinueDrag (escape
// pressed: a WM_KEYDOWN of VK_ESCAPE) and, while the drag goes on, finds the
// registered target under the message's point (the window under it or its
// nearest registered ancestor): a new target gets DragEnter after the old
// one's DragLeave, the same one DragOver. Each target call starts from the
// allowed effects, and its answer is cut to them; the source's GiveFeedback
// gets that effect. DRAGDROP_S_DROP calls Drop on the target when its last
// answer was not DROPEFFECT_NONE (DragLeave otherwise) and gives Drop's
// answer, cut to the allowed effects; DRAGDROP_S_CANCEL calls DragLeave and
// gives DROPEFFECT_NONE. WM_QUIT cancels the drag and is posted again.
//
// RegisterDragDrop holds a reference to the target until RevokeDragDrop, or
// until a later registration or drag finds its window destroyed.
#pragma once

#include "com/DataObject.h"
#include "win/Window.h"

using DROPEFFECT = DWORD;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
inline constexpr DROPEFFECT DROPEFFECT_LINK = 4;
inline constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;

// The key state of drag and drop: the mouse key flags of win/Input.h and Alt.
inline constexpr DWORD MK_ALT = 0x20;

inline constexpr HRESULT DRAGDROP_S_DROP = MakeHResult(0x00040100u);
inline constexpr HRESULT DRAGDROP_S_CANCEL = MakeHResult(0x00040101u);
inline constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = MakeHResult(0x00040102u);
inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = MakeHResult(0x80040100u);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = MakeHResult(0x80040101u);
inline constexpr HRESULT DRAGDROP_E_INVALIDHWND = MakeHResult(0x80040102u);

inline constexpr IID IID_IDropSource = com::MakeGuid("00000121-0000-0000-C000-000000000046");
inline constexpr IID IID_IDropTarget = com::MakeGuid("00000122-0000-0000-C000-000000000046");

struct IDropTarget : IUnknown {
  // effect: in, the effects the source allows; out, the target's answer.
  virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) = 0;

 protected:
  ~IDropTarget() = default;
};
using LPDROPTARGET = IDropTarget*;

struct IDropSource : IUnknown {
  // S_OK to go on, DRAGDROP_S_DROP or DRAGDROP_S_CANCEL.
  virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) = 0;
  virtual HRESULT GiveFeedback(DWORD effect) = 0;

 protected:
  ~IDropSource() = default;
};
using LPDROPSOURCE = IDropSource*;

// DRAGDROP_E_INVALIDHWND for a window that does not exist,
// DRAGDROP_E_ALREADYREGISTERED when it has a target, E_INVALIDARG for none.
HRESULT RegisterDragDrop(HWND window, IDropTarget* target);
// DRAGDROP_E_NOTREGISTERED when the window has no target.
HRESULT RevokeDragDrop(HWND window);
// Keeps an object alive from outside (lock TRUE adds a reference, FALSE
// gives one back) while nothing else holds it, as a drop target embedded
// in a window object is kept while registered. lastUnlockReleases is
// accepted and not read. E_INVALIDARG for no object.
HRESULT CoLockObjectExternal(IUnknown* object, BOOL lock, BOOL lastUnlockReleases);
// E_INVALIDARG for a missing argument or no allowed effect.
HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowed, DWORD* effect);

namespace com {

// The effect a drop means by the keys held, as drop targets answer it:
// Ctrl and Shift (or Alt) link, Ctrl copies, Shift moves; each only when
// allowed (else none). Without those keys the first allowed of move, copy
// and link.
DROPEFFECT StandardDropEffect(DWORD keyState, DROPEFFECT allowed);

}  // namespace com
