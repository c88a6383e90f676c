// CDragTransformCommand: moves the target figures by an offset, or copies
// them moved (remain flag), on their page or onto another page; copy k of
// n is moved by trunc(k/n x offset) (divided) or k x offset (repeated).
//
// The drag form is built with the document only: the tracker sets the
// reference point (where the drag starts) and the command's offset follows
// the pointer (Track: the pointer less the reference point; with Shift the
// pointer first turns about the reference point to the nearest multiple of
// 45 degrees). The parameter form carries what the undo record stored. The
// run offers a CDragTransformUndo with its parameters.
#pragma once

#include "edit/FigureTransformCommand.h"

class CUndoRecord;

// The parameters of a move as its undo record keeps them: the offset, the
// remain flag, the multiple mode and copy count, the region flag, the page
// to move to (kTargetPage: the target's), the plane byte every written
// record takes (0: each keeps its own) and the flag that has the paste
// frames checked after the run. With the plane filter 1 the run first
// drops the targets whose plane is not the plane byte (a move within one
// plane); the undo record does not keep it, its targets are filtered
// already. With the region flag 1 the run hands the moved figures' data
// extent to the document's region service, which is not built yet
// (RegionService.h): such a run fails and its group is rolled back.
struct DragTransformParams {
  FDMPOINT offset{};
  int32_t copy = 0;
  int16_t multipleMode = 0;
  int16_t copyCount = 1;
  int32_t regionFlag = 0;
  int16_t page = CFigureTransformCommand::kTargetPage;
  int16_t planeOption = 0;
  int32_t flag = 0;
  int32_t planeFilter = 0;
};

class CDragTransformCommand : public CFigureTransformCommand {
 public:
  // The drag form.
  explicit CDragTransformCommand(CDravDoc* document) : CFigureTransformCommand(document) {}
  // The parameter form.
  CDragTransformCommand(CDravDoc* document, const DragTransformParams& params);

  int Track(uint32_t keys, int32_t x, int32_t y, int constraint) override;
  bool TransformFigure(CFigureObject* figure) override;
  // The drop handler's preview: the targets moved to the point.
  int SetDragPoint(uint32_t keys, int32_t x, int32_t y, int option) override;
  void BeginUndoGroup(void* argument) override;
  // The plane filter's targets dropped, then the base preparation; a
  // target that cannot be read fails the run.
  int PrepareTargets() override;

  FDMPOINT GetOffset() const { return params_.offset; }
  const DragTransformParams& GetParams() const { return params_; }

 protected:
  uint8_t GetPlaneByte() const override { return static_cast<uint8_t>(params_.planeOption); }
  // The region flag's hand-over to the region service.
  int AfterTransform(CSelection* target) override;

 private:
  DragTransformParams params_;
  // The group head the run's undo group opened with (null without one).
  CUndoRecord* groupHead_ = nullptr;
};
