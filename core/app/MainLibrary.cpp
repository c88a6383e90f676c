#include "MainLibrary.h"

#include "../commands/CommandLayer.h"
#include "ApplicationNatives.h"
#include "ApplicationQuit.h"
#include "ApplicationStartup.h"
#include "AutoMacros.h"
#include "BootOptions.h"
#include "CommandLineNatives.h"
#include "CoreIds.h"
#include "CoreNatives.h"
#include "CoreTimers.h"
#include "DisplayServices.h"
#include "DocumentEvents.h"
#include "DocumentNatives.h"
#include "FileFindInformation.h"
#include "GrayoutNatives.h"
#include "InplaceServer.h"
#include "KeyAssignedExecution.h"
#include "MacroCommandLine.h"
#include "MacroDialogs.h"
#include "MacroEditorManager.h"
#include "MacroEngineHost.h"
#include "MacroVisor.h"
#include "MenuBars.h"
#include "MessageNatives.h"
#include "OldMacroLibrary.h"
#include "RecursiveEdit.h"
#include "StatusElements.h"
#include "StdFunctionWait.h"
#include "SystemMacroStore.h"
#include "TimedMacros.h"
#include "ToolboxEvents.h"
#include "ToolboxItems.h"
#include "TransparencyEditNatives.h"
#include "ViewFocus.h"
#include "bwpre/Errors.h"
#include "shared/DeziClass.h"

namespace core {

namespace {

using shared::Arg;
using shared::DefaultArg;
using shared::DeziMethod;
using shared::DeziName;
using shared::OptionalArg;

[[noreturn]] void RaiseNotAvailable() { SprRaiseError(SprErrFunctionNotDefined); }
[[noreturn]] void RaiseNativeNotAvailable(shared::ArgFrame*, shared::ScriptValue*) {
  RaiseNotAvailable();
}
[[noreturn]] void RaiseNotAvailableForConstant(int) { RaiseNotAvailable(); }

template <EntryForm Form, typename Method>
struct MainEntry : Method {
  static constexpr EntryForm kForm = Form;
};

template <typename Method>
using PassBoth = MainEntry<EntryForm::PassBoth, Method>;

template <DeziName Name>
using Pending = PassBoth<DeziMethod<Name, shared::kDeziAny, &RaiseNativeNotAvailable>>;
template <DeziName Name>
using PendingNothing =
    MainEntry<EntryForm::PassNothing,
              DeziMethod<Name, shared::kDeziAny, &shared::DeziPassNothing<&RaiseNotAvailable>>>;
template <DeziName Name>
using PendingConstant =
    MainEntry<EntryForm::PassConstant,
              DeziMethod<Name, shared::kDeziAny,
                         &shared::DeziPassConstant<&RaiseNotAvailableForConstant, 0>>>;
// The delegates receive (control, event name, argument count, arguments).
template <DeziName Name>
using EmptyEntry =
    MainEntry<EntryForm::Empty,
              DeziMethod<Name, shared::kDeziNone, &shared::DeziEmptyForwarder,
                         OptionalArg(shared::kDeziAny), OptionalArg(shared::kDeziAny),
                         OptionalArg(shared::kDeziAny), OptionalArg(shared::kDeziAny)>>;
// (code, flags = 1, information) -> long.
template <DeziName Name, auto Handler>
using MessageBoxEntry =
    PassBoth<DeziMethod<Name, shared::kDeziLong, Handler, Arg(shared::kDeziLong),
                        DefaultArg(shared::kDeziLong, 1), OptionalArg(shared::kDeziAny)>>;

using shared::kDeziAny;
using shared::kDeziLong;
using shared::kDeziNone;

constexpr shared::DeziParam kOpenDialogSwitch = OptionalArg(shared::kDeziBoolean);
// A start context: 0 (this process's start, also when not passed) or 1.
constexpr shared::DeziParam kContextParam = OptionalArg(shared::kDeziLong).InRange(0, 1);
// (context) -> the option's value or empty.
template <DeziName Name, auto Getter>
using OptionGetter = PassBoth<DeziMethod<Name, shared::kDeziAny, Getter, kContextParam>>;

// (object, event name, argument count, argument array) -> boolean.
template <DeziName Name, auto Handler>
using DelegateEntry =
    PassBoth<DeziMethod<Name, shared::kDeziBoolean, Handler, OptionalArg(kDeziAny),
                        OptionalArg(kDeziAny), OptionalArg(kDeziAny), OptionalArg(kDeziAny)>>;
// (kind, value) -> long: one body for the key assignment and the macros.
template <DeziName Name>
using AssignedActionEntry = PassBoth<DeziMethod<Name, kDeziLong, &DravExecuteAssignedAction,
                                                OptionalArg(kDeziLong), OptionalArg(kDeziAny)>>;
// Accepts any four arguments and does nothing.
template <DeziName Name>
using NoOperation =
    PassBoth<DeziMethod<Name, kDeziNone, &DravNoOperation, OptionalArg(kDeziAny),
                        OptionalArg(kDeziAny), OptionalArg(kDeziAny), OptionalArg(kDeziAny)>>;

// (integer) -> the same integer as a long.
template <DeziName Name>
using EchoEntry = PassBoth<DeziMethod<Name, kDeziLong, &DravCbEchoInteger, OptionalArg(kDeziLong)>>;
// A native that takes no arguments and answers nothing.
template <DeziName Name, void (*Handler)()>
using NothingEntry = MainEntry<EntryForm::PassNothing,
                               DeziMethod<Name, kDeziAny, &shared::DeziPassNothing<Handler>>>;
// (operation, hours, minutes, waiting time, name, name kind) -> long.
template <DeziName Name, auto Handler>
using TimedMacroEntry =
    PassBoth<DeziMethod<Name, kDeziLong, Handler, OptionalArg(kDeziLong), OptionalArg(kDeziLong),
                        OptionalArg(kDeziLong), OptionalArg(kDeziLong),
                        OptionalArg(shared::kDeziString), OptionalArg(kDeziLong)>>;

template <typename... Entries>
struct MainLibraryTables {
  using Tables = shared::DeziObjectClass<IID_DravMainLibrary, Entries...>;
  static constexpr EntryForm forms[] = {Entries::kForm...};
  static_assert(sizeof...(Entries) == kMainLibraryMembers);
};

// The members in member order.
using MainLibrary = MainLibraryTables<
    Pending<u"DRAV_CB_EXECUTEFILEHISTORY">,
    PassBoth<DeziMethod<u"DRAV_CB_OPENDIALOGINIT", kDeziNone, &DravOpenDialogInit>>,
    PassBoth<DeziMethod<u"DRAV_CB_OPENDIALOGEND", kDeziNone, &DravOpenDialogEnd>>,
    PassBoth<DeziMethod<u"DRAV_CB_CONVERTDIALOGNAME", shared::kDeziString, &DravConvertDialogName,
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_CB_CONVERTPROJECTNAME", shared::kDeziString,
                        &DravCbConvertProjectName, OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_CB_COMMUNICATEDIALOG", kDeziLong, &DravCommunicateDialog,
                        OptionalArg(kDeziLong), OptionalArg(kDeziLong), OptionalArg(kDeziAny)>>,
    NoOperation<u"DRAV_CB_SETREGDIALOGPOS">, NoOperation<u"DRAV_CB_GETREGDIALOGPOS">,
    PassBoth<DeziMethod<u"DRAV_CB_DISPLAYINFORMATION", kDeziNone, &DravCbDisplayInformation>>,
    PassBoth<DeziMethod<u"DRAV_CB_HELPCONVERTFILEIDTOFILENAME", shared::kDeziString,
                        &DravCbHelpConvertFileIdToFileName, OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_CB_ONCLICKGADGET", kDeziNone, &DravCbOnClickGadget,
                        OptionalArg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"DRAV_CB_BEFORERUNMACRO", kDeziNone, &DravCbBeforeRunMacro,
                        OptionalArg(kDeziAny), OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_CB_AFTERRUNMACRO", kDeziNone, &DravCbAfterRunMacro,
                        OptionalArg(kDeziAny)>>,
    EchoEntry<u"DRAV_CB_ONMACROINTERRUPTED">, EchoEntry<u"DRAV_CB_BEFORESHOWERRORMSGBOX">,
    PassBoth<DeziMethod<u"ME_GETSYSMACS", kDeziAny, &MeGetSysMacs>>,
    PassBoth<DeziMethod<u"ME_GETDOCMACS", kDeziAny, &MeGetDocMacs>>,
    PassBoth<DeziMethod<u"ME_POSTDEBUG", kDeziNone, &MePostDebug, OptionalArg(kDeziAny)>>,
    PassBoth<
        DeziMethod<u"ME_NOTIFYSTARTEDIT", kDeziNone, &MeNotifyStartEdit, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_NOTIFYEDITMAC", kDeziNone, &MeNotifyEditMac, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_CHKSYNTAX", kDeziAny, &MeChkSyntax, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_EDITMAC", kDeziNone, &MeEditMac, OptionalArg(kDeziAny),
                        OptionalArg(kDeziAny), OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"ME_SAVEMACAS", kDeziNone, &MeSaveMacAs, OptionalArg(shared::kDeziString),
                        OptionalArg(kDeziLong), OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_QUERYCLOSEMACAPPS", shared::kDeziBoolean, &MeQueryCloseMacApps>>,
    PassBoth<DeziMethod<u"ME_QUERYCLOSEDOCMACAPPS", shared::kDeziBoolean, &MeQueryCloseDocMacApps,
                        OptionalArg(kDeziAny)>>,
    PassBoth<
        DeziMethod<u"ME_QUERYSAVEDOCMACS", kDeziNone, &MeQuerySaveDocMacs, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_QUERYCLOSESYSMACAPPS", shared::kDeziBoolean, &MeQueryCloseSysMacApps>>,
    PassBoth<DeziMethod<u"ME_QUERYENDSESSIONMACAPPS", kDeziLong, &MeQueryEndSessionMacApps>>,
    PassBoth<DeziMethod<u"ME_CLOSEMACAPPS", kDeziNone, &MeCloseMacApps>>,
    PassBoth<
        DeziMethod<u"ME_CLOSEDOCMACAPPS", kDeziNone, &MeCloseDocMacApps, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_REGMACAPP", kDeziNone, &MeRegMacApp, OptionalArg(kDeziAny),
                        OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_SAVEMACAPPS", shared::kDeziBoolean, &MeSaveMacApps>>,
    PassBoth<DeziMethod<u"ME_SAVEDOCMACAPPS", shared::kDeziBoolean, &MeSaveDocMacApps,
                        OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_QUERYDISPOSEDOCMACAPPS", shared::kDeziBoolean,
                        &MeQueryDisposeDocMacApps, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_UNREGMACAPP", kDeziNone, &MeUnregMacApp, OptionalArg(kDeziAny),
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"ME_COUNTMACAPPS", kDeziLong, &MeCountMacApps>>,
    PassBoth<DeziMethod<u"ME_COUNTDOCMACAPPS", kDeziLong, &MeCountMacApps, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_DISPOSEGOMIAPPS", kDeziNone, &MeDisposeGomiApps>>,
    PassBoth<DeziMethod<u"ME_SEARCHMACAPP", kDeziAny, &MeSearchMacApp, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_SHOWSRC", kDeziNone, &MeShowSrc, OptionalArg(kDeziAny),
                        OptionalArg(kDeziLong), OptionalArg(kDeziLong),
                        OptionalArg(shared::kDeziString), OptionalArg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"ME_SHOWSRCBYPROJ", kDeziNone, &MeShowSrcByProj, OptionalArg(kDeziAny),
                        OptionalArg(kDeziLong), OptionalArg(kDeziLong),
                        OptionalArg(shared::kDeziString), OptionalArg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"ME_GETMACFROMPROJ", kDeziAny, &MeGetMacFromProj, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_MACKIND", kDeziLong, &MeMacKind, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_EXISTMACRO", kDeziAny, &MeExistMacro, OptionalArg(shared::kDeziString),
                        OptionalArg(kDeziLong), OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_CHKREADONLY", shared::kDeziBoolean, &MeChkReadOnly,
                        OptionalArg(shared::kDeziString), OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"ME_RUNMAC", kDeziNone, &MeRunMac, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"ME_CANRUN", kDeziAny, &MeCanRun>>,
    PassBoth<DeziMethod<u"DRAV_CB_DEBUGGERCALLBACK", kDeziAny, &DravCbDebuggerCallback,
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_CB_MACVSCALLBACK", kDeziNone, &DravCbMacVsCallback,
                        OptionalArg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"ME_GETAPPINFORMATION", kDeziAny, &MeGetAppInformation>>,
    Pending<u"DRAV_CB_OLEISOWNFILE">, AssignedActionEntry<u"DRAV_CB_KEYASSIGNEXECUTE">,
    PassBoth<DeziMethod<u"DRAV_CB_EXECUTEMENUMACRO", kDeziNone, &DravCbExecuteMenuMacro,
                        OptionalArg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"DRAV_STDFUNCTION", kDeziLong, &DravStdFunction, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_INITIALIZEAPPLICATION", kDeziLong, &DravInitializeApplication,
                        OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_OPENDIALOG", kDeziLong, &DravOpenDialog, Arg(kDeziLong),
                        Arg(kDeziAny), kOpenDialogSwitch, kOpenDialogSwitch, kOpenDialogSwitch,
                        kOpenDialogSwitch, kOpenDialogSwitch, kOpenDialogSwitch, kOpenDialogSwitch,
                        kOpenDialogSwitch, kOpenDialogSwitch, OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_MSGBEEP", kDeziNone, &DravMsgBeep>>,
    MessageBoxEntry<u"DRAV_DISPLAYMSGBOX", &DravDisplayMsgBox>,
    PassBoth<DeziMethod<u"DRAV_TBXEVENT_NOTIFYGUIDANCE", kDeziNone, &DravTbxEventNotifyGuidance,
                        OptionalArg(shared::kDeziBoolean), OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_TBXEVENT_TRUCKPOPUP", kDeziNone, &DravTbxEventTruckPopup,
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_TBXEVENT_WBUTTON_REQUESTEXECUTABLE", shared::kDeziBoolean,
                        &DravTbxEventWButtonRequestExecutable, OptionalArg(kDeziAny),
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_TBXEVENT_TOOLBAR_DELEGATE", kDeziNone, &DravTbxEventToolbarDelegate,
                        OptionalArg(kDeziAny), OptionalArg(shared::kDeziString),
                        OptionalArg(kDeziLong), OptionalArg(kDeziAny)>>,
    EmptyEntry<u"DRAV_TBXEVENT_TOOLBARS_DELEGATE">,
    PassBoth<DeziMethod<u"DRAV_TBXEVENT_DDCMB_REQUESTEXECUTABLE", shared::kDeziBoolean,
                        &DravTbxEventDdCmbRequestExecutable, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_TBXEVENT_ICONSELECT_REQUESTEXECUTABLE", shared::kDeziBoolean,
                        &DravTbxEventIconSelectRequestExecutable, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_TBXEVENT_DDLIST_REQUESTMOUSEDOWN", shared::kDeziBoolean,
                        &DravTbxEventDdListRequestMouseDown, OptionalArg(kDeziAny),
                        OptionalArg(kDeziLong), OptionalArg(kDeziLong), OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_GETGRAYOUTSTATUS", kDeziLong, &DravGetGrayoutStatus,
                        OptionalArg(kDeziLong)>>,
    PassBoth<
        DeziMethod<u"DRAV_SETGRAYOUTMODE", kDeziNone, &DravSetGrayoutMode, OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_RESETGRAYOUTMODE", kDeziNone, &DravResetGrayoutMode,
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_CHECKGRAYOUTMODE", shared::kDeziBoolean, &DravCheckGrayoutMode,
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_SETFOCUS", kDeziLong, &DravSetFocus, OptionalArg(kDeziLong)>>,
    Pending<u"DRAV_COMMANDSETRUN">,
    PassBoth<DeziMethod<u"DRAV_GETDIALOGDATA", kDeziNone, &DravGetDialogData,
                        OptionalArg(kDeziLong), OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_SETDIALOGDATA", kDeziLong, &DravSetDialogData,
                        OptionalArg(kDeziLong), OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_INITIALIZEEXECUTEOPTION", kDeziAny, &DravInitializeExecuteOption,
                        DefaultArg(kDeziLong, 1).InRange(0, 1)>>,
    PassBoth<DeziMethod<u"DRAV_TERMINALEXECUTEOPTION", kDeziNone, &DravTerminalExecuteOption,
                        OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_GETOPTIONOFKEY", shared::kDeziBoolean, &DravGetOptionOfKey,
                        OptionalArg(shared::kDeziString), kContextParam>>,
    OptionGetter<u"DRAV_GETOPTIONOFAC", &DravGetOptionOfAc>,
    OptionGetter<u"DRAV_GETOPTIONOFMACROFILE", &DravGetOptionOfMacroFile>,
    OptionGetter<u"DRAV_GETOPTIONOFEDTOOL", &DravGetOptionOfEdTool>,
    OptionGetter<u"DRAV_GETOPTIONOFHLINK", &DravGetOptionOfHLink>,
    OptionGetter<u"DRAV_GETOPTIONOFMISC", &DravGetOptionOfMisc>,
    OptionGetter<u"DRAV_GETOPTIONOFWINSTATE", &DravGetOptionOfWinState>,
    OptionGetter<u"DRAV_GETOPTIONOFEDPARAM", &DravGetOptionOfEdParam>,
    PassBoth<
        DeziMethod<u"DRAV_BOOTOPTIONEXECUTE", kDeziNone, &DravBootOptionExecute, kContextParam>>,
    NothingEntry<u"DRAV_STARTPROHIBITAUTOBACKUP", &DravStartProhibitAutoBackup>,
    NothingEntry<u"DRAV_ENDPROHIBITAUTOBACKUP", &DravEndProhibitAutoBackup>,
    PassBoth<DeziMethod<u"DRAV_DISPLAYCOMHISTORY", kDeziNone, &DravDisplayComHistory,
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_SETHELPID", kDeziNone, &DravSetHelpId, OptionalArg(kDeziLong)>>,
    MainEntry<EntryForm::PassNothing, DeziMethod<u"DRAV_HIDECOMHISTORY", kDeziAny,
                                                 &shared::DeziPassNothing<&DravHideComHistory>>>,
    NothingEntry<u"DRAV_CLEARREPEATCID", &DravClearRepeatCid>,
    PassBoth<DeziMethod<u"DRAV_GETSYSTEMMACROSOBJECT", kDeziAny, &DravGetSystemMacrosObject,
                        OptionalArg(kDeziAny)>>,
    Pending<u"TW_GETTHEINDEX">, Pending<u"TW_SETTHEINDEX">, Pending<u"TW_GETINDEXCOUNT">,
    Pending<u"TW_SETINDEXCOUNT">, Pending<u"TW_GETCHARTOBJ">, Pending<u"TW_SETCHARTOBJ">,
    Pending<u"TW_GETGALLERY">, Pending<u"TW_SETGALLERY">, Pending<u"TW_GETFORMAT">,
    Pending<u"TW_SETFORMAT">, Pending<u"TW_GETINDEX">, Pending<u"TW_SETINDEX">,
    Pending<u"TW_GETDIRECTION">, Pending<u"TW_SETDIRECTION">, Pending<u"TW_GETSERIESLABELS">,
    Pending<u"TW_SETSERIESLABELS">, Pending<u"TW_GETCATEGORYLABELS">,
    Pending<u"TW_SETCATEGORYLABELS">, Pending<u"TW_SETPAIRED">, Pending<u"TW_GETPAIRED">,
    Pending<u"TW_GETDETAIL">, Pending<u"TW_SETDETAIL">, Pending<u"TW_GETDETAIL1">,
    Pending<u"TW_SETDETAIL1">, Pending<u"TW_GETCHILD">, Pending<u"TW_SETCHILD">,
    Pending<u"TW_GETCOUNT">, Pending<u"TW_SETCOUNT">, Pending<u"TW_GETCOUNT1">,
    Pending<u"TW_SETCOUNT1">, Pending<u"TW_GETTITLE">, Pending<u"TW_SETTITLE">,
    Pending<u"TW_GETSUBTITLE">, Pending<u"TW_SETSUBTITLE">, Pending<u"TW_GETTITLEPOS">,
    Pending<u"TW_SETTITLEPOS">, Pending<u"TW_GETLEGEND">, Pending<u"TW_SETLEGEND">,
    Pending<u"TW_GETCATEGORYTITLE">, Pending<u"TW_SETCATEGORYTITLE">, Pending<u"TW_GETVALUETITLE">,
    Pending<u"TW_SETVALUETITLE">, Pending<u"TW_GETEXTRATITLE">, Pending<u"TW_SETEXTRATITLE">,
    Pending<u"TW_GETSTOCKCOUNT">, Pending<u"TW_SETSTOCKCOUNT">, Pending<u"TW_GETSTOCKVALUE">,
    Pending<u"TW_SETSTOCKVALUE">, Pending<u"TW_GETSTOCKNAME">, Pending<u"TW_SETSTOCKNAME">,
    Pending<u"TW_GETCATEOBJ">, Pending<u"TW_SETCATEOBJ">, Pending<u"TW_GETVALUEOBJ">,
    Pending<u"TW_SETVALUEOBJ">, Pending<u"TW_GETEXTRAOBJ">, Pending<u"TW_SETEXTRAOBJ">,
    Pending<u"SUB_SETCHILD">, Pending<u"GPH_SETASSTOCK">, Pending<u"GPH_SETASCOMBI">,
    Pending<u"GPH_SETASBOX">, Pending<u"GPH_SETASHISTOGRAM">, Pending<u"GPH_SETASPICTURE">,
    Pending<u"GPH_SETTAIWA4">, Pending<u"GPH_CLEANVALUES">, Pending<u"GPH_CREATETLST">,
    Pending<u"GPH_GETSELFROMTYPE">, Pending<u"GPH_GETTYPEFROMSEL">, Pending<u"DS_SETUPDATEMODE">,
    Pending<u"GPH_CREATESERIESCOUNTER">, Pending<u"GPH_CHANGESERIESCOUNT">,
    Pending<u"GPH_IS_PEMROSE">, Pending<u"GPH_CHANGECELLSTYLE">, Pending<u"GPH_CREATEDATASHEET">,
    Pending<u"GPH_SETDATATOCHART">, Pending<u"GPH_SAVEDATAFORCELL">,
    Pending<u"GPH_DISPLAYASSOURCENAME">, Pending<u"GPH_DISPLAYASCHARACTER">,
    Pending<u"GLB_SB_CONTROLVISIBLE">, Pending<u"GLB_SB_CONTROLVALUE">,
    Pending<u"GLB_SB_TAB2CTLENABLED">, Pending<u"GLB_SB_TAB4CTLENABLED">,
    Pending<u"GLB_SB_TAB5CTLVALUE">, Pending<u"GPH_GETALLTYPEARRAY">, Pending<u"GPH_GETAXISNAME">,
    Pending<u"GPH_GETGALLERYNAMEARRAY">, Pending<u"GPH_GETGALLERYTYPE">,
    Pending<u"GPH_GETGALLERYNAME">, Pending<u"GPH_GETICONRANGE">, Pending<u"GPH_GALLERY">,
    Pending<u"GLB_ERBAREXISTCHECK">, Pending<u"GLB_ERBPDCONTROLSET">,
    Pending<u"GLB_ERBSCCONTROLSET">, Pending<u"GLB_ERBTABCTLENABLED">,
    Pending<u"GRH_DE_CHECKGRAYOUTMODE">, Pending<u"GRH_DE_SETSHEET">,
    Pending<u"GRH_DE_RELEASESHEET">, Pending<u"GRH_DE_SETKEIRETU">, Pending<u"GRH_DE_DELETE">,
    Pending<u"GRH_DE_CUT">, Pending<u"GRH_DE_COPY">, Pending<u"GRH_DE_PASTE">,
    Pending<u"GRH_DE_LINEINSERT">, Pending<u"GRH_DE_LINEDELETE">, Pending<u"GRH_DE_UNDO">,
    Pending<u"GRH_DE_PASTERANGEBEFORE">, Pending<u"GRH_DE_PASTERANGEAFTER">,
    Pending<u"GRH_DE_REGISTSHORTCUTMENU">, Pending<u"GRH_DE_SYNTAXERRORMSG">,
    Pending<u"GPH_CREATECOLORSAMPLE">, Pending<u"GPH_SETFORVISUALGUIDANCE">,
    Pending<u"GLB_FN_TAB1DATA_SET">, Pending<u"GLB_FN_TAB2DATA_SET">,
    Pending<u"GLB_FN_TAB3DATA_SET">, Pending<u"GLB_FN_TAB4DATA_SET">,
    Pending<u"GLB_FN_TAB5DATA_SET">, Pending<u"CHAR2ARRAY">, Pending<u"GLB_PLOTORDER_CHANGE">,
    Pending<u"GLB_LISTBOX_ADDDATA">, Pending<u"GLB_UPBTN">, Pending<u"GLB_DNBTN">,
    Pending<u"GLB_UPBTN_SERIES">, Pending<u"GLB_DNBTN_SERIES">, Pending<u"GLB_CHART_DATASET">,
    Pending<u"GLB_GETOBJECTADDRESS">, Pending<u"INSERTGRAPH">, Pending<u"INSERTGRAPHTALK">,
    Pending<u"CHART">, Pending<u"GETCHARTFORMATS">, Pending<u"PMR_GPH_GETBWDRAW">,
    PendingNothing<u"GRAPHUNDO">, PendingNothing<u"GRAPHCUT">, PendingNothing<u"GRAPHCOPY">,
    PendingNothing<u"GRAPHPASTE">, PendingNothing<u"GRAPHPASTESPECIAL">,
    PendingNothing<u"GRAPHDELETE">, PendingNothing<u"GRAPHDATALABEL">,
    PendingNothing<u"GRAPHERRORBAR">, PendingNothing<u"GRAPHTITLE">, PendingNothing<u"GRAPHLEGEND">,
    PendingNothing<u"GRAPHAXIS">, PendingNothing<u"GRAPHTEXTFRAME">,
    PendingNothing<u"GRAPHSERIES1">, PendingNothing<u"GRAPHSERIES2">,
    PendingNothing<u"GRAPHFORMOBJECT">, PendingNothing<u"GRAPHTEXT">,
    PendingNothing<u"GRAPHFORMLINE">, PendingNothing<u"GRAPHFORMVALUE">,
    PendingNothing<u"GRAPHFORMCLEARCHAR">, PendingNothing<u"GRAPHFORMCLEARFIGURE">,
    PendingNothing<u"GRAPHFORMCLEARNUMBER">, PendingNothing<u"GRAPHFORMGYARARY">,
    PendingNothing<u"GRAPHFORMCHARTFORMAT">, PendingNothing<u"GRAPHFORMKIND">,
    PendingNothing<u"GRAPHFORMKIND1">, PendingNothing<u"GRAPHFORMKIND2">,
    PendingNothing<u"GRAPHAXISTITLE">, PendingNothing<u"GRAPHLABELS">,
    PendingNothing<u"GRAPHATTACHLABEL">, PendingNothing<u"GRAPHATTRIBUTE">,
    PendingNothing<u"GRAPHFORMHORIZONTAL">, PendingNothing<u"GRAPHFORMDEPTHFREE">,
    PendingNothing<u"GRAPHFORMDEPTH25">, PendingNothing<u"GRAPHFORMDEPTH50">,
    PendingNothing<u"GRAPHFORMDEPTH75">, PendingNothing<u"GRAPHFORMDEPTH100">,
    PendingNothing<u"GRAPHFORM2D">, PendingNothing<u"GRAPHFORMROUND">,
    PendingNothing<u"GRAPHFORMFIXSIZEFREE">, PendingNothing<u"GRAPHFORMFIXSIZE25">,
    PendingNothing<u"GRAPHFORMFIXSIZE50">, PendingNothing<u"GRAPHFORMFIXSIZE75">,
    PendingNothing<u"GRAPHFORMFIXSIZE100">, PendingNothing<u"GRAPHFORMAUTOSIZE">,
    PendingNothing<u"GRAPHDATAEXCHANGE">, PendingNothing<u"GRAPHSELECTCATEGORY">,
    PendingNothing<u"GRAPHDATASHEET">, Pending<u"GPH_SETARROWINFO">, Pending<u"GRAPHCLEAR">,
    PendingNothing<u"GRAPHSUBGROUP">, PendingConstant<u"GRAPHEDIT">,
    PendingNothing<u"GRAPHITEMINVISIBLE">, PendingNothing<u"SCMGRAPHDATALABEL">,
    PendingNothing<u"SCMGRAPHERRORBAR">, PendingNothing<u"GRAPHKINDBAR">,
    PendingNothing<u"GRAPHKINDBARPILE">, PendingNothing<u"GRAPHKINDLINE">,
    PendingNothing<u"GRAPHKINDSTEP">, PendingNothing<u"GRAPHKINDAREA">,
    PendingNothing<u"GRAPHKINDPIEPILE">, PendingNothing<u"GRAPHKINDPIES">,
    PendingNothing<u"GRAPHKINDRADAR">, PendingNothing<u"GRAPHKINDSCATTERPAIR">,
    PendingNothing<u"GRAPHKINDSCATTERX1">, PendingNothing<u"GRAPHKINDBOX">,
    PendingNothing<u"GRAPHKINDDOSU">, PendingNothing<u"GRAPHKINDSTOCK">,
    PendingNothing<u"GRAPHKIND3DBAR">, PendingNothing<u"GRAPHKIND3DLINE">,
    PendingNothing<u"GRAPHKIND3DAREA">, PendingNothing<u"GRAPHKIND3DSCATTER">,
    PendingNothing<u"GRAPHCHAR_YOKO">, PendingNothing<u"GRAPHCHAR_TATE">,
    PendingNothing<u"GRAPHCHAR_SIRIAGARI">, PendingNothing<u"GRAPHCHAR_SIRISAGARI">,
    PendingNothing<u"GRAPHCHAR_AOMUKE">, Pending<u"G_KIND_TBXCREATEWINDOW">,
    Pending<u"G_KIND_GETCOMMANDSETNAME">, Pending<u"ADDTOOLBOXMACROSGPHKIND">,
    Pending<u"G_CHAR_TBXCREATEWINDOW">, Pending<u"G_CHAR_GETCOMMANDSETNAME">,
    Pending<u"ADDTOOLBOXMACROSGPHCHAR">, Pending<u"ADDTOOLBOXMACROSGPHARROW">,
    Pending<u"GPH_GETTYPEINFO">, Pending<u"PMR_GPH_FIGUREMAIN">,
    Pending<u"PMR_GPH_FIGURESTARTCHECK">, Pending<u"PMR_GPH_FIGUREMODEEND">,
    Pending<u"PMR_GPH_GETARROWSTYLE">, Pending<u"PMR_OPENDIALOG">, Pending<u"PMR_GPH_GETTYPEINFO">,
    Pending<u"PMR_GPH_SETEXECUTEFIGATR">, Pending<u"PMR_GPH_SETEXECUTEARROW">,
    Pending<u"PMR_LOADCOMMANDLIBRARY">, Pending<u"PMR_UNLOADCOMMANDLIBRARY">,
    EmptyEntry<u"G_DELEGATE">, Pending<u"PMR_UNDOSTART">, Pending<u"PMR_DISPLAYWAITCURSOR">,
    Pending<u"GPH_OPENDIALOGZUKEI">, Pending<u"GPH_OPENDIALOGUSER">,
    Pending<u"PMR_GETSELECTGRAPHTYPE">, Pending<u"PMR_GETGRAPHTEXTORIENTATION">,
    Pending<u"GPH_GETOBJECTINFO">, Pending<u"PMR_GPH_GETTYPETABLE">, Pending<u"PMR_CHANGETABINDEX">,
    Pending<u"PMR_FORMATARRAYTOSTRING">, Pending<u"PMR_FORMATSTRINGTOARRAY">,
    Pending<u"ISPROTECTEDFILE">, Pending<u"GPH_CHECKFILE">, Pending<u"PMR_GETREGCHARTDEFGALLERY">,
    Pending<u"PMR_GETREGCHARTATR">, Pending<u"PMR_SETREGCHARTATR">,
    Pending<u"PMR_SETREGCHARTDEFGALLERY">, Pending<u"CHECKMAXARGNUM">,
    MessageBoxEntry<u"PMR_WARNINGMSGBOX", &DravDisplayMsgBox>,
    MessageBoxEntry<u"PMR_ERRORMSGBOX", &DravDisplayMsgBox>, Pending<u"PMR_GETFONTSIZELIST">,
    Pending<u"PMR_DF_GETSMPTYPE">, Pending<u"PMR_DF_GETSMP">, Pending<u"PMR_DF_SETSMP">,
    Pending<u"PMR_GETNUMBERFORMATDIALOGDATA">, Pending<u"PMR_SETNUMBERFORMATDIALOGDATA">,
    PassBoth<DeziMethod<u"AMAC_EXECUTEAUTOMACRO", shared::kDeziBoolean, &AmacExecuteAutoMacro,
                        OptionalArg(kDeziLong), OptionalArg(shared::kDeziBoolean)>>,
    PassBoth<DeziMethod<u"AMAC_ISEXECUTEAUTOMACRO", shared::kDeziBoolean, &AmacIsExecuteAutoMacro,
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_STDFUNCTIONMACRO", kDeziLong, &DravStdFunctionMacro,
                        OptionalArg(kDeziLong), OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_OLDMACIF", kDeziNone, &DravOldMacIf, Arg(kDeziLong), Arg(kDeziAny)>>,
    MainEntry<EntryForm::PassNothing,
              DeziMethod<u"DRAV_ONEXECUTED", kDeziAny, &shared::DeziPassNothing<&DravOnExecuted>>>,
    MainEntry<EntryForm::PassFrame,
              DeziMethod<u"DRAV_ONDROPFILES", kDeziNone, &shared::DeziPassFrame<&DravOnDropFiles>,
                         OptionalArg(kDeziLong), OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_STATIF", kDeziNone, &DravStatIf, OptionalArg(kDeziLong),
                        OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_GETDOCUMENTSITEM", kDeziAny, &DravGetDocumentsItem,
                        OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_GETSAVEOPTIONONCLOSE", kDeziLong, &DravGetSaveOptionOnClose,
                        OptionalArg(kDeziLong), OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_GETDEBUGGERSTATUS", kDeziLong, &DravGetDebuggerStatus>>,
    PassBoth<
        DeziMethod<u"DRAV_DOCUMENTRUN", kDeziNone, &DravDocumentRun, Arg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"DRAV_APPRUN", kDeziNone, &DravAppRun, OptionalArg(shared::kDeziString),
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_GETPRINTER", kDeziAny, &DravGetPrinter>>,
    PassBoth<DeziMethod<u"DRAV_THROWEXCEPTION", kDeziNone, &DravThrowException, Arg(kDeziLong),
                        OptionalArg(kDeziAny), OptionalArg(kDeziAny)>>,
    Pending<u"FILERMANAGEBWDOCUMENT">,
    PassBoth<DeziMethod<u"AMAC_MACCHECKAUTOMACRO", shared::kDeziBoolean, &AmacMacCheckAutoMacro>>,
    PassBoth<DeziMethod<u"DRAV_INITCOMPLETE", kDeziNone, &DravInitComplete, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_DOCUMENTREDRAW", kDeziNone, &DravDocumentRedraw>>,
    PassBoth<DeziMethod<u"AMAC_ISSTARTAUTOMACRORUNNING", shared::kDeziBoolean,
                        &AmacIsStartAutoMacroRunning>>,
    DelegateEntry<u"DRAV_ONDOCUMENTSDELEGATE", &DravOnDocumentsDelegate>,
    PassBoth<DeziMethod<u"DRAV_CL_PARSE", shared::kDeziString, &DravClParse,
                        OptionalArg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"DRAV_LOADDRAVMACTORVIN", kDeziNone, &DravLoadDravMacTorvin,
                        OptionalArg(kDeziAny), OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_UNLOADDRAVMACTORVIN", kDeziNone, &DravUnloadDravMacTorvin,
                        OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_RELEASEDRAVMACTORVIN", kDeziNone, &DravReleaseDravMacTorvin>>,
    PassBoth<DeziMethod<u"DRAV_GETDISPLAYFULLSCREEN", kDeziLong, &DravGetDisplayFullScreen>>,
    PassBoth<DeziMethod<u"DRAV_GETVISIBLEFUNCTIONKEY", kDeziLong, &DravGetVisibleFunctionKey>>,
    PassBoth<DeziMethod<u"DRAV_ONUNLOADAPP", kDeziAny, &DravOnUnloadApp, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_ONQUERYUNLOADAPP", kDeziAny, &DravOnQueryUnloadApp,
                        OptionalArg(kDeziLong)>>,
    PassBoth<
        DeziMethod<u"DRAV_ONQUERYLOGOFF", kDeziAny, &DravOnQueryLogoff, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_ONFONTCHANGED", kDeziNone, &DravOnFontChanged>>,
    PassBoth<DeziMethod<u"DRAV_ONWININICHANGED", kDeziNone, &DravOnWinIniChanged>>,
    PassBoth<DeziMethod<u"DRAV_ONDEVICEMODECHANGED", kDeziNone, &DravOnDeviceModeChanged,
                        OptionalArg(shared::kDeziString)>>,
    DelegateEntry<u"DRAV_ONMENUBARSDELEGATE", &DravOnMenuBarsDelegate>,
    PassBoth<DeziMethod<u"DRAV_LOADSUBMENU", kDeziNone, &DravLoadSubMenu, OptionalArg(kDeziAny),
                        OptionalArg(kDeziAny)>>,
    NothingEntry<u"DRAV_CREATESERVERMENU", &DravCreateServerMenu>,
    NothingEntry<u"DRAV_CREATESERVERTOOLBARS", &DravCreateServerToolbars>,
    MainEntry<EntryForm::PassNothing,
              DeziMethod<u"DRAV_DESTROYSERVERTOOLBARS", kDeziAny,
                         &shared::DeziPassNothing<&DravDestroyServerToolbars>>>,
    AssignedActionEntry<u"DRAV_EXECUTEMACRO">,
    PassBoth<DeziMethod<u"DRAV_GETINITIALKEYMODE", kDeziLong, &DravGetInitialKeyMode>>,
    PassBoth<DeziMethod<u"DRAV_GETINITIALKEYASSIGN", kDeziLong, &DravGetInitialKeyAssign>>,
    PassBoth<DeziMethod<u"DRAV_ONTIMER", kDeziAny, &DravOnTimer, OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_ONENTERMENULOOP", kDeziNone, &DravOnEnterMenuLoop>>,
    PassBoth<DeziMethod<u"DRAV_ONEXITMENULOOP", kDeziNone, &DravOnExitMenuLoop>>,
    PassBoth<DeziMethod<u"DRAV_ONACTIVATEAPP", kDeziNone, &DravOnActivateApp>>,
    PassBoth<DeziMethod<u"DRAV_ONDEACTIVATEAPP", kDeziNone, &DravOnDeactivateApp>>,
    PassBoth<DeziMethod<u"DRAV_CONVERTDLGNAMETODLGID", kDeziLong, &DravConvertDlgNameToDlgId,
                        OptionalArg(kDeziAny)>>,
    Pending<u"DRAV_GETAPLDEFAULTFILEPATH">, Pending<u"DRAV_SETAPLDEFAULTFILEPATH">,
    Pending<u"XBWADD">, Pending<u"XBWOPEN">, Pending<u"XBWLOAD">, Pending<u"XBWLOADCOPY">,
    Pending<u"XBWLOADFORMAT">, Pending<u"XBWINSERTDOCUMENTOVERLAP">,
    Pending<u"XBWINSERTDOCUMENTPAGE">, Pending<u"XBWINSERTREFERFIG">,
    Pending<u"XBWINSERTDOCUMENTTEXT">, Pending<u"XBWSAVE">, Pending<u"XBWSAVEAS">,
    Pending<u"XBWSAVECOPYAS">, Pending<u"XBWSAVEBACKUP">, Pending<u"XBWSAVEAREA">,
    Pending<u"XBWSAVEPAGE">, Pending<u"XBWSAVETEXT">, Pending<u"XBWSAVEREFERFIG">,
    Pending<u"XBWCLOSE">, Pending<u"CLOSEWINDOWSOFDOC">,
    PassBoth<DeziMethod<u"DRAV_CMDLINEKEYDOWN", kDeziNone, &DravCmdLineKeyDown,
                        OptionalArg(kDeziLong), OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_ENTERRECURSIVEEDIT", kDeziLong, &DravEnterRecursiveEdit,
                        OptionalArg(kDeziLong)>>,
    MainEntry<EntryForm::PassFrame,
              DeziMethod<u"DRAV_FONTNAMECHANGE", kDeziNone,
                         &shared::DeziPassFrame<&DravFontNameChange>, OptionalArg(kDeziLong),
                         OptionalArg(shared::kDeziBoolean), OptionalArg(kDeziAny)>>,
    MessageBoxEntry<u"DRAV_WARNINGMSGBOX", &DravWarningMsgBox>,
    PassBoth<DeziMethod<u"DRAV_SETENTERFUNCTIONCID", kDeziLong, &DravSetEnterFunctionCid,
                        OptionalArg(kDeziLong)>>,
    PassBoth<DeziMethod<u"DRAV_GETDRAVLIBRARY", kDeziAny, &DravGetDravLibrary>>,
    PassBoth<DeziMethod<u"DRAV_GETAPPCLOSERESULT", kDeziLong, &DravGetAppCloseResult>>,
    PassBoth<DeziMethod<u"DRAV_ISINPLACESERVER", shared::kDeziBoolean, &DravIsInplaceServer>>,
    PassBoth<DeziMethod<u"DRAV_DISPLAYMODE", kDeziNone, &DravDisplayMode,
                        OptionalArg(shared::kDeziString), OptionalArg(shared::kDeziString)>>,
    PassBoth<
        DeziMethod<u"DRAV_HIDEMODE", kDeziNone, &DravHideMode, OptionalArg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"DRAV_DISPLAYGUIDANCE", kDeziNone, &DravDisplayGuidance,
                        OptionalArg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"DRAV_HIDEGUIDANCE", kDeziNone, &DravHideGuidance>>,
    TimedMacroEntry<u"DRAV_SETONTIMEMACRO", &DravSetOnTimeMacro>,
    TimedMacroEntry<u"DRAV_SETONINTERVALMACRO", &DravSetOnIntervalMacro>,
    Pending<u"DRAV_FILECANUSESAVETYPE">,
    // The command and any further arguments pass on to the component.
    PassBoth<
        shared::DeziOpenMethod<u"DRAV_ENTERRECURSIVEEDITEX", kDeziAny, &DravEnterRecursiveEditEx>>,
    Pending<u"DRAV_DOCUMENTPRINTOUT">, NothingEntry<u"DRAV_REALIZETIMEREND", &DravRealizeTimerEnd>,
    PassBoth<DeziMethod<u"DRAV_TRANSPARENCYEDIT", kDeziAny, &DravTransparencyEdit,
                        OptionalArg(kDeziAny), OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_SETCFINDINFORMATION", kDeziAny, &DravSetCFindInformation,
                        OptionalArg(kDeziAny)>>>;

}  // namespace

const shared::DeziClassDescriptor& MainLibraryDescriptor() {
  return MainLibrary::Tables::descriptor;
}

std::span<const EntryForm> MainLibraryEntryForms() { return MainLibrary::forms; }

void DravStdFunction(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const auto command = static_cast<uint32_t>(frame->GetLongArg(0));
  result->SetLong(RunCommand(command));
}

}  // namespace core
