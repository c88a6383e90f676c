// The document file helper of the application macro library: the outside
// object "BW.Document.1", made once and kept, that opens a document file
// without a window so that the file front end can learn its style,
// read-only state, password and full path.
#pragma once

#include <string>

#include "shared/ScriptValue.h"

namespace core {

// The kept helper with a reference added (the caller releases it); null
// when it cannot be made.
IScriptObject* GetDocumentHelper();
// Lets the kept helper go (the library's unload).
void ReleaseDocumentHelper();

// Opens path in the helper: 0, or a negative result (-112 to -99, -8 to -2);
// -8 when the helper cannot be asked. The two constant arguments, the
// result value and remote are kept for the callers' form.
int32_t CheckDocumentPath(IScriptObject* helper, const char16_t* path, int32_t openFlags,
                          int32_t reserved1, int32_t reserved2, shared::ScriptValue* resultValue,
                          int32_t flags, int32_t remote);
// The password of the helper's open file (its "FullName"), asked with the
// document password dialog when the file is protected: 0 to go on with
// *password written (empty for a file without one); non-zero when the
// dialog was cancelled or the file could not be opened to ask.
int32_t AskDocumentPassword(IScriptObject* document, std::u16string* password, int32_t reserved);
// Whether a file exists at the path (the helper's "ExistFile").
bool IsExistingFile(const char16_t* path);

}  // namespace core
