// The transform commands: copy or move the selection to a point, scale,
// rotate and mirror it, change line caps and joins, and clear the
// protection mark, each with the undoable edit command the mouse modes use,
// run on the current selection by the selection manager.
//
// Scale, rotate and mirror take their omitted options from the values the
// host keeps for their dialogs and write the options they used back there,
// only once the edit command ran without an exception.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "edit/MirrorCommand.h"
#include "edit/DragTransformCommand.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureRecord.h"
#include "edit/LockCommand.h"
#include "commands/MacroCommandSet.h"
#include "geometry/PlaneMasks.h"
#include "edit/RotateCommand.h"
#include "edit/ScaleCommand.h"
#include "interaction/items/SelectionItem.h"
#include "interaction/SelectionManager.h"
#include "edit/SetCapJoinCommand.h"
#include "shell/services/UnitConversions.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/Record.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/ScriptValue.h"

namespace {

constexpr int32_t kErrTransformWithoutSelection = 0x2020E94;
constexpr int32_t kErrTransformPointOutside = 0x2020C04;
constexpr int32_t kErrNoProtectedFigure = 0x2020B21;

// The host's codes of the dialog values: read before, written after.
constexpr int32_t kScaleValuesRead = 69;
constexpr int32_t kScaleValuesWrite = 70;
constexpr int32_t kRotateValuesRead = 71;
constexpr int32_t kRotateValuesWrite = 72;
constexpr int32_t kMirrorValuesRead = 73;
constexpr int32_t kMirrorValuesWrite = 74;
// Elements of the scale and rotate dialog values.
constexpr int kValueKeepSource = 3;
constexpr int kValueRepeatOn = 4;
constexpr int kValueRepeatMode = 5;  // the mode less 1
constexpr int kValueRepeatCount = 6;
// Elements of the mirror dialog values.
constexpr int kValueMirrorKind = 1;  // the kind less 1
constexpr int kValueMirrorKeepSource = 2;

// Plane choices of copy and move: 1 each figure keeps its plane, 2 and 3
// the input plane, 4 the plane the letters name (else the input plane).
constexpr int16_t kPlaneChoiceOwn = 1;
constexpr int16_t kPlaneChoiceLetters = 4;
constexpr int kFirstPlane = 1;
constexpr int kLastPlane = 14;

constexpr int16_t kLastRepeatMode = 2;
constexpr int16_t kLastCopyCount = 99;
constexpr int16_t kLastTransformCount = 999;
constexpr int16_t kScaleUniform = 1;
constexpr int16_t kScaleYOnly = 3;
constexpr int16_t kScaleXAndY = 4;
constexpr double kLargestPercentage = 10000;
constexpr double kUnchangedPercentage = 100;
// The rotation follows up its run (the dialog's sense of the command).
constexpr int32_t kRotateFollowUp = 1;
constexpr int16_t kLastMirrorKind = 3;
constexpr int16_t kFirstStyle = 1;
constexpr int16_t kLastStyle = 3;

// The values one of the transform dialogs keeps, exchanged with the host as
// an associative array.
class TransformDialogValues {
 public:
  TransformDialogValues(const CMacroCommandSet& commands, int32_t readCode) : commands_(commands) {
    values_.InitRecord();
    commands_.CallOldMacroInterface(readCode, &values_);
  }
  int32_t Get(int index) const {
    shared::ScriptValue key;
    key.SetLong(index);
    const SprValue* member = SprArrayFind(&values_, &key);
    return member ? SprToInteger(member) : 0;
  }
  void Set(int index, int32_t value) {
    shared::ScriptValue member;
    member.SetLong(value);
    shared::AssignRuntimeSlot(values_, index, member);
  }
  void WriteBack(int32_t writeCode) { commands_.CallOldMacroInterface(writeCode, &values_); }

 private:
  const CMacroCommandSet& commands_;
  shared::OwnedScriptValue values_;
};

// Optional argument i in min..max (0x2020BE9 outside); omitted when
// missing.
int16_t ReadShortOption(IMacroCommandArgs* args, int16_t i, int16_t omitted, int16_t min,
                        int16_t max) {
  if (args->IsMissing(i)) return omitted;
  int16_t value = 0;
  if (!args->GetShortInRange(i, &value, min, max)) {
    ThrowDocumentError(static_cast<shared::DocumentErrorCode>(CMacroCommandSet::kErrBadArgument));
  }
  return value;
}

struct RepeatOptions {
  int16_t mode = 0;
  int16_t count = 1;
  int32_t keepSource = 0;
  // What the command repeats: once without a repetition mode, whatever
  // count the dialog keeps.
  int16_t Repetitions() const { return mode == 0 ? int16_t{1} : count; }
};

// The repetition mode, count and keep-source options of scale and rotate:
// omitted ones from the dialog values, given ones checked and kept there.
RepeatOptions ReadRepeatOptions(IMacroCommandArgs* args, int16_t modeArgument,
                                TransformDialogValues& values) {
  const int16_t countArgument = static_cast<int16_t>(modeArgument + 1);
  const int16_t keepArgument = static_cast<int16_t>(modeArgument + 2);
  RepeatOptions options;
  if (args->IsMissing(modeArgument)) {
    options.mode = values.Get(kValueRepeatOn) == 0
                       ? 0
                       : static_cast<int16_t>(values.Get(kValueRepeatMode) + 1);
  } else {
    options.mode = ReadShortOption(args, modeArgument, 0, 0, kLastRepeatMode);
    values.Set(kValueRepeatOn, options.mode != 0 ? 1 : 0);
    if (options.mode != 0) values.Set(kValueRepeatMode, options.mode - 1);
  }
  if (args->IsMissing(countArgument)) {
    options.count = static_cast<int16_t>(values.Get(kValueRepeatCount));
  } else {
    options.count = ReadShortOption(args, countArgument, 1, 1, kLastTransformCount);
    values.Set(kValueRepeatCount, options.count);
  }
  if (args->IsMissing(keepArgument)) {
    options.keepSource = values.Get(kValueKeepSource);
  } else {
    options.keepSource = ReadShortOption(args, keepArgument, 0, 0, 1);
    values.Set(kValueKeepSource, options.keepSource);
  }
  return options;
}

}  // namespace

FDMPOINT CMacroCommandSet::ReadPointInDocument(int16_t i, FDMPOINT omitted) const {
  if (args_->IsMissing(i)) return omitted;
  FDMPOINT point{};
  if (!ReadPointArgument(i, &point)) Raise(kErrBadArgument);
  if (!document_->IsInsideDocumentArea(point)) Raise(kErrTransformPointOutside);
  return point;
}

CSelectionManager* CMacroCommandSet::RequireTransformSelection() const {
  RequireTargetPane();
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection || selection->GetSelectionCount(CSelectionManager::kCurrentSlot) == 0) {
    Raise(kErrTransformWithoutSelection);
  }
  return selection;
}

FDMPOINT CMacroCommandSet::SelectionDataOrigin(const CSelectionManager* selection) {
  const FDMRECT region = selection->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  return {region.left, region.top};
}

void CMacroCommandSet::RunTransform(CSelectionManager* selection, CEditCommand& command,
                                    void* argument) {
  selection->ExecuteCommand(command, argument);
  UpdateAllPaneWindowsIfAuto();
}

// 116.
void CMacroCommandSet::CopySelectionToPoint() { CopyOrMoveSelection(true); }

// 524.
void CMacroCommandSet::MoveSelectionToPoint() { CopyOrMoveSelection(false); }

void CMacroCommandSet::CopyOrMoveSelection(bool copy) {
  CSelectionManager* selection = RequireTransformSelection();
  CEditPane* pane = RequireTargetPane();
  int16_t page = CFigureTransformCommand::kTargetPage;
  if (!args_->IsMissing(0)) {
    page = static_cast<int16_t>(ParsePageArgument(args_->GetString(0)));
  } else if (copy) {
    page = pane->GetCurrentPage();
  }
  const FDMPOINT origin = SelectionDataOrigin(selection);
  const FDMPOINT target = ReadPointInDocument(1, origin);
  int16_t choice = 0;
  int16_t flag = 0;
  if (!args_->GetShortInRange(2, &choice, kPlaneChoiceOwn, kPlaneChoiceLetters) ||
      !args_->GetShortInRange(3, &flag, 0, 1)) {
    Raise(kErrBadArgument);
  }
  DragTransformParams params;
  if (copy) {
    copyRepeatMode_ = ReadShortOption(args_, 4, copyRepeatMode_, 0, kLastRepeatMode);
    copyRepeatCount_ = ReadShortOption(args_, 5, copyRepeatCount_, 1, kLastCopyCount);
    params.multipleMode = copyRepeatMode_;
    params.copyCount = copyRepeatCount_;
  }
  const int16_t lettersArgument = copy ? 6 : 4;
  int plane = 0;
  if (choice == kPlaneChoiceLetters && !args_->IsMissing(lettersArgument)) {
    uint16_t mask = 0;
    const char16_t* letters = args_->GetString(lettersArgument);
    if (!letters || !ParsePlaneLetters(&mask, letters)) Raise(kErrBadArgument);
    plane = PlaneNumberFromMask(mask);
    if (plane < kFirstPlane || plane > kLastPlane) Raise(kErrBadArgument);
  } else if (choice != kPlaneChoiceOwn) {
    plane = PlaneNumberFromMask(pane->GetInputPlaneMask());
    if (!copy && choice != kPlaneChoiceLetters && (plane < kFirstPlane || plane > kLastPlane)) {
      Raise(kErrBadArgument);
    }
  }
  params.offset = {target.x - origin.x, target.y - origin.y};
  params.copy = copy ? 1 : 0;
  params.page = page;
  params.planeOption = static_cast<int16_t>(plane);
  params.flag = flag;
  CDragTransformCommand command(document_, params);
  RunTransform(selection, command, nullptr);
}

// 290: a percentage the kind does not use may be omitted (100); one given
// outside -10000..10000 counts as missing.
void CMacroCommandSet::ScaleSelection() {
  CSelectionManager* selection = RequireTransformSelection();
  TransformDialogValues values(*this, kScaleValuesRead);
  int16_t kind = 0;
  if (!args_->GetShortInRange(0, &kind, kScaleUniform, kScaleXAndY)) Raise(kErrBadArgument);
  double percent[2] = {kUnchangedPercentage, kUnchangedPercentage};
  for (int16_t axis = 0; axis < 2; ++axis) {
    const int16_t argument = static_cast<int16_t>(1 + axis);
    const bool optional = axis == 0 ? kind == kScaleYOnly : kind < kScaleYOnly;
    if (args_->IsMissing(argument)) {
      if (!optional) Raise(kErrMissingArgument);
      continue;
    }
    if (!args_->GetDoubleInRange(argument, &percent[axis], -kLargestPercentage,
                                 kLargestPercentage)) {
      Raise(kErrMissingArgument);
    }
  }
  const FDMPOINT reference = ReadPointInDocument(3, SelectionDataOrigin(selection));
  const RepeatOptions options = ReadRepeatOptions(args_, 4, values);
  if (options.mode != 0 && (options.count <= 1 || options.keepSource != 1)) {
    Raise(kErrBadArgument);
  }
  CScaleCommand command(document_, document_->GetApp()->Settings().scaleOptionWord, kind,
                        percent[0], percent[1], reference, options.keepSource, options.mode,
                        options.Repetitions(), 0);
  RunTransform(selection, command, nullptr);
  values.WriteBack(kScaleValuesWrite);
}

// 616: the macro's angle turns counter-clockwise; the command's clockwise.
void CMacroCommandSet::RotateSelection() {
  CSelectionManager* selection = RequireTransformSelection();
  TransformDialogValues values(*this, kRotateValuesRead);
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int32_t angle = UserAngleToInternal(args_->GetDouble(0), document_->GetAngleUnit());
  // A rotation takes at most a full turn either way.
  if (std::abs(angle) > shared::kFullTurn) Raise(kErrBadArgument);
  const FDMPOINT centre = ReadPointInDocument(1, SelectionDataOrigin(selection));
  const RepeatOptions options = ReadRepeatOptions(args_, 2, values);
  CRotateCommand command(document_, -angle, centre, options.keepSource, options.mode,
                         options.Repetitions(), kRotateFollowUp);
  RunTransform(selection, command, nullptr);
  values.WriteBack(kRotateValuesWrite);
}

// 518: the second point is read for the axis through two points only.
void CMacroCommandSet::MirrorSelection() {
  CSelectionManager* selection = RequireTransformSelection();
  TransformDialogValues values(*this, kMirrorValuesRead);
  int16_t kind = static_cast<int16_t>(values.Get(kValueMirrorKind) + 1);
  if (!args_->IsMissing(0)) {
    kind = ReadShortOption(args_, 0, kind, CMirrorCommand::kVerticalAxis, kLastMirrorKind);
    values.Set(kValueMirrorKind, kind - 1);
  }
  const FDMPOINT first = ReadPointInDocument(1, SelectionDataOrigin(selection));
  FDMPOINT second = first;
  if (kind == CMirrorCommand::kTwoPointAxis) {
    if (args_->IsMissing(2)) Raise(kErrBadArgument);
    second = ReadPointInDocument(2, first);
  }
  int32_t keepSource = values.Get(kValueMirrorKeepSource);
  if (!args_->IsMissing(3)) {
    keepSource = ReadShortOption(args_, 3, 0, 0, 1);
    values.Set(kValueMirrorKeepSource, keepSource);
  }
  CMirrorCommand command(document_, kind, first, second, keepSource, 0);
  RunTransform(selection, command, nullptr);
  values.WriteBack(kMirrorValuesWrite);
}

// 60: styles 1 to 3 become 0 to 2; an omitted one stays as it is.
void CMacroCommandSet::SetLineCapsAndJoins() {
  CapJoinParams params;
  if (!args_->IsMissing(0)) {
    const int32_t point = args_->GetLong(0);
    if (point < 1) Raise(kErrBadArgument);
    params.point = static_cast<uint16_t>(point);
  }
  params.cap = static_cast<int16_t>(ReadShortOption(args_, 1, 0, kFirstStyle, kLastStyle) - 1);
  params.join = static_cast<int16_t>(ReadShortOption(args_, 2, 0, kFirstStyle, kLastStyle) - 1);
  if (params.cap == CSetCapJoinCommand::kKeep && params.join == CSetCapJoinCommand::kKeep) return;
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) Raise(kErrNoTarget);
  CSetCapJoinCommand command(document_);
  RunTransform(selection, command, &params);
}

// 714: the selection must hold a protected figure.
void CMacroCommandSet::ClearProtectionMark() {
  CSelectionManager* selection = document_->GetSelectionManager();
  CSelection* current =
      selection ? selection->GetSelection(CSelectionManager::kCurrentSlot) : nullptr;
  bool anyProtected = false;
  if (current) {
    std::vector<uint8_t> record;
    for (const auto& item : current->Items()) {
      if (current->ReadRecord(item->GetNumber(), &record) &&
          (shared::ReadU16LE(record.data()) & figures::kFlagLocked)) {
        anyProtected = true;
        break;
      }
    }
  }
  if (!anyProtected) Raise(kErrNoProtectedFigure);
  CUnlockCommand command(document_);
  RunTransform(selection, command, nullptr);
}
