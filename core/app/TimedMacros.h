// Timed macros: the table of macros to run at a time of day or at an
// interval (DRAV_SETONTIMEMACRO, DRAV_SETONINTERVALMACRO), the runner the
// one-second timers call, the macro hook object, the debug post and the
// low-resource check.
//
// Each table member is a record with the keys below; the key texts are
// part of the format macros read.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr char16_t kTimedHour[] = u"時";
inline constexpr char16_t kTimedMinute[] = u"分";
inline constexpr char16_t kTimedWindow[] = u"待ち時間";
inline constexpr char16_t kTimedStatus[] = u"Status";
inline constexpr char16_t kTimedKind[] = u"マクロ種別";
inline constexpr char16_t kTimedIntervalHours[] = u"間隔t";
inline constexpr char16_t kTimedIntervalMinutes[] = u"間隔m";
inline constexpr char16_t kTimedNameKind[] = u"種別";
inline constexpr char16_t kTimedName[] = u"マクロ名";

inline constexpr int32_t kIntervalMacro = 1;
inline constexpr int32_t kTimeOfDayMacro = 2;
inline constexpr int32_t kTimedWaiting = 0;
inline constexpr int32_t kTimedDone = 2;
// What the name of an entry is.
inline constexpr int32_t kTimedSystemMacro = 1;
inline constexpr int32_t kTimedStatement = 3;
inline constexpr int32_t kTimedCommand = 10;

inline constexpr char16_t kOnTimeMacroTimer[] = u"OnTimeMacro";
inline constexpr char16_t kOnIntervalMacroTimer[] = u"OnIntervalMacro";
inline constexpr int32_t kTimedMacroTickInterval = 1000;
inline constexpr char16_t kDebugPostTimer[] = u"DebugPost";
inline constexpr char16_t kMaxCheckTimer[] = u"xbwMaxCheckTimer";
inline constexpr int32_t kMaxCheckInterval = 30000;
inline constexpr char16_t kMacroHookProgId[] = u"BW.DravMacroHook.3";

// The low-resource check: thresholds and the texts of its stop box.
inline constexpr int32_t kLowResourcePercent = 15;
inline constexpr uint32_t kLowVirtualMemory = 0x200000;
inline constexpr char16_t kResourceWarningCaption[] = u"Dravik";
inline constexpr char16_t kLowResourceText[] =
    u"システムリソースの容量が少なくなり危険な状態です。\n"
    u"図面を閉じるか他のアプリケーションを終了してください。";
inline constexpr char16_t kLowMemoryText[] =
    u"仮想メモリの容量が残り少なくなり危険な状態です。\n"
    u"図面を閉じるか他のアプリケーションを終了してください。\n"
    u"ハードディスクの不要なファイルを削除してください。";

// Runs the first due timed macro; answers 1 when a run was already busy,
// else 0.
int32_t RunTimedMacros();
// The one-shot debug post: a request run once the caller has returned, by
// the timer "DebugPost" (interval 10), whose "Tag" holds the request kind
// under key 1 and the object under key 2. Kind 1 debugs a macro object
// (inside gray-out mode 0x0202008B, then hands it to the macro editor),
// kind 5 runs the command line's project item.
inline constexpr int32_t kDebugMacroRequest = 1;
inline constexpr int32_t kRunProjectRequest = 5;
void PostDebugRequest(int32_t kind, IScriptObject* target);
void OnDebugPost();
void StartMaxCheckTimer();
void CheckResources();

// The hook object, with a new reference for the caller; null when it
// cannot be made.
IScriptObject* GetMacroHook();
void ReleaseMacroHook();

// Natives.
void DravSetOnTimeMacro(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravSetOnIntervalMacro(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravLoadDravMacTorvin(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravUnloadDravMacTorvin(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravReleaseDravMacTorvin(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
