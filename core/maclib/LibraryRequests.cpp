/*
 * Answers each guidance request with an empty text.
 */
#include "LibraryRequests.h"

namespace core {

void GetStdFunctionGuidance(int32_t, int32_t, shared::CScriptString& text) { text.SetText(u""); }

}  // namespace core
