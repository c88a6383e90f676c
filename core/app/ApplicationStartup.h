// The application's initialisation, as the host's start-up macro asks for
// it after the command line was parsed: the one-time set-up of the core
// (help file, the component's document access object and the command
// server handed to it, the settings blocks, the macro engine's reference
// list, the first document), then the start-up user interface (status-bar
// elements, the drawing toolbox, recovery of kept documents, the
// automatic-backup timers, the start-up introduction and start dialog).
#pragma once

#include <cstdint>
#include <string>

#include "shared/ScriptValue.h"
#include "zidu/ZString.h"

namespace core {

inline constexpr char16_t kDocumentAccessProgId[] = u"BW.DravikCustomInterface.3";
inline constexpr char16_t kHelpFileName[] = u"Dravik11.hlp";
inline constexpr char16_t kCommandServerProjectName[] = u"Dravcom";
inline constexpr char16_t kMacroEngineLibraryId[] = u"{135FC620-F46E-11d3-91E4-00A024166701}";
inline constexpr int32_t kMacroEngineLibraryVersion = 11;
inline constexpr char kProductName[] = "Dravik";
inline constexpr int32_t kDefaultInputModeCode = 4;
inline constexpr uint32_t kStartupToolCommand = 177;
inline constexpr int32_t kStartupEditMode = 100;

// How the host started the application: to serve an embedded object, or
// an automation client (the root object's "RunEmbedded" and
// "RunAutomation"; false when the root cannot say).
bool RunsEmbedded();
bool RunsForAutomation();

// The start-up steps, in order; InitializeApplication runs them all.
void InitializeApplicationCore();
// 1.
int32_t InitializeApplication();

// The status-bar elements the application adds to the host's status bar.
void CreateStandardStatusElements();
// The saved window-layout record goes to the component; unless embedded,
// its function-key bar, status bar (kept for the end of full-screen
// display) and full-screen fields are applied.
void HandOverDisplayState(bool embedded);

// The input-method mode the text-entry controls give the input method:
// bit 31 switches it on, the low bits are its conversion mode. Codes 4-8
// and 104-108 name the modes; any other code gives 1.
void SetDefaultInputMode(int32_t code);
uint32_t DefaultInputMode();

// The application's name, as the framework shows it.
void SetProductName(const char* name);
const std::string& ProductName();

// The help file: the root object's "Path" followed by "Dravik11.hlp".
const CString& HelpFilePath();

// Set once the host's start-up macro reported the initialisation complete.
bool IsInitializationComplete();

// Natives: DRAV_INITIALIZEAPPLICATION (-> long 1), DRAV_INITCOMPLETE.
void DravInitializeApplication(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravInitComplete(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
