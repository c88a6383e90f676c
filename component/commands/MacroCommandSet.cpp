/*
 * Dispatches a macro's numbered commands to member functions and supplies the helpers they share.
 * A factory registered at start-up makes the object without a document; Init has to attach one
 * before Execute will run anything. Execute publishes the argument and result interfaces in
 * members, which the command methods read, and a scope object clears them on the way out. The
 * remaining helpers translate storage errors into document errors, convert between page numbers
 * and slots, find the target pane, and refresh panes when automatic redraw is on.
 */
#include "commands/MacroCommandSet.h"

#include <algorithm>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "interaction/ModeOverlays.h"
#include "geometry/PlaneMasks.h"
#include "bwfdm/FdmError.h"
#include "bwmisc32/MiscError.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/DocumentError.h"
#include "zidu/Exceptions.h"

namespace {

// Figure store codes at and above this carry the utility library's error.
constexpr uint32_t kStoreUtilityErrors = 0xFFFF0001;
constexpr int32_t kErrSpecialPageWithoutView = 0x2020C11;
// The core's function that keeps the settings of the old macro dialect.
constexpr const char16_t* kOldMacroInterface = u"Drav_OldMacIF";
constexpr int32_t kReservedWordsStart[] = {0, 1, 0, 0, 1, 1, 0, 0};

struct StoreErrorRow {
  uint32_t storeCode;
  int32_t documentError;
};
// Searched for codes below kStoreUtilityErrors; a code without a row here ends up as
// kErrNotConnected.
constexpr StoreErrorRow kStoreErrors[] = {
    {FDM_ERROR_NO_MEMORY, CMacroCommandSet::kErrOutOfMemory},
    {FDM_ERROR_BLOCK_MEMORY, CMacroCommandSet::kErrOutOfMemory},
    {FDM_ERROR_BAD_RECORD, 0x2020BAD},
    {FDM_ERROR_OUT_OF_RANGE, 0x2020BAE},
    {FDM_ERROR_TOO_LARGE, 0x2020BAF},
    {FDM_ERROR_TOO_MANY_POINTS, 0x2020BB0},
};
// The utility library's refusals of a bad request.
constexpr int32_t kErrUtilityRefused = 0x2020BB2;

// The command set that ended the last Execute sets args and result back to
// null on every way out of the method.
class ExecutionScope {
 public:
  // Holds references to the command set's own pointers, not copies, so that the destructor resets
  // the members themselves.
  ExecutionScope(IMacroCommandArgs*& args, IMacroCommandResult*& result)
      : args_(args), result_(result) {}
  ~ExecutionScope() {
    args_ = nullptr;
    result_ = nullptr;
  }
  ExecutionScope(const ExecutionScope&) = delete;
  ExecutionScope& operator=(const ExecutionScope&) = delete;

 private:
  IMacroCommandArgs*& args_;
  IMacroCommandResult*& result_;
};

// The application makes every document's command object through this.
[[maybe_unused]] const bool kFactoryInstalled = [] {
  CDocumentMacroCommands::InstallFactory([]() -> std::unique_ptr<CDocumentMacroCommands> {
    return std::make_unique<CMacroCommandSet>();
  });
  return true;
}();

}  // namespace

CMacroCommandSet::CMacroCommandSet(CDravDoc* document) : document_(document) {}

CMacroCommandSet::~CMacroCommandSet() = default;

int CMacroCommandSet::Init(CDravDoc* document, int reset) {
  // A null document is refused before any member changes, so the previous state stays usable.
  if (!document) return 0;
  document_ = document;
  undoManager_ = document->GetUndoManager();
  editStateWord_ = -1;
  copyRepeatMode_ = 0;
  copyRepeatCount_ = 1;
  pageCopyCount_ = 1;
  reservedShort_ = 0;
  std::copy(std::begin(kReservedWordsStart), std::end(kReservedWordsStart), reservedWords_);
  turtleHeading_ = 0;
  turtlePenDown_ = 1;
  turtleShown_ = 0;
  turtleWord_ = 1;
  const POINT last = document->GetLastInputPoint();
  lastPointX_ = last.x;
  lastPointY_ = last.y;
  pasteFitLinkMode_ = -1;
  pasteFitFormat_ = -1;
  drawMode_ = 0;
  drawOnly_ = 0;
  selectionStep_ = 0;
  arrowSide_ = 1;
  // Without reset, the interfaces and the turtle objects survive a new Init. The paper buffer,
  // gradation and extension are left alone either way and go in Cleanup.
  if (reset) {
    args_ = nullptr;
    result_ = nullptr;
    ReleaseTurtle();
  }
  return 1;
}

void CMacroCommandSet::Cleanup() {
  ReleaseTurtle();
  paperBuffer_.reset();
  gradation_.reset();
  extension_.reset();
}

void CMacroCommandSet::Execute(int32_t number, IMacroCommandArgs* args,
                               IMacroCommandResult* result) {
  if (!document_ || !args || !result) Raise(kErrBadArgument);
  // Created before the members are set, so an exception from Reset, the lookup or the command also
  // clears them. A command method must not call Execute on the same object: the inner scope would
  // leave the outer command with null interfaces.
  ExecutionScope scope(args_, result_);
  result_ = result;
  args_ = args;
  result->Reset();
  const CommandEntry* entry = FindCommand(number);
  if (!entry) Raise(kErrBadArgument);
  (this->*entry->method)();
}

void CMacroCommandSet::Raise(int32_t code) {
  ThrowDocumentError(static_cast<shared::DocumentErrorCode>(code));
}

int32_t CMacroCommandSet::MapFigureStoreError(uint32_t storeCode, int32_t utilityError) {
  // The comparison is unsigned: these codes lie at the top of the 32-bit range and would be
  // negative as signed numbers, which is why FigureStoreErrorCode casts first.
  if (storeCode >= kStoreUtilityErrors) {
    // 0 is no success here; it tells FigureStoreErrorCode to throw the memory exception instead of
    // returning a code.
    if (utilityError == MISC_ERROR_NO_HANDLE || utilityError == MISC_ERROR_NO_MEMORY) return 0;
    // Relies on the numeric order of the utility library's constants: whatever lies between these
    // two counts as a refusal.
    if (utilityError >= MISC_ERROR_BAD_HANDLE && utilityError <= MISC_ERROR_NO_STATE) {
      return kErrUtilityRefused;
    }
    return kErrNotConnected;
  }
  for (const StoreErrorRow& row : kStoreErrors) {
    if (row.storeCode == storeCode) return row.documentError;
  }
  return kErrNotConnected;
}

int32_t CMacroCommandSet::FigureStoreErrorCode() const {
  const uint32_t code = static_cast<uint32_t>(FdmGetLastError(document_->GetStore()));
  const int32_t mapped = MapFigureStoreError(code, MiscGetLastError());
  // AfxThrowMemoryException does not return, so callers never receive 0 from this method.
  if (mapped == 0) AfxThrowMemoryException();
  return mapped;
}

void CMacroCommandSet::RaiseFigureStoreError() const { Raise(FigureStoreErrorCode()); }

// Background pages occupy the slots before the normal pages. With 8 as the last background slot,
// normal page 3 is slot 11 and background page 3 is slot 3; PageNumberFromSlot reverses this.
int CMacroCommandSet::PageSlotFromNumber(int number, int kind) const {
  switch (kind) {
    case kDesignatorPage:
      return number + document_->GetLastBackPageIndex();
    case kDesignatorBackPage:
      return number;
    default:
      return document_->GetSpecialPageIndex();
  }
}

CMacroCommandSet::PageNumber CMacroCommandSet::PageNumberFromSlot(int slot) const {
  // Has to come before the range comparison, which would otherwise report the special page as a
  // background or normal page.
  if (slot == document_->GetSpecialPageIndex()) return {1, kDesignatorSpecial};
  const int backPages = document_->GetLastBackPageIndex();
  if (slot <= backPages) return {slot, kDesignatorBackPage};
  return {slot - backPages, kDesignatorPage};
}

int CMacroCommandSet::ParsePageArgument(const char16_t* text) const {
  int number = 0;
  int kind = 0;
  // The null test must stay first, since the conditions are evaluated left to right and the text
  // is parsed next. The result of the method is a slot, not the page number the macro wrote.
  if (!text || !ParseDesignatorText(text, &number, &kind) || !IsValidDesignator(number, kind)) {
    Raise(kErrBadArgument);
  }
  if (kind == kDesignatorSpecial && !document_->GetSpecialPageView()) {
    Raise(kErrSpecialPageWithoutView);
  }
  return PageSlotFromNumber(number, kind);
}

int CMacroCommandSet::FirstSlotOfKind(int slot) const {
  // The special page takes the second branch along with background pages, whereas LastSlotOfKind
  // gives it a case of its own.
  return PageNumberFromSlot(slot).kind == kDesignatorPage ? document_->GetFirstPageIndex()
                                                          : document_->GetFirstBackPageIndex();
}

int CMacroCommandSet::LastSlotOfKind(int slot) const {
  switch (PageNumberFromSlot(slot).kind) {
    case kDesignatorPage:
      return document_->GetLastPageIndex();
    case kDesignatorBackPage:
      return document_->GetLastBackPageIndex();
    default:
      return document_->GetSpecialPageIndex();
  }
}

bool CMacroCommandSet::IncludesInputPlane(uint16_t mask) const {
  CEditPane* pane = GetTargetPane();
  if (!pane || !pane->m_hWnd) Raise(kErrNotConnected);
  return (mask & pane->GetInputPlaneMask()) != 0;
}

bool CMacroCommandSet::IsInPaneClient(int x, int y, const CEditPane* pane) {
  // GetClientRect gives a right and bottom edge one past the last pixel, and the test accepts
  // them: a client width of 640 admits x from 0 to 640. The pane must not be null.
  RECT client{};
  GetClientRect(pane->m_hWnd, &client);
  return x >= client.left && x <= client.right && y >= client.top && y <= client.bottom;
}

int CMacroCommandSet::CallOldMacroInterface(int32_t code, shared::ScriptValue* value) const {
  IScriptObject* host = document_->GetApp()->GetHostScriptObject();
  if (!host) return 0;
  const shared::ScriptArg codeArg = shared::ScriptArg::InitLong(code);
  const shared::ScriptArg valueArg = shared::ScriptArg::InitByRef(value);
  const shared::ScriptArg* args[] = {&codeArg, &valueArg};
  // Receives the host's return value, which is dropped; anything the host wants to hand back has
  // to go through value.
  shared::OwnedScriptValue answer;
  return shared::CallMethodByName(host, kOldMacroInterface, &answer, 2, args) ? 1 : 0;
}

CEditPane* CMacroCommandSet::GetTargetPane() const {
  // The fallback covers a document without an active view. The result can still be null, so
  // callers test it before use.
  if (CEditPane* pane = document_->GetActiveViewPane()) return pane;
  CDravView* view = document_->GetAnyView();
  return view ? view->GetActivePane() : nullptr;
}

// The application is asked on each call and nothing is cached, so a changed setting applies from
// the next helper call.
bool CMacroCommandSet::AutoRedrawOn() const { return document_->GetApp()->GetAutoRedraw() != 0; }

int CMacroCommandSet::UpdateAllPaneWindowsIfAuto() const {
  if (!AutoRedrawOn()) return 0;
  document_->UpdateAllPaneWindows();
  return 1;
}

int CMacroCommandSet::RedrawIfAuto() const {
  if (!AutoRedrawOn()) return 0;
  document_->RedrawAllPanes();
  return 1;
}

int CMacroCommandSet::UpdateAllPanesIfAuto() const {
  if (!AutoRedrawOn()) return 0;
  document_->UpdateAllPanes();
  return 1;
}

int CMacroCommandSet::ResetAllPanesIfAuto() const {
  if (!AutoRedrawOn()) return 0;
  document_->ResetAllPanes();
  return 1;
}
