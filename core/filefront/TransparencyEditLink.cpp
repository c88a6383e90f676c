/*
 * Takes the partner's window handle out of the exchange file, registers the shared message and
 * stores both in the current document, where Connect or a new CTextEditorNotify finds them again.
 * Start or Connect has to succeed before the post and send calls, which use partner_ and message_
 * unchecked. The storage opened by Start is held until Disconnect, the next Start or the
 * destructor.
 */
#include "TransparencyEditLink.h"

#include "../app/ObjectAccessors.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "shared/ByteOrder.h"

namespace core {

namespace {

constexpr ULONG kHandleBytes = 4;
constexpr char16_t kMasterWindowMember[] = u"xbwTEMngMasterWnd";
constexpr char16_t kMessageMember[] = u"xbwTEMngMessageID";

// The outcome of the put is dropped, so Start goes on when the document does not take the value.
void PutDocumentLong(const char16_t* name, int32_t value) {
  CDocumentProxy document;
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(value);
  const shared::ScriptArg* args[] = {&arg};
  TryPutPropertyByName(document.Object(), name, 1, args);
}

// A failed read gives 0, which the caller cannot tell from a stored 0.
int32_t GetDocumentLong(const char16_t* name) {
  CDocumentProxy document;
  shared::OwnedScriptValue value;
  if (TryGetPropertyByName(document.Object(), name, &value) != kCallDone) return 0;
  return value.ToLong();
}

}  // namespace

int TransparencyEditLink::Start(const char16_t* path) {
  // Releases the storage of an earlier Start before storage_ is overwritten.
  Disconnect();
  if (!path || !*path) return 0;
  if (FAILED(StgOpenStorage(path, nullptr, STGM_READ | STGM_TRANSACTED | STGM_SHARE_DENY_NONE,
                            nullptr, 0, &storage_))) {
    storage_ = nullptr;
    return 0;
  }
  IStream* stream = nullptr;
  if (FAILED(storage_->OpenStream(kEditInfoStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                  &stream))) {
    return 0;
  }
  uint8_t info[kEditInfoBytes] = {};
  ULONG read = 0;
  const HRESULT hr = stream->Read(info, kEditInfoBytes, &read);
  stream->Release();
  if (FAILED(hr) || read < kHandleBytes) return 0;
  // The bytes 00 0A 01 2C give the handle 0x000A012C; the rest of the stream is not used.
  partner_ = BwHandleFromValue<HWND>(shared::ReadU32BE(info));
  message_ = RegisterWindowMessageW(kTransparencyEditMessage);
  PutDocumentLong(kMasterWindowMember, static_cast<int32_t>(BwHandleValue(partner_)));
  PutDocumentLong(kMessageMember, static_cast<int32_t>(message_));
  return 1;
}

void TransparencyEditLink::Connect() {
  partner_ = BwHandleFromValue<HWND>(static_cast<DWORD>(GetDocumentLong(kMasterWindowMember)));
  message_ = static_cast<UINT>(GetDocumentLong(kMessageMember));
}

// Posted, so the caller does not wait; the two sends below return only once the partner has
// handled them.
void TransparencyEditLink::PostWindowHandle(HWND window) {
  PostMessageW(partner_, message_, kTransparencyWindowHandle,
               static_cast<LPARAM>(BwHandleValue(window)));
}

void TransparencyEditLink::SendAccepted() {
  SendMessageW(partner_, message_, kTransparencyAccepted, 0);
}

void TransparencyEditLink::SendAborted() {
  SendMessageW(partner_, message_, kTransparencyAborted, 0);
}

void TransparencyEditLink::Disconnect() {
  if (!storage_) return;
  IStorage* held = storage_;
  // Cleared before the release, so a repeated Disconnect finds nothing to let go.
  storage_ = nullptr;
  held->Release();
}

CTextEditorNotify::CTextEditorNotify() {
  const CDocumentProxy document;
  window_ = BwHandleFromValue<HWND>(static_cast<DWORD>(document.GetxbwTEMngMasterWnd()));
  message_ = static_cast<UINT>(document.GetxbwTEMngMessageID());
}

LRESULT CTextEditorNotify::Send() const { return SendMessageW(window_, message_, 0, 0); }

}  // namespace core
