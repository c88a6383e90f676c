// The selection commands: selecting figures from a macro the way the mouse
// does (by region or point with the program-wide selection method, by
// planes, by figure numbers, a whole page), clearing and reporting the
// selection, and the program-wide selection settings.
//
// Every selecting command fills the working selection (slot 2) and commits
// it as the current one (slot 0), so that a failure on the way leaves the
// current selection as it was.
#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "commands/MacroCommandSet.h"
#include "geometry/PlaneMasks.h"
#include "interaction/items/SelectionItem.h"
#include "interaction/SelectionManager.h"

namespace {

constexpr int32_t kErrNoFigureNumbers = 0x2020CF7;
constexpr int32_t kErrNothingSelected = 0x2020B21;

// Selection methods as the program-wide setting keeps them.
constexpr int kMethodTouching = 2;
constexpr int kMethodEnclosing = 4;
constexpr int kMethodPoint = 9;
constexpr int kMethodPlanes = 2048;
// Methods other parts of the program store, which select by region as
// they are.
constexpr int kRegionMethods[] = {0, 1, 8, kMethodPoint};
// Methods that act as the enclosing method unless the extended command
// passes them on.
constexpr int kEnclosingLikeMethods[] = {257, 1024};

// The stored method of each argument of 658 (1 to 6).
constexpr int16_t kStoredMethodOfArgument[] = {kMethodTouching, kMethodEnclosing, kMethodTouching,
                                               kMethodTouching, kMethodPoint,     kMethodPlanes};
constexpr int16_t kFirstMethodArgument = 1;
constexpr int16_t kLastMethodArgument = 6;
constexpr int16_t kFirstAperture = 1;
constexpr int16_t kLastAperture = 5;
constexpr int16_t kPriorityFirst = 1;
constexpr int16_t kPrioritySecond = 2;
constexpr int32_t kFirstSelectionOption = 1;
constexpr int32_t kLastSelectionOption = 3;
// Planes A to N: what the plane-method and select-all commands take.
constexpr uint16_t kPlanesAToN = 0x3FFF;

bool IsOneOf(int value, const int* first, const int* last) {
  for (const int* p = first; p != last; ++p) {
    if (*p == value) return true;
  }
  return false;
}

}  // namespace

CSelectionManager* CMacroCommandSet::RequireSelectionManager() const {
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) Raise(kErrNoTarget);
  return selection;
}

// 195: EditDisplay, 0 or 1, shows or hides the selection feedback.
void CMacroCommandSet::SetSelectionDisplay() {
  int32_t value = 0;
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  if (!args_->GetLongInRange(0, &value, 0, 1)) Raise(kErrBadArgument);
  document_->GetApp()->MutableSettings().editDisplay = value;
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) return;
  if (value) {
    selection->UpdateSelectionDisplay();
  } else {
    selection->HideSelection();
  }
}

// 345.
void CMacroCommandSet::GetSelectionDisplay() {
  result_->SetLong(document_->GetApp()->Settings().editDisplay);
}

// 659: omitted, the setting turns over.
void CMacroCommandSet::SetSelectOneObject() {
  ProgramSettings& settings = document_->GetApp()->MutableSettings();
  if (args_->IsMissing(0)) {
    settings.selectOneObject = settings.selectOneObject ? 0 : 1;
    return;
  }
  int32_t value = 0;
  if (!args_->GetLongInRange(0, &value, 0, 1)) Raise(kErrBadArgument);
  settings.selectOneObject = value;
}

// 664: omitted, the priority changes between 1 and 2.
void CMacroCommandSet::SetSelectPriority() {
  ProgramSettings& settings = document_->GetApp()->MutableSettings();
  if (args_->IsMissing(0)) {
    settings.selectPriority =
        settings.selectPriority == kPriorityFirst ? kPrioritySecond : kPriorityFirst;
    return;
  }
  int16_t value = 0;
  if (!args_->GetShortInRange(0, &value, kPriorityFirst, kPrioritySecond)) Raise(kErrBadArgument);
  settings.selectPriority = value;
}

// 651.
void CMacroCommandSet::SetSelectAperture() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int16_t value = 0;
  if (!args_->GetShortInRange(0, &value, kFirstAperture, kLastAperture)) Raise(kErrBadArgument);
  document_->GetApp()->MutableSettings().selectAperture = value;
}

// 658: the argument's method as the setting keeps it.
void CMacroCommandSet::SetSelectMethod() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int16_t value = 0;
  if (!args_->GetShortInRange(0, &value, kFirstMethodArgument, kLastMethodArgument)) {
    Raise(kErrBadArgument);
  }
  document_->GetApp()->MutableSettings().selectMethod =
      kStoredMethodOfArgument[value - kFirstMethodArgument];
}

// 657: the option is checked and has no further effect.
void CMacroCommandSet::CheckSelectionOption() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int32_t value = 0;
  if (!args_->GetLongInRange(0, &value, kFirstSelectionOption, kLastSelectionOption)) {
    Raise(kErrBadArgument);
  }
}

// 653.
void CMacroCommandSet::SelectByMethod() { SelectBySelectionMethod(false); }

// 1540.
void CMacroCommandSet::SelectByMethodExtended() { SelectBySelectionMethod(true); }

void CMacroCommandSet::SelectBySelectionMethod(bool extended) {
  CEditPane* pane = RequireTargetPane();
  CSelectionManager* selection = RequireSelectionManager();
  const int page =
      args_->IsMissing(0) ? pane->GetCurrentPage() : ParsePageArgument(args_->GetString(0));
  const ProgramSettings& settings = document_->GetApp()->Settings();
  int method = settings.selectMethod;
  if (method == kMethodPlanes) {
    uint16_t mask = pane->GetSelectPlanes();
    if (!args_->IsMissing(3)) {
      const char16_t* letters = args_->GetString(3);
      if (!letters || !ParsePlaneLetters(&mask, letters) || (mask & kPlanesAToN) == 0) {
        Raise(kErrBadArgument);
      }
    }
    if (extended) selection->SetFeedbackState(CSelectionManager::kPointEditingState);
    selection->SelectPageByPlanes(static_cast<int16_t>(page), mask);
  } else {
    const bool region = IsOneOf(method, std::begin(kRegionMethods), std::end(kRegionMethods));
    const bool pickOrRectangle =
        method == kMethodTouching || method == kMethodEnclosing ||
        IsOneOf(method, std::begin(kEnclosingLikeMethods), std::end(kEnclosingLikeMethods));
    if (!region && !pickOrRectangle) Raise(kErrBadArgument);
    FDMPOINT last{};
    document_->GetLastPoint(&last);
    const FDMPOINT first = ReadPointInDocument(1, last);
    FDMPOINT second = first;
    if (region) {
      second = ReadPointInDocument(2, first);
    } else {
      if (!extended && method != kMethodTouching) method = kMethodEnclosing;
      if (args_->IsMissing(2)) {
        if (!settings.selectOneObject) Raise(kErrMissingArgument);
        method = kMethodPoint;
      } else {
        second = ReadPointInDocument(2, first);
        if (!extended && second.x == first.x && second.y == first.y) method = kMethodPoint;
      }
    }
    document_->EndTextEditing(true);
    // The extended selection picks for point editing.
    if (extended) selection->SetFeedbackState(CSelectionManager::kPointEditingState);
    selection->SelectInRect(1, static_cast<int16_t>(page), first, second,
                            static_cast<uint32_t>(method));
  }
  result_->SetShort(
      static_cast<int16_t>(selection->GetSelectionCount(CSelectionManager::kCurrentSlot)));
}

// 650: -1 without a pane.
void CMacroCommandSet::SelectAllOnActivePage() {
  CSelectionManager* selection = document_->GetSelectionManager();
  CEditPane* pane = document_->GetActiveViewPane();
  int count = -1;
  if (selection && pane) count = selection->SelectAllOnPage(pane->GetCurrentPage(), kPlanesAToN, 1);
  result_->SetShort(static_cast<int16_t>(count));
}

bool CMacroCommandSet::IsExcludedFigure(int index, int page) const {
  return document_->GetFigureEditExecution() == 1 &&
         index == document_->CountLeadingMarkedFigures(document_->GetPageSet(), page);
}

std::vector<int> CMacroCommandSet::ReadFigureNumbers(int16_t i, int page) const {
  const int count = args_->GetCount(i);
  const int figures = document_->GetFigureCount(page);
  std::vector<int> numbers;
  for (int32_t j = 0; j < count; ++j) {
    const int n = args_->GetShortAt(i, 1, &j);
    if (n < 1 || n > figures) Raise(kErrBadArgument);
    numbers.push_back(n);
  }
  return numbers;
}

// 10: the numbers are checked against the target pane's page before the
// selection changes; an add that fails ends the command quietly with the
// figures added so far.
void CMacroCommandSet::AddFiguresToSelection() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  CEditPane* pane = RequireTargetPane();
  CSelectionManager* selection = RequireSelectionManager();
  const int count = args_->GetCount(0);
  if (count == 0) Raise(kErrNoFigureNumbers);
  const std::vector<int> numbers = ReadFigureNumbers(0, pane->GetCurrentPage());
  if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) == 0) {
    Raise(kErrNothingSelected);
  }
  if (!selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot)) {
    return;
  }
  CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  const int selectionPage = working->GetPage();
  for (int n : numbers) {
    if (IsExcludedFigure(n - 1, selectionPage) || working->FindItem(n - 1)) continue;
    if (!working->AddFigure(n - 1, kItemAtTail, 1)) break;
  }
  CommitSelection(selection);
}

void CMacroCommandSet::CommitSelection(CSelectionManager* selection) const {
  selection->HideSelection();
  selection->CommitWorkingSelection(1, 1);
  selection->UpdateSelectionDisplay();
  document_->SetLastPoint(selection->GetDataRegionOrigin(CSelectionManager::kCurrentSlot));
}

// 587: on a failed add the current selection stays as it was.
void CMacroCommandSet::SelectFiguresByNumber() {
  const bool ownPage = args_->IsMissing(0) != 0;
  CEditPane* pane = GetTargetPane();
  if (ownPage && !pane) Raise(kErrNoTarget);
  const int page = ownPage ? pane->GetCurrentPage() : ParsePageArgument(args_->GetString(0));
  if (args_->GetCount(1) == 0) Raise(kErrMissingArgument);
  const std::vector<int> numbers = ReadFigureNumbers(1, page);
  if (!pane) Raise(kErrNoTarget);
  CSelectionManager* selection = RequireSelectionManager();
  document_->EndTextEditing(true);
  SelectionContext context;
  context.pageSet = document_->GetPageSet();
  context.pane = pane;
  context.page = static_cast<int16_t>(page);
  context.code = kWholePageCode;
  CSelection* working = selection->PrepareSlot(CSelectionManager::kWorkingSlot, context, 1);
  if (!working) Raise(kErrNoTarget);
  working->RemoveAll();
  selection->HideSelection();
  bool complete = true;
  for (int n : numbers) {
    if (IsExcludedFigure(n - 1, page) || working->FindItem(n - 1)) continue;
    if (!working->AddFigure(n - 1, kItemAtTail, 1)) {
      complete = false;
      break;
    }
  }
  if (!complete) {
    selection->UpdateSelectionDisplay();
    return;
  }
  CommitSelection(selection);
}

// 90.
void CMacroCommandSet::ClearSelection() {
  CSelectionManager* selection = RequireSelectionManager();
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
}

// 387: the numbers from 1, in the selection's order, as the answers of
// the result's parameter list.
void CMacroCommandSet::GetSelectedFigureNumbers() {
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) return;
  CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  if (!current) return;
  CSelection::Position node = current->Head();
  for (int n = selection->NextFigure(CSelectionManager::kCurrentSlot, node); n >= 0;
       n = selection->NextFigure(CSelectionManager::kCurrentSlot, node)) {
    result_->SetParamLong(n + 1, nullptr);
  }
}

// 388: nothing for an empty selection or one without a page.
void CMacroCommandSet::GetSelectionPage() {
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection || selection->GetSelectionCount(CSelectionManager::kCurrentSlot) == 0) return;
  const int page = selection->GetSelectionPage(CSelectionManager::kCurrentSlot);
  if (page == 0) return;
  const PageNumber number = PageNumberFromSlot(page);
  result_->SetString(FormatPageString(number));
}
