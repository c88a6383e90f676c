// The macro command line: a one-line toolbar ("コマンドライン") whose edit
// control (the toolbar's first control) takes a macro statement; Enter runs
// it at once through a private project item ("BW.ProjectItem.1"), started
// outside the key handler by the one-shot timer "DebugPost". The line keeps
// a history of the statements typed (at most 100, the same statement twice
// in a row kept once), browsed with Up and Down.
//
// While it is shown the gray-out mode 0x02030028 is on, the component has
// been told (SetByCode 31 with 1) and the key-assignment set 60 is current;
// hiding it undoes the three and runs the command of the edit mode left
// when it was shown.
//
// The toolbar is the run time's "ToolBars" member of that name.
// Not built yet: waits for the toolbar machinery, which creates the
// toolbar when it is missing.
#pragma once

#include <cstdint>
#include <list>
#include <span>
#include <string>

#include "bwpre/ScriptObject.h"
#include "shared/CommandTableEntry.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr char16_t kCommandLineToolbar[] = u"コマンドライン";
inline constexpr uint32_t kCommandLineGrayoutMode = 0x02030028;
inline constexpr int32_t kCommandLineKeySet = 60;
inline constexpr uint32_t kToggleCommandLineCommand = 1794;
inline constexpr LONG kCommandLineShownCode = 31;

// The statements typed, oldest first, followed by an end node with an
// empty text; a cursor browses them.
class CommandLineHistory {
 public:
  static constexpr size_t kMostNodes = 101;

  void Add(const std::u16string& statement);
  // Up: the previous statement's text (the cursor stays at the oldest);
  // Down: the next one's, the end node's empty text past the newest.
  const std::u16string& Back();
  const std::u16string& Forward();
  // Nodes including the end node; 0 when empty.
  size_t Count() const { return statements_.empty() ? 0 : statements_.size() + 1; }
  void Clear();

 private:
  std::list<std::u16string> statements_;
  // Index of the cursor; statements_.size() is the end node.
  size_t cursor_ = 0;
};
CommandLineHistory& GetCommandLineHistory();

// DRAV_CMDLINEKEYDOWN (key code, shift state): writes no result.
void DravCmdLineKeyDown(shared::ArgFrame* frame, shared::ScriptValue* result);
// Command 1794: shows the command line, or closes the one shown.
int ToggleCommandLine(uint32_t command);

void ShowCommandLine();
void HideCommandLine();
// Unless a statement runs: the shown flag follows the toolbar's visibility.
void SyncCommandLineShown();
// Unless a statement runs: hides a shown line.
void HideCommandLineIfShown();
// The macro's pending command, or else the edit mode's command left when
// the line was shown, when not greyed out; both cleared.
void RunPendingCommands();
// While a statement of the line runs, command becomes the line's pending
// command too (a macro naming the command to run after it).
void NoteLineEnterCommand(int32_t command);
// Runs the line's project item (the debug post of kind 5).
void RunCommandLineItem(IScriptObject* item);
// At unload: the history emptied and the project item released.
void ReleaseCommandLine();

}  // namespace core
