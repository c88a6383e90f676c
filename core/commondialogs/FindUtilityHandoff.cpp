/*
 * Starts the separate search program for a file dialog and takes in what it sends back.
 * RunFindTool gathers a folder and a kind text from the dialog, and LaunchFindTool turns them into
 * a program path and arguments and starts the process. The window handle travels in the first
 * argument, and the answer arrives later as a WM_COPYDATA that FindToolResult::Receive unpacks.
 * FindToolCommandEnabled is a separate, pure decision over the menu's state.
 */
#include "FindUtilityHandoff.h"

#include <span>

#include "../app/RegistryKeys.h"
#include "../commands/FoundFilesBlock.h"
#include "../maclib/SetupFolders.h"
#include "FileBaseDialog.h"
#include "FileDialogCommands.h"
#include "FileDialogSearch.h"
#include "win/Handles.h"
#include "win/ListControls.h"
#include "win/Process.h"
#include "win/Text.h"

namespace core::filedialog {

namespace {

constexpr char16_t kLibraryFolderValue[] = u"Bwlib32";
constexpr uint32_t kEngineNoFindTool = 0x4000;
constexpr uint32_t kEngineNoFolderSearch = 0x800000;

std::u16string LibraryFolder() {
  shared::CScriptString folder;
  GetCommonSetupFolder(kLibraryFolderValue, folder);
  return std::u16string(folder.View());
}

}  // namespace

// A missing key, a missing value and a stored zero all read as not installed.
bool ReadFindToolInstalled() {
  CBxCommonKey key;
  if (!key.Open(kFileGroupSelectionKey)) return false;
  LONG value = 0;
  return key.QueryValue(nullptr, kFindToolGroupValue, &value) == ERROR_SUCCESS && value != 0;
}

std::vector<std::string> MakeFindToolArguments(HWND window, const std::string& kindText,
                                               const std::string& folder) {
  // The handle's low 32 bits are printed signed: 0x1A2B with the kind "Text" gives
  // "/XHWND6699:Text", while 0xFFFF0001 would print as -65535.
  std::string first = "/XHWND" + std::to_string(static_cast<int32_t>(BwHandleValue(window)));
  if (!kindText.empty() && kindText.find(SpecifiedFilesText()) == std::string::npos) {
    first += ":" + kindText;
  }
  return {first, "/F" + folder};
}

FindToolStart LaunchFindTool(HWND window, const std::string& kindText, const std::string& folder) {
  std::u16string program = LibraryFolder();
  if (program.empty()) return FindToolStart::kNoLibraryFolder;
  // back() needs a non-empty string, so the empty check above has to stay first.
  if (program.back() != u'\\') program += u'\\';
  program += kFindToolProgram;
  const std::vector<std::string> arguments = MakeFindToolArguments(window, kindText, folder);
  // The line as the utility reads it: program, blank, argument, blank,
  // argument, NUL.
  size_t lineBytes = win::WideToAnsiLenient(program).size() + 1;
  // Sizes are in system code page bytes, not UTF-16 units. A 30-byte program with arguments of 12
  // and 20 bytes makes 31 + 13 + 21 = 65; a line of exactly 1024 still passes.
  for (const std::string& argument : arguments) lineBytes += argument.size() + 1;
  if (lineBytes > kFindToolCommandLineBytes) return FindToolStart::kTooLong;
  std::vector<std::u16string> wide;
  for (const std::string& argument : arguments) wide.push_back(win::AnsiToWideLenient(argument));
  // The utility answers by message later; the dialog does not wait.
  return BwCreateProcess(program.c_str(), wide, nullptr) ? FindToolStart::kStarted
                                                         : FindToolStart::kNotStarted;
}

bool FindToolResult::Receive(const COPYDATASTRUCT* data) {
  if (!data || data->dwData != kFindToolResultData) return false;
  // Dropped before the block is read, so every early return below leaves an empty result and never
  // a stale one.
  Drop();
  if (!data->lpData || data->cbData == 0) return true;
  const FoundFiles found = ReadFoundFilesBlock(
      std::span<const uint8_t>(static_cast<const uint8_t*>(data->lpData), data->cbData));
  // The message still counts as handled here; held stays false to show that there is no list.
  if (!found.complete || found.files.empty()) return true;
  root = found.folder;
  paths = found.files;
  newResult = true;
  held = true;
  return true;
}

bool FindToolCommandEnabled(const FindToolMenuContext& context) {
  if (!context.installed || (context.engineState & kEngineNoFindTool)) return false;
  // Without both focus and a selection the kind of item does not matter, as the search then takes
  // the current folder.
  if (!context.listFocused || !context.itemSelected) return true;
  if (context.specialItem) return false;
  if (context.folderItem) return !(context.engineState & kEngineNoFolderSearch);
  return true;
}

}  // namespace core::filedialog

core::filedialog::FindToolStart CBxFileBaseDialog::RunFindTool() {
  if (!findToolInstalled_) return core::filedialog::FindToolStart::kNotInstalled;
  // A folder selected in the focused file list is searched rather than
  // the folder it lies in.
  std::string folder = Commands().SelectedFolderToSearch();
  if (folder.empty()) GetCurrentFolder(folder);
  std::string kind;
  const UINT listId =
      (flags & FileDialogFlags::EditableFileKind) ? kEditableKindListId : kKindListId;
  // Without the list control the kind stays empty, and MakeFindToolArguments then leaves out the
  // ":" part.
  if (HWND list = ::GetDlgItem(m_hWnd, static_cast<int>(listId))) {
    kind = core::filedialog::ComboEntryText(
        list, static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0)));
  }
  return core::filedialog::LaunchFindTool(m_hWnd, kind, folder);
}
