/*
 * Carries out the application's start in two stages. The core stage sets defaults, creates the
 * document-access component, hands it the settings blocks and prepares the macro engine and the
 * first document. The second stage builds the visible parts, recovers backups and decides whether
 * the start action runs. Both stages ask the root object whether the application runs embedded or
 * for automation and skip steps accordingly. The input mode, product name, help path and
 * completion flag live in one static state that the small accessors read.
 */
#include "ApplicationStartup.h"

#include <exception>

#include "../commands/CommandLayer.h"
#include "../commands/GrayoutModes.h"
#include "../commands/StartupCommands.h"
#include "../filefront/AutoBackup.h"
#include "../filefront/FileFrontEnd.h"
#include "../filefront/LastRunDocuments.h"
#include "../filefront/StartAction.h"
#include "../maclib/AppLibraryState.h"
#include "../maclib/StatusBar.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/ProcessHandles.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "AutoMacros.h"
#include "ComponentSettings.h"
#include "CoreErrors.h"
#include "D11ComApp.h"
#include "DialogManager.h"
#include "EditModeStatus.h"
#include "FrameServices.h"
#include "StartContext.h"
#include "com/ComApi.h"
#include "shared/ByteOrder.h"

namespace core {

namespace {

using shared::settings::FirstPaneDefaultsBlock;

struct InputModeCode {
  int32_t code;
  uint32_t mode;
};
// The pairs are listed because the mode doesn't follow the order of the codes: 6 stands for
// 0x80040001 but 7 for 0x80030001.
constexpr InputModeCode kInputModes[] = {
    {4, 0x80010001},   {5, 0x80020001},   {6, 0x80040001},   {7, 0x80030001},   {8, 0x80050001},
    {104, 0x80060001}, {105, 0x80070001}, {106, 0x80090001}, {107, 0x80080001}, {108, 0x800A0001},
};
constexpr uint32_t kInputModeOff = 1;

struct StartupState {
  uint32_t inputMode = kInputModeOff;
  std::string productName;
  CString helpFilePath;
  bool complete = false;
};

StartupState& StartupStateOf() {
  static StartupState state;
  return state;
}

// A property that can't be read counts as false, so a failed lookup makes the start go on as an
// ordinary one, neither embedded nor automated.
bool RootBoolean(const char16_t* name) {
  CScriptObjectProxy root(TryGetRootObject());
  shared::OwnedScriptValue value;
  return TryGetPropertyByName(root.Object(), name, &value) == kCallDone && value.ToBoolean();
}

// The result of the put is not looked at, so a property that refuses the value doesn't stop the
// start; the same holds for PutBoolean.
void PutLong(IScriptObject* object, const char16_t* name, int32_t value) {
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(value);
  const shared::ScriptArg* args[] = {&arg};
  TryPutPropertyByName(object, name, 1, args);
}

void PutBoolean(IScriptObject* object, const char16_t* name, bool value) {
  const shared::ScriptArg arg = shared::ScriptArg::InitBool(value);
  const shared::ScriptArg* args[] = {&arg};
  TryPutPropertyByName(object, name, 1, args);
}

// The shared paper information, read from its file when first taken. A
// file it cannot read is reported and the start goes on without it: the
// component still gets its settings and the user's documents stay
// reachable.
IScriptObject* TakePaperInformations() {
  try {
    return GetPaperInformations();
  } catch (...) {
    ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                nullptr);
    return nullptr;
  }
}

void SetHelpFile() {
  CScriptObjectProxy root(TryGetRootObject());
  shared::OwnedScriptValue path;
  shared::CScriptString folder;
  if (TryGetPropertyByName(root.Object(), u"Path", &path) == kCallDone) path.ToScriptString(folder);
  std::u16string file(folder.View());
  // If the root's path can't be read, the folder is empty and the help path is just this file
  // name. No separator is added between the two.
  file += kHelpFileName;
  StartupStateOf().helpFilePath = CString(file.c_str());
  TheCoreApp().m_strHelpFilePath = StartupStateOf().helpFilePath;
}

void CreateDocumentAccessObject() {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(kDocumentAccessProgId, &clsid))) return;
  IDocumentAccess* access = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDocumentAccess,
                              reinterpret_cast<void**>(&access))) ||
      !access) {
    return;
  }
  IDocumentAccess*& reference = DocumentAccessReference();
  // The old object is released only once the new one is in hand, so a failed creation leaves the
  // earlier reference working. CoCreateInstance already returned a counted reference, which passes
  // to the global; that is why there is no AddRef.
  if (reference) reference->Release();
  reference = access;
}

// The command server is optional: if its project isn't loaded or any call fails, the start
// continues without handing it over.
void HandOverCommandServer() {
  try {
    CScriptObjectProxy projects(u"Projects");
    shared::OwnedScriptValue loaded;
    const shared::ScriptArg name = shared::ScriptArg::InitWideString(kCommandServerProjectName);
    const shared::ScriptArg* args[] = {&name};
    if (!projects.Object() ||
        !CallMethodByName(projects.Object(), u"GetLoadedObject", &loaded, 1, args)) {
      return;
    }
    // The payload may be read as an object only after the tag says it is one and the reference
    // proves valid.
    if (SprTypeOf(loaded.tag) != kSprTypeObject || !SprValueIsValidRef(&loaded)) return;
    DocumentAccessSetByCode(1, loaded.payload.object);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

}  // namespace

bool RunsEmbedded() { return RootBoolean(u"RunEmbedded"); }
bool RunsForAutomation() { return RootBoolean(u"RunAutomation"); }

// The display state: an embedded application keeps its container's
// function-key bar, status bar and screen; otherwise they follow the block.
void HandOverDisplayState(bool embedded) {
  SettingsBlockRecord record(kDisplayStateCode);
  record.LoadBlock();
  uint8_t* block = record.Block();
  if (embedded) {
    // Clears the three fields in the loaded block, so the component is told that they are off. The
    // early return below then skips the calls that would change the application's own bars and
    // screen.
    for (size_t offset :
         {FirstPaneDefaultsBlock::kFunctionKeyBar, FirstPaneDefaultsBlock::kStatusBarShown,
          FirstPaneDefaultsBlock::kFullScreen}) {
      shared::PutI32LE(block + offset, 0);
    }
    DocumentAccessSetByCode(kDisplayStateCode, block);
    return;
  }
  DocumentAccessSetByCode(kDisplayStateCode, block);
  const int32_t statusBar = shared::ReadI32LE(block + FirstPaneDefaultsBlock::kStatusBarShown);
  SetKeptStatusBarState(statusBar);
  ApplyFunctionKeySetting(shared::ReadI32LE(block + FirstPaneDefaultsBlock::kFunctionKeyBar));
  ShowStatusBar(statusBar != 0);
  SetFullScreenDisplay(shared::ReadI32LE(block + FirstPaneDefaultsBlock::kFullScreen));
}

namespace {

// Builds a list with a single entry, both as script records whose slots count from 1. The entry
// holds the library id in slot 1, the version in slot 2 and flags of 0 in slot 3.
void SetMacroEngineReferenceList() {
  shared::OwnedScriptValue entry;
  entry.InitRecord();
  shared::OwnedScriptValue library;
  library.InitFromScriptString(shared::CScriptString(kMacroEngineLibraryId));
  shared::AssignRuntimeSlot(entry, 1, library);
  shared::OwnedScriptValue version;
  version.SetLong(kMacroEngineLibraryVersion);
  shared::AssignRuntimeSlot(entry, 2, version);
  shared::OwnedScriptValue flags;
  flags.SetLong(0);
  shared::AssignRuntimeSlot(entry, 3, flags);
  shared::OwnedScriptValue list;
  list.InitRecord();
  shared::AssignRuntimeSlot(list, 1, entry);
  CScriptObjectProxy engine(u"MacroEngine");
  const shared::ScriptArg arg = shared::ScriptArg::InitRecord(&list);
  const shared::ScriptArg* args[] = {&arg};
  TryPutPropertyByName(engine.Object(), u"REFERENCELIST", 1, args);
}

// The first document, made while the windows are kept from showing.
void AddFirstDocument() {
  CScriptObjectProxy windows(u"Windows");
  PutLong(windows.Object(), u"WindowState", 1);
  CScriptObjectProxy documents(u"Documents");
  shared::OwnedScriptValue added;
  // The result only decides whether the stock printer information is applied. A failed Add still
  // reaches the last line, which puts the window state back to 0.
  if (TryCallMethodByName(documents.Object(), u"Add", &added) == kCallDone &&
      SprTypeOf(added.tag) == kSprTypeObject && SprValueIsValidRef(&added)) {
    CDocumentProxy(added.payload.object, FALSE).TryxbwStockPrinterInformation();
  }
  PutLong(windows.Object(), u"WindowState", 0);
}

void SetElementColours(IScriptObject* element, int32_t fore, int32_t back) {
  PutBoolean(element, u"Ambient", false);
  PutLong(element, u"ForeColor", fore);
  PutLong(element, u"BackColor", back);
}

// Whether the command line of this start asks for something to be done,
// so that neither the start-up introduction nor the start dialog shows.
bool CommandLineDecidesStart() {
  const StartContext& context = GetStartContext(kOwnStart);
  for (int32_t option = 1; option <= kLastSwitchOption; ++option) {
    // These four options don't count as a request: a start with nothing but them is still
    // undecided, while any other switch settles it.
    if (option == kOptionNoLogo || option == kOptionExist || option == kOptionMF ||
        option == kOptionMD) {
      continue;
    }
    if (GetStartOption(option, kOwnStart)) return true;
  }
  if (context.ac.given || context.itemCount > 0) return true;
  for (const StartTextOption* text : {&context.editTool, &context.hlink, &context.editParam,
                                      &context.editExecMode, &context.editClient}) {
    if (text->given) return true;
  }
  return false;
}

constexpr int32_t kStatusHelpForeColor = 0x800000;
constexpr int32_t kStatusHelpBackColor = 0xFFFFFF;
constexpr int32_t kStartGadgetKind = 3;
constexpr char16_t kFunctionKeyIndicator[] = u"F";

}  // namespace

// Switches the mode off first, so a code missing from the table leaves it off: 104 gives
// 0x80060001, 9 gives 1.
void SetDefaultInputMode(int32_t code) {
  StartupStateOf().inputMode = kInputModeOff;
  for (const InputModeCode& entry : kInputModes) {
    if (entry.code == code) StartupStateOf().inputMode = entry.mode;
  }
}

uint32_t DefaultInputMode() { return StartupStateOf().inputMode; }

// A null name is stored as an empty text, since assigning a null pointer to std::string is
// undefined.
void SetProductName(const char* name) { StartupStateOf().productName = name ? name : ""; }
const std::string& ProductName() { return StartupStateOf().productName; }
const CString& HelpFilePath() { return StartupStateOf().helpFilePath; }
bool IsInitializationComplete() { return StartupStateOf().complete; }

void InitializeApplicationCore() {
  SetDefaultInputMode(kDefaultInputModeCode);
  SetProductName(kProductName);
  CScriptObjectProxy paperInformations(TakePaperInformations());
  CScriptObjectProxy printerSetup(GetPrinterSetup());
  SetHelpFile();
  // Has to precede the hand-overs that follow, which pass the command server and the settings
  // blocks on to this component.
  CreateDocumentAccessObject();
  HandOverCommandServer();

  const bool embedded = RunsEmbedded();
  for (LONG code : kStartHandOverCodes) {
    // The display state is treated apart from the other codes because it depends on the embedded
    // test and is also applied to the application's own bars and screen.
    if (code == kDisplayStateCode) {
      HandOverDisplayState(embedded);
    } else {
      HandComponentSettingsBlock(code);
    }
  }
  LoadHiddenDialogIds(HiddenDialogIds());
  shared::CScriptString lineStock;
  LoadStockFilePath(kLineStockPathRecord, lineStock);
  SetLineStockPath(lineStock);
  HandPageSetupBlock();
  SetDialogOptionFlag(false);

  SetMacroEngineReferenceList();
  // Any one of the three conditions is enough to start without a document.
  if (!embedded && !RunsForAutomation() && !GetIsStationaryManager()) AddFirstDocument();
}

int32_t InitializeApplication() {
  InitializeApplicationCore();
  // A running start macro takes over from here: no status elements, toolbox, backup recovery or
  // start dialog follow, yet the answer is 1 as for a full start.
  if (IsStartAutoMacroRunning()) return 1;
  const bool embedded = RunsEmbedded();
  const bool automation = RunsForAutomation();
  // Tests only for embedding, so an automated start gets its status elements too, though no
  // toolbox or start-up command.
  if (!embedded) CreateStandardStatusElements();
  if (!embedded && !automation) {
    ShowToolbox(kDrawingToolbox);
    RunCommand(kStartupToolCommand);
    OnChangeEditMode(kStartupEditMode, kNoEditMode);
  }
  const StartContext& context = GetStartContext(kOwnStart);
  bool decided = false;
  if (!GetIsStationaryManager() && !automation) {
    // Recovered backups settle the start just as a command-line request does, so no start dialog
    // follows them. Recovery comes before the automatic backup is started again.
    if (!context.editTool.given && !embedded) decided = RecoverBackups() != 0;
    if (!context.Flag(StartSwitch::Print)) RestartAutoBackup();
  }
  // The wait cursor and queue mode end before the first step that may wait for the user.
  ReleaseWaitCursor();
  SetQueueMode(false);
  decided = decided || CommandLineDecidesStart();
  if (!decided) {
    // When the start dialog's grayout mode is set, the introduction is skipped and its answer
    // taken as 1. With any other answer the start action doesn't run.
    const int32_t answer =
        CheckGrayoutMode(kGrayoutStartDialogMode) ? 1 : ShowInternetDiskIntroduction(0);
    if (answer == 1) RunStartAction();
  }
  // Runs after the start action, whether or not the start was decided earlier; only the return for
  // a running start macro bypasses it.
  ClearLastRunDocuments();
  return 1;
}

void CreateStandardStatusElements() {
  CScriptObjectProxy help(CreateStatusBarElement(u"BW_MENU_HELP", u"RIGHT", u"", u"", 0, 3, 0, 1));
  SetElementColours(help.Object(), kStatusHelpForeColor, kStatusHelpBackColor);
  CScriptObjectProxy gadget(
      CreateStatusBarElement(u"StartGadget", u"DispFuncKey", u"", u"", 3, 1, 0, 1));
  PutLong(gadget.Object(), u"KindNumber", kStartGadgetKind);
  CScriptObjectProxy functionKeys(
      CreateStatusBarElement(u"DispFuncKey", u"InputMode", u"", u"", 3, 1, 0, 1));
  SetStatusBarItem(u"DispFuncKey", kFunctionKeyIndicator, kStatusColourUnchanged);
  // The help colours are set twice, on the element returned at its creation and on the control
  // found under the same name.
  CScriptObjectProxy helpControl(FindStatusBarControl(u"BW_MENU_HELP"));
  SetElementColours(helpControl.Object(), kStatusHelpForeColor, kStatusHelpBackColor);
}

void DravInitializeApplication(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetLong(InitializeApplication());
}

// InitializeApplication doesn't raise this flag itself, so IsInitializationComplete stays false
// until a script makes this call. The result is left untouched.
void DravInitComplete(shared::ArgFrame*, shared::ScriptValue*) { StartupStateOf().complete = true; }

}  // namespace core
