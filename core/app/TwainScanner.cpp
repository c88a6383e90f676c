#include "TwainScanner.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "../proxies/DocumentAccess.h"
#include "../proxies/WellKnownProxies.h"
#include "SystemHelpers.h"
#include "shared/ByteOrder.h"
#include "shared/ScriptString.h"
#include "win/Events.h"
#include "win/FileMapping.h"
#include "win/Input.h"
#include "win/Process.h"
#include "win/Text.h"
#include "win/Window.h"
#include "win/WindowsDirectory.h"

namespace core {

namespace {

constexpr char16_t kHelperFolderValue[] = u"Bwlib32";
constexpr char kScanFormat[] = "JPG";

// One mapped block of the helper, let go when it goes out of scope.
class ScanBlock {
 public:
  explicit ScanBlock(int index) {
    char name[32];
    std::snprintf(name, sizeof name, kScanBlockNamePattern, index);
    mapping_ = OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, name);
    if (!mapping_) return;
    view_ = static_cast<const uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    MEMORY_BASIC_INFORMATION info;
    if (view_ && VirtualQuery(view_, &info, sizeof info) == sizeof info) size_ = info.RegionSize;
  }
  ~ScanBlock() {
    if (view_) UnmapViewOfFile(view_);
    if (mapping_) CloseHandle(mapping_);
  }
  ScanBlock(const ScanBlock&) = delete;
  ScanBlock& operator=(const ScanBlock&) = delete;

  bool Mapped() const { return view_ != nullptr; }
  const uint8_t* Bytes() const { return view_; }
  size_t Size() const { return size_; }

 private:
  HANDLE mapping_ = nullptr;
  const uint8_t* view_ = nullptr;
  size_t size_ = 0;
};

void InsertScannedImage(const uint8_t* data, size_t size) {
  DWORD bytes = static_cast<DWORD>(size);
  DocumentAccessInsertScannedImage(data, &bytes);
}

// What one run of the helper holds: the event, the process and the
// disabled main window. Let go in every way out, exceptions included: a
// scanning helper still running is ended, the window enabled again when
// this run disabled it.
struct HelperRun {
  HANDLE ready = nullptr;
  HANDLE process = nullptr;
  HWND mainWindow = nullptr;
  bool disabledWindow = false;
  bool scanning = false;

  ~HelperRun() {
    if (process) {
      if (scanning) TerminateProcess(process, 0);
      CloseHandle(process);
    }
    if (ready) CloseHandle(ready);
    if (disabledWindow) EnableWindow(mainWindow, TRUE);
  }
};

// The helper's path: the "Bwlib32" folder and the program; nothing when
// the folder is unknown.
std::optional<std::string> HelperPath() {
  shared::CScriptString folder;
  GetInstallFolderPath(shared::CScriptString(kHelperFolderValue), folder);
  if (folder.Length() == 0) return std::nullopt;
  std::u16string path(folder.View());
  if (path.back() != u'\\') path += u'\\';
  path += kTwainHelperProgram;
  return win::WideToAnsi(path);
}

// Why the wait of a helper run ended.
enum class HelperWaitEnd { kQuit, kHelperEnded, kDataReady };

// Runs the painting-only loop until the helper ends, signals its data (when
// scanning) or a WM_QUIT comes; its exit code then in *quitCode.
HelperWaitEnd WaitForHelper(const HelperRun& run, int* quitCode) {
  const HANDLE waited[] = {run.process, run.ready};
  const DWORD waitedCount = run.scanning ? 2 : 1;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        *quitCode = static_cast<int>(message.wParam);
        return HelperWaitEnd::kQuit;
      }
      if (message.message != WM_PAINT) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (run.scanning && WaitForSingleObject(run.ready, 0) == WAIT_OBJECT_0) {
      return HelperWaitEnd::kDataReady;
    }
    if (WaitForSingleObject(run.process, 0) != WAIT_TIMEOUT) return HelperWaitEnd::kHelperEnded;
    MsgWaitForMultipleObjects(waitedCount, waited, FALSE, INFINITE, QS_ALLINPUT);
  }
}

int SelectTwainSource(uint32_t) {
  TwainScanner scanner;
  if (scanner.Initialize()) scanner.SelectSource();
  return shared::kCommandDone;
}

int ScanWithTwain(uint32_t) {
  TwainScanner scanner;
  if (scanner.Initialize()) scanner.Scan();
  return shared::kCommandDone;
}

}  // namespace

std::vector<std::string> TwainHelperArguments(const char* helperSwitch, DWORD mainWindow) {
  return {std::string(helperSwitch) + std::to_string(mainWindow),
          std::string(kTwainAppNameSwitch) + "\"" + kTwainApplicationName + "\""};
}

BOOL TwainScanner::Initialize() {
  char folder[MAX_PATH] = {};
  available = FALSE;
  const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    const std::string library = std::string(folder) + "\\" + kTwainLibraryName;
    OFSTRUCT info;
    available = OpenFile(library.c_str(), &info, OF_EXIST) != HFILE_ERROR;
  }
  std::memcpy(format, kScanFormat, sizeof kScanFormat);
  return available;
}

BOOL TwainScanner::SelectSource() {
  if (!available) return FALSE;
  RunHelper(kTwainSelectSwitch);
  return TRUE;
}

BOOL TwainScanner::Scan() {
  if (!available) return FALSE;
  RunHelper(kTwainScanSwitch);
  return TRUE;
}

void TwainScanner::RunHelper(const char* helperSwitch) {
  HelperRun run;
  run.scanning = std::strcmp(helperSwitch, kTwainScanSwitch) == 0;
  const DWORD windowValue = static_cast<DWORD>(CApplicationProxy().GetHWnd());
  run.mainWindow = BwHandleFromValue<HWND>(windowValue);
  run.ready = CreateEventA(nullptr, TRUE, FALSE, kScanReadyEventName);
  if (!run.ready) return;
  const std::optional<std::string> helper = HelperPath();
  if (!helper) return;
  // EnableWindow answers whether the window was disabled already; only a
  // window this run disabled is enabled again.
  run.disabledWindow = !EnableWindow(run.mainWindow, FALSE);
  STARTUPINFOA startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION started;
  if (!CreateProcessA(helper->c_str(), TwainHelperArguments(helperSwitch, windowValue), 0, &startup,
                      &started)) {
    return;
  }
  run.process = started.hProcess;
  int quitCode = 0;
  const HelperWaitEnd end = WaitForHelper(run, &quitCode);
  if (run.scanning) {
    SetForegroundWindow(run.mainWindow);
    if (end == HelperWaitEnd::kDataReady) InsertScannedImages();
  }
  // A quit taken off the queue by the wait still belongs to the caller's
  // loop.
  if (end == HelperWaitEnd::kQuit) PostQuitMessage(quitCode);
}

void InsertScannedImages() {
  uint16_t count = 0;
  for (int index = 0;; ++index) {
    const ScanBlock block(index);
    if (!block.Mapped()) return;
    const uint8_t* data = block.Bytes();
    size_t size = block.Size();
    if (index == 0) {
      if (size < kScanBlockHeadBytes) return;
      count = shared::ReadU16LE(data);
      if (count > kMostScannedImages) return;
      data += kScanBlockHeadBytes;
      size -= kScanBlockHeadBytes;
    }
    InsertScannedImage(data, size);
    if (index + 1 >= count) return;
  }
}

int RunTwainCommand(uint32_t command) {
  return command == kScanCommand ? ScanWithTwain(command) : SelectTwainSource(command);
}

}  // namespace core
