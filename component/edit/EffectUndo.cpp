/*
 * Redo here is a replay: the base keeps fresh copies of the figures, and the record's MakeCommand
 * supplies the command that is run on the selection.
 */
#include "edit/EffectUndo.h"

namespace {

// A replayed blend never previews.
constexpr int kNoPreview = 0;

int Bit(uint16_t options, uint16_t bit) { return (options & bit) ? 1 : 0; }

}  // namespace

int CSavedFiguresReplayUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // The copies come first because the command replaces the figures that the next undo has to
  // restore; if they fail, no command is built.
  if (!SaveBefore(document)) return 0;
  std::unique_ptr<CEditCommand> command = MakeCommand(document);
  command->SetTarget(selection);
  return command->Run(nullptr, 1);
}

std::unique_ptr<CEditCommand> CBlendUndo::MakeCommand(CDravDoc* document) const {
  // An option word of 5 gives group 1, invert 0, reverse 1 and origin 0.
  return std::make_unique<CBlendCommand>(
      document, static_cast<uint32_t>(steps_), Bit(options_, CBlendCommand::kGroupBit),
      Bit(options_, CBlendCommand::kInvertBit), Bit(options_, CBlendCommand::kReverseBit),
      Bit(options_, CBlendCommand::kOriginBit), kNoPreview, plane_);
}

std::unique_ptr<CEditCommand> CRoadEffectUndo::MakeCommand(CDravDoc* document) const {
  return std::make_unique<CRoadEffectCommand>(document, width_, colour_, lineStyle_, pattern_);
}

std::unique_ptr<CEditCommand> CRailEffectUndo::MakeCommand(CDravDoc* document) const {
  return std::make_unique<CRailEffectCommand>(document, width_, colour_,
                                              static_cast<int16_t>(tieRatio_));
}

std::unique_ptr<CEditCommand> CPrivateRailEffectUndo::MakeCommand(CDravDoc* document) const {
  // The command takes railWidth before colour, the record's constructor after it; both convert
  // implicitly, so a swap would still compile.
  return std::make_unique<CPrivateRailEffectCommand>(document, width_, railWidth_, colour_,
                                                     tieRatio_);
}
