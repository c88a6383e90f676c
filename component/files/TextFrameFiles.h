// The text-frame text files of the file commands.
//
// Saving: the text of the frame being edited, or else of the one selected
// text frame, written into the save's target as RTF ("RTFV1.0"), multibyte
// text ("Text") or UTF-16 text ("UnicodeText", starting with the byte-order
// mark FF FE), through the text-frame editor and the text converter. With
// several text frames selected and none being edited, the plain-text forms
// write their texts one after the other in selection order, each frame's
// text starting a new line; RTF holds one frame only, so nothing is written
// then. Without a frame to write nothing is written.
//
// Inserting: a plain file's text goes into the frame being edited at its
// caret, or else into the one selected text frame at its start, or else into
// a new frame at the middle of the active pane's visible area. A file
// starting with "{\rtf" is read as RTF, any other as text whose encoding
// its first byte tells (a byte-order mark, or code page 932). An HTML file
// is read as text only when its name ends in ".txt" (else 0x2020CD9).
#pragma once

#include <string>

struct DocumentFileContext;

namespace text_frame_files {

void SaveTextFrameRtf(DocumentFileContext& context);
void SaveTextFrameText(DocumentFileContext& context);
void SaveTextFrameUnicode(DocumentFileContext& context);

// Whether the file at the Windows path is a plain file of text or RTF (not
// a container file of the storage library).
bool IsPlainFile(const std::u16string& path);
// Inserts the text of the plain file at the Windows path as above; a file
// that cannot be read or whose text cannot be converted raises 0x2020CD1.
void InsertTextFile(DocumentFileContext& context, const std::u16string& path);

}  // namespace text_frame_files
