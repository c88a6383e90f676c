// The command server object's answers to the host about the container's
// standard commands and about printing without the print dialog.
#include <algorithm>
#include <limits>

#include "../commands/CommandLayer.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/PageProxies.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "DravCom.h"

namespace {

using core::PrintTargetCommand;

// The code with which the component receives the device to print on.
constexpr LONG kPrintTargetDeviceCode = 44;

struct CommandMapping {
  ULONG id;
  uint32_t command;
};

// Standard command ids to command numbers.
constexpr CommandMapping kCommandMappings[] = {
    {core::kStandardSaveAs, 6},     {core::kStandardSaveCopyAs, 6}, {core::kStandardPrint, 10},
    {core::kStandardPageSetup, 12}, {core::kStandardProperties, 9},
};

LONG firstPageNumber = 1;

// The command number of a standard id, 0 for none.
uint32_t MappedCommand(ULONG id) {
  for (const CommandMapping& mapping : kCommandMappings) {
    if (mapping.id == id) return mapping.command;
  }
  return 0;
}

HRESULT RunMappedCommand(ULONG id) {
  const uint32_t command = MappedCommand(id);
  if (command == 0) return core::kCommandNotSupported;
  if (core::GetCommandGrayoutStatus(command) == 0) return core::kCommandDisabled;
  if (core::RunCommand(command) == shared::kCommandCancelled) return core::kCommandCanceled;
  return S_OK;
}

// The document's last normal page that holds figures; 0 without a
// document or when the document cannot answer.
int16_t LastFigurePage(const core::CDocumentProxy& document) {
  if (document.IsNull()) return 0;
  try {
    return document.GetLastFigurePageNumber(int16_t{0});
  } catch (...) {
    core::ErrorCodeFromException(std::current_exception());
    return 0;
  }
}

// The number of the last printed page, held to the 32-bit range (the
// first page number is the host's choice).
LONG LastPageNumber(int16_t pages, LONG first) {
  const int64_t last = int64_t{pages} + first - 1;
  return static_cast<LONG>(std::clamp<int64_t>(last, std::numeric_limits<LONG>::min(),
                                               std::numeric_limits<LONG>::max()));
}

// Hands the device back to nothing on every way out of printing.
class PrintTargetDevice {
 public:
  explicit PrintTargetDevice(void* device) {
    core::DocumentAccessSetByCode(kPrintTargetDeviceCode, device);
  }
  ~PrintTargetDevice() { core::DocumentAccessSetByCode(kPrintTargetDeviceCode, nullptr); }
  PrintTargetDevice(const PrintTargetDevice&) = delete;
  PrintTargetDevice& operator=(const PrintTargetDevice&) = delete;
};

}  // namespace

namespace core {

LONG PrintFirstPageNumber() { return firstPageNumber; }

}  // namespace core

HRESULT CDravCom::XPrintTarget::Reserved4() { return E_NOTIMPL; }

HRESULT CDravCom::XPrintTarget::QueryStatus(const GUID* group, ULONG count,
                                            PrintTargetCommand* commands, void*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (count > 0 && !commands) return E_POINTER;
  for (ULONG i = 0; i < count; ++i) {
    DWORD flags = 0;
    const uint32_t command = MappedCommand(commands[i].id);
    if (!group && command != 0) {
      flags |= core::kCommandSupported;
      if (core::GetCommandGrayoutStatus(command) != 0) flags |= core::kCommandEnabled;
    }
    commands[i].flags = flags;
  }
  return S_OK;
}

HRESULT CDravCom::XPrintTarget::Exec(const GUID* group, DWORD id, DWORD option, VARIANT*,
                                     VARIANT*) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (group) return core::kUnknownCommandGroup;
  switch (option) {
    case core::kExecDefault:
    case core::kExecPromptUser:
      return RunMappedCommand(id);
    case core::kExecDoNotPrompt:
      return core::kCommandNotSupported;
    case core::kExecShowHelp: {
      const uint32_t command = MappedCommand(id);
      if (command == 0) return core::kCommandNoHelp;
      core::ShowCommandHelp(command);
      return S_OK;
    }
    default:
      return E_UNEXPECTED;
  }
}

HRESULT CDravCom::XPrintTarget::SetInitialPageNum(LONG first) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  firstPageNumber = first;
  return S_OK;
}

HRESULT CDravCom::XPrintTarget::GetPageInfo(LONG* first, LONG* pages) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (first) *first = firstPageNumber;
  if (pages) *pages = LastFigurePage(core::CDocumentProxy());
  return S_OK;
}

HRESULT CDravCom::XPrintTarget::Print(DWORD flags, void* targetDevice, void*, void*, void*,
                                      LONG first, LONG* printed, LONG* last) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  firstPageNumber = first;
  if (flags & core::kPrintMayShowUserInterface) return RunMappedCommand(core::kStandardPrint);
  const core::CDocumentProxy document;
  const core::CPageSetupProxy pageSetup(document.GetPageSetup());
  const int16_t pageNumberPosition = pageSetup.GetPageNumberPosition();
  const int16_t lastPage = LastFigurePage(document);
  {
    const PrintTargetDevice device(targetDevice);
    const core::CScriptObjectProxy control(document.GetControl());
    core::PrintOutArguments arguments;
    arguments.to = lastPage;
    arguments.pageNumber = pageNumberPosition != 0;
    arguments.initialPageNumber = first;
    arguments.printToFile = (flags & core::kPrintToFile) != 0;
    core::PrintOut(control.Object(), arguments);
  }
  if (printed) *printed = lastPage;
  if (last) *last = LastPageNumber(lastPage, first);
  return S_OK;
}

HRESULT CDravCom::XPrintTarget::Reserved10() { return E_FAIL; }
