/*
 * Opens a file with an outside program and watches it from a thread. Open converts its texts to
 * ANSI, reads the file type's command from the registry, and then lets the shell start the program
 * or, with a branch, creates an event and goes through DDE. Both ways set the running flag, which
 * the wait thread clears later. The DDE state is shared by all launchers, while handles and texts
 * belong to one. Once an Open has left a handle or the running flag behind, even by failing late,
 * Close must come before the next Open.
 */
#include "shell/ImageEditorLauncher.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "win/Events.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Shell.h"
#include "win/Text.h"

namespace {

// Upper case, because Open compares it with the result of Upper, so ".lnk" matches too.
constexpr char kLinkExtension[] = ".LNK";
constexpr char kFileArgumentMark[] = "%1";
constexpr char kFallbackVerb[] = "Open";
constexpr char kExeExtension[] = ".EXE";
constexpr DWORD kLauncherValueBytes = 2048;

// What the DDE starts share in the program: one start at a time, and the
// service name the callback records while a started program registers.
struct LauncherDdeState {
  bool busy = false;
  bool capture = false;
  // The callback gets no object pointer, so it finds the instance for its string query here.
  DWORD instance = 0;
  std::string captured;
};

LauncherDdeState& DdeState() {
  static LauncherDdeState state;
  return state;
}

HDDEDATA LauncherDdeCallback(UINT type, UINT, HCONV, HSZ name, HSZ, HDDEDATA, ULONG_PTR,
                             ULONG_PTR) {
  LauncherDdeState& state = DdeState();
  // Only the first name registered while capture is on is kept; later registrations do not
  // overwrite it.
  if (type == XTYP_REGISTER && state.capture && state.captured.empty()) {
    char text[MAX_PATH] = {};
    DdeQueryStringA(state.instance, name, text, sizeof text, CP_WINANSI);
    state.captured = text;
  }
  return nullptr;
}

std::string Upper(std::string text) {
  // The unsigned char parameter matters: std::toupper is undefined for negative values, which ANSI
  // characters above 127 would give where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string ExtensionOf(const std::string& file) {
  // A dot before the last backslash belongs to a folder: in "C:\a.b\pic" the dot is at 4 and the
  // slash at 6, so the result is empty. Otherwise the dot is part of the result.
  const size_t dot = file.rfind('.');
  const size_t slash = file.find_last_of('\\');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return file.substr(dot);
}

// The first "%1" replaced by the file; the rest follows unchanged.
std::string WithFile(std::string text, const std::string& file) {
  const size_t at = text.find(kFileArgumentMark);
  if (at != std::string::npos) text.replace(at, std::size(kFileArgumentMark) - 1, file);
  return text;
}

// The program's file name without its folder and ".exe".
std::string ApplicationOf(const std::string& program) {
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is the
  // name. "C:\Apps\Paint.exe" gives "Paint"; a name that is just ".exe" stays whole.
  std::string name = program.substr(program.find_last_of("\\/") + 1);
  const std::string upper = Upper(name);
  if (upper.size() > 4 && upper.ends_with(kExeExtension)) name.resize(name.size() - 4);
  return name;
}

std::optional<std::string> Ansi(const char16_t* text) {
  // Null becomes an empty text, so an empty optional means only that the conversion failed.
  if (!text) return std::string();
  return win::WideToAnsi(text);
}

// The DDE client of one start, given back whatever happens.
class LauncherDdeClient {
 public:
  LauncherDdeClient() {
    LauncherDdeState& state = DdeState();
    state.busy = true;
    state.captured.clear();
    if (DdeInitializeA(&instance_, LauncherDdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
      // Zero marks a client without DDE; Connect then answers false, and the destructor skips the
      // uninitialize call.
      instance_ = 0;
    }
    state.instance = instance_;
  }
  ~LauncherDdeClient() {
    // The conversation and the string handles belong to the instance, so they go before it is
    // uninitialized. Resetting the state last also clears busy, which lets the next start in.
    if (conversation_) DdeDisconnect(conversation_);
    for (HSZ text : strings_) DdeFreeStringHandle(instance_, text);
    if (instance_) DdeUninitialize(instance_);
    LauncherDdeState& state = DdeState();
    state = LauncherDdeState{};
  }
  LauncherDdeClient(const LauncherDdeClient&) = delete;
  LauncherDdeClient& operator=(const LauncherDdeClient&) = delete;

  bool Connect(const std::string& service, const std::string& topic) {
    if (!instance_ || service.empty()) return false;
    conversation_ = DdeConnect(instance_, Text(service), Text(topic), nullptr);
    return conversation_ != nullptr;
  }
  bool Execute(const std::string& command) {
    DWORD result = 0;
    // The size counts the closing zero. With TIMEOUT_ASYNC the call returns at once, so true means
    // the command was sent, not that the server has carried it out.
    return DdeClientTransaction(reinterpret_cast<const BYTE*>(command.c_str()),
                                static_cast<DWORD>(command.size() + 1), conversation_, nullptr, 0,
                                XTYP_EXECUTE, TIMEOUT_ASYNC, &result) != nullptr;
  }

 private:
  HSZ Text(const std::string& text) {
    HSZ made = DdeCreateStringHandleA(instance_, text.c_str(), CP_WINANSI);
    if (made) strings_.push_back(made);
    return made;
  }

  DWORD instance_ = 0;
  HCONV conversation_ = nullptr;
  std::vector<HSZ> strings_;
};

}  // namespace

LONG ImageEditorLauncher::ReadValue(const std::string& key, std::string* out) {
  out->clear();
  const std::optional<std::u16string> wide = win::AnsiToWide(key);
  if (!wide) return ERROR_INVALID_PARAMETER;
  HKEY opened = nullptr;
  LONG status = RegOpenKeyExW(HKEY_CLASSES_ROOT, wide->c_str(), 0, KEY_QUERY_VALUE, &opened);
  if (status != ERROR_SUCCESS) return status;
  std::u16string text(kLauncherValueBytes / sizeof(WCHAR), u'\0');
  DWORD bytes = kLauncherValueBytes;
  DWORD type = 0;
  // Reads the key's unnamed value. One longer than 2048 bytes fails with ERROR_MORE_DATA instead
  // of being cut short.
  status = RegQueryValueExW(opened, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()),
                            &bytes);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return status;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
  // A registry string may lack its closing zero, so the shorter of the two lengths counts. "BMP"
  // with its zero is 8 bytes or 4 units, the zero is found at 3, and 3 units remain; if none is
  // found, npos loses to the byte count.
  text.resize(std::min<size_t>(bytes / sizeof(WCHAR), text.find(u'\0')));
  const std::optional<std::string> ansi = win::WideToAnsi(text);
  if (!ansi) return ERROR_NO_UNICODE_TRANSLATION;
  *out = *ansi;
  return ERROR_SUCCESS;
}

// Reads the verb's command; FALSE (the error kept) when a read fails
// otherwise than "not found".
BOOL ImageEditorLauncher::ReadCommand(const std::string& verb, const std::string& branch) {
  std::string fileClass;
  LONG status = ReadValue(ExtensionOf(file_), &fileClass);
  if (status == kValueNotFound) return TRUE;
  if (status != ERROR_SUCCESS) {
    registryError_ = status;
    return FALSE;
  }
  if (fileClass.empty()) return TRUE;
  const std::string verbKey =
      fileClass + (branch.empty() ? "\\shell\\" : "\\" + branch + "\\") + verb;
  // False stands for both "not found" and a real error; only the latter sets registryError_, so
  // callers look there to tell them apart.
  auto read = [&](const std::string& key, std::string* out) {
    status = ReadValue(key, out);
    if (status == ERROR_SUCCESS || status == kValueNotFound) return status == ERROR_SUCCESS;
    registryError_ = status;
    return false;
  };
  if (!read(verbKey + "\\command", &command_)) {
    if (registryError_) return FALSE;
    // The comparison is case-sensitive, so the default verb "open" is also retried as "Open". The
    // retry then equals the fallback, which ends the recursion after one round.
    return verb == kFallbackVerb ? TRUE : ReadCommand(kFallbackVerb, branch);
  }
  // A command that takes the file itself needs no DDE; ddeCommand_ stays empty, and OpenWithDde
  // then just starts the program.
  if (command_.find(kFileArgumentMark) != std::string::npos) return TRUE;
  if (!read(verbKey + "\\ddeexec", &ddeCommand_)) return registryError_ ? FALSE : TRUE;
  ddeCommand_ = WithFile(ddeCommand_, file_);
  if (read(verbKey + "\\ddeexec\\ifexec", &ddeIfExec_)) ddeIfExec_ = WithFile(ddeIfExec_, file_);
  read(verbKey + "\\ddeexec\\Application", &ddeApplication_);
  read(verbKey + "\\ddeexec\\Topic", &ddeTopic_);
  return registryError_ ? FALSE : TRUE;
}

std::vector<std::string> ImageEditorLauncher::ProgramArguments() const {
  if (!imageEdit_) return {file_};
  return {kImageEditSwitch, file_, win::WideToAnsi(kImageEditTitle).value_or("")};
}

BOOL ImageEditorLauncher::Open(const char16_t* verb, const char16_t* file, const char16_t* program,
                               const char16_t* branch, BOOL imageEdit) {
  if (process_ || event_ || running_) return FALSE;
  const std::optional<std::string> ansiFile = Ansi(file);
  const std::optional<std::string> ansiVerb = Ansi(verb ? verb : kOpenVerb);
  const std::optional<std::string> ansiProgram = Ansi(program);
  const std::optional<std::string> ansiBranch = Ansi(branch);
  // The null test on file is needed because Ansi turns null into an empty text. A null program or
  // branch is allowed and counts as none.
  if (!file || !ansiFile || !ansiVerb || !ansiProgram || !ansiBranch) return FALSE;
  file_ = *ansiFile;
  program_ = *ansiProgram;
  imageEdit_ = imageEdit != FALSE;
  fromBranch_ = !ansiBranch->empty();
  registryError_ = 0;
  if (Upper(ExtensionOf(file_)) == kLinkExtension) {
    // A command equal to the file is how StartWithShell recognizes a link.
    command_ = file_;
  } else if (!ReadCommand(*ansiVerb, *ansiBranch)) {
    return FALSE;
  }
  if (fromBranch_) {
    std::string name = file_;
    // A backslash in a kernel object name is reserved for namespace prefixes, so "C:\t\a.bmp"
    // becomes "C:/t/a.bmp". The event is manual-reset and starts unsignalled.
    std::replace(name.begin(), name.end(), '\\', '/');
    event_ = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    return OpenWithDde();
  }
  return StartWithShell(*ansiVerb);
}

BOOL ImageEditorLauncher::StartWithShell(const std::string& verb) {
  SHELLEXECUTEINFOA info;
  // Without SEE_MASK_NOCLOSEPROCESS the shell would return no process handle to wait on.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT;
  info.lpVerb = verb.c_str();
  // A link starts as itself; a known program gets the file; else the
  // file's type decides.
  const std::string& target = !program_.empty() ? program_ : file_;
  info.lpFile = target.c_str();
  if (!program_.empty()) info.parameters = ProgramArguments();
  const bool link = program_.empty() && command_ == file_;
  if (link) {
    PROCESS_INFORMATION started;
    if (!CreateProcessA(file_.c_str(), {}, NORMAL_PRIORITY_CLASS, nullptr, &started)) return FALSE;
    process_ = started.hProcess;
  } else {
    if (!ShellExecuteExA(&info) || info.hInstApp <= 32) return FALSE;
    process_ = info.hProcess;
  }
  // Set before the thread starts; the other way round, a program that ends at once could have its
  // cleared flag set again. If the shell gave no process handle, no thread runs and the flag stays
  // until Close.
  running_ = true;
  StartWaitThread();
  return TRUE;
}

BOOL ImageEditorLauncher::StartProgram() {
  std::vector<std::string> arguments;
  std::string program = program_;
  if (program.empty()) {
    // The first word of the type's command is the program and the rest its arguments.
    arguments = BwCommandArguments(command_, file_);
    if (arguments.empty()) return FALSE;
    program = arguments.front();
    arguments.erase(arguments.begin());
  } else {
    arguments = ProgramArguments();
  }
  STARTUPINFOA startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL_SHELL;
  PROCESS_INFORMATION started;
  if (!CreateProcessA(program.c_str(), arguments, NORMAL_PRIORITY_CLASS | CREATE_DEFAULT_ERROR_MODE,
                      &startup, &started)) {
    return FALSE;
  }
  process_ = started.hProcess;
  // Gives the program up to 10 seconds to finish starting, so that the DDE connection tried next
  // can find its server.
  WaitForInputIdle(process_, kIdleWaitMs);
  running_ = true;
  return TRUE;
}

BOOL ImageEditorLauncher::OpenWithDde() {
  // Must be tested before the client exists, since its constructor sets busy; its destructor
  // clears it on every return below.
  if (DdeState().busy) return FALSE;
  LauncherDdeClient client;
  if (ddeCommand_.empty()) {
    if (!StartProgram()) return FALSE;
    StartWaitThread();
    return TRUE;
  }
  const std::vector<std::string> commandWords = BwSplitCommandLine(command_);
  if (program_.empty() && commandWords.empty()) return FALSE;
  const std::string named = program_.empty() ? commandWords.front() : program_;
  const std::string application = ddeApplication_.empty() ? ApplicationOf(named) : ddeApplication_;
  if (client.Connect(application, ddeTopic_)) {
    if (!client.Execute(ddeCommand_)) return FALSE;
    // A program that was already running: its user watches the file.
    running_ = true;
    return TRUE;
  }
  // Switched on before the start, so that a name registered meanwhile is caught. A name given in
  // the registry makes this unnecessary.
  DdeState().capture = ddeApplication_.empty();
  if (!StartProgram()) return FALSE;
  StartWaitThread();
  const std::string service = DdeState().captured.empty() ? application : DdeState().captured;
  // When this fails, the started program goes on and stays watched until Close.
  return client.Connect(service, ddeTopic_) && client.Execute(ddeCommand_) ? TRUE : FALSE;
}

void ImageEditorLauncher::StartWaitThread() {
  // The event wins over the process when both exist.
  HANDLE waited = event_ ? event_ : process_;
  if (!waited) return;
  stop_ = false;
  waiter_ = std::thread([this, waited] {
    while (!stop_) {
      // Any result but a timeout ends the loop, a failed wait included, so a bad handle cannot
      // keep it spinning.
      if (WaitForSingleObject(waited, kWaitSliceMs) != static_cast<DWORD>(WAIT_TIMEOUT)) break;
    }
    running_ = false;
  });
}

void ImageEditorLauncher::Close() {
  stop_ = true;
  // The thread uses a copy of the handle and this object's flags, so it must be joined before the
  // handles are closed. A second Close finds nothing joinable and null handles. registryError_ is
  // kept for reading afterwards; the next Open resets it.
  if (waiter_.joinable()) waiter_.join();
  running_ = false;
  if (process_) CloseHandle(process_);
  if (event_) CloseHandle(event_);
  process_ = nullptr;
  event_ = nullptr;
  file_.clear();
  program_.clear();
  command_.clear();
  ddeCommand_.clear();
  ddeIfExec_.clear();
  ddeApplication_.clear();
  ddeTopic_.clear();
}
