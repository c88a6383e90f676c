#include "com/ViewObject.h"

namespace com {

namespace {

// The lowest aspect bit of a set: the one a primed sink is told of.
DWORD FirstAspect(DWORD aspects) { return aspects & (~aspects + 1); }

}  // namespace

ViewAdviseSlot::~ViewAdviseSlot() {
  if (sink_) sink_->Release();
}

HRESULT ViewAdviseSlot::Set(DWORD aspects, DWORD flags, IAdviseSink* sink) {
  if (sink) sink->AddRef();
  IAdviseSink* old = sink_;
  sink_ = sink;
  aspects_ = sink ? aspects : 0;
  flags_ = sink ? flags : 0;
  if (old) old->Release();
  if (sink && (flags & ADVF_PRIMEFIRST) && aspects) SendOnViewChange(FirstAspect(aspects));
  return S_OK;
}

HRESULT ViewAdviseSlot::Get(DWORD* aspects, DWORD* flags, IAdviseSink** sink) const {
  if (aspects) *aspects = aspects_;
  if (flags) *flags = flags_;
  if (sink) {
    *sink = sink_;
    if (sink_) sink_->AddRef();
  }
  return S_OK;
}

void ViewAdviseSlot::SendOnViewChange(DWORD aspect) {
  if (!sink_ || !(aspects_ & aspect)) return;
  // Held for the call: the sink may set another one while it is told.
  IAdviseSink* sink = sink_;
  sink->AddRef();
  if (flags_ & ADVF_ONLYONCE) Set(0, 0, nullptr);
  sink->OnViewChange(aspect, -1);
  sink->Release();
}

}  // namespace com
