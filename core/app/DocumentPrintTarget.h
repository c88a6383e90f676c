// IDocumentPrintTarget: what the host asks the command server object about
// the container's standard commands (their status and running) and about
// printing without the print dialog.
#pragma once

#include "com/Guid.h"
#include "com/Unknown.h"
#include "com/Variant.h"

namespace core {

// One entry of a status query: a standard command id and its flags.
struct PrintTargetCommand {
  ULONG id;
  DWORD flags;
};

inline constexpr DWORD kCommandSupported = 1;
inline constexpr DWORD kCommandEnabled = 2;

// Standard command ids of the container.
inline constexpr ULONG kStandardSaveAs = 4;
inline constexpr ULONG kStandardSaveCopyAs = 5;
inline constexpr ULONG kStandardPrint = 6;
inline constexpr ULONG kStandardPageSetup = 8;
inline constexpr ULONG kStandardProperties = 10;

// Exec options.
inline constexpr DWORD kExecDefault = 0;
inline constexpr DWORD kExecPromptUser = 1;
inline constexpr DWORD kExecDoNotPrompt = 2;
inline constexpr DWORD kExecShowHelp = 3;

inline constexpr HRESULT kCommandNotSupported = static_cast<HRESULT>(0x80040100);
inline constexpr HRESULT kCommandDisabled = static_cast<HRESULT>(0x80040101);
inline constexpr HRESULT kCommandNoHelp = static_cast<HRESULT>(0x80040102);
inline constexpr HRESULT kCommandCanceled = static_cast<HRESULT>(0x80040103);
inline constexpr HRESULT kUnknownCommandGroup = static_cast<HRESULT>(0x80040104);

// Print flags: bit 0 the print dialog may be shown, bit 6 print to a file.
inline constexpr DWORD kPrintMayShowUserInterface = 0x01;
inline constexpr DWORD kPrintToFile = 0x40;

struct IDocumentPrintTarget : IUnknown {
  virtual HRESULT Reserved4() = 0;
  virtual HRESULT QueryStatus(const GUID* group, ULONG count, PrintTargetCommand* commands,
                              void* text) = 0;
  virtual HRESULT Exec(const GUID* group, DWORD id, DWORD option, VARIANT* in, VARIANT* out) = 0;
  virtual HRESULT SetInitialPageNum(LONG first) = 0;
  virtual HRESULT GetPageInfo(LONG* first, LONG* pages) = 0;
  virtual HRESULT Print(DWORD flags, void* targetDevice, void* pageSet, void* options,
                        void* callback, LONG first, LONG* printed, LONG* last) = 0;
  virtual HRESULT Reserved10() = 0;

 protected:
  ~IDocumentPrintTarget() = default;
};

}  // namespace core
