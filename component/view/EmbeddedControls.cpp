#include "view/EmbeddedControls.h"

#include <algorithm>
#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItem.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "edit/UndoManager.h"
#include "shared/ByteOrder.h"

namespace {

// The picture control's interface, whose query must succeed and whose
// mode must be 2 for the control to be shown.
constexpr GUID kPictureControlInterface = {
    0xC1D69035, 0x0852, 0x11CF, {0x96, 0xE0, 0x00, 0x20, 0xAF, 0xD8, 0x06, 0xF4}};
constexpr int kPictureShownMode = 2;
constexpr int kPictureControl = '2';
constexpr int kVideoControl = '8';
constexpr int kMarqueeControl = ':';
// OLE verbs.
constexpr int kVerbActivateInPlace = -5;
constexpr int kVerbHide = -3;
// Selection kinds that hide the controls: a selected paste frame (44) and 60.
constexpr int kSelectedPasteFrameKind = 44;
constexpr int kHidingSelectionKind = 60;
constexpr int kPasteFrameKind = 13;
// The store's information block of a figure holds its kind at byte 4.
constexpr int kInfoKindAt = 4;
constexpr int kInfoBytes = 24;
constexpr int kItemIndexAt = 84;
constexpr int kWholeRecord = 15;
constexpr int kFirstPlane = 1;
constexpr int kLastPlane = 14;

// Whether a control item takes part in showing: pictures only while their
// control answers the interface query and mode 2; videos and marquees
// always; other types never.
bool TakesPart(IDravItem& item) {
  switch (item.GetTypeCode()) {
    case kPictureControl:
      return SUCCEEDED(item.QueryControlInterface(kPictureControlInterface)) &&
             item.QueryControlMode() == kPictureShownMode;
    case kVideoControl:
    case kMarqueeControl:
      return true;
  }
  return false;
}

// The item's page is the pane's page, or a background page the pane shows
// behind its normal page.
bool ShowsPageOf(const CDravDoc& document, const CEditPane& pane, int page) {
  if (page == pane.GetCurrentPage()) return true;
  return page >= 1 && page <= document.GetBackPageCount() && page <= CEditPane::kBackPageMaskBits &&
         pane.GetPageClass() == CEditPane::kPageClassNormal &&
         ((pane.GetViewBackPages() >> (page - 1)) & 1) != 0;
}

void ShowOrHide(IDravItem& item, const CDravDoc& document, CEditPane& pane, int verb) {
  const bool wanted = verb == kVerbActivateInPlace && ShowsPageOf(document, pane, item.GetPage());
  if (!wanted) {
    item.Deactivate();
    return;
  }
  const int plane = item.GetFigurePlane();
  if (plane == IDravItem::kNoFigure) return;
  if (plane < kFirstPlane || plane > kLastPlane || !pane.IsPlaneViewed(plane)) {
    item.Deactivate();
    return;
  }
  if (item.GetInPlaceState() == IDravItem::kInPlaceState) return;
  item.ActivateInPlace(&pane);
  item.SetInPlaceState(IDravItem::kInPlaceState);
}

}  // namespace

void UpdateEmbeddedControls(CDravView* view, int flag) {
  if (!view || !view->m_hWnd || TheDravApp().GetActiveView() != view ||
      !static_cast<COleUtlView*>(view)->GetDocument()) {
    return;
  }
  CDravDoc* document = view->GetDocument();
  if (CUndoManager* undo = document->GetUndoManager(); undo && undo->IsReplaying()) return;
  CDravItemContainer* container = document->GetItemContainer();
  if (!container || container->GetActiveItem()) return;
  CEditPane* pane = view->GetFocusPane();
  if (!pane) return;
  // Only control items with a window of their own are shown or hidden;
  // without one the selection's kinds, which may mean reading every
  // selected figure, are not needed.
  const std::vector<IDravItem*> items = container->GetItems();
  const bool anyControl = std::ranges::any_of(items, [](IDravItem* item) {
    return item->IsClientItem() && item->IsControlItem() && item->GetControlWindow();
  });
  if (!anyControl) return;
  int verb = flag ? kVerbActivateInPlace : kVerbHide;
  if (CSelectionManager* selection = document->GetSelectionManager()) {
    if (selection->CountKind(CSelectionManager::kCurrentSlot, kHidingSelectionKind) > 0 ||
        selection->CountKind(CSelectionManager::kCurrentSlot, kSelectedPasteFrameKind) > 0) {
      verb = kVerbHide;
    }
  }
  // A control shown in place may add or close other items, and a closed
  // item may be gone: walk the copy and pass over what the container no
  // longer holds.
  for (IDravItem* item : items) {
    if (std::ranges::find(container->GetItems(), item) == container->GetItems().end()) continue;
    if (!item->IsClientItem() || !item->IsControlItem() || !item->GetControlWindow()) continue;
    if (!TakesPart(*item)) continue;
    ShowOrHide(*item, *document, *pane, verb);
  }
}

int SelectedFrameItemNumber(CDravDoc* document, CDravView* view) {
  if (!document || !view) return kNoFrameItem;
  CSelectionManager* selection = document->GetSelectionManager();
  CEditPane* focus = view->GetFocusPane();
  if (!selection || !focus) return kNoFrameItem;
  const int slot = CSelectionManager::kCurrentSlot;
  if (selection->GetSelectionCount(slot) != 1 ||
      selection->CountKind(slot, kSelectedPasteFrameKind) != 1) {
    return kNoFrameItem;
  }
  CSelection* current = selection->GetSelection(slot);
  CSelection::Position node = current->Head();
  const int figure = current->NextFigureNumber(node);
  uint8_t header[kInfoBytes]{};
  if (figure < 0 ||
      !document->ReadFigureHeader(selection->GetSelectionPage(slot), figure, header) ||
      header[kInfoKindAt] != kPasteFrameKind) {
    return kNoFrameItem;
  }
  std::vector<uint8_t> record(CDravDoc::kFigureRecordBytes);
  if (!document->ReadFigure(focus->GetCurrentPage(), figure, record.data(),
                            static_cast<int>(record.size()), kWholeRecord)) {
    return kNoFrameItem;
  }
  return shared::ReadI32LE(record.data() + kItemIndexAt);
}

IDravItem* GetSelectedFrameItem(CDravDoc* document, CDravView* view, CEditPane*) {
  CDravItemContainer* container = document ? document->GetItemContainer() : nullptr;
  if (!container) return nullptr;
  const int number = SelectedFrameItemNumber(document, view);
  return number == kNoFrameItem ? nullptr : container->FindViewItemByIndex(number);
}

IDravItem* GetSelectedClientItem(CDravDoc* document, CDravView* view, CEditPane* pane) {
  IDravItem* item = GetSelectedFrameItem(document, view, pane);
  return item && item->IsClientItem() ? item : nullptr;
}
