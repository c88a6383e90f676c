/*
 * Keeps the four macro assignment texts in a process-wide cache over the system record, and takes
 * the macro side down when the application unloads. GetMacroAssignments fills the cache at first
 * use, SetMacroAssignments changes only the cache, and SaveMacroAssignments writes it out and
 * drops it. GetSystemMacroFilePath settles a default path and stores it at once.
 * UnloadMacroHosting does its work a single time, saving settings before it releases the objects
 * and collections.
 */
#include "SystemMacroStore.h"

#include <memory>
#include <string>

#include "../commands/CommandLayer.h"
#include "../commands/PaletteRoutines.h"
#include "../commondialogs/ColorPaletteStore.h"
#include "../commondialogs/InternetSettingsLibrary.h"
#include "../filefront/DialupPrompt.h"
#include "../maclib/SetupFolders.h"
#include "../maclib/SystemServices.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/ProcessHandles.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ComponentSettings.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "ObjectAccessors.h"
#include "RunTimeCollections.h"
#include "StartContext.h"
#include "SystemHelpers.h"

namespace core {

namespace {

using shared::ScriptArg;

// Null means the record has not been read, or was saved since; an existing cache is taken as
// complete.
std::unique_ptr<MacroAssignments> cache;
// Set by UnloadMacroHosting and not set back afterwards.
bool terminating = false;

struct AssignmentMember {
  const char16_t* name;
  shared::CScriptString MacroAssignments::*text;
};
// The members in the order the record is written.
constexpr AssignmentMember kWriteOrder[] = {
    {u"Key", &MacroAssignments::key},
    {u"Menu", &MacroAssignments::menu},
    {u"ToolBox", &MacroAssignments::toolBox},
    {u"SystemMacro", &MacroAssignments::systemMacro},
};

// The text of a record member; the empty text when it cannot be read.
shared::CScriptString MemberText(const shared::ScriptValue& record, const char16_t* name) {
  const ScriptArg key = ScriptArg::InitWideString(name);
  const ScriptArg* keys[] = {&key};
  shared::OwnedScriptValue value;
  shared::CScriptString text;
  if (TryGetRecordMember(record, &value, 1, keys) == shared::kRecordRead) {
    try {
      value.ToScriptString(text);
    } catch (...) {
      ErrorCodeFromException(std::current_exception());
    }
  }
  return text;
}

void SetMemberText(shared::ScriptValue& record, const char16_t* name,
                   const shared::CScriptString& text) {
  const ScriptArg key = ScriptArg::InitWideString(name);
  const ScriptArg* keys[] = {&key};
  TrySetRecordMember(&record, ScriptArg::InitWideString(text.Text()), 1, keys);
}

MacroAssignments& Cache() {
  if (!cache) cache = std::make_unique<MacroAssignments>();
  return *cache;
}

// A setting that cannot be read counts as 0, which selects the stock file in
// GetSystemMacroFilePath.
int32_t FileGroupSelection() {
  try {
    return ReadCommonSetting(kFileGroupSelectionPath, kFileGroupSelectionValue);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return 0;
  }
}

void RemoveAllTimers() {
  CScriptObjectProxy timers(TryGetGlobalObject(u"Timers"));
  const int32_t count = TryReadLong(timers.Object(), u"Count").value_or(0);
  // Goes from the last to the first, so that a removal cannot shift timers still to come: with
  // three, removing 1 first would leave no item 3.
  for (int32_t i = count; i >= 1; --i) {
    TryCallWith(timers.Object(), u"Remove", {ScriptArg::InitLong(i)});
  }
}

// "Delete" of the "Macros" of each object that owns macros.
void DeleteMacroCollections() {
  for (const char16_t* path :
       {u"Windows", u"Documents", u"Application.MenuBars", u"Application.ToolBars"}) {
    CScriptObjectProxy owner(GetObjectByPath(path));
    CScriptObjectProxy macros(owner.GetObjectProperty(u"Macros"));
    TryCallWith(macros.Object(), u"Delete", {});
  }
}

}  // namespace

// Hands out a copy; changes reach the cache only through SetMacroAssignments.
MacroAssignments GetMacroAssignments() {
  if (!cache) {
    MacroAssignments& made = Cache();
    shared::OwnedScriptValue record;
    ReadSystemRecord(kMacroFileRecord, record);
    made.menu = MemberText(record, u"Menu");
    made.key = MemberText(record, u"Key");
    made.toolBox = MemberText(record, u"ToolBox");
    made.systemMacro = MemberText(record, u"SystemMacro");
  }
  return *cache;
}

// Replaces all four texts, so start from GetMacroAssignments to change one. Called before any
// read, it creates the cache, and the stored record is then not consulted.
void SetMacroAssignments(const MacroAssignments& assignments) { Cache() = assignments; }

void GetSystemMacroFilePath(shared::CScriptString& path) {
  MacroAssignments assignments = GetMacroAssignments();
  if (assignments.systemMacro.Length() != 0) {
    path = assignments.systemMacro;
    return;
  }
  const bool macroGroup = FileGroupSelection() != 0;
  shared::CScriptString folder;
  GetInstallFolderPath(
      shared::CScriptString(macroGroup ? kMacroFileFolderValue : kCommonProfileFolderValue),
      folder);
  // The two parts are joined as they are, with no separator added.
  const std::u16string full =
      std::u16string(folder.View()) + (macroGroup ? kSampleSystemMacroFile : kStockSystemMacroFile);
  assignments.systemMacro = shared::CScriptString(full.c_str());
  SetMacroAssignments(assignments);
  shared::OwnedScriptValue record;
  // The stored record is read afresh and only this member changed, so unsaved changes to the other
  // cached texts are not written along with it.
  ReadSystemRecord(kMacroFileRecord, record);
  SetMemberText(record, u"SystemMacro", assignments.systemMacro);
  WriteSystemRecord(kMacroFileRecord, record);
  path = assignments.systemMacro;
}

void SaveMacroAssignments() {
  if (!cache) return;
  shared::OwnedScriptValue record;
  record.InitRecord();
  for (const AssignmentMember& member : kWriteOrder) {
    SetMemberText(record, member.name, (*cache).*member.text);
  }
  WriteSystemRecord(kMacroFileRecord, record);
  // The next GetMacroAssignments reads the record again.
  cache.reset();
}

bool IsTerminating() { return terminating; }

void UnloadMacroHosting() {
  // A second call, or one made from within the later steps, returns at once.
  if (terminating) return;
  RemoveAllTimers();
  DialupDisconnectPrompt(2, 0, 0);
  // Set only after the timers are gone and the dial-up prompt has run, so IsTerminating still
  // answers false during those two steps.
  terminating = true;
  {
    CScriptObjectProxy status(TryGetGlobalObject(u"DravStatus"));
    TryCallWith(status.Object(), u"FreeStatus", {});
  }
  ReleaseUserLineStyleStore();
  ReleaseColourPaletteSnapshot();
  ReleaseCurrentColorPalette();
  inet::FreeInternetSettingsLibrary();
  // The macro library is called only if the engine host has marked it ready.
  if (GetMacroEngineHost().execLibraryReady) RunLibraryFunction(u"MACLIB_SaveSystemMacro", {});
  SaveComponentSettings();
  DestroyFactoryDialogs();
  SaveAndReleasePrintObjects();
  // Bound by reference, so that setting null clears the shared pointer itself and nobody finds the
  // released object there.
  if (IDocumentAccess*& access = DocumentAccessReference()) {
    access->Release();
    access = nullptr;
  }
  DeleteMacroCollections();
  {
    // The block ends both proxies before the run time collections are released below.
    CScriptObjectProxy root(TryGetRootObject());
    CScriptObjectProxy workPlace(root.GetObjectProperty(u"WorkPlace"));
    TryCallWith(workPlace.Object(), u"LoadSettings",
                {ScriptArg::InitWideString(kResetDelegatesAndHooks)});
  }
  ReleaseRunTimeCollections();
  EndPrintTargetRegistration();
}

void DravOnUnloadApp(shared::ArgFrame*, shared::ScriptValue*) { UnloadMacroHosting(); }

}  // namespace core
