// Services of the application macro library that macro hosting uses: the
// system settings records, the system macro file, the common settings, the
// message boxes' automatic answer, the named one-shot timer, the pending
// toolbox windows and the command-name table.
//
// Not built yet: waits for the library's own system macro file reader,
// pending toolbox windows, command-name table and command set. Until then
// the system macro file is read only for whether it opens, and its auto
// macros are those of the run time's "SystemMacros"; no toolbox window is
// ever pending, so realising them only stops their timer; the command-name
// table is the one the library is given (SetCommandNameTable), empty until
// then; refreshing the command set changes nothing.
#pragma once

#include <cstdint>
#include <span>

#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"
#include "win/Gdi.h"

namespace core {

// The application's root below the maker's key and its system records.
inline constexpr char16_t kSystemRecordRoot[] = u"Dravik\\11.0\\USER\\System";
inline constexpr char16_t kToolboxRealizeTimer[] = u"TBXRealizeTimer";

// record (released first) := the system record stored at path (below
// kSystemRecordRoot); an empty record when none is stored.
void ReadSystemRecord(const char16_t* path, shared::ScriptValue& record);
// TRUE when written.
bool WriteSystemRecord(const char16_t* path, const shared::ScriptValue& record);

// Bits of the availability word of the system macro file.
inline constexpr int32_t kAutoExecAvailable = 1;
inline constexpr int32_t kAutoNewAvailable = 2;
// The availability word of the system macro file at path; raises the run
// time's "file not found" error when it cannot be opened.
int32_t OpenSystemMacroFile(const shared::CScriptString& path);

// The 32-bit common setting name below path in the maker's common key;
// raises the run time's "file not found" error when it cannot be read.
int32_t ReadCommonSetting(const char16_t* path, const char16_t* name);

// The message boxes' automatic-answer mode: while it is non-zero, boxes of
// kinds other than 1 (OK, Cancel) and 2 (Abort, Retry, Ignore) are
// answered with their default button without being shown.
void SetMessageBoxAutoAnswer(int32_t value);
int32_t GetMessageBoxAutoAnswer();

// A non-empty name adds a timer of that name to the root's "Timers" and
// puts its "Interval" and "Enable" True; an empty name disables the timer
// added last. Failures change nothing.
void SetNamedOneShotTimer(const char16_t* name, int32_t interval);

// Reloads the library's command set before a macro file runs (called with
// 1 and 0).
void RefreshMacroCommandSet(int32_t reload, int32_t flags);

// Disables the toolbox timer "TBXRealizeTimer".
void RealizeToolboxes();

// The font of the library's controls (made on first use, null when it
// cannot be made), and the drop of that cache when the system's fonts
// change: the next use makes the font anew.
HFONT ApplicationLibraryFont();
void DropApplicationFontCache();

// Shows the help topic of a command through the command layer's help and
// answers the viewer's result.
// Not built yet: waits for the help viewer; the answer is 0.
int32_t ShowHelpTopic(int32_t command);

// A command of the command-name table.
struct CommandNameEntry {
  const char16_t* name;
  uint32_t command;
};
// The table (kept by reference: it must outlive its use).
void SetCommandNameTable(std::span<const CommandNameEntry> table);
// The command number of a name (compared without regard to ASCII case); 0
// for a name the table does not hold.
uint32_t CommandIdFromName(const char16_t* name);
// The name of a command number; null for a number the table does not hold.
const char16_t* CommandNameOf(uint32_t command);

}  // namespace core
