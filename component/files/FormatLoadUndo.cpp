#include "files/FormatLoadUndo.h"

#include "bwpre/Errors.h"
#include "shell/DravDoc.h"

namespace {

// Puts a copy back and shows the document with it; 0 when it cannot be
// read back (the failure is the undo's, not raised further).
int PutBackAndShow(const CDocumentSettingsCopy& copy, CDravDoc& document) {
  try {
    copy.PutBack(document);
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
  document.RedrawAllPanes();
  return 1;
}

}  // namespace

int CFormatLoadUndo::Close(CDravDoc* document) {
  after_.emplace(*document, before_.Parts());
  return 1;
}

int CFormatLoadUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return PutBackAndShow(before_, *document);
}

int CFormatLoadUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  return after_ ? PutBackAndShow(*after_, *document) : 0;
}
