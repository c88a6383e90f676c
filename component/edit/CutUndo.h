// The records of cutting the selected figure at a point (category 33): the
// saved copies go back on undo, and redo cuts again at the two points kept
// here. The records of cutting the selected figures at their crossings
// (category 34) and along a rectangle (35). They keep copies of the figures
// before the cut. Undo deletes the pieces; with option bit 0 (the figures
// were kept whole beside their pieces) it only selects the figures again,
// otherwise it puts the saved copies back. Redo runs the cut again with the
// point or corners and the options kept here.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "edit/SavedFiguresUndo.h"

class CEditCommand;

class CCutAtPointUndo : public CSavedFiguresUndo {
 public:
  static constexpr int kCategory = 33;

  CCutAtPointUndo(FDMPOINT first, FDMPOINT second) : first_(first), second_(second) {}
  int GetCategory() override { return kCategory; }
  int RedoChange(CDravDoc* document, CSelection* selection) override;
  FDMPOINT GetFirstPoint() const { return first_; }
  FDMPOINT GetSecondPoint() const { return second_; }

 private:
  FDMPOINT first_;
  FDMPOINT second_;
};

class CCutUndo : public CSavedFiguresUndo {
 public:
  static constexpr uint32_t kKeepFigures = 0x1;
  static constexpr uint32_t kDeletePieces = 0x2;

  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;
  uint32_t GetOptions() const { return options_; }

 protected:
  explicit CCutUndo(uint32_t options) : options_(options) {}
  // The cut command this record was made by, set up as it ran.
  virtual std::unique_ptr<CEditCommand> MakeCommand(CDravDoc* document) const = 0;

 private:
  uint32_t options_;
};

class CCutAtIntersectionsUndo : public CCutUndo {
 public:
  static constexpr int kCategory = 34;

  CCutAtIntersectionsUndo(FDMPOINT point, uint32_t options) : CCutUndo(options), point_(point) {}
  int GetCategory() override { return kCategory; }
  FDMPOINT GetPoint() const { return point_; }

 protected:
  std::unique_ptr<CEditCommand> MakeCommand(CDravDoc* document) const override;

 private:
  FDMPOINT point_;
};

class CCutByRectangleUndo : public CCutUndo {
 public:
  static constexpr int kCategory = 35;

  CCutByRectangleUndo(FDMPOINT first, FDMPOINT second, uint32_t options)
      : CCutUndo(options), first_(first), second_(second) {}
  int GetCategory() override { return kCategory; }
  FDMPOINT GetFirstPoint() const { return first_; }
  FDMPOINT GetSecondPoint() const { return second_; }

 protected:
  std::unique_ptr<CEditCommand> MakeCommand(CDravDoc* document) const override;

 private:
  FDMPOINT first_;
  FDMPOINT second_;
};
