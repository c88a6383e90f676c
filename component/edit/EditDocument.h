// What the edit commands ask of the document they change: reading,
// inserting and deleting figures on the document's pages, through the
// document's own figure access (which keeps the store's marks and the
// document's state in step). The document implements it, so that the edit
// commands never depend on the document's own library.
#pragma once

#include <cstdint>

class IEditDocument {
 public:
  virtual int ReadFigure(int page, int index, uint8_t* buffer, int size, int parts) = 0;
  virtual int InsertFigure(int page, int index, uint8_t* record) = 0;
  virtual int DeleteFigure(int page, int index) = 0;

 protected:
  ~IEditDocument() = default;
};
