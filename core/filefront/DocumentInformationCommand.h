// Command 9: the document information dialog (31023) over the current
// document's own file, whose heading, keywords, company and current editor
// the user may change.
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kDocumentInformationCommand = 9;

// Binds a file information object to the document's use of its file
// ("Information"'s "xbwDocHandle") and runs the dialog; a document without
// a file shows that nothing can be had. 2 when the dialog was cancelled;
// otherwise 1, the document marked changed ("Saved" FALSE) when the dialog
// wrote changed texts, and a failed write reported.
int DocumentInformationCommand(uint32_t command);

}  // namespace core
