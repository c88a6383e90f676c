/*
 * Keeps the sinks advised on an object and passes the object's notifications on to them. Advise
 * takes a reference and hands back a cookie; Unadvise or the holder's destructor gives that
 * reference back. The SendOn methods go through Send, which walks a copy of the cookies, so the
 * list may change while sinks are being told.
 */
#include "com/AdviseSink.h"

#include <algorithm>

namespace com {

OleAdviseHolder::~OleAdviseHolder() {
  for (const Entry& entry : sinks_) entry.sink->Release();
}

HRESULT OleAdviseHolder::Advise(IAdviseSink* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_INVALIDARG;
  sink->AddRef();
  sinks_.push_back({++lastCookie_, sink});
  *cookie = lastCookie_;
  return S_OK;
}

HRESULT OleAdviseHolder::Unadvise(DWORD cookie) {
  auto it = std::ranges::find(sinks_, cookie, &Entry::cookie);
  if (it == sinks_.end()) return OLE_E_NOCONNECTION;
  IAdviseSink* sink = it->sink;
  // Erased before Release, since the sink's own code may run there and change sinks_, which would
  // leave the iterator dangling.
  sinks_.erase(it);
  sink->Release();
  return S_OK;
}

template <typename Call>
void OleAdviseHolder::Send(Call call) {
  std::vector<DWORD> cookies;
  for (const Entry& entry : sinks_) cookies.push_back(entry.cookie);
  for (DWORD cookie : cookies) {
    auto it = std::ranges::find(sinks_, cookie, &Entry::cookie);
    // A sink unadvised earlier in this round is skipped; one advised during the round has no
    // cookie in the copy and is first told next time.
    if (it == sinks_.end()) continue;
    // Held for the call: the sink may be unadvised while it runs.
    IAdviseSink* sink = it->sink;
    sink->AddRef();
    call(sink);
    sink->Release();
  }
}

void OleAdviseHolder::SendOnDataChange() {
  Send([](IAdviseSink* sink) { sink->OnDataChange(nullptr, nullptr); });
}

void OleAdviseHolder::SendOnViewChange(DWORD aspect) {
  Send([aspect](IAdviseSink* sink) { sink->OnViewChange(aspect, -1); });
}

void OleAdviseHolder::SendOnRename(IMoniker* moniker) {
  Send([moniker](IAdviseSink* sink) { sink->OnRename(moniker); });
}

void OleAdviseHolder::SendOnSave() {
  Send([](IAdviseSink* sink) { sink->OnSave(); });
}

void OleAdviseHolder::SendOnClose() {
  Send([](IAdviseSink* sink) { sink->OnClose(); });
}

}  // namespace com
