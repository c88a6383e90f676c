// The folder selection the common dialogs open to let the user pick a
// folder: one call that runs the file selection dialog for a folder
// (plain layout, no search, no document views) modally and answers the
// chosen folder.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "win/ShellIdList.h"
#include "win/Windows.h"

struct FolderSelectionRequest {
  HWND owner = nullptr;
  // The dialog's title (a string resource's text).
  std::u16string title;
  // Where the dialog keeps its settings, below the shared settings.
  std::string settingsKey;
  // Context help ids {control id (0: the dialog), help id}.
  std::vector<std::pair<UINT, DWORD>> helpIds;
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

// The file selection dialog's settings for a folder: kind 11, flags
// StateInNamedValue, NoDocumentViews, 0x2000 and PlainLayout set and
// SearchEnabled cleared, all buttons but search, starting at Myhome.
inline constexpr uint32_t kFolderSelectionToolbar = 0x43DF0000;

// Runs the folder selection; IDOK with *chosen filled when the user chose a
// folder, IDCANCEL (chosen untouched) otherwise.
INT_PTR RunFolderSelection(const FolderSelectionRequest& request, FolderSelection* chosen);

// Test seam: while set, RunFolderSelection answers through the function
// instead (null runs the dialog again).
using FolderSelectionStandIn =
    std::function<INT_PTR(const FolderSelectionRequest&, FolderSelection*)>;
void SetFolderSelectionStandIn(FolderSelectionStandIn standIn);
