// The in-place callbacks of the embedded and control item classes: what the
// frame, the view and the document do while an item's server activates the
// item in the pane, moves it there and takes its activation back. The
// library calls them from the item's site; each calls the library's own
// step, which moves the item's state, before or after its own work as
// noted.
#include <memory>

#include "shell/DravDoc.h"
#include "shell/DravOleItems.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "shell/OleItemActivation.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "objectmodel/OleObject.h"
#include "shell/services/UnitConversions.h"

namespace {

// The beep of a refused position (MessageBeep's type 1).
constexpr UINT kRefusedPositionBeep = 1;

// An embedded item may activate in place when its document has an active
// view that allows it, the document is not itself in place in another
// container, and the item is not shown as an icon.
int CanActivateInView(COleUtlItem& item) {
  CDravDoc* document = OleUtlGetDocument(&item);
  CDravView* view = document ? document->GetActiveView() : nullptr;
  return view && view->GetActivationWord() != 0 && !document->IsInplaceServer() &&
                 !IsOleItemShownAsIcon(&item)
             ? 1
             : 0;
}

// The library's position rectangle becomes the frame's rectangle in the
// pane's device coordinates.
void TakeFramePosition(COleUtlItem& item) {
  CDravDoc* document = OleUtlGetDocument(&item);
  CEditPane* pane = GetItemActivePane(&item);
  RECT frame{};
  if (!document || !document->GetActiveView() || !pane || !GetOleItemFrameRect(&item, &frame)) {
    return;
  }
  POINT corners[2] = {{pane->DocToClientX(frame.left), pane->DocToClientY(frame.top)},
                      {pane->DocToClientX(frame.right), pane->DocToClientY(frame.bottom)}};
  if (HDC dc = GetDC(pane->GetSafeHwnd())) {
    LPtoDP(dc, corners, 2);
    ReleaseDC(pane->GetSafeHwnd(), dc);
  }
  item.Position() = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The item is marked in place active and the document's container hears
// that the item's frame is UI active.
void AnnounceUIActive(COleUtlItem& item) {
  OleItemSetUpdateFlags(&item, ItemInPlaceActive);
  COLEObject* object = NewOleObjectForItem(&item);
  if (!object) return;
  struct Release {
    void operator()(COLEObject* o) const { o->InternalRelease(); }
  };
  const std::unique_ptr<COLEObject, Release> held(object);
  OleUtlGetDocument(&item)->FireFrameUIActiveChanged(true, OleObjectDispatch(object),
                                                     GetOleItemFrameKind(&item) == kFrameOleChart);
}

// Takes the in-place mark away; 1 when the item had it.
int EndInPlaceMark(COleUtlItem& item) {
  if (!OleItemHasFlags(&item, ItemInPlaceActive)) return 0;
  OleItemClearFlags(&item, ItemInPlaceActive);
  return 1;
}

// The edit of the item ends with its frame's rectangle: 1 when committed
// (or withdrawn) by CommitOleItemEdit.
int CommitInPlaceEdit(COleUtlItem& item) {
  RECT frame{};
  return CommitOleItemEdit(&item, GetOleItemFrameRect(&item, &frame) ? &frame : nullptr, 0);
}

// The view renews its edit mode once the object left the pane.
void PostDeactivated(COleUtlItem& item) {
  CDravDoc* document = OleUtlGetDocument(&item);
  CDravView* view = document ? document->GetActiveView() : nullptr;
  if (!view) return;
  const WPARAM command = document->GetInputModeType() == kInputModeKeepsSelection
                             ? kCommandAfterActivationKeepingSelection
                             : kCommandAfterActivation;
  PostMessageW(view->GetSafeHwnd(), WM_COMMAND, command, 0);
}

// A side scaled by the ratio of the frame's new to its old length; a side
// the frame did not have keeps its length. The lengths are taken in 64 bits:
// a frame held to the ends of document units is longer than 32 bits hold.
int32_t ScaleSide(int32_t side, int64_t newLength, int64_t oldLength) {
  return oldLength ? RoundHalfUp(static_cast<double>(side) * newLength / oldLength) : side;
}

// The server moves the in-place object to position (client coordinates of
// the pane). A position wholly outside the pane's work rectangle is refused
// with a beep and leaves the frame alone; otherwise the object takes it
// (libraryStep), the frame's rectangles follow and, with scaleExtent, the
// extent follows the frame's change of size. 1 when handled, 0 when the
// item is not in place, has no pane or frame, or the object refused.
template <typename LibraryStep>
int ChangeInPlacePosition(COleUtlItem& item, const RECT& position, bool scaleExtent,
                          LibraryStep libraryStep) {
  CDravDoc* document = OleUtlGetDocument(&item);
  CEditPane* pane = GetItemActivePane(&item);
  if (!IsOleItemInPlaceActive(&item) || !document || !pane) return 0;
  const RECT moved{pane->ClientToDocX(position.left), pane->ClientToDocY(position.top),
                   pane->ClientToDocX(position.right), pane->ClientToDocY(position.bottom)};
  FDMRECT work{};
  if (pane->GetWorkRect(&work) && (moved.right < work.left || moved.bottom < work.top ||
                                   moved.left > work.right || moved.top > work.bottom)) {
    MessageBeep(kRefusedPositionBeep);
    return 1;
  }
  if (!libraryStep()) return 0;
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!ReadOleItemFrameRecord(&item, &record, &page, &index)) return 0;
  const RECT old = ReadFrameRect(record);
  PutFrameRects(record, moved);
  document->ReplaceFigure(page, index, record);
  if (scaleExtent) {
    int32_t width = 0;
    int32_t height = 0;
    GetOleItemExtent(&item, &width, &height);
    SetOleItemExtent(
        &item, ScaleSide(width, int64_t{moved.right} - moved.left, int64_t{old.right} - old.left),
        ScaleSide(height, int64_t{moved.bottom} - moved.top, int64_t{old.bottom} - old.top));
  }
  return 1;
}

}  // namespace

int CDravEmbedItem::CanActivate() { return CanActivateInView(*this); }

void CDravEmbedItem::OnActivated() {
  COleUtlEmbedItem::OnActivated();
  TakeFramePosition(*this);
}

void CDravEmbedItem::OnUIActivated() {
  COleUtlEmbedItem::OnUIActivated();
  AnnounceUIActive(*this);
}

void CDravEmbedItem::OnUIDeactivated(int undoable) {
  if (EndInPlaceMark(*this)) {
    if (CommitInPlaceEdit(*this) == 1) InvalidateOleItemArea(this, 0);
    FireOleItemUIDeactivated(this);
  }
  COleUtlEmbedItem::OnUIDeactivated(undoable);
}

void CDravEmbedItem::OnDeactivated() {
  COleUtlEmbedItem::OnDeactivated();
  PostDeactivated(*this);
}

int CDravEmbedItem::OnChangeItemPosition(const RECT& position) {
  return ChangeInPlacePosition(*this, position, true,
                               [&] { return COleUtlEmbedItem::OnChangeItemPosition(position); });
}

int CDravEmbedItem::GetItemPosition(RECT* position) {
  return GetOleItemFrameClientRect(this, position);
}

void CDravOcxItem::OnActivated() {
  COleUtlOcxItem::OnActivated();
  TakeFramePosition(*this);
}

void CDravOcxItem::OnUIActivated() {
  COleUtlOcxItem::OnUIActivated();
  AnnounceUIActive(*this);
}

// A chart's in-place edit is committed and its frame's size handed to the
// chart, whose extent the item then takes; other controls edit themselves
// and only lose the server's save mark.
void CDravOcxItem::OnUIDeactivated(int undoable) {
  if (EndInPlaceMark(*this)) {
    if (GetOleItemFrameKind(this) != kFrameOleChart) {
      OleItemClearFlags(this, ItemServerSaved);
    } else if (CommitInPlaceEdit(*this) == 1) {
      const RECT& position = Position();
      SetOleItemServerExtent(this, DocToHimetric(position.right - position.left),
                             DocToHimetric(position.bottom - position.top));
      UpdateOleItemFromServer(this, kResizeToExtent);
      ApplyServerExtentToItem(this);
    }
    InvalidateOleItemArea(this, 0);
    FireOleItemUIDeactivated(this);
  }
  COleUtlOcxItem::OnUIDeactivated(undoable);
}

void CDravOcxItem::OnDeactivated() {
  COleUtlOcxItem::OnDeactivated();
  PostDeactivated(*this);
}

int CDravOcxItem::OnChangeItemPosition(const RECT& position) {
  return ChangeInPlacePosition(*this, position, false,
                               [&] { return COleUtlOcxItem::OnChangeItemPosition(position); });
}

int CDravOcxItem::GetItemPosition(RECT* position) {
  return GetOleItemFrameClientRect(this, position);
}
