// The text-frame style commands on the selected text frames while no frame
// is open (5611 reads their style, 5612 and 5614 apply the change style to
// them), run by the text input mode with its own editor and, outside it,
// by the eyedropper with an editor of its own.
#pragma once

class CDravDoc;
class CTextFrameEditor;

namespace selected_frame_styles {

// 5611, 5612 and 5614 on the selected text frames, each opened in turn in
// editor: 5611 reads each into the change text-frame style; 5612 and 5614
// apply that style to every frame inside one undo group (one undo gives
// every frame back; a failure rolls the group back and is passed on), the
// selection kept. 1, or 0 without a selection.
int ApplyToSelectedFrames(CDravDoc* document, CTextFrameEditor* editor, int command);

// Taking all attributes from a text frame over a selection: the style of
// frame picked of page read into the change text-frame style, then applied
// to the selected text frames as 5612 does. 0 when the picked frame cannot
// be opened (nothing changes then).
int ApplyPickedFrameStyle(CDravDoc* document, CTextFrameEditor* editor, int page, int picked);

}  // namespace selected_frame_styles
