/*
 * Runs the file selection dialog for the OLE dialogs, converting the request's wide texts to ANSI
 * on the way in and the chosen path back on the way out. A function set for tests replaces the
 * dialog entirely.
 */
#include "OleFileSelect.h"

#include <unistd.h>

#include "../commondialogs/FileSelectDialog.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace core {

namespace {

OleFileChoice& TestChoice() {
  static OleFileChoice choice;
  return choice;
}

}  // namespace

int ChooseOleFile(const OleFileSelectRequest& request, std::u16string* path) {
  if (TestChoice()) return TestChoice()(request, path);
  auto narrow = [](const std::u16string& text) { return win::WideToAnsiLenient(text); };
  CBxFileSelectDialog dialog;
  dialog.kind = 1;
  // Clearing comes after setting, so a bit in both masks ends up off: flags 1, set 6, cleared 4
  // gives 3.
  dialog.flags = (dialog.flags | request.flagsSet) & ~request.flagsCleared;
  dialog.SetToolbarMask(request.toolbarMask);
  dialog.initialFolder = narrow(request.initialFolder);
  dialog.initialPath = narrow(request.initialPath);
  dialog.fileName = narrow(request.fileName);
  for (const std::u16string& name : request.filterNames) dialog.filterNames.push_back(narrow(name));
  dialog.recordPath = narrow(request.recordPath);
  dialog.caption = narrow(request.caption);
  std::vector<std::pair<UINT, DWORD>> helpIds;
  for (const auto& [id, help] : request.helpIds) helpIds.emplace_back(id, help);
  dialog.SetHelpIds(std::move(helpIds));
  // An OK without any path counts as cancelled; *path is then left unwritten, and front() below
  // needs at least one entry.
  if (dialog.DoModal() != IDOK || !dialog.GetSelection() || dialog.GetSelection()->paths.empty())
    return IDCANCEL;
  *path = win::AnsiToWideLenient(dialog.GetSelection()->paths.front());
  // Only the path goes out: the choice and any object it keeps go now.
  dialog.ReleaseOpenResult(true);
  return IDOK;
}

void SetOleFileChoiceForTest(OleFileChoice choice) { TestChoice() = std::move(choice); }

std::u16string OleFileSelectFolder() {
  char folder[1024];
  // getcwd fails when the folder does not fit the buffer, and the answer is then empty.
  if (!::getcwd(folder, sizeof folder)) return {};
  return win::WindowsPathFromLinux(folder);
}

}  // namespace core
