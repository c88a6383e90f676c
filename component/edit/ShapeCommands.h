// The edit commands that change what the selected figures are made of:
// grouping, breaking apart, fills made from outlines and split, outline
// fills, point deletion, the Bezier point commands, pictures made from
// figures and expanded reference figures.
//
// Least forms (CLeastEditCommand): each keeps its values; the changes come
// with the edit commands.
#pragma once

#include <cstdint>

#include "edit/LeastEditCommand.h"
#include "shared/DocumentErrorCode.h"

// The selected figures become one composite on plane (0: the active
// pane's input plane).
class CGroupCommand : public CLeastEditCommand {
 public:
  CGroupCommand(CDravDoc* document, int16_t plane) : CLeastEditCommand(document), plane_(plane) {}
  int16_t GetPlane() const { return plane_; }

 private:
  int16_t plane_;
};

// Selected composites are replaced by their children.
class CUngroupCommand : public CLeastEditCommand {
 public:
  CUngroupCommand(CDravDoc* document, int flag) : CLeastEditCommand(document), flag_(flag) {}
  int GetFlag() const { return flag_; }

 private:
  int flag_;
};

class CBreakApartCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

// Fill figures from the selected outlines with the current Interior.
class CMakeFillCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

class CSplitFillCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

// Each selected outline becomes a fill around it at half the input
// setup's HatchWidth.
class COutlineFillCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

// Removes the chosen points (the second selection state).
class CDeletePointsCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

// The Bezier point command of its component method number (6030-6035).
class CBezierPointCommand : public CLeastEditCommand {
 public:
  CBezierPointCommand(CDravDoc* document, int number)
      : CLeastEditCommand(document), number_(number) {}
  int GetNumber() const { return number_; }

 private:
  int number_;
};

// The selected figures become one image frame that shows them.
class CImageFromFiguresCommand : public CLeastEditCommand {
 public:
  // Raised before the run when nothing is selected.
  static constexpr shared::DocumentErrorCode kNoSelectionError = 0x2020E94;
  using CLeastEditCommand::CLeastEditCommand;
};

// Each selected reference figure becomes a composite copy of its figure.
class CExpandReferenceCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};
