// The mode base's notice to the host, which needs the document control:
// built with the libraries that know it.
#include "shell/DravDoc.h"
#include "interaction/MouseMode.h"

void CMouseMode::NotifyHostUnlessInternal(LPARAM value) {
  if (!internalCall_ && document_) document_->PostHostNotify(value);
}
