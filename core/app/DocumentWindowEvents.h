// The handlers of the document window's own events and of the frame events
// the dispatcher passes on: a window was loaded or unloaded, may be
// unloaded or closed, was activated, deactivated or resized, an embedded
// object's frame became UI-active, the selection changed. They keep the
// frame in step with the documents: menus, captions, palettes, the
// function-key bar, the macro bindings of a new window, the first window's
// persisted layout ("FirstOpen" under "Dravik\11.0\USER\System\State") and
// the refusal of a close while special editing runs.
//
// Every handler swallows run-time and framework errors (turned into codes,
// not shown); only its confirmations are shown.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

inline constexpr uint32_t kSaveRefused = 0x02040DF3;
inline constexpr uint32_t kCommandsGreyedRefusal = 0x02040A61;
inline constexpr uint32_t kReferenceEditChangedQuestion = 0x02020E95;
inline constexpr char16_t kWindowStateKey[] = u"Dravik\\11.0\\USER\\System\\State";
inline constexpr char16_t kFirstOpenValue[] = u"FirstOpen";

void OnDocumentLoad(IScriptObject* window);
// The system package's element of that name ("Elements" of "SystemCurrent"
// of "Projects", its "Get") read into the object's "Macros" ("ReadFrom");
// nothing when any step cannot be had.
void ReadPackageMacros(IScriptObject* object, const char16_t* element);
void OnDocumentUnload(IScriptObject* window);
// answer (1 by default) goes to the save confirmation.
void OnDocumentQueryUnload(IScriptObject* window, int32_t answer);
void OnDocumentQueryClose(IScriptObject* document, int32_t answer);
void OnDocumentActivate(IScriptObject* window);
void OnDocumentDeactivate(IScriptObject* window);
// The height is not passed on.
void OnDocumentResize(IScriptObject* window, int32_t kind, int32_t width, int32_t height);
void OnFrameUIActiveChanged(bool active, IScriptObject* frame);
void OnDocumentSelect(IScriptObject* document, int32_t count, bool border, bool interior, bool dot);

// The UI-active embedded object of the run time's document goes back to
// its frame.
void DeactivateEmbeddedObject();
// The special edit modes 1001-1003 end through the start-up command (its
// command source reset afterwards).
void LeaveSpecialEditModes(IScriptObject* document);

// Whether the system auto macro of that name exists: asked of the running
// execution library, else read from the system macro file's list without
// starting the library; 0 on any failure.
BOOL AutoMacroExists(const char16_t* name);

// The code of the last refused close (0 when none), for the quit request.
uint32_t QuitRefusalCode();
void SetQuitRefusalCode(uint32_t code);
// 1 while an embedded object's frame is UI-active.
bool InplaceUIActive();
// Set while the first window's saved palettes are being reopened.
bool IsRestoringWindowState();
void SetRestoringWindowState(bool on);

}  // namespace core
