// What the file front end does for the drawing component's events: the
// first point of a view registration, dropped files,
// the save question before a document closes, and the flag of the first
// document being made.
//
// Not built yet: waits for the file front end's view registration,
// dropped files and saving. Until then the first two do
// nothing, and the save question asks and closes or keeps the document but
// does not save: an answer to save keeps the document open.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

// The question whether to save the changes before closing ("PLACE01" the
// document's name); answer 6 closes without saving.
inline constexpr uint32_t kSaveBeforeCloseQuestion = 0x020309DE;
inline constexpr int kCloseWithoutSavingAnswer = 6;
// Close reason 3 closes without asking.
inline constexpr int32_t kCloseWithoutAsking = 3;

void OnMousePointFirst(double x, double y);
void HandleDroppedFiles(IScriptObject* document, IScriptObject* files, int32_t kind, int32_t x,
                        int32_t y);
// Non-zero when the close must be refused.
int32_t ConfirmSaveOnClose(IScriptObject* document, int32_t reason);
// True while the open road adds a document for a file it loads (its
// window is not ready for the hidden dialogs yet).
bool FirstDocumentCreating();

}  // namespace core
