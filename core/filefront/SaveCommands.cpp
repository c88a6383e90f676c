/*
 * Carries out the menu's close, save, save-as and quit by number and turns each outcome into done
 * or cancelled. RunSaveCommand picks the branch; closing goes through CloseCurrentDocument, which
 * may end the whole application instead. Both ways out set IsQuitFromUI on the root object before
 * the call that closes or quits.
 */
#include "SaveCommands.h"

#include <exception>

#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/StatusElements.h"
#include "../commands/DocumentCommands.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DialupPrompt.h"
#include "DocumentSaving.h"
#include "SaveAsDialog.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr int32_t kCloseFromMenu = 1;
constexpr uint32_t kCloseDeclined = 0x02040DF3;
// The option flag the commands add to the save-as dialog's: centred on
// the main window.
constexpr uint32_t kCommandDialogFlags = 8;

void QuitApplication(IScriptObject* root) {
  TryPutBoolean(root, u"IsQuitFromUI", true);
  TryCallWith(root, u"Quit", {ScriptArg::InitLong(1)});
}

// With one document open and one of the three flags set on it, closing it means quitting.
// Otherwise the document is asked to close and its code is sorted into done or cancelled.
int CloseCurrentDocument() {
  CScriptObjectProxy root(TryGetRootObject());
  CDocumentProxy document;
  if (OpenDocumentCount() == 1 &&
      (DocumentFlag(document.Object(), u"xbwRunEmbedded") || DocumentFlag(document.Object(), u"xbwBAM") ||
       DocumentFlag(document.Object(), u"xdeVizarud9Exec"))) {
    QuitApplication(root.Object());
    return shared::kCommandDone;
  }
  CBusyState busy;
  // Not built yet: the main frame's display state is not switched to 1
  // before the close (the frame keeps no display state yet).
  const bool fromUi = !DocumentFlag(root.Object(), u"IsQuitFromMacro");
  TryPutBoolean(root.Object(), u"IsQuitFromUI", fromUi);
  const int code = TryCallWith(document.Object(), u"Close", {ScriptArg::InitLong(kCloseFromMenu)});
  if (code == kCallDone) return shared::kCommandDone;
  const auto error = static_cast<uint32_t>(code);
  // These two codes count as a cancel. Other errors still answer done, and are raised only when a
  // macro started the close.
  if (error == kSilentSaveRefused || error == kCloseDeclined) return shared::kCommandCancelled;
  if (!fromUi) RaiseMacroError(error, nullptr);
  return shared::kCommandDone;
}

}  // namespace

// Keep these four in step with the switch below, which answers cancelled for other numbers.
bool IsSaveCommand(uint32_t command) {
  return command == kCloseCommand || command == kSaveCommand || command == kSaveAsCommand ||
         command == kQuitCommand;
}

int RunSaveCommand(uint32_t command) {
  switch (command) {
    case kCloseCommand:
      return CloseCurrentDocument();
    case kSaveCommand: {
      ExecuteCommandNumber(kEndInputModeMethod);
      CDocumentProxy document;
      // Only 2 is a cancel here; another nonzero result still answers done.
      return SaveDocument(document.Object()) == 2 ? shared::kCommandCancelled
                                                  : shared::kCommandDone;
    }
    case kSaveAsCommand: {
      ExecuteCommandNumber(kEndInputModeMethod);
      const SaveAsOutcome outcome = RunSaveAsDialog(kSaveAsStartMode, kCommandDialogFlags);
      const int result =
          outcome.answer == kSaveAsCancelled ? shared::kCommandCancelled : shared::kCommandDone;
      // Asked after a cancelled dialog too, if the outcome is marked remote.
      if (outcome.remote) DialupDisconnectPrompt(result, 1, 0);
      return result;
    }
    case kQuitCommand: {
      CBusyState busy;
      CScriptObjectProxy root(TryGetRootObject());
      QuitApplication(root.Object());
      return shared::kCommandDone;
    }
    default:
      return shared::kCommandCancelled;
  }
}

}  // namespace core
