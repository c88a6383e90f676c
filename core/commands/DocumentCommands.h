// Component methods run on a drawing document: its "EC"(method, a, b),
// here always with the two further arguments omitted.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"

namespace core {

// The method that ends the document's current input mode.
inline constexpr int32_t kEndInputModeMethod = 5005;
// The methods that carry out a change of the selection's lines, dots and
// arrows, and the one that takes over the attributes for new figures.
inline constexpr int32_t kApplyBorderChangeMethod = 6022;
inline constexpr int32_t kApplyDotChangeMethod = 6023;
inline constexpr int32_t kApplyArrowChangeMethod = 6086;
inline constexpr int32_t kTakeOverAttributesMethod = 10100;

// The 16-bit answer of the document's "EC"; 0 when it cannot be called.
int16_t ExecuteDocumentCommand(IScriptObject* document, int32_t method);
// 0 when no document is open; else the current "Document"'s "EC"(method as a
// 16-bit value, omitted, omitted) and its answer. The call is unguarded: an
// error the component raises (or an unusable document's E_UNEXPECTED, or
// the overflow of an answer outside 16 bits) passes to the caller.
int16_t ExecuteCommandNumber(int32_t method);
// ExecuteCommandNumber for the mode-starting commands: 1 when the method
// ran; an error it raised is reported once (ReportError(code, 1)) and
// answers 0, so the caller can leave the mode's texts unset.
int ExecuteCommandNumberReporting(int32_t method);
// The number of open documents ("Count" of "Documents"); 0 when it cannot
// be read.
int32_t OpenDocumentCount();

}  // namespace core
