/*
 * Starts programs by their Windows names and waits for them to end. BwCreateProcess lets a
 * responder, if set, answer in place of a real start; otherwise it resolves the name to an
 * executable Linux file, spawns it and records the pid in a set guarded by a mutex.
 * BwWaitForProcess takes the pid out of that set while it waits, so it accepts only recorded
 * processes, each by one waiter at a time.
 */
#include "win/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "StartedProcesses.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"

extern char** environ;

namespace {

constexpr char16_t kExeSuffix[] = u".exe";
constexpr DWORD kWaitStepMs = 5;

std::mutex& StartedMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<pid_t>& StartedProcesses() {
  static std::set<pid_t> started;
  return started;
}

bool IsExecutable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

bool EndsWithExe(std::u16string_view name) {
  // The size of the array includes the terminating null, hence the minus one.
  constexpr size_t n = std::size(kExeSuffix) - 1;
  if (name.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = name[name.size() - n + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kExeSuffix[i]) return false;
  }
  return true;
}

// The Linux file of a program's Windows path: the file itself, or without
// its ".exe".
std::optional<std::string> ProgramFile(std::u16string_view windowsPath) {
  if (std::optional<std::string> path = win::LinuxPathFromWindows(windowsPath)) {
    // A file that exists under the full name but is not executable does not end the search; the
    // name without ".exe" is tried next.
    if (IsExecutable(*path)) return path;
  }
  if (!EndsWithExe(windowsPath)) return std::nullopt;
  const std::u16string_view bare = windowsPath.substr(0, windowsPath.size() - 4);
  std::optional<std::string> path = win::LinuxPathFromWindows(bare);
  if (path && IsExecutable(*path)) return path;
  return std::nullopt;
}

std::optional<std::u16string> RegisteredProgram(std::u16string_view name) {
  const std::u16string key = std::u16string(kAppPathsKey) + std::u16string(name);
  WCHAR path[MAX_PATH * 4] = {};
  // The size is in bytes, not characters, as RegQueryValueW expects.
  LONG size = sizeof path;
  if (RegQueryValueW(HKEY_LOCAL_MACHINE, key.c_str(), path, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::u16string(path);
}

std::u16string RunningProgramFolder() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return u".";
  // readlink writes no terminating null, so the string is built from the returned length.
  const std::string path(buf, static_cast<size_t>(n));
  return win::WindowsPathFromLinux(path.substr(0, path.rfind('/')));
}

BwProcessStartResponder& StartResponder() {
  static BwProcessStartResponder responder;
  return responder;
}

// A name with a separator or colon is taken as a path. A bare name is looked up in the registry
// first, and a registered path decides even when it leads to no executable; only an unregistered
// name is sought beside the running program.
std::optional<std::string> ResolveProgram(std::u16string_view program) {
  if (program.find_first_of(u"\\/:") != std::u16string_view::npos) return ProgramFile(program);
  if (std::optional<std::u16string> registered = RegisteredProgram(program)) {
    return ProgramFile(*registered);
  }
  return ProgramFile(RunningProgramFolder() + u"\\" + std::u16string(program));
}

}  // namespace

void BwSetProcessStartResponder(BwProcessStartResponder responder) {
  StartResponder() = std::move(responder);
}

void win::detail::AddStartedProcess(pid_t pid) {
  std::lock_guard<std::mutex> lock(StartedMutex());
  StartedProcesses().insert(pid);
}

bool win::detail::TakeStartedProcess(pid_t pid) {
  std::lock_guard<std::mutex> lock(StartedMutex());
  // Testing and removing in one step under the lock means that of two threads asking for the same
  // pid only one gets true.
  return StartedProcesses().erase(pid) > 0;
}

BOOL BwCreateProcess(const char16_t* program, const std::vector<std::u16string>& arguments,
                     DWORD* processId) {
  if (StartResponder()) {
    // With a responder nothing is spawned or recorded, and a null program or an empty answer fails
    // as a file not found.
    const std::optional<DWORD> started =
        program ? StartResponder()(program, arguments) : std::nullopt;
    if (!started) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    if (processId) *processId = *started;
    return TRUE;
  }
  const std::optional<std::string> file = program ? ResolveProgram(program) : std::nullopt;
  if (!file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::vector<std::string> texts{*file};
  for (const std::u16string& argument : arguments) texts.push_back(win::WideToUtf8(argument));
  std::vector<char*> argv;
  // The pointers are taken only once texts is complete, as growing it could move the strings they
  // point into.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int status = posix_spawn(&pid, file->c_str(), nullptr, nullptr, argv.data(), environ);
  if (status != 0) {
    SetLastError(static_cast<DWORD>(status));
    return FALSE;
  }
  win::detail::AddStartedProcess(pid);
  if (processId) *processId = static_cast<DWORD>(pid);
  return TRUE;
}

DWORD BwWaitForProcess(DWORD processId, DWORD timeout, DWORD* exitCode) {
  const auto pid = static_cast<pid_t>(processId);
  if (!win::detail::TakeStartedProcess(pid)) return WAIT_FAILED;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
  for (;;) {
    int status = 0;
    // The process is polled before the deadline is checked, so a timeout of 0 still tests it once.
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      // A process that did not exit normally, such as one ended by a signal, reports 1.
      if (exitCode) *exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1;
      return WAIT_OBJECT_0;
    }
    if (ended < 0) return WAIT_FAILED;
    if (timeout != INFINITE && std::chrono::steady_clock::now() >= deadline) {
      // Put back so that a later call can wait again. After a successful wait it stays out, since
      // waitpid has already collected the process, and a second wait returns WAIT_FAILED.
      win::detail::AddStartedProcess(pid);
      return WAIT_TIMEOUT;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kWaitStepMs));
  }
}
