// CSpecialHandleCommand: moves one parameter handle of the one selected
// special figure (a parametric shape) to a point and writes the rebuilt
// figure back at its number as one undoable change. A dragging mode keeps
// it while the user drags and previews the move on its own copy of the
// figure through ApplyToFigure.
#pragma once

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"

class CSpecialHandleCommand : public CEditCommand {
 public:
  // The operation guidance of special kinds whose handles ask for one.
  static constexpr LONG kParameterGuidance = 60;
  // The move options of the flag word: Shift keeps the proportions, Ctrl
  // the other option of the special figure's own handle move.
  static constexpr uint32_t kProportionalFlag = 0x4;
  static constexpr uint32_t kControlFlag = 0x8;
  static constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;

  explicit CSpecialHandleCommand(CDravDoc* document) : CEditCommand(document) {}

  // Flag word (bits 2 and 3 the move options), point and handle number of
  // the move.
  void SetHandle(uint32_t flags, FDMPOINT point, int handle);
  // 60 when exactly one special figure of special kind 12, 15 or 16 is the
  // target, else 0.
  LONG GuidanceNumber() const;
  // The move on the record of a figure object (the preview copy); 0 when
  // the figure cannot be rebuilt.
  int ApplyToFigure(CFigureObject* figure);

  // Without a document or target raises 0x20209B9; 0 unless exactly one
  // figure is the target or when the move or the write fails. The figure
  // is deleted and the rebuilt one inserted at its number; the target's
  // stored extent's first corner becomes the last input point.
  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  int SetDragPoint(uint32_t keys, int32_t x, int32_t y, int option) override;
  int PreviewFigureWith(CFigureObject* figure, int) override { return ApplyToFigure(figure); }
  int UsesFigurePreview() override { return 1; }
  int GetCompositePreviewStyle() override { return 1; }

 private:
  uint32_t flags_ = 0;
  FDMPOINT point_{};
  int handle_ = 0;
};
