// The document's overlay list: the drawing overlays (the selection's handle
// overlays among them) made for one document, kept until the document's
// data is released, which empties the list.
#pragma once

#include "zidu/Collections.h"

class CDravDoc;

class COverlayList {
 public:
  explicit COverlayList(CDravDoc* document) : document_(document) {}
  ~COverlayList() { RemoveAll(); }
  COverlayList(const COverlayList&) = delete;
  COverlayList& operator=(const COverlayList&) = delete;

  CDravDoc* GetDocument() const { return document_; }
  void Add(void* overlay) { overlays_.AddTail(overlay); }
  void Remove(void* overlay) {
    if (POSITION p = overlays_.Find(overlay)) overlays_.RemoveAt(p);
  }
  INT_PTR GetCount() const { return overlays_.GetCount(); }
  void RemoveAll() { overlays_.RemoveAll(); }

 private:
  CDravDoc* document_;
  CPtrList overlays_;
};
