/*
 * Prepares the application for macro runs and puts it back afterwards. One MacroEngineHost holds
 * the library objects and the state of the run; EnsureMacroExecLibrary creates the executing
 * library and gives it the names of its callbacks. DravCbBeforeRunMacro records the run level and
 * loads the libraries into the run's context, and DravCbAfterRunMacro unloads them. Only level 1
 * passes through BeginOutermostMacroRun and EndOutermostMacroRun, so nested runs do not set up or
 * undo the application's state again. ReleaseMacroEngineObjects lets go of the objects and returns
 * the state to its start.
 */
#include "MacroEngineHost.h"

#include <algorithm>
#include <exception>
#include <string>

#include "../commands/CommandLayer.h"
#include "../commands/DocumentCommands.h"
#include "../commands/GrayoutModes.h"
#include "../commands/ToggleCommandChecks.h"
#include "../filefront/AutoBackup.h"
#include "../framework/BxDialog.h"
#include "../maclib/AppLibraryState.h"
#include "../maclib/SetupFolders.h"
#include "../maclib/SystemServices.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "ApplicationStartup.h"
#include "AutoMacros.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "EditModeStatus.h"
#include "EditModeTable.h"
#include "FrameServices.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "InputEvents.h"
#include "MacroCalls.h"
#include "MacroCommandLine.h"
#include "MacroEditorManager.h"
#include "MacroVisor.h"
#include "ModalState.h"
#include "ObjectAccessors.h"
#include "ObjectCreation.h"
#include "OldMacroLibrary.h"
#include "StartContext.h"
#include "StatusElements.h"
#include "SystemHelpers.h"
#include "SystemMacroStore.h"

namespace core {

namespace {

using shared::ScriptArg;

int32_t autoQuitPhase = 0;
int visorDialogShown = 0;
// The root's "IsStationaryManager" for the first auto macro, read once.
int stationaryManager = -1;

constexpr char16_t kMacroLibraryLoadName[] = u"Maclib";
constexpr char16_t kStandardProjectFile[] = u"BWprStd.mpj";
constexpr char16_t kMakerLibraryFolder[] = u"Bwlib32";
constexpr char16_t kDialogFormsTypeLibrary[] = u"bwmdlg.tlb";
constexpr char16_t kCommandLineHookLibrary[] = u"DravMacTorvin";
constexpr int32_t kReferencePaletteDialog = 209;
// The gray-out status of a command that may not run.
constexpr int kCommandGreyedOut = 0;

// The debugger callback's codes.
enum DebuggerCode : int32_t {
  kDebuggerAttached = 0,
  kDebuggerDetached = 1,
  kDebuggerOpenVisor = 2,
  kDebuggerTypeLibrary = 3,
};

// The argument of "TemporaryChangeCurrent" that makes the project current.
constexpr int32_t kTemporaryCurrentMode = 0;

ScriptArg ObjectArg(IScriptObject* object) {
  return ScriptArg::InitObject(object ? object : SprNothingObject);
}

// The live object a value holds, AddRef'd, or null.
IScriptObject* LiveObjectOf(const shared::ScriptValue& value) {
  // The type test comes first, since payload.object has a meaning only for an object value. The
  // AddRef lets the object outlive the value it was found in, as GetSystemMacrosObject needs.
  if (SprTypeOf(value.tag) != kSprTypeObject || !SprValueIsValidRef(&value)) return nullptr;
  IScriptObject* object = value.payload.object;
  object->AddRef();
  return object;
}

// A collection's default member called with a name; AddRef'd or null,
// errors swallowed.
IScriptObject* TryNamedElement(IScriptObject* collection, const char16_t* name) {
  if (!collection) return nullptr;
  try {
    return CallDefaultMember(collection, ScriptArg::InitWideString(name));
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return nullptr;
  }
}

IScriptObject* ApplicationProject() {
  CScriptObjectProxy projects(TryGetGlobalObject(u"Projects"));
  return TryNamedElement(projects.Object(), kApplicationProject);
}

// The library calls the natives back by name, so these names must match those the natives are
// registered under. Runs from EnsureMacroExecLibrary while the application project is temporarily
// current.
void SetMacroLibraryOptions() {
  MacroEngineHost& host = GetMacroEngineHost();
  RunLibraryFunction(u"MACLIB_EntryFuncName_BeforeRun",
                     {ScriptArg::InitWideString(u"DRAV_CB_BeforeRunMacro")});
  RunLibraryFunction(u"MACLIB_EntryFuncName_AfterRun",
                     {ScriptArg::InitWideString(u"DRAV_CB_AfterRunMacro")});
  RunLibraryFunction(u"MACLIB_EntryFuncName_BeforeShowErrMsgBox",
                     {ScriptArg::InitWideString(u"DRAV_CB_BeforeShowErrorMsgBox")});
  RunLibraryFunction(u"MACLIB_EntryFuncName_Interrupted",
                     {ScriptArg::InitWideString(u"DRAV_CB_OnMacroInterrupted")});
  RunLibraryFunction(u"MACLIB_SetDocNameType", {ScriptArg::InitLong(2)});
  // The same number as kApplicationInformationId, which the macro editor gets as AppID.
  RunLibraryFunction(u"MACLIB_SetApplicationID", {ScriptArg::InitLong(0x30000)});
  RunLibraryFunction(u"MACLIB_SetContextHelp", {ScriptArg::InitBool(false)});
  RunLibraryFunction(u"MACLIB_SetHelpFileName", {ScriptArg::InitWideString(u"Dravik11"),
                                                 ScriptArg::InitWideString(u"Dravik11.hlp")});
  if (!host.openDialogs) {
    host.openDialogs = CreateObjectByProgID(shared::CScriptString(kMacroOpenDialogsProgId));
  }
  RunLibraryFunction(u"MACLIB_SetBwMacrosKind", {ScriptArg::InitLong(2)});
  RunLibraryFunction(u"MACLIB_SetMacedVersion", {ScriptArg::InitLong(2)});
}

// One macro library: the name it is loaded under, the ProgID it is created from, and the host
// field that owns it. Creation, loading, unloading and release all loop over kMacroLibraries, so a
// new row is covered by all four.
struct LibrarySlot {
  const char16_t* loadName;
  const char16_t* progId;
  IScriptObject* MacroEngineHost::*field;
};
constexpr LibrarySlot kMacroLibraries[] = {
    {u"STDLIB", kStandardFunctionProgId, &MacroEngineHost::standardFunctions},
    {u"Bwprstd", kOldStyleFunctionProgId, &MacroEngineHost::oldStyleFunctions},
    {u"AppFunc", kAppStandardFunctionProgId, &MacroEngineHost::appStandardFunctions},
    {u"DravMac", kDravMacroProgId, &MacroEngineHost::dravMacroLibrary},
};

// The old-style library comes with the standard macro project, opened from
// the maker's library folder.
void OpenStandardMacroProject() {
  shared::CScriptString folder;
  GetInstallFolderPath(shared::CScriptString(kMakerLibraryFolder), folder);
  const std::u16string path = std::u16string(folder.View()) + kStandardProjectFile;
  CScriptObjectProxy projects(TryGetGlobalObject(u"Projects"));
  TryCallWith(projects.Object(), u"Open",
              {ScriptArg::InitWideString(path.c_str()), ScriptArg::InitLong(1)});
}

// Fills only the empty fields, so it may be called before each use; a library that could not be
// created is tried again at the next call. The standard project is opened only when the old-style
// object is newly made, not once per run.
void CreateMacroLibraries() {
  MacroEngineHost& host = GetMacroEngineHost();
  for (const LibrarySlot& slot : kMacroLibraries) {
    IScriptObject*& library = host.*slot.field;
    if (library) continue;
    library = CreateObjectByProgID(shared::CScriptString(slot.progId));
    if (library && slot.field == &MacroEngineHost::oldStyleFunctions) OpenStandardMacroProject();
  }
}

bool CommandLineRunning() { return GetMacroEngineHost().commandLineRunning != 0; }

IScriptObject* ApplicationWorkPlace() {
  CScriptObjectProxy root(TryGetRootObject());
  return root.GetObjectProperty(u"WorkPlace");
}

IScriptObject* CurrentSystemProject() {
  CScriptObjectProxy projects(TryGetGlobalObject(u"Projects"));
  return projects.GetObjectProperty(u"SystemCurrent");
}

void PutRedrawReferPalette(bool on) {
  CScriptObjectProxy setup(GetObjectByPath(u"Document.EditSetup"));
  TryPutWith(setup.Object(), u"RedrawReferPalette", ScriptArg::InitBool(on));
}

bool ReadRedrawReferPalette() {
  CScriptObjectProxy setup(GetObjectByPath(u"Document.EditSetup"));
  shared::OwnedScriptValue value;
  return TryGetPropertyByName(setup.Object(), u"RedrawReferPalette", &value) == kCallDone &&
         value.ToBoolean();
}

void PutDocumentsUpdating(IScriptObject* documents, int32_t value) {
  TryPutWith(documents, u"xbwUpdating", ScriptArg::InitLong(value));
}

// Calls "xbwFinishExecMacro" of every open document, errors swallowed.
void FinishMacroInDocuments() {
  CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
  const int32_t count = OpenDocumentCount();
  for (int32_t i = 1; i <= count; ++i) {
    CScriptObjectProxy document(TryCollectionItem(documents.Object(), i));
    TryCallWith(document.Object(), u"xbwFinishExecMacro", {});
  }
}

void InvalidateReferencePalette() {
  CBxDialog* palette = FindDialogWindow(kReferencePaletteDialog);
  // The handle is tested because InvalidateRect with a null handle invalidates all windows, not
  // just the palette.
  if (palette && palette->GetSafeHwnd()) InvalidateRect(palette->GetSafeHwnd(), nullptr, TRUE);
}

// "Script" of the element of that name in the application project's
// "Elements", handed to the work place's "LoadSettings".
void LoadDebuggerSettings(const char16_t* name) {
  CScriptObjectProxy project(ApplicationProject());
  CScriptObjectProxy elements(project.GetObjectProperty(u"Elements"));
  CScriptObjectProxy element(TryNamedElement(elements.Object(), name));
  shared::CScriptString script;
  if (!TryReadText(element.Object(), u"Script", script)) return;
  CScriptObjectProxy workPlace(ApplicationWorkPlace());
  TryCallWith(workPlace.Object(), u"LoadSettings", {ScriptArg::InitWideString(script.Text())});
}

// Places the parent of every floating control window topmost, without
// moving, sizing or activating it.
void RaiseFloatingWindows() {
  constexpr UINT kTopmostInPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
  CScriptCollectionProxy windows(TryGetGlobalObject(u"FloatingWindows"));
  while (IScriptObject* next = windows.Next()) {
    CScriptObjectProxy window(next);
    CScriptObjectProxy controls(window.GetObjectProperty(u"Controls"));
    CScriptObjectProxy first(TryCollectionItem(controls.Object(), 1));
    CScriptObjectProxy control(first.GetObjectProperty(u"Control"));
    shared::OwnedScriptValue handle;
    // A control whose window handle cannot be read is skipped, and the loop goes on with the next
    // floating window.
    if (TryGetPropertyByName(control.Object(), u"hWnd", &handle) != kCallDone) continue;
    const HWND parent = GetParent(reinterpret_cast<HWND>(static_cast<uintptr_t>(handle.ToLong())));
    if (parent) SetWindowPos(parent, HWND_TOPMOST, 0, 0, 0, 0, kTopmostInPlace);
  }
}

// The check marks of the toggle commands for the current window. A window
// that cannot answer (no current pane, a missing setup) leaves the marks
// as they are: the end of the macro still puts the guidance back.
void RefreshCurrentWindowChecks() {
  try {
    CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
    UpdateToggleCommandChecks(window.Object(), 0);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

}  // namespace

MacroEngineHost& GetMacroEngineHost() {
  static MacroEngineHost host;
  return host;
}

// Keeps what the change returned in holder_ until the destructor releases it. The object must
// therefore be a named local that outlives the calls needing the application project; a bare
// temporary would end at once.
TemporaryCurrentProject::TemporaryCurrentProject() {
  const CMacroProjectProxy project(ApplicationProject());
  holder_ = project.TryTemporaryChangeCurrent(kTemporaryCurrentMode);
}

TemporaryCurrentProject::~TemporaryCurrentProject() { shared::ReleaseHeldInterface(holder_); }

// Answers 1 when the library is ready and 0 when the application project could not be made
// current. execLibraryReady is set only at the end, so after a failure the next call starts again
// with a new object.
int EnsureMacroExecLibrary() {
  MacroEngineHost& host = GetMacroEngineHost();
  if (host.execLibraryReady) return 1;
  // Drops the object left by an earlier failed attempt; otherwise the assignment below would lose
  // its reference.
  shared::ReleaseHeldInterface(host.execLibrary);
  host.execLibrary = CreateObjectByProgID(shared::CScriptString(kMacroExecLibraryProgId));
  {
    // The library is loaded into the project before the first MACLIB_ call, and the inner block
    // ends the project proxy before the temporary change begins.
    const CMacroProjectProxy project(ApplicationProject());
    project.TryLoadObject(kMacroLibraryLoadName, host.execLibrary);
  }
  const TemporaryCurrentProject current;
  if (!current.Made()) return 0;
  SetMacroLibraryOptions();
  shared::CScriptString path;
  GetSystemMacroFilePath(path);
  RunLibraryFunction(u"MACLIB_SetMacroFileName",
                     {ScriptArg::InitWideString(path.Text()), ScriptArg::InitBool(true)});
  TryCallWith(GetMacrosManage(), u"XBWSETRUNMETHOD",
              {ObjectArg(host.execLibrary), ScriptArg::InitWideString(u"MACLIB_RUNPROJECTOBJECT")});
  host.execLibraryReady = 1;
  return 1;
}

// The pointer is borrowed: the host keeps the reference, so callers must not release it. A failed
// creation is tried again at the next call.
IScriptObject* GetMacrosManage() {
  MacroEngineHost& host = GetMacroEngineHost();
  if (!host.macrosManage) {
    host.macrosManage = CreateObjectByProgID(shared::CScriptString(kMacrosManageProgId));
  }
  return host.macrosManage;
}

void LoadMacroLibraries(IScriptObject* context) {
  MacroEngineHost& host = GetMacroEngineHost();
  // A command-line run at level 1 gets no libraries here; a run nested in it, at level 2, does.
  if (CommandLineRunning() && host.runLevel <= 1) return;
  LoadMacroLibrariesInto(context);
  // Lets the next attach of the debugger raise the floating windows once more.
  host.debuggerWindowsRaised = 0;
}

void LoadMacroLibrariesInto(IScriptObject* context) {
  MacroEngineHost& host = GetMacroEngineHost();
  CreateMacroLibraries();
  for (const LibrarySlot& slot : kMacroLibraries) {
    TryCallWith(context, u"LoadObject",
                {ScriptArg::InitWideString(slot.loadName), ObjectArg(host.*slot.field)});
  }
}

// Undoes LoadMacroLibrariesInto by the same load names. The host keeps its objects, so the next
// run can load them again without creating them.
void UnloadMacroLibraries(IScriptObject* context) {
  for (const LibrarySlot& slot : kMacroLibraries) {
    TryCallWith(context, u"UnloadLibrary", {ScriptArg::InitWideString(slot.loadName)});
  }
  if (CommandLineRunning()) {
    TryCallWith(context, u"UnloadLibrary", {ScriptArg::InitWideString(kCommandLineHookLibrary)});
  }
}

// Notes the command of the current edit mode so that EndOutermostMacroRun can run it again. On a
// command-line run, an unreadable mode or a command listed in kUnrememberedCommands,
// pendingCommand stays as it was.
void RememberEditModeCommand() {
  if (CommandLineRunning()) return;
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  shared::OwnedScriptValue mode;
  if (TryCallWith(document.Object(), u"GetEditMode", {}, &mode) != kCallDone) return;
  const int32_t command = CommandForEditMode(mode.ToLong());
  if (std::ranges::find(kUnrememberedCommands, command) != std::end(kUnrememberedCommands)) return;
  GetMacroEngineHost().pendingCommand = command;
}

// Several steps have their counterpart in EndOutermostMacroRun, such as the modal state, the
// gray-out mode and the queue mode, so a step added here may need one there too.
void BeginOutermostMacroRun() {
  MacroEngineHost& host = GetMacroEngineHost();
  ShowStatusText(u"ComHistory", u"");
  BeginModalState();
  SetGrayoutMode(kMacroRunGrayoutMode);
  // A kind set beforehand is kept; 0 becomes 1, and the end of the run sets it back to 0.
  if (host.runKind == 0) host.runKind = 1;
  DocumentAccessSetByCode(kMacroRunKindCode, &host.runKind);
  if (OpenDocumentCount() > 0) {
    RememberEditModeCommand();
    PutRedrawReferPalette(true);
  }
  SetMessageBoxAutoAnswer(0);
  {
    CScriptObjectProxy systemProject(CurrentSystemProject());
    TryCallWith(host.dravMacroLibrary, u"DM8_Initialize",
                {ObjectArg(host.oldStyleFunctions), ObjectArg(systemProject.Object())});
  }
  TryCallWith(host.oldStyleFunctions, u"STD_Initialize", {});
  host.debuggerActive = 0;
  SetQueueMode(true);
  CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
  PutDocumentsUpdating(documents.Object(), 1);
}

// The order matters: the gray-out modes and the modal state end first, so that the remembered
// command is judged without them, and the guidance text is put back last.
void EndOutermostMacroRun() {
  MacroEngineHost& host = GetMacroEngineHost();
  ResetGrayoutMode(kMacroRunGrayoutMode);
  ResetGrayoutMode(kMacroRunSecondGrayoutMode);
  // The debugger's detach notice does not reset this mode, so it is ended here for a run that was
  // debugged.
  ResetGrayoutMode(kDebuggerGrayoutMode);
  EndModalState();
  if (OpenDocumentCount() > 0) {
    CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
    TryPutWith(document.Object(), u"AngleUnit", ScriptArg::InitLong(1));
  }
  {
    CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
    // Only a value read as 0 is put back to 1; one that cannot be read does not compare equal to 0
    // and is left alone.
    if (TryReadLong(documents.Object(), u"xbwUpdating") == 0) {
      PutDocumentsUpdating(documents.Object(), 1);
    }
  }
  DocumentAccessSetByCode(kMacroRunEndCode, nullptr);
  host.runKind = 0;
  SetMessageBoxAutoAnswer(0);
  SetQueueMode(false);
  // A command-line run at level 1 skipped LoadMacroLibraries, so the objects for the two closing
  // calls may not exist before this.
  CreateMacroLibraries();
  TryCallWith(host.oldStyleFunctions, u"STD_Terminal", {});
  TryCallWith(host.dravMacroLibrary, u"DM8_Terminate", {});
  if (!CommandLineRunning()) FinishMacroInDocuments();
  // Copied now, because the command and the check marks below may change the guidance.
  const std::u16string guidance(CurrentGuidanceText());
  // Runs the remembered command unless it is greyed out. It is forgotten either way, so that a
  // later run that remembers nothing does not repeat it.
  if (host.pendingCommand != 0 &&
      GetCommandGrayoutStatus(static_cast<uint32_t>(host.pendingCommand)) != kCommandGreyedOut) {
    RunCommand(static_cast<uint32_t>(host.pendingCommand));
  }
  host.pendingCommand = 0;
  if (OpenDocumentCount() > 0) {
    if (ReadRedrawReferPalette()) InvalidateReferencePalette();
    RefreshCurrentWindowChecks();
  }
  ShowGuidanceText(guidance.c_str());
}

// An empty path still gets the library and the macro commands ready, then runs nothing. A failure
// of the run itself is thrown on to the caller.
void RunFileMacro(const shared::CScriptString& path) {
  EnsureMacroExecLibrary();
  RefreshMacroCommandSet(1, 0);
  if (path.Length() == 0) return;
  CScriptObjectProxy engine(TryGetGlobalObject(u"MacroEngine"));
  // A trial opening, made only when there is a macro engine: the file is opened and closed again,
  // and a result outside kMacroFileOpenAccepted is reported in place of a run.
  if (!engine.IsNull()) {
    CScriptObjectProxy file(CreateObjectByProgID(shared::CScriptString(kMacroDocumentProgId)));
    shared::OwnedScriptValue opened;
    TryCallWith(file.Object(), u"Open", {ScriptArg::InitWideString(path.Text())}, &opened);
    const int32_t result = opened.ToLong();
    TryCallWith(file.Object(), u"Close", {});
    if (std::ranges::find(kMacroFileOpenAccepted, result) == std::end(kMacroFileOpenAccepted)) {
      ReportError(kMacroFileNotOpened, 0, nullptr);
      return;
    }
  }
  // The phase covers just the run and returns to 0 on both ways out; left set after an exception,
  // it would mislead later readers of AutoQuitPhase.
  SetAutoQuitPhase(kFileMacroQuitPhase);
  try {
    RunLibraryFunctionUnguarded(u"MACLIB_RunFileMacro",
                                {ScriptArg::InitWideString(path.Text()), ScriptArg::InitLong(1)});
  } catch (...) {
    SetAutoQuitPhase(0);
    throw;
  }
  SetAutoQuitPhase(0);
}

void SetAutoQuitPhase(int32_t phase) { autoQuitPhase = phase; }
int32_t AutoQuitPhase() { return autoQuitPhase; }

// Sets up the application by how it was started: an embedded start gets no status elements,
// toolbox or backup recovery, and an automation start no toolbox and neither backup step. With
// none of the three flags set, the steps all apply except those the start context turns off.
void PrepareFirstAutoMacro() {
  CScriptObjectProxy root(TryGetRootObject());
  const bool embedded = TryReadBoolean(root.Object(), u"RunEmbedded").value_or(false);
  const bool automation = TryReadBoolean(root.Object(), u"RunAutomation").value_or(false);
  if (!embedded) CreateStandardStatusElements();
  if (!embedded && !automation) {
    ShowToolbox(kDrawingToolbox);
    RunCommand(kStartupToolCommand);
    OnChangeEditMode(kStartupEditMode, kNoEditMode);
  }
  if (stationaryManager < 0) {
    stationaryManager = TryReadBoolean(root.Object(), u"IsStationaryManager").value_or(false);
  }
  if (!stationaryManager && !automation) {
    // Two separate conditions: a given edit tool or embedding stops only the recovery, and the
    // Print switch stops only the restart of the automatic backup.
    const StartContext& start = GetStartContext(kOwnStart);
    if (!start.editTool.given && !embedded) RecoverBackups();
    if (!start.Flag(StartSwitch::Print)) RestartAutoBackup();
  }
  if (!stationaryManager && !embedded) SetNamedOneShotTimer(u"", 0);
  CScriptObjectProxy workPlace(ApplicationWorkPlace());
  TryCallWith(workPlace.Object(), u"Dispel", {ScriptArg::InitLong(1)});
  TryCallWith(workPlace.Object(), u"DialogIME", {ScriptArg::InitLong(1)});
}

// A null name answers the whole collection, otherwise the element of that name, or null when it
// cannot be had. The caller owns the reference in both cases.
IScriptObject* GetSystemMacrosObject(const char16_t* name) {
  EnsureMacroExecLibrary();
  shared::OwnedScriptValue answer;
  if (RunLibraryFunction(u"MACLIB_GetSystemMacros", {}, &answer) != kCallDone) return nullptr;
  IScriptObject* collection = LiveObjectOf(answer);
  if (!name || !collection) return collection;
  IScriptObject* element = TryNamedElement(collection, name);
  collection->Release();
  return element;
}

// Answers whether the call before this one showed the dialog, not whether this one did: the first
// success answers false, the next call true. A failed call stores 0, so the call after it answers
// false.
bool ShowMacroVisorDialog() {
  const int previous = visorDialogShown;
  CScriptObjectProxy dialogs(TryGetGlobalObject(u"Dialogs"));
  visorDialogShown = 0;
  if (!dialogs.IsNull()) {
    try {
      CScriptObjectProxy shown(
          CallDefaultMember(dialogs.Object(), ScriptArg::InitWideString(u"MacroVisor")));
      visorDialogShown = 1;
    } catch (...) {
      ErrorCodeFromException(std::current_exception());
    }
  }
  return previous != 0;
}

bool IsMacroDebuggerProject() {
  CScriptObjectProxy projects(TryGetGlobalObject(u"Projects"));
  CScriptObjectProxy project(projects.GetObjectProperty(u"DebugProject"));
  shared::CScriptString name;
  if (!TryReadText(project.Object(), u"Name", name)) return false;
  // The name is compared in capitals, so kDebuggerProject must itself be in capitals.
  name.MakeUpper();
  return name.View() == kDebuggerProject;
}

// The editor manager and the visor go first, while the library objects still exist.
void ReleaseMacroEngineObjects() {
  MacroEngineHost& host = GetMacroEngineHost();
  DestroyDravLibrary();
  DestroyMacroEditorManager();
  ReleaseMacroVisor();
  shared::ReleaseHeldInterface(host.openDialogs);
  for (const LibrarySlot& slot : kMacroLibraries) shared::ReleaseHeldInterface(host.*slot.field);
  shared::ReleaseHeldInterface(host.execLibrary);
  shared::ReleaseHeldInterface(host.macrosManage);
  ReleaseCommandLine();
  // Must follow the releases: the assignment overwrites the raw pointers without releasing what
  // they point to.
  host = MacroEngineHost{};
  ReleaseAutoMacroState();
  visorDialogShown = 0;
  stationaryManager = -1;
}

void DravCbBeforeRunMacro(shared::ArgFrame* frame, shared::ScriptValue*) {
  MacroEngineHost& host = GetMacroEngineHost();
  CScriptObjectProxy context(ObjectArgument(frame, 0));
  // Stored first because LoadMacroLibraries reads it; loading comes before BeginOutermostMacroRun,
  // which calls functions of the library objects.
  host.runLevel = frame->GetLongArg(1);
  LoadMacroLibraries(context.Object());
  if (host.runLevel == 1) BeginOutermostMacroRun();
}

void DravCbAfterRunMacro(shared::ArgFrame* frame, shared::ScriptValue*) {
  MacroEngineHost& host = GetMacroEngineHost();
  CScriptObjectProxy context(ObjectArgument(frame, 0));
  UnloadMacroLibraries(context.Object());
  if (host.runLevel == 1) {
    EndOutermostMacroRun();
    CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
    if (!document.IsNull()) OnEditMark(document.Object());
  }
  // A nested run at level 2 leaves 1 here, so the end of the outer run is recognised as level 1
  // and then leaves 0. Counting down earlier would skip EndOutermostMacroRun.
  --host.runLevel;
}

void DravCbEchoInteger(shared::ArgFrame* frame, shared::ScriptValue* result) {
  result->SetLong(frame->GetLongArg(0));
}

// Answers the debugger's notices by code. Only kDebuggerTypeLibrary sets a result; an unknown
// code, or a project that cannot be made current, leaves it as it was.
void DravCbDebuggerCallback(shared::ArgFrame* frame, shared::ScriptValue* result) {
  MacroEngineHost& host = GetMacroEngineHost();
  const int32_t code = frame->GetLongArg(0);
  try {
    const TemporaryCurrentProject current;
    if (!current.Made()) return;
    switch (code) {
      case kDebuggerAttached:
        host.debuggerActive = 1;
        SetGrayoutMode(kDebuggerGrayoutMode);
        LoadDebuggerSettings(u"Debugger_Setting");
        // Raised at the first attach only, until LoadMacroLibraries clears the flag, so repeated
        // attaches do not reorder the windows each time.
        if (!host.debuggerWindowsRaised) {
          RaiseFloatingWindows();
          host.debuggerWindowsRaised = 1;
        }
        return;
      case kDebuggerDetached:
        host.debuggerActive = 0;
        LoadDebuggerSettings(u"Project_Setting");
        return;
      case kDebuggerOpenVisor:
        OpenMacroVisor(0);
        return;
      case kDebuggerTypeLibrary: {
        shared::CScriptString folder;
        GetCommonSetupFolder(kMakerLibraryFolder, folder);
        const std::u16string path = std::u16string(folder.View()) + kDialogFormsTypeLibrary;
        result->InitFromScriptString(shared::CScriptString(path.c_str()));
        return;
      }
      default:
        return;
    }
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

void DravGetSystemMacrosObject(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const shared::ScriptValue& arg = frame->GetArg(0);
  IScriptObject* object;
  if (arg.IsMissing()) {
    object = GetSystemMacrosObject(nullptr);
  } else {
    shared::CScriptString name;
    frame->GetStringArg(0, name);
    object = GetSystemMacrosObject(name.Text());
  }
  // The reference from GetSystemMacrosObject is given back after the value is made; a null object
  // is answered as Nothing.
  shared::MakeObjectValueOrNothing(*result, object);
  if (object) object->Release();
}

// 1 from an attach until the detach or the start of the next outermost run, which also clears it.
void DravGetDebuggerStatus(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetLong(GetMacroEngineHost().debuggerActive);
}

}  // namespace core
