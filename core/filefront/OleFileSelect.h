// The file choice of the OLE dialogs: the links dialog's new link source
// and the change-icon dialog's icon file. Each dialog describes the
// selection it would open (its caption, folders, filters, record path and
// help ids) and gets back the first path chosen.
//
// Not built yet: waits for the file selection dialog. Until it lands the
// choice answers "cancelled" and nothing changes; tests answer it through
// SetOleFileChoiceForTest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace core {

struct OleFileSelectRequest {
  uint32_t toolbarMask = 0;
  std::u16string initialFolder;
  std::u16string initialPath;
  std::u16string fileName;
  std::vector<std::u16string> filterNames;
  std::u16string recordPath;
  std::u16string caption;
  // {control id (0 the dialog itself), help id}
  std::vector<std::pair<uint32_t, uint32_t>> helpIds;
};

// 1 with *path the first path chosen; 2 when the user cancelled.
int ChooseOleFile(const OleFileSelectRequest& request, std::u16string* path);

// Replaces the choice for tests (an empty function restores it).
using OleFileChoice = std::function<int(const OleFileSelectRequest&, std::u16string*)>;
void SetOleFileChoiceForTest(OleFileChoice choice);

// The process's current directory as the selection's first folder (read
// into 1,024 bytes; empty when it does not fit).
std::u16string OleFileSelectFolder();

}  // namespace core
