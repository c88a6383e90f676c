// The document's region service: told after the figures of a region were
// deleted or moved, so that the space they leave can be closed up.
//
// Not built yet: waits for the region service of the selection and mouse
// modes. Until then Apply refuses, and a delete asked to close up fails
// (its undo group is rolled back, the figures stay).
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

class CDravDoc;
class CUndoRecord;

class CRegionService {
 public:
  explicit CRegionService(CDravDoc* document) : document_(document) {}

  // page and extent (document units) of the region, the input planes of the
  // active pane, the undo record of the change; nonzero on success.
  int Apply(int /*page*/, const FDMRECT& /*extent*/, uint16_t /*planeMask*/,
            CUndoRecord* /*record*/) {
    return 0;
  }
  CDravDoc* GetDocument() const { return document_; }

 private:
  CDravDoc* document_;
};
