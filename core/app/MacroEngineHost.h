// The core's side of the outside macro engine: it starts the macro
// execution library ("Bw.MacroExecLibrary.2") on first use and configures
// it, answers its run callbacks, loads the four macro-side function
// libraries into every macro run, prepares and ends the application's
// macro state around the outermost run, starts file macros and hands out
// the system macro collection. The debugger's request to open the macro
// visor (callback code 2) opens it in mode 0 (MacroVisor.h).
#pragma once

#include <cstdint>

#include "GrayoutNatives.h"
#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr char16_t kMacroExecLibraryProgId[] = u"Bw.MacroExecLibrary.2";
inline constexpr char16_t kMacroOpenDialogsProgId[] = u"BW.MacroOpenDialogs.2";
inline constexpr char16_t kMacrosManageProgId[] = u"BW.MacrosManage.1";
inline constexpr char16_t kStandardFunctionProgId[] = u"Bw.StandardFunction.1";
inline constexpr char16_t kOldStyleFunctionProgId[] = u"Bw.PrOldStyleFunction.1";
inline constexpr char16_t kAppStandardFunctionProgId[] = u"BW.AppStandardFunction.2";
inline constexpr char16_t kDravMacroProgId[] = u"BW.DravMacro.3";
inline constexpr char16_t kMacroDocumentProgId[] = u"BW.Document.1";
// The application's macro project and its debugger project.
inline constexpr char16_t kApplicationProject[] = u"Dravik11";
inline constexpr char16_t kDebuggerProject[] = u"BWMACDBG";

// The gray-out modes of the outermost macro run (with kMacroRunGrayoutMode)
// and of the debugger.
inline constexpr uint32_t kMacroRunSecondGrayoutMode = 0x02020096;
inline constexpr uint32_t kDebuggerGrayoutMode = 0x0202008B;
// Document access codes of the macro state.
inline constexpr LONG kMacroRunKindCode = 6;
inline constexpr LONG kMacroRunEndCode = 7;
// Edit-mode commands that are never run again after a macro.
inline constexpr int32_t kUnrememberedCommands[] = {1786, 2014};
// "Open" results of a macro file that still run it.
inline constexpr int32_t kMacroFileOpenAccepted[] = {0, -16, -17};
inline constexpr uint32_t kMacroFileNotOpened = 0x02030D43;
// The auto-quit phase value while a file macro runs.
inline constexpr int32_t kFileMacroQuitPhase = 7;

// The process-wide state of macro hosting.
struct MacroEngineHost {
  IScriptObject* execLibrary = nullptr;
  int32_t execLibraryReady = 0;
  IScriptObject* openDialogs = nullptr;
  IScriptObject* macrosManage = nullptr;
  IScriptObject* standardFunctions = nullptr;
  IScriptObject* oldStyleFunctions = nullptr;
  IScriptObject* appStandardFunctions = nullptr;
  IScriptObject* dravMacroLibrary = nullptr;
  int32_t runLevel = 0;
  int32_t runKind = 0;
  int32_t pendingCommand = 0;
  int32_t debuggerActive = 0;
  int32_t debuggerWindowsRaised = 0;
  int32_t commandLineRunning = 0;
  int32_t commandInProgress = 0;
};
MacroEngineHost& GetMacroEngineHost();

// The project "Dravik11" made current for a while: the object that
// "TemporaryChangeCurrent"(0) answers puts the previous project back when
// it is released.
class TemporaryCurrentProject {
 public:
  TemporaryCurrentProject();
  ~TemporaryCurrentProject();
  TemporaryCurrentProject(const TemporaryCurrentProject&) = delete;
  TemporaryCurrentProject& operator=(const TemporaryCurrentProject&) = delete;
  bool Made() const { return holder_ != nullptr; }

 private:
  IScriptObject* holder_ = nullptr;
};

// 1 when the execution library is ready; 0 when the application's macro
// project could not be made current (the next call tries again).
int EnsureMacroExecLibrary();
// The macros-management object, made on the first call (no new reference).
IScriptObject* GetMacrosManage();
void LoadMacroLibraries(IScriptObject* context);
void UnloadMacroLibraries(IScriptObject* context);
// The four libraries (made when missing) loaded into a context, whatever
// runs (the command line's own project item).
void LoadMacroLibrariesInto(IScriptObject* context);
void BeginOutermostMacroRun();
void EndOutermostMacroRun();
// Remembers the command of the current edit mode, run when the outermost
// macro ends.
void RememberEditModeCommand();

// Runs a macro file; an empty path does nothing.
void RunFileMacro(const shared::CScriptString& path);
// The process-wide auto-quit phase that the document unload handler reads.
void SetAutoQuitPhase(int32_t phase);
int32_t AutoQuitPhase();
// Run once before the first auto macro of the application's start.
void PrepareFirstAutoMacro();
// The system macro collection, or its element of that name (null name:
// the collection); AddRef'd, null on any failure.
IScriptObject* GetSystemMacrosObject(const char16_t* name);
// Shows the "MacroVisor" macro dialog; answers whether it had been shown
// successfully before.
bool ShowMacroVisorDialog();
// True when the run time's debug project is "BWMACDBG" (any case).
bool IsMacroDebuggerProject();
// Releases every outside object of macro hosting (the library's unload).
void ReleaseMacroEngineObjects();

// Natives.
void DravCbBeforeRunMacro(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravCbAfterRunMacro(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravCbEchoInteger(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravCbDebuggerCallback(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravGetSystemMacrosObject(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravGetDebuggerStatus(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
