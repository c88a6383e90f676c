// Recursive edits: a macro runs an interactive command and waits in the
// host's nested loop ("Revolve" of "WorkPlace") until the command's mode or
// dialog ends. While it waits the floating palettes are disabled, so the
// user finishes the command before touching anything else, and grey-out
// modes keep the other commands from starting.
#pragma once

#include <array>
#include <cstdint>

#include "shared/ScriptValue.h"

namespace core {

// What a recursive edit answers besides 0.
inline constexpr int32_t kRecursiveEditNoCommand = 0x02040A59;
inline constexpr int32_t kRecursiveEditNotDone = 0x02040A5E;

// The floating dialogs whose enabled state a recursive edit saves.
inline constexpr std::array<uint32_t, 8> kFloatingDialogIds = {227, 224, 172, 209,
                                                               350, 354, 355, 369};

// The enabled states saved by DisableFloatingDialogs: only the dialogs
// that were open and disabled then get their state back.
struct FloatingDialogStates {
  std::array<bool, kFloatingDialogIds.size()> saved{};
  std::array<bool, kFloatingDialogIds.size()> enabled{};
};

// Disables each open floating dialog after saving its enabled state; the
// command's own palette stays usable (172 for command 1812, 209 for
// 2748).
FloatingDialogStates DisableFloatingDialogs(uint32_t command);
// Each dialog disabled above that is still open gets its own state back.
void RestoreFloatingDialogs(const FloatingDialogStates& states);

// The second grey-out mode while the command waits: the dimension commands
// use their own.
uint32_t RecursiveGreyoutSecondFor(uint32_t command);

// DRAV_ENTERRECURSIVEEDIT (command) -> long: 0, kRecursiveEditNotDone,
// kRecursiveEditNoCommand or the code of an error of the command or the
// wait.
void DravEnterRecursiveEdit(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_ENTERRECURSIVEEDITEX (command, further arguments): the drawing
// component's "EC" runs with the arguments as given; the answer an input
// event left, or Empty.
void DravEnterRecursiveEditEx(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_SETENTERFUNCTIONCID (command) -> long 0: the command is run when
// the outermost macro (or the running command-line statement) ends.
void DravSetEnterFunctionCid(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
