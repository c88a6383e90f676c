/*
 * Moves, scales, turns, skews and mirrors the selection by filling in the edit setup and then
 * running a component method by number. A dialog command goes from a selection check through its
 * dialog to a Set call and then Start; the quick commands skip the dialog and use fixed values
 * about the selection's centre. The Set call has to come first, because the method is passed
 * nothing but its number. For move, expand, rotate and skew, input complete as numbers picks the
 * immediate method, and anything still to be pointed at picks the by-mouse one.
 */
#include "TransformCommands.h"

#include "../app/DialogManager.h"
#include "../app/StatusElements.h"
#include "../dialogs/ExpandDialog.h"
#include "../dialogs/MirrorDialog.h"
#include "../dialogs/MoveDialog.h"
#include "../dialogs/RotateDialog.h"
#include "../dialogs/SkewDialog.h"
#include "../maclib/DefaultBeep.h"
#include "../proxies/SelectionProxies.h"
#include "../proxies/WellKnownProxies.h"
#include "DocumentCommands.h"
#include "HelpContext.h"
#include "TransformDialogRoutines.h"
#include "shared/CommandTableEntry.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr uint32_t kMoveCommand = 87;
constexpr uint32_t kExpandCommand = 86;
constexpr uint32_t kRotateCommand = 88;
constexpr uint32_t kSkewCommand = 90;
constexpr uint32_t kMirrorCommand = 89;

// SetExpand and SetSkew take the way of their transformation first.
constexpr int16_t kExpandWay = 4;
constexpr int16_t kSkewWay = 3;
// The mirror kinds.
constexpr int16_t kMirrorAcrossKind = 1;
constexpr int16_t kMirrorDownKind = 2;
constexpr int16_t kMirrorFreeKind = 3;

// Continue as SetMove and its kin take it: 0 one transformation, 1 equal
// parts, 2 equal steps.
constexpr int16_t kSingle = 0;
constexpr int16_t kEqualParts = 1;
constexpr int16_t kEqualSteps = 2;

// The arguments every dialog transformation passes first.
struct CommonArguments {
  bool remain = false;
  int16_t continued = kSingle;
  int16_t repeatCount = 1;
  bool centerByMouse = false;
  bool byValue = false;
  ScriptArg centerX;
  ScriptArg centerY;
};

CommonArguments ArgumentsOf(const CTransformDialog& dialog) {
  CommonArguments common;
  common.remain = dialog.m_remain == 1;
  // Without the continuous option the dialog's repeat count is ignored and stays 1. With it,
  // remain is set whatever m_remain says, and any kind but equal steps counts as equal parts:
  // m_remain 0, equal steps and a count of 5 give remain true, continued 2 and repeatCount 5.
  if (dialog.m_continuous) {
    common.remain = true;
    common.continued = dialog.m_continuousKind == kContinuousEqualSteps ? kEqualSteps : kEqualParts;
    common.repeatCount = dialog.m_repeatCount;
  }
  common.centerByMouse = dialog.m_centerByMouse;
  common.byValue = dialog.m_byValue;
  // The centre is filled in even when the mouse is to choose it; centerByMouse is what tells the
  // two cases apart.
  common.centerX = ScriptArg::InitDouble(dialog.m_centerX);
  common.centerY = ScriptArg::InitDouble(dialog.m_centerY);
  return common;
}

// An amount passed only when the amounts were given as numbers.
ScriptArg Amount(const CommonArguments& common, double value) {
  // The missing argument keeps its place in the call, so the arguments around it do not shift.
  return common.byValue ? ScriptArg::InitDouble(value) : shared::GetMissingArg();
}

bool HasSelection(const CRangeProxy& selection) {
  // The null test must come first: it keeps GetCount from being called on an empty proxy.
  return !selection.IsNull() && selection.GetCount() != 0;
}

// The transformation starts: the command becomes the help context, the
// method runs, and after a mouse mode the runner skips its refresh once.
int Start(uint32_t command, int32_t method, bool mouseMode) {
  SetCurrentHelpId(static_cast<int32_t>(command));
  // An exception here passes to the caller before the refresh is suppressed.
  ExecuteCommandNumber(method);
  if (mouseMode) SuppressNextCommandRefresh();
  return shared::kCommandDone;
}

// Runs the dialog filled from the selection; true after OK.
bool RunFilled(CTransformDialog& dialog, const CRangeProxy& selection) {
  // The region has to be set before the dialog runs. The caller owns the dialog object and reads
  // its members after OK, when the window is already gone.
  dialog.SetRegion(GetSelectionRegion(selection), selection.Object());
  return RunDialogById(dialog.TemplateId(), &dialog, nullptr) == IDOK;
}

int Move(const CRangeProxy& selection) {
  CMoveDialog dialog;
  // Cancelling returns before the edit setup is touched, so its earlier values stay; the other
  // transformations do the same.
  if (!RunFilled(dialog, selection)) return shared::kCommandCancelled;
  const CommonArguments a = ArgumentsOf(dialog);
  CEditSetupProxy().SetMove(a.remain, a.continued, a.repeatCount, a.centerByMouse, a.byValue,
                            a.centerX, a.centerY, Amount(a, dialog.m_amountX),
                            Amount(a, dialog.m_amountY));
  // Distances need no centre: a relative move by numbers runs at once.
  const bool immediate = a.byValue && (!a.centerByMouse || dialog.m_destination == kMoveRelative);
  // With amounts as numbers and the centre left to the mouse, a relative move still runs at once,
  // while other destinations wait for the mouse. Without numbers it is always the mouse method.
  return immediate ? Start(kMoveCommand, kMoveMethod, false)
                   : Start(kMoveCommand, kMoveByMouseMethod, true);
}

int Expand(const CRangeProxy& selection) {
  CExpandDialog dialog;
  if (!RunFilled(dialog, selection)) return shared::kCommandCancelled;
  const CommonArguments a = ArgumentsOf(dialog);
  CEditSetupProxy().SetExpand(kExpandWay, a.remain, a.continued, a.repeatCount, a.centerByMouse,
                              a.byValue, a.centerX, a.centerY, Amount(a, dialog.m_amountX),
                              Amount(a, dialog.m_amountY));
  // Unlike a move, scaling depends on its centre, so a centre still to be picked rules out the
  // immediate method even when the amounts are numbers.
  const bool immediate = a.byValue && !a.centerByMouse;
  return immediate ? Start(kExpandCommand, kExpandMethod, false)
                   : Start(kExpandCommand, kExpandByMouseMethod, true);
}

int Rotate(const CRangeProxy& selection) {
  CRotateDialog dialog;
  if (!RunFilled(dialog, selection)) return shared::kCommandCancelled;
  const CommonArguments a = ArgumentsOf(dialog);
  CEditSetupProxy().SetRotate(a.remain, a.continued, a.repeatCount, a.centerByMouse, a.byValue,
                              a.centerX, a.centerY, Amount(a, dialog.m_angle));
  // A turn needs its centre as well, so both the angle and the centre must be known to run at
  // once.
  const bool immediate = a.byValue && !a.centerByMouse;
  return immediate ? Start(kRotateCommand, kRotateMethod, false)
                   : Start(kRotateCommand, kRotateByMouseMethod, true);
}

int Skew(const CRangeProxy& selection) {
  CSkewDialog dialog;
  if (!RunFilled(dialog, selection)) return shared::kCommandCancelled;
  const CommonArguments a = ArgumentsOf(dialog);
  // Skew takes its way first and then the same arguments as Expand; the order is positional, so a
  // swapped pair of booleans would still compile.
  CEditSetupProxy().SetSkew(kSkewWay, a.remain, a.continued, a.repeatCount, a.centerByMouse,
                            a.byValue, a.centerX, a.centerY, Amount(a, dialog.m_amountX),
                            Amount(a, dialog.m_amountY));
  const bool immediate = a.byValue && !a.centerByMouse;
  return immediate ? Start(kSkewCommand, kSkewMethod, false)
                   : Start(kSkewCommand, kSkewByMouseMethod, true);
}

// The quick commands: a turn by an angle in degrees about the selection's
// centre, or a mirror of a kind (0: none) about it.
struct QuickTransform {
  uint32_t command;
  // Read only when mirrorKind is 0; the mirror rows leave it at 0.
  double angle;
  int16_t mirrorKind;
};

constexpr QuickTransform kQuickTransforms[] = {
    {1711, 270, 0}, {1712, 90, 0}, {1713, 0, kMirrorAcrossKind}, {1714, 0, kMirrorDownKind}};

// The pointer leads into the constant table, so it stays valid for the whole run; null means the
// number is not a quick command.
const QuickTransform* QuickTransformOf(uint32_t command) {
  for (const QuickTransform& quick : kQuickTransforms) {
    if (quick.command == command) return &quick;
  }
  return nullptr;
}

}  // namespace

int TransformDialogCommand(uint32_t command) {
  const CRangeProxy selection;
  // Checked before the switch, so no dialog opens without a selection.
  if (!HasSelection(selection)) return shared::kCommandCancelled;
  switch (command) {
    case kMoveCommand:
      return Move(selection);
    case kExpandCommand:
      return Expand(selection);
    case kRotateCommand:
      return Rotate(selection);
    case kSkewCommand:
      return Skew(selection);
    default:
      return shared::kCommandCancelled;
  }
}

int MirrorCommand(uint32_t) {
  const CRangeProxy selection;
  if (!HasSelection(selection)) return shared::kCommandCancelled;
  CMirrorDialog dialog;
  if (RunDialogById(kMirrorDialogId, &dialog, nullptr) != IDOK) return shared::kCommandCancelled;
  int16_t kind = 0;
  // Stays false for the across and down directions, whatever the dialog holds; only the free
  // direction takes the dialog's setting.
  bool centerByMouse = false;
  switch (dialog.m_direction) {
    case kMirrorAcross:
      kind = kMirrorAcrossKind;
      break;
    case kMirrorDown:
      kind = kMirrorDownKind;
      break;
    case kMirrorFree:
      kind = kMirrorFreeKind;
      centerByMouse = dialog.m_centerByMouse;
      break;
    default:
      // A direction the dialog does not offer mirrors nothing.
      return shared::kCommandCancelled;
  }
  // Turns the reference point chosen in the dialog into coordinates of the current selection.
  const RegionPoint at = ReferencePointOfSelection(dialog.m_referencePoint, selection);
  CEditSetupProxy().SetMirror(kind, dialog.m_remain == 1, centerByMouse,
                              ScriptArg::InitDouble(at.x), ScriptArg::InitDouble(at.y),
                              shared::GetMissingArg(), shared::GetMissingArg());
  // The mouse flag is set for all three directions, so the next refresh is skipped even when the
  // centre was not left to the mouse.
  return Start(kMirrorCommand, kMirrorDialogMethod, true);
}

int QuickTransformCommand(uint32_t command) {
  const QuickTransform* quick = QuickTransformOf(command);
  // An unlisted number returns silently; only a quick command without a selection beeps, whereas
  // the dialog commands cancel without a sound.
  if (!quick) return shared::kCommandCancelled;
  const CRangeProxy selection;
  if (!HasSelection(selection)) {
    DefaultBeep();
    return shared::kCommandCancelled;
  }
  const ScriptArg centerX = ScriptArg::InitDouble(selection.GetRegionCenterX());
  const ScriptArg centerY = ScriptArg::InitDouble(selection.GetRegionCenterY());
  const CEditSetupProxy setup;
  // A non-zero kind means mirror; 0 means turn by the row's angle.
  if (quick->mirrorKind) {
    setup.SetMirror(quick->mirrorKind, false, false, centerX, centerY, shared::GetMissingArg(),
                    shared::GetMissingArg());
    ExecuteCommandNumber(kMirrorMethod);
  } else {
    // The angle goes in directly: Amount would leave it out here, because byValue is false.
    setup.SetRotate(false, kSingle, 1, false, false, centerX, centerY,
                    ScriptArg::InitDouble(quick->angle));
    // Neither branch goes through Start, so the help context stays as it was and the normal
    // refresh follows.
    ExecuteCommandNumber(kRotateMethod);
  }
  return shared::kCommandDone;
}

}  // namespace core
