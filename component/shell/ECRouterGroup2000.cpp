// Group 2000 of the EC router: deleting, the clipboard, undo, parts and
// reference figures, and the modes of the edit menu.
//
// While a text frame is open, 2031 and 2032 exchange the text-frame
// editor's last step, and 2011 and 2021 delete the selected text.
// Not built yet: waits for the pages' re-initialisation (2012 only empties
// them and drops the undo history).
#include <algorithm>
#include <limits>
#include <memory>

#include "edit/AttributeReplacer.h"
#include "edit/ClipboardCommands.h"
#include "edit/DeleteFiguresCommand.h"
#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/ECRouter.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "interaction/MouseMode.h"
#include "edit/PartsCommands.h"
#include "edit/PlaceReferenceCommand.h"
#include "edit/ReferenceCommands.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionModeState.h"
#include "interaction/SelectionSummary.h"
#include "geometry/FigureMeasure.h"
#include "edit/ShapeCommands.h"
#include "shell/SnapshotPasteCommand.h"
#include "text/TextFrameEditor.h"
#include "edit/UndoManager.h"
#include "win/Clipboard.h"

namespace {

constexpr int kG2MeasureMode = 65;
constexpr LPARAM kG2NotifyFailed = 1;
// Paste in front is refused beyond this many figures on the page.
constexpr int64_t kG2MaxPageFigures = 30000;
constexpr shared::DocumentErrorCode kG2TooManyFigures = 0x2020CAA;
// Paste behind looks for the lowest selected number below this.
constexpr int kG2LowestSearchStart = 20000;
// The planes 2098 selects on.
constexpr uint16_t kG2AllPlanesMask = 0x3FFF;
// The macro mode in which 2091 clears the selection first, and the edit
// operations the select-and-edit mode then allows: none but the notice to
// the host after each selection change.
constexpr int32_t kG2MacroModeSelect = 1;
constexpr uint16_t kG2NotifyOnlyOperations = 16;
// The view command 2051 posts after inserting the parts.
constexpr UINT kG2PartsInsertedCommand = 32788;

// The numbers that only start a mode.
struct G2ModeNumber {
  int number;
  int mode;
};
constexpr G2ModeNumber kG2ModeNumbers[] = {
    {2014, 4},   {2035, 63},  {2036, 65},  {2042, 68},  {2043, 69},  {2044, 70},
    {2045, 71},  {2046, 72},  {2047, 73},  {2048, 76},  {2053, 66},  {2057, 67},
    {2071, 97},  {2083, 103}, {2084, 104}, {2085, 105}, {2086, 100}, {2087, 101},
    {2088, 102}, {2089, 108}, {2090, 109}, {2092, 2},   {2093, 3}};

// The placing modes hold the mouse from their start, so that the preview
// under the cursor follows it outside the pane: parts (2053) on the active
// pane, reference figures (2057) on the focus pane (the capture flag).
struct G2CapturingMode {
  int number;
  int captureFlag;
};
constexpr G2CapturingMode kG2CapturingModes[] = {{2053, 0}, {2057, 1}};

int G2StartMode(CDravDoc& doc, const G2ModeNumber& m) {
  const int started = doc.SetInputMode(m.mode);
  if (!started) return started;
  for (const G2CapturingMode& c : kG2CapturingModes) {
    if (c.number == m.number) doc.SetMouseCapture(c.captureFlag);
  }
  return started;
}

CSelectionManager& G2Manager(CDravDoc& doc) {
  CSelectionManager* manager = doc.GetSelectionManager();
  if (!manager) ThrowDocumentError(edit_error::kCommandFailed);
  return *manager;
}

int G2RunOnSelection(CDravDoc& doc, CEditCommand& command) {
  return G2Manager(doc).ExecuteCommand(command, nullptr);
}

int G2RunCreate(CDravDoc& doc, CEditCommand& command) {
  return G2Manager(doc).ExecuteCreateCommand(command, 1, 0);
}

// Which command 2027 pastes with: the snapshot way when the clipboard holds
// the snapshot format or an enhanced metafile, or the frame data together
// with a device-independent bitmap; the plain paste for anything else (the
// component's documents and text, frame data alone, a bitmap alone). None
// when a format cannot be registered; raises 0x2020BC2 when the clipboard
// cannot be opened.
enum class G2PasteWay { kNone, kPaste, kSnapshot };
G2PasteWay ChoosePasteWay(CDravDoc& doc) {
  if (!OpenClipboard(nullptr)) ThrowDocumentError(edit_error::kCommandFailed);
  const UINT snapshot = RegisterClipboardFormatW(CSnapshotPasteCommand::kSnapshotFormat);
  CDravControlApp* app = doc.GetApp();
  const bool registered = snapshot != 0 && app && app->RegisterClipboardFormats();
  if (!registered) {
    CloseClipboard();
    return G2PasteWay::kNone;
  }
  const UINT frameData = app->GetClipboardFormat(DravClipboardFormat::FrameData);
  const bool snapshotWay =
      IsClipboardFormatAvailable(snapshot) || IsClipboardFormatAvailable(CF_ENHMETAFILE) ||
      (IsClipboardFormatAvailable(frameData) && IsClipboardFormatAvailable(CF_DIB));
  CloseClipboard();
  return snapshotWay ? G2PasteWay::kSnapshot : G2PasteWay::kPaste;
}

int PasteAsPicture(CDravDoc& doc) {
  switch (ChoosePasteWay(doc)) {
    case G2PasteWay::kSnapshot: {
      CSnapshotPasteCommand command(&doc, CSnapshotPasteCommand::kTargetsPlane, std::nullopt);
      return G2RunCreate(doc, command);
    }
    case G2PasteWay::kPaste: {
      CPasteCommand command(&doc, 0, CPasteCommand::kNoPlacement, std::nullopt, 0);
      return G2RunCreate(doc, command);
    }
    case G2PasteWay::kNone:
      break;
  }
  return 0;
}

// The centre of a box, (right - left + 1) / 2 + left on each axis, without
// overflow near the coordinate limits.
int32_t BoxCentre(int32_t low, int32_t high) {
  return static_cast<int32_t>((int64_t{high} - low + 1) / 2 + low);
}

// Paste in front (after the highest selected figure number) or behind (at
// the lowest).
int PasteBesideSelection(CDravDoc& doc, bool inFront) {
  if (doc.GetApp() && doc.GetApp()->GetActiveDocument() == &doc) doc.EndTextEditing(true);
  CSelectionManager& manager = G2Manager(doc);
  const int count = manager.GetSelectionCount(CSelectionManager::kCurrentSlot);
  CSelection* selection = manager.GetSelection(CSelectionManager::kCurrentSlot);
  if (count < 1 || !selection) return 0;
  int highest = -1;
  int lowest = kG2LowestSearchStart;
  for (const auto& item : selection->Items()) {
    highest = std::max<int>(highest, item->GetNumber());
    lowest = std::min<int>(lowest, item->GetNumber());
  }
  if (lowest == kG2LowestSearchStart) lowest = 0;
  if (inFront && int64_t{count} + highest > kG2MaxPageFigures) {
    ThrowDocumentError(kG2TooManyFigures);
  }
  const FDMRECT box = manager.GetSelectionRegion(CSelectionManager::kCurrentSlot);
  const POINT point{BoxCentre(box.left, box.right), BoxCentre(box.top, box.bottom)};
  CPasteCommand command(&doc, 0, inFront ? CPasteCommand::kPlaceAfter : CPasteCommand::kPlaceAt,
                        point, inFront ? highest + 1 : lowest);
  return G2RunCreate(doc, command);
}

int DeleteSelected(CDravDoc& doc) {
  if (CTextFrameEditor* editor = OpenTextFrameEditor(&doc)) {
    // The open frame's selected text, in one step of the editor.
    if (editor->HasTextSelection()) {
      editor->BeginEditStep();
      editor->DeleteSelectedText();
    }
    return 0;
  }
  if (doc.IsTextEditing()) return 0;
  if (G2Manager(doc).GetFeedbackState() == CSelectionManager::kPointEditingState) {
    CDeletePointsCommand command(&doc);
    return G2RunOnSelection(doc, command);
  }
  CDeleteFiguresCommand command(&doc, 0);
  return G2RunOnSelection(doc, command);
}

// The measuring mode's commands on the measure values: 2037 adds the
// current value to the total, 2038 subtracts it, 2039 clears the total.
void RunMeasuringStep(CDravDoc& doc, int number) {
  CFigureMeasure measure(&doc);
  switch (number) {
    case 2037:
      measure.AddToTotal();
      break;
    case 2038:
      measure.SubtractFromTotal();
      break;
    default:
      measure.ClearTotal();
      break;
  }
}

// The selection's attribute summary, reported with Select and the count of
// the current selection.
int ReportSelection(CDravDoc& doc) {
  CSelectionManager* manager = doc.GetSelectionManager();
  const int count = manager ? manager->GetSelectionCount(CSelectionManager::kCurrentSlot) : 0;
  CSelectionSummary summary;
  summary.Init(&doc, nullptr, 1);
  return summary.NotifySelect(count);
}

// The attribute search and replace of 2080 (lines), 2081 (fills) and 2082
// (dots) with the document's search and replace sets. Argument 1 is the
// scope (0 the current page, 2 the current selection, any other value all
// pages), argument 2 the options (bit 0 ask about each match, bit 1 ask
// part by part inside a figure).
constexpr int32_t kG2ScopePage = 0;
constexpr int32_t kG2ScopeSelection = 2;
constexpr int32_t kG2ConfirmEachBit = 0x1;
constexpr int32_t kG2ResumeBit = 0x2;

int ReplaceAttributes(CDravDoc& doc, int number, shared::ArgFrame* frame) {
  std::unique_ptr<CAttributeReplacer> replacer;
  if (number == 2080) replacer = std::make_unique<CBorderReplacer>(&doc);
  if (number == 2081) replacer = std::make_unique<CInteriorReplacer>(&doc);
  if (number == 2082) replacer = std::make_unique<CDotReplacer>(&doc);
  replacer->BindSearchPattern(&doc);
  replacer->BindReplacePattern(&doc);
  const int32_t scope = ec_router::LongArgument(frame, 1);
  const int32_t options = ec_router::LongArgument(frame, 2);
  CSelection* selection = nullptr;
  int page = CAttributeReplacer::kAllPages;
  if (scope == kG2ScopeSelection) {
    selection = G2Manager(doc).GetSelection(CSelectionManager::kCurrentSlot);
    if (!selection || selection->GetCount() == 0) {
      doc.FireInquire(CAttributeReplacer::kEmptySelection, 1, 1);
      return 0;
    }
  } else if (scope == kG2ScopePage) {
    page = doc.GetCurrentPage();
  }
  return replacer->Replace(selection, page, (options & kG2ConfirmEachBit) ? 1 : 0,
                           (options & kG2ResumeBit) ? 1 : 0, 1);
}

}  // namespace

int CDravDoc::RunCommandGroup2000(int number, shared::ArgFrame* frame) {
  for (const G2ModeNumber& m : kG2ModeNumbers) {
    if (m.number == number) return G2StartMode(*this, m);
  }
  switch (number) {
    case 2011:
      return DeleteSelected(*this);
    case 2012:
    case 2013: {
      const int cleared = ClearAllPages(1, 1);
      if (number == 2012 && GetUndoManager()) GetUndoManager()->ClearAll();
      return cleared;
    }
    case 2021: {
      CCopyCommand copy(this);
      G2RunOnSelection(*this, copy);
      return DeleteSelected(*this);
    }
    case 2022: {
      CCopyCommand copy(this);
      return G2RunOnSelection(*this, copy);
    }
    case 2023:
    case 2026: {
      CPasteCommand command(this, number == 2026 ? CPasteCommand::kChosenFormat : 0,
                            CPasteCommand::kNoPlacement, std::nullopt, 0);
      return G2RunCreate(*this, command);
    }
    case 2027:
      return PasteAsPicture(*this);
    case 2028:
    case 2029:
      return PasteBesideSelection(*this, number == 2028);
    case 2031:
    case 2032:
      // While a text frame is open, undo and redo are the exchange of the
      // editor's last step.
      if (auto* editor = dynamic_cast<CTextFrameEditor*>(GetCurrentMode());
          editor && editor->IsOpen()) {
        editor->UndoEditStep();
        return 0;
      }
      if (IsTextEditing() || !GetUndoManager()) return 0;
      if (number == 2031) {
        GetUndoManager()->Undo(0);
      } else {
        GetUndoManager()->Redo();
      }
      return 0;
    case 2034: {
      COutlineFillCommand command(this);
      return G2RunOnSelection(*this, command);
    }
    case 2050: {
      CPrepareReferenceCommand command(this);
      return G2RunOnSelection(*this, command);
    }
    case 2051: {
      shared::PageSetRecord scratch{};
      GetScratchPageSet(&scratch, 0);
      CPastePartsCommand command(this, scratch, CPastePartsCommand::kTargetPage, std::nullopt);
      const int created = G2RunCreate(*this, command);
      // The macros of the placed part run once it is selected; a part the
      // user declined to place has none.
      if (CDravView* view = GetActiveView(); view && view->m_hWnd && !command.WasDeclined()) {
        PostMessageW(view->m_hWnd, WM_COMMAND, kG2PartsInsertedCommand, 0);
      }
      PostHostNotify(kG2NotifyFailed);
      return created;
    }
    case 2052: {
      CEditSetup* setup = GetEditSetup();
      shared::PageSetRecord scratch{};
      GetScratchPageSet(&scratch, 0);
      CPastePartsCommand command(this, scratch, setup->m_editPage,
                                 POINT{setup->m_editPointX, setup->m_editPointY});
      return G2RunCreate(*this, command);
    }
    case 2054: {
      CMakeReferenceSourceCommand command(this);
      return G2RunOnSelection(*this, command);
    }
    case 2055:
    case 2058:
    case 2059:
    case 2060:
    case 2061:
    case 2062:
    case 2063:
      return ec_router::RunMasterListCommand(*this, number, frame);
    case 2056: {
      const CEditSetup* setup = GetEditSetup();
      CPlaceReferenceCommand command(this, setup->m_refFigNo, setup->m_affineRatioX,
                                     setup->m_affineRatioY,
                                     static_cast<int16_t>(setup->m_transAngle));
      const int created = G2RunCreate(*this, command);
      PostHostNotify(kG2NotifyFailed);
      return created;
    }
    case 2037:
    case 2038:
    case 2039:
      if (GetInputModeType() == kG2MeasureMode) RunMeasuringStep(*this, number);
      return 0;
    case 2040:
      return ReportSelection(*this);
    case 2080:
    case 2081:
    case 2082:
      return ReplaceAttributes(*this, number, frame);
    case 2064: {
      CDissolveReferenceCommand command(this);
      return G2RunOnSelection(*this, command);
    }
    case 2072:
    case 2073:
      if (CMouseMode* mode = GetCurrentMode(); mode && mode->SupportsFinish()) {
        mode->Finish(number == 2073 ? TRUE : FALSE);
      }
      return 0;
    case 2091:
      if (GetEditSetup()->m_macroMode == kG2MacroModeSelect) {
        G2Manager(*this).HideSelection();
        G2Manager(*this).ClearSlot(CSelectionManager::kCurrentSlot);
        SetSelectionModeState(kG2NotifyOnlyOperations);
      }
      return SetInputMode(1);
    case 2098: {
      CEditPane* pane = GetActiveViewPane();
      if (!pane) return 0;
      return G2Manager(*this).SelectAllOnPage(pane->GetCurrentPage(), kG2AllPlanesMask, 1);
    }
    default:
      return 0;
  }
}
