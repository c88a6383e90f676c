// Windows paths inside the system, Linux paths at the boundary.
//
// Drive Z: is the Linux root ("Z:\home\ann\plan.bdd" is /home/ann/plan.bdd).
// Drive C: is a per-user folder standing for the Windows system drive, which
// holds the maker's folders the registry names: BW_DRIVE_C when set, else
// $XDG_DATA_HOME/dravik/drive_c (~/.local/share when unset). Other drives are
// not mapped. A path component that does not exist with its exact case is
// looked up without regard to case. A path without a drive is relative to the
// current folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// nullopt for a drive that is not mapped.
std::optional<std::string> LinuxPathFromWindows(std::u16string_view path);
// "Z:\..." for every absolute Linux path, "C:\..." under drive C's folder.
std::u16string WindowsPathFromLinux(std::string_view path);
std::string DriveCFolder();

// The shared library file that stands for a Windows module file name:
// "bwdrfl.dll" and "bwdrfl" are "libbwdrfl.so"; "x.ocx" is "libx.so".
std::string LibraryFileName(std::u16string_view moduleFileName);
// And back: "libBWDRAV11.so" is "BWDRAV11.dll"; a program "host" is "host.exe".
std::u16string ModuleFileName(std::string_view linuxFileName);

// A file name against one wildcard pattern: "*" any run, "?" one
// character, Latin letters in either case; "*.*" and "*" take every name,
// also one without a dot.
bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern);

}  // namespace win
