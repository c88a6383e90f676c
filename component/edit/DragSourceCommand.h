// CDragSourceCommand: drags the target figures out of the view with OLE
// drag and drop. Its run fills a CFigureDataSource with the figures (copied
// to the document's scratch page set, moved so that their extent starts at
// the page origin), their size in pixels at 100 percent, both extents and
// the source page, lets the document offer its formats (and a single text
// frame its text formats), marks the drag as the document's own (the drop
// handler's self drag, the program's active drag) around the drag loop,
// and allows copy and move. The drop effect is
// stored through the run's argument (an int); after a move drop the
// originals are deleted. Any other end changes nothing: the run then
// answers 0 and leaves no undo group.
//
// The figures reach the receiver as a native document in a temporary
// compound file the data source owns (the transfer source): what can be
// rendered from it at once is cached, the rest is rendered on request by
// the data source's render callback. A storage that cannot be made or
// written raises 0x20209BD.
#pragma once

#include "edit/EditCommand.h"

class CFigureDataSource;

class CDragSourceCommand : public CEditCommand {
 public:
  explicit CDragSourceCommand(CDravDoc* document) : CEditCommand(document) {}

  int Execute(void* argument) override;
  int CancelsAfterExecute() override { return moved_ ? 0 : 1; }
  int GetRedrawMode() override { return kRedrawBefore; }

 private:
  bool DeleteTargets();

  bool moved_ = false;
};
