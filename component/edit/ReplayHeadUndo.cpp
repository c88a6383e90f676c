/*
 * Redoes a reshaping command by building a new one for the stored category and running it on the
 * given selection.
 */
#include "edit/ReplayHeadUndo.h"

#include <memory>

#include "edit/ShapeCommands.h"

namespace {

// The commands are told not to ask: the user answered when they first ran.
constexpr int kDoNotAsk = 1;

}  // namespace

int CReplayHeadUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  // Must come before the run, which alters the figures; if the copies cannot be taken, nothing is
  // run.
  if (!SaveBefore(document)) return 0;
  std::unique_ptr<CEditCommand> command;
  switch (category_) {
    case undo_category::kDropSpecialParameters:
      command = std::make_unique<CDropSpecialParametersCommand>(document);
      break;
    case undo_category::kGroupFigures:
      command = std::make_unique<CGroupCommand>(document, kDoNotAsk);
      break;
    case undo_category::kUngroupFigures:
      command = std::make_unique<CUngroupCommand>(document, kDoNotAsk);
      break;
    case undo_category::kBreakApart:
      command = std::make_unique<CBreakApartCommand>(document);
      break;
    default:
      // A category without a command here fails the redo.
      return 0;
  }
  command->SetTarget(selection);
  return command->Run(nullptr, 1);
}
