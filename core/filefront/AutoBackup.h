// Automatic backup: while the user works, changed documents are written to
// their backups without the user's doing, and the backups left by a run
// that ended without closing its documents are offered back at the next
// start.
//
// Two named timers of the run time's "Timers" drive the backup. The
// interval timer "INT_AutoBackUp" notices that some document changed since
// its last backup; the idle timer "IDL_AutoBackUp" then waits until the
// user has stopped operating for the idle seconds of the backup options
// (record 5002) before each changed document's "SaveBackUp" runs. At most
// one of the two runs at a time.
//
// The backups themselves belong to the component (its "SaveBackUp") and to
// the outside backup directory service "BW.BackupDirectory.1", which lists
// the backups of the last run.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

inline constexpr char16_t kIntervalBackupTimer[] = u"INT_AutoBackUp";
inline constexpr char16_t kIdleBackupTimer[] = u"IDL_AutoBackUp";

// The fields of the backup options (AutoBackupSettings), by index.
inline constexpr size_t kBackupOnSaveField = 0;
inline constexpr size_t kAutoBackupField = 1;
inline constexpr size_t kConfirmBackupField = 2;
inline constexpr size_t kBackupIntervalField = 3;  // minutes
inline constexpr size_t kBackupIdleField = 4;      // seconds

// The questions: whether to back up now (field 3 set) and whether to
// restore the backups found at the start. Both take 5 as yes.
inline constexpr uint32_t kConfirmAutoBackupMessage = 0x02030A6A;
inline constexpr uint32_t kRestoreBackupsMessage = 0x02030A69;
inline constexpr char16_t kAutoBackupGuidance[] = u"自動バックアップ中です";
// What the caption of a restored backup's window ends with.
inline constexpr char16_t kRestoredBackupCaption[] = u"（自動ﾊﾞｯｸｱｯﾌﾟされたﾌｧｲﾙ）";
inline constexpr char16_t kBackupDirectoryProgId[] = u"BW.BackupDirectory.1";
inline constexpr char16_t kBackupProductKey[] = u"BW Dravik";

// RecoverBackup's results besides 0 (restored) and the load's error code.
inline constexpr int32_t kBackupPasswordCancelled = 100;
inline constexpr int32_t kNoBackupItem = -1;

// Stops the timer of that name (Enable FALSE, then removed); a missing
// timer or a missing "Timers" stops quietly, any other failure is
// reported.
void StopIntervalTimer();
void StopIdleTimer();
// Start the timer (added when missing) when automatic backup is on and the
// application runs neither embedded nor for automation: the interval timer
// with the interval in minutes, the idle timer with what is left of the
// idle seconds after elapsed seconds of idleness (1 second when none is
// left). Failures are reported.
void StartIntervalTimer();
void StartIdleTimer(int32_t elapsed);
// Both timers stopped, then the interval timer started: at the start and
// after the options changed.
void RestartAutoBackup();

// The ticks of the two timers (the core's timer dispatcher calls them).
// The interval tick hands over to the idle timer once some document that
// is not embedded is not backed up; the idle tick backs up the changed
// documents once the user has been idle long enough, then starts the
// interval timer again.
void OnIntervalTick();
void OnIdleTick();

// Offers the backups of the last run (message 0x02030A69): yes restores
// each as an untitled copy, no (6) deletes them all, and any other answer
// (the box closed) keeps them for the next start. The number of backups
// restored or tried; 0 for a start that leaves backups alone (an outside
// tool's or embedded document, transparency editing) and when there are
// none.
int32_t RecoverBackups();
// Restores one backup item of the directory list as an untitled copy: 0
// restored, kBackupPasswordCancelled, kNoBackupItem, or the load's error
// code (0x02020CE9 when the user cancelled inside the component). The
// backup file is deleted only after it was restored, so a backup that did
// not open stays for the next start.
int32_t RecoverBackup(IScriptObject* item, IScriptObject* list);

}  // namespace core
