// The command layer as the core's frame uses it: the command table, the
// running of a command, the gray-out status of a command (decided by the
// run time's status object "DravStatus"), the help of a command and the
// printing through a document's control.
//
// The table holds the entries registered with AddCommandTableEntries;
// RunCommand runs an entry's handler.
// Not built yet: waits for the command layer's own command handlers (which
// register theirs), the macro queue, the after-command refresh and the
// help viewer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "bwpre/ScriptObject.h"
#include "shared/CommandTableEntry.h"

namespace core {

// Adds entries to the command table; a number already present takes the
// later handler.
void AddCommandTableEntries(std::span<const shared::CommandTableEntry> entries);
// The entry of a command number, or null.
const shared::CommandTableEntry* FindCommandTableEntry(uint32_t command);

// 0 when the command is greyed out, else non-zero: "GetGrayoutStatus"
// (command) of "DravStatus"; 2 when there is no status object or it cannot
// answer.
int GetCommandGrayoutStatus(uint32_t command);
inline constexpr int kGrayoutStatusNoStatusObject = 2;

// Runs a command: 1 done, 2 greyed out, unknown or cancelled. The handler
// runs with the argument given; menus, toolbars, keys and macros give 1,
// other callers say what they run the handler for (the component's video
// replacement runs 1792 with 2).
inline constexpr int32_t kCommandArgumentOfCommands = 1;
int RunCommand(uint32_t command, int32_t argument);
int RunCommand(uint32_t command);
// The argument of the command whose handler is running (the innermost one
// while commands run inside commands); 1 outside any command.
int32_t RunningCommandArgument();

// RunCommand with the macro queue held ("QueueMode" of "WorkPlace" 1 for
// the run, then 0).
int RunCommandQueued(uint32_t command);

// Sets the checked state of the command in menus and toolboxes. Least
// form of the check marks: every element bound to the command gets
// "Checked" = on.
void SetCommandCheckState(uint32_t command, bool on);

// Shows the help topic of a command. Not built yet: waits for the help
// viewer, so nothing is shown.
void ShowCommandHelp(uint32_t command);

// The nine arguments of a document control's "PrintOut".
struct PrintOutArguments {
  int32_t first = 1;
  int32_t second = 1;
  int16_t lastPage = 0;
  int32_t fourth = 1;
  bool pageNumbers = false;
  // Not given: the argument is passed as missing.
  std::optional<int32_t> firstPageNumber = 1;
  int32_t seventh = 0;
  int32_t eighth = 1;
  bool printToFile = false;
};
// Calls "PrintOut" of the document's control; run-time errors pass to the
// caller.
void PrintOut(IScriptObject* control, const PrintOutArguments& args);

// The command layer's step of the core's final clean-up: empties the
// command table.
void CommandLayerCleanup();

}  // namespace core
