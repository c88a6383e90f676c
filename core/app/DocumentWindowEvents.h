// The handlers of the document window's own events and of the frame events
// the dispatcher passes on: a window was loaded or unloaded, may be
// unloaded or closed, was activated, deactivated or resized, an embedded
// object's frame became UI-active, the selection changed.
//
// Least forms of these handlers, until their own issue completes them:
// - Load counts the window on its document ("xbwWindowCount" + 1; nothing
//   without the host's application object); Unload only forgets the last
//   edit mode handled;
// - QueryUnLoad and QueryClose allow the window or document to go
//   ("CanUnload" / "CanClose" true) unless the save question refuses,
//   which refuses with 0x2040DF3 kept as the quit refusal code;
// - Activate, Deactivate and ReSize announce the window to "DravStatus";
// - FrameUIActiveChanged and Select do nothing yet.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

inline constexpr uint32_t kSaveRefused = 0x02040DF3;

void OnDocumentLoad(IScriptObject* window);
void OnDocumentUnload(IScriptObject* window);
void OnDocumentQueryUnload(IScriptObject* window, int32_t answer);
void OnDocumentQueryClose(IScriptObject* document, int32_t answer);
void OnDocumentActivate(IScriptObject* window);
void OnDocumentDeactivate(IScriptObject* window);
void OnDocumentResize(IScriptObject* window, int32_t kind, int32_t width, int32_t height);
void OnFrameUIActiveChanged(bool active, IScriptObject* frame);
void OnDocumentSelect(IScriptObject* document, int32_t count, bool border, bool interior, bool dot);

// The code of the last refused close (0 when none), for the quit request.
uint32_t QuitRefusalCode();

}  // namespace core
