#include "AutoBackup.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <string>

#include "../app/ApplicationNatives.h"
#include "../app/ApplicationSettings.h"
#include "../app/CoreErrors.h"
#include "../app/FrameServices.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/ObjectAccessors.h"
#include "../app/ObjectCreation.h"
#include "../app/StatusElements.h"
#include "../maclib/DocumentHelper.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentOpenPath.h"
#include "DocumentSaving.h"
#include "FileFrontEnd.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr int32_t kBackupMillisecondsPerMinute = 60000;
constexpr int32_t kBackupMillisecondsPerSecond = 1000;
// The idle figures of the component's document access object.
constexpr LONG kBackupNotBusyCode = 4;
constexpr LONG kBackupIdleSecondsCode = 5;
constexpr UINT kBackupQuestionButtons = 1;
constexpr int kBackupAnswerYes = 5;
constexpr int kBackupAnswerNo = 6;
// The backup directory's list of this product's backups.
constexpr int32_t kBackupDirectoryListKind = 9;

bool BackupFlag(IScriptObject* object, const char16_t* name) {
  return TryReadBoolean(object, name).value_or(false);
}

// The timer of that name, AddRef'd, or null; the run time's error of a
// missing timer is cleared.
IScriptObject* FindBackupTimer(IScriptObject* timers, const char16_t* name) {
  return TryCallForObject(timers, u"Item", ScriptArg::InitWideString(name));
}

void ReportBackupFailure() {
  ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1, nullptr);
}

void StopBackupTimer(const char16_t* name) {
  try {
    CScriptObjectProxy timers(u"Timers");
    if (timers.IsNull()) return;
    CScriptObjectProxy timer(FindBackupTimer(timers.Object(), name));
    if (timer.IsNull()) return;
    PutBooleanMember(timer.Object(), u"Enable", false);
    CallMethodVarArgs(timers.Object(), u"Remove", {ScriptArg::InitWideString(name)});
  } catch (...) {
    ReportBackupFailure();
  }
}

// Whether the options and the way the application runs allow the backup
// timers.
bool BackupTimersAllowed(const AutoBackupSettings& settings) {
  if (!settings[kAutoBackupField]) return false;
  CScriptObjectProxy root(TryGetRootObject());
  return !BackupFlag(root.Object(), u"RunEmbedded") &&
         TryReadLong(root.Object(), u"RunAutomation").value_or(0) == 0;
}

// Puts the interval into the timer of that name (added when missing) and
// enables it.
void StartBackupTimer(const char16_t* name, int32_t interval) {
  try {
    CScriptObjectProxy timers(u"Timers");
    if (timers.IsNull()) return;
    IScriptObject* found = FindBackupTimer(timers.Object(), name);
    if (!found) {
      CallMethodVarArgs(timers.Object(), u"Add", {ScriptArg::InitWideString(name)});
      found = FindBackupTimer(timers.Object(), name);
    }
    CScriptObjectProxy timer(found);
    if (timer.IsNull()) return;
    PutLongMember(timer.Object(), u"Interval", interval);
    PutBooleanMember(timer.Object(), u"Enable", true);
  } catch (...) {
    ReportBackupFailure();
  }
}

bool NeedsBackup(IScriptObject* document) {
  return !BackupFlag(document, u"xbwBackedUp") && !BackupFlag(document, u"xbwRunEmbedded");
}

// Backs up every document that needs it, asking first when the options
// say so; stops at the first backup that answers a failure.
void BackUpDocuments(const AutoBackupSettings& settings) {
  CScriptObjectProxy documents(u"Documents");
  bool asked = false;
  ForEachItem(documents.Object(), [&](IScriptObject* document) {
    if (!NeedsBackup(document)) return true;
    if (settings[kConfirmBackupField] && !asked) {
      asked = true;
      if (ReportError(kConfirmAutoBackupMessage, kBackupQuestionButtons, nullptr) !=
          kBackupAnswerYes) {
        return false;
      }
    }
    CBusyState busy;
    ShowBusyGuidance(kAutoBackupGuidance);
    shared::OwnedScriptValue written;
    // A document whose backup raised an error (one bound to no file has
    // nowhere to be backed up) must not hold up the backup of the others.
    if (TryCallWith(document, u"SaveBackUp", {}, &written) != kCallDone) return true;
    return written.ToLong() == 0;
  });
}

// The idle figures: the seconds since the user's last operation and
// whether the component is free for a backup; false when they cannot be
// had.
bool ReadBackupIdleFigures(LONG* elapsed, LONG* notBusy) {
  *elapsed = 0;
  *notBusy = 0;
  return SUCCEEDED(DocumentAccessGetByCode(kBackupIdleSecondsCode, elapsed)) &&
         SUCCEEDED(DocumentAccessGetByCode(kBackupNotBusyCode, notBusy));
}

// A stored count of minutes or seconds as a timer's milliseconds: a stored
// value out of range gives no negative or overflowing interval.
int32_t TimerMilliseconds(int64_t count, int64_t unit) {
  return static_cast<int32_t>(std::clamp<int64_t>(count * unit, 0, INT32_MAX));
}

void DeleteBackupFile(const std::u16string& path) {
  if (path.empty()) return;
  CScriptObjectProxy root(TryGetRootObject());
  TryCallWith(root.Object(), u"DeleteFile", {ScriptArg::InitWideString(path.c_str())});
}

// Takes the item out of the list and deletes its file.
void DiscardBackup(IScriptObject* item, IScriptObject* list) {
  const std::u16string path = DocumentText(item, u"FullName");
  TryCallWith(list, u"Release", {ScriptArg::InitObject(item)});
  DeleteBackupFile(path);
}

void MarkRestoredBackupWindow() {
  CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
  shared::CScriptString caption;
  if (!TryReadText(window.Object(), u"Caption", caption)) return;
  const std::u16string marked = std::u16string(caption.View()) + kRestoredBackupCaption;
  TryPutText(window.Object(), u"Caption", marked.c_str());
}

// The starts that leave the backups alone.
bool LeavesBackupsAlone() {
  if (IsSpecialStart()) return true;
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  return BackupFlag(document.Object(), u"xbwRunEmbedded");
}

}  // namespace

void StopIntervalTimer() { StopBackupTimer(kIntervalBackupTimer); }
void StopIdleTimer() { StopBackupTimer(kIdleBackupTimer); }

void StartIntervalTimer() {
  AutoBackupSettings settings{};
  GetAutoBackupSettings(settings);
  if (!BackupTimersAllowed(settings)) return;
  StartBackupTimer(kIntervalBackupTimer,
                   TimerMilliseconds(settings[kBackupIntervalField], kBackupMillisecondsPerMinute));
}

void StartIdleTimer(int32_t elapsed) {
  AutoBackupSettings settings{};
  GetAutoBackupSettings(settings);
  if (!BackupTimersAllowed(settings)) return;
  const int32_t idle = settings[kBackupIdleField];
  StartBackupTimer(kIdleBackupTimer,
                   elapsed <= idle
                       ? TimerMilliseconds(int64_t{idle} - elapsed, kBackupMillisecondsPerSecond)
                       : kBackupMillisecondsPerSecond);
}

void RestartAutoBackup() {
  StopIntervalTimer();
  StopIdleTimer();
  StartIntervalTimer();
}

void OnIntervalTick() {
  CScriptObjectProxy documents(u"Documents");
  const bool allBackedUp = ForEachItem(
      documents.Object(), [](IScriptObject* document) { return !NeedsBackup(document); });
  if (allBackedUp) return;
  StopIntervalTimer();
  OnIdleTick();
}

void OnIdleTick() {
  StopIdleTimer();
  AutoBackupSettings settings{};
  GetAutoBackupSettings(settings);
  LONG elapsed = 0;
  LONG notBusy = 0;
  if (!ReadBackupIdleFigures(&elapsed, &notBusy)) {
    StartIntervalTimer();
    return;
  }
  if (notBusy == 0 || GetAppActivationState() == 0 || IsMouseCaptured()) {
    StartIdleTimer(0);
    return;
  }
  if (elapsed + 1 <= settings[kBackupIdleField]) {
    StartIdleTimer(elapsed);
    return;
  }
  BackUpDocuments(settings);
  StartIntervalTimer();
}

int32_t RecoverBackup(IScriptObject* item, IScriptObject* list) {
  if (!item) return kNoBackupItem;
  const std::u16string path = DocumentText(item, u"FullName");
  std::u16string password;
  // A backup whose password was not given stays where it is: it holds
  // work that exists nowhere else.
  if (AskDocumentPassword(item, &password, 0) != 0) return kBackupPasswordCancelled;
  TryCallWith(list, u"Release", {ScriptArg::InitObject(item)});
  filefront::DocumentRequest request(filefront::DocumentRequest::kOpen);
  request.path = path;
  request.password = password;
  request.mode = kLoadModeNormal;
  request.copy = 1;
  request.noAutoMacros = 1;
  bool loaded = false;
  const uint32_t result = LoadDocument(request, &loaded);
  if (result != 0) return static_cast<int32_t>(result);
  if (!loaded) return static_cast<int32_t>(kLoadCancelledInComponent);
  DeleteBackupFile(path);
  return 0;
}

int32_t RecoverBackups() {
  if (LeavesBackupsAlone()) return 0;
  int32_t counted = 0;
  try {
    CScriptObjectProxy list(CreateObjectByProgID(shared::CScriptString(kBackupDirectoryProgId)));
    if (list.IsNull()) return 0;
    shared::OwnedScriptValue opened;
    CallMethodVarArgs(list.Object(), u"Open",
                      {ScriptArg::InitWideString(kBackupProductKey),
                       ScriptArg::InitLong(kBackupDirectoryListKind), ScriptArg::InitLong(0)},
                      &opened);
    if (!opened.ToBoolean()) return 0;
    int answer = 0;
    while (true) {
      CScriptObjectProxy item(CallObjectMember(list.Object(), u"Get", {}));
      if (item.IsNull()) break;
      if (answer == 0)
        answer = ReportError(kRestoreBackupsMessage, kBackupQuestionButtons, nullptr);
      if (answer == kBackupAnswerNo) {
        DiscardBackup(item.Object(), list.Object());
        continue;
      }
      // Only an explicit no deletes the backups: a closed box keeps them
      // for the next start.
      if (answer != kBackupAnswerYes) break;
      ++counted;
      const int32_t result = RecoverBackup(item.Object(), list.Object());
      if (result == 0) MarkRestoredBackupWindow();
      if (result == kNoBackupItem) break;
      if (result != kBackupPasswordCancelled &&
          result != static_cast<int32_t>(kLoadCancelledInComponent) && result != 0) {
        ReportError(static_cast<uint32_t>(result), 1, nullptr);
      }
    }
    CallMethodVarArgs(list.Object(), u"Close", {});
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
  return counted;
}

}  // namespace core
