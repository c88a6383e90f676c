// The division commands: CDivideFigureCommand splits the one selected
// figure into parts of equal length, which take its place and are
// selected; CDivisionMarksCommand puts marks at the division points
// instead; CDivisionCopiesCommand places copies of a figure of the page
// along the selected one.
//
// A line is divided from its end with the smaller x (the smaller y for
// vertical lines and lines steeper than 45 degrees), in parts of at least
// 4 units; a circle or an arc of a circle in parts of equal angle, an arc
// of 3 degrees or less refused.
// Not built yet: waits for the division of ellipses, polylines, Bezier
// curves and fills of one outline, and for the marks and copies; those
// runs fail with 0x2020BC2 and the figures stay. Other kinds are left as
// they are.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CDivideFigureCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;
  // The shortest part, in document units.
  static constexpr int32_t kShortestPart = 4;

  // A start point is taken only with the flag 1 and a point given.
  CDivideFigureCommand(CDravDoc* document, int partCount, int32_t startFlag = 0,
                       const FDMPOINT* startPoint = nullptr);
  int GetPartCount() const { return partCount_; }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawAfterToo; }
  // Opens the group with the head that divides again for redo.
  void BeginUndoGroup(void* argument) override;

  // The N + 1 division points of a line record, from the end with the
  // smaller x (smaller y when steep); raises 0x2020BC2 for a line shorter
  // than 4 x N.
  static std::vector<FDMPOINT> DivideLine(const uint8_t* line, int parts);
  // The N + 1 division points of a circle's arc, from its start angle in
  // steps of equal angle, the last at its end angle; none for an arc of 3
  // degrees or less.
  static constexpr int kShortestArc = 192;
  static std::vector<FDMPOINT> DivideArc(HFDM store, const uint8_t* arc, int parts);
  // The arc's pieces between the division points' angles.
  static std::vector<std::vector<uint8_t>> ArcPieces(const std::vector<FDMPOINT>& points,
                                                     const uint8_t* arc);

 protected:
  // Acts on the division points of the record; false on failure.
  virtual bool ApplyDivision(const std::vector<FDMPOINT>& points, const uint8_t* record);
  virtual void BeforeSelectResults() {}
  // Deletes the divided figure behind its pieces, which the selection then
  // names.
  bool RemoveDivided(int pieces);

  int partCount_;
  int32_t startFlag_;
  FDMPOINT startPoint_{};
  int16_t page_ = 0;
  int16_t figureIndex_ = 0;
  int16_t firstNew_ = 0;
  int16_t newCount_ = 0;
};

class CDivisionMarksCommand : public CDivideFigureCommand {
 public:
  struct Marks {
    int32_t sideMark = 0;
    int16_t kind = 1;
    int16_t size = 1;
    uint32_t colour = 0;
  };
  CDivisionMarksCommand(CDravDoc* document, int partCount, const Marks& marks)
      : CDivideFigureCommand(document, partCount), marks_(marks) {}
  const Marks& GetMarks() const { return marks_; }
  // Not built yet: the marks wait (see above), and with them the head of
  // their group.
  int Execute(void*) override { return 0; }
  void BeginUndoGroup(void* argument) override { CEditCommand::BeginUndoGroup(argument); }

 private:
  Marks marks_;
};

class CDivisionCopiesCommand : public CDivideFigureCommand {
 public:
  // sourceFigure: the page's figure to copy (0-based), -1 the figure the
  // command picks itself; side 1 copies at both ends as well.
  CDivisionCopiesCommand(CDravDoc* document, int copyCount, int sourceFigure, int32_t side)
      : CDivideFigureCommand(document, copyCount + 1),
        copyCount_(copyCount),
        sourceFigure_(sourceFigure),
        side_(side) {}
  int GetCopyCount() const { return copyCount_; }
  int GetSourceFigure() const { return sourceFigure_; }
  int32_t GetSide() const { return side_; }
  // Not built yet: the copies wait (see above), and with them the head of
  // their group.
  int Execute(void*) override { return 0; }
  void BeginUndoGroup(void* argument) override { CEditCommand::BeginUndoGroup(argument); }

 private:
  int copyCount_;
  int sourceFigure_;
  int32_t side_;
};
