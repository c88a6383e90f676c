#include "ReplaceCommands.h"

#include "../app/DialogManager.h"
#include "../dialogs/CommandDialogs.h"
#include "../proxies/DocumentAccess.h"
#include "CommandLayer.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

constexpr uint32_t kReplaceVideoCommand = 1792;
constexpr uint32_t kReplaceTelopCommand = 1791;
// The argument with which the video frame's handler knows it runs for the
// component's replace event rather than for the menu.
constexpr int32_t kReplaceEventArgument = 2;

int32_t DoneWhen(bool done) { return done ? kReplaceDone : kReplaceNotDone; }

bool RunAccepted(uint32_t id, int32_t value) {
  CCommandDialog dialog(id, value);
  return RunDialogById(id, &dialog, nullptr) == IDOK;
}

}  // namespace

int32_t ReplacePicture(int32_t) { return kReplaceNotDone; }

int32_t ReplaceImage() { return kReplaceNotDone; }

int32_t ReplaceReference(int32_t number) {
  if (!RunAccepted(kReplaceReferenceDialogId, number)) return kReplaceNotDone;
  return DoneWhen(SUCCEEDED(DocumentAccessReplaceWithReference(number, 0)));
}

int32_t ReplaceText(int32_t value) {
  if (!RunAccepted(kReplaceTextDialogId, value)) return kReplaceNotDone;
  return DoneWhen(SUCCEEDED(DocumentAccessReplaceWithText(nullptr)));
}

int32_t ReplaceVideo() {
  return DoneWhen(RunCommand(kReplaceVideoCommand, kReplaceEventArgument) == shared::kCommandDone);
}

int32_t ReplaceTelop() {
  return DoneWhen(RunCommand(kReplaceTelopCommand) == shared::kCommandDone);
}

}  // namespace core
