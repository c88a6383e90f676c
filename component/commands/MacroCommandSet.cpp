#include "MacroCommandSet.h"

#include "DravControlApp.h"
#include "DravDoc.h"
#include "DravView.h"

CEditPane* CMacroCommandSet::GetTargetPane() const {
  if (CEditPane* pane = document_->GetActiveViewPane()) return pane;
  CDravView* view = document_->GetAnyView();
  return view ? view->GetActivePane() : nullptr;
}

bool CMacroCommandSet::AutoRedrawOn() const { return document_->GetApp()->GetAutoRedraw() != 0; }

int CMacroCommandSet::UpdateAllPaneWindowsIfAuto() const {
  if (!AutoRedrawOn()) return 0;
  document_->UpdateAllPaneWindows();
  return 1;
}

int CMacroCommandSet::RedrawIfAuto() const {
  if (!AutoRedrawOn()) return 0;
  document_->RedrawAllPanes();
  return 1;
}

int CMacroCommandSet::UpdateAllPanesIfAuto() const {
  if (!AutoRedrawOn()) return 0;
  document_->UpdateAllPanes();
  return 1;
}

int CMacroCommandSet::ResetAllPanesIfAuto() const {
  if (!AutoRedrawOn()) return 0;
  document_->ResetAllPanes();
  return 1;
}
