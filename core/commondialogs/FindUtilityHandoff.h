// Handing a file dialog's search to the maker's find utility "ZOZIZO.EXE"
// (command 60283) and taking back its list of found files (WM_COPYDATA
// 2003 to the dialog window).
//
// The utility is started with an argument vector, never a command line a
// shell splits: "/XHWND<window>[:<kind>]" and "/F<folder>". It lies in the
// maker's library folder ("Bwlib32" of "Common\Setup\Folder"); without
// that folder nothing is started, so that no program of that name found
// elsewhere on the search path runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win/Window.h"

namespace core::filedialog {

inline constexpr UINT kFindToolCommand = 60283;
inline constexpr ULONG_PTR kFindToolResultData = 2003;
inline constexpr char16_t kFindToolProgram[] = u"ZOZIZO.EXE";
// The command line the utility takes, its NUL included, is at most this
// long; longer ones are refused.
inline constexpr size_t kFindToolCommandLineBytes = 1024;
// The file-group selection of the setup: a non-zero DWORD "10840" under
// "Common\SETUP\FileGroupSelection" tells that the utility was installed.
inline constexpr char16_t kFileGroupSelectionKey[] = u"Common\\SETUP\\FileGroupSelection";
inline constexpr char16_t kFindToolGroupValue[] = u"10840";

bool ReadFindToolInstalled();

// The utility's arguments: the window handle as a signed decimal, with
// ":" and the kind text unless that is empty or holds "指定のﾌｧｲﾙ" (a
// pattern the user typed), then the folder.
std::vector<std::string> MakeFindToolArguments(HWND window, const std::string& kindText,
                                               const std::string& folder);

// Why a start was refused; kStarted when the program was started (its
// success is not waited for).
enum class FindToolStart { kStarted, kNoLibraryFolder, kTooLong, kNotStarted, kNotInstalled };
FindToolStart LaunchFindTool(HWND window, const std::string& kindText, const std::string& folder);

// The utility's last result, held by the dialog.
struct FindToolResult {
  std::string root;
  std::vector<std::string> paths;
  // Set when a result was shown; the first end-of-search notification
  // after it only clears it, the next one drops the result.
  bool newResult = false;
  bool held = false;

  void Drop() { *this = FindToolResult(); }
  // A WM_COPYDATA for the dialog: only dwData 2003 with a whole block
  // (its count and every path within cbData) replaces the result; a
  // malformed block or one without paths only drops the previous result.
  // True when the message was the utility's.
  bool Receive(const COPYDATASTRUCT* data);
};

// Whether command 60283 is offered enabled: the utility installed and the
// engine's state without bit 0x4000; a focused, selected special item
// disables it, a folder only while the state lacks bit 0x800000.
struct FindToolMenuContext {
  bool installed = false;
  uint32_t engineState = 0;
  bool listFocused = false;
  bool itemSelected = false;
  bool specialItem = false;
  bool folderItem = false;
};
bool FindToolCommandEnabled(const FindToolMenuContext& context);

}  // namespace core::filedialog
