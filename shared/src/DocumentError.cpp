/*
 * Puts a document error code, with its help file and help context, into the run time's pending
 * error state and can then throw it.
 */
#include "shared/DocumentError.h"

#include <string>

#include "bwpre/Errors.h"
#include "zidu/ModuleState.h"

void RaiseDocumentError(int32_t code) {
  // Zero and negative codes, such as 0 or -5, are reported as kErrNotConnected.
  if (code <= 0) code = static_cast<int32_t>(kErrNotConnected);
  uint32_t full = static_cast<uint32_t>(code);
  std::u16string helpPath =
      SprMakeHelpPath(AfxGetStaticModuleState(), shared::kDocumentErrorHelpFile);
  SprSetErrorInfo(SprCurrentContext.errorSource, u"", E_UNEXPECTED, 0,
                  static_cast<int32_t>(full | shared::kDocumentErrorBase), helpPath.c_str(),
                  shared::DocumentErrorHelpContext(full), kDocumentErrorFlags);
}

void ThrowDocumentError(shared::DocumentErrorCode code) {
  RaiseDocumentError(static_cast<int32_t>(code));
  SprThrowPendingError();
}
