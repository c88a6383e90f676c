#include "ReplaceCommands.h"

#include <array>

#include "../app/DialogManager.h"
#include "../app/StatusElements.h"
#include "../dialogs/CommandDialogs.h"
#include "../dialogs/ReplacePartDialog.h"
#include "../dialogs/ReplaceReferenceDialog.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CommandLayer.h"
#include "shared/CommandTableEntry.h"
#include "win/PointerHandles.h"

namespace core {

namespace {

constexpr uint32_t kReplacePictureFrameCommand = 1788;
constexpr uint32_t kReplaceVideoCommand = 1792;
constexpr uint32_t kReplaceTelopCommand = 1791;
// The argument with which the video frame's handler knows it runs for the
// component's replace event rather than for the menu.
constexpr int32_t kReplaceEventArgument = 2;
// The reference figure the ring's step opens the reference dialog with.
constexpr int16_t kRingReferenceStart = 1;
constexpr int16_t kCommandReferenceStart = 0;
constexpr int32_t kReplaceEditingEditMode = 1010;
// The edit modes in which a text replacement is marked in the record's
// last word.
constexpr int32_t kTextReplaceEditModes[] = {100, 101};

int32_t DoneWhen(bool done) { return done ? kReplaceDone : kReplaceNotDone; }

int32_t DocumentEditMode() {
  CDocumentProxy document;
  return document.Object() ? document.GetEditMode() : 0;
}

// A dialog of the ring that was not confirmed: its request.
int32_t FollowReplaceSwitch(int32_t kind) {
  return kind == kNoReplaceSwitch ? kReplaceNotDone : RunReplaceDialogByKind(kind);
}

}  // namespace

int32_t RunReplaceWithImageDialog() {
  CReplaceImageDialog dialog;
  if (RunDialogById(kReplaceImageDialogId, &dialog, nullptr) != IDOK) {
    return FollowReplaceSwitch(dialog.switchCode);
  }
  // option holds the fit-to-size check; the component's option says "keep
  // the image's own size".
  DocumentAccessReplaceWithImage(dialog.fileName.c_str(), dialog.option == 0 ? 1 : 0);
  return kReplaceDone;
}

int32_t RunReplaceWithPartDialog() {
  CReplacePartDialog dialog;
  if (RunDialogById(kReplacePartDialogId, &dialog, nullptr) != IDOK) {
    return FollowReplaceSwitch(dialog.switchKind);
  }
  DocumentAccessReplaceWithPart(dialog.fitToSize == 0 ? 1 : 0);
  return kReplaceDone;
}

int32_t RunReplaceWithReferenceDialog(int16_t number) {
  CReplaceReferenceDialog dialog(number);
  if (RunDialogById(kReplaceReferenceRunId, &dialog, nullptr) != IDOK) {
    return FollowReplaceSwitch(dialog.switchKind);
  }
  DocumentAccessReplaceWithReference(dialog.number, dialog.fit);
  return kReplaceDone;
}

int32_t RunReplaceWithFigureDialog() {
  CReplaceFigureDialog dialog;
  if (RunDialogById(kReplaceFigureDialogId, &dialog, nullptr) != IDOK) {
    return FollowReplaceSwitch(dialog.switchCode);
  }
  DocumentAccessReplaceWithFigure(dialog.figureKind);
  return kReplaceDone;
}

int32_t RunReplaceWithTextDialog(const ReplaceTextValues& values) {
  const int32_t editMode = DocumentEditMode();
  CReplaceTextDialog dialog(values);
  int answer = 0;
  {
    const CBusyState busy;
    answer = RunDialogById(kReplaceTextDialogId, &dialog, nullptr);
  }
  if (answer != IDOK) return kReplaceNotDone;
  std::array<int32_t, kReplaceTextValueCount + 1> record{};
  std::copy(dialog.values.begin(), dialog.values.end(), record.begin());
  record.back() = std::find(std::begin(kTextReplaceEditModes), std::end(kTextReplaceEditModes),
                            editMode) != std::end(kTextReplaceEditModes)
                      ? 1
                      : 0;
  DocumentAccessReplaceWithText(record.data());
  return kReplaceDone;
}

int32_t RunReplaceDialogByKind(int32_t kind) {
  switch (kind) {
    case kReplaceKindImage:
      return RunReplaceWithImageDialog();
    case kReplaceKindPart:
      return RunReplaceWithPartDialog();
    case kReplaceKindReference:
      return RunReplaceWithReferenceDialog(kRingReferenceStart);
    case kReplaceKindFigure:
      return RunReplaceWithFigureDialog();
    default:
      return kReplaceNotDone;
  }
}

bool IsReplaceEditMode() { return DocumentEditMode() == kReplaceEditingEditMode; }

int32_t ReplacePicture(int32_t mode) {
  return DoneWhen(RunCommand(kReplacePictureFrameCommand, mode) == shared::kCommandDone);
}

int32_t ReplaceImage() { return RunReplaceWithImageDialog(); }

int32_t ReplaceReference(int32_t number) {
  return RunReplaceWithReferenceDialog(static_cast<int16_t>(number));
}

int32_t ReplaceText(int32_t value) {
  // The request's seven words live only while the event runs. Without a
  // request (a switch from another replace dialog) the dialog starts empty;
  // a handle that names nothing opens no dialog.
  ReplaceTextValues values{};
  if (value != 0) {
    const auto* words = static_cast<const int32_t*>(BwPointerFromHandle(static_cast<DWORD>(value)));
    if (!words) return kReplaceNotDone;
    std::copy(words, words + kReplaceTextValueCount, values.begin());
  }
  return RunReplaceWithTextDialog(values);
}

int32_t ReplaceVideo() {
  return DoneWhen(RunCommand(kReplaceVideoCommand, kReplaceEventArgument) == shared::kCommandDone);
}

int32_t ReplaceTelop() {
  return DoneWhen(RunCommand(kReplaceTelopCommand) == shared::kCommandDone);
}

int ReplaceSelectionCommand(uint32_t command) {
  switch (command) {
    case 3069:
      return RunReplaceWithImageDialog();
    case 3070:
      return RunReplaceWithPartDialog();
    case 3071:
      return RunReplaceWithFigureDialog();
    case 3168:
      return RunReplaceWithReferenceDialog(kCommandReferenceStart);
    default:
      return kReplaceNotDone;
  }
}

}  // namespace core
