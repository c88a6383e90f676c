/*
 * Redo first saves the figures for the next undo, then divides the given selection again with a
 * fresh command.
 */
#include "edit/DivideFigureUndo.h"

#include "edit/DivideFigureCommand.h"

int CDivideFigureUndo::RedoChange(CDravDoc* document, CSelection* selection) {
  if (!SaveBefore(document)) return 0;
  CDivideFigureCommand command(document, partCount_, startFlag_, &startPoint_);
  if (!command.SetTarget(selection)) return 0;
  return command.Run(nullptr, 1) == 1 ? 1 : 0;
}
