// One drawing pass of a page at display resolution into a device context:
// the last step of an edit command's run, which makes the figure store
// complete what it keeps for the page's drawing after a change.
//
// Least form: the page is selected for reading in the figure store. The
// pass through a drawing view of the store (open the view on the page set,
// give it the context, install the component's drawing callback, set the
// view to the page at origin 0, 0 and scale 1024 by 1024, set the view
// colour 0xffff, flush a drawing pass, release the context and close the
// view) comes with the figure store's drawing views.
#pragma once

#include "shared/PageSetRecord.h"
#include "win/Handles.h"

class CDravDoc;

// 1 when the pass ran; 0 when the store refuses the page or the view.
int RunPageDrawingPass(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, HDC dc);
