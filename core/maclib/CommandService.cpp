/*
 * Keeps one registered host sink, owning a reference to it, and relays client requests to it. The
 * same service entry registers or releases the sink and looks up commands.
 */
#include "CommandService.h"

#include "../commands/CommandLayer.h"

namespace core {

namespace {

IHostCommandSink*& RegisteredSink() {
  static IHostCommandSink* sink = nullptr;
  return sink;
}

void ReleaseSink() {
  if (IHostCommandSink* sink = RegisteredSink()) {
    // Cleared before the release, so code run by Release finds no sink registered.
    RegisteredSink() = nullptr;
    sink->Release();
  }
}

const CommandTableAccess kCommandTableAccess = {&FindCommandTableEntry, &RunCommand};

}  // namespace

LONG HandleCommandServiceRequest(LONG code, void* in, void* out) {
  switch (code) {
    case kServiceRegisterSink: {
      auto* sink = static_cast<IHostCommandSink*>(in);
      // The new reference is taken before the old one is dropped, so registering the same sink
      // again cannot destroy it. A null sink just ends the registration.
      if (sink) sink->AddRef();
      ReleaseSink();
      RegisteredSink() = sink;
      if (out) *static_cast<const CommandTableAccess**>(out) = &kCommandTableAccess;
      return 0;
    }
    case kServiceReleaseSink:
      ReleaseSink();
      return 0;
    default: {
      if (!in || !out) return kServiceFailed;
      const shared::CommandTableEntry* entry = FindCommandTableEntry(*static_cast<uint32_t*>(in));
      *static_cast<const shared::CommandTableEntry**>(out) = entry;
      return entry ? 0 : kServiceFailed;
    }
  }
}

LONG RelayToHostCommandSink(LONG handle, LONG code, void* in, void* out) {
  IHostCommandSink* sink = RegisteredSink();
  if (!sink) return kServiceFailed;
  // The call may end the registration (and with it the sink's last
  // reference): the sink is held until the call returns.
  struct Held {
    IHostCommandSink* sink;
    ~Held() { sink->Release(); }
  };
  sink->AddRef();
  const Held held{sink};
  return sink->CallForClient(handle, code, in, out);
}

}  // namespace core
