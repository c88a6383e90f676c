// The division commands: CDivideFigureCommand splits the selected figure
// into parts of equal length; CDivisionMarksCommand puts marks at the
// division points instead; CDivisionCopiesCommand places copies of a figure
// of the page along the selected one.
//
// Not built yet: waits for the divide mode's edit commands. Until then the
// commands keep their values, a run fails with 0x2020BC2 and the figures
// stay as they are.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"

class CDivideFigureCommand : public CNotAvailableEditCommand {
 public:
  CDivideFigureCommand(CDravDoc* document, int partCount)
      : CNotAvailableEditCommand(document), partCount_(partCount) {}
  int GetPartCount() const { return partCount_; }

 private:
  int partCount_;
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

 private:
  int copyCount_;
  int sourceFigure_;
  int32_t side_;
};
