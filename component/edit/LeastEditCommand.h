// The base of the least forms of edit commands whose change is not built
// yet: the command is built with its values (which it keeps and answers),
// is run as every edit command is, and its change fails, so that the run
// raises the command-failed error (0x2020BC2) and the document keeps its
// figures. The subsystem of the edit commands completes each one.
#pragma once

#include "edit/EditCommand.h"

class CLeastEditCommand : public CEditCommand {
 public:
  explicit CLeastEditCommand(CDravDoc* document) : CEditCommand(document) {}
  int Execute(void*) override { return 0; }
};
