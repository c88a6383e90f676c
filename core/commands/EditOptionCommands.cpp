/*
 * Carries the options of figure-editing operations from a dialog, or from a table of fixed values,
 * to the edit or input setup and then runs the component method by its number. The setups are the
 * state these commands share, so the values one alignment command puts there are what the
 * alignment dialog reads when it opens. The setters therefore come before the method, and a dialog
 * that ends without OK returns ahead of them. Figure information and shadows differ: both run a
 * method before their dialog opens.
 */
#include "EditOptionCommands.h"

#include "../app/DialogManager.h"
#include "../app/StatusElements.h"
#include "../dialogs/AlignDialog.h"
#include "../dialogs/AttributeReplaceDialog.h"
#include "../dialogs/BlendDialog.h"
#include "../dialogs/BrightnessDialog.h"
#include "../dialogs/DivideDialog.h"
#include "../dialogs/EndShapeDialog.h"
#include "../dialogs/FigureInfoDialog.h"
#include "../dialogs/FillWidthDialog.h"
#include "../dialogs/JoinOptionsDialog.h"
#include "../dialogs/OneFigureDialog.h"
#include "../dialogs/ShadowDialog.h"
#include "../dialogs/TraceDialog.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/SelectionProxies.h"
#include "../proxies/WellKnownProxies.h"
#include "DialogRunners.h"
#include "DocumentCommands.h"
#include "HelpContext.h"
#include "InputGuidance.h"
#include "UserLengths.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

constexpr int32_t kOneFigureMethod = 6074;
constexpr int32_t kDivideMethod = 6082;
constexpr int32_t kAlignMethod = 6091;
constexpr int32_t kEndShapeMethod = 6055;
constexpr int32_t kSelectFigureInfoMethod = 6069;
constexpr int32_t kFillWidthMethod = 2034;
constexpr int32_t kTraceMethod = 6049;

// A shape whose switch the user left off stays as the figures have it.
constexpr int16_t kKeepShape = -1;

// The alignment methods: by the figures' region, and the one command 3532
// alone uses.
constexpr int16_t kAlignByFigureRegion = 1;
constexpr int16_t kCentreCommandMethod = 4;
constexpr int16_t kNoAlignment = 0;
constexpr int16_t kAlign = 1;
constexpr int16_t kDistribute = 2;
// A position, not a mode: it has the same value as kDistribute but goes to the setters of HPos and
// VPos.
constexpr int16_t kCentre = 2;

// The fill width's limits in millimetres.
constexpr double kThinnestFill = 2;
constexpr double kWidestFill = 20;
// The join's lengths' limits in millimetres.
constexpr double kShortestJoinLength = 0.5;
constexpr double kLongestJoinLength = 100;

// The figure attribute dialog opens at its first page.
constexpr int kFirstAttributePage = 0;

// For commands that have nothing left to do after their dialog: any end code other than IDOK
// counts as cancelled.
int DoneWhenOk(int result) {
  return result == IDOK ? shared::kCommandDone : shared::kCommandCancelled;
}

// One alignment button: across picks AlignHorizontally over AlignVertically, and mode and position
// are passed on to it unchanged.
struct AlignRow {
  uint32_t command;
  bool across;
  int16_t mode;
  int16_t position;
};

// 2058 and 2062 work on the other axis than their neighbours.
constexpr AlignRow kAlignRows[] = {
    {2047, true, kAlign, 1},       {2048, true, kAlign, 2},       {2049, true, kAlign, 3},
    {2050, true, kAlign, 4},       {2051, false, kAlign, 1},      {2052, false, kAlign, 2},
    {2053, false, kAlign, 3},      {2054, false, kAlign, 4},      {2055, true, kDistribute, 1},
    {2056, true, kDistribute, 2},  {2057, true, kDistribute, 3},  {2058, false, kDistribute, 4},
    {2059, false, kDistribute, 1}, {2060, false, kDistribute, 2}, {2061, false, kDistribute, 3},
    {2062, true, kDistribute, 4},
};

// Has no row in kAlignRows because it sets both axes at once; AlignCommand handles it before the
// table.
constexpr uint32_t kCentreBothWaysCommand = 3532;

// Pairs a command with the method it executes. Two commands may share a method, as 104 and 3513 do
// with 6042.
struct DirectRow {
  uint32_t command;
  int32_t method;
};

constexpr DirectRow kDirectRows[] = {
    {94, 6073},   {97, 6071},   {98, 6072},   {101, 6043},  {102, 6041},  {103, 6044},
    {104, 6042},  {3513, 6042}, {2318, 6056}, {2319, 6057}, {92, 6076},   {3608, 6062},
    {2868, 6011}, {2869, 6012}, {2870, 6013}, {2909, 6039}, {2910, 6040}, {3308, 6064},
    {3309, 6065}, {3533, 6017}, {3534, 6060}, {3535, 6061}, {3609, 6063},
};

constexpr uint32_t kJoinCommand = 92;

// The runner answers its dialog's end code, which AttributeReplaceCommand turns into a command
// result.
struct ReplaceRow {
  uint32_t command;
  int (*run)(int32_t start);
};

constexpr ReplaceRow kReplaceRows[] = {
    {3408, &RunReplaceLineDialog},
    {3409, &RunReplaceDotDialog},
    {3410, &RunReplaceFillDialog},
};

// The start argument of the replace dialogs run by their commands.
constexpr int32_t kReplaceCommandStart = 0;

}  // namespace

// The dialog's members carry the options both ways: filled from the setup before it runs, written
// back after OK. Cancelling leaves the setup untouched and the method unexecuted.
int OneFigureCommand(uint32_t) {
  const CEditSetupProxy setup;
  COneFigureDialog dialog;
  dialog.m_joinMode = setup.GetJoinMode();
  dialog.m_joinArea = setup.GetJoinArea();
  dialog.m_joinPrecise = setup.GetJoinPrecise();
  dialog.m_joinSmooth = setup.GetJoinSmooth();
  dialog.m_joinLength = setup.GetJoinLength();
  if (RunDialogById(kOneFigureDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  setup.SetJoinMode(dialog.m_joinMode);
  setup.SetJoinArea(dialog.m_joinArea);
  setup.SetJoinPrecise(dialog.m_joinPrecise);
  setup.SetJoinSmooth(dialog.m_joinSmooth);
  setup.SetJoinLength(dialog.m_joinLength);
  ExecuteCommandNumber(kOneFigureMethod);
  return shared::kCommandDone;
}

// Follows the same path as OneFigureCommand, except that the colour may stay unwritten and the
// help context is set at the end.
int DivideCommand(uint32_t command) {
  const CEditSetupProxy setup;
  CDivideDialog dialog;
  dialog.m_divideMode = setup.GetDivideMode();
  dialog.m_divideCount = setup.GetDivideCount();
  dialog.m_divideSideMark = setup.GetDivideSideMark();
  dialog.m_divideMarkKind = setup.GetDivideMarkKind();
  dialog.m_divideMarkSize = setup.GetDivideMarkSize();
  dialog.m_divideMarkColor = setup.GetDivideMarkColor();
  if (RunDialogById(kDivideDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  setup.SetDivideMode(dialog.m_divideMode);
  setup.SetDivideCount(dialog.m_divideCount);
  setup.SetDivideSideMark(dialog.m_divideSideMark);
  setup.SetDivideMarkKind(dialog.m_divideMarkKind);
  setup.SetDivideMarkSize(dialog.m_divideMarkSize);
  // Mixed colours leave each figure's mark colour as it is.
  if (dialog.m_divideMarkColor != kMixedMarkColor)
    setup.SetDivideMarkColor(dialog.m_divideMarkColor);
  ExecuteCommandNumber(kDivideMethod);
  SuppressNextCommandRefresh();
  // The command's number serves as the help id, so 1760 gives help id 1760. A cancelled dialog
  // never gets here and keeps the previous id.
  SetCurrentHelpId(static_cast<int32_t>(command));
  return shared::kCommandDone;
}

// Handles both axes in one run, so all six values are written back, including the mode of an axis
// the user did not touch. AlignHorizontally and AlignVertically write the same setup values, apart
// from the region, and their last choice is therefore what is read here.
int AlignDialogCommand(uint32_t command) {
  const CEditSetupProxy setup;
  CAlignDialog dialog;
  dialog.m_adjustMode = setup.GetAdjustMode();
  dialog.m_adjustRegion = setup.GetAdjustRegion();
  dialog.m_adjustHMode = setup.GetAdjustHMode();
  dialog.m_adjustHPos = setup.GetAdjustHPos();
  dialog.m_adjustVMode = setup.GetAdjustVMode();
  dialog.m_adjustVPos = setup.GetAdjustVPos();
  if (RunDialogById(kAlignDialogId, &dialog, nullptr) != IDOK) return shared::kCommandCancelled;
  setup.SetAdjustMode(dialog.m_adjustMode);
  setup.SetAdjustRegion(dialog.m_adjustRegion);
  setup.SetAdjustHMode(dialog.m_adjustHMode);
  setup.SetAdjustHPos(dialog.m_adjustHPos);
  setup.SetAdjustVMode(dialog.m_adjustVMode);
  setup.SetAdjustVPos(dialog.m_adjustVPos);
  ExecuteCommandNumber(kAlignMethod);
  SuppressNextCommandRefresh();
  SetCurrentHelpId(static_cast<int32_t>(command));
  return shared::kCommandDone;
}

// The dialog starts from its own defaults, as nothing is read from the setup. Both values are
// written every time, so a switch that is off replaces an earlier choice with -1: a cap of 1 with
// the join switch off puts 1 and -1.
int EndShapeCommand(uint32_t) {
  CEndShapeDialog dialog;
  if (RunDialogById(kEndShapeDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  const CEditSetupProxy setup;
  setup.SetChangeCap(dialog.m_capSwitch ? dialog.m_cap : kKeepShape);
  setup.SetChangeJoin(dialog.m_joinSwitch ? dialog.m_join : kKeepShape);
  ExecuteCommandNumber(kEndShapeMethod);
  return shared::kCommandDone;
}

// The method has to run before the dialog, since the group name is read from the setup after it.
// Cancelling the dialog therefore does not undo the method; it only changes the answer.
int FigureInfoCommand(uint32_t) {
  ExecuteCommandNumber(kSelectFigureInfoMethod);
  CFigureInfoDialog dialog;
  // The name is copied within this one expression because the proxy and the string it returns are
  // temporaries that end with it.
  dialog.m_figureName = std::u16string(CEditSetupProxy().GetGroupName().View());
  return DoneWhenOk(RunDialogById(kFigureInfoDialogId, &dialog, nullptr));
}

int FigureAttributeCommand(uint32_t) {
  return DoneWhenOk(RunFigureAttributeDialog(kFirstAttributePage));
}

// The width lives in the input setup, not the edit setup. It is brought within the limits for
// display only.
int FillWidthCommand(uint32_t) {
  const CInputSetupProxy setup;
  const UserLengthLimits limits = ReadUserLengthLimits(kThinnestFill, kWidestFill);
  CFillWidthDialog dialog;
  dialog.m_upperLimit = limits.upper;
  dialog.m_lowerLimit = limits.lower;
  dialog.m_width = ClampUserLength(setup.GetHatchWidth(), limits);
  if (RunDialogById(kFillWidthDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  // An untouched width is not written back, so a stored value that was clamped for display stays
  // as it was. A stored 25 mm, for example, is shown as 20 mm and remains 25 mm after a plain OK.
  if (dialog.m_widthChanged) setup.SetHatchWidth(dialog.m_width);
  ExecuteCommandNumber(kFillWidthMethod);
  return shared::kCommandDone;
}

// The value travels as the method's first argument instead of through a setup, so it leaves
// nothing behind there for a later command.
int BrightnessCommand(uint32_t) {
  constexpr int16_t kBrightnessMethod = 6066;
  CBrightnessDialog dialog;
  if (RunDialogById(kBrightnessDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  CDocumentProxy().ExecuteCommand(kBrightnessMethod,
                                  shared::ScriptArg::InitLong(dialog.m_brightness),
                                  shared::ScriptArg::InitMissing());
  return shared::kCommandDone;
}

// A number without a row answers cancelled, unlike AlignCommand and DirectEditCommand, which
// answer done for one.
int AttributeReplaceCommand(uint32_t command) {
  for (const ReplaceRow& row : kReplaceRows) {
    if (row.command == command) return DoneWhenOk(row.run(kReplaceCommandStart));
  }
  return shared::kCommandCancelled;
}

int BlendCommand(uint32_t) {
  CBlendDialog dialog;
  return DoneWhenOk(RunDialogById(kBlendDialogId, &dialog, nullptr));
}

// The running input mode is ended first and stays ended even if the shadow object is unusable or
// the user cancels.
int ShadowCommand(uint32_t) {
  ExecuteCommandNumber(kEndInputModeMethod);
  CCreateShadowProxy shadow;
  // The object is tested before Initialize is called on it; either failure cancels before a dialog
  // appears.
  if (IsScriptObjectUnusable(shadow.Object()) || !shadow.Initialize()) {
    return shared::kCommandCancelled;
  }
  // The dialog is built on the same proxy that adds the shadow after OK, and the proxy is declared
  // first so that it outlives the dialog.
  CShadowDialog dialog(shadow);
  if (RunDialogById(kShadowDialogId, &dialog, nullptr) != IDOK) return shared::kCommandCancelled;
  shadow.AddShadow();
  return shared::kCommandDone;
}

// Setting the vertical mode to 0 matters because the setup keeps its values: without it, a
// vertical alignment left by the dialog or an earlier command would be applied too. Command 2049,
// for example, puts horizontal mode 1, position 3, method 1 and vertical mode 0.
void AlignHorizontally(int16_t mode, int16_t position) {
  const CEditSetupProxy setup;
  setup.SetAdjustHMode(mode);
  setup.SetAdjustHPos(position);
  setup.SetAdjustMode(kAlignByFigureRegion);
  setup.SetAdjustVMode(kNoAlignment);
  ExecuteCommandNumber(kAlignMethod);
}

// The mirror of AlignHorizontally: here the horizontal mode is the one cleared, while the old
// horizontal position stays without effect on the mode.
void AlignVertically(int16_t mode, int16_t position) {
  const CEditSetupProxy setup;
  setup.SetAdjustVMode(mode);
  setup.SetAdjustVPos(position);
  setup.SetAdjustMode(kAlignByFigureRegion);
  setup.SetAdjustHMode(kNoAlignment);
  ExecuteCommandNumber(kAlignMethod);
}

int AlignCommand(uint32_t command) {
  if (command == kCentreBothWaysCommand) {
    const CEditSetupProxy setup;
    setup.SetAdjustHMode(kAlign);
    setup.SetAdjustHPos(kCentre);
    setup.SetAdjustVMode(kAlign);
    setup.SetAdjustVPos(kCentre);
    setup.SetAdjustMode(kCentreCommandMethod);
    ExecuteCommandNumber(kAlignMethod);
    return shared::kCommandDone;
  }
  // The loop needs no break, as a command number occurs in one row only. For 2058 the row has
  // across false, so AlignVertically(2, 4) runs.
  for (const AlignRow& row : kAlignRows) {
    if (row.command != command) continue;
    if (row.across) {
      AlignHorizontally(row.mode, row.position);
    } else {
      AlignVertically(row.mode, row.position);
    }
  }
  return shared::kCommandDone;
}

// An open dialog is returned as it is, so calling twice does not open a second one. A null dialog
// object is passed when opening, and the window is then looked up by its id because the run itself
// does not hand it back.
CBxDialog* ShowModelessDialog(int show, uint32_t id) {
  if (!show) {
    CloseDialog(id);
    return nullptr;
  }
  if (CBxDialog* open = FindDialogWindow(id)) return open;
  RunDialogById(id, nullptr, nullptr);
  return FindDialogWindow(id);
}

int TraceCommand(uint32_t) {
  // This test comes first so that repeating the command neither reloads the record nor restarts
  // the mode under an open window.
  if (FindDialogWindow(kTraceDialogId)) {
    ActivateDialog(kTraceDialogId);
    return shared::kCommandDone;
  }
  CTraceValueRecord record;
  record.Load();
  // The plane is put before the method that starts the mode, and narrowed to the setter's 16 bits.
  CEditSetupProxy().SetTracePlane(static_cast<int16_t>(record.Plane()));
  ExecuteCommandNumber(kTraceMethod);
  ShowStatusText(u"InputMode", u"ﾄﾚｰｽ");
  ShowModelessDialog(1, kTraceDialogId);
  return shared::kCommandDone;
}

int DirectEditCommand(uint32_t command) {
  for (const DirectRow& row : kDirectRows) {
    if (row.command != command) continue;
    ExecuteCommandNumber(row.method);
    // Of the rows, only 92 needs a prompt, and it is shown after the method has run.
    if (command == kJoinCommand) ShowJoinGuidance();
  }
  return shared::kCommandDone;
}

int RunJoinOptionsDialog() {
  const CEditSetupProxy setup;
  const UserLengthLimits limits = ReadUserLengthLimits(kShortestJoinLength, kLongestJoinLength);
  CJoinOptionsDialog dialog;
  dialog.m_lowerLimit = limits.lower;
  dialog.m_upperLimit = limits.upper;
  dialog.m_filletMode = setup.GetFilletMode();
  const double lengths[] = {setup.GetFilletLen1(), setup.GetFilletLen2(), setup.GetFilletLen3()};
  // The cut lengths are only held below the upper limit; the radius
  // within both.
  for (size_t i = 0; i < 2; ++i) {
    // Rounding comes before the comparison. With limits equal to 0.5 and 100, a cut length of 120
    // becomes 100 but one of 0.2 stays 0.2, whereas the radius below would be raised to 0.5.
    const double rounded = RoundUserLength(lengths[i]);
    dialog.m_lengths[i] = rounded > limits.upper ? limits.upper : rounded;
  }
  dialog.m_lengths[2] = ClampUserLength(lengths[2], limits);
  const int result = RunDialogById(kJoinOptionsDialogId, &dialog, nullptr);
  if (result == IDOK) {
    setup.SetFilletMode(dialog.m_filletMode);
    // The flags keep lengths that were only rounded or clamped for display from overwriting the
    // stored ones; the mode has no flag and is written after every OK.
    if (dialog.m_lengthChanged[0]) setup.SetFilletLen1(dialog.m_lengths[0]);
    if (dialog.m_lengthChanged[1]) setup.SetFilletLen2(dialog.m_lengths[1]);
    if (dialog.m_lengthChanged[2]) setup.SetFilletLen3(dialog.m_lengths[2]);
  }
  ShowJoinGuidance();
  return result;
}

}  // namespace core
