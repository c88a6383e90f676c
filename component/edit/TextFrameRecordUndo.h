// The undo record of an edit of one text frame's text (category 50), which
// the text-frame editor hands over when editing ends with the text changed.
// It is built with the frame as it was before editing (its whole stored
// record) and takes that record as its before copy instead of reading the
// store, which by then holds the edited frame; undo and redo are those of
// category 49.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/SavedFiguresUndo.h"

class CTextFrameRecordUndo : public CSavedFiguresBeforeAfterUndo {
 public:
  static constexpr int kCategory = 50;

  // before is not owned and only read until Attach; null captures nothing
  // at Attach and holds no copies until the first undo.
  explicit CTextFrameRecordUndo(const std::vector<uint8_t>* before) : given_(before) {}

  int GetCategory() override { return kCategory; }
  int Attach(CDravDoc* document) override;
  int SaveBefore(CDravDoc* document) override;

 private:
  const std::vector<uint8_t>* given_;
};
