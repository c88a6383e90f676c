// What the clipping transformation asks of the document: the view its
// figure objects take of it, the figures of a page slot of its page set as
// its own figure access reads, appends, inserts and deletes them (keeping
// the store's marks in step), its modified mark, and the input plane of the
// active view's active pane. The document implements it, so that the edit
// commands never depend on the document's own library.
#pragma once

#include <cstdint>

class IFigureDocument;

class IClipDocument {
 public:
  virtual IFigureDocument* FigureDocument() = 0;
  // Figures on a page slot (0 for a slot the store refuses).
  virtual uint16_t GetFigureCount(int page) = 0;
  // 1 with the figure read into buffer, 0 on failure.
  virtual int ReadFigure(int page, int index, uint8_t* buffer, int size, int parts) = 0;
  // 1 when a copy of record was stored, 0 when the store refuses.
  virtual int AppendFigure(int page, uint8_t* record) = 0;
  virtual int InsertFigure(int page, int index, uint8_t* record) = 0;
  virtual int DeleteFigure(int page, int index) = 0;
  virtual void SetModified() = 0;
  // False without an active pane.
  virtual bool GetActivePaneInputPlanes(uint16_t* mask) const = 0;

 protected:
  ~IClipDocument() = default;
};
