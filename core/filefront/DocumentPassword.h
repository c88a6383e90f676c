// The component's request for the password of a document file it is
// reading (its event "xbwInquirePassword"): the user is asked with the
// document password prompt, the answer goes back on the event's source.
#pragma once

#include "bwpre/ScriptObject.h"

namespace core {

// source: the document that fired the request; it gets
// "xbwCheckPasswordResult" 1 when the user gave a password, 0 when the
// prompt was cancelled. document: the file's object, which the prompt
// reads and whose "ChangePassword" receives the given password.
void OnInquirePassword(IScriptObject* source, IScriptObject* document);

}  // namespace core
