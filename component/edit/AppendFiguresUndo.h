// The heads of drawing groups: the figures appended to the end of a page's
// figure list. The head notes the page and its figure count when the group
// opens and saves copies of every figure appended when it closes; undo
// deletes those figures, redo appends the copies again and selects them.
// A fourth record keeps one figure a macro command inserted at an index.
//
// Not built yet: waits for paste frames that carry their OLE items, which
// bring the steps for those items (update requests, the item a continued
// head's first copy shows).
#pragma once

#include <cstdint>
#include <vector>

#include "edit/UndoRecord.h"

class CSelection;

class CAppendFiguresUndo : public CUndoRecord {
 public:
  explicit CAppendFiguresUndo(int category = 1) : category_(category) {}
  ~CAppendFiguresUndo() override { FreeCopies(1); }

  int GetCategory() override { return category_; }
  int GetUndoRedrawMode() override { return kRedrawFirst; }
  int GetRedoRedrawMode() override { return kRedrawSecond; }
  // The active view's active pane gives the page; 0 without one.
  int Attach(CDravDoc* document) override;
  // Saves the figures appended since Attach; 0 when none was appended or a
  // copy cannot be taken.
  int Close(CDravDoc* document) override;
  // Deletes the last count figures of the page through the delete command.
  int Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
  // Appends the copies in order and leaves them in the working selection
  // (emptied again when the head was made with kNoSelectionAfterRedo).
  int Redo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
  int RestoresPage() override { return 1; }
  short GetPageToShow(int) override { return page_; }

  int16_t GetPage() const { return page_; }
  // The figure count at Attach, then the number of figures appended.
  int16_t GetCount() const { return count_; }
  const std::vector<FigureCopy>& GetCopies() const { return copies_; }

 protected:
  // Copies of the last count figures of the page; 0 at the first copy that
  // cannot be taken.
  int SaveAppended(CDravDoc* document);
  // Releases and frees every copy, the last first; freeArray 1 drops the
  // array too.
  void FreeCopies(int freeArray);
  // Builds a selection of the figures from first on (count of them) of the
  // head's page and deletes them through the delete command.
  int DeleteFigures(CDravDoc* document, int first, int count, short* firstPage, FDMRECT* firstArea);

  int16_t page_ = 0;
  int16_t count_ = 0;
  std::vector<FigureCopy> copies_;

 private:
  int category_;
};

// Category 2: the head of a drawn figure; redo leaves nothing selected when
// the document's SelectAfterDraw setting was 0 when the head was made.
class CAppendFiguresSelectUndo : public CAppendFiguresUndo {
 public:
  explicit CAppendFiguresSelectUndo(CDravDoc* document, int category = 2);
};

// Category 3: a head that a later group of category 51 continues once;
// reopened, it keeps its page and count and saves the last count figures
// of the page anew when that group closes.
class CAppendFiguresContinuedUndo : public CAppendFiguresSelectUndo {
 public:
  explicit CAppendFiguresContinuedUndo(CDravDoc* document)
      : CAppendFiguresSelectUndo(document, 3) {}
  int Attach(CDravDoc* document) override;
  int Close(CDravDoc* document) override;
};

// Category 4: one figure a macro command inserted at index of page, saved
// at Attach.
class CInsertFigureUndo : public CAppendFiguresUndo {
 public:
  CInsertFigureUndo(int16_t page, int16_t index);
  int Attach(CDravDoc* document) override;
  int Close(CDravDoc*) override { return 1; }
  int Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
  // Inserts the copy at its index again and leaves nothing selected.
  int Redo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
};
