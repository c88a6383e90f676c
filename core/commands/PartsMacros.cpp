#include "PartsMacros.h"

#include <optional>
#include <string>
#include <utility>

#include "../app/CoreErrors.h"
#include "../app/GuardedMembers.h"
#include "../app/InplaceServer.h"
#include "../app/MacroCalls.h"
#include "../app/MacroCommands.h"
#include "../app/MacroEngineHost.h"
#include "../app/StatusElements.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "GrayoutModes.h"
#include "PartsFileHelpers.h"
#include "ReplaceCommands.h"
#include "win/Text.h"

namespace core {

namespace {

// The grey-out modes that keep the paste macro from running, and the one
// set while it runs.
constexpr uint32_t kPasteMacroBlockedModes[] = {0x0203002A, 0x0202008C};
constexpr uint32_t kPasteMacroRunningMode = 0x02020096;
constexpr char16_t kRunStatementFunction[] = u"MACLIB_RunStatement";
constexpr int32_t kRunStatementFlag = 1;
// The hidden control's id and the setting put before its file.
constexpr UINT kHiddenPartsControlId = 875;
constexpr short kPartsControlUse = 2;
// The component's replace-editing edit mode.

struct PendingPart {
  std::u16string path;
  int16_t number = 0;
};
PendingPart pending;

// The grey-out mode for the length of a scope.
class GrayoutModeScope {
 public:
  explicit GrayoutModeScope(uint32_t mode) : mode_(mode) { SetGrayoutMode(mode_); }
  ~GrayoutModeScope() { ResetGrayoutMode(mode_); }
  GrayoutModeScope(const GrayoutModeScope&) = delete;
  GrayoutModeScope& operator=(const GrayoutModeScope&) = delete;

 private:
  uint32_t mode_;
};

void RunPasteMacro(CBWparts& control, int16_t part) {
  for (uint32_t mode : kPasteMacroBlockedModes) {
    if (CheckGrayoutMode(mode)) return;
  }
  if (IsReplaceEditMode()) return;
  LONG error = 0;
  const BOOL hasMacro = control.Method40(&error, kPasteMacroKind, part);
  if (error != 0) {
    ReportPartsError(static_cast<uint32_t>(error), false);
    return;
  }
  if (!hasMacro) return;
  if (control.Method44(&error, part, kPasteMacroKind) != 0) {
    ReportError(kPasteMacroRefused, 0, nullptr);
    return;
  }
  CString text = control.GetText58(&error, kPasteMacroKind, part);
  if (control.Method47(&error, kPasteMacroKind, part) == 0) {
    // Without the converter the text runs as it is.
    if (std::optional<std::u16string> converted = ConvertOldMacroText(text.str())) {
      text = CString(*converted);
    }
  }
  EnsureMacroExecLibrary();
  const GrayoutModeScope running(kPasteMacroRunningMode);
  RunLibraryFunction(kRunStatementFunction, {shared::ScriptArg::InitWideString(text),
                                             shared::ScriptArg::InitLong(kRunStatementFlag)});
}

// A window under the main window to hold the hidden control: the control
// library parents controls to its own window objects only.
class ControlHolder : public CWnd {
 public:
  BOOL Make() {
    const HWND main = ApplicationWindow();
    return CreateEx(0, nullptr, u"", main ? WS_CHILD : WS_POPUP, 0, 0, 0, 0, main, 0);
  }
};

}  // namespace

CHiddenPartsControl::CHiddenPartsControl() = default;
CHiddenPartsControl::~CHiddenPartsControl() {
  // The control goes before the window that holds it.
  control_.reset();
  holder_.reset();
}

bool CHiddenPartsControl::Open(const char16_t* path) {
  auto holder = std::make_unique<ControlHolder>();
  auto control = std::make_unique<CBWparts>();
  if (!holder->Make() ||
      !control->Create(nullptr, u"", WS_VISIBLE, CRect(), holder.get(), kHiddenPartsControlId)) {
    return false;
  }
  holder_ = std::move(holder);
  control_ = std::move(control);
  control_->SetShort14(kPartsControlUse);
  control_->SetText1(path);
  return true;
}

bool SetPendingPartsMacroSource(const char16_t* path, int16_t partNumber) {
  if (!path || !*path || partNumber == 0) return false;
  // A path cut to fit would name another file: it is refused whole.
  const std::optional<std::string> bytes = win::WideToAnsi(path);
  if (!bytes || bytes->size() > kPendingPartsPathLimit) {
    ReportPartsError(kPartsFileNotFound, false);
    return false;
  }
  pending = {path, partNumber};
  return true;
}

bool HasPendingPartsMacroSource() { return !pending.path.empty() && pending.number != 0; }

bool CopyPartMacrosToDocument(CBWparts& control, int32_t partNumber, int16_t kind) {
  const CBusyState busy;
  try {
    LONG error = 0;
    const LONG count = control.Method74(&error, partNumber);
    if (error != 0) {
      ReportPartsError(static_cast<uint32_t>(error), false);
      return false;
    }
    for (LONG i = 1; i <= count; ++i) {
      const CString name = control.GetText73(&error, partNumber, i, kind);
      if (name.IsEmpty()) continue;
      const CString text = control.GetText75(&error, partNumber, i, kind);
      StoreDocumentMacroText(name, text.str(), text.str(), kind, SameScriptMacro::Keep);
    }
  } catch (CException* e) {
    e->Delete();
  }
  return true;
}

void OnPasteParts() {
  if (!HasPendingPartsMacroSource()) return;
  // Forgotten whatever happens below.
  const PendingPart part = std::exchange(pending, PendingPart{});
  const CApplicationProxy application;
  application.SetActive(true);
  CHiddenPartsControl hidden;
  try {
    if (!hidden.Open(part.path.c_str())) return;
    CBWparts& control = hidden.Control();
    if (!IsInplaceServer()) {
      if (!CopyPartMacrosToDocument(control, part.number, kFigureMacroKind)) return;
      CopyPartMacrosToDocument(control, part.number, kEditMacroKind);
    }
    RunPasteMacro(control, part.number);
  } catch (CException* e) {
    e->Delete();
  }
}

}  // namespace core
