// The question before a document closes: whether its changes are saved,
// asked or not by the close reason and the kind of document, and what a
// failed save does (the document stays open and the save-as dialog is
// offered).
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

// The close reasons are the close kinds of CloseDocuments.h: 1 asks, 2
// saves without asking, 3 closes without saving.
// 0 lets the document close, 1 keeps it open. The reason is the window
// event's close reason.
int32_t QueryCloseDocument(IScriptObject* document, int32_t reason);

}  // namespace core
