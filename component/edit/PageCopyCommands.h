// The edit commands that copy the selected figures to other pages:
// CCopyToPagesCommand appends a copy of every target to every page of a
// range but the targets' own; CDistributeToPagesCommand puts the k-th
// target (in figure order) at the end of page first + k - 1, moved (the
// source deleted) with the move flag 1, else copied. A copied paste frame
// is marked to be refreshed (bit 1 of its flags word). Both check every
// destination page first: one that would pass 30000 figures raises
// 0x2020CAA before anything changes. With the duplicate flag each copied
// paste frame gets an OLE item of its own.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CCopyToPagesCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kPageFullError = 0x2020CAA;

  CCopyToPagesCommand(CDravDoc* document, int16_t first, int16_t last, int flag)
      : CEditCommand(document), first_(first), last_(last), flag_(flag) {}
  int16_t GetFirstPage() const { return first_; }
  int16_t GetLastPage() const { return last_; }
  int GetFlag() const { return flag_; }

  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kNoRedraw; }
  int Execute(void* argument) override;
  // The copy head (category 9) with the page range.
  void BeginUndoGroup(void* argument) override;

  // The target's own page is not redrawn: the copies land elsewhere.
  static constexpr int kNoRedraw = 4;

 private:
  int16_t first_;
  int16_t last_;
  int flag_;
};

class CDistributeToPagesCommand : public CEditCommand {
 public:
  CDistributeToPagesCommand(CDravDoc* document, int16_t first, int move)
      : CEditCommand(document), first_(first), move_(move) {}
  int16_t GetFirstPage() const { return first_; }
  int GetMoveFlag() const { return move_; }

  int CheckTargetsExist() override;
  int Execute(void* argument) override;
  // The distribution head (category 10) with the first page and the move
  // flag.
  void BeginUndoGroup(void* argument) override;

 private:
  int16_t first_;
  int move_;
};
