/*
 * Implements events, process handles and the waits on them over POSIX calls. Handles lead through
 * HandleTable to shared objects, and named events are also listed by weak pointer so that a second
 * create or open finds the same object. Between programs a named event is a FIFO in a shared
 * folder: the holder reads it, the others write to it, and the bytes turn into the signalled flag
 * when the holder waits or resets. Waits poll, so each attempt takes the object's mutex only
 * briefly. The folder is set up on first use and passed on through the environment.
 */
#include "win/Events.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "HandleTable.h"
#include "SharedObjects.h"
#include "StartedProcesses.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace {

using win::detail::HandleKind;
using win::detail::HandleTable;

constexpr char kEventFolderVariable[] = "BW_EVENT_FOLDER";
constexpr char kEventFolderPattern[] = "/bwevtXXXXXX";
// How often a wait looks at a rendezvous or a process.
constexpr auto kPollStep = std::chrono::milliseconds(5);

// An event held in this process has its state in signalled. One opened from another program has
// only writeEnd, and setting it sends a byte instead of changing the flag.
struct EventObject {
  std::mutex mutex;
  std::condition_variable changed;
  bool manualReset = false;
  bool signalled = false;
  std::string name;
  // The rendezvous: read end (held by the event's holder) or write end
  // (a handle opened on another program's event); -1 when none.
  int readEnd = -1;
  int writeEnd = -1;
  std::string fifoPath;

  // Runs when the last shared pointer goes, so a wait in progress keeps the descriptors open after
  // its handle is closed. Only the event that made the FIFO has a fifoPath and unlinks it.
  ~EventObject() {
    if (readEnd >= 0) ::close(readEnd);
    if (writeEnd >= 0) ::close(writeEnd);
    if (!fifoPath.empty()) ::unlink(fifoPath.c_str());
  }
  // Takes what another program wrote to the rendezvous; under the mutex.
  void DrainRendezvous() {
    if (readEnd < 0) return;
    char bytes[64];
    while (::read(readEnd, bytes, sizeof bytes) > 0) signalled = true;
  }
};

// A child can be reaped only once, so its result is kept here. After ended is set, the pid is not
// polled or killed again, since the system may give the number to another process.
struct ProcessObject {
  std::mutex mutex;
  pid_t pid = 0;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;

  // Reaps the process when it has ended; under the mutex.
  void Poll() {
    if (ended) return;
    int status = 0;
    const pid_t got = ::waitpid(pid, &status, WNOHANG);
    if (got == pid) {
      ended = true;
      // An exit status is passed on as it is, such as 3 for exit(3); death by a signal is reported
      // as 1.
      exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status)) : 1;
    } else if (got < 0) {
      ended = true;
      exitCode = 1;
    }
  }
};

struct NamedEvents {
  std::mutex mutex;
  // The events that have a name, while a handle to them is open.
  std::map<std::string, std::weak_ptr<EventObject>> byName;
};

NamedEvents& Named() {
  static NamedEvents named;
  return named;
}

// The event folder this program shares with the programs it starts; the
// program that made it removes it, with what is left in it, when it ends.
// A forked copy that ends runs the same exit handlers but leaves the folder
// to the program that made it, which still uses it.
struct EventFolderState {
  std::once_flag made;
  std::string folder;
  // Stays 0 when the folder was inherited or could not be made, so the destructor then removes
  // nothing.
  pid_t owner = 0;
  ~EventFolderState() {
    if (owner != ::getpid()) return;
    // Objects of started programs that ended without closing them.
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") ::unlink((folder + "/" + name).c_str());
      }
      ::closedir(dir);
    }
    ::rmdir(folder.c_str());
  }
};

std::string RendezvousPath(const std::string& name) {
  return win::detail::SharedObjectPath("", name);
}

void MakeRendezvous(EventObject& event) {
  const std::string path = RendezvousPath(event.name);
  if (path.empty()) return;
  ::unlink(path.c_str());
  if (::mkfifo(path.c_str(), 0600) != 0) return;
  // The order of the two opens matters: a non-blocking read open succeeds without a writer, but a
  // non-blocking write open fails while there is no reader.
  event.readEnd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (event.readEnd < 0) {
    ::unlink(path.c_str());
    return;
  }
  // A write end kept open by the holder, so the read end never reports
  // an end of file between writers.
  event.writeEnd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  event.fifoPath = path;
}

HANDLE HandleOf(std::shared_ptr<EventObject> event) {
  return BwHandleFromValue<HANDLE>(HandleTable::Instance().Add(HandleKind::kEvent, event));
}

std::shared_ptr<EventObject> EventOf(HANDLE handle) {
  return HandleTable::Instance().GetAs<EventObject>(BwHandleValue(handle), HandleKind::kEvent);
}

std::shared_ptr<ProcessObject> ProcessOf(HANDLE handle) {
  return HandleTable::Instance().GetAs<ProcessObject>(BwHandleValue(handle), HandleKind::kProcess);
}

// The caller must hold the list's mutex. An entry whose event is already gone is dropped here and
// counts as not found.
std::shared_ptr<EventObject> FindNamed(NamedEvents& named, const std::string& name) {
  auto it = named.byName.find(name);
  if (it == named.byName.end()) return nullptr;
  std::shared_ptr<EventObject> event = it->second.lock();
  if (!event) named.byName.erase(it);
  return event;
}

// Calls ready until it returns true or the time is up. The check comes before the deadline test,
// so a timeout of 0 still makes one attempt. With INFINITE the deadline is ignored. Because of the
// sleep, a timeout may be noticed about one poll step late.
template <typename Ready>
DWORD WaitUntil(DWORD milliseconds, Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (ready()) return WAIT_OBJECT_0;
    if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline) {
      return WAIT_TIMEOUT;
    }
    std::this_thread::sleep_for(kPollStep);
  }
}

DWORD WaitForEvent(EventObject& event, DWORD milliseconds) {
  return WaitUntil(milliseconds, [&] {
    std::lock_guard<std::mutex> lock(event.mutex);
    event.DrainRendezvous();
    if (!event.signalled) return false;
    // Testing and clearing happen under one lock, so a signal on an auto-reset event releases a
    // single waiter. A manual-reset event stays signalled until ResetEvent.
    if (!event.manualReset) event.signalled = false;
    return true;
  });
}

}  // namespace

std::string win::detail::SharedObjectFolder() {
  static EventFolderState state;
  // The folder is chosen once per process. If it cannot be made, the path stays empty and named
  // events work only inside this process.
  std::call_once(state.made, [] {
    if (const char* inherited = std::getenv(kEventFolderVariable); inherited && *inherited) {
      state.folder = inherited;
      return;
    }
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + kEventFolderPattern;
    // mkdtemp writes the chosen name into the string's own buffer, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) return;
    state.folder = pattern;
    state.owner = ::getpid();
    // Programs started later with this environment find the same folder and take the inherited
    // branch above.
    setenv(kEventFolderVariable, state.folder.c_str(), 1);
  });
  return state.folder;
}

// Each byte of the name becomes two hex digits, so slashes or other odd characters cannot change
// the path. Prefix "m" and name "a/b" give "m612f62". An event path has no prefix and starts with
// a hex digit, so it cannot collide with a mapping's "m". Returns an empty string when there is no
// folder.
std::string win::detail::SharedObjectPath(std::string_view prefix, std::string_view name) {
  const std::string folder = SharedObjectFolder();
  if (folder.empty()) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string path = folder + "/" + std::string(prefix);
  for (unsigned char c : name) {
    path += kHex[c >> 4];
    path += kHex[c & 0xF];
  }
  return path;
}

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, LPCSTR name) {
  NamedEvents& named = Named();
  // Held over both the search and the insertion, so two threads creating the same name end up with
  // one event.
  std::lock_guard<std::mutex> lock(named.mutex);
  if (name && *name) {
    if (std::shared_ptr<EventObject> open = FindNamed(named, name)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      // The caller gets a new handle to the existing event; manualReset and initialState are
      // ignored and its state is left alone.
      return HandleOf(open);
    }
  }
  auto event = std::make_shared<EventObject>();
  event->manualReset = manualReset != FALSE;
  event->signalled = initialState != FALSE;
  if (name && *name) {
    event->name = name;
    named.byName[event->name] = event;
    // A failure here is not reported: the event still works within this process, but other
    // programs cannot reach it.
    MakeRendezvous(*event);
  }
  SetLastError(ERROR_SUCCESS);
  return HandleOf(event);
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR name) {
  NamedEvents& named = Named();
  std::lock_guard<std::mutex> lock(named.mutex);
  if (!name) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (std::shared_ptr<EventObject> event = FindNamed(named, name)) return HandleOf(event);
  // Another program's event: reachable while its holder keeps the
  // rendezvous open.
  const std::string path = RendezvousPath(name);
  // The non-blocking write open fails when no process has the FIFO open for reading, so a file
  // left behind by a holder that ended is reported as not found.
  const int writeEnd = path.empty() ? -1 : ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (writeEnd < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  // This object is not entered in the name list, so each open of another program's event makes its
  // own object and descriptor.
  auto event = std::make_shared<EventObject>();
  event->writeEnd = writeEnd;
  return HandleOf(event);
}

BOOL SetEvent(HANDLE handle) {
  std::shared_ptr<EventObject> event = EventOf(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(event->mutex);
  // True only for an event opened from another program. The holder has both ends and sets its flag
  // directly.
  if (event->readEnd < 0 && event->writeEnd >= 0) {
    const char signal = 1;
    return ::write(event->writeEnd, &signal, 1) == 1 ? TRUE : FALSE;
  }
  event->signalled = true;
  return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
  std::shared_ptr<EventObject> event = EventOf(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(event->mutex);
  // Bytes already in the pipe are taken first; otherwise a signal sent before the reset would show
  // up again at the next wait.
  event->DrainRendezvous();
  event->signalled = false;
  return TRUE;
}

// Takes the pid out of the started processes, so that from here on this object does the reaping.
// Returns null if the pid was not among them. CloseHandle gives a process that still runs back.
HANDLE BwOpenProcessHandle(DWORD processId) {
  const auto pid = static_cast<pid_t>(processId);
  if (!win::detail::TakeStartedProcess(pid)) return nullptr;
  auto process = std::make_shared<ProcessObject>();
  process->pid = pid;
  return BwHandleFromValue<HANDLE>(HandleTable::Instance().Add(HandleKind::kProcess, process));
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD* exitCode) {
  std::shared_ptr<ProcessObject> process = ProcessOf(handle);
  if (!process || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(process->mutex);
  // Refreshes the state first. While the process runs, the call succeeds and the code is
  // STILL_ACTIVE.
  process->Poll();
  *exitCode = process->exitCode;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  win::detail::HandleKind kind{};
  // The kind is read before removal, because the removed pointer is untyped and the cast below
  // relies on it.
  if (!HandleTable::Instance().KindOf(BwHandleValue(handle), &kind) ||
      (kind != HandleKind::kEvent && kind != HandleKind::kProcess &&
       kind != HandleKind::kFileMapping)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::shared_ptr<void> removed = HandleTable::Instance().Remove(BwHandleValue(handle));
  // A mapping goes with its last handle (FileMapping.cpp).
  if (kind == HandleKind::kFileMapping) return TRUE;
  if (kind == HandleKind::kProcess) {
    // A process nobody waits for any more is still reaped when it ends.
    auto process = std::static_pointer_cast<ProcessObject>(removed);
    std::lock_guard<std::mutex> lock(process->mutex);
    process->Poll();
    if (!process->ended) win::detail::AddStartedProcess(process->pid);
    return TRUE;
  }
  // The last handle's event leaves the name list under the list's lock.
  NamedEvents& named = Named();
  std::lock_guard<std::mutex> lock(named.mutex);
  // If this was the last reference, the destructor unlinks the FIFO while the list is locked.
  // Otherwise a CreateEventA of the same name could make a new FIFO in between and lose it to the
  // old event's unlink.
  removed.reset();
  for (auto it = named.byName.begin(); it != named.byName.end();) {
    it = it->second.expired() ? named.byName.erase(it) : std::next(it);
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  if (std::shared_ptr<EventObject> event = EventOf(handle)) {
    return WaitForEvent(*event, milliseconds);
  }
  if (std::shared_ptr<ProcessObject> process = ProcessOf(handle)) {
    return WaitUntil(milliseconds, [&] {
      std::lock_guard<std::mutex> lock(process->mutex);
      process->Poll();
      // An ended process stays ended, so every later wait on it succeeds at once.
      return process->ended;
    });
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode) {
  std::shared_ptr<ProcessObject> process = ProcessOf(handle);
  if (!process) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(process->mutex);
  // An ended child keeps its pid until it is reaped. Polling under the mutex first means the kill
  // below goes to a child not yet reaped, not to a reused number.
  process->Poll();
  if (process->ended) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  ::kill(process->pid, SIGKILL);
  int status = 0;
  ::waitpid(process->pid, &status, 0);
  process->ended = true;
  // The caller's code is stored in place of the 1 that Poll would give for a killed process.
  process->exitCode = exitCode;
  return TRUE;
}

// Waits for one of the handles or a window message; waiting for all is refused. With two handles,
// the second one gives WAIT_OBJECT_0 + 1 and a message gives WAIT_OBJECT_0 + 2. Handles are tried
// in order before messages, so the lowest ready index wins.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                DWORD milliseconds, DWORD) {
  if (waitAll || (count > 0 && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  DWORD answer = WAIT_TIMEOUT;
  const DWORD waited = WaitUntil(milliseconds, [&] {
    for (DWORD i = 0; i < count; ++i) {
      // A zero timeout makes this a single check. Success uses up an auto-reset event, so the loop
      // stops at the first hit and leaves later handles untouched.
      if (WaitForSingleObject(handles[i], 0) == WAIT_OBJECT_0) {
        answer = WAIT_OBJECT_0 + i;
        return true;
      }
    }
    MSG message;
    // PM_NOREMOVE leaves the message in the queue for the caller to fetch.
    if (PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      answer = WAIT_OBJECT_0 + count;
      return true;
    }
    return false;
  });
  return waited == WAIT_OBJECT_0 ? answer : WAIT_TIMEOUT;
}
