/*
 * Runs command dialogs modally: each runner builds the dialog object with the caller's values,
 * hands it to the dialog manager by id and answers the modal result. The three replace runners
 * share one helper that goes on after OK: it reads the two values the dialog object holds after
 * the run and passes them to a document method.
 */
#include "DialogRunners.h"

#include "../app/DialogManager.h"
#include "../dialogs/AttributeReplaceDialog.h"
#include "../dialogs/CommandDialogs.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentCommands.h"

namespace core {

namespace {

// The id is read back from the dialog object, so a caller names it just once, in the constructor.
int RunCommandDialog(CCommandDialog& dialog) {
  return RunDialogById(dialog.DialogId(), &dialog, nullptr);
}

int RunWith(uint32_t id, int32_t first, int32_t second = 0) {
  CCommandDialog dialog(id, first, second);
  return RunCommandDialog(dialog);
}

// Runs an attribute replace dialog; after OK the document replaces the
// attributes by the method with the dialog's two values.
int RunAttributeReplaceDialog(uint32_t id, int16_t method, int32_t start) {
  CAttributeReplaceDialog dialog(id, start);
  const int result = RunCommandDialog(dialog);
  // With any other result no document method runs.
  if (result == IDOK) {
    CDocumentProxy().ExecuteCommand(method, shared::ScriptArg::InitShort(dialog.m_first),
                                    shared::ScriptArg::InitShort(dialog.m_second));
  }
  return result;
}

constexpr int16_t kReplaceLineMethod = 2080;
constexpr int16_t kReplaceFillMethod = 2081;
constexpr int16_t kReplaceDotMethod = 2082;

}  // namespace

// Here b becomes the dialog's first value and a its second; the text frame runner below passes a
// first.
int RunLineSpacingDialog(int32_t b, int32_t a) { return RunWith(kLineSpacingDialogId, b, a); }
int RunEvenSpacingDialog(int32_t a) { return RunWith(kEvenSpacingDialogId, a); }
int RunTextFrameStyleDialog(int32_t a, int32_t b) { return RunWith(kTextFrameStyleDialogId, a, b); }
int RunCharacterAttributeDialog(int32_t a) { return RunWith(kCharacterAttributeDialogId, a); }

int RunFigureAttributeDialog(int32_t page) {
  CFigureAttributeDialog dialog(page);
  return RunCommandDialog(dialog);
}

int RunReplaceLineDialog(int32_t start) {
  return RunAttributeReplaceDialog(kReplaceLineDialogId, kReplaceLineMethod, start);
}
int RunReplaceFillDialog(int32_t start) {
  return RunAttributeReplaceDialog(kReplaceFillDialogId, kReplaceFillMethod, start);
}
int RunReplaceDotDialog(int32_t start) {
  return RunAttributeReplaceDialog(kReplaceDotDialogId, kReplaceDotMethod, start);
}

}  // namespace core
