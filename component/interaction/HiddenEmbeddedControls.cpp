/*
 * Holds the active view's embedded-controls word at 0 from Hide until Restore, with saved_ both
 * keeping the old word and marking that one is held.
 */
#include "interaction/HiddenEmbeddedControls.h"

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EmbeddedControls.h"

HiddenEmbeddedControls::~HiddenEmbeddedControls() {
  try {
    Restore();
  } catch (...) {
  }
}

void HiddenEmbeddedControls::Hide(CDravDoc* document) {
  if (saved_) return;
  CDravView* view = document->GetActiveView();
  if (!view) return;
  document_ = document;
  saved_ = view->GetEmbeddedControlsWord();
  view->SetEmbeddedControlsWord(0);
  UpdateEmbeddedControls(view, 0);
}

void HiddenEmbeddedControls::Restore() {
  if (!saved_) return;
  const int32_t saved = *saved_;
  // Emptied before the view is touched, so a second call does nothing even after a throw.
  saved_.reset();
  CDravView* view = document_->GetActiveView();
  if (!view) return;
  view->SetEmbeddedControlsWord(saved);
  if (saved) UpdateEmbeddedControls(view, saved);
}
