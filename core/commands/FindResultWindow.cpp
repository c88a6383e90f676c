/*
 * Receives the find tool's messages in a hidden window, collects the folder and files they carry,
 * and opens the files once the tool reports its end. One receiver exists at a time, held by a
 * file-level pointer that owns it. EnsureFindResultWindow makes it, and either Finish or
 * ReleaseFindResultWindow deletes it. A tool's process must be registered with AcceptTool before
 * its messages count.
 */
#include "FindResultWindow.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "../app/CoreErrors.h"
#include "FoundFilesBlock.h"
#include "win/Shell.h"
#include "win/Window.h"

namespace core {

namespace {

// Only the low 16 bits select the message: a dwData of 0x107D3 is read as 0x7D3, which is 2003.
constexpr uintptr_t kMessageBits = 0xFFFF;

// An owning pointer: whoever clears it must also delete the object.
CFindResultWindow* receiver = nullptr;

}  // namespace

BOOL CFindResultWindow::Create(HWND parent) {
  return CreateEx(0, nullptr, u"", WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, parent, 0);
}

// Several tools may report to one receiver; a process already listed is not added again.
void CFindResultWindow::AcceptTool(DWORD processId) {
  if (std::find(tools_.begin(), tools_.end(), processId) == tools_.end()) {
    tools_.push_back(processId);
  }
}

void CFindResultWindow::ReceiveFoundFiles(std::span<const uint8_t> block) {
  FoundFiles found = ReadFoundFilesBlock(block);
  folder_ = std::move(found.folder);
  files_ = std::move(found.files);
}

void CFindResultWindow::OpenFoundFiles() {
  for (const std::string& file : files_) {
    // A found program would run with the user's rights on a word of the
    // tool's: it is reported like a file that nothing opens.
    if (BwIsProgramFile(file.c_str())) {
      ReportError(kFoundFileNotOpenedCode, 1, nullptr);
      continue;
    }
    SHELLEXECUTEINFOA info;
    info.lpFile = file.c_str();
    // Only a missing file association is reported; after any other failure the loop simply goes
    // on.
    if (!ShellExecuteExA(&info) && info.hInstApp == SE_ERR_NOASSOC) {
      ReportError(kFoundFileNotOpenedCode, 1, nullptr);
    }
  }
}

// The sender is identified by the process that owns its window, so a handle that names no window
// is refused.
bool CFindResultWindow::FromTool(WPARAM sender) const {
  DWORD process = 0;
  if (!GetWindowThreadProcessId(reinterpret_cast<HWND>(sender), &process)) return false;
  return std::find(tools_.begin(), tools_.end(), process) != tools_.end();
}

void CFindResultWindow::Finish() {
  // The window goes first, so that nothing more arrives while the files
  // open (their reports run message loops).
  DestroyWindow();
  // Cleared before the files open, so a search started from a report's message loop gets a new
  // receiver instead of this one.
  if (receiver == this) receiver = nullptr;
  // Deletes this object when the function returns, after OpenFoundFiles has read the list. Callers
  // must not touch a member afterwards; WindowProc just answers 0.
  const std::unique_ptr<CFindResultWindow> self(this);
  OpenFoundFiles();
}

LRESULT CFindResultWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return CWnd::WindowProc(message, wParam, lParam);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!data || !FromTool(wParam)) return 0;
  switch (data->dwData & kMessageBits) {
    case kFindSearchBegins:
      folder_.clear();
      files_.clear();
      break;
    case kFindResults:
      ReceiveFoundFiles(data->lpData ? std::span<const uint8_t>(
                                           static_cast<const uint8_t*>(data->lpData), data->cbData)
                                     : std::span<const uint8_t>());
      break;
    case kFindSearchFinished:
      Finish();
      break;
    default:
      break;
  }
  return 0;
}

CFindResultWindow* FindResultWindow() { return receiver; }

CFindResultWindow* EnsureFindResultWindow(HWND mainWindow) {
  if (receiver) return receiver;
  auto made = std::make_unique<CFindResultWindow>();
  // If creation fails, the unique_ptr deletes the object and the pointer stays null, so a later
  // call tries again.
  if (!made->Create(mainWindow)) return nullptr;
  receiver = made.release();
  return receiver;
}

void ReleaseFindResultWindow() {
  const std::unique_ptr<CFindResultWindow> kept(receiver);
  // The pointer is cleared while kept still holds the object, which is deleted at the closing
  // brace.
  receiver = nullptr;
}

}  // namespace core
