// The edit operations of the macros: document commands with fixed numbers,
// undo and redo, deletion, paste, and the edit commands whose parameters
// live in the edit setup (corners, spacing, dividing, alignment, region
// moves, repeated copies), each run on the selection through the
// document's selection manager with its own undo group.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>

#include "edit/AlignFiguresCommand.h"
#include "edit/ClipTransformCommand.h"
#include "edit/ClipboardCommands.h"
#include "edit/CornerCommand.h"
#include "edit/CutAtPointCommand.h"
#include "edit/DeleteFiguresCommand.h"
#include "edit/ShapeCommands.h"
#include "edit/DivideFigureCommand.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "commands/MacroCommandSet.h"
#include "edit/RectangleMoveCommand.h"
#include "edit/RepeatCopyCommand.h"
#include "interaction/SelectionManager.h"
#include "interaction/SpaceEditor.h"
#include "text/TextFrameEditor.h"
#include "edit/UndoManager.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"

namespace {

// The document command each fixed number runs, and whether it changes the
// list of reference figures (refused while one is edited).
struct FixedDocumentCommand {
  int32_t macro;
  int document;
  bool changesReferenceList;
};
constexpr FixedDocumentCommand kFixedDocumentCommands[] = {
    {91, 2022, false},  {105, 6071, false}, {137, 2021, false}, {144, 6072, false},
    {292, 6073, false}, {475, 6027, false}, {1082, 2064, true},
};
// The group-2000 commands; the rest are of group 6000.
constexpr int kFirstGroup6000Command = 6001;

// 41: the order commands of its argument 1 to 4.
constexpr int kOrderCommands[] = {6043, 6041, 6044, 6042};

// 711: the transparency that applies nothing, and the command that applies.
constexpr int16_t kNoTransparency = -1;
constexpr int kApplyTransparencyCommand = 6026;
// 447: the join command.
constexpr int kJoinCommand = 6074;

// 146, 693, 94: the selection manager's point-editing (region) state.
constexpr int kRegionState = CSelectionManager::kPointEditingState;
// 693: figures within the rectangle.
constexpr uint32_t kWithinRectangleCode = 4;

// 618 and 688: kinds and ways (ChamferWay keeps way + 1).
constexpr int16_t kChamferKind = 1;
constexpr int16_t kRoundKind = 2;
constexpr int16_t kCutLengthWay = 1;
constexpr int16_t kRadiusWay = 2;
constexpr int16_t kChamferWayOffset = 1;

// 180: types, methods and limits.
constexpr int16_t kDivideAtPoint = 1;
constexpr int16_t kDivideIntoParts = 2;
constexpr int16_t kDivideAlongPath = 3;
constexpr int16_t kMaxDivideCount = 99;
constexpr int16_t kCopiesMethod = 1;
constexpr int16_t kMarksMethod = 2;
constexpr int16_t kMaxFigureNumber = 30000;
constexpr int16_t kDivideModeParts = 1;
constexpr int16_t kDivideModeMarks = 2;
constexpr int16_t kDivideModeCopies = 3;

// 665: the figure kinds of the restriction, bit n for row n; a name is
// accepted in either text.
constexpr std::array<std::array<std::u16string_view, 2>, 11> kRestrictionKindNames = {{
    {u"点・点集合", u"点･点集合"},
    {u"直線", u"直線"},
    {u"連続直線", u"連続直線"},
    {u"円・楕円", u"円･楕円"},
    {u"曲線", u"曲線"},
    {u"塗りつぶし", u"塗りつぶし"},
    {u"文字枠", u"文字枠"},
    {u"イメージ図形", u"イメージ枠"},
    {u"合成図形", u"合成図形"},
    {u"参照図形", u"参照図形"},
    {u"組込枠", u"貼付枠"},
}};
constexpr int32_t kAllRestrictionKinds = 0x7FF;

// 669: the requests that read and write the repeated-copy dialog's values,
// and the values (members 1 to 9) they exchange.
constexpr int32_t kReadRepeatCopyValues = 66;
constexpr int32_t kWriteRepeatCopyValues = 67;
constexpr int32_t kRepeatValueUsed = 2;
constexpr int32_t kRepeatValueFlag = 3;
constexpr int32_t kRepeatValueModeOn = 4;
constexpr int32_t kRepeatValueMode = 5;
constexpr int32_t kRepeatValueCount = 6;
constexpr int32_t kRepeatValueDx = 8;
constexpr int32_t kRepeatValueDy = 9;
constexpr int16_t kRepeatHorizontal = 1;
constexpr int16_t kRepeatVertical = 2;
constexpr int16_t kRepeatBoth = 3;
constexpr double kMaxRepeatOffset = 10000;
// The dialog keeps offsets in 0.1 mm.
constexpr double kRepeatOffsetUnit = 0.1;
constexpr double kRepeatOffsetsPerUnit = 10;
constexpr int16_t kMaxRepeatMode = 2;
constexpr int16_t kMaxRepeatCount = 999;

// The member of the repeated-copy dialog's record; 0 when it is missing.
int32_t RepeatValue(const shared::ScriptValue& values, int32_t member) {
  const shared::ScriptArg key = shared::ScriptArg::InitLong(member);
  const shared::ScriptArg* keys[] = {&key};
  shared::OwnedScriptValue value;
  if (shared::TryGetRecordMember(values, &value, 1, keys) != 0 || value.IsMissing()) return 0;
  return value.ToLong();
}

void SetRepeatValue(shared::ScriptValue* values, int32_t member, int32_t value) {
  const shared::ScriptArg key = shared::ScriptArg::InitLong(member);
  const shared::ScriptArg* keys[] = {&key};
  shared::TrySetRecordMember(values, shared::ScriptArg::InitLong(value), 1, keys);
}

// Restores the selection manager's state when a rectangle command ends,
// also when it throws.
class SavedSelectionState {
 public:
  explicit SavedSelectionState(CSelectionManager* manager)
      : manager_(manager), state_(manager->GetFeedbackState()) {}
  ~SavedSelectionState() { manager_->SetFeedbackState(state_); }
  SavedSelectionState(const SavedSelectionState&) = delete;
  SavedSelectionState& operator=(const SavedSelectionState&) = delete;

 private:
  CSelectionManager* manager_;
  int state_;
};

// Empties the working selection when a rectangle command ends.
class ClearsWorkingSlot {
 public:
  explicit ClearsWorkingSlot(CSelectionManager* manager) : manager_(manager) {}
  ~ClearsWorkingSlot() { manager_->ClearSlot(CSelectionManager::kWorkingSlot); }
  ClearsWorkingSlot(const ClearsWorkingSlot&) = delete;
  ClearsWorkingSlot& operator=(const ClearsWorkingSlot&) = delete;

 private:
  CSelectionManager* manager_;
};

FDMRECT OrderedRect(FDMPOINT a, FDMPOINT b) {
  return FDMRECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// 13: whether the alignment's combination is valid; the values it does not
// use become -1.
constexpr int16_t kUnused = -1;
constexpr int16_t kAlignSelection = 1;
constexpr int16_t kAlignToRegion = 2;
constexpr int16_t kDistribute = 3;
constexpr int16_t kRegionOwn = 1;
constexpr int16_t kRegionLine = 2;
constexpr int16_t kRegionPoint = 3;
constexpr int16_t kAlignOff = 0;
constexpr int16_t kAlignOn = 1;
constexpr int16_t kAlignSpread = 2;
constexpr int16_t kPositionFour = 4;

bool CheckAlignment(CAlignFiguresCommand::Parameters& p) {
  const auto dropUnusedPositions = [&p] {
    if (p.hmode == kAlignOff) p.hpos = kUnused;
    if (p.vmode == kAlignOff) p.vpos = kUnused;
  };
  switch (p.mode) {
    case kAlignSelection:
      p.region = kUnused;
      dropUnusedPositions();
      return true;
    case kAlignToRegion:
      if (p.region == kRegionOwn) {
        dropUnusedPositions();
        return !(p.hmode == kAlignOn && p.vmode == kAlignOn && p.hpos != kPositionFour &&
                 p.vpos != kPositionFour);
      }
      if (p.region == kRegionLine) {
        dropUnusedPositions();
        if ((p.hmode != kAlignOff) == (p.vmode != kAlignOff)) return false;
        if (p.hmode == kAlignOff) return p.vmode == kAlignOn && p.vpos != kPositionFour;
        return p.hmode == kAlignOn && p.hpos != kPositionFour;
      }
      return p.region == kRegionPoint && p.hmode == kAlignOn && p.vmode == kAlignOn &&
             p.hpos != kPositionFour && p.vpos != kPositionFour;
    case kDistribute:
      p.region = kUnused;
      if (p.hmode == kAlignSpread || p.vmode == kAlignSpread) return false;
      if ((p.hmode == kAlignOn && p.hpos == kPositionFour) ||
          (p.vmode == kAlignOn && p.vpos == kPositionFour)) {
        return false;
      }
      dropUnusedPositions();
      return true;
    default:
      return false;
  }
}

}  // namespace

CEditSetup* CMacroCommandSet::RequireEditSetup() const {
  CEditSetup* setup = document_->GetEditSetup();
  if (!setup) Raise(kErrNoTarget);
  return setup;
}

int16_t CMacroCommandSet::OptionalShortInRange(int16_t i, int16_t min, int16_t max,
                                               int16_t fallback) const {
  if (args_->IsMissing(i)) return fallback;
  int16_t value = 0;
  if (!args_->GetShortInRange(i, &value, min, max)) Raise(kErrBadArgument);
  return value;
}

int CMacroCommandSet::PageArgumentOrPanes(int16_t i) const {
  if (args_->IsMissing(i)) return RequireTargetPane()->GetCurrentPage();
  return ParsePageArgument(args_->GetString(i));
}

void CMacroCommandSet::RunOnSelection(CEditCommand& command) const {
  RequireSelectionManager()->ExecuteCommand(command, nullptr);
}

template <int32_t kNumber>
void CMacroCommandSet::RunFixedDocumentCommand() {
  const auto* entry =
      std::find_if(std::begin(kFixedDocumentCommands), std::end(kFixedDocumentCommands),
                   [](const FixedDocumentCommand& c) { return c.macro == kNumber; });
  if (entry->changesReferenceList) RefuseWhileReferenceEditing();
  if (entry->document >= kFirstGroup6000Command) {
    document_->RunCommandGroup6000(entry->document, nullptr);
  } else {
    document_->RunCommandGroup2000(entry->document, nullptr);
  }
}
template void CMacroCommandSet::RunFixedDocumentCommand<91>();
template void CMacroCommandSet::RunFixedDocumentCommand<105>();
template void CMacroCommandSet::RunFixedDocumentCommand<137>();
template void CMacroCommandSet::RunFixedDocumentCommand<144>();
template void CMacroCommandSet::RunFixedDocumentCommand<292>();
template void CMacroCommandSet::RunFixedDocumentCommand<475>();
template void CMacroCommandSet::RunFixedDocumentCommand<1082>();

// 41: argument 0 (1 to 4, 1 when omitted) chooses the order command.
void CMacroCommandSet::RunOrderCommand() {
  const int16_t choice =
      OptionalShortInRange(0, 1, static_cast<int16_t>(std::size(kOrderCommands)), 1);
  document_->RunCommandGroup6000(kOrderCommands[choice - 1], nullptr);
}

// 711: argument 0 (1 or 2) becomes Transparent; a transparency is applied
// unless it is -1.
void CMacroCommandSet::ApplyTransparency() {
  CEditSetup* setup = RequireEditSetup();
  if (!args_->IsMissing(0)) setup->m_transparent = OptionalShortInRange(0, 1, 2, 0);
  if (setup->m_transparent != kNoTransparency) {
    document_->RunCommandGroup6000(kApplyTransparencyCommand, nullptr);
  }
}

// 447: arguments 0 to 4 set the join settings; a missing or zero value
// leaves its setting.
void CMacroCommandSet::JoinFigures() {
  CEditSetup* setup = RequireEditSetup();
  struct JoinSetting {
    int16_t CEditSetup::*field;
    int16_t max;
  };
  static constexpr JoinSetting kJoinSettings[] = {
      {&CEditSetup::m_joinMode, 3},    {&CEditSetup::m_joinArea, 5},
      {&CEditSetup::m_joinPrecise, 5}, {&CEditSetup::m_joinSmooth, 5},
      {&CEditSetup::m_joinLength, 5},
  };
  int16_t values[std::size(kJoinSettings)] = {};
  for (int16_t i = 0; i < static_cast<int16_t>(std::size(kJoinSettings)); ++i) {
    if (args_->IsMissing(i) || args_->GetShort(i) == 0) continue;
    values[i] = OptionalShortInRange(i, 1, kJoinSettings[i].max, 0);
  }
  for (size_t i = 0; i < std::size(kJoinSettings); ++i) {
    if (values[i] != 0) setup->*kJoinSettings[i].field = values[i];
  }
  document_->RunCommandGroup6000(kJoinCommand, nullptr);
}

// 146: argument 0 the use-data-region flag.
void CMacroCommandSet::DeleteSelection() {
  const int16_t flag = OptionalShortInRange(0, 0, 1, 0);
  CSelectionManager* manager = document_->GetSelectionManager();
  if (!manager) Raise(kErrBadArgument);
  // The text frame being edited takes the deletion itself, as the Delete
  // key: the character at the caret.
  if (document_->IsTextEditing()) {
    document_->GetTextEditor()->DeleteForward(1);
    return;
  }
  if (manager->GetFeedbackState() == kRegionState) {
    CDeletePointsCommand command(document_);
    manager->ExecuteCommand(command, nullptr);
    return;
  }
  CDeleteFiguresCommand command(document_, flag);
  manager->ExecuteCommand(command, nullptr);
}

// 713: argument 0 1 undo, 2 redo; omitted, whichever the active list can
// do, undo first.
void CMacroCommandSet::UndoOrRedo() {
  const int16_t choice = OptionalShortInRange(0, 1, 2, 0);
  CUndoManager* undo = document_->GetUndoManager();
  if (!undo) return;
  document_->EndTextEditing(true);
  constexpr int16_t kUndo = 1;
  constexpr int16_t kRedo = 2;
  if (choice == kUndo || (choice == 0 && undo->CanUndo())) {
    undo->Undo(0);
  } else if (choice == kRedo || (choice == 0 && undo->CanRedo())) {
    undo->Redo();
  }
}

CMacroCommandSet::CornerChoice CMacroCommandSet::ReadCornerChoice() const {
  CornerChoice choice{OptionalShortInRange(0, kChamferKind, kRoundKind, kChamferKind), 0};
  if (!args_->IsMissing(1)) {
    choice.vertex = args_->GetShort(1);
    if (choice.vertex < 1) Raise(kErrBadArgument);
  }
  return choice;
}

// 618: argument 0 the kind, 1 the vertex (every vertex when omitted), 2 the
// way, 3 the size in the user's unit.
void CMacroCommandSet::SetCorners() {
  const CornerChoice choice = ReadCornerChoice();
  CEditSetup* setup = RequireEditSetup();
  int16_t way = 0;
  if (args_->IsMissing(2)) {
    // A stored way 1 (chosen by the mouse) counts as the cut length.
    way = std::max<int16_t>(kCutLengthWay, setup->m_chamferWay - kChamferWayOffset);
  } else {
    way = OptionalShortInRange(2, kCutLengthWay, kRadiusWay, kCutLengthWay);
  }
  setup->m_chamferWay = static_cast<int16_t>(way + kChamferWayOffset);
  if (!args_->IsMissing(3)) {
    double size = 0;
    if (!args_->GetDoubleInRange(3, &size, 0, HUGE_VAL)) Raise(kErrBadArgument);
    setup->m_chamferSize = static_cast<int32_t>(std::lround(document_->LengthFromUser(size)));
  }
  CCornerCommand command(document_);
  command.SetParameters(CCornerCommand::kSetCorner, choice.vertex != 0 ? 1 : 0,
                        choice.kind != kChamferKind ? 1 : 0, way != kCutLengthWay ? 1 : 0,
                        setup->m_chamferSize, choice.vertex);
  RunOnSelection(command);
}

// 688: the kind and vertex as 618.
void CMacroCommandSet::RemoveCorners() {
  const CornerChoice choice = ReadCornerChoice();
  CCornerCommand command(document_);
  command.SetParameters(CCornerCommand::kRemoveCorner, choice.vertex != 0 ? 1 : 0,
                        choice.kind != kChamferKind ? 1 : 0, 0, 0, choice.vertex);
  RunOnSelection(command);
}

// 15: argument 0 the page, 1 and 2 the band's corners, 3 to 5 the spacing
// settings (1 or 2, stored as value - 1). The figures a macro selected stay
// where they are.
void CMacroCommandSet::SpaceFigures() {
  const int page = args_->IsMissing(0) ? RequireTargetPane()->GetCurrentPage()
                                       : ParsePageArgument(args_->GetString(0));
  if (args_->IsMissing(1) || args_->IsMissing(2)) Raise(kErrMissingArgument);
  FDMPOINT first{};
  FDMPOINT second{};
  if (!ReadPointArgument(1, &first) || !ReadPointArgument(2, &second)) Raise(kErrBadArgument);
  CEditSetup* setup = RequireEditSetup();
  int16_t CEditSetup::*const fields[] = {&CEditSetup::m_spaceMode, &CEditSetup::m_spaceDirection,
                                         &CEditSetup::m_spaceRegion};
  int16_t values[std::size(fields)] = {};
  for (int16_t i = 0; i < static_cast<int16_t>(std::size(fields)); ++i) {
    values[i] = static_cast<int16_t>(OptionalShortInRange(i + 3, 1, 2, setup->*fields[i] + 1) - 1);
  }
  for (size_t i = 0; i < std::size(fields); ++i) setup->*fields[i] = values[i];
  CSpaceEditor(document_).ShiftSpace(static_cast<int16_t>(page), first, second, setup->m_spaceMode,
                                     setup->m_spaceDirection, setup->m_spaceRegion, 0);
}

// 566: argument 1 the page, 2 the point (the last input point when
// omitted); argument 0 is not read.
void CMacroCommandSet::PasteClipboard() {
  const int page = PageArgumentOrPanes(1);
  const FDMPOINT point = ReadOptionalPoint(2);
  CPasteCommand command(document_, 0, CPasteCommand::kNoPlacement, POINT{point.x, point.y}, 0,
                        static_cast<int16_t>(page));
  RequireSelectionManager()->ExecuteCreateCommand(command, 1, 0);
}

// 180: argument 0 the type: 1 cut at the point of argument 1, 2 divide
// into argument 2 parts, 3 marks (method 2) or copies of a page figure
// (method 1) along the selected figure.
void CMacroCommandSet::DivideFigures() {
  const int16_t type = OptionalShortInRange(0, kDivideAtPoint, kDivideAlongPath, kDivideAtPoint);
  if (type == kDivideAtPoint) {
    FDMPOINT point{};
    if (args_->IsMissing(1) || !ReadPointArgument(1, &point)) Raise(kErrBadArgument);
    CCutAtPointCommand command(document_);
    command.SetPoints(point.x, point.y, point.x, point.y);
    RunOnSelection(command);
    return;
  }
  CEditSetup* setup = RequireEditSetup();
  const bool countGiven = !args_->IsMissing(2);
  const int16_t count = OptionalShortInRange(2, 1, kMaxDivideCount, 0);
  if (type == kDivideIntoParts) {
    setup->m_divideMode = kDivideModeParts;
    if (countGiven) setup->m_divideCount = count;
    CDivideFigureCommand command(document_, setup->m_divideCount);
    RunOnSelection(command);
    return;
  }
  const bool sideGiven = !args_->IsMissing(3);
  const int16_t side = OptionalShortInRange(3, 0, 1, 0);
  const int16_t method = OptionalShortInRange(4, kCopiesMethod, kMarksMethod, kCopiesMethod);
  if (method == kMarksMethod) {
    constexpr int16_t kMaxMarkKind = 9;
    constexpr int16_t kMaxMarkSize = 4;
    const int16_t kind = OptionalShortInRange(6, 1, kMaxMarkKind, setup->m_divideMarkKind);
    const int16_t size = OptionalShortInRange(7, 1, kMaxMarkSize, setup->m_divideMarkSize);
    const uint32_t colour =
        args_->IsMissing(8) ? setup->m_divideMarkColor : static_cast<uint32_t>(args_->GetColor(8));
    setup->m_divideMode = kDivideModeMarks;
    if (countGiven) setup->m_divideCount = count;
    if (sideGiven) setup->m_divideSideMark = side;
    setup->m_divideMarkKind = kind;
    setup->m_divideMarkSize = size;
    setup->m_divideMarkColor = colour;
    CDivisionMarksCommand command(document_, setup->m_divideCount, setup->m_divideSideMark, kind,
                                  size, colour);
    RunOnSelection(command);
    return;
  }
  if (args_->IsMissing(5)) Raise(kErrMissingArgument);
  int16_t figure = 0;
  if (!args_->GetShortInRange(5, &figure, 1, kMaxFigureNumber)) Raise(kErrBadArgument);
  if (figure > document_->GetFigureCount(RequireTargetPane()->GetCurrentPage())) {
    Raise(kErrBadArgument);
  }
  setup->m_divideMode = kDivideModeCopies;
  if (countGiven) setup->m_pathCopyCount = count;
  if (sideGiven) setup->m_pathCopySide = side;
  // The command places by the source's centre, never by a picked point.
  setup->m_pathCopyPickup = 0;
  // No reference point and no start point; a copied paste frame gets an
  // OLE item of its own.
  CDivisionCopiesCommand command(document_, setup->m_pathCopyCount, figure - 1,
                                 setup->m_pathCopySide, 0, nullptr, 0, nullptr, 1);
  RunOnSelection(command);
}

// 13: arguments 0 to 5 the alignment (the edit setup's values for omitted
// ones), 6 and 7 the reference rectangle's corners.
void CMacroCommandSet::AlignFigures() {
  CSelectionManager* manager = RequireSelectionManager();
  CEditSetup* setup = RequireEditSetup();
  CAlignFiguresCommand::Parameters p;
  p.mode = OptionalShortInRange(0, 1, 3, setup->m_adjustMode);
  p.hmode = OptionalShortInRange(1, 0, 2, setup->m_adjustHMode);
  p.hpos = OptionalShortInRange(2, 1, 4, setup->m_adjustHPos);
  p.vmode = OptionalShortInRange(3, 0, 2, setup->m_adjustVMode);
  p.vpos = OptionalShortInRange(4, 1, 4, setup->m_adjustVPos);
  p.region = OptionalShortInRange(5, 1, 3, setup->m_adjustRegion);
  const bool pGiven = !args_->IsMissing(6);
  const bool qGiven = !args_->IsMissing(7);
  FDMPOINT first{};
  FDMPOINT second{};
  if ((pGiven && !ReadPointArgument(6, &first)) || (qGiven && !ReadPointArgument(7, &second))) {
    Raise(kErrBadArgument);
  }
  if (!CheckAlignment(p)) Raise(kErrBadArgument);
  const int16_t region = p.region;
  const FDMRECT own = manager->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  if (p.mode == kAlignSelection) {
    p.rectangle = own;
  } else {
    if (region == kRegionPoint && pGiven) second = first;
    if (!pGiven) first = {own.left, own.top};
    if (!qGiven && !(region == kRegionPoint && pGiven)) second = {own.right, own.bottom};
    p.rectangle = region == kRegionPoint ? FDMRECT{first.x, first.y, second.x, second.y}
                                         : OrderedRect(first, second);
  }
  CAlignFiguresCommand command(document_);
  command.SetParameters(p);
  manager->ExecuteCommand(command, nullptr);
}

// 665: argument 0 turns the restriction on or off; with it on, argument 1
// names the kinds that stay selectable.
void CMacroCommandSet::SetSelectionRestriction() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int16_t on = OptionalShortInRange(0, 0, 1, 0);
  bool named = false;
  int32_t kinds = 0;
  if (on == 1 && !args_->IsMissing(1)) {
    const int16_t count = args_->GetCount(1);
    if (count < 1) Raise(kErrBadArgument);
    for (int32_t j = 0; j < count; ++j) {
      const char16_t* text = args_->GetStringAt(1, 1, &j);
      const std::u16string_view name = text ? text : u"";
      const auto* row =
          std::find_if(kRestrictionKindNames.begin(), kRestrictionKindNames.end(),
                       [&](const auto& texts) { return texts[0] == name || texts[1] == name; });
      if (row == kRestrictionKindNames.end()) Raise(kErrBadArgument);
      kinds |= 1 << (row - kRestrictionKindNames.begin());
    }
    named = true;
  }
  ProgramSettings& settings = document_->GetApp()->MutableSettings();
  settings.selectRestriction = on;
  if (named) settings.restrictedFigureKind = ~kinds & kAllRestrictionKinds;
}

// 669: argument 0 the kind, 1 and 2 the offsets in millimetres, 3 the base
// point, 4 the mode, 5 the count and 6 the flag; omitted ones come from
// the repeated-copy dialog's values, which a run writes back.
void CMacroCommandSet::RepeatCopy() {
  CSelectionManager* manager = RequireSelectionManager();
  RequireEditSetup();
  shared::OwnedScriptValue values;
  values.InitRecord();
  CallOldMacroInterface(kReadRepeatCopyValues, &values);
  const int32_t defaultDx = RepeatValue(values, kRepeatValueDx);
  const int32_t defaultDy = RepeatValue(values, kRepeatValueDy);
  int16_t fallbackKind = kRepeatBoth;
  if (defaultDx != 0 && defaultDy == 0) fallbackKind = kRepeatHorizontal;
  if (defaultDx == 0 && defaultDy != 0) fallbackKind = kRepeatVertical;
  CRepeatCopyCommand::Parameters p;
  p.kind = OptionalShortInRange(0, kRepeatHorizontal, kRepeatBoth, fallbackKind);
  const auto readOffset = [&](int16_t i, int16_t missingKind, int32_t fallback) {
    if (args_->IsMissing(i)) {
      if (p.kind != missingKind) Raise(kErrBadArgument);
      return fallback * kRepeatOffsetUnit;
    }
    double offset = 0;
    if (!args_->GetDoubleInRange(i, &offset, -kMaxRepeatOffset, kMaxRepeatOffset)) {
      Raise(kErrBadArgument);
    }
    return offset;
  };
  p.dx = readOffset(1, kRepeatVertical, defaultDx);
  p.dy = readOffset(2, kRepeatHorizontal, defaultDy);
  if (args_->IsMissing(3)) {
    const FDMRECT region = manager->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
    p.base = {region.left, region.top};
  } else if (!ReadPointArgument(3, &p.base)) {
    Raise(kErrBadArgument);
  }
  int32_t fallbackMode = RepeatValue(values, kRepeatValueModeOn);
  if (fallbackMode == 1) fallbackMode = RepeatValue(values, kRepeatValueMode) + 1;
  p.mode = OptionalShortInRange(4, 0, kMaxRepeatMode, static_cast<int16_t>(fallbackMode));
  p.count = OptionalShortInRange(5, 1, kMaxRepeatCount,
                                 static_cast<int16_t>(RepeatValue(values, kRepeatValueCount)));
  p.flag =
      OptionalShortInRange(6, 0, 1, static_cast<int16_t>(RepeatValue(values, kRepeatValueFlag)));
  // Modes that copy step by step need the flag to copy anything.
  if (p.mode > 0 && p.flag == 0) return;
  CRepeatCopyCommand command(document_, p);
  manager->ExecuteCommand(command, nullptr);
  SetRepeatValue(&values, kRepeatValueUsed, 1);
  SetRepeatValue(&values, kRepeatValueFlag, p.flag);
  SetRepeatValue(&values, kRepeatValueModeOn, p.mode != 0 ? 1 : 0);
  if (p.mode != 0) SetRepeatValue(&values, kRepeatValueMode, p.mode - 1);
  SetRepeatValue(&values, kRepeatValueCount, p.count);
  SetRepeatValue(
      &values, kRepeatValueDx,
      p.kind == kRepeatVertical ? 0 : static_cast<int32_t>(p.dx * kRepeatOffsetsPerUnit));
  SetRepeatValue(
      &values, kRepeatValueDy,
      p.kind == kRepeatHorizontal ? 0 : static_cast<int32_t>(p.dy * kRepeatOffsetsPerUnit));
  CallOldMacroInterface(kWriteRepeatCopyValues, &values);
}

CMacroCommandSet::RectangleMove CMacroCommandSet::ReadRectangleMove() const {
  RectangleMove move{};
  move.page = PageArgumentOrPanes(0);
  if (args_->IsMissing(1) || args_->IsMissing(2) || args_->IsMissing(3)) {
    Raise(kErrMissingArgument);
  }
  if (!ReadPointArgument(1, &move.a) || !ReadPointArgument(2, &move.b) ||
      !ReadPointArgument(3, &move.c)) {
    Raise(kErrBadArgument);
  }
  move.flag = OptionalShortInRange(4, 0, 1, 0);
  return move;
}

// 693: the figures of the rectangle A-B on page argument 0 move by C - A;
// argument 4 keeps a copy in place.
void CMacroCommandSet::MoveRectangleFigures() {
  CSelectionManager* manager = RequireSelectionManager();
  const RectangleMove move = ReadRectangleMove();
  SavedSelectionState saved(manager);
  manager->SetFeedbackState(kRegionState);
  manager->SelectInRect(1, static_cast<int16_t>(move.page), move.a, move.b, kWithinRectangleCode);
  CRectangleMoveCommand command(document_, OrderedRect(move.a, move.b),
                                FDMPOINT{move.c.x - move.a.x, move.c.y - move.a.y});
  command.SetKeep(move.flag);
  manager->ExecuteCommand(command, nullptr);
  manager->HideSelection();
  manager->ClearSlot(CSelectionManager::kCurrentSlot);
}

// 94: the parts of the figures of the rectangle A-B inside it move by
// C - A (the clipping transformation). Argument 4 becomes TearRemain before
// the command is built, so the figures stay when this call asks for it (built
// with the earlier value, a call asking to keep them would tear them away).
void CMacroCommandSet::TearAndMoveRectangle() {
  CSelectionManager* manager = RequireSelectionManager();
  const RectangleMove move = ReadRectangleMove();
  RequireTargetPane();
  CEditSetup* setup = RequireEditSetup();
  SavedSelectionState saved(manager);
  ClearsWorkingSlot clears(manager);
  manager->SetFeedbackState(kRegionState);
  const FDMRECT rect = OrderedRect(move.a, move.b);
  uint16_t planes = 0;
  document_->GetActivePaneSelectPlanes(&planes);
  if (manager->FillSlotFromPage(CSelectionManager::kWorkingSlot, static_cast<int16_t>(move.page),
                                planes, &rect) <= 0) {
    return;
  }
  setup->m_tearRemain = move.flag;
  CClipTransformCommand command(document_);
  command.SetParameters(rect, move.c.x - move.a.x, move.c.y - move.a.y, setup->m_tearRemain);
  if (!manager->CommitWorkingSelection(1, 1)) Raise(kErrNoTarget);
  manager->ExecuteCommand(command, nullptr);
  document_->SetLastPoint(move.c);
}
