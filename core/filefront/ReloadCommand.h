// Command 2711: reads the current document again from its file into the
// same window, dropping its changes after the user agreed.
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kReloadCommand = 2711;
// An outside tool's document (messaging-launched) and an embedded one
// have no file of their own to read again; nor has a new one.
inline constexpr uint32_t kReloadToolDocumentMessage = 0x02020CDD;
inline constexpr uint32_t kReloadEmbeddedMessage = 0x02020CDE;
inline constexpr uint32_t kReloadNewDocumentMessage = 0x02030F1F;
// The question before a changed document is read again; 5 reads it.
inline constexpr uint32_t kReloadChangedQuestion = 0x02030BB1;

// Nothing without an open document. The document's file is opened again
// through the open road (OpenDocumentByPath, which reports its failures)
// in the current window without the auto macros: a template of the
// editable kinds as a form, with the document's "ForceEditing", read-only
// (load mode 3) when the document is not "Editable". The run time's URL
// cache stays off ("xbwProhibitURLCache") after a failed read. Answers 1.
int ReloadDocumentCommand(uint32_t command);

}  // namespace core
