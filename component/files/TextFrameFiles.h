// The text-frame text files of the save family: the text of the text frame
// being edited written into the save's target as RTF ("RTFV1.0"),
// multibyte text ("Text") or UTF-16 text ("UnicodeText", starting with the
// byte-order mark FF FE), through the text-frame editor and the text
// converter. Without a frame to write nothing is written.
#pragma once

struct DocumentFileContext;

namespace text_frame_files {

void SaveTextFrameRtf(DocumentFileContext& context);
void SaveTextFrameText(DocumentFileContext& context);
void SaveTextFrameUnicode(DocumentFileContext& context);

}  // namespace text_frame_files
