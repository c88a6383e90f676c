// The file front end's saving as the close and quit requests use it: a
// document saved with the user's say, saved silently, the display name of
// a window caption, and two save-state flags the file commands set.
//
// Not built yet: waits for the file front end's own saving. Until then
// both saves call the document's own "Save" (the silent save answers the
// failed call's error code); nothing sets the two flags.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

// The error code of a silent save refused by the document.
inline constexpr uint32_t kSilentSaveRefused = 0x02020CE9;

// 1 saved; other values not.
int32_t SaveDocument(IScriptObject* document);
// 0 saved, else an error code.
uint32_t SaveDocumentSilently(IScriptObject* document);
// The document's name as a window caption shows it: the caption without
// its unsaved mark (" *").
void MakeDisplayName(const shared::CScriptString& caption, shared::CScriptString& name);

// Set by the file commands: a save to be retried through the save dialog,
// and a save that must not happen now.
int32_t& SaveRetryPending();
int32_t& SaveBlocked();

}  // namespace core
