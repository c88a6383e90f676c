/*
 * Drives the application's status bar: creates its elements, puts texts into them and hides or
 * shows them in groups. Texts create the elements on demand, while group hiding keeps a count per
 * element so that nested hides need as many shows. One static state holds the counters, the
 * current guidance, the function-key handler and the menu-loop and refresh marks. When the
 * application runs as an in-place server, most of these functions do nothing, and guidance goes to
 * the status bar caption instead.
 */
#include "StatusElements.h"

#include <optional>
#include <string>

#include "../commands/CommandStatus.h"
#include "../maclib/AppLibraryState.h"
#include "../maclib/FunctionKeyBar.h"
#include "../maclib/StatusBar.h"
#include "../maclib/SystemServices.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "GuidanceTexts.h"
#include "InplaceServer.h"
#include "ModalState.h"

namespace core {

namespace {

// One row of the creation table. Elements are placed after a named one, so a row must come later
// than the row that creates its predecessor. The two colours go together: backColor is read
// whenever foreColor is set, so a row must give both or neither.
struct StandardElement {
  const char16_t* after;
  const char16_t* name;
  int32_t borderStyle;
  int32_t link;
  int32_t linkSpace;
  int32_t variableSize;
  std::optional<int32_t> foreColor;
  std::optional<int32_t> backColor;
  std::optional<int32_t> kindNumber;
};

constexpr int32_t kGuidanceForeColor = 0x800000;
constexpr int32_t kGuidanceBackColor = 0xFFFFFF;
constexpr int32_t kFunctionKeyKind = 3;

// In the order they are created.
const StandardElement kStandardElements[] = {
    {u"BW_MENU_HELP", u"ComHistory", 0, 1, 2, 1, {}, {}, {}},
    {u"ComHistory", u"Guidance", 0, 1, 5, 1, kGuidanceForeColor, kGuidanceBackColor, {}},
    {u"Guidance", u"Guidance2", 0, 1, 5, 1, kGuidanceForeColor, kGuidanceBackColor, {}},
    {u"InputMode", u"Func1_1", 3, 1, 10, 1, {}, {}, kFunctionKeyKind},
    {u"Func1_1", u"Func1_2", 3, 1, 0, 1, {}, {}, kFunctionKeyKind},
    {u"Func1_2", u"Func1_3", 3, 1, 0, 1, {}, {}, kFunctionKeyKind},
    {u"Func1_3", u"Func1_4", 3, 1, 0, 1, {}, {}, kFunctionKeyKind},
    {u"Func1_4", u"Func1_5", 3, 1, 0, 1, {}, {}, kFunctionKeyKind},
    {u"Func1_5", u"Func2_Layout", 3, 1, 0, 1, {}, {}, {}},
};

// The element through which the function-key bar itself is hidden and
// shown.
constexpr char16_t kFunctionKeyElement[] = u"DispFuncKey";
constexpr const char16_t* kFunctionKeyElements[] = {u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4",
                                                    u"Func1_5"};

// The counted elements after "Guidance" (steps 4 of ShowStatusElements).
constexpr const char16_t* kCountedTail[] = {u"RIGHT",   u"InputMode", u"Func1_1", u"Func1_2",
                                            u"Func1_3", u"Func1_4",   u"Func1_5"};

// Each number counts the hides not yet matched by a show; 0 means the element is not held hidden.
// barWasShown keeps the bar's state from the first hide, so that a bar that was already off is not
// switched on by the last show.
struct StatusElementCounters {
  BOOL barWasShown = TRUE;
  int32_t functionKeyBar = 0;
  int32_t comHistory = 0;
  int32_t guidance = 0;
  int32_t tail[std::size(kCountedTail)] = {};
  int32_t layout = 0;
};

struct StatusLineState {
  bool elementsCreated = false;
  StatusElementCounters counters;
  std::u16string currentGuidance;
  FunctionKeyHandler functionKeyHandler = nullptr;
  bool refreshSuppressed = false;
  bool inMenuLoop = false;
};

StatusLineState& StatusLine() {
  static StatusLineState state;
  return state;
}

void PutElementValue(IScriptObject* element, const char16_t* name, const shared::ScriptArg& arg) {
  const shared::ScriptArg* args[] = {&arg};
  TryPutPropertyByName(element, name, 1, args);
}

// One counted hide or show; name null stands for the function-key bar.
// An element call that fails leaves the counter as it was.
int32_t CountedShow(const char16_t* name, int32_t counter, bool show) {
  // The caller stores the returned count. Two hides and two shows run 0, 1, 2, 1, 0: both hides
  // reach the element, but only the second show does, because the first finds the count at 2.
  StatusElementCounters& counters = StatusLine().counters;
  const char16_t* element = name ? name : kFunctionKeyElement;
  if (!show) {
    // Only the outermost hide may record the bar's state; a nested one would find the bar already
    // hidden and record that instead.
    if (!name && counter == 0) {
      counters.barWasShown = IsFunctionKeyBarShown() ? TRUE : FALSE;
      HideFunctionKeyBar();
    }
    if (SetStatusElementVisibleRaw(element, false) != kCallDone) return counter;
    return counter + 1;
  }
  // A count of 0 passes as well, so a show without an earlier hide still makes the element
  // visible.
  if (counter <= 1) {
    if (!name && counters.barWasShown) ShowFunctionKeyBar();
    if (SetStatusElementVisibleRaw(element, true) != kCallDone) return counter;
  }
  // The count stops at 0, so surplus shows do not cancel a later hide.
  return counter > 0 ? counter - 1 : 0;
}

void ResetCounters() { StatusLine().counters = StatusElementCounters{}; }

}  // namespace

void CreateStatusElements() {
  if (IsInplaceServer()) return;
  using shared::ScriptArg;
  for (const StandardElement& standard : kStandardElements) {
    CScriptObjectProxy element(CreateStatusBarElement(standard.name, standard.after, u"", u"",
                                                      standard.borderStyle, standard.link,
                                                      standard.linkSpace, standard.variableSize));
    // A missing element is skipped and the remaining rows are still tried.
    if (element.IsNull()) continue;
    if (standard.foreColor) {
      PutElementValue(element.Object(), u"Ambient", ScriptArg::InitBool(false));
      PutElementValue(element.Object(), u"ForeColor", ScriptArg::InitLong(*standard.foreColor));
      PutElementValue(element.Object(), u"BackColor", ScriptArg::InitLong(*standard.backColor));
    }
    if (standard.kindNumber) {
      PutElementValue(element.Object(), u"KindNumber", ScriptArg::InitLong(*standard.kindNumber));
    }
  }
  // Set even when some elements could not be created, so later texts do not repeat the whole
  // creation.
  StatusLine().elementsCreated = true;
}

bool StatusElementsExist() { return StatusLine().elementsCreated; }

// Replaces the whole state with defaults, dropping the handler, the counters and the guidance; the
// next element text creates the elements anew.
void StatusLineCleanup() { StatusLine() = StatusLineState{}; }

void SetStatusElementText(const char16_t* name, const char16_t* text, int32_t colour) {
  if (IsInplaceServer()) return;
  // Makes the call order free: a text set before any explicit creation still finds its element.
  if (!StatusLine().elementsCreated) CreateStatusElements();
  SetStatusBarItem(name, text, colour == kStatusColourAmbient ? kStatusColourUnchanged : colour);
}

void ShowGuidanceText(const char16_t* text) {
  if (IsInplaceServer()) {
    SetStatusBarCaption(text);
    return;
  }
  ShowStatusText(u"Guidance", text);
  // Kept for CurrentGuidanceText. The text is copied, so it must not be null; on the in-place path
  // above, nothing is recorded.
  StatusLine().currentGuidance = text;
}

void HideGuidance() {
  if (IsInplaceServer()) {
    SetStatusBarCaption(u"");
    return;
  }
  // Only the element is reset; the remembered text stays, so CurrentGuidanceText still answers the
  // last one shown.
  ResetStatusElement(u"Guidance");
}

// The view points into the shared state and is valid only until the next guidance text or the
// cleanup; copy it to keep it longer.
std::u16string_view CurrentGuidanceText() { return StatusLine().currentGuidance; }

void OnDocumentGuidance(int32_t number) {
  // The copy supplies a terminated string and lives until the call returns.
  ShowGuidanceText(std::u16string(GetGuidanceText(number)).c_str());
}

void OnDocumentOperationGuidance(int32_t number) {
  ShowStatusText(u"RIGHT", std::u16string(GetKeyHintText(number)).c_str());
}

void ShowBusyGuidance(const char16_t* text) {
  if (IsInplaceServer()) return;
  // The normal guidance gives way to the busy text in a second element, so its own text need not
  // be saved and restored. These direct calls bypass the hide counters.
  SetStatusElementVisible(u"Guidance", false);
  ShowStatusText(u"Guidance2", text);
}

void EndBusyGuidance() {
  if (IsInplaceServer()) return;
  SetStatusElementVisible(u"Guidance", true);
  ResetStatusElement(u"Guidance2");
}

void SetBusyState(bool on) {
  if (on) {
    ShowBusyGuidance(kBusyGuidance);
    // Pending paints are flushed after the text is set, so it can appear before the caller starts
    // work that keeps the window from painting.
    FlushPendingPaints();
    CreateWaitCursor();
    return;
  }
  EndBusyGuidance();
  ReleaseWaitCursor();
}

void ShowFunctionKeyBar() {
  if (!IsInplaceServer()) ShowFunctionKeyBarRaw();
}

void HideFunctionKeyBar() {
  if (!IsInplaceServer()) HideFunctionKeyBarRaw();
}

bool IsFunctionKeyBarShown() { return !IsInplaceServer() && FunctionKeyBarShownFlag(); }

void SetStatusElementVisible(const char16_t* name, bool visible) {
  if (!IsInplaceServer()) SetStatusElementVisibleRaw(name, visible);
}

// Hides or shows the group chosen by kind. The counted tail and the layout element take part for
// each kind; the point kind leaves out the bar and both guidance elements, and the command history
// joins only for the menu loop and the last window closing. A show must use the same kind as its
// hide, or the counts drift apart.
void ShowStatusElements(int kind, bool show) {
  if (IsInplaceServer()) return;
  StatusElementCounters& counters = StatusLine().counters;
  if (kind != kPointStatusElements) {
    counters.functionKeyBar = CountedShow(nullptr, counters.functionKeyBar, show);
  }
  if (kind == kMenuLoopElements || kind == kLastWindowClosedElements) {
    counters.comHistory = CountedShow(u"ComHistory", counters.comHistory, show);
  }
  if (kind != kPointStatusElements) {
    counters.guidance = CountedShow(u"Guidance", counters.guidance, show);
    // "Guidance2" has no counter of its own: hidden on every hide, shown
    // on every show.
    CountedShow(u"Guidance2", 1, show);
  }
  for (size_t i = 0; i < std::size(kCountedTail); ++i) {
    counters.tail[i] = CountedShow(kCountedTail[i], counters.tail[i], show);
  }
  // For the inverted kind the layout element moves against the others: show false hides the rest
  // and shows this one.
  const bool layoutShown = kind == kLayoutInvertedElements ? !show : show;
  counters.layout = CountedShow(u"Func2_Layout", counters.layout, layoutShown);
  if (kind != kLastWindowClosedElements) return;
  // After the last window closes, outstanding hides are forgotten, whatever show was, so the next
  // hide counts from 0 again.
  ResetCounters();
  SetFunctionKeyHandler(nullptr);
  HideGuidance();
  ResetStatusElement(u"RIGHT");
  ResetStatusElement(u"InputMode");
  for (const char16_t* key : kFunctionKeyElements) ResetStatusElement(key);
}

void SetFunctionKeyHandler(FunctionKeyHandler handler) {
  StatusLine().functionKeyHandler = handler;
}

FunctionKeyHandler CurrentFunctionKeyHandler() { return StatusLine().functionKeyHandler; }

void ResetCommandHistory() { ResetStatusElement(u"ComHistory"); }

int AddCommandHistory(uint32_t command) {
  const char16_t* name = CommandNameOf(command);
  // A command without a name leaves the history as it was and answers 0.
  if (!name) return 0;
  SetStatusElementText(u"ComHistory", name, kStatusColourAmbient);
  ResetNamedStatusElement(u"BW_MENU_HELP");
  return 1;
}

void SuppressNextCommandRefresh() { StatusLine().refreshSuppressed = true; }

// Reading the mark also clears it, so one suppression covers exactly one query.
bool TakeRefreshFlag() {
  const bool suppressed = StatusLine().refreshSuppressed;
  StatusLine().refreshSuppressed = false;
  return suppressed;
}

void DravOnEnterMenuLoop(shared::ArgFrame*, shared::ScriptValue*) {
  BeginModalState();
  ShowStatusElements(kMenuLoopElements, false);
  StatusLine().inMenuLoop = true;
}

void DravOnExitMenuLoop(shared::ArgFrame*, shared::ScriptValue*) {
  // An exit without a recorded enter is ignored, so the modal state is not ended and the counters
  // are not lowered without their counterpart.
  if (!StatusLine().inMenuLoop) return;
  EndModalState();
  ShowStatusElements(kMenuLoopElements, true);
  StatusLine().inMenuLoop = false;
}

// Goes through the reset and not through CountedShow, so the history's hide count stays unchanged.
void DravHideComHistory() { ResetCommandHistory(); }

}  // namespace core
