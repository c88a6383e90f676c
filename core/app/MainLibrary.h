// The core's main library of macro-callable functions: 429 natives, all
// methods, bound to the command server object in member order and found by
// name through its name tables. Each table entry reaches its native through
// a forwarder of one of five forms: passing the frame and the result,
// nothing, the frame only, the constant 0, or an empty one that returns at
// once.
//
// A native whose owner is not built yet raises the run time's "function
// not defined" error (35) when it is called (MainLibrary.cpp lists what
// they wait for).
#pragma once

#include <cstdint>
#include <span>

#include "shared/NameTable.h"
#include "shared/ScriptValue.h"

namespace core {

enum class EntryForm : uint8_t { PassBoth, PassNothing, PassFrame, PassConstant, Empty };

inline constexpr uint32_t kMainLibraryMembers = 429;

const shared::DeziClassDescriptor& MainLibraryDescriptor();
// The entry form of each member, in member order.
std::span<const EntryForm> MainLibraryEntryForms();

// DRAV_STDFUNCTION (command number): runs the command through the command
// layer and answers its result as a long.
void DravStdFunction(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_COMMANDSETRUN (command number): the argument (empty when none is
// given) converted to an integer (a text that is no number raises the run
// time's type mismatch and runs nothing), run with the command source as
// the caller left it and reset to 0 afterwards; answers the result as a
// long.
void DravCommandSetRun(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
