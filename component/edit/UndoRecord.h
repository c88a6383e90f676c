// The base of the records of the document's undo history: one record heads
// each undo group; it captures the state when the group opens (Attach) and
// when it closes (Close), and undoes and redoes the change as a whole.
//
// This is the base with its state bits and the answers of the base; the
// record families come with the edit commands.
#pragma once

#include <cstdint>

#include "win/Windows.h"

class CDravDoc;

class CUndoRecord {
 public:
  // The redraw modes after Undo and Redo: the first area on the first page,
  // both areas, the second area on the second page, nothing.
  static constexpr int kRedrawFirst = 1;
  static constexpr int kRedrawBoth = 2;
  static constexpr int kRedrawSecond = 3;
  static constexpr int kRedrawNothing = 4;
  // The page the base names for a record that restores a page.
  static constexpr short kDefaultPageToShow = 9;

  CUndoRecord() = default;
  virtual ~CUndoRecord() = default;
  CUndoRecord(const CUndoRecord&) = delete;
  CUndoRecord& operator=(const CUndoRecord&) = delete;

  // The record's category code (1 to 71).
  virtual int GetCategory() = 0;
  virtual int GetUndoRedrawMode() { return kRedrawNothing; }
  virtual int GetRedoRedrawMode() { return kRedrawNothing; }
  // Capture the state when the group opens and when it closes; 0 refuses.
  virtual int Attach(CDravDoc* document) { return 1; }
  virtual int Close(CDravDoc* document) { return 1; }
  // 1 on success; the pages and areas to redraw are preset by the caller.
  virtual int Undo(CDravDoc* document, short* firstPage, RECT* firstArea, short* secondPage,
                   RECT* secondArea) = 0;
  virtual int Redo(CDravDoc* document, short* firstPage, RECT* firstArea, short* secondPage,
                   RECT* secondArea) = 0;
  // The base keeps no nested record.
  virtual void AttachNested(CUndoRecord* record) {}
  virtual int RestoresPage() { return 0; }
  // The page to show after undo (0) or redo (1).
  virtual short GetPageToShow(int afterRedo) { return kDefaultPageToShow; }

  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }

 private:
  uint32_t flags_ = 0;
};
