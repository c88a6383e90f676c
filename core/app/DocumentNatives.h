// The main library's natives for open documents: a document by its full
// name, the save option of a close request, and a document macro run by
// name.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr uint32_t kBadSaveOption = 0x02040A5B;
inline constexpr uint32_t kDocumentRunRefused = 0x02040F5C;
inline constexpr uint32_t kDocumentMacroMissing = 0x02040D46;
inline constexpr uint32_t kDocumentRunGrayoutMode = 0x02030028;

// The first open document whose "FullName" equals name, ignoring case;
// AddRef'd, or null.
IScriptObject* FindDocumentByFullName(const shared::CScriptString& name);

// (item): no item, the "Documents" collection; a text, the document of
// that full name (DISP_E_BADINDEX when none is open or the text is empty);
// anything else, Empty.
void DravGetDocumentsItem(shared::ArgFrame* frame, shared::ScriptValue* result);
// (mode, option) -> long: mode 0 gives 3; mode 1 or below the option
// when it is 1, 2 or 3; anything else raises 0x2040A5B.
void DravGetSaveOptionOnClose(shared::ArgFrame* frame, shared::ScriptValue* result);
// (name): runs the current document's macro of that name; 0x2040D46 when
// it has none, 0x2040F5C while document macros are refused.
void DravDocumentRun(shared::ArgFrame* frame, shared::ScriptValue* result);
// (path) -> boolean: TRUE when the file is a document of this application
// (IsOwnDocumentFile). A missing argument asks for the empty path; an
// argument that is no text names no file: both answer FALSE.
void DravCbOleIsOwnFile(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
