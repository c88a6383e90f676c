// The base of the edit commands that change the geometry of every target
// figure with one transform: the move (CDragTransformCommand), the scale
// (CScaleCommand), the rotation (CRotateCommand), the shear with two factors
// (CFactorTransformCommand) and the mirror about an axis
// (CAxisTransformCommand).
//
// A drag tracker builds one in its drag form, gives it its target
// (SetTarget), takes the target's reference point (PrepareReference), sets
// the start point (the point that moves) and the reference point (the fixed
// point, centre or axis point), lets it track the pointer (Track) while the
// preview overlay shows the result of PreviewFigureWith, completes the run
// context at the release (FinishRunContext) and runs it once. The undo
// records of the commands construct them with their stored parameters and
// run them again on redo.
//
// Each run transforms the target's figures in place at their own numbers
// (a record whose size changes is deleted and inserted again at its
// number); with the copy flag the transformed copies are appended to the
// page instead and the originals stay; a move may also go to another page,
// where the moved figures are appended and the originals deleted. The
// target then holds the figures the run left (the copies, or the moved
// figures on their new page).
//
// One result per figure; the option words are carried into the undo
// records unchanged.
// Not built yet: waits for the transform commands' several-copies modes,
// text re-layout of text frames, extent of chart frames, dry run and plane
// filter.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"
#include "bwfdm/FdmTypes.h"
#include "shared/PageSetRecord.h"

class CFigureObject;

// What a tracker hands the run: the page set it ran on, whether the
// transform makes copies (Ctrl held at the release), and the page the
// figures go to.
struct TransformRunContext {
  shared::PageSetRecord pageSet{};
  int32_t copy = 0;
  int16_t page = 0;
};

class CFigureTransformCommand : public CEditCommand {
 public:
  // The page a command keeps when none was given: the target's.
  static constexpr int16_t kTargetPage = -1;
  // The key flag that constrains a drag.
  static constexpr uint32_t kShiftKey = 4;
  // The parameter forms take percentages where the commands keep fractions.
  static constexpr double kPercent = 100.0;

  explicit CFigureTransformCommand(CDravDoc* document) : CEditCommand(document) {}

  // The target's reference point (its pick point) becomes the start and the
  // reference point; 0 without a target.
  virtual int PrepareReference();
  void SetStartPoint(FDMPOINT point) { start_ = point; }
  void SetReferencePoint(FDMPOINT point) { reference_ = point; }
  FDMPOINT GetStartPoint() const { return start_; }
  FDMPOINT GetReferencePoint() const { return reference_; }
  // Recomputes the transform for a pointer position (keys: 4 Shift, 8
  // Ctrl) under a constraint code of the command; 1 when the transform
  // changed.
  virtual int Track(uint32_t keys, int32_t x, int32_t y, int constraint) = 0;
  // Takes the run context's page for the run, and its copy flag unless the
  // command makes copies already.
  virtual void FinishRunContext(const TransformRunContext& context);
  // The arc a rotation has swept (1/64 degree); 0 for the others.
  virtual int32_t GetStartAngle() const { return 0; }
  virtual int32_t GetEndAngle() const { return 0; }
  // The transform applied to one figure object; false when the store
  // refuses it.
  virtual bool TransformFigure(CFigureObject* figure) = 0;

  int32_t GetCopyFlag() const { return copy_; }
  int16_t GetDestinationPage() const { return page_; }

  // The preview keeps the starting state and shows the current transform.
  int PreviewFigure(CFigureObject* figure) override { return figure ? 1 : 0; }
  int PreviewFigureWith(CFigureObject* figure, int option) override;
  // Both extents are redrawn; copies leave the originals as they were.
  int GetRedrawMode() override { return copy_ ? kRedrawAfterToo : kRedrawBoth; }
  // 0 when a figure cannot be read, transformed or written back.
  int Execute(void* argument) override;

 protected:
  CFigureTransformCommand(CDravDoc* document, int32_t copy, int16_t page)
      : CEditCommand(document), copy_(copy), page_(page) {}
  // For commands whose copy choice is given after they are built.
  void SetCopyFlag(int32_t copy) { copy_ = copy; }
  // The plane byte every written record takes (0 keeps each figure's).
  virtual uint8_t GetPlaneByte() const { return 0; }

 private:
  int TransformInPlace(CSelection* target);
  int TransformToPage(CSelection* target, int16_t page);
  // The record of figure n of the target transformed; false when it cannot
  // be read or transformed.
  bool TransformedRecord(CSelection* target, int n, std::vector<uint8_t>* out);

  FDMPOINT start_{};
  FDMPOINT reference_{};
  int32_t copy_ = 0;
  int16_t page_ = kTargetPage;
};
