/*
 * Turns a list of dropped files into opened documents or inserted objects. Both drop handlers
 * first ask AcceptDrop, then take the paths one by one through DroppedPath and hand each to
 * OpenDroppedFile, which returns a result code and leaves the reporting of a failed drop to its
 * caller. The handlers differ in what they do with that code: the frame drop reports and goes on,
 * while the window drop may insert the file or ask. One table ties the helper's messages to the
 * result codes and is read in both directions.
 */
#include "DroppedFiles.h"

#include <exception>
#include <iterator>
#include <optional>

#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "../app/InplaceServer.h"
#include "../commands/DocumentCommands.h"
#include "../commands/OleObjectCommands.h"
#include "../maclib/DocumentHelper.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentOpenPath.h"
#include "shared/ScriptValue.h"

namespace core {

namespace {

// The helper's refusals as drop results, and back to the message a failed
// drop shows.
struct DropFailure {
  uint32_t message;
  int result;
};
// Each message and each result stands here once, so the table works both ways: 0x02030A21 becomes
// kDropFileLocked in ResultOfMessage, and ReportDropFailure finds the same message again from that
// result. A new row needs a result no other row uses.
constexpr DropFailure kDropFailures[] = {
    {0x0104000A, kDropDriveNotReady}, {0x02030A1E, kDropFileMissing},
    {0x02030A1F, kDropPathMissing},   {0x02030A20, kDropAccessRefused},
    {0x02030A21, kDropFileLocked},    {0x02030A22, kDropFileDamaged},
    {0x02030A24, kDropRemoteNotFound}, {kNotLoadableMessage, kDropNotLoadable},
};

constexpr int32_t kDropFailureButtons = 1;
constexpr int32_t kDropNotOfKindButtons = 2;
// The answer to the continue question that ends a window drop.
constexpr int kDropStopAnswer = 4;
constexpr double kDropPointScale = 0.01;
constexpr int32_t kDropWindowState = 1;

int ResultOfMessage(uint32_t message) {
  // Tested apart because this message has no row in the table; its result, kDropNotOurs, is
  // positive, unlike the failures.
  if (message == kNotOfKindMessage) return kDropNotOurs;
  for (const DropFailure& f : kDropFailures)
    if (f.message == message) return f.result;
  return kDropFailed;
}

void ReportDropFailure(int result) {
  for (const DropFailure& f : kDropFailures) {
    if (f.result == result) {
      ReportError(f.message, kDropFailureButtons, nullptr);
      return;
    }
  }
  // The frame drop gets here with kDropNotOurs and kDropFailed, which have no row. The window drop
  // handles both before it calls this.
  ReportError(kNotOfKindMessage, kDropNotOfKindButtons, nullptr);
}

// Item i of a dropped list as a path; false for an item that is no text or
// an empty one.
bool DroppedPath(IScriptObject* files, int32_t i, std::u16string& path) {
  shared::OwnedScriptValue item;
  const shared::ScriptArg index = shared::ScriptArg::InitLong(i);
  const shared::ScriptArg* args[] = {&index};
  if (TryCallMethodByName(files, u"Item", &item, 1, args) != kCallDone) return false;
  // The type is tested before the conversion, so a number or an object in the list is refused and
  // not turned into text.
  if (item.Type() != shared::ScriptType::String) return false;
  shared::CScriptString text;
  item.ToScriptString(text);
  path.assign(text.View());
  return !path.empty();
}

// Makes the application active and answers whether a drop may go on: an
// outside tool's document (a figure editor's run) takes no dropped files.
bool AcceptDrop() {
  CScriptObjectProxy root(TryGetRootObject());
  TryPutBoolean(root.Object(), u"Active", true);
  // The document is asked for only when one is open; without one, or when the property cannot be
  // read, the drop is accepted.
  CScriptObjectProxy document(OpenDocumentCount() > 0 ? TryGetGlobalObject(u"Document") : nullptr);
  if (!TryReadBoolean(document.Object(), u"xbwBAM").value_or(false)) return true;
  ReportError(kFigureEditorDropMessage, kDropFailureButtons, nullptr);
  return false;
}

// Whether the file goes into a new window: always for the frame, for a
// window unless its document could take it (LoadDocument's rule); nullopt
// when the window's document cannot be read.
std::optional<bool> NeedsNewWindow(int32_t windowDrop, IScriptObject* targetWindow) {
  // The frame drop passes 0 and a null window, so this test must come before targetWindow is read.
  if (!windowDrop || OpenDocumentCount() == 0) return true;
  CScriptObjectProxy target(TryReadObject(targetWindow, u"Parent"));
  if (target.IsNull()) return std::nullopt;
  CScriptObjectProxy documents(u"Documents");
  return !CanReuseWindow(documents.Object(), target.Object());
}

}  // namespace

// The helper stays open while the kind, the read-only state and the password are checked, so each
// return before the load has to release it. A new early return in between must do the same.
int OpenDroppedFile(const std::u16string& path, int32_t windowDrop, IScriptObject* targetWindow) {
  OpenFirstWindowNormally();
  uint32_t error = 0;
  IScriptObject* helper = OpenWithHelper(path, &error, 0, 0);
  if (helper) {
    // The two refusals are written as messages so that they take the same way out as the helper's
    // own errors: -2 becomes kNotLoadableMessage and then kDropNotLoadable, -1 becomes
    // kNotOfKindMessage and then kDropNotOurs.
    const int fits = CheckTargetKind(helper, kLoadKindOpen);
    if (fits == -1) error = kNotOfKindMessage;
    if (fits == -2) error = kNotLoadableMessage;
  }
  // A null helper without an error code also counts as a failure and gives kDropFailed.
  if (error != 0 || !helper) {
    CloseAndReleaseHelper(helper);
    return error != 0 ? ResultOfMessage(error) : kDropFailed;
  }
  filefront::DocumentRequest request(filefront::DocumentRequest::kOpen);
  try {
    shared::CScriptString style;
    if (!TryReadText(helper, u"Type", style)) {
      CloseAndReleaseHelper(helper);
      return kDropFailed;
    }
    request.mode = kLoadModeNormal;
    // Read-only is not a refusal: the user is told, and the drop goes on with the other load mode.
    if (IsReadOnlyOpen(path, std::u16string(style.View()), 0)) {
      ReportError(kOpenedReadOnlyMessage, kDropFailureButtons, nullptr);
      request.mode = kLoadModeReadOnly;
    }
    const std::optional<bool> newWindow = NeedsNewWindow(windowDrop, targetWindow);
    if (!newWindow) {
      CloseAndReleaseHelper(helper);
      return kDropFailed;
    }
    // Not built yet: waits for the main frame's display states; the page
    // layout set-up of display state 2 is not put on the current window.
    request.newWindow = *newWindow ? 1 : 0;
    request.keepWindow = *newWindow ? 0 : 1;
    if (AskDocumentPassword(helper, &request.password, 0) != 0) {
      CloseAndReleaseHelper(helper);
      return kDropPasswordCancelled;
    }
  } catch (...) {
    // An exception from any of the checks ends as a plain kDropFailed; without this handler the
    // helper would stay open.
    ErrorCodeFromException(std::current_exception());
    CloseAndReleaseHelper(helper);
    return kDropFailed;
  }
  CloseAndReleaseHelper(helper);
  // From here on the helper is gone, and the request carries everything the load needs: path,
  // mode, password and window choice.
  request.path = path;
  request.recordHistory = 1;
  if (LoadDocument(request) != 0) return kDropFailed;
  return kDropOpened;
}

void OnFrameDropFiles(IScriptObject* files) {
  if (!AcceptDrop()) return;
  const int32_t count = TryReadLong(files, u"Count").value_or(0);
  for (int32_t i = 1; i <= count; ++i) {
    std::u16string path;
    if (!DroppedPath(files, i, path)) continue;
    int result = kDropFailed;
    {
      CScriptObjectProxy windows(u"Windows");
      // Read before the file is opened, since this value is put back afterwards. If it cannot be
      // read, nothing is put back.
      const std::optional<int32_t> state = TryReadLong(windows.Object(), u"WindowState");
      // The count is taken anew for each file. With state 2 and no document, the first file opens
      // in state 1 and 2 is put back; for the second file a document is open, so the state is left
      // alone.
      if (OpenDocumentCount() == 0) TryPutLong(windows.Object(), u"WindowState", kDropWindowState);
      result = OpenDroppedFile(path, 0, nullptr);
      if (state) TryPutLong(windows.Object(), u"WindowState", *state);
    }
    if (result == kDropOpened) continue;
    if (result == kDropPasswordCancelled) return;
    ReportDropFailure(result);
  }
}

// The current window is read once, before the loop, so every file of the drop is tested against
// the same window even after an earlier file has opened another one.
void OnDropFiles(IScriptObject* source, IScriptObject* files, int32_t count, int32_t x,
                 int32_t y) {
  if (!AcceptDrop()) return;
  CScriptObjectProxy windows(TryReadObject(source, u"Windows"));
  CScriptObjectProxy window(TryReadObject(windows.Object(), u"Current"));
  // Hundredths to units: x = 1250 gives 12.5.
  const double atX = x * kDropPointScale;
  const double atY = y * kDropPointScale;
  if (IsInplaceServer()) {
    std::u16string path;
    if (DroppedPath(files, 1, path)) InsertPictureFromFile(atX, atY, path.c_str());
    return;
  }
  bool opened = false;
  for (int32_t i = 1; i <= count; ++i) {
    std::u16string path;
    if (!DroppedPath(files, i, path)) continue;
    const int result = OpenDroppedFile(path, 1, window.Object());
    if (result == kDropOpened) {
      opened = true;
      continue;
    }
    // The file is no document that can be opened. If it comes first, it is inserted and the rest
    // of the list is not tried; if it follows an opened document, it is only reported and the loop
    // goes on.
    if (result == kDropNotOurs || result == kDropNotLoadable || result == kDropFailed) {
      if (opened) {
        ReportError(kNotOfKindMessage, kDropNotOfKindButtons, nullptr);
        continue;
      }
      InsertPictureFromFile(atX, atY, path.c_str());
      return;
    }
    if (result == kDropPasswordCancelled) return;
    // Only failures with a row in the table are left here. The last file gets its own message,
    // because there is nothing left to go on with.
    if (i == count) {
      ReportDropFailure(result);
      return;
    }
    if (ReportError(kNotOfKindMessage, kDropFailureButtons, nullptr) == kDropStopAnswer) return;
  }
}

}  // namespace core
