/*
 * Decides whether an auto macro may run, starts it through the macro library and holds a gray-out
 * mode and a running bit for as long as it runs. A request enters at RunAutoMacro, passes the
 * barring reasons, is matched to a macro name by kind and ends in RunAutoMacroByName, which also
 * catches what the macro throws. The flags and the availability word are shared by all of these
 * until ReleaseAutoMacroState resets them. The word has to be read by a first call of
 * IsAutoMacroAvailable before the answers tell one macro from another.
 */
#include "AutoMacros.h"

#include <exception>
#include <string>

#include "../commands/DocumentCommands.h"
#include "../commands/GrayoutModes.h"
#include "../maclib/AppLibraryState.h"
#include "../maclib/StatusBar.h"
#include "../maclib/SystemServices.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationStartup.h"
#include "CoreErrors.h"
#include "FrameServices.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "StartContext.h"
#include "SystemMacroStore.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "win/Input.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr int32_t kAvailabilityUnknown = -1;
constexpr char16_t kAutoExec[] = u"AutoExec";
constexpr char16_t kAutoNew[] = u"AutoNew";
constexpr char16_t kAutoQuit[] = u"AutoQuit";
constexpr char16_t kAutoExit[] = u"AutoExit";
constexpr char16_t kAutoLoad[] = u"AutoLoad";

// The gray-out mode held while an auto macro of kind 1-5 runs; kind 6
// starts "AutoExec" or "AutoNew" and holds the mode of the one it starts.
constexpr uint32_t kAutoMacroGrayoutModes[] = {0x2020085, 0x2020086, 0x2020087, 0x2020088,
                                               0x2020089};

// Stays unknown when opening the system macro file throws, so the next question tries the file
// again.
int32_t availability = kAvailabilityUnknown;
uint32_t runningBits = 0;
bool autoExecDone = false;
bool startMacroRunning = false;
bool suppressed = false;

// Kind 1 is bit 0 and kind 6 bit 5, so kind 5 gives 16. The kind must have passed ValidKind first,
// since 0 would shift by a negative count.
uint32_t RunningBit(int32_t kind) { return 1u << (kind - 1); }

// Begin and end must be given the same name and kind, or the mode reset is not the one that was
// set. Kind 6 with "AutoNew" gives the second entry, the same as kind 2.
uint32_t GrayoutModeOf(int32_t kind, const char16_t* name) {
  if (kind >= kAutoExecKind && kind <= kAutoLoadKind) return kAutoMacroGrayoutModes[kind - 1];
  return std::u16string_view(name) == kAutoExec ? kAutoMacroGrayoutModes[0]
                                                : kAutoMacroGrayoutModes[1];
}

bool ValidKind(int32_t kind) { return kind >= kAutoExecKind && kind <= kAutoStartKind; }

void BeginAutoMacro(const char16_t* name, int32_t kind) {
  SetGrayoutMode(GrayoutModeOf(kind, name));
  runningBits |= RunningBit(kind);
}

void EndAutoMacro(const char16_t* name, int32_t kind) {
  ResetGrayoutMode(GrayoutModeOf(kind, name));
  runningBits &= ~RunningBit(kind);
}

// Acts for the first macro started before the initialisation is complete; the flag then keeps the
// preparation from running again until the state is released.
void NoteStartMacro() {
  if (IsInitializationComplete() || startMacroRunning) return;
  startMacroRunning = true;
  PrepareFirstAutoMacro();
}

// A record with PLACE01 and PLACE02.
void ReportAutoMacroFailure(const char16_t* name, const std::u16string& description) {
  shared::OwnedScriptValue info;
  info.InitRecord();
  const ScriptArg first = ScriptArg::InitWideString(u"PLACE01");
  const ScriptArg* firstKey[] = {&first};
  TrySetRecordMember(&info, ScriptArg::InitWideString(name), 1, firstKey);
  const ScriptArg second = ScriptArg::InitWideString(u"PLACE02");
  const ScriptArg* secondKey[] = {&second};
  TrySetRecordMember(&info, ScriptArg::InitWideString(description.c_str()), 1, secondKey);
  ReportError(kAutoMacroFailed, 0, &info);
}

// Returns a copy, because the callers clear the error state before they use the text.
std::u16string CurrentErrorDescription() {
  const SprErrorRecord* error = SprGetLastError();
  return error ? error->description : std::u16string();
}

void ReadAvailability() {
  shared::CScriptString path;
  GetSystemMacroFilePath(path);
  try {
    availability = OpenSystemMacroFile(path);
  } catch (...) {
    ScriptErrorCodeFromException(std::current_exception());
    const std::u16string description = CurrentErrorDescription();
    SprClearErrorState();
    shared::OwnedScriptValue info;
    info.InitRecord();
    const ScriptArg key = ScriptArg::InitWideString(u"PLACE01");
    const ScriptArg* keys[] = {&key};
    TrySetRecordMember(&info, ScriptArg::InitWideString(description.c_str()), 1, keys);
    ReportError(kSystemMacroFileNotOpened, 0, &info);
    return;
  }
  // The whole set of assignments is read, changed in one member and written back, so the others
  // keep their values; without a "SystemMacro" member it goes back unchanged.
  MacroAssignments assignments = GetMacroAssignments();
  shared::OwnedScriptValue record;
  ReadSystemRecord(kMacroFileRecord, record);
  const ScriptArg key = ScriptArg::InitWideString(u"SystemMacro");
  const ScriptArg* keys[] = {&key};
  shared::OwnedScriptValue member;
  if (TryGetRecordMember(record, &member, 1, keys) == shared::kRecordRead) {
    member.ToScriptString(assignments.systemMacro);
  }
  SetMacroAssignments(assignments);
}

// Reasons that keep every auto macro from running.
bool AutoMacrosBarred() {
  const StartContext& start = GetStartContext(kOwnStart);
  CScriptObjectProxy root(TryGetRootObject());
  // The document's reasons count only while a document is open; the ones after this block hold in
  // either case.
  if (OpenDocumentCount() > 0) {
    CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
    if (TryReadBoolean(document.Object(), u"RunEmbedded").value_or(false)) return true;
    if (start.editTool.given || start.hlink.given) return true;
    // A window state that could not be read compares unequal to 3 and so does not bar the macros.
    if (TryReadLong(root.Object(), u"WindowState") == kNoAutoMacroWindowState) return true;
  }
  return start.Flag(StartSwitch::Print) ||
         TryReadBoolean(root.Object(), u"RunAutomation").value_or(false) ||
         GetIsStationaryManager() || (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0 ||
         start.Flag(StartSwitch::MF) || IsTransparencyEditing() || suppressed;
}

void RunByKind(int32_t kind) {
  switch (kind) {
    case kAutoExecKind:
      if (!autoExecDone && !IsInitializationComplete() &&
          IsAutoMacroAvailable(kAutoExec, kSystemMacroPlace)) {
        // Set before the run, so a request for the same kind made while the macro is running does
        // not start it a second time.
        autoExecDone = true;
        RunAutoMacroByName(kAutoExec, kSystemMacroPlace, kAutoExecKind);
      }
      return;
    case kAutoNewKind:
      if (IsAutoMacroAvailable(kAutoNew, kSystemMacroPlace)) {
        SetStatusBarItem(u"Guidance2", u"", kStatusColourUnchanged);
        RunAutoMacroByName(kAutoNew, kSystemMacroPlace, kAutoNewKind);
      }
      return;
    case kAutoQuitKind:
      if (IsAutoMacroAvailable(kAutoQuit, kSystemMacroPlace)) {
        RunAutoMacroByName(kAutoQuit, kSystemMacroPlace, kAutoQuitKind);
      }
      return;
    case kAutoExitKind:
      if (IsAutoMacroAvailable(kAutoExit, kSystemMacroPlace)) {
        RunAutoMacroByName(kAutoExit, kSystemMacroPlace, kAutoExitKind);
      }
      return;
    case kAutoLoadKind:
      // No availability test here, unlike the system macros: RunAutoMacroByName makes it for the
      // document's place.
      RunAutoMacroByName(kAutoLoad, kDocumentMacroPlace, kAutoLoadKind);
      return;
    case kAutoStartKind:
      // "AutoExec" takes precedence, and "AutoNew" is tried only when it is not available; both
      // run under kind 6, so IsAutoMacroRunning answers for 6 and not for 1 or 2.
      if (IsAutoMacroAvailable(kAutoExec, kSystemMacroPlace)) {
        RunAutoMacroByName(kAutoExec, kSystemMacroPlace, kAutoStartKind);
      } else if (IsAutoMacroAvailable(kAutoNew, kSystemMacroPlace)) {
        RunAutoMacroByName(kAutoNew, kSystemMacroPlace, kAutoStartKind);
      }
      return;
    default:
      return;
  }
}

}  // namespace

BOOL IsAutoMacroAvailable(const char16_t* name, int32_t kind) {
  if (IsInitializationComplete()) EnsureMacroExecLibrary();
  if (availability == kAvailabilityUnknown) {
    ReadAvailability();
    return TRUE;
  }
  const std::u16string_view asked = name ? name : u"";
  // During the initialisation these two are answered from the bits read with the file, without a
  // call into the macro library; other names and the document's macros go on to the library
  // function.
  if (kind == kSystemMacroPlace && !IsInitializationComplete()) {
    if (asked == kAutoExec) return (availability & kAutoExecAvailable) != 0;
    if (asked == kAutoNew) return (availability & kAutoNewAvailable) != 0;
  }
  shared::OwnedScriptValue answer;
  const char16_t* function =
      kind == kSystemMacroPlace ? u"MACLIB_ExistAutoMacroSys" : u"MACLIB_ExistAutoMacroDoc";
  // A library call that did not complete counts as no macro.
  if (RunLibraryFunction(function, {ScriptArg::InitWideString(name ? name : u"")}, &answer) !=
      kCallDone) {
    return FALSE;
  }
  return answer.ToLong() != 0;
}

int32_t RunAutoMacro(int32_t kind, int32_t) {
  CScriptObjectProxy root(TryGetRootObject());
  if (root.IsNull()) return 0;
  // Lives until the function returns, so it spans the barring test as well as the macro itself.
  const QueueBusyScope queueHeld;
  if (AutoMacrosBarred()) return 0;
  RunByKind(kind);
  return 0;
}

void RunAutoMacroByName(const char16_t* name, int32_t place, int32_t kind) {
  if (!ValidKind(kind)) return;
  EnsureMacroExecLibrary();
  try {
    if (place == kSystemMacroPlace) {
      // Must come before the macro starts: the preparation for the first macro belongs ahead of
      // it, and IsStartAutoMacroRunning has to answer true while it runs.
      NoteStartMacro();
      BeginAutoMacro(name, kind);
      ReleaseWaitCursor();
      RunLibraryFunctionUnguarded(u"MACLIB_RunSystemMacro",
                                  {ScriptArg::InitWideString(name), ScriptArg::InitLong(0)});
    } else {
      // The returns in this branch come before BeginAutoMacro, so they leave no gray-out mode or
      // running bit behind.
      if (!IsAutoMacroAvailable(kAutoLoad, kDocumentMacroPlace)) return;
      NoteStartMacro();
      // With the MD switch the question is not put at all, because the && stops there; otherwise
      // any answer but 5 leaves the macro unrun.
      if (!GetStartContext(kOwnStart).Flag(StartSwitch::MD) &&
          ReportError(kAskRunAutoLoad, 0, nullptr) != kRunAutoLoadAnswer) {
        return;
      }
      BeginAutoMacro(name, kind);
      RunLibraryFunctionUnguarded(u"MACLIB_RunDocumentMacro",
                                  {ScriptArg::InitWideString(name), ScriptArg::InitLong(0)});
    }
  } catch (...) {
    // The unguarded library calls let the macro's exception through to here. It is turned into a
    // message and goes no further, so the clean-up below is reached and the caller goes on.
    ScriptErrorCodeFromException(std::current_exception());
    const std::u16string description = CurrentErrorDescription();
    SprClearErrorState();
    if (name && *name) ReportAutoMacroFailure(name, description);
  }
  // The bit tells whether BeginAutoMacro was reached; a failure before it must not reset a
  // gray-out mode that was never set.
  if (runningBits & RunningBit(kind)) EndAutoMacro(name, kind);
}

BOOL IsAutoMacroRunning(int32_t kind) {
  return ValidKind(kind) && (runningBits & RunningBit(kind)) != 0;
}

bool IsStartAutoMacroRunning() { return startMacroRunning; }
void SetAutoMacroSuppressed(bool on) { suppressed = on; }

void ReleaseAutoMacroState() {
  availability = kAvailabilityUnknown;
  runningBits = 0;
  autoExecDone = false;
  startMacroRunning = false;
  suppressed = false;
}

void AmacMacCheckAutoMacro(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetBoolean(IsAutoMacroAvailable(nullptr, 0) != FALSE);
}

void AmacExecuteAutoMacro(shared::ArgFrame* frame, shared::ScriptValue* result) {
  RunAutoMacro(frame->GetLongArg(0), frame->GetBooleanArg(1));
  // False whether or not a macro ran: RunAutoMacro's 0 tells the script nothing about it.
  result->SetBoolean(false);
}

void AmacIsExecuteAutoMacro(shared::ArgFrame* frame, shared::ScriptValue* result) {
  result->SetBoolean(IsAutoMacroRunning(frame->GetLongArg(0)) != FALSE);
}

void AmacIsStartAutoMacroRunning(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetBoolean(startMacroRunning);
}

}  // namespace core
