// The selection manager's picks: by point, rectangle, planes and page, and
// the toggles of single figures.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "shell/services/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "edit/EditCommand.h"
#include "view/EditPane.h"
#include "figures/FigureObjectFactory.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "bwfdm/FdmStore.h"
#include "shared/FigureKind.h"
#include "win/Window.h"

namespace code = selection_code;
using shared::FigureKind;

namespace {

bool IsFillOrComposite(const uint8_t* record) { return IsContainerRecord(record); }

using FigureHeader = std::array<uint8_t, FDM_FIGURE_INFO_BYTES>;

// The store's headers of every figure of the context's page, in figure
// order; a header that cannot be read raises the store's error.
std::vector<FigureHeader> PageFigureHeaders(CDravDoc* document, const SelectionContext& context) {
  const HFDM store = document->GetStore();
  FDMPAGESET set = ToStorePageSet(context.pageSet);
  // A negative count from the store is raised to 0 first; cast to size_t as it is, it would ask
  // for a huge vector.
  std::vector<FigureHeader> headers(
      static_cast<size_t>(std::max(0, FdmGetFigureCount(store, &set, context.page))));
  for (size_t n = 0; n < headers.size(); ++n) {
    if (!FdmSelectPage(store, &set, context.page) ||
        !FdmReadFigureHeader(store, static_cast<int>(n), headers[n].data())) {
      document->RaiseLastStoreError();
    }
  }
  return headers;
}

// The largest half-size of a pick square: 2^24 document units, some 400
// metres, where the doubling of a large aperture stops.
constexpr int64_t kMaxPickHalfSize = int64_t{1} << 24;

// Saturates where a plain cast would wrap: 2147483647 + 100 stays 2147483647.
int32_t ClampToI32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Whether a plane number (1 to 14) is in a plane mask.
bool PlaneInMask(uint16_t mask, int plane) {
  // The range test comes first because the number is a raw header byte, which can hold values that
  // name no plane and have no bit in the mask.
  return plane >= shared::kFirstPlane && plane <= shared::kLastPlane &&
         (mask & shared::PlaneBit(plane)) != 0;
}

}  // namespace

// Takes the centre from rect's left and top, ignores its right and bottom, and overwrites all four
// with the pick square. The half-size is the pane's base doubled aperture - 1 times: base 4 and
// aperture 3 give 16, so the centre (100, 200) becomes 84, 184, 116, 216. On false the rectangle
// is left as it was.
bool CSelectionManager::MakePickRect(CEditPane* pane, int aperture, FDMRECT* rect) const {
  if (!document_ || !pane) return false;
  if (aperture <= 0) aperture = document_->GetApp()->Settings().selectAperture;
  int64_t half = pane->GetBasePickHalfSize();
  // The aperture comes from a settings record or a caller: the doubling
  // stops far beyond any page, so that no size overflows.
  for (int i = 1; i < aperture && half < kMaxPickHalfSize; ++i) half *= 2;
  // The last doubling can step over the limit, and the pane's base size is not checked before the
  // loop, so the result is cut here as well.
  half = std::min(half, kMaxPickHalfSize);
  // Held in 64 bits so that adding or subtracting the half-size near the end of the 32-bit range
  // cannot overflow before ClampToI32 cuts it.
  const int64_t x = rect->left;
  const int64_t y = rect->top;
  *rect = {ClampToI32(x - half), ClampToI32(y - half), ClampToI32(x + half), ClampToI32(y + half)};
  return true;
}

// Turns a pick code into a SelectionContext and hands it to one slot, whose answer it returns; a
// missing document, pane or slot gives 0. The slot is neither cleared nor committed here, so
// callers decide whether a pick starts empty or adds to what the slot holds.
int CSelectionManager::SelectAt(CEditPane* pane, int16_t page, const FDMRECT& rect, FDMPOINT point,
                                uint32_t pickCode, int allowPointMode, int aperture) {
  const bool special =
      pickCode == code::kSpecialTargetPick || pickCode == code::kSpecialTargetPointPick;
  const int slot = special ? kSpecialTargetSlot : kWorkingSlot;
  if (!document_ || !pane || !IsSlot(slot)) return 0;
  SelectionContext context;
  context.pageSet = document_->GetPageSet();
  context.pane = pane;
  context.page = page;
  context.rect = rect;
  context.point = point;
  context.code = pickCode;
  // With the point bit set, the caller's rectangle only supplies a centre through its left and
  // top, and the pick square replaces it. Without the bit the rectangle is used as given.
  if ((pickCode & code::kPoint) && !MakePickRect(pane, aperture, &context.rect)) return 0;
  if (pickCode != code::kNeverPointMode) {
    // Point editing is tested before cycling: a cycle pick made in that state with allowPointMode
    // set becomes a point-mode region pick and never reaches the branch below.
    if (feedbackState_ == kPointEditingState && allowPointMode) {
      context.code |= code::kPointMode;
    } else if (pickCode == code::kCycle) {
      CSelection* current = SelectionOf(kCurrentSlot);
      cycleFlag_ = 1;
      return slots_[slot]->SelectNextUnderPoint(context, current);
    }
  }
  return slots_[slot]->SelectInRegion(context);
}

// Passes an empty rectangle, which MakePickRect widens about the point, and aperture 0, which
// stands for the size in the settings. The result stays in the working slot until something
// commits it.
int CSelectionManager::PickAt(const PagePick& pick) {
  if (IsSlot(kWorkingSlot)) slots_[kWorkingSlot]->Clear();
  const FDMPOINT point{pick.x, pick.y};
  return SelectAt(ActivePane(), pick.page, FDMRECT{pick.x, pick.y, pick.x, pick.y}, point,
                  code::kPick, pick.allowPointMode, 0);
}

// Uses the working slot as scratch space and leaves the pick in it. The object is built from a
// copy of the first picked item's record; no hit, or a record or child that cannot be read, gives
// nullptr.
std::unique_ptr<CFigureObject> CSelectionManager::PickFigureObjectAt(const FigureObjectPick& pick) {
  if (!IsSlot(kWorkingSlot)) return nullptr;
  slots_[kWorkingSlot]->Clear();
  const uint32_t pickCode = pick.mode == 1 ? code::kPointModePick : code::kPick;
  const FDMPOINT point{pick.x, pick.y};
  if (!SelectAt(ActivePane(), pick.page, FDMRECT{pick.x, pick.y, pick.x, pick.y}, point, pickCode,
                0, 0)) {
    return nullptr;
  }
  CSelection* working = SelectionOf(kWorkingSlot);
  const CSelectionItem* item = working->GetItemAt(0);
  std::vector<uint8_t> record;
  if (!item || !working->ReadRecord(item->GetNumber(), &record)) return nullptr;
  // A composite is returned whole only on request and only with a non-zero sub-kind; fills, and
  // composites of sub-kind 0, are still followed down to the picked child.
  const bool wholeComposite =
      pick.wholeComposite == 1 &&
      RecordKind(record.data()) == static_cast<int>(FigureKind::Composite) &&
      CompositeSubKind(record.data()) != 0;
  if (pick.mode == 1 && IsFillOrComposite(record.data()) && !wholeComposite) {
    // Down the item's child path to the picked child.
    std::vector<uint8_t> child;
    // Each step's number is an index into the container reached just before, so the order matters:
    // a path of 2, then 0 takes child 2 of the picked figure and then child 0 of that child.
    for (const CSelectionItem* step = item->FirstChild(); step; step = step->FirstChild()) {
      if (!CopyContainerChild(document_->GetStore(), record.data(), step->GetNumber(), &child)) {
        return nullptr;
      }
      // CopyContainerChild clears its output before it reads the parent, so parent and child need
      // separate buffers; the swap makes the child the next parent without copying it.
      record.swap(child);
    }
  }
  return CreateFigureObjectFromRecord(document_, record.data());
}

// Unlike the picks above, this does not clear the working slot first, so successive calls act on
// the same working selection. A null pane ends in 0 through MakePickRect.
int CSelectionManager::TogglePointByPath(const int16_t path[4], CEditPane* pane, int16_t page,
                                         FDMPOINT point) {
  if (!document_ || !IsSlot(kWorkingSlot)) return 0;
  SelectionContext context;
  context.pageSet = document_->GetPageSet();
  context.pane = pane;
  context.page = page;
  context.point = point;
  context.rect = {point.x, point.y, point.x, point.y};
  context.code = code::kPointModePick;
  if (!MakePickRect(pane, 0, &context.rect)) return 0;
  return slots_[kWorkingSlot]->TogglePointByPath(path, context);
}

// Answers 1 or 0 and destroys whatever the working slot held. The point is converted in place,
// from screen to client and then to document coordinates, and the pick needs the last of these.
int CSelectionManager::IsControlFrameAt(int16_t page, POINT screenPoint) {
  CEditPane* pane = ActivePane();
  if (!pane || !pane->m_hWnd || !IsSlot(kWorkingSlot)) return 0;
  POINT client = screenPoint;
  ScreenToClient(pane->m_hWnd, &client);
  pane->ClientToDocPoint(&client);
  // Only the figure at the point answers: the working slot starts empty (a
  // copy of the selection would answer for controls elsewhere), and the
  // pick is the figure pick with its aperture (an enclosing pick of a
  // point's rectangle finds nothing).
  slots_[kWorkingSlot]->Clear();
  const FDMPOINT point{client.x, client.y};
  int found = 0;
  if (SelectAt(pane, page, FDMRECT{point.x, point.y, point.x, point.y}, point, code::kPick, 0, 0) &&
      GetSelectionCount(kWorkingSlot) > 0) {
    // Each of these counters is tested together with the number after it, and a hit in either is
    // enough.
    for (int counter : {selection_counter::kPictureControls, selection_counter::kMovieControls,
                        selection_counter::kMarqueeControls}) {
      if (CountKind(kWorkingSlot, counter) || CountKind(kWorkingSlot, counter + 1)) found = 1;
    }
  }
  // Emptied again so that a mere question leaves no pick behind for a later commit to take over.
  slots_[kWorkingSlot]->Clear();
  return found;
}

void CSelectionManager::SetLastPointToOrigin() {
  if (document_) document_->SetLastPoint(GetDataRegionOrigin(kCurrentSlot));
}

// The order matters: the old selection is hidden before the commit replaces it, and
// SetLastPointToOrigin reads the current slot, so it has to come after the commit.
void CSelectionManager::CommitPick() {
  HideSelection();
  CommitWorkingSelection(1, 1);
  UpdateSelectionDisplay();
  SetLastPointToOrigin();
}

// With fresh equal to 1 the pick starts from an empty slot; with another value it starts from a
// copy of the current selection. The commit runs whatever SelectAt answers, so an answer of 0 does
// not mean that the current selection was left alone.
int CSelectionManager::SelectInRect(int fresh, int16_t page, FDMPOINT corner1, FDMPOINT corner2,
                                    uint32_t pickCode) {
  CEditPane* pane = ActivePane();
  if (!document_ || !pane || !IsSlot(kWorkingSlot)) ThrowDocumentError(edit_error::kCommandFailed);
  slots_[kWorkingSlot]->Clear();
  if (fresh != 1 && !CopySlot(kWorkingSlot, kCurrentSlot)) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  // The two corners may come in either order.
  const FDMRECT rect{std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y),
                     std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y)};
  const int answer = SelectAt(pane, page, rect, corner1, pickCode | code::kIgnoreFocus, 1, 0);
  CommitPick();
  return answer;
}

// A mask of 0 means no plane filter here, while in FillSlotFromPage it matches nothing. The old
// selection is replaced, and the answer is 1 even when no figure matched.
int CSelectionManager::SelectPageByPlanes(int16_t page, uint16_t planeMask) {
  if (!document_ || !IsSlot(kWorkingSlot)) ThrowDocumentError(edit_error::kCommandFailed);
  slots_[kWorkingSlot]->Clear();
  const SelectionContext context = WholePageContext(ActivePane(), page);
  CSelection* working = slots_[kWorkingSlot]->PrepareSelection(context, 1);
  const std::vector<FigureHeader> headers = PageFigureHeaders(document_, context);
  for (int n = 0; n < static_cast<int>(headers.size()); ++n) {
    if (planeMask != 0 && !PlaneInMask(planeMask, headers[n][kHeaderPlaneAt])) continue;
    if (!working->AddFigure(n, kItemAtTail, 1)) {
      // Drops the partly filled selection before the error leaves, so that it cannot be committed
      // later.
      slots_[kWorkingSlot]->Clear();
      ThrowDocumentError(edit_error::kCommandFailed);
    }
  }
  CommitPick();
  return 1;
}

// Answers the number of items, where 0 is a valid result, or -1 when something is missing or a
// figure cannot be added. A -1 from the loop leaves the slot partly filled, so callers must not
// commit it.
int CSelectionManager::FillSlotFromPage(int slot, int16_t page, uint16_t planeMask,
                                        const FDMRECT* rect) {
  CEditPane* pane = ActivePane();
  if (!document_ || !pane || !IsSlot(slot)) return -1;
  // Text editing ends before the headers are read, so the figure numbers below belong to the page
  // as it stands afterwards.
  document_->EndTextEditing(true);
  const SelectionContext context = WholePageContext(pane, page);
  slots_[slot]->Clear();
  CSelection* selection = slots_[slot]->PrepareSelection(context, 1);
  const std::vector<FigureHeader> headers = PageFigureHeaders(document_, context);
  for (int n = 0; n < static_cast<int>(headers.size()); ++n) {
    if (!PlaneInMask(planeMask, headers[n][kHeaderPlaneAt])) continue;
    if (rect) {
      const FDMRECT extent = ExtentOfHeader(headers[n].data());
      // Touching counts on the left and top edges only. For a rectangle from 0 to 100, a figure
      // from -50 to 0 meets it, and one from 100 to 150 does not.
      const bool meets = extent.left < rect->right && extent.top < rect->bottom &&
                         extent.right >= rect->left && extent.bottom >= rect->top;
      if (!meets) continue;
    }
    // The slot was cleared and each number comes up once, so the toggle can only add.
    if (!selection->ToggleFigure(n, kItemAtTail)) return -1;
  }
  ExpandSelectionItems(slot, 0);
  return selection->GetCount();
}

// On -1 the current selection stays as it was, but with hide set the display is still updated,
// since HideSelection has already run.
int CSelectionManager::SelectAllOnPage(int16_t page, uint16_t planeMask, int hide) {
  if (hide) HideSelection();
  const int count = FillSlotFromPage(kWorkingSlot, page, planeMask, nullptr);
  if (count != -1) {
    CommitWorkingSelection(1, 1);
    SetLastPointToOrigin();
    CEditPane* pane = ActivePane();
    if (count > 0 && pane) pane->HidePopupPalette();
  }
  if (hide) UpdateSelectionDisplay();
  return count;
}

int CSelectionManager::SelectAll() {
  // The 14 low bits, one for each of the planes 1 to 14.
  constexpr uint16_t kAllPlanes = 0x3FFF;
  CEditPane* pane = ActivePane();
  if (!pane) return -1;
  return SelectAllOnPage(pane->GetCurrentPage(), kAllPlanes, 1);
}

int CSelectionManager::ToggleFigure(int slot, int figure, const SelectionContext& context) {
  return IsSlot(slot) ? slots_[slot]->ToggleFigure(figure, context) : 0;
}

int CSelectionManager::ToggleFigureNoContext(int slot, int figure, int position) {
  return IsSlot(slot) ? slots_[slot]->ToggleFigureNoContext(figure, position) : 0;
}

int CSelectionManager::AddToWorkingSelection(int16_t page, int figure) {
  if (!IsSlot(kWorkingSlot)) return 0;
  // The items of a selection all lie on its page.
  CSelection* working = SelectionOf(kWorkingSlot);
  if (working && working->GetPage() != page) slots_[kWorkingSlot]->Clear();
  return slots_[kWorkingSlot]->ToggleFigure(figure, WholePageContext(ActivePane(), page));
}

// Only an answer of 1 from the toggle is committed; otherwise the current slot keeps its
// selection. With updateDisplay other than 1 the selection stays hidden here, and showing it is
// left to the caller.
int CSelectionManager::ToggleFigureAndCommit(int fresh, int16_t page, int figure,
                                             int updateDisplay) {
  if (!document_ || !IsSlot(kWorkingSlot)) ThrowDocumentError(edit_error::kCommandFailed);
  slots_[kWorkingSlot]->Clear();
  if (fresh != 1 && !CopySlot(kWorkingSlot, kCurrentSlot)) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  HideSelection();
  // This clears the slot when the copied selection lies on another page, so a selection is
  // extended within one page only.
  const int answer = AddToWorkingSelection(page, figure);
  if (answer == 1) CommitWorkingSelection(1, 1);
  if (updateDisplay == 1) UpdateSelectionDisplay();
  SetLastPointToOrigin();
  return answer;
}

// The newest figure has the highest number: on a page of 7 figures it is 6. With the setting off,
// the empty working slot is still committed, which deselects what was selected.
void CSelectionManager::SelectLastFigure(int16_t page) {
  if (!document_ || !IsSlot(kWorkingSlot)) return;
  slots_[kWorkingSlot]->Clear();
  if (document_->GetApp()->Settings().selectAfterDraw) {
    AddToWorkingSelection(page, document_->GetFigureCount(page) - 1);
  }
  CommitWorkingSelection(1, 1);
  document_->GetApp()->PostNextOperation();
}

// The removal works on a copy in the working slot, so a failure there leaves the current selection
// intact; it is then displayed again before the error goes on.
void CSelectionManager::DeselectFigure(int figure) {
  if (GetSelectionCount(kCurrentSlot) == 0) return;
  if (!CopySlot(kWorkingSlot, kCurrentSlot)) ThrowDocumentError(edit_error::kCommandFailed);
  HideSelection();
  try {
    RemoveFigure(kWorkingSlot, figure);
    CommitWorkingSelection(1, 1);
  } catch (...) {
    UpdateSelectionDisplay();
    throw;
  }
}

void CSelectionManager::DropHiddenFigures(CEditPane* pane) {
  if (!CopySlot(kWorkingSlot, kCurrentSlot)) return;
  CSelection* working = SelectionOf(kWorkingSlot);
  if (!working) return;
  // DropUnselectablePlanes takes no pane of its own, so the new one has to be set on the selection
  // first.
  working->SetPane(pane);
  if (working->DropUnselectablePlanes()) CommitWorkingSelection(1, 1);
}

// Keeps a slot's figure numbers in step with a page that has lost a figure. With 2, 5 and 6
// selected, deleting 5 leaves 2 and 5, the latter being the former 6. The deleted figure must go
// first, or the renumbered 6 would collide with it.
void CSelectionManager::OnFigureDeleted(int slot, int16_t page, int figure) {
  CSelection* selection = SelectionOf(slot);
  if (!selection || selection->GetPage() != page) return;
  selection->RemoveFigure(figure);
  for (auto node = selection->Head(); node != selection->End(); ++node) {
    if ((*node)->GetNumber() > figure) selection->RenumberItem(node, (*node)->GetNumber() - 1);
  }
}

// Lowers the numbers in slot a by the count of slot b: with 3 items in b the shift is -3. Numbers
// on different pages or page sets are unrelated, so nothing happens then.
void CSelectionManager::OffsetByCount(int a, int b) {
  CSelection* first = SelectionOf(a);
  const CSelection* second = SelectionOf(b);
  if (!first || !second || first->GetPage() != second->GetPage() ||
      !CDravDoc::IsSamePageSet(first->GetPageSet(), second->GetPageSet())) {
    return;
  }
  first->ShiftFigureNumbers(first->Head(), 0, -second->GetCount());
}
