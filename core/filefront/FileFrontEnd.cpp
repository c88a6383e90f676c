#include "FileFrontEnd.h"

#include <algorithm>
#include <exception>
#include <string>

#include "../app/ApplicationSettings.h"
#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "../app/ObjectAccessors.h"
#include "../app/RegistryKeys.h"
#include "../app/StartContext.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "com/ComApi.h"
#include "DialupPrompt.h"
#include "DocumentOpenPath.h"
#include "com/OleContainer.h"

namespace core {

namespace {

constexpr int32_t kMillisecondsPerMinute = 60000;
constexpr LONG kHistoryEntries = 9;
constexpr size_t kBackupSwitch = 0;
constexpr size_t kBackupIntervalMinutes = 2;

bool GuardedBoolean(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  return TryGetPropertyByName(object, name, &value) == kCallDone && value.ToBoolean();
}

// The timer of that name in the collection, AddRef'd, or null.
IScriptObject* FindTimer(IScriptObject* timers, const char16_t* name) {
  shared::OwnedScriptValue found;
  const shared::ScriptArg arg = shared::ScriptArg::InitWideString(name);
  const shared::ScriptArg* args[] = {&arg};
  if (TryCallMethodByName(timers, u"Item", &found, 1, args) != kCallDone) return nullptr;
  if (SprTypeOf(found.tag) != kSprTypeObject || !SprValueIsValidRef(&found)) return nullptr;
  found.payload.object->AddRef();
  return found.payload.object;
}

}  // namespace

void OpenDroppedFiles(IScriptObject* files) {
  const int32_t count = TryReadLong(files, u"Count").value_or(0);
  for (int32_t i = 1; i <= count; ++i) {
    shared::OwnedScriptValue item;
    const shared::ScriptArg index = shared::ScriptArg::InitLong(i);
    const shared::ScriptArg* args[] = {&index};
    if (TryCallMethodByName(files, u"Item", &item, 1, args) != kCallDone) continue;
    if (item.Type() != shared::ScriptType::String) continue;
    shared::CScriptString path;
    item.ToScriptString(path);
    OpenDocumentByPath(std::u16string(path.View()), 0, 0, kLoadModeNormal, 0, 0, 0, 0, 0);
  }
}

bool IsSpecialStart() {
  if (IsTransparencyEditing()) return true;
  CDocumentProxy document;
  if (GuardedBoolean(document.Object(), u"xbwBAM")) return true;
  CScriptObjectProxy root(TryGetRootObject());
  return GuardedBoolean(root.Object(), u"RunEmbedded");
}

int32_t RecoverAutoBackupDocuments() { return 0; }

void RunIntervalAutoBackup() {}
void RunIdleAutoBackup() {}

void OfferDialupHangup(int32_t occasion, int32_t value, int32_t force) {
  DialupDisconnectPrompt(occasion, value, force);
}

void StartAutoBackupTimers() {
  try {
    CScriptObjectProxy timers(u"Timers");
    if (timers.IsNull()) return;
    for (const char16_t* name : {kIntervalBackupTimer, kIdleBackupTimer}) {
      CScriptObjectProxy timer(FindTimer(timers.Object(), name));
      if (!timer.IsNull()) PutBooleanMember(timer.Object(), u"Enable", false);
    }
    AutoBackupSettings backup{};
    GetAutoBackupSettings(backup);
    CScriptObjectProxy root(TryGetRootObject());
    if (!backup[kBackupSwitch] || GuardedBoolean(root.Object(), u"RunEmbedded") ||
        GuardedBoolean(root.Object(), u"RunAutomation")) {
      return;
    }
    CScriptObjectProxy timer(FindTimer(timers.Object(), kIntervalBackupTimer));
    IScriptObject* interval = timer.Object();
    CScriptObjectProxy added(
        interval
            ? nullptr
            : CallAdd(timers.Object(), {shared::ScriptArg::InitWideString(kIntervalBackupTimer)}));
    if (!interval) interval = added.Object();
    if (!interval) return;
    PutLongMember(interval, u"Interval", backup[kBackupIntervalMinutes] * kMillisecondsPerMinute);
    PutBooleanMember(interval, u"Enable", true);
  } catch (...) {
    ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                nullptr);
  }
}

int32_t RunStartDialog() { return 0; }

int ClearStartupHistory() {
  if (IsSpecialStart()) return 0;
  CAppRegistryKey key;
  if (key.Open(kHistoryProductKey, kKeyWrite) != S_OK) return 0;
  LONG count = 0;
  key.QueryValue(kHistorySubKey, kHistoryCountValue, &count);
  // The history keeps nine entries; a larger count is not taken at its word.
  for (LONG i = 1; i <= std::min(count, kHistoryEntries); ++i) {
    const std::string digits = std::to_string(i);
    key.DeleteValue(kHistorySubKey, std::u16string(digits.begin(), digits.end()).c_str());
  }
  return key.SetValue(kHistorySubKey, kHistoryCountValue, 0) == ERROR_SUCCESS ? 1 : 0;
}

BOOL IsOwnDocumentFile(const char16_t* path) {
  if (!path || !*path) return FALSE;
  CLSID own{};
  if (FAILED(CLSIDFromProgID(kOwnDocumentProgID, &own))) return FALSE;
  CLSID found{};
  return SUCCEEDED(GetClassFile(path, &found)) && found == own;
}

}  // namespace core
