// The host's calls of a document control's file members, made by name
// through the control's run-time object as the core's document wrapper
// makes them: loading a document file into the control (xbwLoad) and
// saving the control's document under a name (xbwSaveAs).
#pragma once

#include <cstdint>
#include <string>

struct IOleObject;

namespace host {

// The run-time error number the member raised; 0 when it ran, -1 when the
// control has no run-time object or no such member.
int32_t LoadDocumentFile(IOleObject* control, const std::u16string& fullName);
int32_t SaveDocumentFileAs(IOleObject* control, const std::u16string& fullName);

}  // namespace host
