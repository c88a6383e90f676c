/*
 * Takes a path through checking, loading and failure reporting. OpenDocumentByPath has the path
 * classified, lets CheckDocumentFile examine a local file or OpenWithHelper a remote one, and
 * packs the outcome into a request for LoadDocument, which picks or adds a window and calls the
 * component by name. Failures travel as message codes, with 0 for success or a quiet end, and are
 * reported only once the load is over. The helper document is a counted reference that goes back
 * through CloseAndReleaseHelper. Auto macro suppression and the adding flag are process-wide state
 * held just for the length of a step.
 */
#include "DocumentOpenPath.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string_view>

#include "../app/AutoMacros.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/FrameServices.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/NameCompare.h"
#include "../app/ObjectAccessors.h"
#include "../app/ObjectCreation.h"
#include "../app/StartContext.h"
#include "../app/StatusElements.h"
#include "../app/WindowCaptions.h"
#include "../dialogs/DocumentOpenDialog.h"
#include "../maclib/AppLibraryState.h"
#include "../maclib/DocumentHelper.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DialupPrompt.h"
#include "DocumentSaving.h"
#include "FileHistory.h"
#include "FrontEndEvents.h"
#include "ReplaceEditing.h"
#include "bwpre/Record.h"
#include "shared/CommandTableEntry.h"
#include "win/Process.h"

namespace core {

namespace {

using shared::ScriptArg;

// Pairs a result of CheckDocumentPath with the message to report. Later steps compare these
// messages again, so a change here must be carried there: -103 gives 0x02030A1E, which
// OpenDocumentByPath turns into the question about a missing history entry.
struct HelperMessage {
  int32_t result;
  uint32_t message;
};
constexpr HelperMessage kHelperMessages[] = {
    {-112, 0x02030A25}, {-111, 0x02030A26}, {-110, 0x02030A27}, {-109, 0x02030A28},
    {-108, 0x02030A21}, {-107, 0x02030A1D}, {-102, 0x02030A1D}, {-6, 0x02030A1D},
    {-106, 0x020309BF}, {-105, 0x02030A20}, {-104, 0x02030A1F}, {-103, 0x02030A1E},
    {-101, 0x02030D43}, {-99, 0x02030A24},  {-8, 0x02030A22},
};

// Indexed by load kind minus 1, so the order is fixed. Kinds 2 and 5 share the reference style;
// CheckTargetKind narrows kind 5 further with kNativeStyles.
constexpr const char16_t* kLoadStyles[] = {
    u"DravikV11.0Load", u"DravikV11.0ReferenceLoad", u"DravikV11.0TextLoad",
    u"DravikV11.0InsertLoad", u"DravikV11.0ReferenceLoad"};

// The styles a native reference figure may come from: the V9.0 family and
// the old styles.
constexpr const char16_t* kNativeStyles[] = {
    u"DravikV9.0", u"DravikV9.0Template", u"DravikV9.0Compress", u"DravikV9.0CompressTemplate",
    u"DravikV3.1", u"DravikV3.1Template", u"DravikV3.0", u"DravikV3.0Template", u"DravikV2.0"};
// The styles opened writable ("DravikV3.0Template" only when not strict).
constexpr const char16_t* kWritableStyles[] = {
    u"DravikV9.0", u"DravikV9.0Template", u"DravikV9.0Compress", u"DravikV9.0CompressTemplate",
    u"DravikV3.1", u"DravikV3.1Template"};
constexpr char16_t kStrictReadOnlyStyle[] = u"DravikV3.0Template";
// Templates that a figure-editor launch opens as a new document based on
// them.
constexpr const char16_t* kEditorFormStyles[] = {u"DravikV9.0Template", u"DravikV3.1Template"};

constexpr int32_t kNotOfKindButtons = 2;
constexpr int32_t kFailureButtons = 1;
constexpr int kRemoveAnswer = 5;
constexpr int32_t kCloseDiscardingChanges = 3;

template <size_t N>
bool IsOneOf(std::u16string_view style, const char16_t* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names),
                     [&](const char16_t* name) { return SameNameIgnoringCase(style, name); });
}

}  // namespace

bool ReadListMember(const shared::ScriptValue& list, const ScriptArg& key, const char16_t* name,
                    shared::CScriptString& text) {
  // The value is resolved first, so that the type tested is that of the list itself and not of a
  // reference to it. Callers pass key and name for the same member, as only one of them is used.
  const SprValue* value = SprValueResolve(&list);
  if (SprTypeOf(value->tag) == kSprTypeRecord) {
    shared::OwnedScriptValue member;
    const ScriptArg* keys[] = {&key};
    if (shared::TryGetRecordMember(list, &member, 1, keys) != shared::kRecordRead) return false;
    member.ToScriptString(text);
    return true;
  }
  if (SprTypeOf(value->tag) != kSprTypeObject || !SprValueIsValidRef(value)) return false;
  CScriptObjectProxy object(list.GetObject());
  return TryReadText(object.Object(), name, text);
}

namespace {

int32_t ListCount(const shared::ScriptValue& list) {
  const SprValue* value = SprValueResolve(&list);
  if (SprTypeOf(value->tag) == kSprTypeRecord)
    return static_cast<int32_t>(SprArrayCount(&value->payload));
  CScriptObjectProxy object(list.GetObject());
  // An unreadable count becomes 0, so a loop over such a list does not run.
  return TryReadLong(object.Object(), u"Count").value_or(0);
}

std::u16string ExtensionOf(std::u16string_view path) {
  const size_t dot = path.find_last_of(u'.');
  if (dot == std::u16string_view::npos) return {};
  // A dot before the last separator belongs to a folder. For C:\a.b\file the dot is at 4 and the
  // separator at 6, so the result is empty, while x.tar.gz gives gz.
  const size_t slash = path.find_last_of(u"\\/");
  if (slash != std::u16string_view::npos && slash > dot) return {};
  return std::u16string(path.substr(dot + 1));
}

uint32_t CodeOf(const std::exception_ptr& caught) {
  return static_cast<uint32_t>(ErrorCodeFromException(caught));
}

bool AnyDocumentOpen() {
  CScriptObjectProxy documents(u"Documents");
  return TryReadLong(documents.Object(), u"Count").value_or(0) > 0;
}

// Whether the document was started by messaging in a restricted way: its
// "xbwBAM9Spec" is set and its "xbwBAM9ExecMode" is neither 1 nor 2.
bool IsRestrictedMessagingLaunch(IScriptObject* document) {
  // An unreadable mode counts as 0, so a document with the first member set is restricted unless
  // its mode reads as 1 or 2.
  if (!TryReadBoolean(document, u"xbwBAM9Spec").value_or(false)) return false;
  const int32_t mode = TryReadLong(document, u"xbwBAM9ExecMode").value_or(0);
  return mode != 1 && mode != 2;
}

// The auto macros held back for the length of a scope; scopes nest, and
// the macros come back when the outermost one ends.
class AutoMacroSuppression {
 public:
  // Only the change from 0 to 1 switches the macros off, and only the change back to 0 switches
  // them on. When a load without auto macros also adds a window, the depth goes 1, 2, 1, 0 and the
  // macros stay off throughout. An instance built with false leaves the count alone in both
  // directions.
  explicit AutoMacroSuppression(bool on) : on_(on) {
    if (on_ && Depth()++ == 0) SetAutoMacroSuppressed(true);
  }
  ~AutoMacroSuppression() {
    if (on_ && --Depth() == 0) SetAutoMacroSuppressed(false);
  }
  AutoMacroSuppression(const AutoMacroSuppression&) = delete;
  AutoMacroSuppression& operator=(const AutoMacroSuppression&) = delete;

 private:
  static int& Depth() {
    static int depth = 0;
    return depth;
  }
  bool on_;
};

bool& AddingDocument() {
  static bool adding = false;
  return adding;
}

// Suppresses the auto macros whatever the request says, because this window is only an empty place
// for the file that is loaded next.
void AddDocumentWindow() {
  AutoMacroSuppression suppressed(true);
  AddDocumentWhileFlagged();
}

// Closes the window added for a load that failed, so that no empty window
// stays behind.
void CloseAddedDocument() {
  // Runs inside LoadDocument's catch block. Its own errors are swallowed, so the code of the
  // failed load is the one that reaches the caller.
  try {
    CScriptObjectProxy root(TryGetRootObject());
    TryPutBoolean(root.Object(), u"IsQuitFromUI", true);
    AutoMacroSuppression suppressed(true);
    CScriptObjectProxy document(u"Document");
    if (!document.IsNull()) CallClose(document.Object(), kCloseDiscardingChanges);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

void RecordHistory(IScriptObject* document, const filefront::DocumentRequest& request) {
  // An editor launch is recorded only for a messaging document in mode 2. OpenDocumentByPath
  // clears recordHistory for editor launches, so its requests do not come this far.
  if (request.editorLaunch) {
    if (TryReadBoolean(document, u"xbwBAM9Spec").value_or(false) &&
        TryReadLong(document, u"xbwBAM9ExecMode").value_or(0) == 2) {
      AddRecentFile(document, shared::CScriptString(request.path.c_str()), request.form,
                    request.forced, request.mode);
    }
    return;
  }
  // A remote path is recorded as it was given, without asking the helper for a full name, and
  // always as not forced.
  if (request.remote) {
    AddRecentFile(document, shared::CScriptString(request.path.c_str()), request.form, false,
                  request.mode);
    return;
  }
  // A local file is opened once more in the helper just to learn its full name. If the helper
  // refuses, no entry is made and the load still counts as done.
  uint32_t error = 0;
  IScriptObject* helper = OpenWithHelper(request.path, &error, 0, 0);
  if (!helper) return;
  shared::CScriptString fullName;
  if (TryReadText(helper, u"FullName", fullName))
    AddRecentFile(document, fullName, request.form, request.forced, request.mode);
  CloseAndReleaseHelper(helper);
}

}  // namespace

bool FirstDocumentCreating() { return AddingDocument(); }

void AddDocumentWhileFlagged() {
  // The flag is raised before the call because it is meant to be seen by code that runs during
  // Add. Both ways out of the call lower it, since a flag left up would make later windows look
  // like the one being added.
  AddingDocument() = true;
  CScriptObjectProxy documents(u"Documents");
  try {
    CScriptObjectProxy added(CallAdd(documents.Object(), {}));
  } catch (...) {
    AddingDocument() = false;
    throw;
  }
  AddingDocument() = false;
}

void OpenFirstWindowNormally() {
  if (AnyDocumentOpen()) return;
  CScriptObjectProxy windows(u"Windows");
  TryPutLong(windows.Object(), u"WindowState", 1);
}

// Each doubt about the document speaks against reuse: an unreadable IsEmpty, IsNew or Saved counts
// as false, and so the file gets a window of its own.
bool CanReuseWindow(IScriptObject* documents, IScriptObject* document) {
  if (TryReadLong(documents, u"Count").value_or(0) != 1 || !document) return false;
  if (!TryReadBoolean(document, u"IsEmpty").value_or(false) ||
      !TryReadBoolean(document, u"IsNew").value_or(false) ||
      !TryReadBoolean(document, u"Saved").value_or(false) ||
      TryReadBoolean(document, u"xbwRunEmbedded").value_or(false)) {
    return false;
  }
  if (TryReadBoolean(document, u"xbwBAM").value_or(false) && !IsRestrictedMessagingLaunch(document))
    return false;
  CScriptObjectProxy windows(TryReadObject(document, u"Windows"));
  // With fewer than two windows the answer is yes without looking at window modes. Otherwise a
  // single window in mode 3 is enough to refuse.
  if (TryReadLong(windows.Object(), u"Count").value_or(0) < 2) return true;
  bool referenceEditing = false;
  ForEachItem(windows.Object(), [&](IScriptObject* window) {
    if (TryReadLong(window, u"WindowMode").value_or(0) == 3) referenceEditing = true;
    return true;
  });
  return !referenceEditing;
}


int32_t& PasswordPromptCancelled() {
  static int32_t cancelled = 1;
  return cancelled;
}

void CloseAndReleaseHelper(IScriptObject* helper) {
  // Null is accepted so that callers can clean up without knowing whether the open succeeded.
  if (!helper) return;
  CloseHelperDocument(helper);
  helper->Release();
}

IScriptObject* OpenWithHelper(const std::u16string& path, uint32_t* error, int32_t flags,
                              int32_t remote) {
  // Declared outside the try block so that a helper obtained before a later call throws is still
  // closed below.
  IScriptObject* helper = nullptr;
  try {
    helper = GetDocumentHelper();
    const int32_t result =
        CheckDocumentPath(helper, path.c_str(), remote == 1 ? kRemoteOpenFlags : 0, 1, 1,
                          nullptr, flags, remote);
    for (const HelperMessage& m : kHelperMessages)
      if (m.result == result) *error = m.message;
  } catch (...) {
    *error = CodeOf(std::current_exception());
  }
  // The error value alone decides the outcome, so callers must pass it in as 0. A code left from
  // an earlier step would close a helper that opened well.
  if (*error == 0) return helper;
  CloseAndReleaseHelper(helper);
  return nullptr;
}

int CheckTargetKind(IScriptObject* helper, int kind) {
  if (kind < 1 || kind > static_cast<int>(std::size(kLoadStyles))) return -1;
  const char16_t* loadStyle = kLoadStyles[kind - 1];
  shared::OwnedScriptValue fits;
  TryCallWith(helper, u"CheckTargetFilekind",
              {ScriptArg::InitWideString(loadStyle), ScriptArg::InitWideString(u"Dravik")}, &fits);
  // An empty answer means the call gave no verdict and is not a refusal; only -36 rules the file
  // out altogether.
  if (fits.Type() != shared::ScriptType::Empty && fits.ToLong() == -36) return -2;
  shared::CScriptString style;
  TryReadText(helper, u"Type", style);
  if (kind == kLoadKindNativeReference && !IsOneOf(style.View(), kNativeStyles)) return -1;
  CScriptObjectProxy utility(CreateDocumentUtility());
  shared::OwnedScriptValue list;
  TryCallWith(utility.Object(), u"GetStyleList",
              {ScriptArg::InitLong(2), ScriptArg::InitWideString(loadStyle)}, &list);
  // Without a usable style list there is nothing to compare with, and the file is accepted. The
  // answer -1 at the end thus needs a list that was read and did not contain the style.
  if (!IsUtilityList(list)) return 1;
  const int32_t count = ListCount(list);
  for (int32_t i = 1; i <= count; ++i) {
    // Elements are numbered from 1, and an object list names them by that number, so 12 becomes
    // the text 12. Digits are ASCII, so copying them one by one into 16-bit characters is enough.
    const std::u16string name = [&] {
      const std::string digits = std::to_string(i);
      return std::u16string(digits.begin(), digits.end());
    }();
    shared::CScriptString element;
    if (ReadListMember(list, ScriptArg::InitLong(i), name.c_str(), element) &&
        SameNameIgnoringCase(element.View(), style.View())) {
      return 1;
    }
  }
  return -1;
}

BOOL IsReadOnlyOpen(const std::u16string& path, const std::u16string& style, int32_t strict) {
  try {
    CScriptObjectProxy utility(CreateDocumentUtility());
    shared::OwnedScriptValue suffixes;
    TryCallWith(utility.Object(), u"GetDefaultSuffix",
                {ScriptArg::InitWideString(style.c_str()), ScriptArg::InitLong(2),
                 ScriptArg::InitWideString(kLoadStyles[0])},
                &suffixes);
    shared::CScriptString backup;
    // The length test matters: without it an empty suffix would equal the empty extension of a
    // path that has none, and the file would open read-only.
    if (ReadListMember(suffixes, ScriptArg::InitWideString(u"BACKUPSUFFIX"), u"BACKUPSUFFIX",
                       backup) &&
        backup.Length() != 0 && SameNameIgnoringCase(ExtensionOf(path), backup.View())) {
      return TRUE;
    }
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return FALSE;
  }
  // This style is absent from kWritableStyles, so it must be settled before the list is searched.
  // DravikV3.1 then gives FALSE, DravikV3.0 gives TRUE, and DravikV3.0Template follows strict.
  if (SameNameIgnoringCase(style, kStrictReadOnlyStyle)) return strict != 0;
  return IsOneOf(style, kWritableStyles) ? FALSE : TRUE;
}

int CheckDocumentFile(const std::u16string& path, std::u16string* password, uint32_t* error,
                      int32_t flags, int32_t announceReadOnly, int32_t strict,
                      std::u16string* style) {
  if (password) password->clear();
  IScriptObject* helper = OpenWithHelper(path, error, flags, 0);
  if (!helper) return 0;
  int result = 0;
  try {
    // The kind is checked before the password is asked for, so the user is not prompted for a file
    // that would be refused anyway.
    const int fits = CheckTargetKind(helper, kLoadKindOpen);
    if (fits == -1 || fits == -2) {
      *error = fits == -1 ? kNotOfKindMessage : kNotLoadableMessage;
    } else if (AskDocumentPassword(helper, password, 0) != 0) {
      // The user cancelled the prompt: the open ends without a word.
      PasswordPromptCancelled() = 2;
      *error = 0;
    } else {
      shared::CScriptString type;
      GetTextMember(helper, u"Type", type);
      const std::u16string fileStyle(type.View());
      if (style) *style = fileStyle;
      // Only the second case turns the open into a read-only one. An announced read-only file, or
      // one whose style may be written, answers 1 and leaves the caller's mode alone.
      if (GetBooleanMember(helper, u"ReadOnly")) {
        if (announceReadOnly) {
          ReportError(kReadOnlyAnnouncedMessage, 1, nullptr);
          result = 1;
        } else if (IsReadOnlyOpen(path, fileStyle, strict)) {
          ReportError(kOpenedReadOnlyMessage, 1, nullptr);
          result = 2;
        } else {
          result = 1;
        }
      } else {
        result = 1;
      }
    }
  } catch (...) {
    *error = CodeOf(std::current_exception());
    result = 0;
  }
  // The helper lets go of the file here, before a caller goes on to load the same path into the
  // component.
  CloseAndReleaseHelper(helper);
  return result;
}

// Window, load, captions and history follow in that order, and an error in the load or after it
// ends in one catch block. A remote request in normal mode 4 is changed to mode 1, while another
// mode, such as read-only 3, is kept.
uint32_t LoadDocument(filefront::DocumentRequest& request, bool* loaded) {
  if (loaded) *loaded = false;
  if (GetIsStationaryManager()) {
    // The running manager opens the file itself. The path goes as an
    // argument of its own, never inside a command text, so that no
    // character of it can change what runs.
    // A manager that cannot be started opened nothing.
    return BwCreateProcess(u"Drav", {u"/Exist", request.path}, nullptr) ? 0 : kGeneralMessage;
  }
  CBusyState busy;
  AutoMacroSuppression suppressed(request.noAutoMacros != 0);
  // Remembers whether this call made the window, so that a failed load closes only that one and
  // never a window the user already had.
  bool added = false;
  if (!request.keepWindow) {
    CScriptObjectProxy documents(u"Documents");
    CScriptObjectProxy current(u"Document");
    if (request.newWindow || !CanReuseWindow(documents.Object(), current.Object())) {
      AddDocumentWindow();
      added = true;
    }
  }
  // Not built yet: waits for the main frame's display states; the page
  // layout and single-page view set-ups are not applied to the window.
  if (request.remote && request.mode == kLoadModeNormal) request.mode = kLoadModeRemote;
  uint32_t result = 0;
  try {
    // The current document is looked up again, because adding a window above may have changed
    // which one it is.
    CScriptObjectProxy document(u"Document");
    const ScriptArg password = ScriptArg::InitWideString(request.password.c_str());
    if (request.copy) {
      CallMethodVarArgs(document.Object(), u"LoadCopy",
                        {ScriptArg::InitWideString(request.path.c_str()), password,
                         ScriptArg::InitWideString(kAllPlanes), ScriptArg::InitMissing()});
    } else {
      // A source object, when the request has one, is loaded in place of the path. Unlike
      // LoadCopy, this call also passes on form, forced and mode.
      CallMethodVarArgs(document.Object(), u"Load",
                        {request.source ? ScriptArg::InitObject(request.source)
                                        : ScriptArg::InitWideString(request.path.c_str()),
                         password, ScriptArg::InitWideString(kAllPlanes), ScriptArg::InitMissing(),
                         ScriptArg::InitBool(request.form != 0),
                         ScriptArg::InitBool(request.forced != 0), ScriptArg::InitLong(request.mode)});
    }
    // Set as soon as the component's call has returned, ahead of the captions and the history. It
    // therefore speaks only of the load itself.
    if (loaded) *loaded = true;
    if (!request.copy) {
      RefreshWindowCaptions(document.Object(), false);
      // A click template is filled in by replacing its marked figures.
      if (TryReadBoolean(document.Object(), u"xbwSaveTemplate").value_or(false))
        EnterReplaceEditing(kEnterReplaceEditingCommand);
      // Cleared only after the test above has read it. In the other order a template opened as an
      // ordinary document would never enter replace editing.
      if (request.form == 0) TryPutBoolean(document.Object(), u"xbwSaveTemplate", false);
    }
    if (request.recordHistory) RecordHistory(document.Object(), request);
  } catch (...) {
    result = CodeOf(std::current_exception());
    // A cancel inside the component becomes 0, so the caller reports nothing, but a window added
    // for the load is still closed.
    if (result == kLoadCancelledInComponent) result = 0;
    if (added) CloseAddedDocument();
  }
  return result;
}

uint32_t OpenDocumentByPath(const std::u16string& path, int32_t form, int32_t forced, int32_t mode,
                            int32_t copy, int32_t noAutoMacros, int32_t keepWindow,
                            int32_t editorLaunch, int32_t fromHistory) {
  filefront::DocumentRequest request(filefront::DocumentRequest::kOpen);
  OpenFirstWindowNormally();
  uint32_t result = 0;
  int32_t buttons = kFailureButtons;
  // Set only on the remote road and held until the load is over. The early return below lies on
  // the local road, where this is still null and nothing needs releasing.
  IScriptObject* remoteHelper = nullptr;
  std::u16string style;
  try {
    CScriptObjectProxy utility(CreateDocumentUtility());
    shared::OwnedScriptValue pathType;
    const int called = TryCallWith(utility.Object(), u"CheckPathType",
                                   {ScriptArg::InitWideString(path.c_str())}, &pathType);
    // A utility that cannot be made checks nothing, as in the close
    // question: the path is taken as a local one and the file checks below
    // still run. Only an error the check raised ends the open.
    if (called != kCallDone && called != shared::kCallNoMember) {
      result = static_cast<uint32_t>(called);
    } else if (called == kCallDone && pathType.ToLong() == kRemotePathType) {
      remoteHelper = OpenWithHelper(path, &result, 0, 1);
      // The helper's result -99 yields 0x02030A24, which is replaced by 0x02030A26, the message
      // that result -111 gives directly.
      if (result == kRemoteNotFoundMessage) result = kRemoteNotReachedMessage;
      request.remote = 1;
      forced = 0;
    } else {
      // Here forced serves as announceReadOnly and form as strict. A forced open of a read-only
      // file is thus announced and keeps its mode, and DravikV3.0Template is held read-only only
      // when form is set.
      const int checked =
          CheckDocumentFile(path, &request.password, &result, 0, forced, form, &style);
      PasswordPromptCancelled() = 1;
      // A refusal without a message is a cancelled password prompt: the
      // open ends without a word.
      if (checked == 0 && result == 0) return 0;
      if (checked == 0) {
        if (result == kNotOfKindMessage) buttons = kNotOfKindButtons;
      } else if (checked == 2) {
        mode = kLoadModeReadOnly;
      }
    }
    if (result == 0) {
      // A remote file never gets a style here, as CheckDocumentFile was not run for it, so form
      // stays as the caller gave it.
      if (editorLaunch) {
        CScriptObjectProxy document(u"Document");
        if (!IsRestrictedMessagingLaunch(document.Object()) &&
            IsOneOf(style, kEditorFormStyles)) {
          form = 1;
        }
      }
      request.path = path;
      request.form = form;
      request.forced = forced;
      request.mode = mode;
      request.copy = copy;
      request.noAutoMacros = noAutoMacros;
      request.keepWindow = keepWindow;
      request.editorLaunch = editorLaunch;
      // A start that prints its files, and a figure editor's, keep the
      // history as it is.
      request.recordHistory = GetStartOption(kOptionPrint, 0) != 0 || editorLaunch ? 0 : 1;
      result = LoadDocument(request);
    }
  } catch (...) {
    result = CodeOf(std::current_exception());
  }
  CloseAndReleaseHelper(remoteHelper);
  if (result != 0) {
    bool asked = false;
    // Three failures of a history entry are put as a question instead of a report. A file that
    // gives 0x02030A1E asks kHistoryMissingQuestion, and answer 5 drops the path from the history.
    // Other codes leave asked false and are reported as usual below.
    if (fromHistory) {
      uint32_t question = 0;
      if (result == 0x02030D43) question = kHistoryLockedQuestion;
      if (result == 0x02030A1E) question = kHistoryMissingQuestion;
      if (result == 0x02030A20) question = kHistoryRefusedQuestion;
      if (question != 0) {
        asked = true;
        if (ReportError(question, 1, nullptr) == kRemoveAnswer) RemoveFromFileHistory(path);
      }
    }
    // Document is requested only when one is open. With no document the failure is reported; a
    // document whose xdeVizarud9Exec is set silences both the report and the dial-up prompt.
    CScriptObjectProxy document(AnyDocumentOpen() ? TryGetGlobalObject(u"Document") : nullptr);
    if (document.IsNull() || !TryReadBoolean(document.Object(), u"xdeVizarud9Exec").value_or(false)) {
      if (!asked) ReportError(result, buttons, nullptr);
      if (request.remote) DialupDisconnectPrompt(0, 1, 0);
    }
  } else if (request.remote) {
    DialupDisconnectPrompt(0, 1, 0);
  }
  return result;
}

int RunOpenCommand(uint32_t command) {
  OpenFirstWindowNormally();
  CDocumentOpenDialog dialog(kOpenCommandOptionFlag, command);
  const int answer = RunDialogById(kDocumentOpenDialogId, &dialog, nullptr);
  const bool cancelled = answer == IDCANCEL;
  // The document is loaded (or not): the choice has nothing left to hold.
  dialog.ReleaseOpenResult(true);
  // A cancelled dialog passes occasion 2, which a ticked do-not-show-again box does not hold back;
  // a finished one passes 0, which it does. Neither is forced, so the stored setting can still
  // suppress the prompt.
  if (dialog.ReadRemoteFile()) DialupDisconnectPrompt(cancelled ? 2 : 0, 1, 0);
  return cancelled ? shared::kCommandCancelled : shared::kCommandDone;
}

}  // namespace core
