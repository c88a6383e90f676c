// CArrowCommand: adds an arrowhead to a figure, deletes one, or gives lines
// arrowheads by the change arrow style.
//
// A figure with arrowheads is an arrow composite (subtype 3): the figure is
// its first child and every head a further child. Adding the first head
// wraps a plain line, arc, polyline or curve into one (the composite takes
// the figure's plane and display-flags bit 6); deleting the last head
// unwraps it, the figure taking the composite's plane and display flags
// back. A composite of several children that is not an arrow composite
// never takes heads.
//
// The arrow edit mode gives each click's placement (SetArrowPoints,
// SetOption, SetSecondArrow) and runs the command on the working
// selection; the numbered macro commands prepare it from the one selected
// figure (PrepareFromSelection); style mode runs over every target figure.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"
#include "figures/FigureRecordTool.h"

class CCompositeWorkFigure;

class CArrowCommand : public CEditCommand {
 public:
  using Placement = FigureRecordTool::ArrowPlacement;
  // Modes: add, delete, by style.
  static constexpr int16_t kAddMode = 56;
  static constexpr int16_t kDeleteMode = 57;
  static constexpr int16_t kStyleMode = 58;
  // The kind of a macro's preparation that deletes the arrowhead there.
  static constexpr int kDeleteKind = 4;
  // An arrow composite holds fewer children than this.
  static constexpr int kMostChildren = 200;
  // Errors: too many children, a head that cannot be placed, heads by
  // style that cannot be added, the macro entry with more than one figure
  // selected.
  static constexpr int32_t kErrTooManyChildren = 0x2020FBF;
  static constexpr int32_t kErrCannotPlace = 0x2020BB0;
  static constexpr int32_t kErrStyleFailed = 0x2020BC2;
  static constexpr int32_t kErrMoreThanOneFigure = 0x2020FC1;
  // The attribute-change bit style mode sets.
  static constexpr uint32_t kArrowAttributeChange = 0x08;
  // The pick codes of the macro entry: a figure's first child, a group's
  // children.
  static constexpr uint32_t kAddPickCode = 0x3000009;
  static constexpr uint32_t kDeletePickCode = 0x4000009;

  explicit CArrowCommand(CDravDoc* document);

  // The first placement (when given), the head index to delete, the mode
  // and whether the placements carry segment ends; style mode also clears
  // the document's pending attribute changes.
  void SetArrowPoints(const Placement* placement, int16_t index, int16_t mode, int32_t bothEnds);
  // A second head at this placement, with the opposite option.
  void SetSecondArrow(const Placement& placement);
  void ClearSecondArrow() { hasSecond_ = 0; }
  // 1: the head of the figure's end (pointing forward); 0: the head of its
  // start (turned by a half turn).
  void SetOption(int32_t option) { option_ = option; }

  // The macro entry: kind k (1 or 2 a head with the segment's ends, 3 a
  // head at the point, 4 delete the head there), the figure's point number
  // n (0: use the point) and the point. The current selection must hold one
  // figure (more raise kErrMoreThanOneFigure); 1 when the command is ready,
  // 0 when there is no figure, no such point or nothing to place there.
  int PrepareFromSelection(int kind, int pointNumber, const FDMPOINT* point);

  int Execute(void* argument) override;
  int ExpandsWorkingSelection() override { return 1; }
  int GetRedrawMode() override { return kRedrawBoth; }

  int16_t GetMode() const { return mode_; }
  int16_t GetSide() const { return side_; }
  int16_t GetIndex() const { return index_; }
  int32_t GetOption() const { return option_; }
  int32_t GetBothEnds() const { return bothEnds_; }
  int32_t HasSecond() const { return hasSecond_; }
  const Placement& GetFirst() const { return first_; }
  const Placement& GetSecond() const { return second_; }

 private:
  enum class StepResult { kWritten, kSkipped, kWriteFailed };
  // One target figure: its record changed and written back in its place.
  StepResult ArrowStep(const shared::PageSetRecord& pageSet, int page, int number);
  // The composite the step works on, loaded from the figure or wrapped
  // around it; false when the figure cannot carry heads.
  bool LoadComposite(CCompositeWorkFigure* composite, const uint8_t* record) const;
  // A figure's point n (1-based) for the macro entry; false when it has none.
  bool VertexPoint(const uint8_t* record, int n, FDMPOINT* point) const;

  int16_t side_ = 0;
  int16_t mode_ = kAddMode;
  Placement first_{};
  Placement second_{};
  int16_t index_ = -1;
  int32_t option_ = 0;
  int32_t bothEnds_ = 0;
  int32_t hasSecond_ = 0;
};
