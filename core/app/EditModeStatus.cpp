/*
 * Carries the frame from one edit mode of the drawing document to the next. A mode change first
 * undoes what the old mode had set up, then switches toolboxes and palettes, and lastly applies
 * the new mode's own key set, check state or palette and passes the mode on to the other open
 * documents. Tables of inclusive mode ranges decide which status elements are reset and which
 * modes count as figure input. The last mode handled is kept for the whole process and stops the
 * same change from being worked through twice.
 */
#include "EditModeStatus.h"

#include <algorithm>
#include <iterator>

#include "../commands/CommandEvents.h"
#include "../commands/CommandLayer.h"
#include "../commands/CommandStatus.h"
#include "../commands/DocumentCommands.h"
#include "../commands/InputCommands.h"
#include "../dialogs/DrawingDialogHooks.h"
#include "../maclib/KeyAssignment.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "ApplicationSettings.h"
#include "CoreHelpers.h"
#include "DisplayServices.h"
#include "EditModeTable.h"
#include "InplaceServer.h"
#include "MacroCommands.h"
#include "ModeToolboxes.h"
#include "ObjectAccessors.h"
#include "StatusElements.h"
#include "ToolboxItems.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

struct ModeRange {
  int32_t first;
  int32_t last;
};

// How many function-key elements a mode resets after "InputMode".
struct ModeReset {
  // Must not exceed the number of entries in kFunctionKeyNames, because the reset loop indexes
  // that array up to this count.
  int functionKeys;
  std::initializer_list<ModeRange> modes;
};

// The first row that holds the mode decides, so a new range should not overlap one in an earlier
// row. Mode 225, for example, misses 220-222 and 224 of the second row and 223 and 226 of the
// third, and is found in the fourth: "InputMode" and Func1_1 to Func1_3 are reset.
const ModeReset kModeResets[] = {
    {0,
     {{110, 112},
      {131, 131},
      {151, 152},
      {266, 266},
      {270, 271},
      {290, 290},
      {293, 293},
      {300, 300},
      {310, 312},
      {321, 321},
      {330, 331},
      {339, 339},
      {401, 401},
      {1001, 1001},
      {1003, 1003}}},
    {1, {{130, 130}, {132, 132}, {140, 140}, {142, 143}, {145, 145}, {150, 150},  {210, 216},
         {220, 222}, {224, 224}, {227, 227}, {230, 235}, {240, 241}, {291, 292},  {400, 400},
         {402, 402}, {410, 410}, {412, 412}, {420, 420}, {422, 422}, {1005, 1005}}},
    {2,
     {{120, 120},
      {141, 141},
      {144, 144},
      {195, 209},
      {223, 223},
      {226, 226},
      {250, 265},
      {320, 320},
      {403, 404},
      {406, 406},
      {413, 414},
      {416, 416},
      {423, 424},
      {426, 426}}},
    {3,
     {{160, 163},
      {190, 194},
      {225, 225},
      {242, 247},
      {405, 405},
      {415, 415},
      {425, 425},
      {1002, 1002}}},
    {4, {{100, 102}, {350, 350}, {1010, 1010}}},
};

constexpr const char16_t* kFunctionKeyNames[] = {u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4"};

bool InRanges(int32_t mode, std::initializer_list<ModeRange> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [mode](const ModeRange& r) { return mode >= r.first && mode <= r.last; });
}

// The toolboxes that the figure-selection mode hides, in this order.
constexpr const char16_t* kSelectionModeToolboxes[] = {u"図形選択", u"図形選択3", u"直線", u"矩形",
                                                       u"連続直線", u"円",        u"楕円", u"曲線"};

constexpr int32_t kSelectMode = 120;
constexpr int32_t kLeaveMode1001 = 1001;
constexpr int32_t kMeasureEditMode = 1003;
constexpr int32_t kEditLayoutMode = 1010;
constexpr int32_t kRangeModeCommand = 122;
constexpr uint32_t kFigureInputCheck = 2568;
constexpr uint32_t kDimensionCheck = 140;
constexpr int32_t kSelectionKeySet = 10;
constexpr int32_t kTextKeySet = 20;
constexpr int32_t kDimensionKeySet = 50;
constexpr int32_t kDefaultKeySet = 30;
constexpr int32_t kMapModeNormal = 1;

const ModeRange kFigureInputModes[] = {{195, 216}, {220, 226}, {230, 235}, {240, 247}};
constexpr ModeRange kDimensionModes = {250, 265};

int32_t lastEditMode = kNoEditMode;

// The two last modes are stored as a pair, so both are read first and the one not concerned is
// written back unchanged.
void RememberFigureInputMode(int32_t mode, bool dimension) {
  int32_t figureInput = 0;
  int32_t dimensionMode = 0;
  GetLastInputModes(figureInput, dimensionMode);
  (dimension ? dimensionMode : figureInput) = mode;
  SetLastInputModes(figureInput, dimensionMode);
}

// The first matching case ends the function, so a mode gets only the steps of its own case. Mode
// 230 lies in 230-235: it is remembered as the last figure input and command 2568 is checked, but
// the key assignment stays as it was. Mode 255 is a dimension mode and gets key set 50; mode 270
// matches no case and gets the default set 30.
void FollowNewMode(int32_t newMode) {
  if (newMode == kSelectMode) {
    for (const char16_t* toolbox : kSelectionModeToolboxes) ShowModeToolbox(toolbox, 0);
    RangeDialogHook(1);
    SetKeyAssignmentSetNumber(kSelectionKeySet, 1);
    return;
  }
  if (std::any_of(
          std::begin(kFigureInputModes), std::end(kFigureInputModes),
          [newMode](const ModeRange& r) { return newMode >= r.first && newMode <= r.last; })) {
    RememberFigureInputMode(newMode, false);
    SetCommandCheckState(kFigureInputCheck, true);
    return;
  }
  if (newMode >= kDimensionModes.first && newMode <= kDimensionModes.last) {
    RememberFigureInputMode(newMode, true);
    SetCommandCheckState(kDimensionCheck, true);
    SetKeyAssignmentSetNumber(kDimensionKeySet, 1);
    return;
  }
  if (newMode == 1000 || newMode == 1008) {
    SetKeyAssignmentSetNumber(kTextKeySet, 1);
    return;
  }
  if (newMode == kMeasureEditMode) {
    ShowMeasurePalette(1);
    return;
  }
  SetKeyAssignmentSetNumber(kDefaultKeySet, 1);
}

// A window that cannot be asked, or whose answer is missing or not convertible, counts as not
// modal, so the other documents still follow the mode.
bool CurrentWindowIsModal() {
  CScriptObjectProxy window(u"Window");
  shared::OwnedScriptValue modal;
  if (TryGetPropertyByName(window.Object(), u"Modal", &modal) != kCallDone) return false;
  try {
    return !modal.IsMissing() && modal.ToBoolean();
  } catch (const CSprException&) {
    // The exception is swallowed here, so the run time's error state is cleared too and does not
    // linger for later calls.
    SprClearErrorState();
    return false;
  }
}

// Every open document but the run time's current one enters the mode.
void OtherDocumentsEnterMode(int32_t newMode) {
  const int32_t method = MethodForEditMode(newMode);
  if (method == 0) return;
  CScriptObjectProxy documents(u"Documents");
  const CDocumentProxy current;
  ForEachItem(documents.Object(), [&](IScriptObject* document) {
    // The current document is skipped because it is the one whose change is being followed;
    // returning true below keeps the iteration going.
    if (document != current.Object()) ExecuteDocumentCommand(document, method);
    return true;
  });
}

}  // namespace

void ResetStatusForEditMode(int32_t mode) {
  for (const ModeReset& reset : kModeResets) {
    if (!InRanges(mode, reset.modes)) continue;
    ResetStatusElement(u"InputMode");
    for (int i = 0; i < reset.functionKeys; ++i) ResetStatusElement(kFunctionKeyNames[i]);
    // Modes of the first row reset no function key, so the handler in force stays in place for
    // them.
    if (reset.functionKeys > 0) SetFunctionKeyHandler(nullptr);
    return;
  }
}

void OnChangeEditMode(int32_t newMode, int32_t oldMode) {
  if (newMode == kNoEditMode || newMode == oldMode || newMode == lastEditMode) return;
  // Recorded before any of the work below, so a nested call with the same new mode, such as one
  // set off by the other documents entering it, ends at the test above.
  lastEditMode = newMode;
  // These steps pair with FollowNewMode, which sets the range dialog hook and shows the measure
  // palette on entry; a mode given a set-up step there needs its undoing here.
  if (oldMode == kSelectMode) RangeDialogHook(0);
  if (oldMode == kLeaveMode1001) LeaveMode1001(0, kRangeModeCommand);
  if (oldMode == kMeasureEditMode) ShowMeasurePalette(0);
  ResetStatusForEditMode(oldMode);
  HandleTemplateModeChange(newMode, oldMode);
  HandlePointModeChange(newMode, oldMode);
  // Modes 335 and 336 leave toolboxes, palettes, key set and the other documents untouched, yet
  // the old mode has already been reset and the new one recorded as the last.
  if (newMode == 335 || newMode == 336) return;
  SwitchToolboxesForMode(newMode, oldMode);
  SwitchPalettesForMode(newMode, oldMode);
  LeaveDimensionMode(newMode, oldMode);
  // Takes the old mode first, unlike the calls around it.
  OnEditModeChanged(oldMode, newMode);
  FollowNewMode(newMode);
  if (!IsInplaceServer() && !CurrentWindowIsModal()) OtherDocumentsEnterMode(newMode);
  if (oldMode == kEditLayoutMode || oldMode == kNoEditMode) SetMapMode(kMapModeNormal);
  RefreshToggleItem(CommandForEditMode(newMode));
  if (oldMode == 2000 || oldMode == 2001 || oldMode == 2004) ReturnFocusAfterActivation(0);
}

int32_t LastEditMode() { return lastEditMode; }

// Without this, the next window opening in the mode last handled would be taken for a repeat and
// get no set-up. The value 0 can never match a real change, as OnChangeEditMode turns away new
// mode 0 beforehand.
void ClearLastEditMode() { lastEditMode = kNoEditMode; }

}  // namespace core
