/*
 * Changes nothing and returns 0, which makes Run answer false.
 */
#include "edit/ReplaceSelectionCommands.h"

int ReplaceSelectionCommand::Execute(void*) { return 0; }
