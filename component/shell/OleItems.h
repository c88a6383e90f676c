// The OLE items of a document, as the component steers them: the kind of
// an item (from the library's class type word and OLE item type), the block
// of component fields every item class carries (OleItemFrameInfo), the flag
// word through which edits, undo and saving decide an item's life, the
// edit-copy links, the extents and the tie between an item and its paste
// frame (a figure of kind 13 or 14 whose record carries the item number).
//
// Every operation first computes the item's kind and does nothing for kind
// 0 (an item that is none of the component's), answering 0, -1 or null as
// its comment says; a null item is no error either.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/FrameOleItems.h"
#include "bwmisc32/MiscBlock.h"
#include "bwoleutl/OleUtlItem.h"
#include "com/OleControl.h"

class CDravDoc;

// OleItemKind.
inline constexpr int32_t OleItemKindNone = 0;
inline constexpr int32_t OleItemKindStatic = 1;
inline constexpr int32_t OleItemKindKX = 2;
inline constexpr int32_t OleItemKindLink = 16;
inline constexpr int32_t OleItemKindEmbed = 256;
inline constexpr int32_t OleItemKindControl = 4096;

// OleItemFlags.
inline constexpr uint32_t ItemPresent = 1;
inline constexpr uint32_t ItemAdded = 2;
inline constexpr uint32_t ItemRemoved = 4;
inline constexpr uint32_t ItemDeleteOnCommit = 8;
inline constexpr uint32_t ItemEditCopy = 16;
inline constexpr uint32_t ItemHasEditCopy = 32;
inline constexpr uint32_t ItemLoaded = 64;
inline constexpr uint32_t ItemReplaced = 128;
inline constexpr uint32_t ItemServerSaved = 256;
inline constexpr uint32_t ItemInPlaceActive = 1024;
inline constexpr uint32_t ItemUpdating = 0xF0000000u;
// The request that marks an item removed without closing its object.
inline constexpr uint32_t ItemRemoveRequest = 512;

// The extent of a new item and of an unreported one (HIMETRIC).
inline constexpr int32_t kDefaultOleItemExtent = 3000;

// Paste-frame record fields.
namespace paste_frame {
inline constexpr int kRecordSize = 92;
inline constexpr int kLengthAt = 4;
inline constexpr int kLength16At = 8;
inline constexpr int kRectAt = 14;
inline constexpr int kBoundsAt = 30;
inline constexpr int kZoomBaseAt = 46;
inline constexpr int kZoomBase2At = 48;
inline constexpr int kFlagsAt = 50;
inline constexpr int kStateAt = 52;
inline constexpr int kDataBlockAt = 56;
inline constexpr int kShowAt = 76;
inline constexpr int kItemNumberAt = 84;
// Read with all parts.
inline constexpr int kReadParts = 15;
using Record = std::array<uint8_t, kRecordSize>;
}  // namespace paste_frame

// The component's fields of an item, after its library base.
struct OleItemFrameInfo {
  CDravDoc* document = nullptr;
  RECT frameRect{};
  int32_t extentWidth = kDefaultOleItemExtent;
  int32_t extentHeight = kDefaultOleItemExtent;
  int32_t frameKind = kFrameWithoutItem;
  int32_t loaded = 0;
  int32_t saveMark = 0;
  int32_t framePage = 0;
  int32_t frameIndex = 0;
  // The item's copy of its frame record, read by ReadOleItemFrameRecord.
  paste_frame::Record frameRecord{};
  int32_t useCount = 0;
  uint32_t flags = 0;
  COleUtlItem* editCopy = nullptr;
  COleUtlItem* editBase = nullptr;
  MISCBLOCK dataBlock = 0;
  int32_t placed = 0;
  // Control items: 0 leaves the frame alone, 1 resizes it, 2 fits it to
  // the picture's aspect ratio.
  int32_t resizeMode = 1;
};

// The component's side of an item class: its fields.
class CDravOleItemFields {
 public:
  OleItemFrameInfo& FrameInfo() { return info_; }
  const OleItemFrameInfo& FrameInfo() const { return info_; }

 protected:
  CDravOleItemFields() = default;
  ~CDravOleItemFields() = default;

 private:
  OleItemFrameInfo info_;
};

// Kinds 13 and 14 whose length word reaches the item number at 84: a
// shorter kind-14 record, which the store keeps from 46 bytes, has no item.
bool IsPasteFrameRecord(const uint8_t* record);
// The frame rectangle (bytes 14-29) of a paste-frame record, and the
// rectangle written into both rectangles (14-29 and 30-45).
RECT ReadFrameRect(const uint8_t* record);
void PutFrameRects(uint8_t* record, const RECT& rect);
// value + 0.5, truncated toward zero: the rounding of scaled sizes.
int32_t RoundHalfUp(double value);

// The item's component fields; null for kind 0 and no item.
OleItemFrameInfo* GetOleItemFrameInfo(COleUtlItem* item);

int32_t GetOleItemKind(const COleUtlItem* item);
// 1, 2 or 3; 0 otherwise.
int GetOleItemType(const COleUtlItem* item);
int GetOleItemExtent(COleUtlItem* item, int32_t* width, int32_t* height);
// A non-zero request replaces the stored value; a zero one keeps it unless
// that is 0, which becomes the default extent.
void SetOleItemExtent(COleUtlItem* item, int32_t width, int32_t height);
void GetOleItemFrameLocation(COleUtlItem* item, int32_t* page, int32_t* index);
// Stores the location in the item and every edit copy down its chain.
void SetOleItemFrameLocation(COleUtlItem* item, int32_t page, int32_t index);
// -1 for kind 0.
int32_t GetOleItemFramePage(COleUtlItem* item);
void SetOleItemFramePage(COleUtlItem* item, int32_t page);
void SetOleItemFrameRect(COleUtlItem* item, const uint8_t* record);
void RestoreFrameRectFromItem(CDravDoc* document, uint8_t* record);
void StoreFrameRectInItem(CDravDoc* document, const uint8_t* record);
// Reads the item's frame record into the item's copy; 1 when read.
int ReadOleItemFrameRecord(COleUtlItem* item, uint8_t** record, int32_t* page, int32_t* index);
int GetOleItemFrameRect(COleUtlItem* item, RECT* rect);
// The item a paste-frame record names; none for other records. A null
// document means the component's active document.
COleUtlItem* FindFrameRecordItem(CDravDoc* document, const uint8_t* record);
int32_t GetFrameRecordFrameKind(CDravDoc* document, const uint8_t* record);
int32_t GetOleItemIndex(const COleUtlItem* item);
int32_t GetOleItemSecondNumber(const COleUtlItem* item);
int32_t GetOleItemFrameKind(const COleUtlItem* item);
int32_t FrameKindFromCode(int32_t code);
int32_t FrameCodeFromKind(int32_t kind);

void OleItemSetUpdateFlags(COleUtlItem* item, uint32_t request);
void OleItemClearFlags(COleUtlItem* item, uint32_t bits);
int OleItemHasFlags(COleUtlItem* item, uint32_t bits);
int SetFrameRecordItemFlags(CDravDoc* document, const uint8_t* record, uint32_t bits);
int SetFrameFigureItemFlags(CDravDoc* document, int page, int index, uint32_t bits);

void AddOleItemUse(COleUtlItem* item);
void ReleaseOleItemUse(COleUtlItem* item);
int32_t GetOleItemUseCount(COleUtlItem* item);

COleUtlItem* CreateOleItemEditCopy(COleUtlItem* item, int mode);
COleUtlItem* GetOleItemEditCopy(COleUtlItem* item, int self);
COleUtlItem* GetOleItemEditBase(COleUtlItem* item);
void DiscardOleItemEditCopy(COleUtlItem* item);
void DissolveOleItemEditLinks(COleUtlItem* item);
void MarkOleItemBaseReplaced(COleUtlItem* item);

MISCBLOCK GetOleItemDataBlock(COleUtlItem* item);
void SetOleItemSaveMark(COleUtlItem* item, int32_t mark);
void SetOleItemFramePlaced(COleUtlItem* item, int32_t placed);
void SetOleItemProgIDText(COleUtlItem* item, const std::u16string& text);
// Client items whose type is not static; empty otherwise.
std::u16string GetOleItemProgID(const COleUtlItem* item);
// The OLE object of a linked, embedded or control item as IOleObject, with
// a reference for the caller; null for other items and items without one.
IOleObject* GetOleItemObject(const COleUtlItem* item);
// The class of client items whose type is not static; 16 zero bytes
// otherwise.
void GetOleItemClassID(CLSID* clsid, const COleUtlItem* item);
int32_t GetOleItemFreshMark(const COleUtlItem* item);
void SetOleItemFreshMark(COleUtlItem* item, int32_t mark);
int IsOleItemShownAsIcon(const COleUtlItem* item);
int IsOleItemInPlaceActive(const COleUtlItem* item);
int IsOleItemUIActive(const COleUtlItem* item);
int OleItemNeedsFrameFit(const COleUtlItem* item);

// The document of an item's container; null when detached.
CDravDoc* OleUtlGetDocument(const COleUtlItem* item);
