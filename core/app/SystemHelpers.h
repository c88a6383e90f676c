// Helpers of paths, system information and window placement kept with the
// core's registry services, for the other parts of the core.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "win/Version.h"
#include "zidu/ZString.h"

namespace core {

// The operating system's version record (its size field 148).
const OSVERSIONINFOA& GetOSVersionInfo();

// The folder of the maker's programs stored under valueName in the common
// key "COMMON\Setup\Folder", else the application object's "Path".
void GetInstallFolderPath(const shared::CScriptString& valueName, shared::CScriptString& folder);

// The truth value of the run time's function "ExistFile"(path); FALSE when
// the call fails (its error state cleared).
BOOL ExistFileByName(const shared::CScriptString& path);

// The program that opens HTML pages: the command of the class of ".Htm"
// ("<class>\shell\open\command" below HKEY_CLASSES_ROOT), without its
// options: the text between the first two double quotes when it starts
// with one (to its end without a second), the text before the first double
// quote when one follows, else the whole text. 1 when found; 0 (program
// unchanged) when a key or value is missing.
int GetHtmlOpenCommand(CString& program);

// 1 for a path with ":\" at positions 1 and 2 (a drive path) or two
// backslashes at positions 0 and 1, else 0.
int IsAbsolutePath(const char* path);

// A near-square grid of n windows: k = the integer square root of n,
// q = k + (n - k * k) / k rows of k, and r = (n - k * k) % k left over.
// Answers q. n below 1 gives k = q = r = 0.
int SplitGridCount(int n, int* k, int* q, int* r);

// The tile grid of n windows as the window arrangement reads it: rows =
// the integer square root, columns = rows + (n - rows * rows) / rows, and
// remainder = (n - rows * rows) % rows columns that hold one window more,
// so that columns * rows + remainder = n. The same grid as SplitGridCount.
inline void ComputeTileGrid(int n, int* rows, int* columns, int* remainder) {
  SplitGridCount(n, rows, columns, remainder);
}

// Puts a window object in place: "WindowState" 0, "Left", "Top", "Width",
// "Height", then "Visible" TRUE.
void PlaceWindow(IScriptObject* window, int32_t left, int32_t top, int32_t width, int32_t height);

// 0 at once for an in-place server; otherwise 1 when every window of every
// document ("Windows" of each member of "Documents") has "WindowState" 2
// (also when there is none), 0 as soon as one has another state.
int AllWindowsInStateTwo();

}  // namespace core
