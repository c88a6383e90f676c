// The command layer as the core's frame uses it: the running of a numbered
// command through the command table (CommandTable.h), the gray-out status
// of a command (decided by the run time's status object "DravStatus"), the
// help of a command and the printing through a document's control.
//
// Not built yet: waits for the help viewer and for the command line's own
// reaction to a command started beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "CommandTable.h"
#include "bwpre/ScriptObject.h"
#include "shared/CommandTableEntry.h"

namespace core {

// Stand-in handlers that test programs put in front of the read-only
// table's (a later stand-in for a number replaces an earlier one);
// CommandLayerCleanup removes them.
void AddStandInCommandHandlers(std::span<const shared::CommandTableEntry> entries);
// The handler a command runs: its stand-in, else its table entry's; null
// for a number without either.
shared::CommandHandler FindCommandHandler(uint32_t command);

// 0 when the command is greyed out, else non-zero: "GetGrayoutStatus"
// (command) of "DravStatus"; 2 when there is no status object or it cannot
// answer.
int GetCommandGrayoutStatus(uint32_t command);
inline constexpr int kGrayoutStatusNoStatusObject = 2;

// Runs a command: 1 done, 2 greyed out, unknown or cancelled. The handler
// runs with the argument given; menus, toolbars, keys and macros give 1,
// other callers say what they run the handler for (the component's video
// replacement runs 1792 with 2).
//
// The macro queue is held for the run ("QueueMode" of "WorkPlace" 1, then
// 0, also when the command is greyed out or an error passes out). A greyed
// command leaves no trace. Before the handler the component leaves its
// input mode for the commands that need it (method 5005, or 5008 for 26
// and 2691), and the command is noted for help, repeat and the history.
// An error the handler raises is reported once (ReportError(code, 1)) and
// answers 2. Afterwards the history element is reset (unless the handler
// asked to skip that once) and the toggle commands' checks are refreshed
// from the global "Window" (a window that cannot answer leaves them).
// A number without a handler runs the user command bound to it
// ("CommandSet".Run(name): 1 when it ran), else answers 2 silently.
inline constexpr int32_t kCommandArgumentOfCommands = 1;
int RunCommand(uint32_t command, int32_t argument);
int RunCommand(uint32_t command);
// The argument of the command whose handler is running (the innermost one
// while commands run inside commands); 1 outside any command.
int32_t RunningCommandArgument();

// RunCommand with the macro queue held ("QueueMode" of "WorkPlace" 1 for
// the run, then 0).
int RunCommandQueued(uint32_t command);

// Sets the checked state of the command in menus and toolboxes through the
// library's check-state service (ApplyCommandCheckState); checking also
// clears the rest of the command's exclusive group. Answers 1.
int SetCommandCheckState(uint32_t command, bool on);

// Shows the help topic of a command. Not built yet: waits for the help
// viewer, so nothing is shown.
void ShowCommandHelp(uint32_t command);

// The nine arguments of a document control's "PrintOut", in order: the
// page kind (1 normal, 2 background pages), the first and last page, the
// copies, the page numbers switch, the first page number (not given: the
// argument is passed as missing), reverse printing, the odd/even choice
// (1 both) and printing to a file.
struct PrintOutArguments {
  int16_t targetPage = 1;
  int32_t from = 1;
  int32_t to = 0;
  int32_t copies = 1;
  bool pageNumber = false;
  std::optional<int32_t> initialPageNumber = 1;
  bool reversePrint = false;
  int16_t pageType = 1;
  bool printToFile = false;
};
// Calls "PrintOut" of the document's control; run-time errors pass to the
// caller, a null control raises "object required".
void PrintOut(IScriptObject* control, const PrintOutArguments& args);
// Calls "PrintOut" of the control of the global "Document"; without a
// document or control the call raises the by-name layer's error.
void DocumentPrintOut(const PrintOutArguments& args);

// The command layer's step of the core's final clean-up: removes the
// stand-in handlers and the file-find tool's receiver, and forgets that the
// user keeps the palettes hidden.
void CommandLayerCleanup();

}  // namespace core
