// The four macro file assignments of the application (menu, key, toolbox
// and system macro file), kept in the settings record "\General\File",
// the default path of the system macro file, and the macro side of the
// application's unload.
#pragma once

#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr char16_t kMacroFileRecord[] = u"\\General\\File";
inline constexpr char16_t kFileGroupSelectionPath[] = u"Common\\SETUP\\FileGroupSelection";
inline constexpr char16_t kFileGroupSelectionValue[] = u"11358";
inline constexpr char16_t kMacroFileFolderValue[] = u"Dravik11Macro";
inline constexpr char16_t kSampleSystemMacroFile[] = u"DR11_SMP.MCR";
inline constexpr char16_t kStockSystemMacroFile[] = u"DR11_STK.MCR";
// The work place's settings that reset its delegates and hooks at unload.
inline constexpr char16_t kResetDelegatesAndHooks[] = u"[Delegate]\nCount = 0\n[Hook]\nCount = 0";

struct MacroAssignments {
  shared::CScriptString menu;
  shared::CScriptString key;
  shared::CScriptString toolBox;
  shared::CScriptString systemMacro;
};

// The cached assignments (read from the record on the first use).
MacroAssignments GetMacroAssignments();
void SetMacroAssignments(const MacroAssignments& assignments);
// The system macro file: the stored path, or the default of the file group
// (stored on the way).
void GetSystemMacroFilePath(shared::CScriptString& path);
// Writes the cached assignments as the record "\General\File" and frees the
// cache; nothing when the cache was never made.
void SaveMacroAssignments();

// Set by the first UnloadMacroHosting and never cleared.
bool IsTerminating();
// The macro side of the application's unload; runs once.
void UnloadMacroHosting();

// DRAV_ONUNLOADAPP, the host's last call as the application unloads: the
// argument is ignored, the result left unchanged.
void DravOnUnloadApp(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
