/*
 * Redoes a lightness change: the figures are saved again first, and only if that succeeds does a
 * fresh command with the stored values run on the selection.
 */
#include "edit/BorderValueUndo.h"

std::unique_ptr<CApplyBorderValueCommand> CBorderValueUndo::MakeCommand(CDravDoc* document) const {
  auto command = std::make_unique<CApplyBorderValueCommand>(document, percentage_);
  command->SetDirection(direction_);
  return command;
}

int CBorderValueUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  if (!SaveBefore(document)) return 0;
  std::unique_ptr<CApplyBorderValueCommand> command = MakeCommand(document);
  command->SetTarget(selection);
  return command->Run(nullptr, 1);
}
