#include "edit/AssistLineFigureUndo.h"

#include "shell/DravDoc.h"

CAssistLineFigureUndo::CAssistLineFigureUndo(int16_t page) : CAppendFiguresUndo(kCategory) {
  page_ = page;
  SetFlags(kNoSelectionAfterRedo);
}

int CAssistLineFigureUndo::Attach(CDravDoc* document) {
  count_ = static_cast<int16_t>(document->GetFigureCount(page_));
  return 1;
}

int CAssistLineFigureUndo::Close(CDravDoc* document) {
  // A region that misses the page converts into nothing; the group stays
  // (closing it with a failure would clear the whole history).
  if (document->GetFigureCount(page_) == count_) {
    count_ = 0;
    return 1;
  }
  return CAppendFiguresUndo::Close(document);
}

int CAssistLineFigureUndo::Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea,
                                short* secondPage, FDMRECT* secondArea) {
  if (count_ == 0) return 1;
  return CAppendFiguresUndo::Undo(document, firstPage, firstArea, secondPage, secondArea);
}

int CAssistLineFigureUndo::Redo(CDravDoc* document, short* firstPage, FDMRECT* firstArea,
                                short* secondPage, FDMRECT* secondArea) {
  if (count_ == 0) return 1;
  return CAppendFiguresUndo::Redo(document, firstPage, firstArea, secondPage, secondArea);
}
