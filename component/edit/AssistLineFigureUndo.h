// The head of the undo group in which the pane turns an assist line into
// line figures of a page: it notes the page's figure count when the group
// opens and keeps copies of the figures appended when it closes. Undo
// deletes those figures; redo appends the copies again, leaving nothing
// selected. A conversion that appended nothing leaves a group that changes
// nothing either way.
#pragma once

#include "edit/AppendFiguresUndo.h"

class CAssistLineFigureUndo : public CAppendFiguresUndo {
 public:
  static constexpr int kCategory = 71;

  explicit CAssistLineFigureUndo(int16_t page);

  int Attach(CDravDoc* document) override;
  int Close(CDravDoc* document) override;
  int Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
  int Redo(CDravDoc* document, short* firstPage, FDMRECT* firstArea, short* secondPage,
           FDMRECT* secondArea) override;
};
