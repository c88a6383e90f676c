// The special figures' text relayout as the document starts it: bound to
// the document and a text-frame editor prepared for the one placement.
//
// Least form: it tells the text part of a record (as the text frames'
// rectangle collection classes it); taking the new top-left corner and the
// re-layout of a composite's text frames at a size percentage come with the
// special figures' text frames: the corner is accepted and the re-layout
// does nothing yet.
#pragma once

#include <cstdint>

#include "SpecialFigureTextRelayout.h"
#include "TextFrameEditor.h"

class CDravDoc;

class DocumentTextRelayout final : public SpecialFigureTextRelayout {
 public:
  // The editor has begun editing for document (see CDravDoc::
  // StartTextRelayout).
  explicit DocumentTextRelayout(CDravDoc* document) : editor_(document) {}
  bool Begin() { return editor_.BeginEditing(); }

  int FindTextPart(const uint8_t* record) override;
  bool TakeTopLeft(int32_t x, int32_t y) override;
  void RelayoutText(int percent, int percentY) override;

 private:
  CTextFrameEditor editor_;
};
