#include "OleItemActivation.h"

#include <memory>

#include "AutoBackup.h"
#include "DravDoc.h"
#include "DravItemContainer.h"
#include "DravView.h"
#include "EditPane.h"
#include "EmbeddedControls.h"
#include "OleItemFrames.h"
#include "OleItemUndo.h"
#include "OleItems.h"
#include "SelectionManager.h"
#include "com/OleControl.h"

namespace {

// The activation that edits the item itself.
constexpr int kEditItemItself = 1;
constexpr int kCopyForEditing = 1;
constexpr uint32_t kEditItselfFlags = ItemServerSaved | ItemEditCopy;

// Holds off the automatic backup while an item is UI active.
class BusyHolder {
 public:
  BusyHolder() { ProhibitAutoBackup(); }
  ~BusyHolder() { ReleaseAutoBackup(); }
  BusyHolder(const BusyHolder&) = delete;
  BusyHolder& operator=(const BusyHolder&) = delete;
};

std::unique_ptr<BusyHolder> busyHolder;

HRESULT DoVerb(COleUtlItem* target, LONG verb, CEditPane* pane) {
  auto* client = dynamic_cast<COleUtlClientItem*>(target);
  IUnknown* object = client ? client->GetObject() : nullptr;
  IOleObject* ole = nullptr;
  if (!object || FAILED(object->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) ||
      !ole) {
    return E_FAIL;
  }
  const HRESULT result = ole->DoVerb(verb, nullptr, nullptr, 0, pane->GetSafeHwnd(), nullptr);
  ole->Release();
  return result;
}

void Changed(COleUtlItem* item, CDravDoc& document) {
  SetOleItemFreshMark(item, 0);
  if (GetOleItemKind(item) == OleItemKindLink) {
    if (IsOleItemShownAsIcon(item)) return;
    FitFrameToServerExtent(item, 0);
  }
  if (!IsOleItemInPlaceActive(item)) InvalidateOleItemArea(item, 0);
  document.SetModified();
}

void Saved(COleUtlItem* item, CDravDoc& document) {
  if (OleItemHasFlags(item, ItemEditCopy)) OleItemSetUpdateFlags(item, ItemServerSaved);
  SetOleItemFreshMark(item, 0);
  if (IsOleItemShownAsIcon(item)) return;
  FitFrameToServerExtent(item, 0);
  if (CSelectionManager* selection = document.GetSelectionManager()) {
    selection->InvalidateRegions(0);
    selection->UpdateSelectionDisplay();
  }
  InvalidateOleItemArea(item, 0);
  document.SetModified();
}

// A new object whose server closed without saving still needs its frame
// fitted: the frame goes with it.
void RemoveUnfittedFrame(COleUtlItem* item, CDravDoc& document) {
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!ReadOleItemFrameRecord(item, &record, &page, &index)) return;
  const RECT frame = ReadFrameRect(record);
  document.DeleteFigure(page, index);
  RemoveOleItem(item, 0);
  document.InvalidateAllPanes(FDMRECT{frame.left, frame.top, frame.right, frame.bottom});
  if (CSelectionManager* selection = document.GetSelectionManager()) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    selection->CommitWorkingSelection(1, 1);
  }
}

void Closed(COleUtlItem* item, CDravDoc& document) {
  if (OleItemHasFlags(item, ItemEditCopy)) {
    if (auto* client = dynamic_cast<COleUtlClientItem*>(item)) client->SetClosedMark(1);
    CommitOleItemEdit(item, nullptr, 0);
    InvalidateOleItemArea(item, 0);
  }
  if (OleItemNeedsFrameFit(item)) RemoveUnfittedFrame(item, document);
  if (CSelectionManager* selection = document.GetSelectionManager()) {
    selection->InvalidateRegions(0);
    selection->UpdateSelectionDisplay();
  }
}

void StateChanged(COleUtlItem* item, CDravDoc& document, int32_t state, int32_t previous) {
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  if (client && previous == kOleUtlStateOpen && state == kOleUtlStateInPlaceActive) {
    client->SetClosedMark(0);
  }
  if (state == kOleUtlStateInPlaceActive || state == kOleUtlStateUIActive) {
    SetOleItemFreshMark(item, 0);
  }
  if (previous == kOleUtlStateInPlaceActive && state == kOleUtlStateUIActive) {
    document.FireBeforeInplaceClient();
    if (!busyHolder) busyHolder = std::make_unique<BusyHolder>();
  } else if (previous == kOleUtlStateUIActive && state == kOleUtlStateInPlaceActive) {
    document.FireLeaveInplaceClient();
    busyHolder.reset();
  }
}

void AspectChanged(COleUtlItem* item, CDravDoc& document) {
  if (!IsOleItemInPlaceActive(item)) InvalidateOleItemArea(item, 0);
  FitFrameToServerExtent(item, 0);
  if (!IsOleItemInPlaceActive(item)) InvalidateOleItemArea(item, 0);
  document.SetModified();
}

}  // namespace

HRESULT ActivateOleItem(COleUtlItem* item, LONG verb, int mode) {
  CDravDoc* document = OleUtlGetDocument(item);
  if (!OleUtlIsClientItem(item) || !document) return E_FAIL;
  document->FireGuidance(0);
  document->FireOperationGuidance(0);
  document->EndTextEditing(true);
  CDravView* view = document->GetActiveView();
  CEditPane* pane = GetItemActivePane(item);
  if (!view || !pane || !document->GetItemContainer()) return E_FAIL;

  UpdateEmbeddedControls(view, 0);
  if (CSelectionManager* selection = document->GetSelectionManager()) {
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  COleUtlItem* target = item;
  if (mode == kEditItemItself) {
    OleItemSetUpdateFlags(item, kEditItselfFlags);
  } else if (!OleItemHasFlags(item, ItemEditCopy)) {
    target = GetOleItemEditCopy(item, 0);
    if (!target) {
      OleItemClearFlags(item, ItemServerSaved);
      target = CreateOleItemEditCopy(item, kCopyForEditing);
      if (!target) return E_FAIL;
      OleItemSetUpdateFlags(item, ItemUpdating);
    }
  }

  SetOleItemEditGroupHead(nullptr);
  HRESULT result = S_OK;
  try {
    result = DoVerb(target, verb, pane);
  } catch (...) {
    OleItemClearFlags(item, ItemUpdating);
    DiscardOleItemEditCopy(item);
    throw;
  }
  OleItemClearFlags(item, ItemUpdating);
  if (result != S_OK) {
    DiscardOleItemEditCopy(item);
    UpdateEmbeddedControls(view, view->GetEmbeddedControlsWord());
    return result;
  }
  return S_OK;
}

void OnOleItemChange(COleUtlItem* item, int code, int32_t parameter) {
  CDravDoc* document = OleUtlGetDocument(item);
  if (!item || !item->IsItemKept() || !document || !document->GetActiveView()) return;
  switch (code) {
    case kOleItemChanged:
      Changed(item, *document);
      break;
    case kOleItemSaved:
      Saved(item, *document);
      break;
    case kOleItemClosed:
      Closed(item, *document);
      break;
    case kOleItemStateChanged: {
      const int32_t previous = item->GetState();
      item->SetState(parameter);
      StateChanged(item, *document, parameter, previous);
      break;
    }
    case kOleItemAspectChanged:
      AspectChanged(item, *document);
      break;
    default:
      break;
  }
}

bool HasOleItemBusyHolder() { return busyHolder != nullptr; }
