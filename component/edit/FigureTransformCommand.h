// The base of the edit commands that change the geometry of every target
// figure with one transform: the move (CDragTransformCommand), the scale
// (CScaleCommand), the rotation (CRotateCommand), the skew (CSkewCommand)
// and the mirror about an axis (CMirrorCommand).
//
// A drag tracker builds one in its drag form, gives it its target
// (SetTarget), takes the target's reference point (PrepareReference), sets
// the start point (the point that moves) and the reference point (the fixed
// point, centre or axis point), lets it track the pointer (Track) while the
// preview overlay shows the result of PreviewFigureWith, completes the run
// context at the release (FinishRunContext) and runs it once. The edit
// setup's numbers, the macros and the undo records build the parameter
// forms.
//
// Each run transforms the target's figures in place at their own numbers
// (a record whose size changes is deleted and inserted again at its
// number). With the remain flag, or with another page as destination, the
// results are written to the destination instead: the multiple mode makes
// copy k of n take k/n of the transform (divided) or k times it
// (repeated); a move to another page makes one copy and deletes the
// sources. Before anything is written a dry run checks every copy: an
// invalid one (a figure whose coordinates the store cannot hold) raises
// 0x2020BAE with one copy, and with several asks the
// host once (0x2021153) whether to go on without the invalid ones;
// declining aborts the group and leaves the page as it was. The target
// then holds the figures the run left (the copies, or the moved figures on
// their new page).
//
// Every run fires the wait guidance (1 before, 0 after, also when it
// raises) and, when it succeeded, asks the active view to run the figures'
// edit macros (message 0x500) unless the input mode is 5-9 or a command
// word of the text modes is running.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/EditCommand.h"
#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"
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
  // Multiple modes: one result, copy k of n takes k/n of the transform,
  // copy k takes k times the transform.
  static constexpr int16_t kOneResult = 0;
  static constexpr int16_t kDividedCopies = 1;
  static constexpr int16_t kRepeatedCopies = 2;
  // A page holds at most this many figures (its numbers are 16-bit).
  static constexpr int kMaxPageFigures = 30000;
  static constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;
  static constexpr shared::DocumentErrorCode kInvalidResultError = 0x2020BAE;
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  static constexpr shared::DocumentErrorCode kBadKindError = 0x2020BE9;
  // The question asked when one of several copies would be invalid.
  static constexpr int32_t kInvalidCopiesInquiry = 0x2021153;
  static constexpr int32_t kInquiryButtons = 1;
  static constexpr int32_t kGoOnAnswer = 5;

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
  // Sets the transform of copy k (1-based) of the run.
  virtual void BeginCopy(int k) { copyIndex_ = k; }
  // The transform of the current copy applied to one figure object; false
  // when the store refuses it.
  virtual bool TransformFigure(CFigureObject* figure) = 0;

  int32_t GetCopyFlag() const { return copy_; }
  int16_t GetDestinationPage() const { return page_; }
  int16_t GetMultipleMode() const { return multipleMode_; }
  int16_t GetCopyCount() const { return copyCount_; }

  // The preview keeps the starting state and shows the whole transform.
  int PreviewFigure(CFigureObject* figure) override { return figure ? 1 : 0; }
  int PreviewFigureWith(CFigureObject* figure, int option) override;
  // Both extents are redrawn; copies leave the originals as they were.
  int GetRedrawMode() override { return copy_ ? kRedrawAfterToo : kRedrawBoth; }
  // The base check; a run that writes copies needs room for them on the
  // destination page (0x2020CAA before anything changes).
  int CheckTargetsExist() override;
  // A declined dry run aborts the group: the run answers 0.
  int CancelsAfterExecute() override { return proceed_ ? 0 : 1; }
  // 0 when a figure cannot be read, transformed or written back.
  int Execute(void* argument) override;

 protected:
  // The parameter form: the remain flag, the multiple mode and the copy
  // count (1 whatever is passed when the mode makes one result).
  CFigureTransformCommand(CDravDoc* document, int32_t copy, int16_t page, int16_t multipleMode = 0,
                          int16_t copyCount = 1);
  // For commands whose copy choice is given after they are built.
  void SetCopyFlag(int32_t copy) { copy_ = copy; }
  // The plane byte every written record takes (0 keeps each figure's).
  virtual uint8_t GetPlaneByte() const { return 0; }
  // After the transform of one figure: 0 fails the run.
  virtual int AfterFigure(CFigureObject* figure) { return 1; }
  // After every figure was written, with the target naming the results on
  // their page: 0 fails the run.
  virtual int AfterTransform(CSelection* target) { return 1; }
  // The text of a composite (before: its untransformed record) laid out
  // again in the transformed figure; 0 fails the run.
  virtual int RelayoutCompositeText(const std::vector<uint8_t>& before, CFigureObject* figure) {
    return 1;
  }
  // The figure written as figure index of page (before: its untransformed
  // record) laid out again when it is a text frame; 0 fails the run.
  virtual int RelayoutTextFrame(int page, int index, const std::vector<uint8_t>& before) {
    return 1;
  }

  // The share of a whole transform value copy k takes: k/n of it divided
  // (the integer form truncated toward zero), k times it repeated, all of
  // it for one result.
  int64_t CopyShare(int64_t whole) const;
  double CopyShare(double whole) const;

 private:
  int TransformInPlace(CSelection* target);
  int TransformToPage(CSelection* target, int16_t page);
  // Every copy of every source figure checked before anything is written:
  // 0 when a figure cannot be read, 1 to go on; clears proceed_ when the
  // user declines.
  int DryRun(CSelection* source, const std::vector<int>& sources, int copies);
  // The figure's record after the current transform and AfterFigure, the
  // plane byte applied; false when it cannot be read or transformed.
  // before gets the record as read, exactly its size; valid tells whether
  // the result may be written.
  bool TransformedRecord(const shared::PageSetRecord& pageSet, int page, int n,
                         std::vector<uint8_t>* before, std::vector<uint8_t>* out, bool* valid);
  // The number of results the run writes per source figure.
  int CopiesPerFigure(int16_t destination) const;
  void NotifyActiveView();
  // Unites the written record's bounds (lines included) into written_.
  void NoteWritten(const uint8_t* record);

  FDMPOINT start_{};
  FDMPOINT reference_{};
  int32_t copy_ = 0;
  int16_t page_ = kTargetPage;
  int16_t multipleMode_ = kOneResult;
  int16_t copyCount_ = 1;
  int copyIndex_ = 1;
  // Cleared when the user declines to go on without the invalid copies.
  bool proceed_ = true;
  // Whether a record written in place changed its size.
  bool resized_ = false;
  // The extent of the records written so far; empty while left > right.
  FDMRECT written_{1, 1, 0, 0};
};
