// What cutting a figure at its crossings with other figures asks of the
// document: its figure store, the figures of a page slot as the document
// reads them (their store marks in step), and the select-plane mask of the
// active view's active pane. The document implements it, so that the
// geometry folder never depends on the document's own library.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

class ICuttingDocument {
 public:
  virtual HFDM FigureStore() const = 0;
  // Figures on a page slot of the document's page set (0 for a slot the
  // store refuses).
  virtual uint16_t GetFigureCount(int page) = 0;
  // 1 with the figure read into buffer, 0 on failure.
  virtual int ReadFigure(int page, int index, uint8_t* buffer, int size, int parts) = 0;
  // False without an active pane.
  virtual bool GetActivePaneSelectPlanes(uint16_t* mask) const = 0;

 protected:
  ~ICuttingDocument() = default;
};
