// The edit commands that change what the selected figures are made of:
// grouping, breaking apart, fills made from outlines and split, outline
// fills, point deletion, the Bezier point commands, pictures made from
// figures and expanded reference figures.
//
// Not built yet: waits for the shape changes of the edit commands. Until
// then each is a CNotAvailableEditCommand that keeps its values.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"
#include "shared/DocumentErrorCode.h"

// The selected figures become one composite on plane (0: the active
// pane's input plane).
class CGroupCommand : public CNotAvailableEditCommand {
 public:
  CGroupCommand(CDravDoc* document, int16_t plane)
      : CNotAvailableEditCommand(document), plane_(plane) {}
  int16_t GetPlane() const { return plane_; }

 private:
  int16_t plane_;
};

// Selected composites are replaced by their children.
class CUngroupCommand : public CNotAvailableEditCommand {
 public:
  CUngroupCommand(CDravDoc* document, int flag) : CNotAvailableEditCommand(document), flag_(flag) {}
  int GetFlag() const { return flag_; }

 private:
  int flag_;
};

class CBreakApartCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// Fill figures from the selected outlines with the current Interior.
class CMakeFillCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

class CSplitFillCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// Each selected outline becomes a fill around it at half the input
// setup's HatchWidth.
class COutlineFillCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// Removes the chosen points (the second selection state).
class CDeletePointsCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// The Bezier point command of its component method number (6030-6035).
class CBezierPointCommand : public CNotAvailableEditCommand {
 public:
  CBezierPointCommand(CDravDoc* document, int number)
      : CNotAvailableEditCommand(document), number_(number) {}
  int GetNumber() const { return number_; }

 private:
  int number_;
};

// The selected figures become one image frame that shows them.
class CImageFromFiguresCommand : public CNotAvailableEditCommand {
 public:
  // Raised before the run when nothing is selected.
  static constexpr shared::DocumentErrorCode kNoSelectionError = 0x2020E94;
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// Each selected reference figure becomes a composite copy of its figure.
class CExpandReferenceCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};
