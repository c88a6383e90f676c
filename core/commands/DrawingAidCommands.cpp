/*
 * Serves two kinds of commands through lookup tables: those that open a settings dialog and those
 * that flip or set one snap or display switch. A dialog command copies the component's members
 * into a dialog object, runs it and writes them back only after OK, so a cancelled dialog leaves
 * the component untouched. A switch command first tries the assist-line group runs, then the
 * figure snap kinds, then the single switches. No state is kept here between commands: each one
 * builds its proxies anew and reads the current values from the component.
 */
#include "DrawingAidCommands.h"

#include "../app/DialogManager.h"
#include "../dialogs/AngleSnapDialog.h"
#include "../dialogs/AssistLineDialog.h"
#include "../dialogs/AssistLineEditDialog.h"
#include "../dialogs/FigureSnapDialog.h"
#include "../dialogs/GridDialog.h"
#include "../dialogs/ScaleGuideDialog.h"
#include "../dialogs/UnitSystemDialog.h"
#include "../dialogs/WorkSpaceDialog.h"
#include "../proxies/AttributeProxies.h"
#include "../proxies/DrawingAidProxies.h"
#include "../proxies/PageProxies.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/WellKnownProxies.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace drawingaidcommands {
namespace {

// For a dialog whose values are not copied here: only its closing answer is left to turn into a
// command result.
int DoneWhenOk(int result) {
  return result == IDOK ? shared::kCommandDone : shared::kCommandCancelled;
}

bool Changed(uint32_t mask, uint32_t bit) { return (mask & bit) != 0; }

// Pattern, snap mode, colours and divisions go back on each OK, while the origin and the intervals
// go back only with their bit in m_changed. With only kIntervalXChanged set, for example, the Y
// interval and both origin values are not written at all. A new length field needs its own bit and
// test here.
int RunGridDialog() {
  CGridDialog dialog;
  const CPaneProxy pane;
  const CGridSetupProxy grid;
  dialog.m_displayGrid = pane.GetDisplayGrid();
  dialog.m_snapMode = grid.GetSnapMode();
  dialog.m_pattern = grid.GetPattern();
  dialog.m_originalPointX = grid.GetOriginalPointX();
  dialog.m_originalPointY = grid.GetOriginalPointY();
  dialog.m_intervalX = grid.GetIntervalX();
  dialog.m_intervalY = grid.GetIntervalY();
  dialog.m_color = grid.GetColor();
  dialog.m_snapDivideX = grid.GetSnapDivideX();
  dialog.m_snapDivideY = grid.GetSnapDivideY();
  dialog.m_divideColor = grid.GetDivideColor();
  // The last point at which nothing has been written; from here on each put takes effect at once,
  // so an error in a later one leaves the earlier ones in place.
  if (RunDialogById(kGridDialogId, &dialog, nullptr) != IDOK) return shared::kCommandCancelled;
  pane.SetDisplayGrid(dialog.m_displayGrid);
  grid.SetSnapMode(dialog.m_snapMode);
  grid.SetPattern(dialog.m_pattern);
  const uint32_t changed = dialog.m_changed;
  if (Changed(changed, CGridDialog::kOriginXChanged)) {
    grid.SetOriginalPointX(dialog.m_originalPointX);
  }
  if (Changed(changed, CGridDialog::kOriginYChanged)) {
    grid.SetOriginalPointY(dialog.m_originalPointY);
  }
  if (Changed(changed, CGridDialog::kIntervalXChanged)) grid.SetIntervalX(dialog.m_intervalX);
  if (Changed(changed, CGridDialog::kIntervalYChanged)) grid.SetIntervalY(dialog.m_intervalY);
  grid.SetColor(dialog.m_color);
  grid.SetSnapDivideX(dialog.m_snapDivideX);
  grid.SetSnapDivideY(dialog.m_snapDivideY);
  grid.SetDivideColor(dialog.m_divideColor);
  return shared::kCommandDone;
}

int RunScaleGuideDialog() {
  CScaleGuideDialog dialog;
  const CPaneProxy pane;
  dialog.m_displayScaleGuide = pane.GetDisplayScaleGuide();
  // The line style and colour belong to a border object obtained from the pane, not to the pane
  // itself. The same proxy is used for reading and, after OK, for writing.
  const CBorderProxy border(pane.GetBorderScaleGuide());
  dialog.m_lineStyle = border.GetLineStyle();
  dialog.m_color = border.GetColor();
  dialog.m_snapScaleGuide = pane.GetSnapScaleGuide();
  if (RunDialogById(kScaleGuideDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  pane.SetSnapScaleGuide(dialog.m_snapScaleGuide);
  border.SetLineStyle(dialog.m_lineStyle);
  border.SetColor(dialog.m_color);
  pane.SetDisplayScaleGuide(dialog.m_displayScaleGuide);
  return shared::kCommandDone;
}

// The four lengths are independent: each has its own bit in the changed mask, and OK without an
// edit writes nothing to the document.
int RunWorkSpaceDialog() {
  CWorkSpaceDialog dialog;
  const CDocumentProxy document;
  dialog.m_top = document.GetWorkSpaceTopLength();
  dialog.m_bottom = document.GetWorkSpaceBottomLength();
  dialog.m_left = document.GetWorkSpaceLeftLength();
  dialog.m_right = document.GetWorkSpaceRightLength();
  // Cleared before the dialog runs, so that the bits tested after OK can only come from this run.
  dialog.m_changed = 0;
  if (RunDialogById(kWorkSpaceDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  const uint32_t changed = dialog.m_changed;
  if (Changed(changed, CWorkSpaceDialog::kTopChanged)) {
    document.SetWorkSpaceTopLength(dialog.m_top);
  }
  if (Changed(changed, CWorkSpaceDialog::kBottomChanged)) {
    document.SetWorkSpaceBottomLength(dialog.m_bottom);
  }
  if (Changed(changed, CWorkSpaceDialog::kLeftChanged)) {
    document.SetWorkSpaceLeftLength(dialog.m_left);
  }
  if (Changed(changed, CWorkSpaceDialog::kRightChanged)) {
    document.SetWorkSpaceRightLength(dialog.m_right);
  }
  return shared::kCommandDone;
}

// Mode, directions, name and exponent go back on each OK; the mantissa and the two origin values
// only when their bits are set. The origin is written last, after the mode, the directions and the
// scale.
int RunUnitSystemDialog() {
  CUnitSystemDialog dialog;
  const CCoordinateUnitProxy unit;
  dialog.m_mode = unit.GetMode();
  dialog.m_originalPointX = unit.GetOriginalPointX();
  dialog.m_directionX = unit.GetDirectionX();
  dialog.m_originalPointY = unit.GetOriginalPointY();
  dialog.m_directionY = unit.GetDirectionY();
  dialog.m_name = unit.GetName();
  dialog.m_mantissa = unit.GetMantissa();
  dialog.m_exponent = unit.GetExponent();
  if (RunDialogById(kUnitSystemDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  unit.SetMode(dialog.m_mode);
  unit.SetDirectionX(dialog.m_directionX);
  unit.SetDirectionY(dialog.m_directionY);
  unit.SetName(dialog.m_name.Text());
  const uint32_t changed = dialog.m_changed;
  if (Changed(changed, CUnitSystemDialog::kMantissaChanged)) unit.SetMantissa(dialog.m_mantissa);
  unit.SetExponent(dialog.m_exponent);
  if (Changed(changed, CUnitSystemDialog::kOriginXChanged)) {
    unit.SetOriginalPointX(dialog.m_originalPointX);
  }
  if (Changed(changed, CUnitSystemDialog::kOriginYChanged)) {
    unit.SetOriginalPointY(dialog.m_originalPointY);
  }
  return shared::kCommandDone;
}

// Both values go back on OK without a changed mask. "SnapAngle" is also what command 1783 switches
// between 0 and 1, so the dialog opens with the state that command left.
int RunAngleSnapDialog() {
  CAngleSnapDialog dialog;
  const CInputSetupProxy input;
  dialog.m_snapAngleDegree = input.GetSnapAngleDegree();
  dialog.m_snapAngle = input.GetSnapAngle();
  if (RunDialogById(kAngleSnapDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  input.SetSnapAngleDegree(dialog.m_snapAngleDegree);
  input.SetSnapAngle(dialog.m_snapAngle);
  return shared::kCommandDone;
}

// Edits the whole "SmartMouseSnap" value, of which command 2013 inverts just one bit through
// ToggleSmartMouseSnap.
int RunFigureSnapDialog() {
  CFigureSnapDialog dialog;
  const CInputSetupProxy input;
  dialog.m_smartMouseSnap = input.GetSmartMouseSnap();
  if (RunDialogById(kFigureSnapDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  input.SetSmartMouseSnap(dialog.m_smartMouseSnap);
  return shared::kCommandDone;
}

int RunAssistLineEditDialog() {
  CAssistLineEditDialog dialog;
  return DoneWhenOk(RunDialogById(kAssistLineEditDialogId, &dialog, nullptr));
}

// The function's answer becomes the command's result unchanged, so it must be one of the command
// result codes and not a raw dialog answer such as IDOK.
struct DialogRow {
  uint32_t command;
  int (*run)();
};
// RegisterAssistLine stands beside the dialog functions because it has the same form: no argument,
// and a command result as its answer.
constexpr DialogRow kDialogRows[] = {
    {2488, &RunGridDialog},         {2489, &RunScaleGuideDialog}, {2651, &RunWorkSpaceDialog},
    {73, &RunUnitSystemDialog},     {2308, &RunAngleSnapDialog},  {2015, &RunFigureSnapDialog},
    {75, &RunAssistLineEditDialog}, {2515, &RegisterAssistLine},
};

// The figure snap kind each command sets.
struct SnapKindRow {
  uint32_t command;
  int32_t kind;
};
// The kind is handed to SetFunctionMouseSnap, which adds the automatic snap bit; the rows hold the
// kind alone.
constexpr SnapKindRow kSnapKindRows[] = {
    {2145, kSnapEndPoint},   {2146, kSnapMidpoint},      {2147, kSnapIntersection},
    {2148, kSnapOnTheLine},  {2149, kSnapCircleCentre},  {2150, kSnapCentre},
    {2151, kSnapHiddenKind}, {2152, kSnapPerpendicular}, {2153, kSnapTangent},
};

// The two runs of assist-line group commands: command first + k shows or
// hides group group + k.
struct GroupRun {
  uint32_t first;
  uint32_t last;
  int16_t group;
};
// The runs join without a gap: 2063 to 2072 give groups 1 to 10, and 2112 to 2133 give 11 to 32. A
// longer run would pass the 32 bits that ToggleAssistLineGroup can test.
constexpr GroupRun kGroupRuns[] = {{2063, 2072, 1}, {2112, 2133, 11}};

// Each case reads the present state and writes its opposite, so two runs restore the flag. A
// number without a case changes nothing.
void InvertSnapSwitch(uint32_t command) {
  switch (command) {
    case 1779: {
      const CGridSetupProxy grid;
      grid.SetSnapMode(!grid.GetSnapMode());
      break;
    }
    case 1780: {
      const CPaneProxy pane;
      pane.SetSnapScale(!pane.GetSnapScale());
      break;
    }
    case 1781: {
      const CPaneProxy pane;
      pane.SetSnapScaleGuide(!pane.GetSnapScaleGuide());
      break;
    }
    case 1782: {
      const CPaneProxy pane;
      pane.SetSnapAssistLine(!pane.GetSnapAssistLine());
      break;
    }
    case 1783: {
      const CInputSetupProxy input;
      // This member is a 16-bit number and not a flag, so it is compared with 0: any nonzero value
      // becomes 0, and 0 becomes 1.
      input.SetSnapAngle(static_cast<int16_t>(input.GetSnapAngle() == 0 ? 1 : 0));
      break;
    }
    case 3172: {
      const CInputSetupProxy input;
      input.SetSnapRegionCorner(!input.GetSnapRegionCorner());
      break;
    }
    case 3710: {
      const CInputSetupProxy input;
      input.SetSnapRulerGuideToRuler(!input.GetSnapRulerGuideToRuler());
      break;
    }
    default:
      break;
  }
}

}  // namespace
}  // namespace drawingaidcommands

void ToggleAssistLineGroup(int16_t n) {
  const CPageProxy page;
  // Taken as unsigned so that group 32, which lies in the sign bit, shifts down like the others.
  const uint32_t groups = static_cast<uint32_t>(page.GetDrawAssistLineGroup());
  // n must be 1 to 32, as any other value gives a shift count outside the 32-bit word. For n = 11
  // the shift is by 10, which brings bit 10 to the lowest place.
  const bool shown = (groups >> (n - 1) & 1) != 0;
  page.DrawAssistLineGroupNumber(!shown, n);
}

void ToggleSmartMouseSnap(int32_t mask) {
  const CInputSetupProxy input;
  // Exclusive or leaves the bits outside mask as they were: with mask 1, a value of 5 becomes 4
  // and the next call makes it 5 again.
  input.SetSmartMouseSnap(input.GetSmartMouseSnap() ^ mask);
}

void SetFunctionMouseSnap(int32_t mask) {
  const CInputSetupProxy input;
  // Sets rather than toggles: repeating the command sends the same value again, and the automatic
  // bit is present whatever kind is asked for.
  input.FuncMouseSnap(mask | kSnapToFiguresAutomatically);
}

int DrawingAidDialogCommand(uint32_t command) {
  using namespace drawingaidcommands;
  for (const DialogRow& row : kDialogRows) {
    if (row.command == command) return row.run();
  }
  // A number without a row answers as if the user had cancelled.
  return shared::kCommandCancelled;
}

int DrawingAidSwitchCommand(uint32_t command) {
  using namespace drawingaidcommands;
  for (const GroupRun& run : kGroupRuns) {
    if (command >= run.first && command <= run.last) {
      // Command 2115, for example, lies 3 after the start of the second run and so toggles group
      // 11 + 3 = 14.
      ToggleAssistLineGroup(static_cast<int16_t>(run.group + (command - run.first)));
      return shared::kCommandDone;
    }
  }
  for (const SnapKindRow& row : kSnapKindRows) {
    if (row.command == command) {
      SetFunctionMouseSnap(row.kind);
      return shared::kCommandDone;
    }
  }
  // Whatever is left goes to InvertSnapSwitch, which ignores numbers it does not know; the answer
  // is still done.
  if (command == 2013) {
    ToggleSmartMouseSnap(kSnapToFiguresAutomatically);
  } else {
    InvertSnapSwitch(command);
  }
  return shared::kCommandDone;
}

}  // namespace core
