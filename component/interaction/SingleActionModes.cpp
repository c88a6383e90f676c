/*
 * Turns a point on a page into one action: a paste, a macro run or a new dimension value. The
 * paste mode builds a preview in BeginMode, moves it with the cursor, then takes it down and posts
 * the command for the next mode; its returned_ flag lets that happen once. The macro and dimension
 * modes hit-test into the selection manager's working slot on moves as well as clicks, and stay
 * active after acting. Holds taken on entry (window lock, auto-backup ban, update code) are
 * tracked by flags or given back in End or the destructor.
 */
#include "interaction/SingleActionModes.h"

#include <array>
#include <string>
#include <vector>

#include "edit/MeasureLineRebuildCommand.h"
#include "edit/ClipboardCommands.h"
#include "bwfdm/FdmStore.h"
#include "figures/FigureObject.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/MeasureLineFigure.h"
#include "files/AutoBackup.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/OverlayDrawing.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionSlot.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"
#include "win/Text.h"

namespace {

constexpr uint16_t kSaPreviewStyle = 0;
constexpr uint32_t kSaPreviewColour = 0;
// The composition direction that lies like direction 0.
constexpr int16_t kSaDirectionLikeFirst = 6;
constexpr int32_t kSaPasteFigureNumber = 1;
// The kinds that can carry a figure macro: composites and reference
// figures.
constexpr int kSaCompositeKind = static_cast<int>(shared::FigureKind::Composite);
constexpr int kSaReferenceKind = static_cast<int>(shared::FigureKind::Reference);
// The dimension's settings word whose bit 6 tells the host how the value
// is input.
constexpr int kSaMeasureModeWordAt = 50;
// Both the number the block is looked up by and the value its first word must hold; RequestValue
// checks the two.
constexpr int kSaMeasureSettingsBlock = 5;
constexpr uint32_t kSaWholeRecordBytes = 28000;
// The characters of a dimension's label that the host hears.
constexpr size_t kSaHeardLabelCharacters = 26;
// What SetCursorShape takes for the arrow.
constexpr int kSaArrowCursor = 0;

CEditPane* SaActivePane(CDravDoc* document) { return document->GetActiveViewPane(); }

}  // namespace

// ---------------------------------------------------------------------------
// Paste at a point.

CPasteAtPointMode::CPasteAtPointMode(CDravDoc* document) : CMouseMode(document) {}

// Covers a mode destroyed while its overlay still stands, that is, without a paste, a cancel or
// End before it.
CPasteAtPointMode::~CPasteAtPointMode() {
  if (overlay_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&overlay_);
}

// Without a text-frame style the preview keeps direction 0: it lies left of
// the cursor as with a horizontal style.
BOOL CPasteAtPointMode::BeginMode() {
  CDravDoc* document = GetDocument();
  // The extents are in tenths, so 200 by 100 asks for a frame of 20 characters by 10 lines.
  // Without a style the 800 by 800 default of the members stays.
  if (const CTextFrameStyle* style = document->GetApp()->FindTextFrameStyle()) {
    style->FrameExtent(kPreviewCharacters, kPreviewLines, &width_, &height_);
    direction_ = static_cast<int16_t>(style->GetKumiForRecord());
  }
  // Starts as an empty rectangle at the origin, since no cursor point is known yet; UpdatePreview
  // gives it its corners. The record vector ends with this statement, so the preview must hold its
  // own bytes.
  preview_ = CreateFigureObjectFromRecord(
      document, overlay::MakeRectanglePolyline({0, 0}, {0, 0}, kSaPreviewStyle, kSaPreviewColour).data());
  // Fails before the selection is touched, so a refused start leaves the current slot as it was.
  if (!preview_) return FALSE;
  if (CSelectionManager* selection = GetSelectionManager()) {
    selection->HideSelectionOverlay();
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  return CMouseMode::BeginMode();
}

// Does nothing when the state is already the wanted one. RemovePreview unlocks on each call and
// may run twice, as when End follows a paste; without the guard the window would be unlocked and
// the update code cancelled a second time.
void CPasteAtPointMode::Lock(bool lock) {
  CDravDoc* document = GetDocument();
  if (locked_ == lock) return;
  locked_ = lock;
  // Not built yet: waits for the pane's button strip, whose buttons the
  // mode switches off while it runs.
  document->LoadViewAccelerators(lock ? kTrackingAccelerators : kIdleAccelerators);
  document->FireCurrentWindowLock(lock, true);
  if (lock) {
    document->PostUpdateCode(kUpdateCode);
  } else {
    document->CancelUpdateCode(kUpdateCode);
  }
}

void CPasteAtPointMode::Activate() { Lock(true); }

void CPasteAtPointMode::ShowGuidance() {
  GetDocument()->FireGuidance(kGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

// The cursor sits on a top corner of the rectangle. With an extent of 800 by 800 and the cursor at
// (1000, 500), direction 0 or 6 gives left 200, top 500, right 1000, bottom 1300; another
// direction gives left 1000, right 1800 and the same top and bottom.
RECT CPasteAtPointMode::UpdatePreview(int32_t x, int32_t y) {
  const bool leftOfCursor = direction_ == 0 || direction_ == kSaDirectionLikeFirst;
  const RECT r = leftOfCursor ? RECT{x - width_, y, x, y + height_}
                              : RECT{x, y, x + width_, y + height_};
  if (preview_) {
    const std::vector<uint8_t> record =
        overlay::MakeRectanglePolyline({r.left, r.top}, {r.right, r.bottom}, kSaPreviewStyle,
                                       kSaPreviewColour);
    // Overwrites the preview's record in place, so the overlay goes on with the same figure
    // object. The new record must fit the buffer made in BeginMode; both come from the same
    // builder with the same style and colour, and differ only in the corners.
    std::copy(record.begin(), record.end(), preview_->GetRecord());
  }
  return r;
}

int CPasteAtPointMode::ResetCursor() {
  if (CEditPane* pane = SaActivePane(GetDocument())) pane->SetCursorShape(kSaArrowCursor);
  return 1;
}

int CPasteAtPointMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  // The mode change is only posted, so moves can still arrive after a paste or cancel; by then the
  // preview is gone.
  if (returned_ || !preview_) return 1;
  // Must precede the overlay calls below, which draw from the figure's record.
  UpdatePreview(x, y);
  CModeOverlayManager* overlays = GetOverlayManager();
  if (!overlay_) {
    // Created at the first move, when a page and a point are known. The overlay gets a bare
    // pointer; preview_ keeps the ownership.
    overlay_ = overlays->CreateFigureOverlay(static_cast<int16_t>(page), preview_.get(), 1);
  } else {
    overlays->Show(overlay_);
    overlays->RefreshOverlay(overlay_);
  }
  return ResetCursor();
}

// Can be called repeatedly. The overlay goes before the figure because it was created on a pointer
// to it; the other order would leave it pointing at a freed object. The later tests of overlay_
// count on DestroyOverlay clearing the pointer whose address it gets.
void CPasteAtPointMode::RemovePreview() {
  if (overlay_) GetOverlayManager()->DestroyOverlay(&overlay_);
  preview_.reset();
  Lock(false);
}

// The selection is emptied after the paste also when it fails; the
// failure is passed on.
int CPasteAtPointMode::PasteAt(int page, int32_t x, int32_t y) {
  if (returned_) return 1;
  CDravDoc* document = GetDocument();
  RemovePreview();
  // Set before the command runs, so a click or key that comes in meanwhile cannot start a second
  // paste, and End posts no further mode change.
  returned_ = true;
  struct Finally {
    CDravDoc* document;
    CSelectionManager* selection;
    ~Finally() {
      if (selection) selection->ClearSlot(CSelectionManager::kCurrentSlot);
      document->PostViewCommand(kSelectModeCommand);
    }
  } finally{document, GetSelectionManager()};
  // Declared after the guard object and so destroyed before it: the slot is emptied and the mode
  // change posted once the command is gone, also when an exception leaves the method.
  CPasteCommand command(document, 0, CPasteCommand::kNoPlacement, POINT{x, y}, kSaPasteFigureNumber,
                        static_cast<int16_t>(page));
  // The run asks for no return of its own: the mode posts the one return
  // to the select mode.
  GetSelectionManager()->ExecuteCreateCommand(command, 0, 0);
  return 1;
}

// Unlike a paste, goes back to the previous input mode and not to the select mode. After a paste
// or an earlier cancel it does nothing.
int CPasteAtPointMode::Cancel() {
  if (returned_) return 1;
  RemovePreview();
  GetDocument()->PostViewCommand(kPreviousModeCommand);
  returned_ = true;
  return 1;
}

int CPasteAtPointMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  // Set before Cancel, so it also holds when Cancel returns early.
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return Cancel();
}

// Posts the select mode only when neither a paste nor a cancel has chosen the next mode. After
// Cancel, for example, just the previous-mode command is posted.
void CPasteAtPointMode::End() {
  RemovePreview();
  if (!returned_) {
    returned_ = true;
    GetDocument()->PostViewCommand(kSelectModeCommand);
  }
}

// ---------------------------------------------------------------------------
// Figure macro.

CFigureMacroPickMode::~CFigureMacroPickMode() {
  // busy_ stands for one outstanding ban on auto backup. End clears it, so the release here
  // happens only if End has not run.
  if (busy_) ReleaseAutoBackup();
}

// The ban is taken before the base class starts the mode; should that fail, busy_ still makes End
// or the destructor give it back.
BOOL CFigureMacroPickMode::BeginMode() {
  ProhibitAutoBackup();
  busy_ = true;
  if (CSelectionManager* selection = GetSelectionManager()) {
    selection->HideSelectionOverlay();
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  return CMouseMode::BeginMode();
}

void CFigureMacroPickMode::ShowGuidance() { GetDocument()->FireGuidance(kGuidance); }

// Picks with a rectangle shrunk to the point, then narrows down: first item hit, readable record,
// right kind, non-empty macro. Any miss gives -1, and callers test for >= 0 because 0 counts as a
// figure number. The working slot is overwritten each time.
int CFigureMacroPickMode::HasMacroAt(int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = SaActivePane(document);
  if (!selection || !pane) return -1;
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y}, FDMPOINT{x, y},
                      selection_code::kPick, 0, 0);
  const CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  if (!working || working->GetCount() < 1) return -1;
  const int figure = working->GetItemAt(0)->GetNumber();
  // A composite may be longer than the simple figures' buffer: it is read
  // into a composite's, so that a long one still counts.
  std::vector<uint8_t> record(GetMaxRecordSize(kSaCompositeKind));
  if (document->ReadFigure(page, figure, record.data(), static_cast<int>(record.size()),
                           FDM_PART_WHOLE) != 1) {
    return -1;
  }
  const int kind = static_cast<int>(figures::RecordKindOf(record.data()));
  if (kind != kSaCompositeKind && kind != kSaReferenceKind) return -1;
  FigureRecordTool tool(document->GetStore());
  tool.Bind(document);
  std::string macro;
  return tool.GetFigureMacro(page, figure, &macro) == 1 && !macro.empty() ? figure : -1;
}

int CFigureMacroPickMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  if (CEditPane* pane = SaActivePane(GetDocument())) {
    pane->SetCursorShape(HasMacroAt(page, x, y) >= 0 ? kMacroCursor : kNoMacroCursor);
  }
  return 1;
}

// Looks the figure up again at the given point instead of relying on the last move, as a key or
// click may come without one. The handled notice is posted for a figure with a macro whatever the
// run returns; a miss posts nothing.
int CFigureMacroPickMode::RunMacroAt(int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  const int figure = HasMacroAt(page, x, y);
  if (figure >= 0) {
    FigureRecordTool tool(document->GetStore());
    tool.Bind(document);
    tool.RunFigureMacro(page, figure);
    document->PostHostNotify(kHandledNotice);
  }
  if (CSelectionManager* selection = GetSelectionManager()) {
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  return 1;
}

int CFigureMacroPickMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  GetDocument()->EventState().swallowShortcutMenu = 1;
  GetDocument()->PostHostNotify(kLeaveNotice);
  return 1;
}

// Only tells the host, as the right button does; the mode posts no command to end itself.
int CFigureMacroPickMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  NotifyHostUnlessInternal(kLeaveNotice);
  return 1;
}

// Works once; a second call returns at once, so the ban is not released twice. The last step
// brings back the selection display hidden in BeginMode.
void CFigureMacroPickMode::End() {
  if (ended_) return;
  ended_ = true;
  GetDocument()->FireGuidance(kNoGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
  if (busy_) {
    ReleaseAutoBackup();
    busy_ = false;
  }
  if (CSelectionManager* selection = GetSelectionManager()) selection->UpdateSelectionDisplay();
}

// ---------------------------------------------------------------------------
// Dimension value.

CMeasureValueEditMode::~CMeasureValueEditMode() {
  CDravDoc* document = GetDocument();
  if (!document) return;
  // An exception leaving a destructor would end the program, so failures of these calls stop here.
  try {
    document->CancelUpdateCode(kUpdateCode);
    // edited_ is set by a click that hit a label, even when the host then refused the change.
    if (edited_) document->FireRepeat();
  } catch (...) {
  }
}

void CMeasureValueEditMode::Activate() {
  GetDocument()->PostUpdateCode(kUpdateCode);
  if (CSelectionManager* selection = GetSelectionManager()) {
    selection->HideSelectionOverlay();
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
}

void CMeasureValueEditMode::ShowGuidance() { GetDocument()->FireGuidance(kGuidance); }

// On a hit the pick stays in the working slot, from where EditValueAt commits it. Without a
// selection manager or pane it counts as a miss.
bool CMeasureValueEditMode::PickedText(int page, int32_t x, int32_t y) {
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = SaActivePane(GetDocument());
  if (!selection || !pane) return false;
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  return selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y}, FDMPOINT{x, y},
                             selection_code::kDimensionTexts, 0, 0) != 0;
}

int CMeasureValueEditMode::PickText(int page, int32_t x, int32_t y) {
  const bool hit = PickedText(page, x, y);
  if (CEditPane* pane = SaActivePane(GetDocument())) {
    pane->SetCursorShape(hit ? kTextCursor : kNoTextCursor);
  }
  return 1;
}

// Works on the current slot, so the pick must have been committed first. The item is the dimension
// and its first child the label's frame, which leads to the segment and its text. Whatever is
// missing or unreadable on the way gives 0, which the caller takes as no change.
int32_t CMeasureValueEditMode::RequestValue() {
  CDravDoc* document = GetDocument();
  const CSelection* current = GetSelectionManager()->GetSelection(CSelectionManager::kCurrentSlot);
  const CSelectionItem* item = current && current->GetCount() > 0 ? current->GetItemAt(0) : nullptr;
  if (!item || item->GetChildCount() == 0) return 0;
  std::vector<uint8_t> record(kSaWholeRecordBytes);
  if (document->ReadFigure(current->GetPage(), item->GetNumber(), record.data(),
                           static_cast<int>(record.size()), FDM_PART_WHOLE) != 1 ||
      !CMeasureLineFigure::HasSettingsBlock(record.data())) {
    return 0;
  }
  const uint8_t* settings = FindAttachedBlock(record.data(), kSaMeasureSettingsBlock);
  if (!settings || shared::ReadU16LE(settings) != kSaMeasureSettingsBlock) return 0;
  const uint32_t modeWord = shared::ReadU32LE(settings + kSaMeasureModeWordAt);
  CMeasureLineFigure figure;
  figure.SetDocument(document);
  if (!figure.SetRecord(record.data())) return 0;
  figure.LoadSettings(record.data());
  const int segment = figure.SegmentOfLabelFrame(item->Children().front()->GetNumber());
  // The segment indexes labelText below, so it must lie within the array.
  if (segment < 0 || segment >= figures::kMeasureMaxSegments) return 0;
  // The host hears the label's first characters, one or two bytes each.
  std::u16string label = win::AnsiToWide(figure.Data().labelText[segment].data()).value_or(u"");
  // Cut after widening, so that a two-byte character is not split: a label of 30 such characters
  // (60 bytes) goes out as 26 characters (52 bytes).
  if (label.size() > kSaHeardLabelCharacters) label.resize(kSaHeardLabelCharacters);
  const std::string text = win::WideToAnsi(label).value_or("");
  document->FireChangeMeasureValue(modeWord, text.c_str());
  // Read right after the event, so the host has to leave its answer in the setup object before its
  // handler returns.
  const CMLineSetup* answer = document->GetChangeMLineSetup();
  return answer ? answer->m_returnChgMValue : 0;
}

// The current selection is emptied in every case, also when the change
// fails (the failure is passed on).
int CMeasureValueEditMode::EditValueAt(int page, int32_t x, int32_t y) {
  CSelectionManager* selection = GetSelectionManager();
  if (!PickedText(page, x, y)) {
    MessageBeep(0);
    return 1;
  }
  edited_ = true;
  struct Finally {
    CSelectionManager* selection;
    ~Finally() { selection->ClearSlot(CSelectionManager::kCurrentSlot); }
  } finally{selection};
  // Moves the pick into the current slot, which RequestValue reads.
  selection->CommitWorkingSelection(1, 0);
  // Only the answer 1 rebuilds the dimension; any other value leaves it unchanged.
  if (RequestValue() == 1) {
    CMeasureLineRebuildCommand command(GetDocument());
    selection->ExecuteCommand(command, nullptr);
  }
  return 1;
}

int CMeasureValueEditMode::OnContextMenu(int, int screenX, int screenY) {
  GetDocument()->FireShortcutMenuRequired(kShortcutMenu, screenX, screenY, 1);
  return 1;
}

// Clears the guidance only. The update code posted in Activate stays until the destructor cancels
// it.
void CMeasureValueEditMode::End() {
  GetDocument()->FireGuidance(kNoGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}
