#include "DravDocFile.h"

#include "shared/DocumentError.h"

void CDravDocFile::SetFullName(std::u16string fullName) {
  fullName_ = std::move(fullName);
  const size_t separator = fullName_.find_last_of(u"\\/:");
  name_ = separator == std::u16string::npos ? fullName_ : fullName_.substr(separator + 1);
}

void CDravDocFile::CheckReplace(bool embedded, bool figureEditExecution) const {
  if (openedForAnotherApplication_) ThrowDocumentError(kErrOpenedForAnotherApplication);
  if (embedded) ThrowDocumentError(kErrEmbeddedDocument);
  if (figureEditExecution) ThrowDocumentError(kErrFigureEditExecution);
}
