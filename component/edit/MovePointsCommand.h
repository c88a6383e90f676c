// CMovePointsCommand: moves the selected points of the selected figures
// (the ranges their selection items name, down into composites and fills)
// by an offset, as one undoable change. The point-editing mode builds it
// with the press point and tracks the pointer; commands build it with the
// offset given.
//
// A measure line moves its own points (and measures again) instead of its
// children's. After the move each figure keeps in its selection item only
// the points it still has.
//
// With the copy flag the figures stay and the moved figures are appended
// to the page; the selection then names the copies. A fill with a
// gradation keeps its gradation: after its outlines moved, the fill's box
// is read anew and the same gradation laid over it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/RecordEditCommand.h"
#include "shared/DocumentErrorCode.h"

class CGradation;

class CMovePointsCommand : public CRecordEditCommand {
 public:
  // A moved figure that lies wholly outside the work area.
  static constexpr shared::DocumentErrorCode kInvalidFigureError = 0x2020BAE;

  CMovePointsCommand(CDravDoc* document, FDMPOINT start);
  CMovePointsCommand(CDravDoc* document, FDMPOINT start, FDMPOINT offset, int32_t copy = 0);
  ~CMovePointsCommand() override;

  // Takes the pointer's point: the offset is its distance from the start
  // point. Answers whether the offset changed.
  int TrackPoint(UINT keys, int32_t x, int32_t y, int kind);
  FDMPOINT GetStart() const { return start_; }
  FDMPOINT GetOffset() const { return offset_; }
  int32_t GetCopy() const { return copy_; }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // Opens the group with the head that moves the points again for redo.
  void BeginUndoGroup(void* argument) override;
  int EditRecord(uint8_t* record, const PointRangeList& ranges) override;
  // Raises kInvalidFigureError for a figure moved off the work area.
  int AcceptFigure(CFigureObject* figure) override;
  void RejectEdit() override {}
  // A point move shows its points in the selection afterwards.
  int ExpandsWorkingSelection() override { return 1; }
  // The preview moves the selected points of the copy of the target's
  // figure by the offset.
  int SetDragPoint(uint32_t keys, int32_t x, int32_t y, int option) override;
  int PreviewFigureWith(CFigureObject* figure, int option) override;
  int UsesFigurePreview() override { return 1; }

 protected:
  // In place; with the copy flag the moved record is kept for appending.
  int WriteBack(CSelectionItem& item, CFigureObject* figure, uint16_t oldLength) override;
  // A measure line's selected points are its own.
  bool EditsCompositeWhole(const uint8_t* record) const override;

 private:
  // The gradations of the target's gradation fills, by figure number.
  int SaveGradations();
  int AppendCopies();

  FDMPOINT start_;
  FDMPOINT offset_;
  int32_t copy_;
  std::map<int, std::unique_ptr<CGradation>> gradations_;
  // The moved records by figure number, appended in figure order.
  std::map<int, std::vector<uint8_t>> copies_;
};
