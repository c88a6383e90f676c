// The core's current document for the length of a scope.
#pragma once

#include "CurrentDocument.h"

namespace coretest {

class CurrentDocumentScope {
 public:
  explicit CurrentDocumentScope(IScriptObject* document) { core::SetCurrentDocument(document); }
  ~CurrentDocumentScope() { core::SetCurrentDocument(nullptr); }
  CurrentDocumentScope(const CurrentDocumentScope&) = delete;
  CurrentDocumentScope& operator=(const CurrentDocumentScope&) = delete;
};

}  // namespace coretest
