/*
 * Builds, at compile time, the table through which scripts reach the core's native functions by
 * name. An entry joins a name, a result kind, a handler and a parameter list with an EntryForm
 * that says how the handler is called. The finished list yields two parallel tables, the class
 * descriptor and the entry forms, handed out by the two accessors near the end. The position in
 * the list ties them together, so order matters as much as content. Two handlers that run a
 * command by number have their bodies here; the other named handlers are declared in the included
 * headers.
 */
#include "MainLibrary.h"

#include <utility>

#include "../chart/ChartFunctions.h"
#include "../commands/CommandLayer.h"
#include "../commands/PrintCommands.h"
#include "../commands/StartupCommands.h"
#include "../filefront/DefaultFilePath.h"
#include "../filefront/FileHistory.h"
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
#include "DocumentFileNatives.h"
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

// Common end of the three stub shapes below, so a script gets the same SprErrFunctionNotDefined
// error whichever calling form the stub has. It is marked noreturn, so the wrappers need no code
// after the call and no result value to invent. SprRaiseError therefore has to leave by raising:
// if it ever came back, control would run off the end of a function declared never to return,
// which is undefined behavior.
[[noreturn]] void RaiseNotAvailable() { SprRaiseError(SprErrFunctionNotDefined); }
// Has the frame and result signature that a PassBoth entry calls directly, which is why
// RaiseNotAvailable cannot be named there itself. Both parameters are unnamed because nothing is
// read or written: the arguments are not looked at, and the result stays as the caller prepared
// it. One function serves all NotAvailable names, so the error raised here carries no hint of
// which name was called; a breakpoint here catches the whole group.
[[noreturn]] void RaiseNativeNotAvailable(shared::ArgFrame*, shared::ScriptValue*) {
  RaiseNotAvailable();
}
// Adapter for the constant form, where the handler takes one int that comes from the table and not
// from the script. The int is unnamed because the error does not depend on it. The parameter still
// has to be there, since DeziPassConstant is given this function together with the constant 0, and
// a handler without parameters would not fit that form.
[[noreturn]] void RaiseNotAvailableForConstant(int) { RaiseNotAvailable(); }

// Adds the calling form to a method description by deriving from it, so one type feeds both the
// descriptor and the list of forms. Form and handler wrapper have to agree: PassNothing goes with
// DeziPassNothing, PassFrame with DeziPassFrame, PassConstant with DeziPassConstant and Empty with
// DeziEmptyForwarder, while PassBoth takes the handler as it is. The template does not compare the
// two, so change them together. Method can be any class that allows derivation, which lets
// DeziOpenMethod entries stand beside DeziMethod ones.
template <EntryForm Form, typename Method>
struct MainEntry : Method {
  // A static constant, so the form can be read from the type alone, without an object, while the
  // forms array is built at compile time. For example, NothingEntry for DRAV_CLEARREPEATCID has
  // PassNothing here, and the entry for DRAV_ONDROPFILES has PassFrame. The name kForm is what
  // MainLibraryTables looks up in each entry, so an entry type made without MainEntry would not
  // compile in the list.
  static constexpr EntryForm kForm = Form;
};

// Shorthand for handlers of the shape void(ArgFrame*, ScriptValue*), which read their own
// arguments from the frame and write their own result. No wrapper stands between the table and the
// handler, so the declared result kind and parameter kinds have to match what the handler body
// does. DRAV_STDFUNCTION shows the pattern: it declares a long result, and DravStdFunction answers
// with SetLong.
template <typename Method>
using PassBoth = MainEntry<EntryForm::PassBoth, Method>;

// Natives whose owner is not built yet: each raises "function not defined".
// Not built yet: waits for the chart library (the TW_, GPH_, GRAPH and PMR_
// natives) and command sets.
template <DeziName Name>
using NotAvailable = PassBoth<DeziMethod<Name, shared::kDeziAny, &RaiseNativeNotAvailable>>;
// Has the same shape as NothingEntry with RaiseNotAvailable as its handler: form PassNothing,
// result kind kDeziAny and no declared parameters. Exchanging one for the other under the same
// name therefore changes what runs, but not the member's form, result kind or place in the list.
// The handler is a plain void() function, so DeziPassNothing is needed to give it the signature
// the table stores. GRAPHUNDO, for example, becomes a PassNothing entry that raises the error when
// it is called.
template <DeziName Name>
using NotAvailablePassNothing =
    MainEntry<EntryForm::PassNothing,
              DeziMethod<Name, shared::kDeziAny, &shared::DeziPassNothing<&RaiseNotAvailable>>>;
// The 0 is a template argument, fixed when the entry is compiled; a script cannot supply or change
// it, and the entry declares no parameters. GRAPHEDIT is the one name in the list with this shape.
// The form has to stay PassConstant as long as the handler is wrapped in DeziPassConstant, because
// the forms table reports it separately from the descriptor.
template <DeziName Name>
using NotAvailablePassConstant =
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

// One description shared by the nine switches of DRAV_OPENDIALOG, so changing it changes all nine.
// That member takes twelve arguments: a required long and a required value at positions 0 and 1,
// these optional booleans at 2 to 10, and an optional long at 11. Adding or removing a switch
// moves the last long, and a handler that reads by position has to follow. It must be constexpr
// because it is used as a template argument.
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
// A document file function: Count arguments of any value, all required.
template <DeziName Name, uint8_t Result, auto Handler, size_t... I>
auto XbwEntryFor(std::index_sequence<I...>)
    -> PassBoth<DeziMethod<Name, Result, Handler, ((void)I, Arg(kDeziAny))...>>;
// Turns a number into that many required parameters. With Count 3, make_index_sequence gives 0, 1,
// 2, and the pack expansion in XbwEntryFor yields one Arg(kDeziAny) for each index; the cast to
// void discards the index itself. XbwEntryFor is only named inside decltype, so it needs a return
// type but no body. Count has to match the positions the handler reads: XBWSAVE declares 1 and
// XBWOPEN 8. Result varies too: XBWCLOSE declares none, XBWADD any value and the others a long.
template <DeziName Name, uint8_t Result, auto Handler, size_t Count>
using XbwEntry = decltype(XbwEntryFor<Name, Result, Handler>(std::make_index_sequence<Count>{}));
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

// Takes the list of entries once and expands it twice, into the descriptor and into the forms, so
// the two cannot differ in order or length. Inserting, removing or moving an entry shifts the ones
// after it; exchanging an entry in its own place leaves the others where they are, and stub
// entries hold their places in the same way. Several names can share a handler: ME_COUNTMACAPPS
// and ME_COUNTDOCMACAPPS both use MeCountMacApps, the first with no declared argument, so a change
// to a handler may reach more than one member.
template <typename... Entries>
struct MainLibraryTables {
  using Tables = shared::DeziObjectClass<IID_DravMainLibrary, Entries...>;
  // Element i is the form of the i-th entry, counted from 0: DRAV_CB_EXECUTEFILEHISTORY is element
  // 0, and the two NoOperation entries for the dialog positions are elements 6 and 7. The array is
  // written by the pack expansion, so a new entry needs no second edit here. As a static constexpr
  // member it lives as long as the library is loaded, which the span handed out by
  // MainLibraryEntryForms depends on.
  static constexpr EntryForm forms[] = {Entries::kForm...};
  // Stops the build when an entry is added or dropped without changing kMainLibraryMembers to
  // match. An entry counts as one however many parameters it has, so XBWINSERTDOCUMENTOVERLAP with
  // its ten arguments adds 1, just as DRAV_MSGBEEP does with none. The check sees the number and
  // not the order: two exchanged neighbors still compile, so the order has to be kept by hand when
  // the list is edited.
  static_assert(sizeof...(Entries) == kMainLibraryMembers);
};

// The members in member order.
using MainLibrary = MainLibraryTables<
    PassBoth<DeziMethod<u"DRAV_CB_EXECUTEFILEHISTORY", kDeziLong, &DravCbExecuteFileHistory,
                        OptionalArg(kDeziAny)>>,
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
    PassBoth<DeziMethod<u"DRAV_CB_OLEISOWNFILE", shared::kDeziBoolean, &DravCbOleIsOwnFile,
                        OptionalArg(kDeziAny)>>,
    AssignedActionEntry<u"DRAV_CB_KEYASSIGNEXECUTE">,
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
    PassBoth<
        DeziMethod<u"DRAV_COMMANDSETRUN", kDeziLong, &DravCommandSetRun, OptionalArg(kDeziAny)>>,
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
    NotAvailable<u"TW_GETTHEINDEX">, NotAvailable<u"TW_SETTHEINDEX">,
    NotAvailable<u"TW_GETINDEXCOUNT">, NotAvailable<u"TW_SETINDEXCOUNT">,
    NotAvailable<u"TW_GETCHARTOBJ">, NotAvailable<u"TW_SETCHARTOBJ">,
    NotAvailable<u"TW_GETGALLERY">, NotAvailable<u"TW_SETGALLERY">, NotAvailable<u"TW_GETFORMAT">,
    NotAvailable<u"TW_SETFORMAT">, NotAvailable<u"TW_GETINDEX">, NotAvailable<u"TW_SETINDEX">,
    NotAvailable<u"TW_GETDIRECTION">, NotAvailable<u"TW_SETDIRECTION">,
    NotAvailable<u"TW_GETSERIESLABELS">, NotAvailable<u"TW_SETSERIESLABELS">,
    NotAvailable<u"TW_GETCATEGORYLABELS">, NotAvailable<u"TW_SETCATEGORYLABELS">,
    NotAvailable<u"TW_SETPAIRED">, NotAvailable<u"TW_GETPAIRED">, NotAvailable<u"TW_GETDETAIL">,
    NotAvailable<u"TW_SETDETAIL">, NotAvailable<u"TW_GETDETAIL1">, NotAvailable<u"TW_SETDETAIL1">,
    NotAvailable<u"TW_GETCHILD">, NotAvailable<u"TW_SETCHILD">, NotAvailable<u"TW_GETCOUNT">,
    NotAvailable<u"TW_SETCOUNT">, NotAvailable<u"TW_GETCOUNT1">, NotAvailable<u"TW_SETCOUNT1">,
    NotAvailable<u"TW_GETTITLE">, NotAvailable<u"TW_SETTITLE">, NotAvailable<u"TW_GETSUBTITLE">,
    NotAvailable<u"TW_SETSUBTITLE">, NotAvailable<u"TW_GETTITLEPOS">,
    NotAvailable<u"TW_SETTITLEPOS">, NotAvailable<u"TW_GETLEGEND">, NotAvailable<u"TW_SETLEGEND">,
    NotAvailable<u"TW_GETCATEGORYTITLE">, NotAvailable<u"TW_SETCATEGORYTITLE">,
    NotAvailable<u"TW_GETVALUETITLE">, NotAvailable<u"TW_SETVALUETITLE">,
    NotAvailable<u"TW_GETEXTRATITLE">, NotAvailable<u"TW_SETEXTRATITLE">,
    NotAvailable<u"TW_GETSTOCKCOUNT">, NotAvailable<u"TW_SETSTOCKCOUNT">,
    NotAvailable<u"TW_GETSTOCKVALUE">, NotAvailable<u"TW_SETSTOCKVALUE">,
    NotAvailable<u"TW_GETSTOCKNAME">, NotAvailable<u"TW_SETSTOCKNAME">,
    NotAvailable<u"TW_GETCATEOBJ">, NotAvailable<u"TW_SETCATEOBJ">, NotAvailable<u"TW_GETVALUEOBJ">,
    NotAvailable<u"TW_SETVALUEOBJ">, NotAvailable<u"TW_GETEXTRAOBJ">,
    NotAvailable<u"TW_SETEXTRAOBJ">, NotAvailable<u"SUB_SETCHILD">, NotAvailable<u"GPH_SETASSTOCK">,
    NotAvailable<u"GPH_SETASCOMBI">, NotAvailable<u"GPH_SETASBOX">,
    NotAvailable<u"GPH_SETASHISTOGRAM">, NotAvailable<u"GPH_SETASPICTURE">,
    NotAvailable<u"GPH_SETTAIWA4">, NotAvailable<u"GPH_CLEANVALUES">,
    NotAvailable<u"GPH_CREATETLST">, NotAvailable<u"GPH_GETSELFROMTYPE">,
    NotAvailable<u"GPH_GETTYPEFROMSEL">, NotAvailable<u"DS_SETUPDATEMODE">,
    NotAvailable<u"GPH_CREATESERIESCOUNTER">, NotAvailable<u"GPH_CHANGESERIESCOUNT">,
    NotAvailable<u"GPH_IS_PEMROSE">, NotAvailable<u"GPH_CHANGECELLSTYLE">,
    NotAvailable<u"GPH_CREATEDATASHEET">, NotAvailable<u"GPH_SETDATATOCHART">,
    NotAvailable<u"GPH_SAVEDATAFORCELL">, NotAvailable<u"GPH_DISPLAYASSOURCENAME">,
    NotAvailable<u"GPH_DISPLAYASCHARACTER">, NotAvailable<u"GLB_SB_CONTROLVISIBLE">,
    NotAvailable<u"GLB_SB_CONTROLVALUE">, NotAvailable<u"GLB_SB_TAB2CTLENABLED">,
    NotAvailable<u"GLB_SB_TAB4CTLENABLED">, NotAvailable<u"GLB_SB_TAB5CTLVALUE">,
    NotAvailable<u"GPH_GETALLTYPEARRAY">, NotAvailable<u"GPH_GETAXISNAME">,
    NotAvailable<u"GPH_GETGALLERYNAMEARRAY">, NotAvailable<u"GPH_GETGALLERYTYPE">,
    NotAvailable<u"GPH_GETGALLERYNAME">, NotAvailable<u"GPH_GETICONRANGE">,
    NotAvailable<u"GPH_GALLERY">, NotAvailable<u"GLB_ERBAREXISTCHECK">,
    NotAvailable<u"GLB_ERBPDCONTROLSET">, NotAvailable<u"GLB_ERBSCCONTROLSET">,
    NotAvailable<u"GLB_ERBTABCTLENABLED">, NotAvailable<u"GRH_DE_CHECKGRAYOUTMODE">,
    NotAvailable<u"GRH_DE_SETSHEET">, NotAvailable<u"GRH_DE_RELEASESHEET">,
    NotAvailable<u"GRH_DE_SETKEIRETU">, NotAvailable<u"GRH_DE_DELETE">, NotAvailable<u"GRH_DE_CUT">,
    NotAvailable<u"GRH_DE_COPY">, NotAvailable<u"GRH_DE_PASTE">, NotAvailable<u"GRH_DE_LINEINSERT">,
    NotAvailable<u"GRH_DE_LINEDELETE">, NotAvailable<u"GRH_DE_UNDO">,
    NotAvailable<u"GRH_DE_PASTERANGEBEFORE">, NotAvailable<u"GRH_DE_PASTERANGEAFTER">,
    NotAvailable<u"GRH_DE_REGISTSHORTCUTMENU">, NotAvailable<u"GRH_DE_SYNTAXERRORMSG">,
    NotAvailable<u"GPH_CREATECOLORSAMPLE">, NotAvailable<u"GPH_SETFORVISUALGUIDANCE">,
    NotAvailable<u"GLB_FN_TAB1DATA_SET">, NotAvailable<u"GLB_FN_TAB2DATA_SET">,
    NotAvailable<u"GLB_FN_TAB3DATA_SET">, NotAvailable<u"GLB_FN_TAB4DATA_SET">,
    NotAvailable<u"GLB_FN_TAB5DATA_SET">, NotAvailable<u"CHAR2ARRAY">,
    NotAvailable<u"GLB_PLOTORDER_CHANGE">, NotAvailable<u"GLB_LISTBOX_ADDDATA">,
    NotAvailable<u"GLB_UPBTN">, NotAvailable<u"GLB_DNBTN">, NotAvailable<u"GLB_UPBTN_SERIES">,
    NotAvailable<u"GLB_DNBTN_SERIES">, NotAvailable<u"GLB_CHART_DATASET">,
    NotAvailable<u"GLB_GETOBJECTADDRESS">, NotAvailable<u"INSERTGRAPH">,
    NotAvailable<u"INSERTGRAPHTALK">, NotAvailable<u"CHART">, NotAvailable<u"GETCHARTFORMATS">,
    NotAvailable<u"PMR_GPH_GETBWDRAW">, NotAvailablePassNothing<u"GRAPHUNDO">,
    NotAvailablePassNothing<u"GRAPHCUT">, NotAvailablePassNothing<u"GRAPHCOPY">,
    NotAvailablePassNothing<u"GRAPHPASTE">, NotAvailablePassNothing<u"GRAPHPASTESPECIAL">,
    NotAvailablePassNothing<u"GRAPHDELETE">, NotAvailablePassNothing<u"GRAPHDATALABEL">,
    NotAvailablePassNothing<u"GRAPHERRORBAR">, NotAvailablePassNothing<u"GRAPHTITLE">,
    NotAvailablePassNothing<u"GRAPHLEGEND">, NotAvailablePassNothing<u"GRAPHAXIS">,
    NotAvailablePassNothing<u"GRAPHTEXTFRAME">, NotAvailablePassNothing<u"GRAPHSERIES1">,
    NotAvailablePassNothing<u"GRAPHSERIES2">, NotAvailablePassNothing<u"GRAPHFORMOBJECT">,
    NotAvailablePassNothing<u"GRAPHTEXT">, NotAvailablePassNothing<u"GRAPHFORMLINE">,
    NotAvailablePassNothing<u"GRAPHFORMVALUE">, NotAvailablePassNothing<u"GRAPHFORMCLEARCHAR">,
    NotAvailablePassNothing<u"GRAPHFORMCLEARFIGURE">,
    NotAvailablePassNothing<u"GRAPHFORMCLEARNUMBER">, NotAvailablePassNothing<u"GRAPHFORMGYARARY">,
    NotAvailablePassNothing<u"GRAPHFORMCHARTFORMAT">, NotAvailablePassNothing<u"GRAPHFORMKIND">,
    NotAvailablePassNothing<u"GRAPHFORMKIND1">, NotAvailablePassNothing<u"GRAPHFORMKIND2">,
    NotAvailablePassNothing<u"GRAPHAXISTITLE">, NotAvailablePassNothing<u"GRAPHLABELS">,
    NotAvailablePassNothing<u"GRAPHATTACHLABEL">, NotAvailablePassNothing<u"GRAPHATTRIBUTE">,
    NotAvailablePassNothing<u"GRAPHFORMHORIZONTAL">, NotAvailablePassNothing<u"GRAPHFORMDEPTHFREE">,
    NotAvailablePassNothing<u"GRAPHFORMDEPTH25">, NotAvailablePassNothing<u"GRAPHFORMDEPTH50">,
    NotAvailablePassNothing<u"GRAPHFORMDEPTH75">, NotAvailablePassNothing<u"GRAPHFORMDEPTH100">,
    NotAvailablePassNothing<u"GRAPHFORM2D">, NotAvailablePassNothing<u"GRAPHFORMROUND">,
    NotAvailablePassNothing<u"GRAPHFORMFIXSIZEFREE">,
    NotAvailablePassNothing<u"GRAPHFORMFIXSIZE25">, NotAvailablePassNothing<u"GRAPHFORMFIXSIZE50">,
    NotAvailablePassNothing<u"GRAPHFORMFIXSIZE75">, NotAvailablePassNothing<u"GRAPHFORMFIXSIZE100">,
    NotAvailablePassNothing<u"GRAPHFORMAUTOSIZE">, NotAvailablePassNothing<u"GRAPHDATAEXCHANGE">,
    NotAvailablePassNothing<u"GRAPHSELECTCATEGORY">, NotAvailablePassNothing<u"GRAPHDATASHEET">,
    NotAvailable<u"GPH_SETARROWINFO">, NotAvailable<u"GRAPHCLEAR">,
    NotAvailablePassNothing<u"GRAPHSUBGROUP">, NotAvailablePassConstant<u"GRAPHEDIT">,
    NotAvailablePassNothing<u"GRAPHITEMINVISIBLE">, NotAvailablePassNothing<u"SCMGRAPHDATALABEL">,
    NotAvailablePassNothing<u"SCMGRAPHERRORBAR">, NotAvailablePassNothing<u"GRAPHKINDBAR">,
    NotAvailablePassNothing<u"GRAPHKINDBARPILE">, NotAvailablePassNothing<u"GRAPHKINDLINE">,
    NotAvailablePassNothing<u"GRAPHKINDSTEP">, NotAvailablePassNothing<u"GRAPHKINDAREA">,
    NotAvailablePassNothing<u"GRAPHKINDPIEPILE">, NotAvailablePassNothing<u"GRAPHKINDPIES">,
    NotAvailablePassNothing<u"GRAPHKINDRADAR">, NotAvailablePassNothing<u"GRAPHKINDSCATTERPAIR">,
    NotAvailablePassNothing<u"GRAPHKINDSCATTERX1">, NotAvailablePassNothing<u"GRAPHKINDBOX">,
    NotAvailablePassNothing<u"GRAPHKINDDOSU">, NotAvailablePassNothing<u"GRAPHKINDSTOCK">,
    NotAvailablePassNothing<u"GRAPHKIND3DBAR">, NotAvailablePassNothing<u"GRAPHKIND3DLINE">,
    NotAvailablePassNothing<u"GRAPHKIND3DAREA">, NotAvailablePassNothing<u"GRAPHKIND3DSCATTER">,
    NotAvailablePassNothing<u"GRAPHCHAR_YOKO">, NotAvailablePassNothing<u"GRAPHCHAR_TATE">,
    NotAvailablePassNothing<u"GRAPHCHAR_SIRIAGARI">,
    NotAvailablePassNothing<u"GRAPHCHAR_SIRISAGARI">, NotAvailablePassNothing<u"GRAPHCHAR_AOMUKE">,
    NotAvailable<u"G_KIND_TBXCREATEWINDOW">, NotAvailable<u"G_KIND_GETCOMMANDSETNAME">,
    NotAvailable<u"ADDTOOLBOXMACROSGPHKIND">, NotAvailable<u"G_CHAR_TBXCREATEWINDOW">,
    NotAvailable<u"G_CHAR_GETCOMMANDSETNAME">, NotAvailable<u"ADDTOOLBOXMACROSGPHCHAR">,
    NotAvailable<u"ADDTOOLBOXMACROSGPHARROW">, NotAvailable<u"GPH_GETTYPEINFO">,
    NotAvailable<u"PMR_GPH_FIGUREMAIN">, NotAvailable<u"PMR_GPH_FIGURESTARTCHECK">,
    NotAvailable<u"PMR_GPH_FIGUREMODEEND">, NotAvailable<u"PMR_GPH_GETARROWSTYLE">,
    NotAvailable<u"PMR_OPENDIALOG">, NotAvailable<u"PMR_GPH_GETTYPEINFO">,
    NotAvailable<u"PMR_GPH_SETEXECUTEFIGATR">, NotAvailable<u"PMR_GPH_SETEXECUTEARROW">,
    NotAvailable<u"PMR_LOADCOMMANDLIBRARY">, NotAvailable<u"PMR_UNLOADCOMMANDLIBRARY">,
    EmptyEntry<u"G_DELEGATE">, NotAvailable<u"PMR_UNDOSTART">,
    NotAvailable<u"PMR_DISPLAYWAITCURSOR">, NotAvailable<u"GPH_OPENDIALOGZUKEI">,
    NotAvailable<u"GPH_OPENDIALOGUSER">, NotAvailable<u"PMR_GETSELECTGRAPHTYPE">,
    NotAvailable<u"PMR_GETGRAPHTEXTORIENTATION">, NotAvailable<u"GPH_GETOBJECTINFO">,
    NotAvailable<u"PMR_GPH_GETTYPETABLE">, NotAvailable<u"PMR_CHANGETABINDEX">,
    NotAvailable<u"PMR_FORMATARRAYTOSTRING">, NotAvailable<u"PMR_FORMATSTRINGTOARRAY">,
    NotAvailable<u"ISPROTECTEDFILE">, NotAvailable<u"GPH_CHECKFILE">,
    NotAvailable<u"PMR_GETREGCHARTDEFGALLERY">, NotAvailable<u"PMR_GETREGCHARTATR">,
    NotAvailable<u"PMR_SETREGCHARTATR">, NotAvailable<u"PMR_SETREGCHARTDEFGALLERY">,
    NotAvailable<u"CHECKMAXARGNUM">, MessageBoxEntry<u"PMR_WARNINGMSGBOX", &DravDisplayMsgBox>,
    MessageBoxEntry<u"PMR_ERRORMSGBOX", &DravDisplayMsgBox>,
    // The chart command library's functions, each forwarded as it came.
    PassBoth<DeziMethod<u"PMR_GETFONTSIZELIST", kDeziNone, &PmrGetFontSizeList,
                        Arg(shared::kDeziRecord), Arg(shared::kDeziRecord),
                        Arg(shared::kDeziRecord)>>,
    PassBoth<DeziMethod<u"PMR_DF_GETSMPTYPE", kDeziLong, &PmrDfGetSmpType>>,
    PassBoth<DeziMethod<u"PMR_DF_GETSMP", kDeziNone, &PmrDfGetSmp, Arg(kDeziLong), Arg(kDeziAny),
                        Arg(kDeziAny), Arg(kDeziAny)>>,
    PassBoth<DeziMethod<u"PMR_DF_SETSMP", kDeziNone, &PmrDfSetSmp, Arg(kDeziLong),
                        OptionalArg(shared::kDeziString), OptionalArg(shared::kDeziString),
                        OptionalArg(shared::kDeziString)>>,
    PassBoth<DeziMethod<u"PMR_GETNUMBERFORMATDIALOGDATA", shared::kDeziRecord,
                        &PmrGetNumberFormatDialogData, Arg(shared::kDeziObject)>>,
    PassBoth<DeziMethod<u"PMR_SETNUMBERFORMATDIALOGDATA", kDeziNone,
                        &PmrSetNumberFormatDialogData, Arg(shared::kDeziObject),
                        Arg(shared::kDeziRecord)>>,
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
    NotAvailable<u"FILERMANAGEBWDOCUMENT">,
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
    PassBoth<DeziMethod<u"DRAV_GETAPLDEFAULTFILEPATH", kDeziAny, &DravGetAplDefaultFilePath>>,
    PassBoth<DeziMethod<u"DRAV_SETAPLDEFAULTFILEPATH", kDeziNone, &DravSetAplDefaultFilePath,
                        OptionalArg(kDeziAny)>>,
    // XBWADD declares a result because it answers the document object (or Nothing).
    XbwEntry<u"XBWADD", kDeziAny, &XbwAdd, 1>, XbwEntry<u"XBWOPEN", kDeziLong, &XbwOpen, 8>,
    XbwEntry<u"XBWLOAD", kDeziLong, &XbwLoad, 8>,
    XbwEntry<u"XBWLOADCOPY", kDeziLong, &XbwLoadCopy, 5>,
    XbwEntry<u"XBWLOADFORMAT", kDeziLong, &XbwLoadFormat, 6>,
    XbwEntry<u"XBWINSERTDOCUMENTOVERLAP", kDeziLong, &XbwInsertDocumentOverlap, 10>,
    XbwEntry<u"XBWINSERTDOCUMENTPAGE", kDeziLong, &XbwInsertDocumentPage, 8>,
    XbwEntry<u"XBWINSERTREFERFIG", kDeziLong, &XbwInsertReferFig, 3>,
    XbwEntry<u"XBWINSERTDOCUMENTTEXT", kDeziLong, &XbwInsertDocumentText, 3>,
    XbwEntry<u"XBWSAVE", kDeziLong, &XbwSave, 1>, XbwEntry<u"XBWSAVEAS", kDeziLong, &XbwSaveAs, 8>,
    XbwEntry<u"XBWSAVECOPYAS", kDeziLong, &XbwSaveCopyAs, 8>,
    XbwEntry<u"XBWSAVEBACKUP", kDeziLong, &XbwSaveBackUp, 1>,
    XbwEntry<u"XBWSAVEAREA", kDeziLong, &XbwSaveArea, 8>,
    XbwEntry<u"XBWSAVEPAGE", kDeziLong, &XbwSavePage, 10>,
    XbwEntry<u"XBWSAVETEXT", kDeziLong, &XbwSaveText, 6>,
    XbwEntry<u"XBWSAVEREFERFIG", kDeziLong, &XbwSaveReferFig, 7>,
    XbwEntry<u"XBWCLOSE", kDeziNone, &XbwClose, 1>,
    PassBoth<DeziMethod<u"CLOSEWINDOWSOFDOC", kDeziNone, &CloseWindowsOfDoc, Arg(kDeziLong),
                        OptionalArg(shared::kDeziObject)>>,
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
    PassBoth<DeziMethod<u"DRAV_FILECANUSESAVETYPE", shared::kDeziBoolean, &DravFileCanUseSaveType,
                        OptionalArg(kDeziAny), OptionalArg(kDeziAny)>>,
    // The command and any further arguments pass on to the component.
    PassBoth<
        shared::DeziOpenMethod<u"DRAV_ENTERRECURSIVEEDITEX", kDeziAny, &DravEnterRecursiveEditEx>>,
    PassBoth<shared::DeziOpenMethod<u"DRAV_DOCUMENTPRINTOUT", kDeziNone, &DravDocumentPrintOut>>,
    NothingEntry<u"DRAV_REALIZETIMEREND", &DravRealizeTimerEnd>,
    PassBoth<DeziMethod<u"DRAV_TRANSPARENCYEDIT", kDeziAny, &DravTransparencyEdit,
                        OptionalArg(kDeziAny), OptionalArg(kDeziAny)>>,
    PassBoth<DeziMethod<u"DRAV_SETCFINDINFORMATION", kDeziAny, &DravSetCFindInformation,
                        OptionalArg(kDeziAny)>>>;

}  // namespace

// Way out for the descriptor, whose type is built from templates in the unnamed namespace and so
// cannot be named by other source files. The reference is to a static member, so repeated calls
// give the same object and the caller has nothing to release. Its members come from the same entry
// list as MainLibraryEntryForms, so a position found in one table is valid in the other.
const shared::DeziClassDescriptor& MainLibraryDescriptor() {
  return MainLibrary::Tables::descriptor;
}

// Answers a view of the static forms array, not a copy: the span holds a pointer and a length and
// needs no release. Its length equals kMainLibraryMembers, because the assertion in
// MainLibraryTables would otherwise have stopped the build. An index has to be below that length,
// since the span's subscript operator is not required to check it. Read it side by side with the
// descriptor: the form at an index belongs to the entry at the same place in the list.
std::span<const EntryForm> MainLibraryEntryForms() { return MainLibrary::forms; }

// Handler of DRAV_STDFUNCTION: runs the command whose number is argument 0 and answers what
// RunCommand returned as a long. It differs from DravCommandSetRun in the function it calls,
// RunCommand in place of RunCommandAndResetSource, so moving a caller from one script name to the
// other changes what happens around the command. Nothing is caught here: an exception from reading
// the argument or from the command passes on to the caller, and the result is then not set by this
// function.
void DravStdFunction(shared::ArgFrame* frame, shared::ScriptValue* result) {
  // The table declares this argument as an optional value of any kind, so the number is obtained
  // here through GetLongArg and not by a declared long parameter. The cast to unsigned keeps the
  // low 32 bits: 1786 stays 1786, while -1 becomes 4294967295. Negative script numbers thus turn
  // into large command numbers and are not turned away here; what happens to an unknown number is
  // decided in RunCommand.
  const auto command = static_cast<uint32_t>(frame->GetLongArg(0));
  // The command runs to its return before the result is written, so the script sees the command's
  // own answer and not a sign that it was merely started. SetLong matches the kDeziLong result
  // declared for this name in the table; a change of the answer's kind has to be made in both
  // places.
  result->SetLong(RunCommand(command));
}

// Handler of DRAV_COMMANDSETRUN, with the same argument and result shape as DravStdFunction: one
// optional value in, one long out. The separate body exists for the call to
// RunCommandAndResetSource. Keep that difference when the two are edited together, because merging
// them would make one of the script names use the other's way of running a command. As there,
// exceptions are not caught and leave the result unwritten by this function.
void DravCommandSetRun(shared::ArgFrame* frame, shared::ScriptValue* result) {
  // Uses the same conversion as DravStdFunction, so a given script number means the same command
  // through either name. A command number with the top bit set reaches the script side as a
  // negative long and is restored here: -2147483648 becomes 2147483648, which is 0x80000000.
  // Changing the conversion in one handler alone would make the two names disagree for such
  // numbers.
  const auto command = static_cast<uint32_t>(frame->GetLongArg(0));
  // The value comes from RunCommandAndResetSource and is handed on unchanged, so its meaning is
  // set there and not in this handler. The result is written after that call has returned, which
  // means any resetting done inside it is over by the time the script gets its answer.
  result->SetLong(RunCommandAndResetSource(command));
}

}  // namespace core
