// Opening files the way the system's shell does: the program of a file's
// type from the registry's file types (HKEY_CLASSES_ROOT\<extension> names
// the class; <class>\shell\<verb>\command holds its command), and programs
// started with an argument vector.
//
// A command is split as the system splits command lines (blanks separate,
// quotes group); the argument "%1" (or an argument holding it) takes the
// file. Parameters are given as an argument vector too: a path holding
// blanks, quotes or ";" stays one argument, and nothing is run through a
// shell.
#pragma once

#include <string>
#include <vector>

#include "win/Handles.h"
#include "win/WinTypes.h"

inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
inline constexpr ULONG SEE_MASK_FLAG_DDEWAIT = 0x00000100;
inline constexpr int SW_SHOWNORMAL_SHELL = 1;
// Shell results of 32 or less are errors.
inline constexpr INT_PTR kShellSuccess = 42;
inline constexpr INT_PTR SE_ERR_FNF = 2;
inline constexpr INT_PTR SE_ERR_NOASSOC = 31;

struct SHELLEXECUTEINFOA {
  ULONG fMask = 0;
  LPCSTR lpVerb = nullptr;  // null: "open"
  LPCSTR lpFile = nullptr;  // a program, or a file opened through its type
  // The parameters of a program, one argument each (in place of the
  // system's single parameter text).
  std::vector<std::string> parameters;
  int nShow = SW_SHOWNORMAL_SHELL;
  INT_PTR hInstApp = 0;       // above 32 on success
  HANDLE hProcess = nullptr;  // with SEE_MASK_NOCLOSEPROCESS
};

// TRUE when the program was started; hInstApp holds the result either way.
// An address with a scheme ("http://host/page", "file://C:\\x.htm") opens
// with the command of its scheme, the value under
// HKEY_CLASSES_ROOT\<scheme>\shell\<verb>\command, as the system's URL
// protocols do; a null or empty verb is "open".
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
// TRUE for a file that ShellExecuteExA would start as a program rather than
// open with its type's program: a ".exe" file, or a file the system can
// run.
BOOL BwIsProgramFile(LPCSTR file);
// ShellExecuteExA with the parameters given as one text, split as the
// system splits command lines; the owner window and the folder are not
// used. The result: above 32 when started, SE_ERR_NOASSOC when the file's
// type or scheme has no program, SE_ERR_FNF otherwise.
INT_PTR ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                      int show);
// The program the file's type opens files with ("open" verb), in result
// (MAX_PATH bytes): a result above 32, SE_ERR_FNF when the file does not
// exist, SE_ERR_NOASSOC when its type has no program.
INT_PTR FindExecutableA(LPCSTR file, LPCSTR directory, LPSTR result);

// The arguments of a command line, split as the system splits them.
std::vector<std::string> BwSplitCommandLine(const std::string& commandLine);
// A file type's command as the program and its arguments, the file in
// place of "%1" (the file added as the last argument when the command does
// not name it).
std::vector<std::string> BwCommandArguments(const std::string& command, const std::string& file);
// The command of a file type's verb ("HKEY_CLASSES_ROOT" paths), empty
// when the extension or the verb has none.
std::string BwFileTypeCommand(const std::string& extension, const std::string& verb);
// The command of an address scheme's verb, empty when it has none.
std::string BwUrlSchemeCommand(const std::string& scheme, const std::string& verb);
