// The undo records of the transform commands, each offered by its command
// when the command's undo group opens, with the parameters the command runs
// with. Undo restores the figures as they were; redo constructs a new
// command of the same class with the stored parameters and runs it on the
// rebuilt selection.
//
// CDragTransformUndo (category 5) keeps the two selection snapshots of its
// base: undo moves each figure back by the offset at its own number, puts
// figures that went to another page back at their former numbers on their
// former page, or deletes the copies a copying move made; with a plane
// option it also puts back each figure's former plane byte.
//
// CTransformUndo keeps the reference point, the copy flag and two option
// words for its four classes (CScaleUndo 24, CRotateUndo 25,
// CFactorTransformUndo 26, CAxisTransformUndo 27), which keep copies of the
// figures before the change and put them back; a record of a copying
// transform keeps no copies and undoes by deleting the copies it made.
//
// A copying drag or transform links the paste frames among its copies when
// its group closes; redo, which makes the copies anew, binds them to the
// same items again.
#pragma once

#include <memory>
#include <vector>

#include "edit/DragTransformCommand.h"
#include "edit/SavedFiguresUndo.h"
#include "edit/SelectionUndo.h"

class CDragTransformUndo : public CSelectionUndo {
 public:
  static constexpr int kCategory = 5;

  explicit CDragTransformUndo(const DragTransformParams& params) : params_(params) {}

  int GetCategory() override { return kCategory; }
  int GetUndoRedrawMode() override { return params_.copy ? kRedrawFirst : kRedrawBoth; }
  int GetRedoRedrawMode() override { return kRedrawNothing; }
  // State 0; with a plane option the plane byte of each of its figures.
  int Attach(CDravDoc* document) override;
  // State 1, with frame links when the drag copied.
  int Close(CDravDoc* document) override;
  void AttachNested(CUndoRecord* record) override { nested_.reset(record); }
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

  const DragTransformParams& GetParams() const { return params_; }

 private:
  // A copy of figure index of page moved back, with its former plane byte
  // when one was saved; empty when it cannot be read or moved. It is taken
  // without frame preparation: it names the figure's own image block and
  // item, which stay the store's whether the copy is written back or not.
  FigureCopy MovedBack(CDravDoc* document, int16_t page, int16_t index, int i);
  int MoveBackInPlace(CDravDoc* document);
  int MoveBackFromPage(CDravDoc* document);

  DragTransformParams params_;
  // The plane bytes of state 0, in its figure order.
  std::vector<uint8_t> planes_;
  std::unique_ptr<CUndoRecord> nested_;
};

class CTransformUndo : public CSavedFiguresUndo {
 public:
  // A copying transform captures state 0 only.
  int Attach(CDravDoc* document) override;
  // State 1, with frame links when the transform copied.
  int Close(CDravDoc* document) override;
  // Deletes the copies, or puts the saved figures back; then state 0 is
  // the selection.
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  // Saves state 0 again and runs the command made by MakeCommand.
  int RedoChange(CDravDoc* document, CSelection* selection) override;

  FDMPOINT GetReference() const { return reference_; }
  int32_t GetCopyFlag() const { return copy_; }

 protected:
  CTransformUndo(FDMPOINT reference, int32_t copy, int16_t optionD, int16_t optionE)
      : reference_(reference), copy_(copy), optionD_(optionD), optionE_(optionE) {}
  virtual std::unique_ptr<CFigureTransformCommand> MakeCommand(CDravDoc* document) = 0;

  FDMPOINT reference_;
  int32_t copy_;
  int16_t optionD_;
  int16_t optionE_;
};

class CScaleUndo : public CTransformUndo {
 public:
  static constexpr int kCategory = 24;

  CScaleUndo(int32_t value, double scaleX, double scaleY, FDMPOINT reference, int32_t copy,
             int16_t optionD, int16_t optionE)
      : CTransformUndo(reference, copy, optionD, optionE),
        value_(value),
        scaleX_(scaleX),
        scaleY_(scaleY) {}
  int GetCategory() override { return kCategory; }
  double GetScaleX() const { return scaleX_; }
  double GetScaleY() const { return scaleY_; }

 protected:
  std::unique_ptr<CFigureTransformCommand> MakeCommand(CDravDoc* document) override;

 private:
  int32_t value_;
  double scaleX_;
  double scaleY_;
};

class CRotateUndo : public CTransformUndo {
 public:
  static constexpr int kCategory = 25;

  CRotateUndo(int32_t angle, FDMPOINT reference, int32_t copy, int16_t optionD, int16_t optionE)
      : CTransformUndo(reference, copy, optionD, optionE), angle_(angle) {}
  int GetCategory() override { return kCategory; }
  int32_t GetAngle() const { return angle_; }

 protected:
  std::unique_ptr<CFigureTransformCommand> MakeCommand(CDravDoc* document) override;

 private:
  int32_t angle_;
};

class CFactorTransformUndo : public CTransformUndo {
 public:
  static constexpr int kCategory = 26;

  CFactorTransformUndo(double first, double second, FDMPOINT reference, int32_t copy,
                       int16_t optionD, int16_t optionE)
      : CTransformUndo(reference, copy, optionD, optionE), first_(first), second_(second) {}
  int GetCategory() override { return kCategory; }
  double GetFirstFactor() const { return first_; }
  double GetSecondFactor() const { return second_; }

 protected:
  std::unique_ptr<CFigureTransformCommand> MakeCommand(CDravDoc* document) override;

 private:
  double first_;
  double second_;
};

class CAxisTransformUndo : public CTransformUndo {
 public:
  static constexpr int kCategory = 27;

  CAxisTransformUndo(FDMPOINT second, FDMPOINT reference, int32_t copy)
      : CTransformUndo(reference, copy, 0, 0), second_(second) {}
  int GetCategory() override { return kCategory; }
  FDMPOINT GetSecondPoint() const { return second_; }

 protected:
  std::unique_ptr<CFigureTransformCommand> MakeCommand(CDravDoc* document) override;

 private:
  FDMPOINT second_;
};
