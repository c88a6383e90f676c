// The records of the commands that add figures along or between the
// selected figures: blending (category 37) and the road and rail effects
// (45 to 47). Each keeps copies of the figures before the change, which
// undo puts back in place of what the command left; redo takes the copies
// again and runs the command once more with the values it was made with,
// as the command its redo builds (MakeCommand) shows.
#pragma once

#include <cstdint>
#include <memory>

#include "edit/BlendCommand.h"
#include "edit/EffectCommands.h"
#include "edit/SavedFiguresUndo.h"

// The base: redo saves the figures, then runs the command MakeCommand
// builds on the selection.
class CSavedFiguresReplayUndo : public CSavedFiguresUndo {
 public:
  int RedoChange(CDravDoc* document, CSelection* selection) override;
  virtual std::unique_ptr<CEditCommand> MakeCommand(CDravDoc* document) const = 0;
};

// Steps, the option word's bits 0 to 3 (group, invert, reverse, origin;
// never a preview) and the plane.
class CBlendUndo : public CSavedFiguresReplayUndo {
 public:
  static constexpr int kCategory = 37;
  CBlendUndo(int32_t steps, uint16_t options, int16_t plane)
      : steps_(steps), options_(options), plane_(plane) {}
  int GetCategory() override { return kCategory; }
  std::unique_ptr<CEditCommand> MakeCommand(CDravDoc* document) const override;
  // A blend that gave up its grouping is repeated without it.
  void DropGroup() { options_ &= static_cast<uint16_t>(~CBlendCommand::kGroupBit); }

 private:
  int32_t steps_;
  uint16_t options_;
  int16_t plane_;
};

class CRoadEffectUndo : public CSavedFiguresReplayUndo {
 public:
  static constexpr int kCategory = 45;
  CRoadEffectUndo(double width, int32_t colour, int16_t lineStyle, RoadPattern pattern)
      : width_(width), colour_(colour), lineStyle_(lineStyle), pattern_(pattern) {}
  int GetCategory() override { return kCategory; }
  std::unique_ptr<CEditCommand> MakeCommand(CDravDoc* document) const override;

 private:
  double width_;
  int32_t colour_;
  int16_t lineStyle_;
  RoadPattern pattern_;
};

class CRailEffectUndo : public CSavedFiguresReplayUndo {
 public:
  static constexpr int kCategory = 46;
  CRailEffectUndo(double width, int32_t colour, int32_t tieRatio)
      : width_(width), colour_(colour), tieRatio_(tieRatio) {}
  int GetCategory() override { return kCategory; }
  std::unique_ptr<CEditCommand> MakeCommand(CDravDoc* document) const override;

 private:
  double width_;
  int32_t colour_;
  int32_t tieRatio_;
};

class CPrivateRailEffectUndo : public CSavedFiguresReplayUndo {
 public:
  static constexpr int kCategory = 47;
  CPrivateRailEffectUndo(double width, int32_t colour, double railWidth, double tieRatio)
      : width_(width), colour_(colour), railWidth_(railWidth), tieRatio_(tieRatio) {}
  int GetCategory() override { return kCategory; }
  std::unique_ptr<CEditCommand> MakeCommand(CDravDoc* document) const override;

 private:
  double width_;
  int32_t colour_;
  double railWidth_;
  double tieRatio_;
};
