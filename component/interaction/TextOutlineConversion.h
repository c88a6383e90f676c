// The command that replaces the selected text frames by the outline
// figures of their characters, run by the text input mode and, outside it,
// by the document with an editor of its own.
#pragma once

#include <cstdint>

class CDravDoc;
class CTextFrameEditor;

namespace text_outlines {

// No selection manager; nothing selected (no current selection or an empty
// one).
inline constexpr uint32_t kErrNoSelectionList = 0x2020BC2;
inline constexpr uint32_t kErrNothingSelected = 0x2020B21;
// The undo category of one frame turned into outlines.
inline constexpr int kUndoCategory = 39;

// Replaces each selected text frame (kinds 20 and 22) by the outline
// figures of its characters through editor, one undo group per frame: a
// frame whose conversion fails has its group rolled back and stays, the
// others are still converted. The new figures of the last frame converted
// are left as the working selection. 1; raises kErrNoSelectionList without
// a selection manager and kErrNothingSelected when nothing is selected.
int ConvertSelectedFramesToOutlines(CDravDoc* document, CTextFrameEditor* editor);

}  // namespace text_outlines
