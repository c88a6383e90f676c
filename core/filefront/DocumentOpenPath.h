// The road of every document file from the core to the drawing component:
// a file is checked through the document file helper ("BW.Document.1":
// opened without a window, it tells the file's style, read-only state and
// password), the core decides whether and how it may be opened, and the
// current document's "Load" or "LoadCopy" is called by name. The core never
// reads a document file itself.
//
// Style names are compared without regard to case on this road.
#pragma once

#include <cstdint>
#include <string>

#include "FileHelpers.h"
#include "bwpre/ScriptObject.h"

namespace core {

// Load modes: the last argument of the component's "Load".
inline constexpr int32_t kLoadModeNormal = 4;
inline constexpr int32_t kLoadModeReadOnly = 3;
inline constexpr int32_t kLoadModeRemote = 1;

// Every load reads all fourteen planes.
inline constexpr char16_t kAllPlanes[] = u"ABCDEFGHIJKLMN";

// The component's answer when the user cancelled inside it: no failure.
inline constexpr uint32_t kLoadCancelledInComponent = 0x02020CE9;

// Messages of the open road.
inline constexpr uint32_t kNotLoadableMessage = 0x02030A31;
inline constexpr uint32_t kNotOfKindMessage = 0x02030A32;
inline constexpr uint32_t kReadOnlyAnnouncedMessage = 0x02030A67;
inline constexpr uint32_t kOpenedReadOnlyMessage = 0x02030A68;
inline constexpr uint32_t kRemoteNotFoundMessage = 0x02030A24;
inline constexpr uint32_t kRemoteNotReachedMessage = 0x02030A26;
// The history's questions whether to drop an entry that no longer opens,
// by the failure that stopped it.
inline constexpr uint32_t kHistoryLockedQuestion = 0x0203121D;
inline constexpr uint32_t kHistoryMissingQuestion = 0x0203121F;
inline constexpr uint32_t kHistoryRefusedQuestion = 0x0203121E;

// The document utility's path type of a remote path.
inline constexpr int32_t kRemotePathType = 3;
// The helper's open flags for a remote path.
inline constexpr int32_t kRemoteOpenFlags = 42;

// The load kinds of CheckTargetKind: open, reference figures, text,
// insert, and reference figures of the product's own drawing files only.
inline constexpr int kLoadKindOpen = 1;
inline constexpr int kLoadKindNativeReference = 5;

// The text of a list's or record's member: a record of the run time by
// its key, an object (a record crossed to automation) by the member's name.
// False when it has no such member.
bool ReadListMember(const shared::ScriptValue& list, const shared::ScriptArg& key,
                    const char16_t* name, shared::CScriptString& text);

// 2 after the user cancelled a password prompt of CheckDocumentFile; set
// back to 1 by OpenDocumentByPath and by the open dialog, which reads it to
// end quietly.
int32_t& PasswordPromptCancelled();

// The helper's document opened on path (AddRef'd), or null with *error
// set to the message of the helper's refusal (unchanged, 0, for a refusal
// the table does not name). remote asks the helper's remote open.
IScriptObject* OpenWithHelper(const std::u16string& path, uint32_t* error, int32_t flags,
                              int32_t remote);
// Closes the helper's document (CloseHelperDocument) and releases it;
// nothing for null.
void CloseAndReleaseHelper(IScriptObject* helper);

// 1 when the helper's open file fits the load kind, -1 when not, -2 when
// it cannot be loaded at all.
int CheckTargetKind(IScriptObject* helper, int kind);

// TRUE when a file of that style at path opens read-only: the style's
// backup suffix as extension, a style outside the writable ones, or
// "DravikV3.0Template" when strict.
BOOL IsReadOnlyOpen(const std::u16string& path, const std::u16string& style, int32_t strict);

// 0 refused (*error the message, 0 when the user cancelled the password
// prompt), 1 open normally, 2 open read-only. *password gets the typed
// password, *style (when given) the file style.
int CheckDocumentFile(const std::u16string& path, std::u16string* password, uint32_t* error,
                      int32_t flags, int32_t announceReadOnly, int32_t strict,
                      std::u16string* style);

// When no document is open, the run time's windows take the normal
// state, so that the first window of the run opens normally.
void OpenFirstWindowNormally();

// Adds a document window ("Add" of "Documents") while FirstDocumentCreating
// answers true; the call's errors pass to the caller, the flag cleared.
void AddDocumentWhileFlagged();

// Whether the document may take a file in its own window: it is the one
// open document, new, empty, saved, neither embedded nor started by
// messaging, and no window of it edits reference figures.
bool CanReuseWindow(IScriptObject* documents, IScriptObject* document);

// Loads the request into the current document (a new window when needed):
// 0 done or cancelled inside the component, else the failure's code. The
// caller reports it. May change the request's mode. *loaded (when given)
// tells whether the component's load returned, which 0 alone does not.
uint32_t LoadDocument(filefront::DocumentRequest& request, bool* loaded = nullptr);

// Checks and opens the file at path and reports a failure: 0 opened, else
// the message code reported (or asked about instead, from the history).
uint32_t OpenDocumentByPath(const std::u16string& path, int32_t form, int32_t forced, int32_t mode,
                            int32_t copy, int32_t noAutoMacros, int32_t keepWindow,
                            int32_t editorLaunch, int32_t fromHistory);

// The open command (3): runs the open dialog, which checks and loads the
// chosen file itself. 1 done, 2 when the dialog was cancelled.
int RunOpenCommand(uint32_t command);

}  // namespace core
