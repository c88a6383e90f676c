/*
 * Ties OLE items to the paste frames that show them, in both directions: an item stores its
 * frame's page and index, and a frame record stores its item's number. The accessors of frame data
 * go through GetOleItemFrameInfo, whose null result turns them into a no-op or a default value.
 * The same data holds the flag bits that the undo sweeps act on and the links between an item and
 * its edit copy. CreateOleItemEditCopy sets those links, and whatever must reach the other item
 * through them has to run before they are dissolved.
 */
#include "shell/OleItems.h"

#include <algorithm>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "view/errors/LibraryErrors.h"
#include "shell/OleItemUndo.h"
#include "geometry/PlaneMasks.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

// A frame code the table does not name.
constexpr int32_t kFrameCodeOther = 21;

struct FrameCode {
  int32_t kind;
  int32_t code;
};
// Searched in both directions, so a kind added here is known to FrameKindFromCode and
// FrameCodeFromKind alike. The codes run from 19 to 27 and leave out 21, which stands for every
// kind not listed.
constexpr FrameCode kFrameCodes[] = {
    {kFrameOleComma, 19},        {kFrameOleItemType16, 20}, {kFrameOlePicture, 22},
    {kFrameOleItemType1Or2, 23}, {kFrameOleChart, 24},      {kFrameOleMovie, 25},
    {kFrameOleMarquee, 26},      {kFrameOleAngle, 27},
};

struct ControlKind {
  const char16_t* progId;
  int32_t kind;
};
// The whole text is compared, version suffix included: "BW.Chart.2" would not match and would
// count as another OLE frame.
constexpr ControlKind kControlKinds[] = {
    {u"BW.Chart.1", kFrameOleChart},
    {u"BW.PictureCtrl.1", kFrameOlePicture},
    {u"BW.MovieCtrl.1", kFrameOleMovie},
    {u"BW.ImitateMarqueeCtrl.1", kFrameOleMarquee},
};

// Linked, embedded and control items carry edit-copy links.
bool HasEditLinks(int32_t kind) {
  // For the other kinds the link fields are not followed, even if they were set.
  return kind == OleItemKindLink || kind == OleItemKindEmbed || kind == OleItemKindControl;
}

}  // namespace

// The rectangle is four little-endian 32-bit values in the order left, top, right, bottom, 16
// bytes in all.
RECT ReadFrameRect(const uint8_t* record) {
  const uint8_t* at = record + paste_frame::kRectAt;
  return RECT{shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
              shared::ReadI32LE(at + 12)};
}

// The rectangle and the bounds get the same values in one call, so that the two cannot drift
// apart.
void PutFrameRects(uint8_t* record, const RECT& rect) {
  for (int at : {paste_frame::kRectAt, paste_frame::kBoundsAt}) {
    shared::PutI32LE(record + at, rect.left);
    shared::PutI32LE(record + at + 4, rect.top);
    shared::PutI32LE(record + at + 8, rect.right);
    shared::PutI32LE(record + at + 12, rect.bottom);
  }
}

// Saturates: a value beyond the 32-bit range keeps its sign's limit.
int32_t RoundHalfUp(double value) {
  // The cast cuts off the fraction: 2.5 becomes 3.0 and gives 3, 2.4 becomes 2.9 and gives 2. The
  // clamp has to come before the cast, because converting a double outside the int32_t range is
  // undefined.
  return static_cast<int32_t>(std::clamp(value + 0.5, double{INT32_MIN}, double{INT32_MAX}));
}

// The length asked for ends just behind the item number, so callers may read that field once this
// passes.
bool IsPasteFrameRecord(const uint8_t* record) {
  return figures::PasteFrameReaches(record, paste_frame::kItemNumberAt + sizeof(int32_t));
}

// Null for a null item, for one of no known kind and for one without the frame fields. The data
// belongs to the item, so the pointer must not be kept beyond the item's life.
OleItemFrameInfo* GetOleItemFrameInfo(COleUtlItem* item) {
  if (!item || GetOleItemKind(item) == OleItemKindNone) return nullptr;
  auto* fields = dynamic_cast<CDravOleItemFields*>(item);
  return fields ? &fields->FrameInfo() : nullptr;
}

// The item must not be null. Documents and objects are told apart by their OLE type, while for
// controls, static items and KX the class word alone decides.
int32_t GetOleItemKind(const COleUtlItem* item) {
  switch (item->GetClassTypeWord()) {
    case kOleUtlTypeWordDocument:
    case kOleUtlTypeWordObject:
      switch (item->GetOleType()) {
        case kOleUtlTypeLink:
          return OleItemKindLink;
        case kOleUtlTypeEmbed:
          return OleItemKindEmbed;
        case kOleUtlTypeStatic:
          return OleItemKindStatic;
        default:
          return OleItemKindNone;
      }
    case kOleUtlTypeWordControl:
      return OleItemKindControl;
    case kOleUtlTypeWordStatic:
      return OleItemKindStatic;
    case kOleUtlTypeWordKX:
      return OleItemKindKX;
    default:
      return OleItemKindNone;
  }
}

// Any type outside the range from link to static is reported as 0, the same as for a null item.
int GetOleItemType(const COleUtlItem* item) {
  if (!item) return 0;
  const int type = item->GetOleType();
  return type >= kOleUtlTypeLink && type <= kOleUtlTypeStatic ? type : 0;
}

// Either output may be null. On a result of 0 neither is written, so callers set their start
// values first.
int GetOleItemExtent(COleUtlItem* item, int32_t* width, int32_t* height) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info) return 0;
  if (width) *width = info->extentWidth;
  if (height) *height = info->extentHeight;
  return 1;
}

void SetOleItemExtent(COleUtlItem* item, int32_t width, int32_t height) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info) return;
  // A request of 0 means no change: with 500 stored, 300 gives 300 and 0 leaves 500. Only when
  // nothing was stored either does the default step in, and width and height are settled
  // separately.
  auto keep = [](int32_t& stored, int32_t requested) {
    if (requested != 0) {
      stored = requested;
    } else if (stored == 0) {
      stored = kDefaultOleItemExtent;
    }
  };
  keep(info->extentWidth, width);
  keep(info->extentHeight, height);
}

// Writes nothing on failure, so the caller's start values remain as the location.
void GetOleItemFrameLocation(COleUtlItem* item, int32_t* page, int32_t* index) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info || !page || !index) return;
  *page = info->framePage;
  *index = info->frameIndex;
}

// An edit copy stands for the same frame as its base, so the location is handed down the chain of
// copies. Bases above the item are not updated.
void SetOleItemFrameLocation(COleUtlItem* item, int32_t page, int32_t index) {
  // The chain ends at an item without an edit copy; a chain that came back
  // to an item already visited would end there too.
  for (int guard = 0; item && guard < 64; ++guard) {
    OleItemFrameInfo* info = GetOleItemFrameInfo(item);
    if (!info) return;
    info->framePage = page;
    info->frameIndex = index;
    // Kinds without edit links stop after the item itself.
    if (!HasEditLinks(GetOleItemKind(item))) return;
    item = info->editCopy;
  }
}

int32_t GetOleItemFramePage(COleUtlItem* item) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  return info ? info->framePage : -1;
}

// Changes this item alone; unlike SetOleItemFrameLocation it does not pass the page on to edit
// copies.
void SetOleItemFramePage(COleUtlItem* item, int32_t page) {
  if (OleItemFrameInfo* info = GetOleItemFrameInfo(item)) info->framePage = page;
}

// Stores the record's rectangle, rescaled while an edit copy is open by the item's server extent
// over the copy's. Left and top stay fixed, and only right and bottom move.
void SetOleItemFrameRect(COleUtlItem* item, const uint8_t* record) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info || !record) return;
  RECT rect = ReadFrameRect(record);
  COleUtlItem* copy = info->editCopy;
  if (copy && copy->GetState() == kOleUtlStateOpen) {
    int32_t width = 0;
    int32_t height = 0;
    int32_t copyWidth = 0;
    int32_t copyHeight = 0;
    item->GetServerExtent(&width, &height);
    copy->GetServerExtent(&copyWidth, &copyHeight);
    // A copy whose server reported no size keeps the frame's size.
    if (copyWidth != 0) {
      // A frame 1000 wide with server widths of 200 for the item and 400 for the copy gives 1000 *
      // 200 / 400 = 500. The cast to double comes first so that the product cannot overflow 32
      // bits.
      rect.right = rect.left + RoundHalfUp(double(rect.right - rect.left) * width / copyWidth);
    }
    if (copyHeight != 0) {
      rect.bottom = rect.top + RoundHalfUp(double(rect.bottom - rect.top) * height / copyHeight);
    }
  }
  info->frameRect = rect;
}

// The reverse of StoreFrameRectInItem: the stored rectangle goes back into the record. Without a
// matching item the record stays as it is.
void RestoreFrameRectFromItem(CDravDoc* document, uint8_t* record) {
  if (!record) return;
  OleItemFrameInfo* info = GetOleItemFrameInfo(FindFrameRecordItem(document, record));
  if (!info) return;
  PutFrameRects(record, info->frameRect);
}

void StoreFrameRectInItem(CDravDoc* document, const uint8_t* record) {
  if (!record || !IsPasteFrameRecord(record)) return;
  SetOleItemFrameRect(FindFrameRecordItem(document, record), record);
}

// Reads the figure at the stored location into a buffer inside the item. The returned record is
// therefore overwritten by the next read for the same item and must not be freed. On 0 no output
// is written, and each output may be null.
int ReadOleItemFrameRecord(COleUtlItem* item, uint8_t** record, int32_t* page, int32_t* index) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info || !info->document) return 0;
  if (!info->document->ReadFigure(info->framePage, info->frameIndex, info->frameRecord.data(),
                                  paste_frame::kRecordSize, paste_frame::kReadParts)) {
    return 0;
  }
  if (record) *record = info->frameRecord.data();
  if (page) *page = info->framePage;
  if (index) *index = info->frameIndex;
  return 1;
}

int GetOleItemFrameRect(COleUtlItem* item, RECT* rect) {
  uint8_t* record = nullptr;
  if (!rect || !ReadOleItemFrameRecord(item, &record, nullptr, nullptr)) return 0;
  *rect = ReadFrameRect(record);
  return 1;
}

// Item numbers are looked up per document, so a null document makes the answer depend on which
// document is active.
COleUtlItem* FindFrameRecordItem(CDravDoc* document, const uint8_t* record) {
  if (!record || !IsPasteFrameRecord(record)) return nullptr;
  if (!document) document = TheDravApp().GetActiveDocument();
  if (!document || !document->GetItemContainer()) return nullptr;
  return document->GetItemContainer()->FindItemByIndex(
      shared::ReadI32LE(record + paste_frame::kItemNumberAt));
}

int32_t GetFrameRecordFrameKind(CDravDoc* document, const uint8_t* record) {
  return GetOleItemFrameKind(FindFrameRecordItem(document, record));
}

// The number that frame records store for the item; -1 also stands for an item of no known kind.
int32_t GetOleItemIndex(const COleUtlItem* item) {
  return item && GetOleItemKind(item) != OleItemKindNone ? item->GetItemNumber() : -1;
}

int32_t GetOleItemSecondNumber(const COleUtlItem* item) {
  return item && GetOleItemKind(item) != OleItemKindNone ? item->GetSecondNumber() : -1;
}

// Embedded items have no case of their own and end as another OLE frame, as do items of no known
// kind.
int32_t GetOleItemFrameKind(const COleUtlItem* item) {
  if (!item) return kFrameWithoutItem;
  switch (GetOleItemKind(item)) {
    case OleItemKindStatic:
    case OleItemKindKX:
      return kFrameOleItemType1Or2;
    case OleItemKindLink:
      return kFrameOleItemType16;
    case OleItemKindControl: {
      const std::u16string progId = GetOleItemProgID(item);
      for (const ControlKind& control : kControlKinds) {
        if (progId == control.progId) return control.kind;
      }
      return kFrameOleOther;
    }
    default:
      return kFrameOleOther;
  }
}

// Accepts a code or a kind, so a value that was already converted passes through unchanged.
int32_t FrameKindFromCode(int32_t code) {
  for (const FrameCode& entry : kFrameCodes) {
    if (code == entry.code || code == entry.kind) return entry.kind;
  }
  return kFrameOleOther;
}

int32_t FrameCodeFromKind(int32_t kind) {
  for (const FrameCode& entry : kFrameCodes) {
    if (kind == entry.kind) return entry.code;
  }
  return kFrameCodeOther;
}

namespace {

// Closes the item's object with ItemUpdating set, so that the item's
// reactions to the close know it was asked for; the bits are cleared again
// also when the close throws.
void CloseWhileUpdating(COleUtlItem* item, OleItemFrameInfo& info) {
  // The info is used again after the close, so closing must not destroy the item.
  info.flags |= ItemUpdating;
  try {
    item->Close(1);
  } catch (...) {
    info.flags &= ~ItemUpdating;
    throw;
  }
  info.flags &= ~ItemUpdating;
}

}  // namespace

// Adding and removing cancel each other, so the commit sweep acts on the later of two separate
// requests. A request to remove or to delete on commit also closes an object here and now, so this
// call can throw.
void OleItemSetUpdateFlags(COleUtlItem* item, uint32_t request) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info) return;
  // Compared as a whole value: ItemRemoveRequest combined with other bits would not be converted.
  const uint32_t converted = request == ItemRemoveRequest ? ItemRemoved : request;
  if (converted & ItemAdded) info->flags &= ~ItemRemoved;
  if (converted & ItemRemoved) info->flags &= ~ItemAdded;
  info->flags |= converted;
  // Tests the request and not the converted bits, which is how ItemRemoveRequest marks an item
  // removed yet leaves its object open.
  if (!(request & (ItemRemoved | ItemDeleteOnCommit))) return;
  if (COleUtlItem* copy = info->editCopy) {
    // With an edit copy, the request is passed down to the copy, and the copy is closed instead of
    // this item's own object.
    OleItemSetUpdateFlags(copy, request | ItemUpdating);
    OleItemFrameInfo* copyInfo = GetOleItemFrameInfo(copy);
    try {
      copy->Close(1);
    } catch (...) {
      if (copyInfo) copyInfo->flags &= ~ItemUpdating;
      throw;
    }
    if (copyInfo) copyInfo->flags &= ~ItemUpdating;
    // Only after the close, since the copy is reached through the link; if the close throws, the
    // links stay.
    DissolveOleItemEditLinks(item);
    return;
  }
  CloseWhileUpdating(item, *info);
}

// Only drops the bits: nothing is closed or reopened, and ItemAdded does not come back when
// ItemRemoved is cleared.
void OleItemClearFlags(COleUtlItem* item, uint32_t bits) {
  if (OleItemFrameInfo* info = GetOleItemFrameInfo(item)) info->flags &= ~bits;
}

// All the given bits must be set, not just one of them; an item without frame info has none.
int OleItemHasFlags(COleUtlItem* item, uint32_t bits) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  return info && (info->flags & bits) == bits ? 1 : 0;
}

// A record that is no paste frame counts as done and gives 1. The result is 0 only when a paste
// frame's number finds no item.
int SetFrameRecordItemFlags(CDravDoc* document, const uint8_t* record, uint32_t bits) {
  if (!record || !IsPasteFrameRecord(record)) return 1;
  COleUtlItem* item = FindFrameRecordItem(document, record);
  if (!item) return 0;
  OleItemSetUpdateFlags(item, bits);
  return 1;
}

int SetFrameFigureItemFlags(CDravDoc* document, int page, int index, uint32_t bits) {
  if (!document) return 0;
  const FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  paste_frame::Record record{};
  // The page is selected first because the read takes only the figure's number; if the selection
  // fails, the read is not tried.
  if (!FdmSelectPage(document->GetStore(), &set, page) ||
      !FdmReadFigure(document->GetStore(), index, record.data(), paste_frame::kRecordSize,
                     FDM_PART_HEAD)) {
    RaiseFigureStoreError(document->GetStore());
  }
  return SetFrameRecordItemFlags(document, record.data(), bits);
}

void AddOleItemUse(COleUtlItem* item) {
  if (OleItemFrameInfo* info = GetOleItemFrameInfo(item)) ++info->useCount;
}

// The count is not held at zero, and the rollback sweep tests for exactly 0, so each release must
// match an earlier AddOleItemUse.
void ReleaseOleItemUse(COleUtlItem* item) {
  if (OleItemFrameInfo* info = GetOleItemFrameInfo(item)) --info->useCount;
}

int32_t GetOleItemUseCount(COleUtlItem* item) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  return info ? info->useCount : 0;
}

// Mode 1 returns pictures, static items, movies and marquees themselves, so a caller must compare
// the result with the item before treating it as a separate copy. In the other cases the duplicate
// takes its location and rectangle from the frame record.
COleUtlItem* CreateOleItemEditCopy(COleUtlItem* item, int mode) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info) return nullptr;
  const int32_t kind = GetOleItemFrameKind(item);
  if (mode == 1 && (kind == kFrameOlePicture || kind == kFrameOleItemType1Or2 ||
                    kind == kFrameOleMovie || kind == kFrameOleMarquee)) {
    return item;
  }
  COleUtlItem* copy = DuplicateOleItem(item, nullptr, 0);
  OleItemFrameInfo* copyInfo = GetOleItemFrameInfo(copy);
  // Leaves before any flag is set, so a failed duplication does not mark the item as having a
  // copy.
  if (!copyInfo) return nullptr;
  info->flags |= ItemHasEditCopy;
  copyInfo->flags |= ItemEditCopy;
  if (auto* client = dynamic_cast<COleUtlClientItem*>(copy)) client->SetClosedMark(0);
  // Other kinds get the flags but no links, so GetOleItemEditCopy will not find their copy.
  if (HasEditLinks(GetOleItemKind(item))) {
    info->editCopy = copy;
    copyInfo->editBase = item;
  }
  return copy;
}

// With self set, an item without an edit copy stands in for it, so null then means only that the
// item has no frame info.
COleUtlItem* GetOleItemEditCopy(COleUtlItem* item, int self) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info) return nullptr;
  COleUtlItem* copy = HasEditLinks(GetOleItemKind(item)) ? info->editCopy : nullptr;
  return copy || !self ? copy : item;
}

COleUtlItem* GetOleItemEditBase(COleUtlItem* item) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  return info && HasEditLinks(GetOleItemKind(item)) ? info->editBase : nullptr;
}

// Undoes the start of an edit: the base loses its marks, and the links on both sides are cleared
// before the copy is deleted, so neither item points at the other any more.
void DiscardOleItemEditCopy(COleUtlItem* item) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info) return;
  info->flags &= ~(ItemHasEditCopy | ItemRemoved);
  COleUtlItem* copy = info->editCopy;
  info->editCopy = nullptr;
  // An item linked to itself must not be deleted here.
  if (!copy || copy == item) return;
  if (OleItemFrameInfo* copyInfo = GetOleItemFrameInfo(copy)) copyInfo->editBase = nullptr;
  OleUtlDeleteItem(copy, 1);
}

// Clears the whole chain from any member. For A with copy B and B with copy C, starting at B
// clears B, then C, then moves up to A. Both loops stop after 64 steps, so links that form a ring
// cannot hang it.
void DissolveOleItemEditLinks(COleUtlItem* item) {
  for (int guard = 0; item && guard < 64; ++guard) {
    OleItemFrameInfo* info = GetOleItemFrameInfo(item);
    if (!info || !HasEditLinks(GetOleItemKind(item))) return;
    COleUtlItem* copy = info->editCopy;
    COleUtlItem* base = info->editBase;
    info->editCopy = nullptr;
    info->editBase = nullptr;
    // Down the copies first; their bases are already unlinked.
    for (int down = 0; copy && down < 64; ++down) {
      OleItemFrameInfo* copyInfo = GetOleItemFrameInfo(copy);
      if (!copyInfo || !HasEditLinks(GetOleItemKind(copy))) break;
      COleUtlItem* next = copyInfo->editCopy;
      copyInfo->editCopy = nullptr;
      copyInfo->editBase = nullptr;
      copy = next;
    }
    item = base;
  }
}

// Finds the base through the edit link, so it has no effect once the links are dissolved.
void MarkOleItemBaseReplaced(COleUtlItem* item) {
  if (OleItemFrameInfo* base = GetOleItemFrameInfo(GetOleItemEditBase(item))) {
    base->flags |= ItemReplaced;
  }
}

// The block is created on first request and kept, so later calls return the same one. A creation
// that gave 0 is tried again on the next call.
MISCBLOCK GetOleItemDataBlock(COleUtlItem* item) {
  OleItemFrameInfo* info = GetOleItemFrameInfo(item);
  if (!info) return 0;
  if (!info->dataBlock) info->dataBlock = MiscBlockCreate(0, 1);
  return info->dataBlock;
}

void SetOleItemSaveMark(COleUtlItem* item, int32_t mark) {
  if (OleItemFrameInfo* info = GetOleItemFrameInfo(item)) info->saveMark = mark;
}

void SetOleItemFramePlaced(COleUtlItem* item, int32_t placed) {
  if (OleItemFrameInfo* info = GetOleItemFrameInfo(item)) info->placed = placed;
}

void SetOleItemProgIDText(COleUtlItem* item, const std::u16string& text) {
  if (!item || !HasEditLinks(GetOleItemKind(item))) return;
  if (auto* client = dynamic_cast<COleUtlClientItem*>(item)) client->SetProgIDText(text);
}

// Empty for static items and for those that are not client items, so such a control matches no
// entry of kControlKinds.
std::u16string GetOleItemProgID(const COleUtlItem* item) {
  const auto* client = dynamic_cast<const COleUtlClientItem*>(item);
  if (!client || GetOleItemType(item) == kOleUtlTypeStatic) return {};
  return client->GetProgIDText();
}

// The item must not be null, as its kind is read unchecked. The object comes from QueryInterface
// with a reference of its own, which the caller has to release.
IOleObject* GetOleItemObject(const COleUtlItem* item) {
  const int32_t kind = GetOleItemKind(item);
  if (kind != OleItemKindLink && kind != OleItemKindEmbed && kind != OleItemKindControl) {
    return nullptr;
  }
  const auto* client = dynamic_cast<const COleUtlClientItem*>(item);
  IOleObject* object = nullptr;
  if (!client || !client->GetObject() ||
      FAILED(
          client->GetObject()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)))) {
    return nullptr;
  }
  return object;
}

// Writes a zero CLSID for static items and those that are not client items, so the output is set
// whenever the pointer is not null.
void GetOleItemClassID(CLSID* clsid, const COleUtlItem* item) {
  if (!clsid) return;
  const auto* client = dynamic_cast<const COleUtlClientItem*>(item);
  *clsid =
      client && GetOleItemType(item) != kOleUtlTypeStatic ? OleUtlGetItemClsid(client) : CLSID{};
}

int32_t GetOleItemFreshMark(const COleUtlItem* item) {
  const auto* client = dynamic_cast<const COleUtlClientItem*>(item);
  return client ? client->GetFreshMark() : 0;
}

void SetOleItemFreshMark(COleUtlItem* item, int32_t mark) {
  if (auto* client = dynamic_cast<COleUtlClientItem*>(item)) client->SetFreshMark(mark);
}

int IsOleItemShownAsIcon(const COleUtlItem* item) {
  return item && item->GetDrawAspect() == kOleUtlAspectIcon ? 1 : 0;
}

// UI active counts as in-place active too; IsOleItemUIActive tells the two apart.
int IsOleItemInPlaceActive(const COleUtlItem* item) {
  return item && (item->GetState() == kOleUtlStateInPlaceActive ||
                  item->GetState() == kOleUtlStateUIActive)
             ? 1
             : 0;
}

int IsOleItemUIActive(const COleUtlItem* item) {
  return item && item->GetState() == kOleUtlStateUIActive ? 1 : 0;
}

// The item must not be null. Controls are never fitted, and a fresh embedded item is, without
// asking its extent. For the rest, a server extent of 0 in either direction asks for the fit.
int OleItemNeedsFrameFit(const COleUtlItem* item) {
  const int32_t kind = GetOleItemKind(item);
  if (kind == OleItemKindControl) return 0;
  if (kind == OleItemKindEmbed && GetOleItemFreshMark(item)) return 1;
  int32_t width = 0;
  int32_t height = 0;
  item->GetServerExtent(&width, &height);
  return width == 0 || height == 0 ? 1 : 0;
}

// Goes from the item through its container to the document; null when either is missing or the
// document is of another class.
CDravDoc* OleUtlGetDocument(const COleUtlItem* item) {
  if (!item || !item->GetContainer()) return nullptr;
  return dynamic_cast<CDravDoc*>(item->GetContainer()->GetDocument());
}
