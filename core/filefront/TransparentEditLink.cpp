/*
 * Reads the master's window from the exchange file, accepts it only if IsUsableMasterWindow
 * agrees, and then reports to it how editing went. Open also puts the master and the message into
 * the current document, from which LoadFromDocument brings them back unchecked. The check is
 * therefore repeated before each notification, since the window may have closed in the meantime.
 */
#include "TransparentEditLink.h"

#include <unistd.h>

#include "../app/GuardedMembers.h"
#include "../proxies/ScriptObjectProxy.h"
#include "shared/ByteOrder.h"

namespace core {

namespace {

constexpr ULONG kHandleBytes = 4;
constexpr char16_t kMasterWindowMember[] = u"xbwTEMngMasterWnd";
constexpr char16_t kMessageMember[] = u"xbwTEMngMessageID";

// Sends to the master when it may be talked to; a hanging master is given
// up after the time-out.
void SendToMaster(HWND master, UINT message, WPARAM wParam) {
  if (!IsUsableMasterWindow(master)) return;
  DWORD_PTR answer = 0;
  // SMTO_BLOCK keeps this thread from serving other calls while it waits, and SMTO_ABORTIFHUNG
  // returns early from a hung master. The caller is not told whether the message arrived.
  SendMessageTimeoutW(master, message, wParam, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, kMasterSendTimeout,
                      &answer);
}

}  // namespace

bool IsUsableMasterWindow(HWND window) {
  // GA_ROOT gives the window itself only for a top-level window, so a child window is refused
  // here.
  if (!window || !IsWindow(window) || GetAncestor(window, GA_ROOT) != window) return false;
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(window, &process);
  return process != static_cast<DWORD>(getpid()) || thread != GetCurrentThreadId();
}

BOOL TransparentEditLink::Open(const char16_t* path) {
  Close();
  if (!path || !*path) return FALSE;
  // Set before the file is opened, so Path() names the file even when opening it fails.
  path_ = path;
  if (FAILED(StgOpenStorage(path, nullptr, STGM_READ | STGM_TRANSACTED | STGM_SHARE_DENY_NONE,
                            nullptr, 0, &storage_))) {
    storage_ = nullptr;
    return FALSE;
  }
  IStream* stream = nullptr;
  const HRESULT opened =
      storage_->OpenStream(kEditInfoStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
  uint8_t info[kEditInfoBytes] = {};
  ULONG read = 0;
  HRESULT hr = opened;
  if (SUCCEEDED(opened)) {
    hr = stream->Read(info, kEditInfoBytes, &read);
    stream->Release();
  }
  // The storage goes whether or not the stream was read: info already holds all that is needed,
  // and the file is not kept open during editing.
  IStorage* held = storage_;
  storage_ = nullptr;
  held->Release();
  if (FAILED(hr) || read < kHandleBytes) return FALSE;
  const uint32_t handle = shared::ReadU32BE(info);
  if (handle == 0) return FALSE;
  HWND master = BwHandleFromValue<HWND>(handle);
  if (!IsUsableMasterWindow(master)) return FALSE;
  masterWindow_ = master;
  message_ = RegisterWindowMessageW(kTransparencyEditMessage);
  // Reached only after every check, so a refused file leaves the document's values alone.
  StoreInDocument();
  return TRUE;
}

void TransparentEditLink::NotifyStarted(HWND window) {
  if (!IsUsableMasterWindow(masterWindow_)) return;
  PostMessageW(masterWindow_, message_, kTransparencyStarted,
               static_cast<LPARAM>(BwHandleValue(window)));
}

void TransparentEditLink::NotifyEnded() {
  SendToMaster(masterWindow_, message_, kTransparencyEnded);
}

void TransparentEditLink::NotifyFailed() {
  SendToMaster(masterWindow_, message_, kTransparencyFailed);
}

void TransparentEditLink::NotifyFailedAfterStart() {
  if (!IsUsableMasterWindow(masterWindow_)) return;
  PostMessageW(masterWindow_, message_, kTransparencyFailed, 0);
}

void TransparentEditLink::StoreInDocument() {
  CDocumentProxy document;
  // The handle passes through a signed value without loss: 0x80000010 is stored as -2147483632,
  // and the cast to DWORD in LoadFromDocument restores it.
  TryPutLong(document.Object(), kMasterWindowMember,
             static_cast<int32_t>(BwHandleValue(masterWindow_)));
  TryPutLong(document.Object(), kMessageMember, static_cast<int32_t>(message_));
}

// A member that cannot be read counts as 0, and with a null master the notifications do nothing.
void TransparentEditLink::LoadFromDocument() {
  CDocumentProxy document;
  masterWindow_ = BwHandleFromValue<HWND>(
      static_cast<DWORD>(TryReadLong(document.Object(), kMasterWindowMember).value_or(0)));
  message_ = static_cast<UINT>(TryReadLong(document.Object(), kMessageMember).value_or(0));
}

void TransparentEditLink::Close() {
  if (storage_) {
    IStorage* held = storage_;
    storage_ = nullptr;
    held->Release();
  }
  path_.clear();
}

}  // namespace core
