/*
 * Bridges the core and an outside macro editor reached through COM. A single manager, made on
 * first demand, creates the edit manager object and attaches a HostPart to it: requests from the
 * core and from the natives go out through EnsuredOutside(), while the editor calls back in
 * through HostPart. The manager can exist without an edit manager when COM cannot supply one, so
 * some callers tell two cases apart: no manager, and a manager with nothing to forward to. Natives
 * hold object arguments in ObjectArg and answer objects through SetObjectResult, which uses up the
 * reference it is given.
 */
#include "MacroEditorManager.h"

#include <exception>
#include <memory>

#include "../commands/GrayoutModes.h"
#include "../maclib/SetupFolders.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "TimedMacros.h"
#include "com/ComApi.h"

namespace core {

namespace {

using shared::ScriptArg;

// The slot stays empty while the manager's constructor runs, and reset() empties it before the
// destructor runs, so Outside() answers null to a callback that arrives during Attach or Detach.
std::unique_ptr<CDravMacroEditorManager>& ManagerSlot() {
  static std::unique_ptr<CDravMacroEditorManager> manager;
  return manager;
}

// Does not make the manager, which suits callers that need only an editor already there. The
// pointer is borrowed; the manager holds the reference.
outside::IMacroEditManager* Outside() {
  CDravMacroEditorManager* manager = ManagerSlot().get();
  return manager ? manager->EditManager() : nullptr;
}

// The outside manager once the manager is made; null when either is
// missing.
outside::IMacroEditManager* EnsuredOutside() {
  EnsureMacroEditorManager();
  return Outside();
}

// An object argument (AddRef'd, released by the holder) or null.
struct ObjectArg {
  // An index past the frame's count gives null, so a native may be called with fewer arguments
  // than it reads.
  ObjectArg(const shared::ArgFrame* frame, uint32_t i)
      : object(i < frame->count ? ObjectArgument(frame, i) : nullptr) {}
  ~ObjectArg() {
    if (object) object->Release();
  }
  // A copy would release the same reference twice.
  ObjectArg(const ObjectArg&) = delete;
  ObjectArg& operator=(const ObjectArg&) = delete;
  IScriptObject* object;
};

int32_t LongArg(const shared::ArgFrame* frame, uint32_t i) {
  return i < frame->count ? frame->GetLongArg(i) : 0;
}

// Returns its own copy, since the CScriptString that the text was read into ends with this
// function.
std::u16string TextArg(const shared::ArgFrame* frame, uint32_t i) {
  if (i >= frame->count) return u"";
  shared::CScriptString text;
  frame->GetStringArg(i, text);
  return std::u16string(text.View());
}

// An object answer: Empty when there is no usable object.
void SetObjectResult(shared::ScriptValue* result, IUnknown* object) {
  // Takes over the caller's reference: object is released here whether or not it offers
  // IScriptObject, so callers must not use it afterwards.
  IScriptObject* script = nullptr;
  if (object) {
    object->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&script));
    object->Release();
  }
  // The reference gained from QueryInterface is given back once the value is made. A value that
  // fails the validity test is cleared, and the answer falls through to Empty.
  if (script) {
    shared::MakeObjectValue(*result, script, 1);
    script->Release();
    if (SprValueIsValidRef(result)) return;
    result->Clear();
  }
  result->SetEmpty();
}

bool CustomiseToolboxDialogOpen() {
  CScriptObjectProxy dialogs(TryGetGlobalObject(u"Dialogs"));
  CScriptObjectProxy dialog(TryCallForObject(dialogs.Object(), u"Item",
                                             ScriptArg::InitWideString(kCustomiseToolboxDialog)));
  return !dialog.IsNull();
}

void AppendSetupPath(const char16_t* folderValue, const char16_t* file, shared::ScriptValue& out) {
  shared::CScriptString folder;
  GetCommonSetupFolder(folderValue, folder);
  std::u16string path(folder.View());
  if (!path.empty() && path.back() != u'\\') path += u'\\';
  path += file;
  out.InitFromScriptString(shared::CScriptString(path.c_str()));
}

void SetRecordMember(shared::ScriptValue& record, const char16_t* key, const ScriptArg& value) {
  const ScriptArg name = ScriptArg::InitWideString(key);
  const ScriptArg* keys[] = {&name};
  TrySetRecordMember(&record, value, 1, keys);
}

// The application information record, members in their order.
void FillAppInformation(shared::ScriptValue& result) {
  result.Clear();
  result.InitRecord();
  SetRecordMember(result, u"AppID", ScriptArg::InitLong(kApplicationInformationId));
  SetRecordMember(result, u"OldStyleMacroCaption", ScriptArg::InitWideString(u"Dravik９のﾏｸﾛ"));
  shared::OwnedScriptValue path;
  AppendSetupPath(u"Bwlib32", u"bwmdlg.tlb", path);
  shared::CScriptString text;
  path.ToScriptString(text);
  SetRecordMember(result, u"FormTlb", ScriptArg::InitString(text));
  shared::OwnedScriptValue templatePath;
  AppendSetupPath(u"Dravik11Macro", u"D11mtmpl.mpj", templatePath);
  templatePath.ToScriptString(text);
  SetRecordMember(result, u"TemplatePath", ScriptArg::InitString(text));
  SetRecordMember(result, u"SMFC", ScriptArg::InitMissing());
  SetRecordMember(result, u"SMFCFileName", ScriptArg::InitMissing());
}

}  // namespace

// The callback interface the outside editor calls.
class CDravMacroEditorManager::HostPart final : public outside::IMacroEditorHost {
 public:
  // Serves IUnknown and the host interface only. Success counts no reference, since AddRef and
  // Release keep no count.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != outside::kMacroEditorHostIid) return E_NOINTERFACE;
    *object = static_cast<outside::IMacroEditorHost*>(this);
    return S_OK;
  }
  // The part lives as long as its manager.
  ULONG AddRef() override { return 2; }
  // Returns a constant and deletes nothing: the manager's destructor deletes the part, so the
  // editor's releases cannot end it early.
  ULONG Release() override { return 1; }

  IUnknown* GetSystemMacros() override {
    CScriptObjectProxy root(TryGetRootObject());
    return TryReadObject(root.Object(), u"SystemMacros");
  }
  IUnknown* GetDocumentMacros() override {
    CScriptObjectProxy root(TryGetRootObject());
    CScriptObjectProxy documents(TryReadObject(root.Object(), u"Documents"));
    CScriptObjectProxy current(TryReadObject(documents.Object(), u"Current"));
    return TryReadObject(current.Object(), u"DocumentMacros");
  }
  // Runs the macro through the library and answers its result as a number. A null macro, or one
  // without IScriptObject, is passed as the Nothing object.
  LONG RunMacro(IUnknown* macro) override {
    IScriptObject* script = ScriptOf(macro);
    shared::OwnedScriptValue result;
    RunLibraryFunction(
        u"MACLIB_RunMacroObject",
        {ScriptArg::InitObject(script ? script : SprNothingObject), ScriptArg::InitLong(1)},
        &result);
    if (script) script->Release();
    return result.ToLong();
  }
  // Set on each start notice, while NotifyEditEnd resets it only when no macro application is
  // left: a count of 1 keeps the mode, a count of 0 ends it.
  void NotifyStartEdit(IUnknown*) override { SetGrayoutMode(kMacroEditingGrayoutMode); }
  // Without an outside manager there is nothing to count, so the mode is reset as well; otherwise
  // it would stay on.
  void NotifyEditEnd(IUnknown*) override {
    outside::IMacroEditManager* outsideManager = Outside();
    if (!outsideManager || outsideManager->CountMacroApps() == 0) {
      ResetGrayoutMode(kMacroEditingGrayoutMode);
    }
  }
  // Brings the application forward before handing over the debug request. Only a minimised window
  // gets its state changed, so a maximised one stays as it is.
  void PostDebug(IUnknown* macro) override {
    CScriptObjectProxy application(TryGetGlobalObject(u"Application"));
    constexpr int32_t kMinimised = 2;
    if (TryReadLong(application.Object(), u"WindowState").value_or(0) == kMinimised) {
      TryPutLong(application.Object(), u"WindowState", 0);
    }
    TryPutBoolean(application.Object(), u"Active", true);
    IScriptObject* script = ScriptOf(macro);
    PostDebugRequest(kDebugMacroRequest, script);
    if (script) script->Release();
  }
  // Writes the refusal text only when a macro may not run; otherwise the caller's value stays as
  // it was. A null text asks for the answer alone.
  BOOL CanRunMacro(SprValue* text) override {
    std::u16string refusals;
    // The core:: is needed: inside this class the plain name means this member, not the free
    // function.
    const BOOL runnable = core::CanRunMacro(refusals);
    if (text && !runnable) {
      auto* value = static_cast<shared::ScriptValue*>(text);
      value->Clear();
      value->InitFromScriptString(shared::CScriptString(refusals.c_str()));
    }
    return runnable;
  }
  IUnknown* GetMacroFrame(IUnknown* object) override {
    IScriptObject* script = ScriptOf(object);
    // The proxy takes over ScriptOf's reference, so there is no Release here as there is in
    // RunMacro.
    CScriptObjectProxy held(script);
    CScriptObjectProxy project(TryReadObject(script, u"PROJECT"));
    return TryCallForObject(project.Object(), u"GetMacroFrame", ScriptArg::InitWideString(u"Main"));
  }
  void GetAppInformation(SprValue* value) override {
    if (value) FillAppInformation(*static_cast<shared::ScriptValue*>(value));
  }

 private:
  // Answers a new reference that the caller must release, or null for a null object or one without
  // IScriptObject.
  static IScriptObject* ScriptOf(IUnknown* object) {
    IScriptObject* script = nullptr;
    if (object) object->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&script));
    return script;
  }
};

// Failing to find or create the edit manager does not throw: the manager then exists with a null
// editManager_. Since the slot is filled, EnsureMacroEditorManager answers TRUE and does not try
// again until DestroyMacroEditorManager has emptied it.
CDravMacroEditorManager::CDravMacroEditorManager() : host_(new HostPart) {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(outside::kMacroEditManagerProgId, &clsid))) return;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, outside::kMacroEditManagerIid,
                              reinterpret_cast<void**>(&editManager_)))) {
    editManager_ = nullptr;
    return;
  }
  editManager_->Attach(host_);
}

// Detach must come before the deletion of host_, or the editor would be left with a pointer to a
// deleted part.
CDravMacroEditorManager::~CDravMacroEditorManager() {
  if (editManager_) {
    editManager_->Detach();
    editManager_->Release();
  }
  delete host_;
}

outside::IMacroEditorHost* CDravMacroEditorManager::Host() { return host_; }

BOOL EnsureMacroEditorManager() {
  if (ManagerSlot()) return TRUE;
  // When the constructor throws, the slot is not assigned and stays empty, so the next call tries
  // again.
  try {
    ManagerSlot() = std::make_unique<CDravMacroEditorManager>();
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return FALSE;
  }
  return TRUE;
}

CDravMacroEditorManager* MacroEditorManager() { return ManagerSlot().get(); }

// A later EnsureMacroEditorManager makes a new manager, so a native called after this can bring
// the editor back.
void DestroyMacroEditorManager() { ManagerSlot().reset(); }

// With no editor nothing can object to closing, so the answer is TRUE; the next two queries do the
// same.
BOOL QueryCloseMacroApps() {
  outside::IMacroEditManager* m = EnsuredOutside();
  return m ? m->QueryCloseMacroApps() : TRUE;
}
BOOL QueryCloseSystemMacroApps() {
  outside::IMacroEditManager* m = EnsuredOutside();
  return m ? m->QueryCloseSystemMacroApps() : TRUE;
}
BOOL QueryCloseDocumentMacroApps(IScriptObject* doc) {
  outside::IMacroEditManager* m = EnsuredOutside();
  return m ? m->QueryCloseDocumentMacroApps(doc) : TRUE;
}
// The two absences differ: 1 when the manager cannot be made, 0 when it exists without an edit
// manager. The native MeQueryEndSessionMacApps answers 0 in both.
LONG QueryEndSessionMacroApps() {
  if (!EnsureMacroEditorManager()) return 1;
  outside::IMacroEditManager* m = Outside();
  return m ? m->QueryEndSessionMacroApps() : 0;
}
// Without an edit manager the answer tells whether the manager could be made: 1 when it exists
// with nothing to close, 0 when making it failed.
LONG CloseMacroApps() {
  const BOOL made = EnsureMacroEditorManager();
  outside::IMacroEditManager* m = Outside();
  return m ? m->CloseMacroApps() : made;
}
void CloseDocumentMacroApps(IScriptObject* doc) {
  if (outside::IMacroEditManager* m = EnsuredOutside()) m->CloseDocumentMacroApps(doc);
}
LONG IsDocumentMacroAppOpen(IScriptObject* doc) {
  outside::IMacroEditManager* m = EnsuredOutside();
  return m ? m->IsDocumentMacroAppOpen(doc) : 0;
}
void EditMacroAfterDebug(IScriptObject* macro) {
  if (outside::IMacroEditManager* m = Outside()) m->EditMacro(macro, nullptr);
}

BOOL CanRunMacro(std::u16string& text) {
  BOOL runnable = TRUE;
  uint32_t id = 0;
  CBxDialog* working = nullptr;
  // One true condition is enough, and the four share one text, so two of them together still add
  // the refusal once.
  if (FindWorkingDialog(&id, &working) || HasOpenModalDialog() || CustomiseToolboxDialogOpen() ||
      GetMacroEngineHost().commandInProgress != 0) {
    text += kDialogOpenRefusal;
    runnable = FALSE;
  }
  // Not an else: with a dialog open while debugging, both texts are added, one behind the other
  // with no separator.
  if (IsMacroDebuggerProject()) {
    text += kDebuggingRefusal;
    runnable = FALSE;
  }
  return runnable;
}

// Asks the host part, not the edit manager, so it does not depend on an outside editor having been
// made.
void MeGetSysMacs(shared::ArgFrame*, shared::ScriptValue* result) {
  EnsureMacroEditorManager();
  CDravMacroEditorManager* manager = MacroEditorManager();
  SetObjectResult(result, manager ? manager->Host()->GetSystemMacros() : nullptr);
}
void MeGetDocMacs(shared::ArgFrame*, shared::ScriptValue* result) {
  EnsureMacroEditorManager();
  CDravMacroEditorManager* manager = MacroEditorManager();
  SetObjectResult(result, manager ? manager->Host()->GetDocumentMacros() : nullptr);
}
void MePostDebug(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg macro(frame, 0);
  if (EnsureMacroEditorManager()) MacroEditorManager()->Host()->PostDebug(macro.object);
}
void MeNotifyStartEdit(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg macro(frame, 0);
  if (EnsureMacroEditorManager()) MacroEditorManager()->Host()->NotifyStartEdit(macro.object);
}
void MeNotifyEditMac(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg macro(frame, 0);
  if (EnsureMacroEditorManager()) MacroEditorManager()->Host()->NotifyEditEnd(macro.object);
}
void MeChkSyntax(shared::ArgFrame*, shared::ScriptValue* result) { result->SetEmpty(); }
void MeEditMac(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg macro(frame, 0);
  const ObjectArg second(frame, 1);
  if (outside::IMacroEditManager* m = EnsuredOutside()) m->EditMacro(macro.object, second.object);
}
void MeSaveMacAs(shared::ArgFrame* frame, shared::ScriptValue*) {
  const std::u16string name = TextArg(frame, 0);
  const int32_t kind = LongArg(frame, 1);
  const ObjectArg macro(frame, 2);
  if (outside::IMacroEditManager* m = EnsuredOutside()) {
    m->SaveMacroAs(name.c_str(), kind, macro.object);
  }
}
void MeQueryCloseMacApps(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetBoolean(QueryCloseMacroApps() != 0);
}
void MeQueryCloseDocMacApps(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const ObjectArg document(frame, 0);
  result->SetBoolean(QueryCloseDocumentMacroApps(document.object) != 0);
}
void MeQuerySaveDocMacs(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg document(frame, 0);
  if (outside::IMacroEditManager* m = EnsuredOutside()) m->QuerySaveDocumentMacros(document.object);
}
void MeQueryCloseSysMacApps(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetBoolean(QueryCloseSystemMacroApps() != 0);
}
void MeQueryEndSessionMacApps(shared::ArgFrame*, shared::ScriptValue* result) {
  outside::IMacroEditManager* m = EnsuredOutside();
  result->SetLong(m ? m->QueryEndSessionMacroApps() : 0);
}
void MeCloseMacApps(shared::ArgFrame*, shared::ScriptValue*) {
  if (outside::IMacroEditManager* m = EnsuredOutside()) m->CloseMacroApps();
}
void MeCloseDocMacApps(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg document(frame, 0);
  CloseDocumentMacroApps(document.object);
}
void MeRegMacApp(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg application(frame, 0);
  const ObjectArg macro(frame, 1);
  if (outside::IMacroEditManager* m = EnsuredOutside()) {
    m->RegisterMacroApp(application.object, macro.object);
  }
}
// Without an editor nothing was saved, so this and MeSaveDocMacApps answer false, unlike the close
// queries, whose default is true.
void MeSaveMacApps(shared::ArgFrame*, shared::ScriptValue* result) {
  outside::IMacroEditManager* m = EnsuredOutside();
  result->SetBoolean(m && m->SaveMacroApps() != 0);
}
void MeSaveDocMacApps(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const ObjectArg document(frame, 0);
  outside::IMacroEditManager* m = EnsuredOutside();
  result->SetBoolean(m && m->SaveDocumentMacroApps(document.object) != 0);
}
// The default turns round here: without an editor, disposal is allowed.
void MeQueryDisposeDocMacApps(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const ObjectArg document(frame, 0);
  outside::IMacroEditManager* m = EnsuredOutside();
  result->SetBoolean(!m || m->QueryDisposeDocumentMacroApps(document.object) != 0);
}
void MeUnregMacApp(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg application(frame, 0);
  const int32_t kind = LongArg(frame, 1);
  if (outside::IMacroEditManager* m = EnsuredOutside()) {
    m->UnregisterMacroApp(application.object, kind);
  }
}
void MeCountMacApps(shared::ArgFrame*, shared::ScriptValue* result) {
  outside::IMacroEditManager* m = EnsuredOutside();
  result->SetLong(m ? m->CountMacroApps() : 0);
}
void MeDisposeGomiApps(shared::ArgFrame*, shared::ScriptValue*) {
  if (outside::IMacroEditManager* m = EnsuredOutside()) m->DisposeGomiApps();
}
void MeSearchMacApp(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const ObjectArg macro(frame, 0);
  outside::IMacroEditManager* m = EnsuredOutside();
  SetObjectResult(result, m ? m->SearchMacroApp(macro.object) : nullptr);
}
void MeShowSrc(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg macro(frame, 0);
  const int32_t line = LongArg(frame, 1);
  const int32_t column = LongArg(frame, 2);
  if (outside::IMacroEditManager* m = EnsuredOutside()) {
    m->ShowSource(macro.object, line, column, 0, 0);
  }
}
void MeShowSrcByProj(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg project(frame, 0);
  const int32_t line = LongArg(frame, 1);
  const int32_t column = LongArg(frame, 2);
  if (outside::IMacroEditManager* m = EnsuredOutside()) {
    m->ShowSourceByProject(project.object, line, column, 0, 0);
  }
}
void MeGetMacFromProj(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const ObjectArg project(frame, 0);
  outside::IMacroEditManager* m = EnsuredOutside();
  SetObjectResult(result, m ? m->GetMacroFromProject(project.object) : nullptr);
}
// Answers 0 when the manager cannot be made and -1 when it has no outside editor, so the two cases
// stay distinct.
void MeMacKind(shared::ArgFrame* frame, shared::ScriptValue* result) {
  constexpr int32_t kNoEditManagerKind = -1;
  const ObjectArg macro(frame, 0);
  if (!EnsureMacroEditorManager()) {
    result->SetLong(0);
    return;
  }
  outside::IMacroEditManager* m = Outside();
  result->SetLong(m ? m->GetMacroKind(macro.object) : kNoEditManagerKind);
}
void MeExistMacro(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const std::u16string name = TextArg(frame, 0);
  const int32_t kind = LongArg(frame, 1);
  outside::IMacroEditManager* m = EnsuredOutside();
  SetObjectResult(result, m ? m->ExistMacro(name.c_str(), kind) : nullptr);
}
void MeChkReadOnly(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const std::u16string name = TextArg(frame, 0);
  const int32_t kind = LongArg(frame, 1);
  outside::IMacroEditManager* m = EnsuredOutside();
  result->SetBoolean(m && m->CheckReadOnly(name.c_str(), kind) != 0);
}
void MeRunMac(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ObjectArg macro(frame, 0);
  if (EnsureMacroEditorManager()) MacroEditorManager()->Host()->RunMacro(macro.object);
}
// Empty means that a macro may run; otherwise the answer is the refusal text, so callers test for
// Empty, not for a Boolean.
void MeCanRun(shared::ArgFrame*, shared::ScriptValue* result) {
  std::u16string refusals;
  if (CanRunMacro(refusals)) {
    result->SetEmpty();
  } else {
    result->InitFromScriptString(shared::CScriptString(refusals.c_str()));
  }
}
void MeGetAppInformation(shared::ArgFrame*, shared::ScriptValue* result) {
  FillAppInformation(*result);
}

}  // namespace core
