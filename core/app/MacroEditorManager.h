// The macro editor manager: the one object through which the core and the
// outside macro editor ("BW.MacroEditManager.2") talk. It makes the
// outside edit manager on first use and attaches its own callback
// interface (IMacroEditorHost) to it; the core's requests (query close,
// save, register macro applications, show a macro's source, a macro's
// kind) are forwarded to the outside object, and answer fixed defaults
// when there is none. The same requests are the macros' ME_ natives.
#pragma once

#include <cstdint>
#include <string>

#include "bwpre/ScriptObject.h"
#include "outside/MacroEditManager.h"
#include "shared/ScriptValue.h"

namespace core {

// Entered on every start-edit notice, left when the last macro
// application closes: a macro is being edited.
inline constexpr uint32_t kMacroEditingGrayoutMode = 0x0202008A;
inline constexpr char16_t kDialogOpenRefusal[] = u"ダイアログを開いています。";
inline constexpr char16_t kDebuggingRefusal[] = u"マクロをデバッグ中です。";
inline constexpr int32_t kApplicationInformationId = 0x30000;
inline constexpr char16_t kCustomiseToolboxDialog[] = u"APL_CSTMTBX";

class CDravMacroEditorManager;

// TRUE when the single manager exists or was made now; FALSE when making
// it failed (the error state cleared).
BOOL EnsureMacroEditorManager();
// The manager, or null before EnsureMacroEditorManager made it.
CDravMacroEditorManager* MacroEditorManager();
// Detaches and lets go of the outside edit manager and deletes the
// manager (the library's unload).
void DestroyMacroEditorManager();

// The core-side queries; each makes the manager first. In brackets the
// answer when no manager can be made.
BOOL QueryCloseMacroApps();                            // 1
BOOL QueryCloseSystemMacroApps();                      // 1
BOOL QueryCloseDocumentMacroApps(IScriptObject* doc);  // 1
LONG QueryEndSessionMacroApps();                       // 1
LONG CloseMacroApps();                                 // the making's result
void CloseDocumentMacroApps(IScriptObject* doc);
LONG IsDocumentMacroAppOpen(IScriptObject* doc);  // 0
// After a debug run the macro goes back to its editor (EditMacro with no
// frame), when the manager exists.
void EditMacroAfterDebug(IScriptObject* macro);

// The run test of the editor and of ME_CANRUN: TRUE when a macro may run;
// otherwise text gets each refusal appended (the dialog text first).
BOOL CanRunMacro(std::u16string& text);

class CDravMacroEditorManager {
 public:
  CDravMacroEditorManager();
  ~CDravMacroEditorManager();
  CDravMacroEditorManager(const CDravMacroEditorManager&) = delete;
  CDravMacroEditorManager& operator=(const CDravMacroEditorManager&) = delete;

  // The outside edit manager, or null when it could not be made.
  outside::IMacroEditManager* EditManager() const { return editManager_; }
  outside::IMacroEditorHost* Host();

 private:
  class HostPart;
  outside::IMacroEditManager* editManager_ = nullptr;
  HostPart* host_ = nullptr;
};

// Natives.
void MeGetSysMacs(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeGetDocMacs(shared::ArgFrame* frame, shared::ScriptValue* result);
void MePostDebug(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeNotifyStartEdit(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeNotifyEditMac(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeChkSyntax(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeEditMac(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeSaveMacAs(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeQueryCloseMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeQueryCloseDocMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeQuerySaveDocMacs(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeQueryCloseSysMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeQueryEndSessionMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeCloseMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeCloseDocMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeRegMacApp(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeSaveMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeSaveDocMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeQueryDisposeDocMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeUnregMacApp(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeCountMacApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeDisposeGomiApps(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeSearchMacApp(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeShowSrc(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeShowSrcByProj(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeGetMacFromProj(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeMacKind(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeExistMacro(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeChkReadOnly(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeRunMac(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeCanRun(shared::ArgFrame* frame, shared::ScriptValue* result);
void MeGetAppInformation(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
