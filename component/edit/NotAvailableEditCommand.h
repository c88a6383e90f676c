// The base of edit commands whose change is not built yet: the command is
// made with its values (which it keeps and answers), is run as every edit
// command is, and its change fails, so that the run raises the
// command-failed error (0x2020BC2, "not available") and the document keeps
// its figures. Each derived command says what its change waits for.
#pragma once

#include "edit/EditCommand.h"

class CNotAvailableEditCommand : public CEditCommand {
 public:
  explicit CNotAvailableEditCommand(CDravDoc* document) : CEditCommand(document) {}
  int Execute(void*) override { return 0; }
};
