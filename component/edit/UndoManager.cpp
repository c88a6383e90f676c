/*
 * Each call picks one of two undo histories and forwards to it, so the nesting and the groups stay
 * in the lists. The choice follows the view's layout unless currentList_ is set, which overrides
 * the layout. OpenOn sets that pointer when a step enters a list's outermost level, and
 * CurrentListScope sets it for one call and then clears it. Until CreateLists has succeeded there
 * are no lists, and calls do nothing or give a neutral answer such as 0 or null.
 */
#include "edit/UndoManager.h"

#include <algorithm>

#include "shell/DravDoc.h"
#include "shell/DravView.h"

// The destructor clears the pointer instead of restoring an earlier value, so whatever list was
// current before the scope is forgotten too.
class CUndoManager::CurrentListScope {
 public:
  CurrentListScope(CUndoManager* manager, CUndoList* list) : manager_(manager) {
    manager_->currentList_ = list;
  }
  ~CurrentListScope() { manager_->currentList_ = nullptr; }
  CurrentListScope(const CurrentListScope&) = delete;
  CurrentListScope& operator=(const CurrentListScope&) = delete;

 private:
  CUndoManager* manager_;
};

int CUndoManager::CreateLists() {
  // The old lists go first, so a failed call leaves the manager with none. The new ones stay in
  // locals until both have initialised; one list is never kept without the other.
  DeleteLists();
  auto second = std::make_unique<CUndoList>(document_);
  if (!second->Init()) return 0;
  auto main = std::make_unique<CUndoList>(document_);
  if (!main->Init()) return 0;
  secondList_ = std::move(second);
  mainList_ = std::move(main);
  return 1;
}

void CUndoManager::DeleteLists() {
  // currentList_ does not own its list and would dangle once the lists are deleted.
  currentList_ = nullptr;
  mainList_.reset();
  secondList_.reset();
}

CUndoList* CUndoManager::GetActiveList() const {
  // Comes before the layout test: a group opened on the main list stays there if the view switches
  // to figure stepping before it is closed.
  if (currentList_) return currentList_;
  CDravView* view = document_ ? document_->GetActiveView() : nullptr;
  // Changes made while the view steps through the figures have their own
  // history.
  if (view && view->GetLayout() == CDravView::kLayoutFigureStepping) return secondList_.get();
  return mainList_.get();
}

CUndoList* CUndoManager::GetListForCategory(int category) const {
  return category == undo_category::kFigureList ? mainList_.get() : GetActiveList();
}

template <typename Step>
auto CUndoManager::OpenOn(CUndoList* list, Step step) {
  const int nesting = list->GetNesting();
  auto answer = step(list);
  // Only a step from 0 to 1 opened the outermost level. A nested step, say from 1 to 2, or one
  // that opened nothing leaves the current list as it was.
  if (nesting == 0 && list->GetNesting() == 1) currentList_ = list;
  return answer;
}

int CUndoManager::BeginOperation() {
  if (CUndoList* list = GetActiveList()) list->BeginOperation();
  return 1;
}

int CUndoManager::EndOperation() {
  if (CUndoList* list = GetActiveList()) list->EndOperation();
  return 1;
}

CUndoRecord* CUndoManager::BeginGroup(int category, CUndoRecord* head) {
  CUndoList* list = GetListForCategory(category);
  if (!list) return nullptr;
  return OpenOn(list, [&](CUndoList* on) { return on->BeginGroup(category, head); });
}

CUndoRecord* CUndoManager::AddRecord(std::unique_ptr<CUndoRecord> record) {
  // The category is read here because the step below moves the record away.
  CUndoList* list = record ? GetListForCategory(record->GetCategory()) : GetActiveList();
  if (!list) return nullptr;
  return OpenOn(list, [&](CUndoList* on) { return on->AddRecord(std::move(record)); });
}

void CUndoManager::EndGroup() {
  CUndoList* list = GetActiveList();
  // Code that calls back into the manager while the list closes its group still reaches this list.
  CurrentListScope forgotten(this, list);
  if (list) list->EndGroup();
}

int CUndoManager::EndGroupCallback() {
  if (CUndoList* list = GetActiveList()) list->EndGroup();
  return 1;
}

void CUndoManager::AbortGroup() {
  CUndoList* list = GetActiveList();
  CurrentListScope forgotten(this, list);
  if (list) list->AbortGroup();
}

void CUndoManager::Undo(int) {
  CUndoList* list = GetActiveList();
  if (!list) return;
  CurrentListScope replaying(this, list);
  list->UndoGroup();
  // The list exists only if Init found a document, so document_ needs no null test. The redraw
  // still runs with this list as the current one.
  document_->FireRedrawScrollPallet(nullptr, true);
}

void CUndoManager::Redo() {
  CUndoList* list = GetActiveList();
  if (!list) return;
  CurrentListScope replaying(this, list);
  list->RedoGroup();
  document_->FireRedrawScrollPallet(nullptr, true);
}

int CUndoManager::CanUndo() const {
  const CUndoList* list = GetActiveList();
  return list && list->GetUndoHead() ? 1 : 0;
}

int CUndoManager::CanRedo() const {
  const CUndoList* list = GetActiveList();
  return list && list->GetRedoHead() ? 1 : 0;
}

int CUndoManager::IsReplaying() const {
  const CUndoList* list = GetActiveList();
  return list && list->IsReplaying() ? -1 : 0;
}

int CUndoManager::GetNesting() const {
  const CUndoList* list = GetActiveList();
  return list ? list->GetNesting() : 0;
}

void CUndoManager::SetMaxLevels(int n) {
  // Each list takes the full limit: with n = 10 the two may hold 20 groups together.
  for (CUndoList* list : {mainList_.get(), secondList_.get()}) {
    if (list) list->SetMaxLevels(n);
  }
}

int CUndoManager::GetHistoryCount() const {
  // Group counts include redo groups. Lists of 3 and 5 groups give 5, not 8.
  const int main = mainList_ ? mainList_->GetGroupCount() : 0;
  const int second = secondList_ ? secondList_->GetGroupCount() : 0;
  return std::max(main, second);
}

void CUndoManager::ClearAll() {
  for (CUndoList* list : {mainList_.get(), secondList_.get()}) {
    if (list) list->ClearHistory();
  }
}

void CUndoManager::ClearActive() {
  if (CUndoList* list = GetActiveList()) list->ClearHistory();
}

void CUndoManager::ClearSecond() {
  if (secondList_) secondList_->ClearHistory();
}

void CUndoManager::MarkSavePoint(int flag) {
  if (CUndoList* list = GetActiveList()) list->MarkSavePoint(flag);
}

void CUndoManager::UpdateCommandStates() {
  if (CUndoList* list = GetActiveList()) list->UpdateCommandStates();
}

void CUndoManager::SealAppendGroup() {
  CUndoList* list = GetActiveList();
  CUndoRecord* newest = list ? list->GetUndoHead() : nullptr;
  if (newest && newest->GetCategory() == undo_category::kAppendContinued) {
    // The flag marks the head as already continued, so a later request opens a new head instead.
    newest->SetFlags(CUndoRecord::kReopened);
  }
}

void CUndoManager::RegisterImageBlock(int kind, const uint8_t* record) {
  if (CUndoList* list = GetActiveList()) list->RegisterImageBlock(kind, record);
}

void CUndoManager::RegisterImageBlockOf(int kind, int index, int page) {
  if (CUndoList* list = GetActiveList()) list->RegisterImageBlockOf(kind, index, page);
}

void CUndoManager::RegisterImageBlocksFrom(int kind, int first, int page) {
  if (CUndoList* list = GetActiveList()) list->RegisterImageBlocksFrom(kind, first, page);
}
