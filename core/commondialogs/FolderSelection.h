// The folder selection the common dialogs open to let the user pick a
// folder: one call that runs it modally and answers the chosen folder.
//
// Not built yet: the folder selection dialog itself waits for the open,
// save and selection dialog classes ("Open, save and selection dialog
// classes…"), which replace RunFolderSelection. Until then it answers
// IDCANCEL, as if the user had cancelled, and chooses nothing.
#pragma once

#include <functional>
#include <string>

#include "win/ShellIdList.h"
#include "win/Windows.h"

struct FolderSelectionRequest {
  HWND owner = nullptr;
  // The dialog's title (a string resource's text).
  std::u16string title;
  // Where the dialog keeps its settings, below the shared settings.
  std::string settingsKey;
};

// What the user chose: the folder's path as the dialog gives it and its
// identifier list (owned, freed with ILFree; null when the folder has
// none).
struct FolderSelection {
  FolderSelection() = default;
  FolderSelection(const FolderSelection&) = delete;
  FolderSelection& operator=(const FolderSelection&) = delete;
  ~FolderSelection() { ILFree(idList); }
  std::u16string path;
  LPITEMIDLIST idList = nullptr;
};

// Runs the folder selection; IDOK with *chosen filled when the user chose a
// folder, IDCANCEL (chosen untouched) otherwise.
INT_PTR RunFolderSelection(const FolderSelectionRequest& request, FolderSelection* chosen);

// Test seam: while set, RunFolderSelection answers through the function
// instead (null sets the least form back).
using FolderSelectionStandIn =
    std::function<INT_PTR(const FolderSelectionRequest&, FolderSelection*)>;
void SetFolderSelectionStandIn(FolderSelectionStandIn standIn);
