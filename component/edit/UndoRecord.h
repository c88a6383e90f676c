// The base of the records of the document's undo history: one record heads
// each undo group; it captures the state when the group opens (Attach) and
// when it closes (Close), and undoes and redoes the change as a whole.
//
// The base also holds what every family of records does with the saved
// copies of figure records it keeps: taking a copy from the figure store,
// putting it back, and releasing it. A copy of an image frame owns an image
// block of its own, so that the store and the record never share one.
//
// A kept copy of a paste frame (kinds 13 and 14) holds a use of the frame's
// OLE item, which releasing the copy gives back; taking one fails for a
// frame whose item cannot be found. An item that no record uses and no
// frame shows leaves its container at the next commit.
//
// Not built yet: waits for the item-window steps of paste frames.
#pragma once

#include <cstdint>
#include <vector>

#include "interaction/Selection.h"
#include "bwfdm/FdmTypes.h"

class CDravDoc;
class CUndoManager;

// One saved copy of a whole figure record, exactly as the store returned it;
// empty when no copy is held.
using FigureCopy = std::vector<uint8_t>;

// Gives the copy of an image frame (kind 15) a copy of its image block, so
// that the copy owns the block it names; 1 when done. 0 for an empty copy,
// another kind or a copy without a block. Raises the memory-block error when
// the block is empty or cannot be copied.
int DuplicateImageBlock(FigureCopy& copy);

// The whole record of figure index of a slot of the page set; raises the
// store's error when it cannot be read.
FigureCopy ReadStoreFigure(HFDM store, const FDMPAGESET& set, int slot, int index);

// Gives the image frame at index of the slot a copy of its image block in
// the store; answers the record as written. Raises the memory-block or the
// store's error (the new block is then freed again).
FigureCopy GiveOwnImageBlock(HFDM store, const FDMPAGESET& set, int slot, int index);

// A store copy of figures (a page or plane copy) leaves each copied image
// frame naming its source's image block, which the first of the two to be
// removed would free under the other. Gives every image frame of the slot
// from figure first on a block of its own; with an undo manager each new
// block is noted to be freed if the transaction rolls back.
void GiveCopiedImageFramesOwnBlocks(HFDM store, const FDMPAGESET& set, int slot, int first,
                                    CUndoManager* undo);

class CUndoRecord {
 public:
  // Bits of the record's flags.
  // Offered again as head of the newest group: the list keeps it in place.
  static constexpr uint32_t kReopened = 0x00000002;
  // Redo of a drawing group leaves the re-created figures unselected.
  static constexpr uint32_t kNoSelectionAfterRedo = 0x00000004;
  // The record captures one selection state only.
  static constexpr uint32_t kSingleState = 0x00000008;
  // Undo, respectively redo, returns the document to its saved state.
  static constexpr uint32_t kUndoReachesSavePoint = 0x00000010;
  static constexpr uint32_t kRedoReachesSavePoint = 0x00000020;
  static constexpr uint32_t kClosed = 0x00000040;
  static constexpr uint32_t kMakesNewFigures = 0x80000000;

  // The redraw modes after Undo and Redo: the first area on the first page,
  // both areas, the second area on the second page, nothing.
  static constexpr int kRedrawFirst = 1;
  static constexpr int kRedrawBoth = 2;
  static constexpr int kRedrawSecond = 3;
  static constexpr int kRedrawNothing = 4;
  // The page the base names for a record that restores a page.
  static constexpr short kDefaultPageToShow = 9;
  // GetPageToShow's argument.
  static constexpr int kAfterUndo = 0;
  static constexpr int kAfterRedo = 1;

  CUndoRecord() = default;
  // A record that heads the OLE item edit group clears that head: a later
  // record made at the same address is not taken for it.
  virtual ~CUndoRecord();
  CUndoRecord(const CUndoRecord&) = delete;
  CUndoRecord& operator=(const CUndoRecord&) = delete;

  // The record's category code (1 to 71).
  virtual int GetCategory() = 0;
  virtual int GetUndoRedrawMode() { return kRedrawNothing; }
  virtual int GetRedoRedrawMode() { return kRedrawNothing; }
  // Capture the state when the group opens and when it closes; 0 refuses.
  virtual int Attach(CDravDoc* document) { return 1; }
  virtual int Close(CDravDoc* document) { return 1; }
  // 1 on success. The caller presets both pages to -1 and both areas to
  // empty rectangles (document units); the record fills what its redraw
  // mode needs and leaves in the working selection what is to be selected
  // afterwards.
  virtual int Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
                   FDMRECT* secondArea) = 0;
  virtual int Redo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
                   FDMRECT* secondArea) = 0;
  // The base keeps no nested record; a class that keeps one owns it.
  virtual void AttachNested(CUndoRecord* record) {}
  virtual int RestoresPage() { return 0; }
  // The page to show after undo (kAfterUndo) or redo (kAfterRedo).
  virtual short GetPageToShow(int afterRedo) { return kDefaultPageToShow; }

  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t bits) { flags_ |= bits; }
  void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
  bool HasFlags(uint32_t bits) const { return (flags_ & bits) == bits; }
  // Forgets both save-point marks.
  void ClearSavePointMarks() { ClearFlags(kUndoReachesSavePoint | kRedoReachesSavePoint); }

  // Saved copies.
  // A copy of figure index of page of the document's page set, whole; empty
  // when the store reports no size for it, and, with prepare frames, when
  // the frame cannot be prepared (PrepareFrameCopy). A failed read raises
  // the store's error. Copies of text frames lose the name-flag bit 0x4000.
  FigureCopy ReadFigureCopy(CDravDoc* document, int16_t page, int16_t index, int prepareFrames);
  // Paste frames hold their item (HoldOleFrame), image frames get their own
  // image block; 1 for every other kind.
  int PrepareFrameCopy(CDravDoc* document, FigureCopy& copy);
  // The paste frame's item is found by the index at byte 84; 0 without one.
  // The record notes the document, where releasing the copy finds the item
  // again.
  int HoldOleFrame(CDravDoc* document, FigureCopy& copy);
  // Inserts the copy as figure index of page; 0 when the document refuses.
  // A paste frame's item then counts as added (present again from the next
  // commit) and follows its rectangle; a text frame's copy gets -1 at byte
  // 26. The copy's image block now belongs to the store, so the caller
  // drops the copy with ReleaseFigureCopy (copy, 0).
  static int InsertFigureCopy(CDravDoc* document, int16_t page, int16_t index, FigureCopy& copy);
  // A text frame's copy that was put back into the store gets -1 at byte
  // 26; other copies are left alone.
  static void NoteCopyPutBack(FigureCopy& copy);
  // The context of the selections records rebuild: the document's page set,
  // the active view's active pane, the page and the selection code.
  static SelectionContext PageContext(CDravDoc* document, int16_t page, uint32_t code);
  // Lets go of what a copy taken with frame preparation holds and empties
  // it: a paste frame's copy gives its item's use back. releaseItems 1: the
  // copy owns its image block, which is freed; 0: the copy was put back
  // into the store, which now owns the block. A copy taken without
  // preparation holds nothing and is dropped as it is.
  void ReleaseFigureCopy(FigureCopy& copy, int releaseItems);

 private:
  uint32_t flags_ = 0;
  // The document whose OLE items the record's copies hold.
  CDravDoc* itemDocument_ = nullptr;
};
