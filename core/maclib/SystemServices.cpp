/*
 * Gathers small services for macro hosting, mostly thin layers over the settings, the run time's
 * objects and the command layer. The automatic answer, the last timer's name, the command-name
 * table and the font cache are kept here between calls. A failed read is handled in two ways:
 * ReadSystemRecord supplies an empty record, while OpenSystemMacroFile and ReadCommonSetting raise
 * a run-time error. Command names can be looked up only after SetCommandNameTable has supplied a
 * table.
 */
#include "SystemServices.h"

#include <fstream>
#include <string>

#include "../app/FrameServices.h"
#include "../app/RegistryKeys.h"
#include "../app/SettingsByPath.h"
#include "../commands/CommandLayer.h"
#include "../framework/FontCache.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "bwpre/Errors.h"
#include "win/Paths.h"

namespace core {

namespace {

CFontCache& ApplicationFontCache() {
  static CFontCache cache;
  return cache;
}

constexpr char16_t kAutoExec[] = u"AutoExec";
constexpr char16_t kAutoNew[] = u"AutoNew";

int32_t messageBoxAutoAnswer = 0;
// The timer that an empty name will disable; empty when there is none.
std::u16string lastOneShotTimer;
std::span<const CommandNameEntry> commandNames;

std::u16string SystemRecordPath(const char16_t* path) {
  // No separator is added, so a path below the root must bring its own backslash: \X gives
  // Dravik\11.0\USER\System\X. Null names the root itself.
  return std::u16string(kSystemRecordRoot) + (path ? path : u"");
}

bool FileOpens(const shared::CScriptString& path) {
  const std::optional<std::string> file = win::LinuxPathFromWindows(path.View());
  // A Windows path that has no Linux counterpart counts as a file that does not open.
  if (!file) return false;
  std::ifstream stream(*file, std::ios::binary);
  return stream.is_open();
}

// "Item"(name) of the root's "Timers"; AddRef'd or null.
IScriptObject* TimerOfName(const char16_t* name, bool add) {
  CScriptObjectProxy timers(TryGetGlobalObject(u"Timers"));
  const shared::ScriptArg arg = shared::ScriptArg::InitWideString(name);
  const shared::ScriptArg* args[] = {&arg};
  shared::OwnedScriptValue timer;
  // "Add" makes a new timer and "Item" finds an existing one; both take the name as their one
  // argument and answer the timer.
  if (TryCallMethodByName(timers.Object(), add ? u"Add" : u"Item", &timer, 1, args) != kCallDone) {
    return nullptr;
  }
  IScriptObject* object = nullptr;
  shared::StoreValueObject(timer, object);
  return object;
}

void PutTimerMember(IScriptObject* timer, const char16_t* name, const shared::ScriptArg& value) {
  const shared::ScriptArg* args[] = {&value};
  TryPutPropertyByName(timer, name, 1, args);
}

bool SameAsciiName(std::u16string_view a, std::u16string_view b) {
  // Folds only a to z; any other character must match exactly, whatever the locale.
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace

void ReadSystemRecord(const char16_t* path, shared::ScriptValue& record) {
  if (ReadSettingsRecord(SystemRecordPath(path).c_str(), record) != kSettingsRecordRead) {
    record.InitRecord();
  }
}

bool WriteSystemRecord(const char16_t* path, const shared::ScriptValue& record) {
  return WriteSettingsRecord(SystemRecordPath(path).c_str(), record);
}

int32_t OpenSystemMacroFile(const shared::CScriptString& path) {
  // The file is only tested for opening. The bits come from HasSystemMacro, and with both macros
  // present the word is 1 | 2 = 3.
  if (!FileOpens(path)) SprRaiseError(SprErrFileNotFound);
  int32_t word = 0;
  if (HasSystemMacro(shared::CScriptString(kAutoExec))) word |= kAutoExecAvailable;
  if (HasSystemMacro(shared::CScriptString(kAutoNew))) word |= kAutoNewAvailable;
  return word;
}

int32_t ReadCommonSetting(const char16_t* path, const char16_t* name) {
  CBxCommonKey key;
  LONG value = 0;
  // The order matters: the value is queried only when the key has opened.
  if (!key.Open(path) || key.QueryValue(nullptr, name, &value) != ERROR_SUCCESS) {
    SprRaiseError(SprErrFileNotFound);
  }
  return value;
}

void SetMessageBoxAutoAnswer(int32_t value) { messageBoxAutoAnswer = value; }
int32_t GetMessageBoxAutoAnswer() { return messageBoxAutoAnswer; }

void SetNamedOneShotTimer(const char16_t* name, int32_t interval) {
  // An empty name means stop: the remembered timer is disabled and forgotten, so a second stop
  // returns at once.
  if (!name || !*name) {
    if (lastOneShotTimer.empty()) return;
    CScriptObjectProxy timer(TimerOfName(lastOneShotTimer.c_str(), false));
    PutTimerMember(timer.Object(), u"Enable", shared::ScriptArg::InitBool(false));
    lastOneShotTimer.clear();
    return;
  }
  CScriptObjectProxy timer(TimerOfName(name, true));
  if (timer.IsNull()) return;
  // The interval goes in before the timer is enabled, so that it starts with the new value.
  PutTimerMember(timer.Object(), u"Interval", shared::ScriptArg::InitLong(interval));
  PutTimerMember(timer.Object(), u"Enable", shared::ScriptArg::InitBool(true));
  // Only one name is kept, so a later stop reaches the timer added last and no earlier one.
  lastOneShotTimer = name;
}

void RealizeToolboxes() {
  CScriptObjectProxy timer(TimerOfName(kToolboxRealizeTimer, false));
  PutTimerMember(timer.Object(), u"Enable", shared::ScriptArg::InitBool(false));
}

HFONT ApplicationLibraryFont() { return ApplicationFontCache().Get(); }

void DropApplicationFontCache() { ApplicationFontCache().Drop(); }

int32_t ShowHelpTopic(int32_t command) {
  ShowCommandHelp(static_cast<uint32_t>(command));
  return 0;
}

void SetCommandNameTable(std::span<const CommandNameEntry> table) { commandNames = table; }

uint32_t CommandIdFromName(const char16_t* name) {
  if (!name) return 0;
  for (const CommandNameEntry& entry : commandNames) {
    // When names repeat, the first entry in table order wins.
    if (SameAsciiName(entry.name, name)) return entry.command;
  }
  return 0;
}

const char16_t* CommandNameOf(uint32_t command) {
  for (const CommandNameEntry& entry : commandNames) {
    // If several names share a command, the first is answered. The pointer is the table's own and
    // lives as long as the table's text.
    if (entry.command == command) return entry.name;
  }
  return nullptr;
}

void RefreshMacroCommandSet(int32_t, int32_t) {}

}  // namespace core
