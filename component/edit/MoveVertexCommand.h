// CMoveVertexCommand: moves the picked points of its target (a vertex of a
// line, polyline or Bezier anchor, as the working selection's point ranges
// name them) by the offset from the anchor to the tracked point, as one
// undoable change.
//
// The points move through the figure's own point moves.
// Not built yet: waits for the point-editing commands, which bring
// inserting and deleting vertices and moving several ranges with their
// neighbours.
#pragma once

#include "edit/RecordEditCommand.h"
#include "bwfdm/FdmTypes.h"

class CMoveVertexCommand : public CRecordEditCommand {
 public:
  CMoveVertexCommand(CDravDoc* document, FDMPOINT anchor)
      : CRecordEditCommand(document), anchor_(anchor), point_(anchor) {}

  // Takes the pointer's point; answers whether the offset changed.
  int Track(UINT keys, int32_t x, int32_t y, int constraint);
  FDMPOINT GetAnchor() const { return anchor_; }
  FDMPOINT GetPoint() const { return point_; }

  int EditRecord(uint8_t* record, const PointRangeList& ranges) override;
  int AcceptFigure(CFigureObject*) override { return 1; }
  void RejectEdit() override {}
  // A vertex move shows its points in the selection afterwards.
  int ExpandsWorkingSelection() override { return 1; }
  // The preview moves the picked points of the copy of the target's
  // figure to the drag point.
  int SetDragPoint(uint32_t keys, int32_t x, int32_t y, int option) override;
  int PreviewFigureWith(CFigureObject* figure, int option) override;
  int UsesFigurePreview() override { return 1; }

 private:
  FDMPOINT anchor_;
  FDMPOINT point_;
};
