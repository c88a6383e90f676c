// Whether the drawing document runs as an in-place server of a container.
#pragma once

#include "shared/ScriptValue.h"
#include "win/WinTypes.h"

namespace core {

// With at least one document open, the current document's
// "xbwInplaceServer" as a boolean; 0 without documents.
BOOL IsInplaceServer();

// DRAV_ISINPLACESERVER: IsInplaceServer as a boolean result.
void DravIsInplaceServer(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
