// The view's edit-window collection, which the view's Panes member hands
// out.
#include "DravView.h"

// The edit-window collection completes this: until the view makes one with
// its window, Panes answers empty.
IScriptObject* CDravView::PanesCollection() { return nullptr; }
