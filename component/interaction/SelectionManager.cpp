/*
 * Runs a fixed set of selection slots for a document, one of them current and one previous. The
 * slots hold nothing until Initialize allocates them together with the selection overlay. Queries
 * and edits look up a slot's selection through SelectionOf and forward to it, giving a fixed
 * default when there is none. MakeSlotCurrent turns another slot into the current one by rotating
 * ownership, then informs the document. Some point queries also depend on the shared feedback
 * state.
 */
#include "interaction/SelectionManager.h"

#include <exception>
#include <utility>

#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "edit/EditCommand.h"
#include "interaction/ModeOverlayManager.h"
#include "geometry/RectGeometry.h"
#include "interaction/SelectionRecords.h"

namespace {

// CheckIndex: no k-th item in the current selection.
constexpr shared::DocumentErrorCode kNoSuchItem = 0x2020BE9;
// GetSlotCode without a selection.
constexpr uint32_t kNoSlotCode = 2;
constexpr FDMRECT kEmptyRect{};

}  // namespace

// The overlay manager is taken once from the parameter, so a non-null overlays_ implies a non-null
// document_; Initialize relies on this when it uses document_ after testing only overlays_.
CSelectionManager::CSelectionManager(CDravDoc* document)
    : document_(document), overlays_(document ? document->GetOverlayManager() : nullptr) {}

CSelectionManager::~CSelectionManager() {
  try {
    ReleaseOverlays();
  } catch (...) {
    // A destructor cannot pass it on; every overlay and slot is gone anyway.
  }
}

// The parameter handles go with the others: nothing else frees them before
// the overlay manager goes.
void CSelectionManager::ReleaseOverlays() {
  // Each overlay gets its destroy call even if an earlier one throws. Only the first exception is
  // kept, and it is rethrown after the slots are released, so an error cannot cut the teardown
  // short.
  std::exception_ptr first;
  if (overlays_) {
    for (CModeOverlay** overlay :
         {&resizeOverlay_, &rotationOverlay_, &centreOverlay_, &shearOverlay_, &kind4Overlay_,
          &parameterOverlay_, &selectionOverlay_}) {
      try {
        overlays_->DestroyOverlay(overlay);
      } catch (...) {
        if (!first) first = std::current_exception();
      }
    }
  }
  ReleaseSlots();
  if (first) std::rethrow_exception(first);
}

std::unique_ptr<CSelectionSlot> CSelectionManager::AllocateSlot(int) {
  return std::make_unique<CSelectionSlot>(document_,
                                          document_ ? document_->GetSelectionManager() : nullptr);
}

// On an exception the slots are freed again before it is passed on, so a failed start leaves none
// allocated. A null overlay from CreateOverlay is different: FALSE comes back while the slots stay
// allocated.
BOOL CSelectionManager::Initialize() {
  try {
    for (int i = 0; i < kSlotCount; ++i) slots_[i] = AllocateSlot(i);
    if (!overlays_) {
      ReleaseSlots();
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    // A repeated call would otherwise overwrite the pointer held here to the earlier overlay, so
    // that one is destroyed first.
    if (selectionOverlay_) overlays_->DestroyOverlay(&selectionOverlay_);
    // One past the back page count: with 2 back pages the overlay is created for page 3.
    const auto firstPage = static_cast<int16_t>(document_->GetBackPageCount() + 1);
    selectionOverlay_ =
        overlays_->CreateOverlay(CModeOverlayManager::kSelectionHandles, firstPage, 0, 0);
  } catch (...) {
    ReleaseSlots();
    throw;
  }
  return selectionOverlay_ ? TRUE : FALSE;
}

void CSelectionManager::ReleaseSlots() {
  for (auto& slot : slots_) slot.reset();
}

CSelectionSlot* CSelectionManager::GetSlot(int slot) const {
  return IsSlot(slot) ? slots_[slot].get() : nullptr;
}

CSelection* CSelectionManager::GetSelection(int slot) const { return SelectionOf(slot); }

int CSelectionManager::GetSelectionPage(int slot) const {
  const CSelection* selection = SelectionOf(slot);
  return selection ? selection->GetPage() : 0;
}

int CSelectionManager::GetSelectionCount(int slot) const {
  const CSelection* selection = SelectionOf(slot);
  return selection ? selection->GetCount() : 0;
}

CSelection* CSelectionManager::PrepareSlot(int slot, const SelectionContext& context, int update) {
  return IsSlot(slot) ? slots_[slot]->PrepareSelection(context, update) : nullptr;
}

SelectionContext CSelectionManager::WholePageContext(CEditPane* pane, int16_t page) const {
  SelectionContext context;
  if (document_) context.pageSet = document_->GetPageSet();
  context.pane = pane;
  context.page = page;
  context.code = kWholePageCode;
  return context;
}

CEditPane* CSelectionManager::ActivePane() const {
  return document_ ? document_->GetActiveViewPane() : nullptr;
}

// Clearing comes first so the whole-page context is applied to an emptied slot. Unlike ClearSlot
// this sends no notification, even for the current slot, so a caller that needs one must send it.
void CSelectionManager::ResetSlotToPage(int slot, int16_t page) {
  if (!IsSlot(slot)) return;
  slots_[slot]->Clear();
  slots_[slot]->PrepareSelection(WholePageContext(ActivePane(), page), 1);
}

// Rotates three owners without copying a selection. With A current, B previous and C in slot, the
// result is C current, A previous and B in slot; passing kCurrentSlot just exchanges current and
// previous, and passing kPreviousSlot leaves both where they were. A return of 0 does not mean the
// rotation failed: it also comes back when there is no document or notify is not 1.
int CSelectionManager::MakeSlotCurrent(int slot, int recordCentre, int notify) {
  if (!IsSlot(slot)) return 0;
  std::unique_ptr<CSelectionSlot> oldPrevious = std::move(slots_[kPreviousSlot]);
  slots_[kPreviousSlot] = std::move(slots_[kCurrentSlot]);
  slots_[kCurrentSlot] = std::move(slots_[slot]);
  slots_[slot] = std::move(oldPrevious);
  if (recordCentre == 1) {
    FDMRECT region{};
    CSelection* current = SelectionOf(kCurrentSlot);
    // The region is read after the rotation, so the centre belongs to the newly current selection;
    // when that has no region, savedCentre_ keeps its earlier value.
    if (current && current->GetRegion(&region)) {
      savedCentre_ = {MiddleOf(region.left, region.right), MiddleOf(region.top, region.bottom)};
    }
  }
  if (!document_) return 0;
  // A selected paste frame hides the controls shown in place, and a
  // selection without one lets them show again.
  document_->UpdateEmbeddedControls(document_->GetEmbeddedControlsWord());
  if (notify != 1) return 0;
  document_->NotifySelectionChanged(GetSelectionCount(kCurrentSlot));
  return 1;
}

void CSelectionManager::SwapSlots(int a, int b) {
  if (IsSlot(a) && IsSlot(b)) std::swap(slots_[a], slots_[b]);
}

int CSelectionManager::CopySlot(int to, int from) {
  if (!IsSlot(to) || !IsSlot(from)) return 0;
  return slots_[to]->CopyFrom(*slots_[from]);
}

// A source without a selection gives 0 and leaves the target alone. A target without one has
// nothing to merge into, so the source is copied there instead.
int CSelectionManager::MergeSlot(int to, int from) {
  CSelection* source = SelectionOf(from);
  if (!IsSlot(to) || !source) return 0;
  if (!SelectionOf(to)) return CopySlot(to, from);
  return SelectionOf(to)->MergeFrom(*source);
}

void CSelectionManager::ClearSlot(int slot) {
  if (!IsSlot(slot)) return;
  slots_[slot]->Clear();
  if (slot == kCurrentSlot && document_) document_->NotifySelectionChanged(0);
}

CSelectionItem* CSelectionManager::GetFirstItem(int slot) const {
  const CSelection* selection = SelectionOf(slot);
  return selection ? selection->GetItemAt(0) : nullptr;
}

int CSelectionManager::NextFigure(int slot, CSelection::Position& node) {
  CSelection* selection = SelectionOf(slot);
  return selection ? selection->NextFigureNumber(node) : -1;
}

void CSelectionManager::RenumberItem(int slot, CSelection::Position node, int number) {
  if (CSelection* selection = SelectionOf(slot)) selection->RenumberItem(node, number);
}

CSelectionItem* CSelectionManager::GetItemAt(int slot, int k) const {
  const CSelection* selection = SelectionOf(slot);
  return selection ? selection->GetItemAt(k) : nullptr;
}

CSelectionItem* CSelectionManager::FindItem(int slot, int n) const {
  const CSelection* selection = SelectionOf(slot);
  return selection ? selection->FindItem(n) : nullptr;
}

int CSelectionManager::RemoveFigure(int slot, int n) {
  CSelection* selection = SelectionOf(slot);
  return selection ? selection->RemoveFigure(n) : 0;
}

void CSelectionManager::SortSlot(int slot) {
  if (CSelection* selection = SelectionOf(slot)) selection->SortByFigureNumber();
}

int CSelectionManager::CountKind(int slot, int code) const {
  CSelection* selection = SelectionOf(slot);
  return selection ? selection->CountKind(code) : 0;
}

int CSelectionManager::ContainsKind(int slot, int code) const {
  CSelection* selection = SelectionOf(slot);
  return selection ? selection->ContainsKind(code) : 0;
}

// Without a selection the result is 1 and the three output values are not written, so the caller
// must set them beforehand.
int CSelectionManager::ScanOutlineKinds(int slot, int* outline, int* closable, int* points) const {
  CSelection* selection = SelectionOf(slot);
  return selection ? selection->ScanOutlineKinds(outline, closable, points) : 1;
}

// The pane recorded in the selection wins; without a selection or a recorded pane the focus pane
// of the active view is used. The result is null when there is no active view either.
CEditPane* CSelectionManager::GetSlotPane(int slot) const {
  const CSelection* selection = SelectionOf(slot);
  if (selection && selection->GetPane()) return selection->GetPane();
  CDravView* view = document_ ? document_->GetActiveView() : nullptr;
  return view ? view->GetFocusPane() : nullptr;
}

void CSelectionManager::SetSlotPage(int slot, int16_t page) {
  if (CSelection* selection = SelectionOf(slot)) selection->SetPage(page);
}

void CSelectionManager::SetSlotCode(int slot, uint32_t code) {
  if (CSelection* selection = SelectionOf(slot)) selection->SetCode(code);
}

uint32_t CSelectionManager::GetSlotCode(int slot) const {
  const CSelection* selection = SelectionOf(slot);
  return selection ? selection->GetCode() : kNoSlotCode;
}

void CSelectionManager::SetSlotPickPoint(int slot, FDMPOINT point) {
  if (CSelection* selection = SelectionOf(slot)) selection->SetPickPoint(point);
}

FDMPOINT CSelectionManager::GetSlotPickPoint(int slot) const {
  const CSelection* selection = SelectionOf(slot);
  return selection ? selection->GetPickPoint() : FDMPOINT{kNoSelectionPoint, kNoSelectionPoint};
}

FDMPOINT CSelectionManager::GetDataRegionOrigin(int slot) const {
  CSelection* selection = SelectionOf(slot);
  return selection ? selection->GetDataRegionOrigin()
                   : FDMPOINT{kNoSelectionPoint, kNoSelectionPoint};
}

FDMRECT CSelectionManager::GetSlotPickRect(int slot) const {
  const CSelection* selection = SelectionOf(slot);
  return selection ? selection->GetPickRect() : kEmptyRect;
}

FDMRECT CSelectionManager::GetSelectionRegion(int slot) const {
  FDMRECT region{};
  CSelection* selection = SelectionOf(slot);
  return selection && selection->GetRegion(&region) ? region : kEmptyRect;
}

FDMRECT CSelectionManager::GetSelectionDataRegion(int slot) const {
  FDMRECT region{};
  CSelection* selection = SelectionOf(slot);
  return selection && selection->GetDataRegion(&region) ? region : kEmptyRect;
}

void CSelectionManager::InvalidateRegions(int slot) {
  if (CSelection* selection = SelectionOf(slot)) selection->InvalidateRegions();
}

void CSelectionManager::ClearPointSelections(int slot) {
  if (CSelection* selection = SelectionOf(slot)) selection->ClearPointSelections();
}

void CSelectionManager::ShiftSlotNumbers(int slot, int delta) {
  if (CSelection* selection = SelectionOf(slot)) {
    selection->ShiftFigureNumbers(selection->Head(), 0, delta);
  }
}

int CSelectionManager::DropUnselectablePlanes(int slot) {
  CSelection* selection = SelectionOf(slot);
  return selection ? selection->DropUnselectablePlanes() : 0;
}

// A missing selection gives -1 here, not the 0 that DropUnselectablePlanes returns, so the two
// results need different tests.
int CSelectionManager::KeepPointEditableFigures(int slot) {
  CSelection* selection = SelectionOf(slot);
  return selection ? selection->KeepPointEditableFigures() : -1;
}

int CSelectionManager::IsFigureSelected(int slot, int16_t page, int figure) const {
  const CSelection* selection = SelectionOf(slot);
  return selection && selection->GetPage() == page && selection->FindItem(figure) ? 1 : 0;
}

int CSelectionManager::IsFirstFigureOf(const CSelection& a, const CSelection& b, int checkPath,
                                       int feedbackState) {
  if (&a == &b) return 1;
  // An empty b must be turned away here, since the next statement takes an item from its list
  // without a check.
  if (a.GetPage() != b.GetPage() || a.GetPane() != b.GetPane() || b.IsEmpty()) return 0;
  const CSelectionItem* last = b.Items().back().get();
  const CSelectionItem* selected = a.FindItem(last->GetNumber());
  if (!selected) return 0;
  if (checkPath != 1 || feedbackState != kPointEditingState) return 1;
  // Follows the first child at each level of b's item and requires the same number among the
  // children of a's match. For b's path 5, 2, 0, a must hold figure 5 with child 2 with child 0;
  // if child 0 is absent the answer is 0. Further children in a do not matter.
  for (const CSelectionItem* step = last->FirstChild(); step; step = step->FirstChild()) {
    selected = selected->FindChild(step->GetNumber());
    if (!selected) return 0;
  }
  return 1;
}

int CSelectionManager::IsFirstFigureOf(int a, int b, int checkPath) const {
  if (a == b) return 1;
  const CSelection* first = SelectionOf(a);
  const CSelection* second = SelectionOf(b);
  if (!first || !second) return 0;
  return IsFirstFigureOf(*first, *second, checkPath, feedbackState_);
}

int CSelectionManager::ContainsFirstItemOf(int a, int b) const {
  const CSelection* first = SelectionOf(a);
  const CSelection* second = SelectionOf(b);
  return first && second ? first->ContainsFirstItemOf(*second) : 0;
}

int CSelectionManager::IsSingleFigureRule() const {
  constexpr short kSingleClickMethod = 9;
  if (!document_) return 0;
  CDravControlApp* app = document_->GetApp();
  if (!app->Settings().selectOneObject && app->GetSelectMethod() != kSingleClickMethod) return 0;
  return GetSelectionCount(kCurrentSlot) == 1 ? 1 : 0;
}

// Passing 1 for always skips the feedback state test; any other value reports points only during
// point editing, even if the selection still has ranges.
int CSelectionManager::HasPointSelection(int slot, int always) const {
  if (always != 1 && feedbackState_ != kPointEditingState) return 0;
  const CSelection* selection = SelectionOf(slot);
  return selection ? selection->HasPointSelection() : 0;
}

int CSelectionManager::HasSelectedBezierPoints() const {
  CSelection* current = SelectionOf(kCurrentSlot);
  if (feedbackState_ != kPointEditingState || !current) return 0;
  return current->HasSelectedBezierPoints();
}

int CSelectionManager::HasSelectedBezierRun() const {
  CSelection* current = SelectionOf(kCurrentSlot);
  if (feedbackState_ != kPointEditingState || !current) return 0;
  return current->HasSelectedBezierRun();
}

namespace {

// An unlocked line, ellipse, polyline or Bezier curve, a fill of exactly one
// such outline or a composite of exactly one such child.
bool IsUnlockedOutline(HFDM store, const uint8_t* record) {
  if (IsLockedRecord(record)) return false;
  if (CSelectionSlot::IsOutlineKind(RecordKind(record))) return true;
  // Just one level is opened: the only child, at index 0, is copied out and its kind tested, so an
  // outline nested two containers deep does not qualify.
  if (!IsContainerRecord(record) || ContainerChildCount(record) != 1) return false;
  std::vector<uint8_t> child;
  return CopyContainerChild(store, record, 0, &child) &&
         CSelectionSlot::IsOutlineKind(RecordKind(child.data()));
}

}  // namespace

// Fewer than 2 figures give 0. A record that cannot be read counts as a failure, because the
// answer must hold for the whole selection.
int CSelectionManager::AllAreOutlines() const {
  CSelection* current = SelectionOf(kCurrentSlot);
  if (!current || current->GetCount() < 2) return 0;
  std::vector<uint8_t> record;
  for (const auto& item : current->Items()) {
    if (!current->ReadRecord(item->GetNumber(), &record) ||
        !IsUnlockedOutline(document_->GetStore(), record.data())) {
      return 0;
    }
  }
  return 1;
}

// One match settles the answer, so an unreadable record is passed over here instead of ending the
// search as in AllAreOutlines.
int CSelectionManager::AnyHasEditableOutline() const {
  CSelection* current = SelectionOf(kCurrentSlot);
  if (!current) return 0;
  std::vector<uint8_t> record;
  for (const auto& item : current->Items()) {
    if (current->ReadRecord(item->GetNumber(), &record) &&
        HasEditableOutline(document_->GetStore(), record.data())) {
      return 1;
    }
  }
  return 0;
}

// k counts from 1, so k - 1 is the item index: with 3 items, k = 3 reads index 2 and passes, while
// k = 4 reads index 3 and raises kNoSuchItem. An empty selection is reported first with its own
// error.
void CSelectionManager::CheckIndex(int k) const {
  if (GetSelectionCount(kCurrentSlot) < 1) ThrowDocumentError(edit_error::kNoSelection);
  if (!GetItemAt(kCurrentSlot, k - 1)) ThrowDocumentError(kNoSuchItem);
}

// Reading clears the flag, so a second call returns 0 until it is set again.
int CSelectionManager::TakeCycleFlag() { return std::exchange(cycleFlag_, 0); }
