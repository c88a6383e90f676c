// The file choice of the OLE dialogs: the links dialog's new link source
// and the change-icon dialog's icon file. Each dialog describes the
// selection it opens (its caption, folders, filters, record path, help
// ids and the selection's flags) and gets back the first path chosen; the
// file selection dialog (an existing file) asks the user.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace core {

// The selection's flags the OLE dialogs set: StateInNamedValue,
// PlainLayout, NoDocumentViews and 0x2000; and the one they clear:
// SearchEnabled.
inline constexpr uint32_t kOleFileSelectFlagsSet = 0x100 | 0x8000 | 0x400 | 0x2000;
inline constexpr uint32_t kOleFileSelectFlagsCleared = 0x200;

struct OleFileSelectRequest {
  uint32_t flagsSet = kOleFileSelectFlagsSet;
  uint32_t flagsCleared = kOleFileSelectFlagsCleared;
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

// Replaces the choice for tests (an empty function runs the dialog again).
using OleFileChoice = std::function<int(const OleFileSelectRequest&, std::u16string*)>;
void SetOleFileChoiceForTest(OleFileChoice choice);

// The process's current directory as the selection's first folder (read
// into 1,024 bytes; empty when it does not fit).
std::u16string OleFileSelectFolder();

}  // namespace core
