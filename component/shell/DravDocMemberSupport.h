// Helpers the document's member handlers share: the prologue, results of
// the common kinds and the hand-off of a plain file member to the core.
#pragma once

#include <string>

#include "shared/ScriptValue.h"

class CDravDoc;

namespace dravdoc_members {

// Clears the run time's error state for the call.
void ClearErrorState();
void ReturnText(shared::ScriptValue* result, const std::u16string& text);
// The text of a string argument.
std::u16string TextArg(shared::ArgFrame* frame, uint32_t index);

// How an argument of a plain file member travels to the core's function.
enum class HandOffArg : uint8_t {
  kFileName,       // an object stays an object, anything else a string
  kText,           // a string
  kTextOrMissing,  // a string, or a missing argument when not given
  kBoolean,
  kLong,
  kAny,  // as given
};

// The plain file member's hand-off while the document's xbwDravik flag is
// on: with the container's automation object, calls the core's function
// name with the member's arguments (converted by kinds) and that object
// last, the core's answer becoming the result. Without that object (the
// document is not hosted by the application) or without the core's
// command server it raises kErrNotConnected and nothing is done.
void HandOffToCore(CDravDoc& doc, const char16_t* name, shared::ArgFrame* frame,
                   shared::ScriptValue* result, std::initializer_list<HandOffArg> kinds);

}  // namespace dravdoc_members
