// The outside objects of macro hosting as the system meets them: the
// classes of the module "BWMACHOST.dll" (registered by its
// DllRegisterServer), each an automation object (IDispatch) made by ProgID
// through the COM class registry:
//   "Bw.MacroExecLibrary.2"    the macro execution library; its "MACLIB_"
//                              functions are called by name once a project
//                              has loaded it
//   "BW.MacroOpenDialogs.2"    the macro open dialogs
//   "BW.MacrosManage.1"        the macros management ("XBWSETRUNMETHOD")
//   "Bw.StandardFunction.1", "Bw.PrOldStyleFunction.1",
//   "BW.AppStandardFunction.2", "BW.DravMacro.3"
//                              the four macro-side function libraries
//   "BW.DravMacroHook.3"       the macro hook ("xbwSetDravMac")
//   "BW.Document.1"            a macro file document ("Open", "Close") and
//                              the document file helper ("OpenFile",
//                              "xbwDocClose", "Type", "ReadOnly",
//                              "FullName", "HasPassword",
//                              "CheckTargetFilekind", "ExistFile",
//                              "ChangePassword")
//   "BW.DocumentUtility.1"     the document utility ("CheckPathType",
//                              "RecentFile", "ExistFile", "GetStyleList",
//                              "LookUpNameConvert", "GetDefaultSuffix",
//                              "GetCodeList", "LookUpCodeNameByName",
//                              "JoinFilePath", "IsSamePath",
//                              "GetDialupConnectList", "DisconnectDialup",
//                              "CheckPasswordBXW")
//   "BW.PrinterSetup.1"        the printer setup: "Printers" (dispatch id
//                              3), "CurrentPrinter" (4), "PrinterType" (5),
//                              "PrinterLocation" (6), "MaxCopies" (7),
//                              "ShowProperties" (8), the notifications of
//                              changed system settings (9,
//                              "SystemSettingsChanged") and of a changed
//                              device mode (10, "DeviceModeChanged") and
//                              "PrintOptions" (11)
//   "BW.BackupDirectory.1"     the backup directory service, which lists
//                              the backups of a product's backup folder
//                              on its own (macrohost/BackupDirectory.h)
//                              and records nothing
//   "BW.PaperInformations.1"   the paper-information collection: "Count"
//                              (1), "Item" (2), "Add" (3), "LastErrorCode"
//                              (7), "PaperNameOfInfo" (8) and, by name,
//                              "AddFromFile" and "Save"; ids 4 to 6 are no
//                              members
//
// Each class answers the members its callers use (any case) and nothing
// else. Every call is recorded in one log of the module, in the order the
// calls came, and answers what the caller scripted for that class and
// member. Without a scripted answer the objects take no action of their
// own (the answer is empty), except the document utility and the document
// file helper, which work on real files and paths (DocumentObjects.h):
// the helper's "OpenFile"(path) opens the file (0, -102 missing, -103 not
// readable, -107 no path) and its file style comes from the extension of
// the styles table of the file front end; lists come back as automation
// objects with members "1" to "n" and "Count".
//
// Two answers the objects know besides what is scripted:
// - The paper-information collection's "Item" asked for by the name of a
//   paper it knows answers a new paper item (an automation object, not
//   recorded): "A4 単票・縦方向" (210 by 297 mm) and the table papers "A3",
//   "A4", "B4" and "B5" at their sizes, each a single sheet (SheetKind 1),
//   portrait (Direction 1), a normal paper (PaperType 7 = 1) of one seal
//   across and down (8, 9) with zero spacings, tack margins and further
//   lengths (10 to 17), and group 1; ids 1 to 17 by name too (any case).
//   A put of ids 2 to 15 changes that item only. Any other name, or an
//   index, answers a null object (a paper the collection does not hold).
// - The printer setup's "PrintOptions" reads the options it is given (an
//   automation object, as a record crosses to one) by the names of
//   kPrintOptionNames, and records those it answers as
//   `{ColorMode: 1, PostScriptMode: 0, GradationMode: 0}`. It hands them
//   to the virtual printer's device mode (BwRuzareSetPrintOptions), which
//   the jobs started after take: each option answered within its values
//   (ColorMode 1 colour or 2 black and white, PostScriptMode 1 to 3,
//   GradationMode 1 or 2); an option not answered, or answered with any
//   other value, stays as the printer had it.
// - The document utility's "DisconnectDialup" records the record it is
//   given by the names of kDialupRecordNames, as
//   `{Handle: 7, EntryName: "Office"}`; "GetDialupConnectList" answers
//   nothing unless scripted (this system keeps no dial-up lines).
//
// A recorded line reads `ProgID.Member(arg, arg)`, or `ProgID.Member = arg`
// for a put: a text argument in double quotes, a long or short as a
// decimal number, a boolean as True or False, an object of this module as
// its ProgID, any other object as "object", a null object as "Nothing", an
// empty value as "Empty".
#pragma once

#include <string>

#include "com/ComApi.h"
#include "com/Guid.h"
#include "com/Variant.h"
#include "win/Modules.h"

namespace outside {

inline constexpr const char16_t* kMacroHostModule = u"BWMACHOST.dll";

inline constexpr const char16_t* kMacroExecLibraryProgId = u"Bw.MacroExecLibrary.2";
inline constexpr const char16_t* kMacroOpenDialogsProgId = u"BW.MacroOpenDialogs.2";
inline constexpr const char16_t* kMacrosManageProgId = u"BW.MacrosManage.1";
inline constexpr const char16_t* kStandardFunctionProgId = u"Bw.StandardFunction.1";
inline constexpr const char16_t* kOldStyleFunctionProgId = u"Bw.PrOldStyleFunction.1";
inline constexpr const char16_t* kAppStandardFunctionProgId = u"BW.AppStandardFunction.2";
inline constexpr const char16_t* kDravMacroProgId = u"BW.DravMacro.3";
inline constexpr const char16_t* kDravMacroHookProgId = u"BW.DravMacroHook.3";
inline constexpr const char16_t* kMacroDocumentProgId = u"BW.Document.1";
inline constexpr const char16_t* kDocumentUtilityProgId = u"BW.DocumentUtility.1";
inline constexpr const char16_t* kPrinterSetupProgId = u"BW.PrinterSetup.1";
inline constexpr LONG kPrinterSetupFirstId = 3;
inline constexpr const char16_t* kPaperInformationsProgId = u"BW.PaperInformations.1";
inline constexpr const char16_t* kBackupDirectoryProgId = u"BW.BackupDirectory.1";
// The print options the print command puts into the printer setup.
inline constexpr const char16_t* kPrintOptionNames[] = {u"ColorMode", u"PostScriptMode",
                                                        u"GradationMode"};
// The members of the record the document utility's "DisconnectDialup" is
// given.
inline constexpr const char16_t* kDialupRecordNames[] = {u"Handle", u"EntryName"};

// The functions the execution library answers by name.
inline constexpr const char16_t* kMacroExecLibraryFunctions[] = {
    u"MACLIB_EntryFuncName_BeforeRun",
    u"MACLIB_EntryFuncName_AfterRun",
    u"MACLIB_EntryFuncName_BeforeShowErrMsgBox",
    u"MACLIB_EntryFuncName_Interrupted",
    u"MACLIB_SetDocNameType",
    u"MACLIB_SetApplicationID",
    u"MACLIB_SetContextHelp",
    u"MACLIB_SetHelpFileName",
    u"MACLIB_SetBwMacrosKind",
    u"MACLIB_SetMacedVersion",
    u"MACLIB_SetMacroFileName",
    u"MACLIB_RunFileMacro",
    u"MACLIB_RunSystemMacro",
    u"MACLIB_RunDocumentMacro",
    u"MACLIB_RunStatement",
    u"MACLIB_SaveSystemMacro",
    u"MACLIB_GetSystemMacros",
    u"MACLIB_ExistAutoMacroSys",
    u"MACLIB_ExistAutoMacroDoc",
    u"MACLIB_DebugMacroObject",
    u"MACLIB_RunProjectObject",
    u"EvaluateExpression",
};

// The module's entries besides the COM ones.
using CallLogFn = const char16_t* (*)();
using ClearCallLogFn = void (*)();
using SetAnswerFn = void (*)(const char16_t* progId, const char16_t* member, const VARIANT* answer);
inline constexpr const char kCallLogEntry[] = "BwOutsideCallLog";
inline constexpr const char kClearCallLogEntry[] = "BwOutsideClearCallLog";
inline constexpr const char kSetAnswerEntry[] = "BwOutsideSetAnswer";

// The module loaded and registered, with its log and scripted answers.
class MacroHostRecorder {
 public:
  MacroHostRecorder() : module_(LoadLibraryW(kMacroHostModule)) {
    if (!module_) return;
    register_ = reinterpret_cast<RegisterFn>(GetProcAddress(module_, "DllRegisterServer"));
    log_ = reinterpret_cast<CallLogFn>(GetProcAddress(module_, kCallLogEntry));
    clear_ = reinterpret_cast<ClearCallLogFn>(GetProcAddress(module_, kClearCallLogEntry));
    answer_ = reinterpret_cast<SetAnswerFn>(GetProcAddress(module_, kSetAnswerEntry));
    registered_ = Register();
    if (registered_) clear_();
  }
  ~MacroHostRecorder() {
    if (registered_) clear_();
    if (module_) FreeLibrary(module_);
  }
  MacroHostRecorder(const MacroHostRecorder&) = delete;
  MacroHostRecorder& operator=(const MacroHostRecorder&) = delete;

  bool Ready() const { return registered_; }
  // Registers the classes again (after the registry was replaced).
  bool Register() const { return register_ && log_ && clear_ && answer_ && SUCCEEDED(register_()); }
  // The calls recorded since the last Clear, one a line.
  std::u16string Log() const { return registered_ ? log_() : u""; }
  // Forgets the recorded calls and the scripted answers.
  void Clear() const {
    if (registered_) clear_();
  }
  // What the member of that class answers from now on (any case); a null
  // answer takes a scripted one back.
  void Answer(const char16_t* progId, const char16_t* member, const VARIANT* answer) const {
    if (registered_) answer_(progId, member, answer);
  }
  void AnswerLong(const char16_t* progId, const char16_t* member, LONG value) const {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    Answer(progId, member, &v);
  }

 private:
  using RegisterFn = HRESULT (*)();
  HMODULE module_;
  RegisterFn register_ = nullptr;
  CallLogFn log_ = nullptr;
  ClearCallLogFn clear_ = nullptr;
  SetAnswerFn answer_ = nullptr;
  bool registered_ = false;
};

}  // namespace outside
