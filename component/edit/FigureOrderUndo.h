// The group heads of the commands that change figures in place and replay
// them for redo: stepping the line style, locking and unlocking, and the
// stacking order. Each keeps
// only the two selection snapshots; undo runs the opposite command (lock
// and unlock) or moves every figure back from its new number to its former
// one, redo runs the command again.
#pragma once

#include "edit/SelectionUndo.h"

namespace undo_category {
inline constexpr int kStepAttribute = 12;
inline constexpr int kLockFigures = 13;
inline constexpr int kUnlockFigures = 14;
// The stacking order: one step forward is kept as category 16 but
// requested as 17.
inline constexpr int kOrderForward = 16;
inline constexpr int kOrderForwardRequest = 17;
inline constexpr int kOrderToFront = 18;
inline constexpr int kOrderIntoFrontLayer = 19;
inline constexpr int kOrderBackward = 21;
inline constexpr int kOrderToBack = 22;
inline constexpr int kOrderIntoBackLayer = 23;
}  // namespace undo_category

// Category 12, the line style stepped to the next (direction 0) or the
// previous (1) style: undo steps the figures the other way, redo steps them
// again the same way.
class CStepAttributeUndo : public CSelectionUndo {
 public:
  explicit CStepAttributeUndo(int32_t direction = 0) : direction_(direction) {}
  int GetCategory() override { return undo_category::kStepAttribute; }
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;
  int32_t GetDirection() const { return direction_; }

 private:
  int32_t direction_;
};

// Categories 13 and 14: undo runs the unlock (lock) command on the
// figures, redo the lock (unlock) command.
class CFigureLockUndo : public CSelectionUndo {
 public:
  explicit CFigureLockUndo(bool lock) : lock_(lock) {}
  int GetCategory() override {
    return lock_ ? undo_category::kLockFigures : undo_category::kUnlockFigures;
  }
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  // Runs the lock (true) or unlock command on the selection.
  static int RunLock(CDravDoc* document, CSelection* selection, bool lock);

  bool lock_;
};

class CLockFiguresUndo : public CFigureLockUndo {
 public:
  CLockFiguresUndo() : CFigureLockUndo(true) {}
};

class CUnlockFiguresUndo : public CFigureLockUndo {
 public:
  CUnlockFiguresUndo() : CFigureLockUndo(false) {}
};

// The order heads: undo takes every figure from its number after the
// change (state 1) back to its number before it (state 0) with the store
// mark it had there; redo runs the
// order command with the head's mode. Heads of commands that move figures
// towards the front move them back in ascending order, those that move
// them towards the back in descending order, so that every figure reaches
// its former number while the others keep theirs.
class CFigureOrderUndo : public CSelectionUndo {
 public:
  CFigureOrderUndo(int category, int mode) : category_(category), mode_(mode) {}
  int GetCategory() override { return category_; }
  int GetUndoRedrawMode() override { return kRedrawBoth; }
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 protected:
  virtual bool MovesBackDescending() const { return false; }

 private:
  int category_;
  int mode_;
};

class CFigureOrderReverseUndo : public CFigureOrderUndo {
 public:
  using CFigureOrderUndo::CFigureOrderUndo;

 protected:
  bool MovesBackDescending() const override { return true; }
};
