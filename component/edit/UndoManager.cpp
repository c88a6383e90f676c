#include "UndoManager.h"

#include <algorithm>

#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

bool CUndoManager::Init() { return document_ != nullptr; }

void CUndoManager::NoteChange(int saved) { atSavedPoint_ = saved == 1; }

void CUndoManager::BindPageData(HFDM store, const shared::PageSetRecord* pageSet) {
  store_ = store;
  pageSet_ = pageSet;
}

void CUndoManager::ForEachBlock(int (*operation)(uint32_t)) const {
  if (!pageSet_) return;
  for (uint32_t block : pageSet_->blocks) {
    if (block) operation(block);
  }
}

CUndoGroup* CUndoManager::BeginGroup(int category, CUndoGroup* head) {
  if (open_) return open_;
  auto kept =
      std::find_if(groups_.begin(), groups_.end(),
                   [head](const std::unique_ptr<CUndoGroup>& g) { return g.get() == head; });
  openIsNew_ = head == nullptr || kept == groups_.end();
  if (openIsNew_) {
    groups_.push_back(std::make_unique<CUndoGroup>(CUndoGroup{category, 0}));
    open_ = groups_.back().get();
  } else {
    open_ = kept->get();
  }
  ++open_->openings;
  ForEachBlock(MiscBlockOp490);
  return open_;
}

void CUndoManager::EndGroup() {
  if (!open_) return;
  ForEachBlock(MiscBlockOp487);
  open_ = nullptr;
}

void CUndoManager::AbortGroup() {
  if (!open_) return;
  ForEachBlock(MiscBlockOp489);
  ForEachBlock(MiscBlockOp487);
  // The store's page selections may describe the content just replaced.
  if (store_ && pageSet_) {
    FDMPAGESET set{
        {pageSet_->blocks[0], pageSet_->blocks[1], pageSet_->blocks[2], pageSet_->blocks[3]}};
    FdmRefreshPageInfo(store_, &set);
  }
  if (openIsNew_) {
    groups_.pop_back();
  } else {
    --open_->openings;
  }
  open_ = nullptr;
}
