// The command server object "BW.DravCommand.3": carries the core's main
// library of macro-callable functions (its interface part answers the
// library's identifier, IDispatch and the run time's IScriptObject) and
// answers the host's questions about standard commands and printing
// (IDocumentPrintTarget).
//
// Making one makes it the process's command server object, hands the
// application library the names of the core's callback functions, takes
// the references to the run time's collections, empties the list of timed
// macros and starts the use of the typed-data library. Its last release
// frees the scratch values of the by-name calls and runs the core's final
// clean-up, which lets the application-wide settings records and the
// component's document access object go.
#pragma once

#include "DocumentPrintTarget.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptString.h"
#include "zidu/CmdTarget.h"

class CDravCom : public CCmdTarget {
  DECLARE_DYNCREATE(CDravCom)

 public:
  CDravCom();
  ~CDravCom() override;

  shared::DeziInterfacePart m_xScript;

  BEGIN_INTERFACE_PART(PrintTarget, core::IDocumentPrintTarget)
  HRESULT Reserved4() override;
  HRESULT QueryStatus(const GUID* group, ULONG count, core::PrintTargetCommand* commands,
                      void* text) override;
  HRESULT Exec(const GUID* group, DWORD id, DWORD option, VARIANT* in, VARIANT* out) override;
  HRESULT SetInitialPageNum(LONG first) override;
  HRESULT GetPageInfo(LONG* first, LONG* pages) override;
  HRESULT Print(DWORD flags, void* targetDevice, void* pageSet, void* options, void* callback,
                LONG first, LONG* printed, LONG* last) override;
  HRESULT Reserved10() override;
  END_INTERFACE_PART(PrintTarget)

  DECLARE_INTERFACE_MAP()
};

namespace core {

// The most recently made command server object (null when none lives).
CDravCom* CommandServerObject();

// The names of the core's functions the application library calls back,
// in the order they are handed over.
inline constexpr const char16_t* kCoreCallbackNames[] = {
    u"DRAV_QuerySystemRegDataArray",
    u"DRAV_QuerySystemRegDataValue",
    u"DRAV_QueryDialogRegData",
    u"DRAV_QueryDialogRegDataValue",
    u"DRAV_CB_OpenDialogInit",
    u"DRAV_CB_OpenDialogEnd",
    u"DRAV_CB_ConvertDialogName",
    u"DRAV_CB_ConvertProjectName",
    u"DRAV_CB_CommunicateDialog",
    u"DRAV_CB_SetRegDialogPos",
    u"DRAV_CB_GetRegDialogPos",
    u"DRAV_CB_HelpConvertFileIDtoFileName",
    u"DRAV_CB_OnClickGadget",
    u"DRAV_CB_DisplayInformation",
    u"Drav_RealizeTimerEnd",
    u"Drav_FontNameChange",
    u"DRAV_GetInitialKeyAssign",
    u"DRAV_GetInitialKeyMode",
    u"DRAV_ExecuteMacro",
    u"PMR_GetFontSizeList",
    u"DRAV_CB_OleIsOwnFile",
    u"DRAV_CB_ExecuteMenuMacro",
};
// The name of the core's find-information function, kept for the library.
inline constexpr char16_t kFindInformationFunction[] = u"DRAV_SetCFindInformation";
const shared::CScriptString& FindInformationFunctionName();

// The first page number the host set for printing.
LONG PrintFirstPageNumber();

}  // namespace core
