#include "TemplateCommands.h"

#include <utility>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/FrameServices.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentOpenPath.h"
#include "DocumentSaving.h"
#include "FileHelpers.h"
#include "FileViewerClient.h"
#include "TemplateGroupDialogs.h"
#include "TemplateGroups.h"
#include "TemplateViewerDialog.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScopeExit.h"

namespace core::filefront {

namespace {

constexpr int32_t kNormalLoad = 4;

TemplateViewerStandIn& ViewerStandIn() {
  static TemplateViewerStandIn standIn;
  return standIn;
}

// How a pass of the group list ended.
enum class GroupChoice { kChosen, kCancelled };

// Runs dialog 373 until the user chose a group of his own or a category,
// going down into a built-in group's categories and back up on 104.
GroupChoice ChooseGroup(int mode, TemplateGroupList& groups, BOOL writable,
                        TemplateGroupRecord* chosen) {
  TemplateGroupList categories;
  TemplateGroupList* shown = &groups;
  for (;;) {
    TemplateGroupListDialog dialog(mode, shown, nullptr);
    if (shown == &groups) dialog.SetEditingAllowed(writable);
    const int result = RunDialogById(kTemplateGroupListDialogId, &dialog, nullptr);
    if (result == kBackToGroupList) {
      shown = &groups;
      continue;
    }
    if (result != IDOK || !shown->GetRecord(dialog.Selection(), chosen)) {
      return GroupChoice::kCancelled;
    }
    // A record with a built-in index is a built-in group with categories.
    if (chosen->builtInIndex == -1) return GroupChoice::kChosen;
    categories.LoadCategories(*chosen);
    shown = &categories;
  }
}

// The template group loop: a group, then the viewer on its folder, again
// while the viewer sends the user back. The group list is saved when the
// user changed it. Answers the viewer's last run (result 1 when chosen).
TemplateViewerRun RunTemplateGroupLoop(int mode,
                                       const std::function<void(TemplateViewerRun&)>& fill) {
  TemplateViewerRun run;
  // The thumbnails come from the file viewer: without it there is nothing
  // to choose from, and the command ends before any dialog.
  if (!ConnectedFileViewerClient()) {
    run.result = kTemplateViewerNotAvailable;
    return run;
  }
  const BOOL writable = CanWriteStockFile();
  if (!writable) ReportError(kStockFileNotWritable, 1, nullptr);
  TemplateGroupList groups;
  groups.LoadStockFileOrDefaults();
  TemplateGroupList snapshot;
  snapshot.CopyFrom(groups);
  for (;;) {
    TemplateGroupRecord chosen;
    if (ChooseGroup(mode, groups, writable, &chosen) == GroupChoice::kCancelled) {
      run.result = IDCANCEL;
      break;
    }
    run = TemplateViewerRun{};
    run.mode = mode;
    run.folder = FieldText(chosen.folder);
    if (fill) fill(run);
    run.result = RunTemplateViewer(run);
    if (run.result == IDOK || !run.back) break;
  }
  if (groups.DiffersFrom(snapshot)) groups.SaveStockFile();
  return run;
}

int NewDocumentFromTemplate() {
  SetMacroQueueBusy();
  shared::ScopeExit idle([] { ClearMacroQueueBusy(); });
  const TemplateViewerRun run = RunTemplateGroupLoop(kTemplateOpenMode, nullptr);
  // A folder chosen in the viewer opens nothing.
  if (run.result != IDOK || run.path.empty() || run.path.back() == u'\\') {
    return shared::kCommandCancelled;
  }
  return OpenDocumentByPath(run.path, 0, 0, kNormalLoad, 0, 0, 0, 0, 0) == 0
             ? shared::kCommandDone
             : shared::kCommandCancelled;
}

int SaveDocumentAsTemplate() {
  SetMacroQueueBusy();
  shared::ScopeExit idle([] { ClearMacroQueueBusy(); });
  const TemplateViewerRun run = RunTemplateGroupLoop(kTemplateSaveMode, [](TemplateViewerRun& r) {
    CDocumentProxy document;
    SaveNameSuggestion suggestion;
    if (SuggestSaveName(document.Object(), suggestion) == 0) r.fileName = suggestion.name;
    r.heading = DocumentText(document.Object(), u"Title");
  });
  return run.result == IDOK ? shared::kCommandDone : shared::kCommandCancelled;
}

}  // namespace

int RunTemplateViewer(TemplateViewerRun& run) {
  if (ViewerStandIn()) return ViewerStandIn()(run);
  CFileViewerClient* client = ConnectedFileViewerClient();
  if (!client) return kTemplateViewerNotAvailable;
  TemplateViewerDialog dialog(run.mode, client);
  dialog.SetFolder(run.folder);
  std::string folder;
  ToMultibyte(run.folder, &folder);
  AppendBackslash(folder);
  dialog.RefreshCollection(folder);
  if (run.mode == kTemplateSaveMode) dialog.SetDefaults(run.fileName, run.heading);
  const int result = RunDialogById(kTemplateViewerDialogId, &dialog, nullptr);
  run.back = dialog.Back();
  run.path = dialog.ResultPath();
  return result;
}

void SetTemplateViewerStandIn(TemplateViewerStandIn standIn) {
  ViewerStandIn() = std::move(standIn);
}

bool IsTemplateCommand(uint32_t command) {
  return command == kNewFromTemplateCommand || command == kSaveAsTemplateCommand;
}

int RunTemplateCommand(uint32_t command) {
  if (command == kNewFromTemplateCommand) return NewDocumentFromTemplate();
  if (command == kSaveAsTemplateCommand) return SaveDocumentAsTemplate();
  return shared::kCommandCancelled;
}

}  // namespace core::filefront
