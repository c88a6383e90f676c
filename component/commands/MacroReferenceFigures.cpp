// The reference-figure commands of the macros: placing, registering,
// renaming, reordering and deleting the entries of the document's list of
// reference figures, and the reference-figure editing mode. Macros count
// entries from 1, the list editor from 0.
#include <cstring>
#include <string>
#include <vector>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "edit/FigureListEditor.h"
#include "commands/MacroCommandSet.h"
#include "edit/PlaceReferenceCommand.h"
#include "interaction/SelectionManager.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscString.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"

namespace {

constexpr int32_t kErrReferenceEditingOn = 0x2020CFA;
constexpr int32_t kErrReferenceEditingOff = 0x2020C11;
constexpr int32_t kErrListEmpty = 0x2020C12;
constexpr int32_t kErrInsideMovedRange = 0x2020C13;
constexpr int32_t kErrNameNotFound = 0x2020C26;
constexpr int32_t kErrNameUsed = 0x2020C64;
constexpr int32_t kErrEmptyRegion = 0x2020C65;
constexpr int32_t kErrListFull = 0x2020C66;
constexpr int32_t kErrNameTooLong = 0x2020E30;
constexpr int32_t kErrListEditorFailed = 0x20209B9;
constexpr int32_t kErrNoSelection = 0x2020B21;

// Names: converted into a buffer of 40 bytes, at most 16 of them used.
constexpr int kNameBufferBytes = 40;
constexpr size_t kMaxNameBytes = 16;
// The list holds at most 999 entries; the edited figure registers below
// entry 999.
constexpr int kMaxEntries = 1000;
constexpr int kLastEditedEntry = 998;
// Corners are given in document coordinates, kept from the page's corner.
constexpr int32_t kPageCornerOffset = 16384;

// The core is told of a changed list with request 1 and of a placement
// with request 60 (the zoom and the angle argument times 100).
constexpr int32_t kListChangedRequest = 1;
constexpr int32_t kPlacedRequest = 60;
constexpr double kPlacedAngleFactor = 100;

// 45: the zoom's default and limit.
constexpr double kDefaultZoom = 100;
constexpr double kMaxZoom = 3000;

// The inquiries before deleting, the buttons they offer and the answer
// that goes on.
constexpr int32_t kDeleteAllQuestion = 0x202104D;
constexpr int32_t kDeleteUnusedQuestion = 0x202107B;
constexpr LONG kQuestionButtons = 1;
constexpr LONG kGoOnAnswer = 5;

// The figure information block: kind at 4, bounds left, right, top,
// bottom from 6.
constexpr size_t kRefInfoBytes = 24;
constexpr int kRefInfoLeftAt = 6;
constexpr int kRefInfoRightAt = 10;
constexpr int kRefInfoTopAt = 14;
constexpr int kRefInfoBottomAt = 18;

// A new entry goes to the end of the list.
constexpr int kAppendPosition = -1;

// The macros move entries before the destination when it lies before
// them, else after it; the list editor takes the number they go before.
int MoveTarget(int first, int destination) {
  return destination < first ? destination : destination + 1;
}

std::vector<int16_t> IndexRun(int first, int count) {
  std::vector<int16_t> indices;
  for (int i = 0; i < count; ++i) indices.push_back(static_cast<int16_t>(first + i));
  return indices;
}

}  // namespace

// The list editor registers the figures of the scratch page set's first
// page.
void CMacroCommandSet::RegisterAsMaster(const std::vector<std::vector<uint8_t>>& figures,
                                        const std::string& name, FDMPOINT corner1,
                                        FDMPOINT corner2, int position, int mode) const {
  shared::PageSetRecord scratch{};
  document_->GetScratchPageSet(&scratch, 1);
  for (const std::vector<uint8_t>& figure : figures) {
    std::vector<uint8_t> copy = figure;
    if (!document_->AppendFigureTo(&scratch, 1, copy.data())) Raise(kErrListEditorFailed);
  }
  CFigureListEditor list(document_);
  const int registered = list.RegisterMasterAt(scratch, name.c_str(),
                                               static_cast<int>(name.size()) + 1, corner1,
                                               corner2, position, mode);
  if (!registered) Raise(kErrListEditorFailed);
}

void CMacroCommandSet::RefuseWhileReferenceEditing() const {
  if (document_->GetReferenceEditMode() != 0) Raise(kErrReferenceEditingOn);
}

void CMacroCommandSet::NotifyReferenceListChanged() const {
  shared::OwnedScriptValue value;
  CallOldMacroInterface(kListChangedRequest, &value);
}

bool CMacroCommandSet::ConfirmReferenceDeletion(int32_t message) const {
  return document_->FireInquire(message, kQuestionButtons, kGoOnAnswer) == kGoOnAnswer;
}

bool CMacroCommandSet::ReadReferenceName(int16_t i, std::string* name) const {
  if (args_->IsMissing(i)) return false;
  const char16_t* text = args_->GetString(i);
  char buffer[kNameBufferBytes] = {};
  const int units = text ? static_cast<int>(std::char_traits<char16_t>::length(text)) : 0;
  const int bytes = units == 0 ? 0 : MiscWideToMultiByte(text, units, buffer, kNameBufferBytes);
  if ((units != 0 && bytes == 0) || static_cast<size_t>(bytes) > kMaxNameBytes) {
    Raise(kErrNameTooLong);
  }
  name->assign(buffer, static_cast<size_t>(bytes));
  return true;
}

int CMacroCommandSet::ResolveReferenceArgs(std::string* name) const {
  if (args_->IsMissing(0) && args_->IsMissing(1)) Raise(kErrMissingArgument);
  const bool named = ReadReferenceName(0, name);
  const CFigureListEditor list(document_);
  const int count = list.GetCount();
  if (count == 0) Raise(kErrListEmpty);
  int number = 0;
  if (named) {
    const int index = list.FindReferenceByName(name->c_str(), static_cast<int>(name->size()));
    if (index < 0) Raise(kErrNameNotFound);
    number = index + 1;
  }
  if (!args_->IsMissing(1)) {
    const int given = args_->GetShort(1);
    if (given < 1 || given > count || (named && given != number)) Raise(kErrBadArgument);
    number = given;
  }
  return number;
}

CMacroCommandSet::RegisterArgs CMacroCommandSet::ReadRegisterArgs() const {
  RegisterArgs read{};
  read.named = ReadReferenceName(0, &read.name);
  const auto readCorner = [this](int16_t i, FDMPOINT* corner) {
    if (!ReadPointArgument(i, corner)) Raise(kErrBadArgument);
    corner->x += kPageCornerOffset;
    corner->y += kPageCornerOffset;
  };
  if (!args_->IsMissing(1)) readCorner(1, &read.corner1);
  if (!args_->IsMissing(2)) {
    readCorner(2, &read.corner2);
    return read;
  }
  // The region the new entry covers: the edited figure's while reference
  // figures are edited, else the selection's data.
  FDMRECT region{};
  if (document_->GetReferenceEditMode() != 0) {
    const int page = document_->GetSpecialPageIndex();
    uint8_t info[kRefInfoBytes] = {};
    bool first = true;
    for (int i = 0; i < document_->GetFigureCount(page); ++i) {
      if (!document_->ReadFigureHeader(page, i, info)) continue;
      const FDMRECT box{
          shared::ReadI32LE(info + kRefInfoLeftAt), shared::ReadI32LE(info + kRefInfoTopAt),
          shared::ReadI32LE(info + kRefInfoRightAt), shared::ReadI32LE(info + kRefInfoBottomAt)};
      if (first) {
        region = box;
        first = false;
        continue;
      }
      region = {std::min(region.left, box.left), std::min(region.top, box.top),
                std::max(region.right, box.right), std::max(region.bottom, box.bottom)};
    }
  } else if (CSelectionManager* manager = document_->GetSelectionManager()) {
    region = manager->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  }
  read.corner2 = {region.right - region.left, region.bottom - region.top};
  return read;
}

// 45: argument 0 (name) or 1 (number) the entry, 2 the page, 3 the point,
// 4 the zoom in percent, 5 the angle in the document's angle unit.
void CMacroCommandSet::PlaceReferenceFigure() {
  RefuseWhileReferenceEditing();
  CEditPane* pane = RequireTargetPane();
  std::string name;
  const int number = ResolveReferenceArgs(&name);
  const int page =
      args_->IsMissing(2) ? pane->GetCurrentPage() : ParsePageArgument(args_->GetString(2));
  const FDMPOINT point = ReadOptionalPoint(3);
  const double zoom = args_->IsMissing(4) ? kDefaultZoom : args_->GetDouble(4);
  const double angleArgument = args_->IsMissing(5) ? 0 : args_->GetDouble(5);
  // The record turns the other way: a full turn less the angle, which must
  // stay within one turn when read as an unsigned 16-bit value.
  const auto angle = static_cast<uint16_t>(
      shared::kFullTurn - UserAngleToInternal(angleArgument, document_->GetAngleUnit()));
  if (angle > shared::kFullTurn) Raise(kErrBadArgument);
  if (!(zoom > 0 && zoom <= kMaxZoom)) Raise(kErrBadArgument);
  CPlaceReferenceCommand command(document_, page, point.x, point.y, number - 1, zoom, zoom,
                                 static_cast<int16_t>(angle));
  RequireSelectionManager()->ExecuteCreateCommand(command, 1, 0);
  document_->SetLastPoint(point);
  shared::OwnedScriptValue placed;
  placed.InitRecord();
  const shared::ScriptArg first = shared::ScriptArg::InitLong(1);
  const shared::ScriptArg second = shared::ScriptArg::InitLong(2);
  const shared::ScriptArg* zoomKey[] = {&first};
  const shared::ScriptArg* angleKey[] = {&second};
  shared::TrySetRecordMember(&placed, shared::ScriptArg::InitDouble(zoom), 1, zoomKey);
  shared::TrySetRecordMember(
      &placed,
      shared::ScriptArg::InitLong(static_cast<int32_t>(angleArgument * kPlacedAngleFactor)), 1,
      angleKey);
  CallOldMacroInterface(kPlacedRequest, &placed);
}

// 70: argument 0 the entry to move, 1 where it goes.
void CMacroCommandSet::MoveReferenceFigure() {
  RefuseWhileReferenceEditing();
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  CFigureListEditor list(document_);
  const int count = list.GetCount();
  if (count == 0) Raise(kErrListEmpty);
  const int from = args_->GetShort(0);
  const int to = args_->GetShort(1);
  if (from < 1 || from > count || to < 1 || to > count || from == to) Raise(kErrBadArgument);
  const int16_t moved[] = {static_cast<int16_t>(from - 1)};
  if (!list.MoveMasters(moved, 1, MoveTarget(from - 1, to - 1))) Raise(kErrListEditorFailed);
}

// 99: the view that edits reference figures goes back to its panes.
void CMacroCommandSet::EndReferenceEditing() {
  if (document_->GetReferenceEditMode() == 0) Raise(kErrReferenceEditingOff);
  CDravView* view = document_->GetSpecialPageView();
  if (!view) Raise(kErrReferenceEditingOff);
  view->SwitchReferenceView(false, 0);
}

// 150: every entry, once the user agrees.
void CMacroCommandSet::DeleteAllReferenceFigures() {
  RefuseWhileReferenceEditing();
  CFigureListEditor list(document_);
  const int count = list.GetCount();
  if (count == 0) Raise(kErrListEmpty);
  if (!ConfirmReferenceDeletion(kDeleteAllQuestion)) return;
  const std::vector<int16_t> all = IndexRun(0, count);
  if (!list.DeleteMasters(all.data(), count)) Raise(kErrListEditorFailed);
  NotifyReferenceListChanged();
}

// 162: argument 0 (name) or 1 (number) the first entry, 2 how many.
void CMacroCommandSet::DeleteReferenceFigures() {
  RefuseWhileReferenceEditing();
  std::string name;
  const int number = ResolveReferenceArgs(&name);
  CFigureListEditor list(document_);
  const int n = args_->IsMissing(2) ? 1 : args_->GetShort(2);
  if (n < 1 || number + n - 1 > list.GetCount()) Raise(kErrBadArgument);
  const std::vector<int16_t> doomed = IndexRun(number - 1, n);
  if (!list.DeleteMasters(doomed.data(), n)) Raise(kErrListEditorFailed);
  NotifyReferenceListChanged();
}

// 164: the entries no reference figure shows, once the user agrees.
void CMacroCommandSet::DeleteUnusedReferenceFigures() {
  RefuseWhileReferenceEditing();
  CFigureListEditor list(document_);
  if (list.GetCount() == 0) Raise(kErrListEmpty);
  if (!ConfirmReferenceDeletion(kDeleteUnusedQuestion)) return;
  if (!list.DeleteUnusedMasters()) Raise(kErrListEditorFailed);
  NotifyReferenceListChanged();
}

// 200: argument 0 (name) or 1 (number; one past the last opens a new
// entry) the entry the reference-figure view shows; nothing outside
// reference-figure editing.
void CMacroCommandSet::OpenReferenceFigure() {
  if (args_->IsMissing(0) && args_->IsMissing(1)) Raise(kErrMissingArgument);
  std::string name;
  const bool named = ReadReferenceName(0, &name);
  const CFigureListEditor list(document_);
  const int count = list.GetCount();
  const bool numbered = !args_->IsMissing(1);
  int number = numbered ? args_->GetShort(1) : 0;
  const bool fresh = named && numbered && number == count + 1;
  if (!named) {
    if (number < 1 || number > count + 1) Raise(kErrBadArgument);
  } else if (!fresh) {
    const int index = list.FindReferenceByName(name.c_str(), static_cast<int>(name.size()));
    if (index < 0 || (numbered && number != index + 1)) Raise(kErrNameNotFound);
    number = index + 1;
  }
  if (document_->GetReferenceEditMode() == 0) return;
  if (fresh) RequireEditSetup()->SetRefFigName(name.size(), name.c_str());
  CDravView* view = document_->GetSpecialPageView();
  CEditPane* pane = view ? view->GetActivePane() : nullptr;
  if (!pane) Raise(kErrNoTarget);
  pane->GoToReferenceFigure(number - 1);
}

// 436: whether reference-figure editing is on.
void CMacroCommandSet::IsReferenceEditing() { result_->SetLong(document_->GetReferenceEditMode()); }

// 533: arguments 0 to 1 the run of entries, 2 where it goes.
void CMacroCommandSet::MoveReferenceRange() {
  RefuseWhileReferenceEditing();
  if (args_->IsMissing(0) || args_->IsMissing(1) || args_->IsMissing(2)) {
    Raise(kErrMissingArgument);
  }
  CFigureListEditor list(document_);
  const int count = list.GetCount();
  if (count == 0) Raise(kErrListEmpty);
  const int first = args_->GetShort(0);
  const int last = args_->GetShort(1);
  const int destination = args_->GetShort(2);
  const auto inList = [count](int n) { return n >= 1 && n <= count; };
  if (!inList(first) || !inList(last) || !inList(destination) || first > last) {
    Raise(kErrBadArgument);
  }
  if (destination >= first && destination <= last + 1) Raise(kErrInsideMovedRange);
  const std::vector<int16_t> run = IndexRun(first - 1, last - first + 1);
  if (!list.MoveMasters(run.data(), static_cast<int>(run.size()),
                        MoveTarget(first - 1, destination - 1))) {
    Raise(kErrListEditorFailed);
  }
  NotifyReferenceListChanged();
}

// 595: the selected figures become a new entry named by argument 0.
void CMacroCommandSet::RegisterSelectionAsReference() {
  RefuseWhileReferenceEditing();
  const RegisterArgs read = ReadRegisterArgs();
  if (!read.named) Raise(kErrMissingArgument);
  CSelectionManager* manager = RequireSelectionManager();
  CSelection* selection = manager->GetSelection(CSelectionManager::kCurrentSlot);
  if (!selection || selection->GetCount() == 0) Raise(kErrNoSelection);
  CFigureListEditor list(document_);
  if (list.FindReferenceByName(read.name.c_str(), static_cast<int>(read.name.size())) >= 0) {
    Raise(kErrNameUsed);
  }
  if (read.corner1.x == read.corner2.x && read.corner1.y == read.corner2.y) Raise(kErrEmptyRegion);
  if (list.GetCount() >= kMaxEntries) Raise(kErrListFull);
  std::vector<std::vector<uint8_t>> figures;
  for (CSelection::Position node = selection->Head(); node != selection->End();) {
    const int number = selection->NextFigureNumber(node);
    std::vector<uint8_t> figure(kFigureBufferBytes);
    if (number < 0 || document_->ReadFigure(selection->GetPage(), number, figure.data(),
                                            static_cast<int>(figure.size()), FDM_PART_WHOLE) <= 0) {
      Raise(kErrListEditorFailed);
    }
    figures.push_back(std::move(figure));
  }
  RegisterAsMaster(figures, read.name, read.corner1, read.corner2, kAppendPosition,
                   CFigureListEditor::kInsertMode);
  NotifyReferenceListChanged();
}

// 604: the figures of the reference-figure view's page become the entry it
// edits, named by argument 0 or by what the entry or the edit setup holds.
void CMacroCommandSet::RegisterEditedReference() {
  const RegisterArgs read = ReadRegisterArgs();
  if (document_->GetReferenceEditMode() == 0) {
    NotifyReferenceListChanged();
    return;
  }
  CEditPane* pane = RequireTargetPane();
  if (pane->GetType() != CEditPane::kKindFigureStepping) return;
  const int b = pane->GetReferenceFigureNumber();
  if (b > kLastEditedEntry) Raise(kErrListFull);
  CFigureListEditor list(document_);
  const int count = list.GetCount();
  CEditSetup* setup = RequireEditSetup();
  std::string name = read.name;
  bool ownName = false;
  int mode = b < count ? CFigureListEditor::kReplaceMode : CFigureListEditor::kInsertMode;
  if (!read.named && b < count) {
    name = list.GetName(b);
    ownName = !name.empty();
    if (!ownName) name = setup->m_refFigName;
    if (name.empty()) Raise(kErrListEditorFailed);
  } else if (!read.named) {
    name = setup->m_refFigName;
    const int holder = list.FindReferenceByName(name.c_str(), static_cast<int>(name.size()));
    if (name.empty() || (holder >= 0 && holder != b)) name = std::to_string(b + 1);
    mode = CFigureListEditor::kInsertMode;
  }
  if (!ownName) {
    const int holder = list.FindReferenceByName(name.c_str(), static_cast<int>(name.size()));
    if (holder >= 0 && holder != b) Raise(kErrNameUsed);
  }
  const int page = document_->GetSpecialPageIndex();
  const int figureCount = document_->GetFigureCount(page);
  if (figureCount == 0) Raise(kErrListEmpty);
  std::vector<std::vector<uint8_t>> figures;
  for (int i = 0; i < figureCount; ++i) {
    std::vector<uint8_t> figure(kFigureBufferBytes);
    if (document_->ReadFigure(page, i, figure.data(), static_cast<int>(figure.size()),
                              FDM_PART_WHOLE) <= 0) {
      Raise(kErrListEditorFailed);
    }
    figures.push_back(std::move(figure));
  }
  RegisterAsMaster(figures, name, read.corner1, read.corner2, b, mode);
  pane->SetReferenceEditChanged(false);
  NotifyReferenceListChanged();
}

// 1901: argument 0 (name) or 1 (number) the entry, 2 its new name.
void CMacroCommandSet::RenameReferenceFigure() {
  RefuseWhileReferenceEditing();
  if (args_->IsMissing(2)) Raise(kErrMissingArgument);
  std::string name;
  const int number = ResolveReferenceArgs(&name);
  std::string newName;
  ReadReferenceName(2, &newName);
  CFigureListEditor list(document_);
  if (list.FindReferenceByName(newName.c_str(), static_cast<int>(newName.size())) >= 0) {
    Raise(kErrNameUsed);
  }
  if (!list.RenameMaster(number - 1, newName.c_str(), static_cast<int>(newName.size()) + 1)) {
    Raise(kErrListEditorFailed);
  }
  NotifyReferenceListChanged();
}
