// What the file front end does for the drawing component's events: the
// first point of a view registration and the flag of the first document
// being made. The save question before a document closes is
// QueryCloseDocument (CloseQuestion.h); the password inquiry is
// OnInquirePassword (DocumentPassword.h); dropped files are OnDropFiles
// (DroppedFiles.h).
//
// The first point runs the insert armed by BeginPointInsert
// (InsertCommands.h).
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

void OnMousePointFirst(double x, double y);
// True while the open road adds a document for a file it loads (its
// window is not ready for the hidden dialogs yet).
bool FirstDocumentCreating();

}  // namespace core
