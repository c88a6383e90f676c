#include "MacroCommands.h"

#include <exception>

#include "../commands/DocumentCommands.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "GuardedMembers.h"
#include "InputEvents.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "MacroVisor.h"
#include "ModalState.h"
#include "StatusElements.h"
#include "outside/MacroOpenDialogs.h"

namespace core {

namespace {

using shared::kCommandCancelled;
using shared::kCommandDone;

constexpr int32_t kRunFigureMacroMethod = 702;
constexpr int32_t kRunGroupFigureMacroMethod = 10110;
constexpr char16_t kFigureMacroGuidance[] = u"図形ﾏｸﾛ実行";

// Operations 4 and 5 of the macro engine's open dialogs.
enum class OpenDialogsOperation { Four, Five };

// The open dialogs' interface, AddRef'd, or null when the object is
// missing or does not offer it.
outside::IMacroOpenDialogs* OpenDialogsInterface() {
  IScriptObject* object = GetMacroEngineHost().openDialogs;
  outside::IMacroOpenDialogs* dialogs = nullptr;
  if (!object || FAILED(object->QueryInterface(outside::kMacroOpenDialogsIid,
                                               reinterpret_cast<void**>(&dialogs)))) {
    return nullptr;
  }
  return dialogs;
}

void RefreshCaptionMarks() {
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  OnEditMark(document.Object());
}

// Commands 142 and 143: the engine's dialog for the execution library,
// with the macro start refused meanwhile (commandInProgress).
int RunOpenDialogsCommand(OpenDialogsOperation operation) {
  EnsureMacroExecLibrary();
  const ModalStateScope modal;
  if (operation == OpenDialogsOperation::Five) ExecuteCommandNumber(kEndInputModeMethod);
  const StatusBarLockScope lock(TRUE);
  if (operation == OpenDialogsOperation::Four) ExecuteCommandNumber(kEndInputModeMethod);
  outside::IMacroOpenDialogs* dialogs = OpenDialogsInterface();
  if (!dialogs) return kCommandCancelled;
  MacroEngineHost& host = GetMacroEngineHost();
  ++host.commandInProgress;
  LONG answer = 0;
  try {
    answer = operation == OpenDialogsOperation::Four ? dialogs->Operation4(host.execLibrary)
                                                     : dialogs->Operation5(host.execLibrary);
  } catch (...) {
    --host.commandInProgress;
    dialogs->Release();
    throw;
  }
  --host.commandInProgress;
  dialogs->Release();
  if (operation == OpenDialogsOperation::Four) {
    RefreshCaptionMarks();
    return answer == 0 ? kCommandCancelled : kCommandDone;
  }
  if (answer != 1) return kCommandCancelled;
  RefreshCaptionMarks();
  return kCommandDone;
}

int MacroDialogCommand(uint32_t) { return RunOpenDialogsCommand(OpenDialogsOperation::Four); }
int MacroRunCommand(uint32_t) { return RunOpenDialogsCommand(OpenDialogsOperation::Five); }

int FigureMacroCommand(uint32_t) {
  ExecuteCommandNumber(kEndInputModeMethod);
  ExecuteCommandNumber(kRunFigureMacroMethod);
  ShowStatusText(u"InputMode", kFigureMacroGuidance);
  return kCommandDone;
}

int MacroVisorCommand(uint32_t) {
  ExecuteCommandNumber(kEndInputModeMethod);
  const StatusBarLockScope lock(TRUE);
  OpenMacroVisor(0);
  return kCommandDone;
}

int NoEffectCommand(uint32_t) { return kCommandDone; }

int GroupFigureMacroCommand(uint32_t) {
  CScriptObjectProxy setup(GetObjectByPath(u"Document.EditSetup"));
  if (!TryReadBoolean(setup.Object(), u"IsExistGroupFigMacro").value_or(false)) {
    return kCommandCancelled;
  }
  ExecuteCommandNumber(kRunGroupFigureMacroMethod);
  return kCommandDone;
}

constexpr shared::CommandTableEntry kMacroCommands[] = {
    {142, &MacroDialogCommand},       {143, &MacroRunCommand},  {144, &FigureMacroCommand},
    {145, &MacroVisorCommand},        {1670, &NoEffectCommand}, {2269, &NoEffectCommand},
    {2848, &GroupFigureMacroCommand},
};

}  // namespace

std::span<const shared::CommandTableEntry> MacroCommandEntries() { return kMacroCommands; }

void SetMapMode(int32_t) {}

}  // namespace core
