/*
 * Brings the toolbox items in line with the open document and offers small services around
 * windows, errors and the registry. RestoreDisplayInformation drives the larger part: lists and
 * tables first, then the current document's values, and the toggle checks last. With no document
 * open the value step is skipped and a file-wide flag records that it is still owed. The other
 * functions do not use that flag and can be called on their own. Script properties are read
 * through calls that give a default when the read fails, so an absent member does not end a step.
 */
#include "DisplayServices.h"

#include <string>
#include <vector>

#include "../commands/AttributeSync.h"
#include "../commands/CommandStatus.h"
#include "../commands/DocumentCommands.h"
#include "../commands/ToggleCommandChecks.h"
#include "../maclib/AppLibraryState.h"
#include "../maclib/RegistryPaths.h"
#include "../maclib/ToolbarControls.h"
#include "../maclib/ToolbarElements.h"
#include "../maclib/UserLineStyleLibrary.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/SelectionProxies.h"
#include "ComponentSettings.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "DocumentWindowEvents.h"
#include "EditModeTable.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "ToolboxItems.h"
#include "ViewFocus.h"
#include "bwmisc32/MiscSystemInfo.h"
#include "bwpre/AutomationObject.h"
#include "shared/ByteOrder.h"
#include "shared/SettingsBlocks.h"
#include "win/Window.h"

namespace core {

namespace {

struct ListContents {
  int32_t command;
  std::vector<const char16_t*> texts;
};

const ListContents kListContents[] = {
    {2011, {u"極小", u"小", u"中", u"大"}},
    {2010, {u" ・", u"●", u"■", u"▲", u"＋", u"○", u"□", u"△", u"×"}},
    {1756,
     {u"1Dot：極細線", u"0.2mm：細線", u"0.4mm：太線", u"0.8mm：極太線", u"1.0mm", u"1.5mm",
      u"2.0mm", u"2.5mm", u"任意線幅"}},
    {1758, {u"矢印なし", u"終点側", u"始点側", u"両方", u"詳細"}},
    {2018, {u"通常ﾍﾟｰｼﾞ", u"背景ﾍﾟｰｼﾞ"}}};

constexpr char16_t kDrawingToolbar[] = u"描画";
constexpr int32_t kWideTextControlCommand = 2154;
constexpr int32_t kStandardWidthsOfWideControl = 2;
constexpr int32_t kUserLineStyleItems = 1757;
constexpr int32_t kLineStyleTableView = 2;
constexpr int32_t kDotSampleItems = 2134;
constexpr int32_t kLinePaletteItems = 2135;
constexpr int32_t kFillPaletteItems = 2136;
constexpr int32_t kDotSampleDisplay = 3;
constexpr int32_t kDotSampleStyle = 2;
constexpr int32_t kLinePaletteDisplay = 1;
constexpr int32_t kFillPaletteDisplay = 2;
constexpr uint32_t kLinePaletteDialog = 224;
constexpr uint32_t kFillPaletteDialog = 227;
constexpr int32_t kColorItems[] = {2718, 2723};
constexpr int32_t kEnvironmentQueryOfFocus = 4;
constexpr int32_t kEnvironmentGivingFocusBack = 8;
constexpr int32_t kRefreshPaints = 1;
constexpr int32_t kRefreshMessages = 2;

// Written only by RestoreDisplayInformation, so once set it stays set until that function runs
// with a document open.
bool displayInformationPending = false;

void FillListContents() {
  for (const ListContents& row : kListContents) SetListOfTexts(row.command, row.texts);
}

// Looks the control up by the name belonging to the command, because the toolbar's own collection
// is walked by item and not by command number.
void WidenDrawingToolbarControl() {
  shared::CScriptString name;
  GetCommandControlName(kWideTextControlCommand, name);
  CScriptObjectProxy toolBars(
      TryReadObject(CScriptObjectProxy(TryGetRootObject()).Object(), u"ToolBars"));
  CScriptObjectProxy toolbar(TryCallForObject(toolBars.Object(), u"Item",
                                              shared::ScriptArg::InitWideString(kDrawingToolbar)));
  CScriptObjectProxy controls(TryReadObject(toolbar.Object(), u"Controls"));
  ForEachItem(controls.Object(), [&](IScriptObject* control) {
    shared::CScriptString controlName;
    // A control whose name cannot be read counts as no match, and the walk goes on to the next
    // one.
    if (!TryReadText(control, u"Name", controlName) ||
        std::u16string_view(controlName.Text()) != name.Text()) {
      return true;
    }
    // The width is a multiple of the standard item width: a standard width of 24 would give 48.
    // Returning false afterwards ends the walk at the first match.
    TryPutLong(control, u"Width", kStandardWidthsOfWideControl * GetStandardItemWidth());
    return false;
  });
}

// A failed read, a missing value and an object tag without a valid reference all count as empty.
// Any other value counts as a table and keeps GiveEmptyTables away from the item.
bool TableIsEmpty(IScriptObject* element) {
  shared::OwnedScriptValue table;
  if (TryGetPropertyByName(element, u"Table", &table) != kCallDone) return true;
  return table.IsMissing() ||
         (SprTypeOf(table.tag) == kSprTypeObject && !SprValueIsValidRef(&table));
}

// Items that already have a table are left wholly alone, so the extra step in more is skipped for
// them too. For the others it runs before the table is put.
void GiveEmptyTables(int32_t command, IScriptObject* table, void (*more)(IScriptObject*)) {
  ForEachCommandElement(command, [&](IScriptObject* element) {
    if (!TableIsEmpty(element)) return;
    if (more) more(element);
    TryPutObject(element, u"Table", table);
  });
}

void PrepareAttributeItems() {
  shared::CScriptString stockPath;
  LoadStockFilePath(kLineStockPathRecord, stockPath);
  IDispatch* library = GetUserLineStyleLibrary(stockPath.Text());
  CScriptObjectProxy lineStyles(SprObjectFromDispatch(library));
  // The library's reference is given up only after the script object has been obtained from it; a
  // null library has nothing to release.
  if (library) library->Release();
  GiveEmptyTables(kUserLineStyleItems, lineStyles.Object(), [](IScriptObject* element) {
    TryPutLong(element, u"View", kLineStyleTableView);
  });

  ForEachCommandElement(kDotSampleItems, [](IScriptObject* element) {
    TryPutLong(element, u"DisplayType", kDotSampleDisplay);
    CScriptObjectProxy dot(TryReadObject(element, u"DotAppearance"));
    TryPutLong(dot.Object(), u"DotStyle", kDotSampleStyle);
  });
  // Asked once before the walk, so the items of this command all show the same state.
  const bool lineOpen = FindDialogWindow(kLinePaletteDialog) != nullptr;
  ForEachCommandElement(kLinePaletteItems, [lineOpen](IScriptObject* element) {
    TryPutLong(element, u"DisplayType", kLinePaletteDisplay);
    TryPutBoolean(element, u"Value", lineOpen);
  });
  const bool fillOpen = FindDialogWindow(kFillPaletteDialog) != nullptr;
  ForEachCommandElement(kFillPaletteItems, [fillOpen](IScriptObject* element) {
    TryPutLong(element, u"DisplayType", kFillPaletteDisplay);
    TryPutBoolean(element, u"Value", fillOpen);
    CScriptObjectProxy interior(TryReadObject(element, u"Interior"));
    TryPutLong(interior.Object(), u"InteriorType", 0);
  });

  InitColorPalettes();
  CScriptObjectProxy colours(GetColorTableObject());
  for (const int32_t command : kColorItems) GiveEmptyTables(command, colours.Object(), nullptr);
}

// The number of selected items, 0 when it cannot be read, is handed to most of the sync calls
// below. The font and size come from one style object, chosen by whether text frames are selected.
void ShowDocumentValues() {
  const CRangeProxy range;
  const int32_t n = TryReadLong(range.Object(), u"Count").value_or(0);
  const bool textFrames = TryCallForLong(range.Object(), u"IsSelectedTextFrame").value_or(0) != 0;
  const CDocumentProxy document;
  CScriptObjectProxy style(
      TryReadObject(document.Object(), textFrames ? u"ChangeTextFrameStyle" : u"TextFrameStyle"));
  shared::CScriptString face;
  TryReadText(style.Object(), u"FontFaceName", face);
  shared::CScriptString size;
  // A size that cannot be read is formatted as 0, so the box does not keep the value of an earlier
  // selection.
  FormatOneDecimal(TryReadReal(style.Object(), u"CharSize").value_or(0), size);
  SetItemsText(kFontNameBox, face.Text());
  SetItemsValue(kCharSizeBox, shared::ScriptArg::InitString(size));
  SyncLineControl(n);
  BroadcastBorderFocusColor(n);
  SyncLineStyleCommand(n);
  SyncLineWeightCommand(n);
  SyncArrowSideCommand(n);
  SyncFillPaletteStores(0);
  SyncInteriorControl(n);
  SyncDotControl(n);
  BroadcastDotFocusColor(n);
  const int32_t mode = TryCallForLong(document.Object(), u"GetEditMode").value_or(0);
  RefreshToggleItem(CommandForEditMode(mode));
}

void UpdateWindowToggles() {
  CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
  CScriptObjectProxy root(TryGetRootObject());
  // Both conditions must hold to skip the update: an embedded run whose current window has panes
  // still gets its checks refreshed.
  if (TryReadBoolean(root.Object(), u"RunEmbedded").value_or(false) &&
      !HasMember(window.Object(), u"Panes")) {
    return;
  }
  // Exceptions stop here, so a failing check update does not reach the callers of
  // RestoreDisplayInformation.
  try {
    UpdateToggleCommandChecks(window.Object(), 0);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

}  // namespace

void RestoreDisplayInformation() {
  FillListContents();
  WidenDrawingToolbarControl();
  PrepareAttributeItems();
  if (OpenDocumentCount() == 0) {
    displayInformationPending = true;
  } else {
    // Cleared before the values are shown, so the flag is already down if one of the calls below
    // throws.
    displayInformationPending = false;
    ShowDocumentValues();
  }
  UpdateWindowToggles();
}

bool DisplayInformationPending() { return displayInformationPending; }

void DravCbDisplayInformation(shared::ArgFrame*, shared::ScriptValue*) {
  RestoreDisplayInformation();
}

// Each early return also skips the redraw, so a non-zero flag has no effect unless the focus is
// given back as well.
void ReturnFocusAfterActivation(int32_t flag) {
  if (MiscEnvQuery(kEnvironmentQueryOfFocus) != kEnvironmentGivingFocusBack) return;
  if (OpenDocumentCount() == 0) return;
  CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
  if (!HasMember(window.Object(), u"xbwWindowHandle")) return;
  RestoreViewFocus(kFocusCurrentView);
  if (flag != 0) {
    const CDocumentProxy document;
    TryCallMethodByName(document.Object(), u"Redraw", nullptr);
  }
}

BOOL ReportOrDeferError(uint32_t code) {
  CScriptObjectProxy root(TryGetRootObject());
  // A property that cannot be read counts as false. An unreadable "IsQuitFromMacro" therefore
  // leads to a normal report, while an unreadable "IsQuitFromUI" does not stop the code from being
  // kept.
  if (TryReadBoolean(root.Object(), u"IsQuitFromMacro").value_or(false) &&
      !TryReadBoolean(root.Object(), u"IsQuitFromUI").value_or(false)) {
    SetQuitRefusalCode(code);
    return FALSE;
  }
  ReportError(code, 0, nullptr);
  return TRUE;
}

// Loads the record anew on each call, so the answer follows what is stored and not an earlier
// copy. The offset must leave four bytes inside the block.
int32_t DisplayStateWord(size_t offset) {
  SettingsBlockRecord record(kDisplayStateCode);
  record.LoadBlock();
  return shared::ReadI32LE(record.Block() + offset);
}

int32_t GetFunctionKeySetting() {
  if (IsInplaceServer())
    return DisplayStateWord(shared::settings::FirstPaneDefaultsBlock::kFunctionKeyBar);
  return GetFunctionKeyBarSetting();
}

// Works in two lookups: the ProgID's "CLSID" key gives the class id, and that id's "LocalServer32"
// key gives the command line. On FALSE the caller's path is left untouched.
BOOL GetLocalServerPath(shared::CScriptString& path, const char16_t* progId) {
  constexpr char16_t kClassesRoot[] = u"HKEY_LOCAL_MACHINE\\Software\\Classes\\";
  shared::CScriptString classId;
  if (!ReadRegistryDefault((std::u16string(kClassesRoot) + progId + u"\\CLSID").c_str(), classId)) {
    return FALSE;
  }
  shared::CScriptString command;
  if (!ReadRegistryDefault(
          (std::u16string(kClassesRoot) + u"CLSID\\" + classId.Text() + u"\\LocalServer32").c_str(),
          command)) {
    return FALSE;
  }
  const std::u16string line(command.Text());
  if (!line.empty() && line.front() == u'"') {
    const size_t closing = line.rfind(u'"');
    // For the line "srv.exe" /x with its quotes, closing is 8 and the seven characters from index
    // 1 give srv.exe. A closing of 0 means the opening quote is the only one, and all the text
    // after it is taken.
    const std::u16string program = closing > 0 ? line.substr(1, closing - 1) : line.substr(1);
    path = shared::CScriptString(program.c_str());
    return TRUE;
  }
  path = command;
  return TRUE;
}

int32_t ChangeCacheFolder(const shared::CScriptString&) { return 0; }
void GetCacheFolder(shared::CScriptString& folder) { folder = shared::CScriptString(u""); }
void SetAutoDialup(const shared::CScriptString&) {}
// Both outputs are overwritten, so a caller does not go on with values from an earlier call.
void GetProtocolData(const shared::CScriptString&, shared::CScriptString& data, int32_t& flag) {
  data = shared::CScriptString(u"");
  flag = 0;
}
void SetProtocolData(const shared::CScriptString&, const shared::CScriptString&) {}
void CloseListEvent(int32_t) {}

// Returns once the queue is empty and does not wait for new messages. Window procedures run inside
// this call, so a caller must expect its own state to be changed by them. The null window takes in
// messages for every window of the thread.
void PumpMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void RefreshScreen(int32_t kind) {
  if (kind == kRefreshPaints) FlushPendingPaints();
  if (kind == kRefreshMessages) PumpMessages();
}

}  // namespace core
