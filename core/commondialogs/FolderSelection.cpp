#include "FolderSelection.h"

#include <utility>

#include "win/MessageBox.h"
#include "FileSelectDialog.h"
#include "win/Text.h"

namespace {

FolderSelectionStandIn& StandIn() {
  static FolderSelectionStandIn standIn;
  return standIn;
}

// A flag of the selection's option block that has no name of its own.
constexpr uint32_t kFolderSelectionFlag = 0x2000;

}  // namespace

INT_PTR RunFolderSelection(const FolderSelectionRequest& request, FolderSelection* chosen) {
  if (StandIn()) return StandIn()(request, chosen);
  // FromHandlePermanent gives null for a window that no CWnd object wraps, and the dialog then
  // gets no parent.
  CBxFileSelectDialog dialog(request.owner ? CWnd::FromHandlePermanent(request.owner) : nullptr);
  dialog.kind = 11;
  dialog.flags |= FileDialogFlags::StateInNamedValue | FileDialogFlags::NoDocumentViews |
                  kFolderSelectionFlag | FileDialogFlags::PlainLayout;
  dialog.flags &= ~FileDialogFlags::SearchEnabled;
  dialog.SetToolbarMask(kFolderSelectionToolbar);
  dialog.caption = win::WideToAnsiLenient(request.title);
  dialog.recordPath = request.settingsKey;
  dialog.defaultLocation = kLocationMyhome;
  dialog.SetHelpIds(request.helpIds);
  if (dialog.DoModal() != IDOK || !dialog.GetSelection() || dialog.GetSelection()->paths.empty())
    return IDCANCEL;
  chosen->path = win::AnsiToWideLenient(dialog.GetSelection()->paths.front());
  // The caller's object may hold a list from an earlier call; it is freed before the pointer is
  // overwritten.
  ILFree(chosen->idList);
  chosen->idList = ILCreateFromPathW(chosen->path.c_str());
  return IDOK;
}

void SetFolderSelectionStandIn(FolderSelectionStandIn standIn) { StandIn() = std::move(standIn); }
