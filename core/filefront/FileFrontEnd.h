// The document file front end as the application's start uses it: opening
// the documents named at start, the documents kept by automatic backup,
// the automatic-backup timers, the start dialog and the start-up history.
//
// Not built yet: waits for the store of documents kept by automatic backup
// (nothing is recovered) and for the start dialog (dialog 332, never
// shown).
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

// Opens each file of a dropped-file list in turn, as a normal open: the
// list's "Count" and its "Item"(1 to Count) texts. A file that cannot be
// opened is reported and the next one tried; an item that is no text is
// skipped.
void OpenDroppedFiles(IScriptObject* files);

// True when the current document is an outside tool's ("xbwBAM") or the
// application runs embedded, or transparency editing is on: the start-up
// history, the recovery and the start dialog leave such starts alone.
bool IsSpecialStart();

// The number of kept documents handled; 0 when nothing was kept.
int32_t RecoverAutoBackupDocuments();

// Disables the timers "INT_AutoBackUp" and "IDL_AutoBackUp"; then, when
// automatic backup is on (first value of the backup options) and the
// application runs neither embedded nor for automation, the timer
// "INT_AutoBackUp" (added when missing) gets the interval of the third
// value in minutes and is enabled. Nothing happens without the run time's
// "Timers"; errors are reported, not raised.
inline constexpr char16_t kIntervalBackupTimer[] = u"INT_AutoBackUp";
inline constexpr char16_t kIdleBackupTimer[] = u"IDL_AutoBackUp";
void StartAutoBackupTimers();

// The handlers of the automatic-backup timers: the backup of the open
// documents at the interval and when idle.
// Not built yet: waits for the store of automatic backups; nothing is
// written.
void RunIntervalAutoBackup();
void RunIdleAutoBackup();

// The callers' older name of DialupDisconnectPrompt (DialupPrompt.h):
// occasion, the prompts' show-check and force, passed on as they are.
void OfferDialupHangup(int32_t occasion, int32_t value, int32_t force);

// The start dialog's answer; 0 when it is not shown.
int32_t RunStartDialog();

// Deletes the values "1" to "PreFileNumber" of the start-up history
// ("Dravik\11.0" below the product's root, "USER\System\Template\History")
// and sets "PreFileNumber" to 0; 1 when the registry work succeeded, 0 for
// a special start or when the key cannot be opened.
inline constexpr char16_t kHistoryProductKey[] = u"Dravik\\11.0";
inline constexpr char16_t kHistorySubKey[] = u"USER\\System\\Template\\History";
inline constexpr char16_t kHistoryCountValue[] = u"PreFileNumber";
int ClearStartupHistory();

// The ProgID of this application's documents.
inline constexpr char16_t kOwnDocumentProgID[] = u"DRAVIK.Document.9";
// TRUE when the file at path is a document of this application: a compound
// file whose root names the class registered for kOwnDocumentProgID. A
// missing path, a file that is no compound file, or a machine where that
// class is not registered answer FALSE.
BOOL IsOwnDocumentFile(const char16_t* path);

}  // namespace core
