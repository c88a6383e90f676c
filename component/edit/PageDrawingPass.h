// One drawing pass of a page at display resolution into a device context:
// the last step of an edit command's run, which makes the figure store
// complete what it keeps for the page's drawing after a change (the paste
// frames' presentations among it).
//
// The pass selects the page for reading, opens a drawing view on the page
// set, gives the store the context (the output bound before is bound again
// afterwards), installs the document's drawing callback, sets the view to
// the page at origin 0, 0 and scale 1024 by 1024 with every plane shown
// (colour value 0xffff), completes a drawing pass, releases the context and
// closes the view.
#pragma once

#include "shared/PageSetRecord.h"
#include "win/Handles.h"

class CDravDoc;

// 1 when the pass ran; 0 when the store refuses the page, the view, the
// context or the pass (the caller then aborts the change).
int RunPageDrawingPass(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, HDC dc);
