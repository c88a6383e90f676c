// The host's questions when the application is to end: may it end now
// (DRAV_ONQUERYLOGOFF, the user's session ends), may it unload
// (DRAV_ONQUERYUNLOADAPP: the documents' special modes closed, the exit
// macros run, the start-up history kept). The answer is the root object's
// "CanUnload", which the host reads after the call.
#pragma once

#include <array>
#include <cstdint>

#include "ComponentSettings.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr char16_t kQuitCaption[] = u"Dravik";
inline constexpr char16_t kTransparencyQuitText[] = u"透過編集中はDravikを終了できません。";
inline constexpr UINT kTransparencyQuitStyle = 0x1030;
inline constexpr char16_t kWorkingDialogQuitText[] =
    u"作業中のダイアログがあるためDravikを終了できません。\nDravikに切り替えてダイアログを閉じてく"
    u"ださい。";
inline constexpr UINT kWorkingDialogQuitStyle = 0x10;
inline constexpr char16_t kMacroEditingQuitText[] = u"マクロ編集中は終了できません。";
inline constexpr UINT kMacroEditingQuitStyle = 0x30;
inline constexpr char16_t kUnsavedQuitText[] =
    u"すべての図面の内容を保存せずに終了します。よろしいですか？";
inline constexpr UINT kUnsavedQuitStyle = 0x134;
// The refusal of an unload a macro asked for while a window edits a
// reference figure.
inline constexpr uint32_t kReferenceEditingUnloadRefused = 0x02031189;
// The first-run marker.
inline constexpr char16_t kFirstRunKey[] = u"User\\DravCol\\1.0\\Dialog";
inline constexpr char16_t kFirstRunValue[] = u"FirstFlag";
inline constexpr size_t kStartupHistoryEntries = 9;

void QuitApplication();
void OnQueryUnloadApplication(int32_t closeMode);
// Writes the full names of the open documents (at most nine, head first)
// as the start-up history.
void WriteStartupHistory();
// Saves the hidden-dialog list as record 5019: a block of the length 80
// and the twenty entries as they stand.
void SaveHiddenDialogIds(const std::array<int32_t, kHiddenDialogIdCount>& ids);

// Natives.
void DravOnQueryLogoff(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravOnQueryUnloadApp(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
