// The document file front end as the application's start uses it: which
// starts are left alone, and whether a file is one of this application's
// documents (the start dialog: StartAction.h; the documents of the last
// run: LastRunDocuments.h; automatic backup and its recovery:
// AutoBackup.h).
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

// True when the current document is an outside tool's ("xbwBAM") or the
// application runs embedded, or transparency editing is on: the start-up
// history, the recovery and the start dialog leave such starts alone.
bool IsSpecialStart();

// The ProgID of this application's documents.
inline constexpr char16_t kOwnDocumentProgID[] = u"DRAVIK.Document.9";
// TRUE when the file at path is a document of this application: a compound
// file whose root names the class registered for kOwnDocumentProgID. A
// missing path, a file that is no compound file, or a machine where that
// class is not registered answer FALSE.
BOOL IsOwnDocumentFile(const char16_t* path);

}  // namespace core
