/*
 * Opens programs, documents and addresses by name. A program starts directly, while a document or
 * an address is first turned into a command line through the keys under HKEY_CLASSES_ROOT.
 * ShellExecuteA hands its work to ShellExecuteExA, which picks the route; that and CreateProcessA
 * both end in Start, where the process is created and its handle opened. Names come in as ANSI
 * text and are converted to UTF-16 for the registry and process calls, so a name that does not
 * convert makes the call fail.
 */
#include "win/Shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "HandleTable.h"
#include "win/Events.h"
#include "win/Files.h"
#include "win/Handles.h"
#include "win/Paths.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace {

constexpr char kOpenVerb[] = "open";
constexpr char kFileArgument[] = "%1";
constexpr DWORD kCommandUnits = 2048;

// Reads the unnamed value of a key under HKEY_CLASSES_ROOT. A key that does not open, a value too
// long for the buffer and a value that is no string all give nullopt. REG_EXPAND_SZ text comes
// back with its variables unexpanded.
std::optional<std::string> DefaultValue(const std::string& key) {
  const std::optional<std::u16string> wide = win::AnsiToWide(key);
  if (!wide) return std::nullopt;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, wide->c_str(), 0, KEY_QUERY_VALUE, &opened) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  WCHAR text[kCommandUnits] = {};
  // One unit less than the zeroed buffer is offered (4094 of 4096 bytes), so a value stored
  // without a terminator still ends inside it.
  DWORD bytes = sizeof text - sizeof(WCHAR);
  DWORD type = 0;
  const LONG status =
      RegQueryValueExW(opened, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(text), &bytes);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
  return win::WideToAnsi(std::u16string(text));
}

// The scheme of an address ("http" of "http://host/"): two or more
// characters before its ':', so that a drive letter is none.
std::string SchemeOf(const std::string& file) {
  const size_t colon = file.find(':');
  if (colon == std::string::npos || colon < 2) return {};
  for (size_t i = 0; i < colon; ++i) {
    const char c = file[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // Digits, '+', '-' and '.' count only after a first letter.
    if (!letter && !(i > 0 && other)) return {};
  }
  return file.substr(0, colon);
}

// The extension with its dot, or empty. A dot before the last separator belongs to a folder: in
// "C:\a.b\c" the dot at 4 lies before the separator at 6, so there is none.
std::string ExtensionOf(const std::string& file) {
  const size_t dot = file.rfind('.');
  const size_t slash = file.find_last_of("\\/");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return file.substr(dot);
}

}  // namespace

// Splits the command before the file is put in, so a file name with spaces stays one argument:
// "v.exe /p %1" with "C:\a b.txt" gives three. The search starts at 1 to leave the program's own
// name alone, and replaces the first %1 of an argument.
std::vector<std::string> BwCommandArguments(const std::string& command, const std::string& file) {
  std::vector<std::string> arguments = BwSplitCommandLine(command);
  bool placed = false;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const size_t at = arguments[i].find(kFileArgument);
    if (at == std::string::npos) continue;
    arguments[i].replace(at, std::size(kFileArgument) - 1, file);
    placed = true;
  }
  // A command without %1 gets the file as its last argument. An empty command stays empty, which
  // ShellExecuteExA reports as no association.
  if (!placed && !arguments.empty()) arguments.push_back(file);
  return arguments;
}

namespace {

// Converts the program and its arguments before creating anything, so text that fails to convert
// starts no process. The arguments exclude the program's name. With process set, the caller owns
// the handle stored there; otherwise it is closed here.
BOOL Start(const std::string& program, const std::vector<std::string>& arguments, HANDLE* process,
           DWORD* processId = nullptr) {
  const std::optional<std::u16string> wideProgram = win::AnsiToWide(program);
  if (!wideProgram) return FALSE;
  std::vector<std::u16string> wide;
  for (const std::string& argument : arguments) {
    const std::optional<std::u16string> text = win::AnsiToWide(argument);
    if (!text) return FALSE;
    wide.push_back(*text);
  }
  DWORD id = 0;
  if (!BwCreateProcess(wideProgram->c_str(), wide, &id)) return FALSE;
  if (processId) *processId = id;
  HANDLE handle = BwOpenProcessHandle(id);
  if (process) {
    *process = handle;
  } else {
    CloseHandle(handle);
  }
  return TRUE;
}

// A program: a ".exe" file, or a file the system can run.
bool IsProgram(const std::string& file) {
  const std::string extension = ExtensionOf(file);
  // Setting bit 0x20 folds ASCII capitals, so ".EXE" matches too. The name alone decides here: a
  // missing ".exe" file is noticed only when it is started.
  if (extension.size() == 4 && (extension[1] | 0x20) == 'e' && (extension[2] | 0x20) == 'x' &&
      (extension[3] | 0x20) == 'e') {
    return true;
  }
  const std::optional<std::u16string> wide = win::AnsiToWide(file);
  const std::optional<std::string> linux = wide ? win::LinuxPathFromWindows(*wide) : std::nullopt;
  struct stat info {};
  // Folders can carry the execute permission as well, so only regular files pass.
  return linux && ::stat(linux->c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(linux->c_str(), X_OK) == 0;
}

}  // namespace

// Splits at spaces and tabs outside quotes. The quotes are dropped, a backslash is an ordinary
// character even before a quote, and an unclosed quote runs to the end of the line.
std::vector<std::string> BwSplitCommandLine(const std::string& commandLine) {
  std::vector<std::string> arguments;
  std::string current;
  bool inQuotes = false;
  // Set once an argument has begun, even an empty one: "" yields an empty argument, while a run of
  // spaces yields none.
  bool any = false;
  for (char c : commandLine) {
    if (c == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (any) arguments.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) arguments.push_back(current);
  return arguments;
}

// Takes two lookups: the extension's value names a class, and the class's key holds the command.
// For example ".txt" may give "txtfile", then "txtfile\shell\open\command" is read. A gap at
// either step gives an empty string.
std::string BwFileTypeCommand(const std::string& extension, const std::string& verb) {
  const std::optional<std::string> fileClass = DefaultValue(extension);
  if (!fileClass || fileClass->empty()) return {};
  return DefaultValue(*fileClass + "\\shell\\" + verb + "\\command").value_or("");
}

std::string BwUrlSchemeCommand(const std::string& scheme, const std::string& verb) {
  if (scheme.empty()) return {};
  return DefaultValue(scheme + "\\shell\\" + verb + "\\command").value_or("");
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
  if (!info || !info->lpFile) return FALSE;
  HANDLE* process = (info->fMask & SEE_MASK_NOCLOSEPROCESS) ? &info->hProcess : nullptr;
  // Cleared before anything can fail, so the caller finds no stale handle after an error.
  if (process) *process = nullptr;
  const std::string file = info->lpFile;
  const std::string verb = info->lpVerb && *info->lpVerb ? info->lpVerb : kOpenVerb;
  const std::string scheme = SchemeOf(file);
  std::string program = file;
  std::vector<std::string> arguments = info->parameters;
  // On this route the arguments come from the registered command, and the caller's parameters are
  // dropped.
  if (!scheme.empty() || !IsProgram(file)) {
    const std::string command = scheme.empty() ? BwFileTypeCommand(ExtensionOf(file), verb)
                                               : BwUrlSchemeCommand(scheme, verb);
    std::vector<std::string> split =
        command.empty() ? std::vector<std::string>{} : BwCommandArguments(command, file);
    if (split.empty()) {
      info->hInstApp = SE_ERR_NOASSOC;
      return FALSE;
    }
    program = split.front();
    arguments.assign(split.begin() + 1, split.end());
  }
  if (!Start(program, arguments, process)) {
    info->hInstApp = SE_ERR_FNF;
    return FALSE;
  }
  info->hInstApp = kShellSuccess;
  return TRUE;
}

BOOL BwIsProgramFile(LPCSTR file) { return file && IsProgram(file) ? TRUE : FALSE; }

INT_PTR ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR, int show) {
  SHELLEXECUTEINFOA info;
  info.lpVerb = verb;
  info.lpFile = file;
  if (parameters) info.parameters = BwSplitCommandLine(parameters);
  info.nShow = show;
  // ShellExecuteExA returns without setting hInstApp for a null file, so the error is given here.
  if (!file) return SE_ERR_FNF;
  ShellExecuteExA(&info);
  return info.hInstApp;
}

// Writes the program of the file's "open" command into result, which must have room for MAX_PATH
// characters. The file itself must be readable, even if its extension has a command.
INT_PTR FindExecutableA(LPCSTR file, LPCSTR, LPSTR result) {
  if (!file || !result) return SE_ERR_FNF;
  result[0] = 0;
  const std::optional<std::u16string> wide = win::AnsiToWide(file);
  if (!wide || !BwCanOpenFileForReading(wide->c_str())) return SE_ERR_FNF;
  const std::string command = BwFileTypeCommand(ExtensionOf(file), kOpenVerb);
  const std::vector<std::string> split = BwSplitCommandLine(command);
  if (split.empty() || split.front().size() >= MAX_PATH) return SE_ERR_NOASSOC;
  split.front().copy(result, split.front().size());
  result[split.front().size()] = 0;
  return kShellSuccess;
}

// The flags and startup information are ignored. On success the caller owns hProcess; on a failed
// start info is left reset.
BOOL CreateProcessA(LPCSTR application, const std::vector<std::string>& arguments, DWORD,
                    const STARTUPINFOA*, PROCESS_INFORMATION* info) {
  if (!application || !info) return FALSE;
  *info = PROCESS_INFORMATION{};
  HANDLE process = nullptr;
  DWORD id = 0;
  if (!Start(application, arguments, &process, &id)) return FALSE;
  info->hProcess = process;
  info->dwProcessId = id;
  return TRUE;
}

// Returns at once, whatever the timeout: 0 if the handle's exit code can be read.
DWORD WaitForInputIdle(HANDLE process, DWORD) {
  DWORD code = 0;
  return GetExitCodeProcess(process, &code) ? 0 : WAIT_FAILED;
}
