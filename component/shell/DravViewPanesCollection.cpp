// The view's edit-window collection, which the view's Panes member hands
// out.
#include "shell/DravView.h"
#include "objectmodel/EditWindows.h"

IScriptObject* CDravView::PanesCollection() { return panes_ ? &panes_->m_xScript : nullptr; }

void CDravView::MakePanesCollection() {
  if (!panes_) panes_ = CEditWindows::CreateForView(AttachedDocument(), this);
}

void CDravView::ReleasePanesCollection() {
  if (!panes_) return;
  CEditWindows* panes = panes_;
  panes_ = nullptr;
  panes->ReleaseForView();
}
