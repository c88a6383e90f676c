// The core's current event document for the length of a scope.
#pragma once

#include "CurrentDocument.h"

namespace coretest {

using CurrentDocumentScope = core::CurrentEventDocumentScope;

}  // namespace coretest
