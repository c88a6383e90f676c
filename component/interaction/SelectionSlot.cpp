/*
 * Keeps one selection per slot, made the first time a toggle or a copy needs it, and passes
 * toggles on to it. A figure toggle that answers 0 or throws empties the selection, so no partly
 * changed state stays behind; the object itself is kept for the next use.
 */
#include "interaction/SelectionSlot.h"

#include "shell/DravDoc.h"

CSelectionSlot::CSelectionSlot(CDravDoc* document, CSelectionManager* manager)
    : document_(document), manager_(manager) {}

CSelectionSlot::~CSelectionSlot() = default;

CSelection* CSelectionSlot::PrepareSelection(const SelectionContext& context, int update) {
  if (!selection_) {
    selection_ = std::make_unique<CSelection>(document_);
    selection_->Init(context);
  } else if (update == 1) {
    selection_->SetContext(context);
  }
  return selection_.get();
}

int CSelectionSlot::ToggleFigure(int n, const SelectionContext& context) {
  try {
    if (PrepareSelection(context, 1)->ToggleFigure(n, kItemAtHead)) return 1;
  } catch (...) {
    Clear();
    throw;
  }
  Clear();
  return 0;
}

int CSelectionSlot::ToggleFigureNoContext(int n, int position) {
  // The context built here matters only for a new selection; an existing one keeps the context it
  // has.
  if (!selection_) {
    SelectionContext own;
    if (document_) own.pageSet = document_->GetPageSet();
    own.code = kNewSelectionCode;
    PrepareSelection(own, 0);
  }
  try {
    if (selection_->ToggleFigure(n, position)) return 1;
  } catch (...) {
    Clear();
    throw;
  }
  Clear();
  return 0;
}

int CSelectionSlot::TogglePointByPath(const int16_t path[4], const SelectionContext& context) {
  return PrepareSelection(context, 1)->TogglePointByPath(path);
}

int CSelectionSlot::CopyFrom(const CSelectionSlot& other) {
  // Without this test, Clear would empty the source before it is copied.
  if (&other == this) return 1;
  Clear();
  if (!other.selection_) return 1;
  if (!selection_) selection_ = std::make_unique<CSelection>(document_);
  return selection_->CopyFrom(*other.selection_);
}

void CSelectionSlot::Clear() {
  if (selection_) selection_->RemoveAll();
}
