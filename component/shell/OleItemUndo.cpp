/*
 * Turns the flag bits kept with each OLE item into presence, removal or deletion, and moves a
 * frame from an edited item to its edit copy. CommitOleItemEdit marks base and copy while their
 * link still exists, and the commit sweep later reads those marks to drop one and keep the other.
 * The retie functions rewrite the page and index stored in the items, which reading an item's
 * frame record depends on. The edit group head is one variable shared by all documents.
 */
#include "shell/OleItemUndo.h"

#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItems.h"
#include "view/errors/LibraryErrors.h"

namespace {

// The edit copy of a removed frame, which the begin sweep deletes.
constexpr uint32_t kRemovedEditCopy = ItemEditCopy | ItemRemoved;

// A null document or one without a container makes the walk do nothing, so a visitor can count on
// a real container and item.
template <typename Visit>
void ForEachItem(CDravDoc* document, Visit visit) {
  CDravItemContainer* container = document ? document->GetItemContainer() : nullptr;
  if (!container) return;
  for (COleUtlItem* item : container->GetItemList()) {
    // An item deleted by an earlier step of the walk is not visited.
    if (item && container->Contains(item)) visit(*container, item);
  }
}

// Held as a plain pointer and not owned here: setting a new head overwrites the old one without
// releasing it.
CUndoRecord* editGroupHead = nullptr;

}  // namespace

CUndoRecord* GetOleItemEditGroupHead() { return editGroupHead; }
void SetOleItemEditGroupHead(CUndoRecord* head) { editGroupHead = head; }

// Both bits must be set, so an edit copy still being edited stays, and so does an ordinary item
// that is merely marked removed.
void SweepOleItemsAtBegin(CDravDoc* document) {
  ForEachItem(document, [](CDravItemContainer&, COleUtlItem* item) {
    if (OleItemHasFlags(item, kRemovedEditCopy)) OleUtlDeleteItem(item, 1);
  });
}

// The order of the tests decides: an item that was both added and replaced loses ItemPresent.
// After a committed edit the former copy carries ItemAdded and gains ItemPresent, while its base
// carries ItemReplaced and loses it.
void SweepOleItemsAtCommit(CDravDoc* document) {
  CDravItemContainer* container = document ? document->GetItemContainer() : nullptr;
  if (!container) return;
  ForEachItem(document, [](CDravItemContainer&, COleUtlItem* item) {
    // A copy still under edit is passed over whole, even when its deletion on commit was
    // requested.
    if (OleItemHasFlags(item, ItemEditCopy)) return;
    if (OleItemHasFlags(item, ItemReplaced)) {
      OleItemClearFlags(item, ItemPresent);
    } else if (OleItemHasFlags(item, ItemAdded)) {
      OleItemSetUpdateFlags(item, ItemPresent);
    } else if (OleItemHasFlags(item, ItemRemoved)) {
      OleItemClearFlags(item, ItemPresent);
    }
    // Comes last because the item may not be touched once it is deleted.
    if (OleItemHasFlags(item, ItemDeleteOnCommit)) OleUtlDeleteItem(item, 1);
  });
  container->CollectUnusedItems(0);
}

// Use counts decide here: an added item or edit copy that nothing uses leaves the container, while
// one with a use left stays and only loses its edit links.
void SweepOleItemsAtRollback(CDravDoc* document) {
  CDravItemContainer* container = document ? document->GetItemContainer() : nullptr;
  if (!container) return;
  ForEachItem(document, [](CDravItemContainer&, COleUtlItem* item) {
    if (GetOleItemUseCount(item) == 0 &&
        (OleItemHasFlags(item, ItemAdded) || OleItemHasFlags(item, ItemEditCopy))) {
      OleUtlRemoveItem(item);
      return;
    }
    DissolveOleItemEditLinks(item);
  });
  container->CollectUnusedItems(0);
}

void DeleteSupersededOleItems(CDravDoc* document) {
  ForEachItem(document, [](CDravItemContainer&, COleUtlItem* item) {
    // The bit sits on the base of an edit, so the older item goes and its copy stays, unless that
    // copy has an edit copy of its own.
    if (OleItemHasFlags(item, ItemHasEditCopy)) {
      OleUtlDeleteItem(item, 1);
    } else {
      DissolveOleItemEditLinks(item);
    }
  });
}

namespace {

// The bit of the frame's word at 50 that marks a frame taken by an edit.
constexpr uint16_t kFrameTakenByEdit = 2;

// Dissolves the item's edit links when it leaves, also by an exception.
class DissolveOnExit {
 public:
  explicit DissolveOnExit(COleUtlItem* item) : item_(item) {}
  ~DissolveOnExit() { DissolveOleItemEditLinks(item_); }
  DissolveOnExit(const DissolveOnExit&) = delete;
  DissolveOnExit& operator=(const DissolveOnExit&) = delete;

 private:
  // Not owned; the item must outlive the guard, because the destructor still works on it.
  COleUtlItem* item_;
};

}  // namespace

int CommitOleItemEdit(COleUtlItem* item, const RECT* rect, int force) {
  CDravDoc* document = OleUtlGetDocument(item);
  if (!document || !GetItemActivePane(item)) return 0;
  // Set up only after the first check: a missing document or pane leaves the links intact, while
  // every later way out dissolves them.
  DissolveOnExit dissolve(item);
  uint8_t* record = nullptr;
  int32_t page = 0;
  int32_t index = 0;
  if (!force && !OleItemHasFlags(item, ItemServerSaved)) {
    // The copy is withdrawn before the frame is written. The result is 1 even when no rectangle
    // was given or the frame could not be read.
    EndOleItemEditCopy(item);
    if (rect && ReadOleItemFrameRecord(item, &record, &page, &index)) {
      PutFrameRects(record, *rect);
      document->ReplaceFigure(page, index, record);
    }
    return 1;
  }
  // Cleared so that a later unforced commit needs a new save by the server.
  OleItemClearFlags(item, ItemServerSaved);
  CSelectionManager* selection = document->GetSelectionManager();
  CUndoManager* undo = document->GetUndoManager();
  if (!selection || !undo || !ReadOleItemFrameRecord(item, &record, &page, &index)) return 0;
  // FindFrameRecordItem looks items up by this number, so writing it is what makes the frame show
  // this item instead of its base.
  shared::PutI32LE(record + paste_frame::kItemNumberAt, GetOleItemIndex(item));
  shared::PutU32LE(record + paste_frame::kDataBlockAt, GetOleItemDataBlock(item));
  // The bit is added to the word and the others are kept: 5 becomes 7, and 7 stays 7.
  shared::PutU16LE(record + paste_frame::kFlagsAt,
                   shared::ReadU16LE(record + paste_frame::kFlagsAt) | kFrameTakenByEdit);
  // The working slot is emptied first so that it holds just this frame when the undo group begins.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  selection->AddToWorkingSelection(static_cast<int16_t>(page), index);
  // Needs the edit link to find the base, so it must run before the guard dissolves the links.
  MarkOleItemBaseReplaced(item);
  OleItemSetUpdateFlags(item, ItemAdded);
  // Without this the commit sweep would skip the item as a copy under edit and never set
  // ItemPresent.
  OleItemClearFlags(item, ItemEditCopy);
  SetOleItemEditGroupHead(undo->BeginGroup(undo_category::kContinue, nullptr));
  // Once the group is open, a failed write and an exception both abort it, so that it is not left
  // open.
  try {
    if (!document->ReplaceFigure(page, index, record)) {
      undo->AbortGroup();
      return 0;
    }
    FitFrameToServerExtent(item, 0);
    // The record is the item's own buffer, which each read of its frame record refills, so this
    // stores what the buffer holds after the fit.
    StoreFrameRectInItem(document, record);
  } catch (...) {
    undo->AbortGroup();
    throw;
  }
  undo->EndGroup();
  return 1;
}

// ItemRemoved is cleared with the links and then set again by the request. ItemEditCopy is left
// alone, so a withdrawn edit copy has both bits that the next begin sweep looks for.
void EndOleItemEditCopy(COleUtlItem* item) {
  if (GetOleItemEditBase(item)) {
    OleItemClearFlags(item, ItemHasEditCopy | ItemRemoved);
    DissolveOleItemEditLinks(item);
  }
  OleItemSetUpdateFlags(item, ItemRemoveRequest);
}

// A record that is no paste frame, or whose number finds no item, gives null, which RemoveOleItem
// ignores.
void RemoveFrameOleItem(CDravDoc* document, const uint8_t* record, int destroy) {
  RemoveOleItem(FindFrameRecordItem(document, record), destroy);
}

void RemoveOleItem(COleUtlItem* item, int destroy) {
  if (!item) return;
  if (destroy) {
    OleUtlDeleteItem(item, 1);
    return;
  }
  // Setting this flag also closes an object: that of the edit copy when the item has one, else the
  // item's own.
  OleItemSetUpdateFlags(item, ItemRemoved);
  CDravDoc* document = OleUtlGetDocument(item);
  if (document && document->GetSelectionManager()) document->GetSelectionManager()->HideSelection();
}

// The document only decides whether anything happens; the removal itself is not told which
// document it is.
void RemoveOleItemFromContainer(CDravDoc* document, COleUtlItem* item) {
  if (!document) document = TheDravApp().GetActiveDocument();
  if (!document || !item) return;
  OleUtlRemoveItem(item);
}

COleUtlItem* DuplicateOleItem(COleUtlItem* item, CDravItemContainer* target, int mode) {
  if (!item) return nullptr;
  const int32_t frameKind = GetOleItemFrameKind(item);
  // A picture control is readied for the copy; one that does not answer
  // its private interface is not copied.
  if (frameKind == kFrameOlePicture && !ReadyPictureControl(item)) return nullptr;
  CDravItemContainer* container =
      target ? target : dynamic_cast<CDravItemContainer*>(item->GetContainer());
  // CopyItem answers 0 for success and does not hand back the copy, so it is fetched as the
  // container's most recent item before anything else can be added.
  if (!container || container->CopyItem(item, 1) != 0) return nullptr;
  COleUtlItem* copy = container->GetMostRecentItem();
  int32_t width = 0;
  int32_t height = 0;
  if (!copy || !GetOleItemExtent(item, &width, &height)) return nullptr;
  copy->Position() = item->Position();
  SetOleItemExtent(copy, width, height);
  SetOleItemFramePlaced(copy, 1);
  int32_t page = 0;
  int32_t index = 0;
  uint8_t* record = nullptr;
  // When the read fails, page and index stay 0, and the copy gets location 0, 0 and no rectangle.
  // Mode 1 does not touch the figure store.
  const bool read = mode != 1 && ReadOleItemFrameRecord(item, &record, &page, &index);
  if (mode == 1) GetOleItemFrameLocation(item, &page, &index);
  SetOleItemFrameLocation(copy, page, index);
  if (read) SetOleItemFrameRect(copy, record);
  // Charts and pictures draw what their own object shows: the copy's
  // presentation is refreshed from its object.
  if (frameKind == kFrameOleChart || frameKind == kFrameOlePicture) {
    OleUtlContainerItemCall(copy, 1, 0);
  }
  return copy;
}

void CloseAndRemoveAllOleItems(CDravDoc* document) {
  CDravItemContainer* container = document ? document->GetItemContainer() : nullptr;
  if (!container) return;
  container->CloseItemsOfView(document->GetActiveView());
  // Each marking closes an object as well, so items outside the active view are closed here too.
  for (COleUtlItem* item : container->GetItemList()) OleItemSetUpdateFlags(item, ItemRemoved);
}

void RetieFrameItemsOfPage(CDravDoc* document, int page) {
  if (!document) return;
  HFDM store = document->GetStore();
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  const int count = FdmGetFigureCount(store, &set, page);
  // The page must be selected before any figure is read, because the reads below name a figure by
  // its number alone.
  if (count < 0 || !FdmSelectPage(store, &set, page)) RaiseFigureStoreError(store);
  CDravItemContainer* container = document->GetItemContainer();
  // The kinds of all figures come in one store call, and only paste frames
  // are read; when that call fails every figure is read, so that a figure
  // that cannot be read raises the store's error as before.
  std::vector<int32_t> numbers(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) numbers[static_cast<size_t>(n)] = n;
  std::vector<uint8_t> headers(numbers.size() * FDM_FIGURE_INFO_BYTES);
  const bool kinds =
      count > 0 && FdmReadFigureHeaders(store, count, numbers.data(), headers.data());
  // With one item number in figures 7 and 3, figure 7 is stored first and then overwritten by 3.
  for (int n = count - 1; n >= 0; --n) {
    if (kinds) {
      const int kind = headers[static_cast<size_t>(n) * FDM_FIGURE_INFO_BYTES + kHeaderKindAt];
      if (kind != static_cast<int>(shared::FigureKind::PasteFrame) &&
          kind != static_cast<int>(shared::FigureKind::OleFrame)) {
        continue;
      }
    }
    paste_frame::Record record{};
    if (!FdmReadFigure(store, n, record.data(), paste_frame::kRecordSize, FDM_PART_HEAD)) {
      RaiseFigureStoreError(store);
    }
    // Tested after the read, so a figure that cannot be read raises its error even when there is
    // no container.
    if (!container || !IsPasteFrameRecord(record.data())) continue;
    COleUtlItem* item =
        container->FindItemByIndex(shared::ReadI32LE(record.data() + paste_frame::kItemNumberAt));
    // A number without an item gives null, which is ignored; otherwise the location also reaches
    // the item's edit copies.
    SetOleItemFrameLocation(item, page, n);
  }
}

void RetieAllFrameItems(CDravDoc* document) {
  if (!document) return;
  HFDM store = document->GetStore();
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  int slots = 0;
  int reserved = 0;
  if (!FdmGetPageCount(store, &set, &slots, &reserved)) RaiseFigureStoreError(store);
  // Page slots count from 1, figures from 0. An item with frames on pages 5 and 2 ends up tied to
  // page 2.
  for (int page = slots; page >= 1; --page) RetieFrameItemsOfPage(document, page);
}
