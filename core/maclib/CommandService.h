// The command service and the command relay between the host and the
// drawing component: the host registers its command sink with the service;
// the component's requests for a client are relayed to that sink.
//
// Code 1 registers the sink and answers the command-table access, code 2
// releases the sink, any other code looks a command number up in the
// command table.
#pragma once

#include <cstdint>

#include "com/Unknown.h"
#include "shared/CommandTableEntry.h"

namespace core {

// The host's command sink: its second method after IUnknown is its call
// for a client, which the relay passes requests to unchanged.
struct IHostCommandSink : IUnknown {
  virtual LONG Notify(LONG code, void* in, void* out) = 0;
  virtual LONG CallForClient(LONG handle, LONG code, void* in, void* out) = 0;

 protected:
  ~IHostCommandSink() = default;
};

inline constexpr LONG kServiceRegisterSink = 1;
inline constexpr LONG kServiceReleaseSink = 2;
inline constexpr LONG kServiceFailed = -1;

// What code 1 hands the host: the command table's lookup and runner.
struct CommandTableAccess {
  const shared::CommandTableEntry* (*find)(uint32_t command);
  int (*run)(uint32_t command);
};

// Code 1: in is the host's IHostCommandSink (AddRef'd and kept; a sink
// registered before is released), out (when not null) a
// const CommandTableAccess** that receives the access; answers 0.
// Code 2: releases the sink; answers 0. Other codes: in points to a u32
// command number, out to a const shared::CommandTableEntry* that receives
// its entry; 0 when found, -1 when not.
LONG HandleCommandServiceRequest(LONG code, void* in, void* out);
// The sink's call for a client with the same arguments; -1 while no sink is
// registered.
LONG RelayToHostCommandSink(LONG handle, LONG code, void* in, void* out);

}  // namespace core
