/*
 * Receives the events of documents and routes each to its handler. DravOnDocumentsDelegate turns
 * the call's arguments into a DocumentEventRecord, DispatchDocumentEvent looks the event's name up
 * in a table, and the handler found there reads the event's elements, numbered from 1, through an
 * EventContext. An element that does not convert reads as a zero value, so a handler carries on
 * with defaults, and what a handler throws is caught by the dispatcher. Most handlers only unpack
 * elements and pass them to other modules. The host names are the one state kept here between
 * events.
 */
#include "DocumentEvents.h"

#include <array>
#include <exception>
#include <optional>
#include <string>

#include "../chart/ChartCommands.h"
#include "../commands/AttributeSync.h"
#include "../commands/CommandEvents.h"
#include "../commands/CommandLayer.h"
#include "../commands/StartupCommands.h"
#include "../dialogs/DrawingDialogHooks.h"
#include "../dialogs/FactoryDialogs.h"
#include "../filefront/DocumentPassword.h"
#include "../filefront/DroppedFiles.h"
#include "../filefront/FrontEndEvents.h"
#include "../maclib/LibraryRequests.h"
#include "../maclib/MenuService.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "ApplicationViewMode.h"
#include "CoreErrors.h"
#include "CoreHelpers.h"
#include "CurrentDocument.h"
#include "DialogManager.h"
#include "DocumentWindowEvents.h"
#include "EditModeStatus.h"
#include "EditModeTable.h"
#include "FrameServices.h"
#include "GrayoutNatives.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "InputEvents.h"
#include "MacroCommandLine.h"
#include "MacroEngineHost.h"
#include "ModalState.h"
#include "StatusElements.h"
#include "StdFunctionWait.h"
#include "SystemHelpers.h"
#include "ToolboxItems.h"
#include "bwmisc32/MiscString.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

constexpr char16_t kHostDocumentSuffix[] = u"の図面";
// Unread query answers and answer 0 are taken as 1.
constexpr int32_t kDefaultQueryAnswer = 1;
constexpr int32_t kMousePointSingle = 1;
constexpr int32_t kMousePointPair = 2;
// Arrives in the element that otherwise holds the number of points, not in the one that holds the
// kind.
constexpr int32_t kMousePointCancelled = -1;
constexpr int32_t kWaitEndedDone = 1;
constexpr int32_t kWaitEndedNot = 2;
constexpr uint32_t kScreenButtonCommand = 2490;
constexpr int32_t kDecideParts = 1;
constexpr int32_t kDecideReference = 2;
constexpr uint32_t kCoordinateWindowCommand = 159;
constexpr int32_t kInplaceClientPreparation = 1;
// The context menu's alignment and the second argument of "TrackPopup".
constexpr int32_t kAlignDefault = 1;
constexpr int32_t kAlignForHow2 = 4;
constexpr int32_t kTrackPopupFlag = 2;
constexpr int32_t kContextMenuHow2 = 2;
constexpr size_t kContextMenuSlots = 4;
constexpr UINT kContextMenuErrorButtons = 1;
constexpr DWORD kOldestWindowsNtMajor = 3;
// Four groups of four values each; OnRedrawScrollPallet depends on this when it splits the index.
constexpr size_t kScrollPaletteValues = 16;

struct HostNames {
  shared::CScriptString application;
  shared::CScriptString document;
};

// The names are built on first use, so they do not depend on the order in which static objects of
// other modules are set up.
HostNames& Hosts() {
  static HostNames names;
  return names;
}

// One event being handled: its record and the reading of its elements.
class EventContext {
  // The returned code can be dropped, because GetEventArgument leaves an empty value on failure
  // and the conversion then works on that.
  void Element(int32_t i, shared::ScriptValue& value) const {
    GetEventArgument(event_.Arguments(), &value, kEventArgumentFlag,
                     shared::ScriptArg::InitLong(i));
  }
  template <typename Convert>
  auto Read(int32_t i, Convert convert) const {
    // The value lives only as long as this call, so convert has to return a result that does not
    // point into it.
    shared::OwnedScriptValue value;
    Element(i, value);
    return Guarded([&] { return convert(value); });
  }
  // A value that does not convert reads as 0.
  template <typename F>
  static auto Guarded(F f) -> decltype(f()) {
    try {
      return f();
    } catch (const CSprException&) {
      // Only script exceptions are absorbed; others travel on to DispatchDocumentEvent. The error
      // state is cleared so that a failure already dealt with is not taken for a new one later.
      SprClearErrorState();
      // The zero of whatever type the callable returns: 0, false, 0.0 or an empty optional.
      return decltype(f()){};
    }
  }

 public:
  explicit EventContext(const DocumentEventRecord& event) : event_(event) {}

  IScriptObject* Document() const { return event_.Object(); }
  int32_t Count() const { return event_.Count(); }

  int32_t Int(int32_t i) const {
    return Read(i, [](const shared::ScriptValue& v) { return v.ToLong(); });
  }
  // Nothing when the element does not fit 16 bits.
  std::optional<int16_t> Short(int32_t i) const {
    // The optional keeps a failed conversion apart from a real 0, which OnChangePage needs because
    // page 0 is a background page.
    return Read(
        i, [](const shared::ScriptValue& v) { return std::optional<int16_t>(v.ToShortChecked()); });
  }
  bool Bool(int32_t i) const {
    return Read(i, [](const shared::ScriptValue& v) { return v.ToBoolean(); });
  }
  double Real(int32_t i) const {
    return Read(i, [](const shared::ScriptValue& v) { return v.ToReal(); });
  }
  shared::CScriptString Text(int32_t i) const {
    shared::CScriptString text;
    shared::OwnedScriptValue value;
    Element(i, value);
    // Guarded hands back the callable's result type, so the lambda returns a 0 that is not used.
    Guarded([&] {
      value.ToScriptString(text);
      return 0;
    });
    return text;
  }
  // The element's object, AddRef'd, or null.
  IScriptObject* Object(int32_t i) const {
    shared::OwnedScriptValue value;
    Element(i, value);
    if (SprTypeOf(value.tag) != kSprTypeObject || !SprValueIsValidRef(&value)) return nullptr;
    // The extra reference is taken while the local value still holds its own; without it the
    // pointer could be dead once that value is destroyed. The caller has to release it, which the
    // handlers do by wrapping it in a CScriptObjectProxy.
    value.payload.object->AddRef();
    return value.payload.object;
  }

 private:
  // Held by reference, so the record must outlive the context.
  const DocumentEventRecord& event_;
};

enum class UIActiveKind { None, Chart, Other };

// The UI-active embedded object of the run time's current document and
// whether it is a chart.
UIActiveKind UIActiveObject(IScriptObject** object) {
  // The out parameter may be null when only the kind matters. It is written only if an active
  // object exists, so a caller that passes one must set it to null beforehand, and then owns the
  // reference it receives.
  const COLEObjectsProxy oleObjects;
  CScriptObjectProxy active(TryReadObject(oleObjects.Object(), u"UIActiveObject"));
  if (active.IsNull()) return UIActiveKind::None;
  shared::CScriptString progId;
  TryReadText(active.Object(), u"ProgID", progId);
  // Case and character width are ignored in the comparison, so a ProgID spelled in other letter
  // case still counts as a chart.
  const bool chart = MiscStrCmpW(progId.Text(), kChartProgId, MISC_CMP_FOLD_CASE_WIDTH) == 0;
  if (object) {
    active.Object()->AddRef();
    *object = active.Object();
  }
  return chart ? UIActiveKind::Chart : UIActiveKind::Other;
}

int32_t QueryAnswer(const EventContext& e) {
  // The element counts only when it is the event's sole one: a single 3 answers 3, while an event
  // with two elements answers 1 whatever they hold.
  const int32_t answer = e.Count() == 1 ? e.Int(1) : 0;
  return answer == 0 ? kDefaultQueryAnswer : answer;
}

// The two function pointers let "Guidance" and "OperationGuidance" share one routing rule: an
// active chart gets the message in place of the document, and any other active object makes the
// message be dropped.
void OnGuidance(const EventContext& e, void (*chart)(int32_t), void (*document)(int32_t)) {
  const int32_t message = e.Int(1);
  switch (UIActiveObject(nullptr)) {
    case UIActiveKind::Chart:
      chart(message);
      return;
    case UIActiveKind::Other:
      return;
    case UIActiveKind::None:
      document(message);
      return;
  }
}

void OnContextMenu(const EventContext& e) {
  // Slots the event does not fill stay 0, so an event without a fourth element gets the default
  // alignment.
  std::array<int32_t, kContextMenuSlots> slots{};
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // unsigned number.
  const auto count = static_cast<size_t>(std::max(e.Count(), 0));
  for (size_t i = 0; i < std::min(count, kContextMenuSlots); ++i) {
    slots[i] = e.Int(static_cast<int32_t>(i + 1));
  }
  auto [menuId, x, y, how] = slots;
  IScriptObject* found = nullptr;
  GetMenuObject(shared::ScriptArg::InitLong(menuId), &found, kMenuObjectFlag);
  CScriptObjectProxy menu(found);
  int32_t alignment = kAlignDefault;
  if (how == kContextMenuHow2) {
    const OSVERSIONINFOA& version = GetOSVersionInfo();
    // Two ways to place the menu for this kind. With y at 500 and a menu 120 high, Windows NT up
    // to major version 3 gets y 380 and the default alignment; other systems keep y at 500 and get
    // the other alignment value.
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
        version.dwMajorVersion <= kOldestWindowsNtMajor) {
      y -= GetPopupMenuHeight(menu.Object());
    } else {
      alignment = kAlignForHow2;
    }
  }
  using shared::ScriptArg;
  const ScriptArg args[] = {ScriptArg::InitLong(alignment), ScriptArg::InitLong(kTrackPopupFlag),
                            ScriptArg::InitLong(x), ScriptArg::InitLong(y)};
  const ScriptArg* list[] = {&args[0], &args[1], &args[2], &args[3]};
  const int code = TryCallMethodByName(menu.Object(), u"TrackPopup", nullptr, 4, list);
  // A missing menu is no failure of the call.
  if (code != kCallDone && code != kCallNoMember) {
    ReportError(static_cast<uint32_t>(code), kContextMenuErrorButtons, nullptr);
  }
}

// The box decides how the member is read: as text for the font name, as a number shown with one
// decimal for anything else. The member passed must therefore suit the box.
void ShowSelectionText(int32_t box, const char16_t* member) {
  const CDocumentProxy document;
  CScriptObjectProxy style(TryReadObject(document.Object(), u"ChangeTextFrameStyle"));
  if (box == kFontNameBox) {
    shared::CScriptString name;
    TryReadText(style.Object(), member, name);
    SetItemsText(box, name.Text());
    return;
  }
  shared::CScriptString size;
  FormatOneDecimal(TryReadReal(style.Object(), member).value_or(0), size);
  SetItemsValue(box, shared::ScriptArg::InitString(size));
}

// Flag b[i] is the event's element i + 1. The flags are independent of each other, so one event
// may refresh several attributes, and the count is read once for all of them.
void RefreshAttributePalettes(const std::array<bool, 10>& b) {
  const CRangeProxy range;
  const int32_t count = TryReadLong(range.Object(), u"Count").value_or(0);
  if (b[0]) {
    SyncLineControl(count);
    BroadcastBorderFocusColor(count);
    RefreshLinePalette(2);
  }
  if (b[1]) {
    SyncLineStyleCommand(count);
    SyncLineControl(count);
    RefreshLinePalette(1);
  }
  if (b[2]) {
    SyncLineWeightCommand(count);
    RefreshLinePalette(4);
  }
  if (b[3]) {
    SyncArrowSideCommand(count);
    RefreshLinePalette(8);
  }
  if (b[4]) {
    SyncFillPaletteStores(0);
    SyncInteriorControl(count);
    RefreshFillPalette();
  }
  if (b[5]) {
    SyncDotControl(count);
    BroadcastDotFocusColor(count);
  }
  if (b[6]) {
    SyncDotStyleCommand(count);
    SyncDotControl(count);
  }
  if (b[7]) {
    SyncDotWeightCommand(count);
    SyncDotControl(count);
  }
  if (b[8]) ShowSelectionText(kFontNameBox, u"FontFaceName");
  if (b[9]) ShowSelectionText(kCharSizeBox, u"CharSize");
}

// The interval of one attribute refresh: a modal state with the macro
// queue held and the event's document current, ended in this order on
// every way out.
class AttributeRefreshScope {
 public:
  explicit AttributeRefreshScope(IScriptObject* document) {
    BeginModalState();
    SetMacroQueueBusy();
    SetCurrentEventDocument(document);
  }
  ~AttributeRefreshScope() {
    // Not the exact reverse of the constructor: the macro queue is released last, so it is still
    // held while the modal state ends.
    ReleaseCurrentEventDocument();
    EndModalState();
    ClearMacroQueueBusy();
  }
  // A copy would run the destructor's steps a second time for a single start.
  AttributeRefreshScope(const AttributeRefreshScope&) = delete;
  AttributeRefreshScope& operator=(const AttributeRefreshScope&) = delete;
};

void OnAttributeChanged(const EventContext& e) {
  std::array<bool, 10> flags{};
  // The elements are all read before the scope opens, so the modal state covers only the refresh
  // itself.
  for (size_t i = 0; i < flags.size(); ++i) flags[i] = e.Bool(static_cast<int32_t>(i + 1));
  const AttributeRefreshScope refresh(e.Document());
  RefreshAttributePalettes(flags);
}

// Switches the function-key layout when the page changes between a
// background page (below 1) and a normal page, then shows the page.
void ChangeActivePage(IScriptObject* layoutSetup, int16_t page) {
  // A page that cannot be read is taken to be the wanted one already, so neither the layout nor
  // the page is touched.
  const int32_t old = TryReadLong(layoutSetup, u"ActivePage").value_or(page);
  if (static_cast<int16_t>(old) == page) return;
  // Going from page 0 to 3 selects layout 1 and going from 3 to 0 selects layout 2; going from 2
  // to 3 changes no layout. The two conditions cannot both hold.
  if (old < 1 && page > 0) SetFunctionKeyLayout(1);
  if (old >= 1 && page < 1) SetFunctionKeyLayout(2);
  TryPutLong(layoutSetup, u"ActivePage", page);
}

void ChangeCatalogPage(IScriptObject* window, int16_t page) {
  shared::OwnedScriptValue panesValue;
  // The argument is passed as missing so that the call yields the whole collection, from which the
  // first pane is taken below.
  const shared::ScriptArg* omitted[] = {&shared::GetMissingArg()};
  if (TryCallMethodByName(window, u"Panes", &panesValue, 1, omitted) != kCallDone) return;
  if (SprTypeOf(panesValue.tag) != kSprTypeObject || !SprValueIsValidRef(&panesValue)) return;
  CScriptObjectProxy pane(TryCollectionItem(panesValue.payload.object, 1));
  // Written only on a real difference; an unreadable "ViewPage" counts as equal and is left alone.
  if (TryReadLong(pane.Object(), u"ViewPage").value_or(page) != page) {
    TryPutLong(pane.Object(), u"ViewPage", page);
  }
}

void OnChangePage(const EventContext& e) {
  const std::optional<int16_t> checked = e.Short(1);
  // A page number beyond 16 bits is ignored, not cut down to some other page.
  if (!checked) return;
  const int16_t page = *checked;
  // In layout view only the current window follows the page. In catalog view all windows are
  // walked, because the catalog window and the page display windows have to be moved by different
  // properties. In other view modes the event has no effect.
  if (ApplicationViewMode() == kLayoutViewMode) {
    CScriptObjectProxy window(u"Window");
    CScriptObjectProxy layoutSetup(TryReadObject(window.Object(), u"LayoutSetup"));
    ChangeActivePage(layoutSetup.Object(), page);
    return;
  }
  if (ApplicationViewMode() != kCatalogViewMode) return;
  CScriptObjectProxy windows(u"Windows");
  ForEachItem(windows.Object(), [page](IScriptObject* window) {
    if (TryReadLong(window, u"xbwWindowHandle") == CatalogWindowHandle()) {
      ChangeCatalogPage(window, page);
    } else if (TryReadBoolean(window, u"xbwPageDisplayView").value_or(false)) {
      CScriptObjectProxy layoutSetup(TryReadObject(window, u"LayoutSetup"));
      ChangeActivePage(layoutSetup.Object(), page);
    }
    // The walk must go on after a match, since more than one window may have to follow the page.
    return true;
  });
}

void OnRenewEditMode(const EventContext& e) {
  const int32_t command = CommandForEditMode(e.Int(1));
  if (command == 0) return;
  // The greyout is lifted only while the function runs and is put back only if it was on before,
  // so this handler does not switch it on by itself.
  const bool greyed = RecursiveGreyoutOn();
  if (greyed) LeaveRecursiveGreyout();
  RunStandardFunction(static_cast<uint32_t>(command));
  if (greyed) EnterRecursiveGreyout();
}

void OnKeyDown(const EventContext& e) {
  const int32_t key = e.Int(1);
  const int32_t shift = e.Int(2);
  // Stays null when no object is active, as UIActiveObject does not write it then; the proxy below
  // takes over the reference otherwise.
  IScriptObject* found = nullptr;
  const UIActiveKind kind = UIActiveObject(&found);
  CScriptObjectProxy active(found);
  if (kind == UIActiveKind::Chart) {
    OnChartKeyDown(key, shift);
  } else if (kind == UIActiveKind::Other) {
    // The key goes to the object held inside the embedding, not to the embedding itself. With no
    // active object the key is ignored here.
    CScriptObjectProxy inner(TryReadObject(active.Object(), u"xbwObject"));
    OnEmbeddedObjectKeyDown(inner.Object(), key, shift);
  }
}

// Works on the current window of the event's document, which need not be the window the user is
// in. As an in-place server no window is made modal.
void OnCurrentWindowLock(const EventContext& e) {
  const bool lock = e.Bool(1);
  if (IsInplaceServer()) return;
  CScriptObjectProxy windows(TryReadObject(e.Document(), u"Windows"));
  CScriptObjectProxy current(TryReadObject(windows.Object(), u"Current"));
  TryPutBoolean(current.Object(), u"Modal", lock);
}

void OnClearGadget(const EventContext&) {
  const CDocumentProxy document;
  ResetStatusForEditMode(
      static_cast<int16_t>(TryCallForLong(document.Object(), u"GetEditMode").value_or(0)));
}

void OnHideCommandLine(const EventContext&) {
  // Either condition keeps the command line as it is, and the pending commands are then not run
  // from here.
  if (ShowMacroVisorDialog() || IsMacroRunMode()) return;
  // The order matters to the last call: the command line is hidden and its shown state
  // synchronised before the pending commands start.
  HideCommandLineIfShown();
  SyncCommandLineShown();
  RunPendingCommands();
}

void OnRedrawScrollPallet(const EventContext& e) {
  // Without an open palette the sixteen elements are not even read.
  if (!FindDialogWindow(kScrollPaletteId)) return;
  ScrollPaletteGroups groups{};
  for (size_t i = 0; i < kScrollPaletteValues; ++i) {
    // Fills the groups row by row: element 7 has i = 6 and lands in groups[1][2].
    groups[i / 4][i % 4] = e.Int(static_cast<int32_t>(i + 1));
  }
  OnRedrawScrollPalette(groups);
}

void OnMousePoint(const EventContext& e) {
  const int32_t kind = e.Int(1);
  const int32_t count = e.Int(2);
  const double x1 = e.Real(3);
  const double y1 = e.Real(4);
  double x2 = 0;
  double y2 = 0;
  // The second point is read only when the event says it has one; otherwise it is passed on as 0,
  // 0.
  if (count > 1) {
    x2 = e.Real(5);
    y2 = e.Real(6);
  }
  if (kind == kMousePointSingle) {
    // A cancelled input still has to end the wait, with the result for "not done"; a normal point
    // goes to its handler, and the wait is not ended here.
    if (count == kMousePointCancelled) {
      EndStdFunctionWait(kWaitEndedNot);
    } else {
      OnMousePointFirst(x1, y1);
    }
  } else if (kind == kMousePointPair) {
    OnMousePointPair(x1, y1, x2, y2);
  }
}

void OnStartPartPrintEvent(const EventContext& e) {
  std::array<double, 6> r{};
  for (size_t i = 0; i < r.size(); ++i) r[i] = e.Real(static_cast<int32_t>(i + 1));
  const int32_t printed = OnStartPartPrint(r[0], r[1], r[2], r[3], r[4], r[5]);
  // The wait is ended after either outcome, so a print that did not take place does not leave it
  // open; only a result of 1 counts as done.
  EndStdFunctionWait(printed == 1 ? kWaitEndedDone : kWaitEndedNot);
}

void OnScreenButton(const EventContext& e) {
  const int32_t button = e.Int(1);
  // Elements 2 and 3 are fetched and their values dropped; each fetch is still a call to the
  // event's argument object.
  e.Int(2);
  e.Int(3);
  // Button 1 runs a command, 4 to 7 go to the click handler, and other numbers are ignored.
  if (button == 1) {
    RunCommandAndResetSource(kScreenButtonCommand);
  } else if (button >= 4 && button <= 7) {
    OnScreenButtonClick(button);
  }
}

void OnInputStyle(const EventContext& e) {
  std::array<bool, 14> flags{};
  for (size_t i = 0; i < flags.size(); ++i) flags[i] = e.Bool(static_cast<int32_t>(i + 1));
  OnInputStyleChanged(flags);
}

void OnStdFuncGuidance(const EventContext& e) {
  const int32_t command = e.Int(1);
  // A command of 0 leaves the guidance text now on display unchanged.
  if (command == 0) return;
  shared::CScriptString text;
  GetStdFunctionGuidance(command, 0, text);
  ShowGuidanceText(text.Text());
}

// One row of the event table. Handlers are plain function pointers, so the lambdas in the table
// may not capture anything and take all they need from the context.
struct DocumentEventEntry {
  const char16_t* name;
  bool exact;  // compared with regard to case
  void (*handle)(const EventContext& e);
};

// In matching order.
const DocumentEventEntry kDocumentEvents[] = {
    {u"Load", false, [](const EventContext& e) { OnDocumentLoad(e.Document()); }},
    {u"UnLoad", false, [](const EventContext& e) { OnDocumentUnload(e.Document()); }},
    {u"QueryUnLoad", false,
     [](const EventContext& e) { OnDocumentQueryUnload(e.Document(), QueryAnswer(e)); }},
    {u"QueryClose", false,
     [](const EventContext& e) { OnDocumentQueryClose(e.Document(), QueryAnswer(e)); }},
    {u"Select", false,
     [](const EventContext& e) {
       // The elements are read into locals first because C++ does not fix the order in which call
       // arguments are evaluated. This way they are fetched from 1 upwards; at most one read is
       // left inside the call itself, and the other rows follow the same pattern.
       const int32_t count = e.Int(1);
       const bool border = e.Bool(2);
       const bool interior = e.Bool(3);
       const bool dot = e.Bool(4);
       OnDocumentSelect(e.Document(), count, border, interior, dot);
     }},
    {u"FunctionIn", false, [](const EventContext&) {}},
    {u"Guidance", false,
     [](const EventContext& e) { OnGuidance(e, &OnChartGuidance, &OnDocumentGuidance); }},
    {u"OperationGuidance", false,
     [](const EventContext& e) {
       OnGuidance(e, &OnChartOperationGuidance, &OnDocumentOperationGuidance);
     }},
    {u"ShortCutMenuRequired", false, &OnContextMenu},
    {u"SetHostNames", true,
     [](const EventContext& e) {
       Hosts().application.Assign(e.Text(1));
       // The host's title gets the suffix appended, so a title of "A" is kept as "Aの図面". An empty
       // or unreadable title leaves the suffix alone.
       const std::u16string title = std::u16string(e.Text(2).View()) + kHostDocumentSuffix;
       Hosts().document.SetText(title.c_str());
     }},
    {u"FrameUIActiveChanged", true,
     [](const EventContext& e) {
       const bool active = e.Bool(1);
       // Takes over the reference that Object added, so it is given back when the handler ends.
       CScriptObjectProxy frame(e.Object(2));
       OnFrameUIActiveChanged(active, frame.Object());
     }},
    {u"MousePoint", false, &OnMousePoint},
    {u"StartPartPrint", false, &OnStartPartPrintEvent},
    {u"Measure", false,
     [](const EventContext& e) {
       const int32_t kind = e.Int(1);
       const int32_t value = e.Int(2);
       OnDocumentMeasure(kind, value, e.Text(3));
     }},
    {u"xbwError", false,
     [](const EventContext& e) {
       const int32_t inner = e.Int(1);
       OnDocumentError(inner, e.Int(2));
     }},
    {u"ChangeEditMode", false,
     [](const EventContext& e) {
       const int32_t newMode = e.Int(1);
       OnChangeEditMode(newMode, e.Int(2));
     }},
    {u"xbwAttributeChanged", false, &OnAttributeChanged},
    {u"ScreenButtonClick", false, &OnScreenButton},
    {u"DecideCenterParts", false,
     [](const EventContext& e) {
       const auto kind = static_cast<int16_t>(e.Int(1));
       const int32_t x = e.Int(2);
       const int32_t y = e.Int(3);
       OnDecideCenter(kind, x, y, e.Int(4), kDecideParts);
     }},
    {u"DecideCenterRefer", false,
     [](const EventContext&) { OnDecideCenter(0, 0, 0, 0, kDecideReference); }},
    {u"WaitGuidance", false, [](const EventContext& e) { SetBusyState(e.Int(1) != 0); }},
    {u"Activate", false, [](const EventContext& e) { OnDocumentActivate(e.Document()); }},
    {u"DeActivate", false, [](const EventContext& e) { OnDocumentDeactivate(e.Document()); }},
    {u"ReSize", false,
     [](const EventContext& e) {
       const int32_t kind = e.Int(1);
       const int32_t width = e.Int(2);
       OnDocumentResize(e.Document(), kind, width, e.Int(3));
     }},
    {u"xbwEndDrawing", false, [](const EventContext& e) { OnEndDrawing(e.Int(1)); }},
    {u"MeasureLineRequestValue", false, [](const EventContext&) { OnMeasureLineRequestValue(); }},
    {u"BeforeInplaceClient", false,
     [](const EventContext&) { PrepareInplaceClient(kInplaceClientPreparation); }},
    {u"LeaveInplaceClient", false, [](const EventContext&) {}},
    {u"xbwInputStyleChanged", false, &OnInputStyle},
    {u"xbwPointStatusChanged", false,
     [](const EventContext& e) {
       const int32_t kind = e.Int(1);
       const int32_t a = e.Int(2);
       OnPointStatusChanged(kind, a, e.Int(3));
     }},
    {u"xbwRangeUnitChanged", false, [](const EventContext& e) { OnRangeUnitChanged(e.Int(1)); }},
    {u"xbwRangeStatusChanged", false,
     [](const EventContext& e) { OnRangeStatusChanged(e.Int(1)); }},
    {u"xbwRequireFigMacro", false,
     [](const EventContext& e) {
       const shared::CScriptString name = e.Text(2);
       OnRequireFigureMacro(name, e.Int(1));
     }},
    {u"ReDisplayRefFigPalette", false,
     [](const EventContext& e) {
       // Built on the document that raised the event, where other handlers use the default proxy
       // for the current document.
       const CDocumentProxy document(e.Document(), FALSE);
       OnRedisplayReferencePalette(document.Object());
     }},
    {u"xbwRenewEditMode", false, &OnRenewEditMode},
    {u"xbwInquirePassword", false,
     [](const EventContext& e) {
       CScriptObjectProxy request(e.Object(1));
       OnInquirePassword(e.Document(), request.Object());
     }},
    {u"xbwDropFiles", false,
     [](const EventContext& e) {
       const int32_t count = e.Int(1);
       CScriptObjectProxy files(e.Object(2));
       const int32_t x = e.Int(3);
       OnDropFiles(e.Document(), files.Object(), count, x, e.Int(4));
     }},
    {u"xbwRepeat", false, [](const EventContext& e) { OnRepeatCommand(e.Int(1)); }},
    {u"InputPoint", false,
     [](const EventContext& e) {
       const int32_t decided = e.Int(1);
       const double x = e.Real(2);
       OnInputPoint(decided, x, e.Real(3));
     }},
    {u"InputBoxPoint", false,
     [](const EventContext& e) {
       const int32_t decided = e.Int(1);
       const double x = e.Real(2);
       OnInputBoxPoint(decided, x, e.Real(3));
     }},
    {u"InputRegion", false,
     [](const EventContext& e) {
       const int32_t decided = e.Int(1);
       const double x1 = e.Real(2);
       const double y1 = e.Real(3);
       const double x2 = e.Real(4);
       OnInputRegion(decided, x1, y1, x2, e.Real(5));
     }},
    {u"Region", false, [](const EventContext& e) { OnRegionInput(e.Int(1)); }},
    {u"WaitMouseButton", false, [](const EventContext& e) { OnWaitMouseButton(e.Int(1)); }},
    {u"xbwRange", false, [](const EventContext& e) { OnRangeInput(e.Int(1)); }},
    {u"KeyDown", false, &OnKeyDown},
    {u"xbwMacroByPasteParts", false,
     [](const EventContext& e) {
       const shared::CScriptString figureMacro = e.Text(1);
       OnMacroByPasteParts(figureMacro, e.Text(2));
     }},
    {u"xbwCurrentWindowLock", false, &OnCurrentWindowLock},
    {u"xbwImageEditing", false, [](const EventContext& e) { OnImageEditing(e.Int(1)); }},
    {u"xbwClearGadget", false, &OnClearGadget},
    {u"xbwHideCommandLine", false, &OnHideCommandLine},
    {u"xbwShowCoordinateWindow", false,
     [](const EventContext& e) { SetCommandCheckState(kCoordinateWindowCommand, e.Bool(1)); }},
    {u"xbwChangeReferEditFigNumber", false,
     [](const EventContext& e) { OnChangeReferEditFigureNumber(e.Int(1)); }},
    {u"xbwChangeMeasurevalue", false,
     [](const EventContext& e) {
       const int32_t mode = e.Int(1);
       OnChangeMeasureValue(mode, e.Text(2));
     }},
    {u"xbwReplacePicture", false,
     [](const EventContext&) { RunReplaceCallback(ReplaceEvent::Picture, 0); }},
    {u"xbwReplaceImage", false,
     [](const EventContext&) { RunReplaceCallback(ReplaceEvent::Image, 0); }},
    {u"xbwReplaceReference", false,
     [](const EventContext& e) { RunReplaceCallback(ReplaceEvent::Reference, e.Int(1)); }},
    {u"xbwReplaceText", false,
     [](const EventContext& e) { RunReplaceCallback(ReplaceEvent::Text, e.Int(1)); }},
    {u"xbwReplaceFigure", false,
     [](const EventContext&) { RunReplaceCallback(ReplaceEvent::Figure, 0); }},
    {u"xbwRedrawScrollPallet", false, &OnRedrawScrollPallet},
    {u"xbwReplaceVideo", false,
     [](const EventContext&) { RunReplaceCallback(ReplaceEvent::Video, 0); }},
    {u"xbwReplaceTelop", false,
     [](const EventContext&) { RunReplaceCallback(ReplaceEvent::Telop, 0); }},
    {u"xbwEditMark", false,
     [](const EventContext& e) {
       const CDocumentProxy document(e.Document(), FALSE);
       OnEditMark(document.Object());
     }},
    {u"xbwApplyFigProp", false, [](const EventContext& e) { OnApplyFigureProperty(e.Int(1)); }},
    {u"xbwStdFunction", false,
     [](const EventContext& e) {
       const int32_t command = e.Int(1);
       // Command 0 stands for no function and must not reach RunStandardFunction.
       if (command != 0) RunStandardFunction(static_cast<uint32_t>(command));
     }},
    {u"xbwChangePage", false, &OnChangePage},
    {u"xbwStdFuncGuidance", false, &OnStdFuncGuidance},
};
// Adding or removing a row means changing this number too, so a row lost by accident stops the
// build.
static_assert(std::size(kDocumentEvents) == 66);

// Compares whole names in table order and returns the first match, or null for an unknown name.
// Rows not marked exact ignore case and character width, so "LOAD" finds "Load", while
// "sethostnames" finds nothing.
const DocumentEventEntry* FindDocumentEvent(const shared::CScriptString& name) {
  for (const DocumentEventEntry& entry : kDocumentEvents) {
    const int flags = entry.exact ? 0 : MISC_CMP_FOLD_CASE_WIDTH;
    if (MiscStrCmpW(name.Text(), entry.name, flags) == 0) return &entry;
  }
  return nullptr;
}

// The argument's object, AddRef'd, or null.
IScriptObject* ObjectArgument(const shared::ArgFrame& frame, uint32_t i) {
  shared::OwnedScriptValue value;
  frame.CopyArg(i, value);
  if (SprTypeOf(value.tag) != kSprTypeObject || !SprValueIsValidRef(&value)) return nullptr;
  value.payload.object->AddRef();
  return value.payload.object;
}

}  // namespace

// Reads the arguments in order and keeps what it has when one fails. If the count does not
// convert, the object and the name are set but the argument object is not fetched, and the event's
// elements then read as empty.
DocumentEventRecord::DocumentEventRecord(const shared::ArgFrame& frame) {
  try {
    object_ = ObjectArgument(frame, 0);
    frame.GetStringArg(1, name_);
    count_ = frame.GetLongArg(2);
    arguments_ = ObjectArgument(frame, 3);
  } catch (const CSprException&) {
    SprClearErrorState();
  }
}

// Gives back the references ObjectArgument added; either one may be null.
DocumentEventRecord::~DocumentEventRecord() {
  if (arguments_) arguments_->Release();
  if (object_) object_->Release();
}

// Returns 0 on success, 1 without an argument object and the script error's code when the call
// fails. In the last two cases the result is empty, which EventContext relies on because it does
// not look at the code. The flag parameter is not used.
int GetEventArgument(IScriptObject* arguments, shared::ScriptValue* result, int32_t,
                     const shared::ScriptArg& index) {
  result->Clear();
  result->SetEmpty();
  if (!arguments) return 1;
  try {
    const shared::ScriptArg* args[] = {&index};
    shared::CallFunctionValue(arguments, result, 1, args);
    return 0;
  } catch (...) {
    // The code is worked out before the error state is cleared, and whatever the failed call may
    // have written to the result is then discarded.
    const int32_t code = ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    result->Clear();
    result->SetEmpty();
    return code;
  }
}

// Returns 1 in every case: for a handled event, for a name not in the table and for a handler that
// threw.
int DispatchDocumentEvent(const DocumentEventRecord& event) {
  if (const DocumentEventEntry* entry = FindDocumentEvent(event.Name())) {
    const EventContext context(event);
    try {
      entry->handle(context);
    } catch (...) {
      // Ends the exception here, so a failing handler does not break off the script call that
      // delivered the event.
      ErrorCodeFromException(std::current_exception());
    }
  }
  return 1;
}

void DravOnDocumentsDelegate(shared::ArgFrame* frame, shared::ScriptValue* result) {
  // Lives until the function returns, so the object pointers that handlers borrow from it stay
  // valid while they run.
  const DocumentEventRecord event(*frame);
  DispatchDocumentEvent(event);
  // The script is told true whether or not a handler was found or succeeded.
  result->SetBoolean(true);
}

// Returns a reference to the kept text, which the next "SetHostNames" event or ClearHostNames
// changes; a caller that needs the present name for longer should copy it.
const shared::CScriptString& HostApplicationName() { return Hosts().application; }
const shared::CScriptString& HostDocumentTitle() { return Hosts().document; }

// Empties the texts in place, so references handed out earlier stay valid and then read as empty.
void ClearHostNames() {
  Hosts().application.SetText(u"");
  Hosts().document.SetText(u"");
}

}  // namespace core
