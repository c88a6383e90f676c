// The undo records of the document's page operations: one record per
// operation, made with the operation's arguments and added to the undo
// manager before the operation changes anything, so that the operation is
// one undo group. Clearing all pages opens its group by category
// (kClearPages) and gets its head from the undo list.
//
// The records keep the arguments and answer their categories; the plane
// renumbering is undone and redone.
// Not built yet: waits for undo of the other page operations (saving the
// pages an operation pushes out, undoing and redoing it). Until then their
// Undo and Redo answer 0, so the list reports the group as not replayed.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/UndoRecord.h"

namespace undo_category {
inline constexpr int kPages = 53;
inline constexpr int kDeletePages = 56;
inline constexpr int kClearPages = 57;
inline constexpr int kChangePlanes = 58;
inline constexpr int kRemovePlaneFigures = 59;
}  // namespace undo_category

class CPageOperationUndo : public CUndoRecord {
 public:
  explicit CPageOperationUndo(int category) : category_(category) {}
  int GetCategory() override { return category_; }
  int Undo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override { return 0; }
  int Redo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override { return 0; }

 private:
  int category_;
};

class CInsertPagesUndo : public CPageOperationUndo {
 public:
  CInsertPagesUndo(int group, int position, int count)
      : CPageOperationUndo(undo_category::kPages), group(group), position(position), count(count) {}
  const int16_t group, position, count;
};

class CDeletePagesUndo : public CPageOperationUndo {
 public:
  CDeletePagesUndo(int group, int first, int count, int deleteMode)
      : CPageOperationUndo(undo_category::kDeletePages),
        group(group),
        first(first),
        count(count),
        deleteMode(deleteMode) {}
  const int16_t group, first, count;
  const int32_t deleteMode;
};

class CMovePagesUndo : public CPageOperationUndo {
 public:
  CMovePagesUndo(int sourceGroup, int first, int last, int destinationGroup, int destination)
      : CPageOperationUndo(undo_category::kPages),
        sourceGroup(sourceGroup),
        first(first),
        last(last),
        destinationGroup(destinationGroup),
        destination(destination) {}
  const int16_t sourceGroup, first, last, destinationGroup, destination;
};

class CCopyPagesUndo : public CPageOperationUndo {
 public:
  CCopyPagesUndo(int sourceGroup, int first, int last, int destinationGroup, int destination,
                 int repeat, int insertMode)
      : CPageOperationUndo(undo_category::kPages),
        sourceGroup(sourceGroup),
        first(first),
        last(last),
        destinationGroup(destinationGroup),
        destination(destination),
        repeat(repeat),
        insertMode(insertMode) {}
  const int16_t sourceGroup, first, last, destinationGroup, destination, repeat, insertMode;
};

class CClearPagesUndo : public CPageOperationUndo {
 public:
  CClearPagesUndo() : CPageOperationUndo(undo_category::kClearPages) {}
};

class CRemovePlaneFiguresUndo : public CPageOperationUndo {
 public:
  CRemovePlaneFiguresUndo(int first, int count, uint16_t planeMask, int deleteMode)
      : CPageOperationUndo(undo_category::kRemovePlaneFigures),
        first(first),
        count(count),
        planeMask(planeMask),
        deleteMode(deleteMode) {}
  const int16_t first, count;
  const uint16_t planeMask;
  const int16_t deleteMode;
};

// The figures of a page whose plane was one of the old numbers took the
// matching new number. The record lists, per old number, the figures that
// had it when the group opened; undo gives each its old number back, the
// last first, redo renumbers again.
class CChangePlanesUndo : public CPageOperationUndo {
 public:
  CChangePlanesUndo(int page, std::vector<int16_t> oldNumbers, std::vector<int16_t> newNumbers)
      : CPageOperationUndo(undo_category::kChangePlanes),
        page(page),
        oldNumbers(std::move(oldNumbers)),
        newNumbers(std::move(newNumbers)) {}
  // Lists the figures of each old number; 0 when a figure cannot be read.
  int Attach(CDravDoc* document) override;
  int Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;
  int Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) override;

  const int16_t page;
  const std::vector<int16_t> oldNumbers, newNumbers;

 private:
  // Per old number, the figures that had it, ascending.
  std::vector<std::vector<int16_t>> figures_;
};
