// What the file front end does for the drawing component's events: the
// first point of a view registration, dropped files and the flag of the
// first document being made. The save question before a document closes
// is QueryCloseDocument (CloseQuestion.h); the password inquiry is
// OnInquirePassword (DocumentPassword.h).
//
// The first point runs the insert armed by BeginPointInsert
// (InsertCommands.h).
//
// Not built yet: waits for the dropped files. Until then the drop does
// nothing.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

void OnMousePointFirst(double x, double y);
void HandleDroppedFiles(IScriptObject* document, IScriptObject* files, int32_t kind, int32_t x,
                        int32_t y);
// True while the open road adds a document for a file it loads (its
// window is not ready for the hidden dialogs yet).
bool FirstDocumentCreating();

}  // namespace core
