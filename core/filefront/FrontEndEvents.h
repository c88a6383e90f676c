// What the file front end does for the drawing component's events: the
// first point of a view registration, the password inquiry, dropped files
// and the flag of the first document being made. The save question before
// a document closes is QueryCloseDocument (CloseQuestion.h).
//
// Not built yet: waits for the file front end's view registration,
// password dialog and dropped files. Until then the first three do
// nothing.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

void OnMousePointFirst(double x, double y);
void OnInquirePassword(IScriptObject* document, IScriptObject* request);
void HandleDroppedFiles(IScriptObject* document, IScriptObject* files, int32_t kind, int32_t x,
                        int32_t y);
// True while the file front end makes the first document.
bool FirstDocumentCreating();

}  // namespace core
