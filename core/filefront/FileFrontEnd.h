// The document file front end as the application's start uses it: opening
// the documents named at start, the start dialog and the start-up history
// (automatic backup and its recovery: AutoBackup.h).
//
// Not built yet: waits for the start dialog (dialog 332, never shown).
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

// True when the current document is an outside tool's ("xbwBAM") or the
// application runs embedded, or transparency editing is on: the start-up
// history, the recovery and the start dialog leave such starts alone.
bool IsSpecialStart();


// The start dialog's answer; 0 when it is not shown.
int32_t RunStartDialog();

// Deletes the values "1" to "PreFileNumber" of the start-up history
// ("Dravik\11.0" below the product's root, "USER\System\Template\History")
// and sets "PreFileNumber" to 0; 1 when the registry work succeeded, 0 for
// a special start or when the key cannot be opened.
inline constexpr char16_t kHistoryProductKey[] = u"Dravik\\11.0";
inline constexpr char16_t kHistorySubKey[] = u"USER\\System\\Template\\History";
inline constexpr char16_t kHistoryCountValue[] = u"PreFileNumber";
int ClearStartupHistory();

// The ProgID of this application's documents.
inline constexpr char16_t kOwnDocumentProgID[] = u"DRAVIK.Document.9";
// TRUE when the file at path is a document of this application: a compound
// file whose root names the class registered for kOwnDocumentProgID. A
// missing path, a file that is no compound file, or a machine where that
// class is not registered answer FALSE.
BOOL IsOwnDocumentFile(const char16_t* path);

}  // namespace core
