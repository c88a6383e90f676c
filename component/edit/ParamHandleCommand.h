// CParamHandleCommand: moves one parameter handle of the target special
// figure to a point (keys: Shift 4 proportional, Ctrl 8) and writes the
// rebuilt figure back as one undoable change.
//
// The one selected special figure is changed through the special-figure
// factory's handle move.
// Not built yet: waits for the measure-line rebuild of this family of
// commands.
#pragma once

#include "edit/EditCommand.h"
#include "bwfdm/FdmTypes.h"

class CParamHandleCommand : public CEditCommand {
 public:
  // The operation guidance of special kinds whose handles ask for one.
  static constexpr LONG kParameterMessage = 60;

  explicit CParamHandleCommand(CDravDoc* document) : CEditCommand(document) {}

  // Keys, point and handle index (0 to 2) of the drag.
  void SetHandle(UINT keys, FDMPOINT point, int index);
  // 60 when exactly one special figure of special kind 12, 15 or 16 is the
  // target, else 0.
  LONG GetMessage() const;

  int Execute(void* argument) override;
  int SetDragPoint(uint32_t keys, int32_t x, int32_t y, int option) override;
  int PreviewFigureWith(CFigureObject* figure, int option) override;
  int UsesFigurePreview() override { return 1; }
  int GetCompositePreviewStyle() override { return 1; }

 private:
  UINT keys_ = 0;
  FDMPOINT point_{};
  int index_ = 0;
};
