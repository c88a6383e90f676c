// The edit commands that copy the selected figures to other pages:
// CCopyToPagesCommand appends copies of the targets to every page of a
// range; CDistributeToPagesCommand puts target j at the end of page first
// + j, moved with the move flag 1, else copied.
//
// Not built yet: waits for the page copy commands of the edit commands.
// Until then both are CNotAvailableEditCommand objects that keep their
// values, so that the undo records of their changes can replay them.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"

class CCopyToPagesCommand : public CNotAvailableEditCommand {
 public:
  CCopyToPagesCommand(CDravDoc* document, int16_t first, int16_t last, int flag)
      : CNotAvailableEditCommand(document), first_(first), last_(last), flag_(flag) {}
  int16_t GetFirstPage() const { return first_; }
  int16_t GetLastPage() const { return last_; }
  int GetFlag() const { return flag_; }

 private:
  int16_t first_;
  int16_t last_;
  int flag_;
};

class CDistributeToPagesCommand : public CNotAvailableEditCommand {
 public:
  CDistributeToPagesCommand(CDravDoc* document, int16_t first, int move)
      : CNotAvailableEditCommand(document), first_(first), move_(move) {}
  int16_t GetFirstPage() const { return first_; }
  int GetMoveFlag() const { return move_; }

 private:
  int16_t first_;
  int move_;
};
