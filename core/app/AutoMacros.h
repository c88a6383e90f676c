// The auto macros: "AutoExec" at the application's start, "AutoNew" for a
// new document, "AutoQuit" and "AutoExit" when the application closes
// (all from the system macro file) and the document's own "AutoLoad". The
// core decides whether one exists and may run now, runs it through the
// macro execution library and marks it running for the command gray-out.
//
// The application's main window is the run time's root object here: the
// runner needs one, and its "WindowState" 3 keeps auto macros from running.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

enum AutoMacroKind : int32_t {
  kAutoExecKind = 1,
  kAutoNewKind = 2,
  kAutoQuitKind = 3,
  kAutoExitKind = 4,
  kAutoLoadKind = 5,
  kAutoStartKind = 6,
};
// Places of IsAutoMacroAvailable and RunAutoMacroByName.
inline constexpr int32_t kSystemMacroPlace = 1;
inline constexpr int32_t kDocumentMacroPlace = 2;

inline constexpr uint32_t kSystemMacroFileNotOpened = 0x2030BF4;
inline constexpr uint32_t kAskRunAutoLoad = 0x2030BF7;
inline constexpr uint32_t kAutoMacroFailed = 0x2030F0C;
// The answer of kAskRunAutoLoad that lets "AutoLoad" run.
inline constexpr int kRunAutoLoadAnswer = 5;
// The main window state that keeps auto macros from running.
inline constexpr int32_t kNoAutoMacroWindowState = 3;

// name null: no name (the first call then only reads the file).
BOOL IsAutoMacroAvailable(const char16_t* name, int32_t kind);
// Always 0; flag is not used.
int32_t RunAutoMacro(int32_t kind, int32_t flag);
void RunAutoMacroByName(const char16_t* name, int32_t place, int32_t kind);
BOOL IsAutoMacroRunning(int32_t kind);
// Set when an auto macro started before the initialisation was complete.
bool IsStartAutoMacroRunning();
// Forgets the availability word and the flags (the library's unload).
void ReleaseAutoMacroState();
// Set by the file front end around its own loading.
void SetAutoMacroSuppressed(bool suppressed);

// Natives.
void AmacMacCheckAutoMacro(shared::ArgFrame* frame, shared::ScriptValue* result);
void AmacExecuteAutoMacro(shared::ArgFrame* frame, shared::ScriptValue* result);
void AmacIsExecuteAutoMacro(shared::ArgFrame* frame, shared::ScriptValue* result);
void AmacIsStartAutoMacroRunning(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
