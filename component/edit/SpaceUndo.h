// The heads of the undo groups of a space shift (SpaceEditor.h). Both
// show their page after undo and redo, and take a snapshot of the figures
// the shift collected right after they open the group (SaveFigures).
#pragma once

#include <cstdint>
#include <vector>

#include "edit/UndoRecord.h"

class CSelection;

class CSpaceRecord : public CUndoRecord {
 public:
  explicit CSpaceRecord(int16_t page) : page_(page) {}
  int RestoresPage() override { return 1; }
  short GetPageToShow(int) override { return page_; }
  // 1 when kept, also for an empty selection; 0 when a figure cannot be
  // kept.
  virtual int SaveFigures(CDravDoc* document, CSelection* selection) = 0;

 protected:
  int16_t page_;
};

// Space inserted: undo removes it again and puts back the figures the
// insert pushed out of the work area, at their numbers; redo inserts it
// again.
class CSpaceInsertRecord : public CSpaceRecord {
 public:
  static constexpr int kCategory = 60;
  CSpaceInsertRecord(int16_t page, FDMPOINT start, FDMPOINT end, int direction, int region,
                     uint16_t planeMask, int flag);
  ~CSpaceInsertRecord() override;
  int GetCategory() override { return kCategory; }
  // Keeps copies of the figures the insert deletes.
  int SaveFigures(CDravDoc* document, CSelection* selection) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;

 private:
  struct Saved {
    int16_t number;
    FigureCopy copy;
  };
  FDMPOINT start_;
  FDMPOINT end_;
  int16_t direction_;
  int16_t region_;
  uint16_t planeMask_;
  int32_t flag_;
  std::vector<Saved> saved_;
};

// Space removed: undo moves the shifted figures back by the band's width
// (direction 1) or height (direction 0), redo moves them again.
class CSpaceRemoveRecord : public CSpaceRecord {
 public:
  static constexpr int kCategory = 61;
  CSpaceRemoveRecord(int16_t page, FDMPOINT start, FDMPOINT end, int direction);
  int GetCategory() override { return kCategory; }
  // Keeps the numbers of the figures the remove shifts.
  int SaveFigures(CDravDoc* document, CSelection* selection) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  FDMPOINT GetOffset() const { return offset_; }

 private:
  int MoveBy(CDravDoc* document, FDMPOINT offset);

  std::vector<int16_t> numbers_;
  FDMPOINT offset_;
};
