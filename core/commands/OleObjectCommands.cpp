/*
 * Inserts, converts and activates OLE objects in the drawing document, resets their proportions
 * and edits their links. OleObjectCommand tries the fixed command numbers, then the verb range,
 * then the table of sibling classes. The insert and convert paths show a dialog and act after OK,
 * through short-lived proxies for the collection and the selected object. A conversion works on an
 * edit item inside a document backup, so that a failure can be taken back. The functions at the
 * end, for the selection, the page, the ProgID and direct insertion, also serve other commands.
 */
#include "OleObjectCommands.h"

#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuidanceSuspendScope.h"
#include "../app/StatusElements.h"
#include "../dialogs/InsertObjectDialog.h"
#include "../dialogs/ObjectFrameDialog.h"
#include "../filefront/ConvertDialog.h"
#include "../filefront/FileFrontEnd.h"
#include "../filefront/LinksDialog.h"
#include "../filefront/ole/OleUIItems.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/SelectionProxies.h"
#include "DocumentCommands.h"
#include "bwmisc32/MiscString.h"
#include "shared/CommandTableEntry.h"
#include "win/Registry.h"

namespace core {

namespace olecommands {
namespace {

using shared::ScriptArg;

constexpr uint32_t kObjectFrameCommand = 85;
constexpr uint32_t kInsertObjectCommand = 36;
constexpr uint32_t kConvertObjectCommand = 37;
constexpr uint32_t kDefaultVerbCommand = 38;
constexpr uint32_t kFirstVerbCommand = 234;
constexpr uint32_t kLastVerbCommand = 249;
constexpr uint32_t kDefaultRatioCommand = 1793;

// The component method that brings the document up to date after the
// standard insert-object dialog or the links dialog changed its objects.
constexpr int32_t kInsertObjectDoneMethod = 10004;
// Element kinds whose selection has its ratio reset by the component's
// own methods, and those methods in the order they run.
constexpr int16_t kRatioElementKinds[] = {40, 38};
constexpr int32_t kRatioMethods[] = {6094, 6097, 6095};

// Ties a command number to the class it inserts. OleObjectCommand searches the table last, so a
// number already taken by a fixed command or the verb range would not be found here.
struct SiblingClass {
  uint32_t command;
  const char16_t* progId;
};
constexpr SiblingClass kSiblingClasses[] = {
    {2713, u"KRX.Document.1"}, {2714, u"BXW.Document"},    {2715, u"PMR.WorkSheet"},
    {2716, u"BWOrnat.Art"},    {2717, u"ZADA.Document.3"}, {3336, u"BWKALO.Document"},
};

const ScriptArg& Missing() { return shared::GetMissingArg(); }

ScriptArg TextArg(const std::u16string& text) { return ScriptArg::InitWideString(text.c_str()); }

int InsertFromObjectFrameDialog() {
  const COLEObjectsProxy oleObjects;
  CObjectFrameDialog dialog;
  // Read before the dialog opens, so the object goes to the page shown when the command began.
  const int32_t page = GetCurrentPageNumber();
  if (RunDialogById(kObjectFrameDialogId, &dialog, nullptr) != IDOK) {
    return shared::kCommandCancelled;
  }
  const CGuidanceSuspendScope suspend(1);
  const CBusyState busy;
  // Cleared after OK, so a cancelled dialog leaves the selection as it was.
  ClearSelection();
  // The two ways differ in more than the source: a file may be linked, while an object made from a
  // ProgID has no link choice.
  IScriptObject* made =
      dialog.m_fromFile ? oleObjects.AddFromFile(page, Missing(), Missing(), Missing(), Missing(),
                                                 dialog.m_filePath.c_str(), dialog.m_link,
                                                 dialog.m_displayAsIcon, dialog.m_iconFile.c_str(),
                                                 dialog.m_iconIndex, dialog.m_iconLabel.c_str())
                        : oleObjects.Add(page, Missing(), Missing(), Missing(), Missing(),
                                         dialog.m_progId.c_str(), dialog.m_displayAsIcon,
                                         dialog.m_iconFile.c_str(), dialog.m_iconIndex,
                                         TextArg(dialog.m_iconLabel));
  const CScriptObjectProxy object(made);
  if (object.IsNull()) ReportError(kNoObjectMadeMessage, 1, nullptr);
  return shared::kCommandDone;
}

int InsertFromInsertObjectDialog() {
  const CScriptObjectProxy oleObjects(GetObjectByPath(u"Document.OLEObjects"));
  if (oleObjects.IsNull()) return shared::kCommandCancelled;
  // The dialog is given the collection itself, so nothing is added here after OK; the component is
  // just told to bring the document up to date.
  CInsertObjectDialog dialog(oleObjects.Object(), kOwnDocumentProgID);
  if (dialog.DoModal() != IDOK) return shared::kCommandCancelled;
  ExecuteCommandNumber(kInsertObjectDoneMethod);
  return shared::kCommandDone;
}

int InsertSiblingObject(const char16_t* progId) {
  // Asked before the insertion, so that an unregistered class gets a message of its own and the
  // collection is not called.
  if (!IsProgIDRegistered(progId)) {
    ReportError(kClassNotRegisteredMessage, 1, nullptr);
    return shared::kCommandCancelled;
  }
  InsertObjectByProgID(progId);
  return shared::kCommandDone;
}

std::u16string TextOf(const shared::CScriptString& text) { return std::u16string(text.View()); }

void CallWith(IScriptObject* object, const char16_t* method,
              std::initializer_list<ScriptArg> args) {
  std::vector<const ScriptArg*> pointers;
  // The loop variable must be a reference: the pointers have to point into the list, which lives
  // until the call ends, and not at a copy that ends with each turn.
  for (const ScriptArg& arg : args) pointers.push_back(&arg);
  shared::OwnedScriptValue ignored;
  CallMethodByName(object, method, &ignored, static_cast<uint32_t>(pointers.size()),
                   pointers.data());
}

// Applies the convert dialog's choice to the edit item inside a document
// backup: a failure on the way puts the document back as it was before
// the backup and travels on.
void ApplyConversion(const COLEObjectProxy& item, const CBxConvertDialog& dialog,
                     const std::u16string& oldProgId) {
  const CDocumentProxy document;
  const CGuidanceSuspendScope suspend(1);
  const CBusyState busy;
  // Started outside the try block, so that the recovery below is run for a backup that was
  // started.
  document.xbwBackupStart(0);
  try {
    // A chosen class without a ProgID leaves the object's own.
    std::u16string chosen = oldProgId;
    dialog.GetChosenProgId(&chosen);
    const ConvertAction action = dialog.GetResultKind();
    // Compared without regard to case and character width, so a ProgID that differs from the old
    // one just in case counts as the same class and is not converted.
    const bool changed =
        MiscStrCmpW(chosen.c_str(), oldProgId.c_str(), MISC_CMP_FOLD_CASE_WIDTH) != 0;
    // The chosen action is split into two independent flags. ActivateAsIcon with a new class, for
    // example, calls "ActivateAs" and then "DisplayAsIcon" with true; an action that sets neither
    // flag calls "Convert" and then "DisplayAsIcon" with false.
    const bool activate =
        action == ConvertAction::ActivateAs || action == ConvertAction::ActivateAsIcon;
    const bool asIcon =
        action == ConvertAction::ConvertAsIcon || action == ConvertAction::ActivateAsIcon;
    if (changed) {
      CallWith(item.Object(), activate ? u"ActivateAs" : u"Convert", {TextArg(chosen)});
    }
    if (asIcon) {
      CallWith(
          item.Object(), u"DisplayAsIcon",
          {ScriptArg::InitBool(true), TextArg(dialog.GetResultIconFile()),
           ScriptArg::InitLong(dialog.GetResultIconIndex()), TextArg(dialog.GetResultLabel())});
    } else {
      // Also called when the class is unchanged, which is how an object shown as an icon goes back
      // to showing its content.
      CallWith(item.Object(), u"DisplayAsIcon", {ScriptArg::InitBool(false)});
    }
    // Updates the object before the backup is finalized, so that a failed update is still
    // recovered.
    item.xbwUpdateOnEdit(0);
    document.xbwBackupFinalize();
  } catch (...) {
    document.xbwBackupRecover();
    throw;
  }
}

// 1 when converted; 2 when the user cancelled.
int ConvertSelectedObject(const COLEObjectProxy& item) {
  shared::CScriptString progId = item.GetProgID();
  const std::u16string oldProgId = TextOf(progId);
  // The dialog reads the object through an item of its own reference.
  item.Object()->AddRef();
  // Declared before the dialog, which holds its address and so has to be destroyed first.
  CBxOCXUIItem uiItem(item.Object(), nullptr);
  CBxConvertDialog dialog(&uiItem);
  if (dialog.DoModal() != IDOK) return shared::kCommandCancelled;
  ApplyConversion(item, dialog, oldProgId);
  return shared::kCommandDone;
}

int ConvertObject() {
  const COLEObjectsProxy oleObjects;
  const COLEObjectProxy selected(oleObjects.GetSelectedOLEObject());
  if (selected.IsNull()) return shared::kCommandCancelled;
  const COLEObjectProxy item(selected.xbwCreateEditItem());
  if (item.IsNull()) return shared::kCommandCancelled;
  try {
    // A finished conversion returns here without the release call, after ApplyConversion has run
    // xbwUpdateOnEdit on the item. A cancelled dialog and an exception both lead to
    // xbwReleaseEditItem.
    if (ConvertSelectedObject(item) == shared::kCommandDone) return shared::kCommandDone;
  } catch (...) {
    selected.xbwReleaseEditItem();
    throw;
  }
  selected.xbwReleaseEditItem();
  return shared::kCommandCancelled;
}

int RunDefaultVerb() {
  const COLEObjectsProxy oleObjects;
  const COLEObjectProxy selected(oleObjects.GetSelectedOLEObject());
  shared::OwnedScriptValue verbs;
  selected.GetVerbs(verbs);
  shared::OwnedScriptValue ignored;
  selected.DoVerb(ignored, Missing());
  return shared::kCommandDone;
}

// With nothing selected this does nothing and says nothing; the command is answered as done either
// way.
void DoVerbOnSelectedObject(int32_t verb) {
  const COLEObjectsProxy oleObjects;
  const COLEObjectProxy selected(oleObjects.GetSelectedOLEObject());
  if (selected.IsNull()) return;
  shared::OwnedScriptValue ignored;
  selected.DoVerb(ignored, ScriptArg::InitLong(verb));
}

// True means failed and already reported, so a caller has just to return.
bool ReportedFailure(int code) {
  if (code == kCallDone) return false;
  ReportError(static_cast<uint32_t>(code), 1, nullptr);
  return true;
}

// Tries the selected element kinds first, 40 before 38. The first match runs the three component
// methods once and ends the command; without a match the selected OLE object is reset by name and
// the document redrawn.
int ResetAspectRatio() {
  {
    const CRangeProxy range;
    for (const int16_t kind : kRatioElementKinds) {
      if (range.IsSelectedElement(kind) != 1) continue;
      for (const int32_t method : kRatioMethods) ExecuteCommandNumber(method);
      return shared::kCommandDone;
    }
  }
  const COLEObjectsProxy oleObjects;
  const COLEObjectProxy selected(oleObjects.GetSelectedOLEObject());
  if (selected.IsNull()) return shared::kCommandCancelled;
  shared::OwnedScriptValue ignored;
  if (ReportedFailure(TryCallMethodByName(selected.Object(), u"SetDefaultRatio", &ignored))) {
    return shared::kCommandCancelled;
  }
  const CDocumentProxy document;
  // A failed redraw is reported and answered as cancelled, although the ratio has been reset by
  // then.
  if (ReportedFailure(TryCallMethodByName(document.Object(), u"Redraw", &ignored))) {
    return shared::kCommandCancelled;
  }
  return shared::kCommandDone;
}

}  // namespace
}  // namespace olecommands

using namespace olecommands;

int OleObjectCommand(uint32_t command) {
  switch (command) {
    case kObjectFrameCommand:
      return InsertFromObjectFrameDialog();
    case kInsertObjectCommand:
      return InsertFromInsertObjectDialog();
    case kConvertObjectCommand:
      return ConvertObject();
    case kDefaultVerbCommand:
      return RunDefaultVerb();
    case kDefaultRatioCommand:
      return ResetAspectRatio();
    default:
      break;
  }
  if (command >= kFirstVerbCommand && command <= kLastVerbCommand) {
    // Verbs count from 1: command 234 runs verb 1 and command 249 verb 16.
    DoVerbOnSelectedObject(static_cast<int32_t>(command - kFirstVerbCommand + 1));
    return shared::kCommandDone;
  }
  for (const SiblingClass& sibling : kSiblingClasses) {
    if (sibling.command == command) return InsertSiblingObject(sibling.progId);
  }
  return shared::kCommandCancelled;
}

int EditLinks() {
  CScriptObjectProxy oleObjects(GetObjectByPath(u"Document.OLEObjects"));
  if (oleObjects.IsNull()) return shared::kCommandCancelled;
  IScriptObject* collection = oleObjects.Object();
  // Gives the list a reference of its own beside the one held by oleObjects, because the list lets
  // the collection go when it ends.
  collection->AddRef();
  // The dialog goes before the list, which lets the items and the
  // collection go.
  CBxOCXUIItemList items(collection);
  {
    CBxLinksDialog dialog(&items, kOwnDocumentProgID);
    // A cancelled dialog returns before the update method is run.
    if (dialog.DoModal() != IDOK) return shared::kCommandCancelled;
  }
  ExecuteCommandNumber(kInsertObjectDoneMethod);
  return shared::kCommandDone;
}

void ClearSelection() {
  const CRangeProxy range;
  range.ClearSelect();
}

int32_t GetCurrentPageNumber() {
  try {
    const CPaneProxy pane;
    shared::OwnedScriptValue page;
    pane.GetViewPage(page);
    return page.ToLong();
  } catch (...) {
    // The failure is cleared because it is dealt with here: callers get page 1 and need no error
    // path.
    ClearProxyFailure();
    return 1;
  }
}

BOOL SelectedObjectHasProgID(const char16_t* progId) {
  const COLEObjectsProxy oleObjects;
  const COLEObjectProxy selected(oleObjects.GetSelectedOLEObject());
  if (selected.IsNull()) return FALSE;
  const shared::CScriptString own = selected.GetProgID();
  // An exact comparison in which case counts, unlike the folded one in ApplyConversion. The string
  // is kept in own because the view refers to it.
  return own.View() == std::u16string_view(progId) ? TRUE : FALSE;
}

void InsertObjectByProgID(const char16_t* progId) {
  const COLEObjectsProxy oleObjects;
  // The proxy takes the returned object and lets it go at the end. The object is neither shown as
  // an icon nor given an icon file or label.
  const CScriptObjectProxy made(oleObjects.Add(GetCurrentPageNumber(), Missing(), Missing(),
                                               Missing(), Missing(), progId, false, u"", 0,
                                               Missing()));
}

BOOL IsProgIDRegistered(const char16_t* progId) {
  HKEY key = nullptr;
  // Any failure to open the key counts as not registered. Success shows that the ProgID has a key,
  // not that its server can be started.
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, progId, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  RegCloseKey(key);
  return TRUE;
}

// Answers 1 or 0, not the command results used above. Exceptions do not reach the caller: they are
// turned into an error code and reported. The selection is cleared first and stays cleared when
// the insertion fails.
int InsertPictureFromFile(double x, double y, const char16_t* file) {
  try {
    ClearSelection();
    const COLEObjectsProxy oleObjects;
    const CScriptObjectProxy made(oleObjects.AddFromFile(
        GetCurrentPageNumber(), ScriptArg::InitDouble(x), ScriptArg::InitDouble(y), Missing(),
        Missing(), file, false, false, u"", 0, u""));
    if (made.IsNull()) {
      ReportError(kNoObjectMadeMessage, 1, nullptr);
      return 0;
    }
    return 1;
  } catch (...) {
    ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                nullptr);
    return 0;
  }
}

}  // namespace core
