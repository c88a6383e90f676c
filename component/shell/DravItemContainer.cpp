/*
 * Creates, loads, copies, finds, closes and deletes a document's OLE items. A creating call leaves
 * its item as the container's most recent item, from where the insertion functions fetch it, mark
 * it ItemAdded and give it its server's extent. Loading marks items ItemLoaded instead, and
 * PromoteLoadedItems later turns that into ItemPresent. CollectUnusedItems deletes what is neither
 * used, present nor an edit copy. Beside the library's item list stands viewItems_, the view's
 * pointers to items, which the active-item calls search.
 */
#include "shell/DravItemContainer.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravOleItems.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "shell/OleItemActivation.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItemIcons.h"
#include "shell/OleItemStorage.h"
#include "shell/OleItemTransfer.h"
#include "shell/OleItemUndo.h"
#include "shell/OleItems.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "bwoleutl/OleUtlItemFromData.h"
#include "com/ComApi.h"
#include "com/OleControl.h"
#include "zidu/OleDataObject.h"

namespace {

// The characters of a ProgID that name a document class.
constexpr size_t kOwnClassPrefixLength = 13;
constexpr const char16_t* kOwnDocumentProgIDs[] = {u"DRAVIK.Document.9", u"DRAV.Document.3"};
// Verbs of the show flag.
constexpr LONG kVerbHide = -3;
constexpr LONG kVerbShow = -1;

// The flags an item keeps through the clean-up.
constexpr uint32_t kLastingFlags = ItemPresent | ItemEditCopy | ItemServerSaved | ItemInPlaceActive;

}  // namespace

// Only the first 13 characters count, and case matters. The two own names are thus compared as
// "DRAVIK.Docume" and "DRAV.Document", so "DRAV.Document.7" matches whatever its version, while a
// shorter name such as "DRAV" does not.
bool IsOwnDocumentProgID(const char16_t* progId) {
  if (!progId) return false;
  const std::u16string_view name(progId);
  return std::ranges::any_of(kOwnDocumentProgIDs, [&](const char16_t* own) {
    return name.substr(0, kOwnClassPrefixLength) ==
           std::u16string_view(own).substr(0, kOwnClassPrefixLength);
  });
}

CDravItemContainer::CDravItemContainer(CDravDoc* document) : COleUtlItemContainer(document) {}

int CDravItemContainer::DeactivateActiveItem() {
  IDravItem* active = GetActiveItem();
  if (!active) return 0;
  active->Deactivate();
  return 1;
}

int CDravItemContainer::RepositionActiveItem() {
  IDravItem* active = GetActiveItem();
  if (!active) return 0;
  active->Reposition();
  return 1;
}

// Shows item and hides the others that the predicate picks. When it returns false the item has
// been deleted, so the caller must drop its pointer and return null.
template <typename Hidden>
bool CDravItemContainer::ShowOnly(COleUtlItem* item, Hidden hidden) {
  CEditPane* pane = GetItemActivePane(item);
  if (!pane) {
    // A failed insertion keeps no item the next commit would make present.
    OleUtlDeleteItem(item, 1);
    return false;
  }
  // The new item can satisfy the predicate itself, so it is left out by pointer.
  for (COleUtlItem* other : GetItemList()) {
    if (other != item && hidden(other)) OleUtlDoVerb(other, kVerbHide, pane->GetSafeHwnd());
  }
  OleUtlDoVerb(item, kVerbShow, pane->GetSafeHwnd());
  return true;
}

// The frame info gets its document before the item joins the container, which takes over ownership
// through the move. The returned pointer is for use, not for deletion.
template <typename Item>
COleUtlItem* CDravItemContainer::NewItem() {
  auto item = std::make_unique<Item>();
  item->FrameInfo().document = dynamic_cast<CDravDoc*>(GetDocument());
  return OleUtlAddItem(this, std::move(item));
}

COleUtlItem* CDravItemContainer::NewEmbedItem() { return NewItem<CDravEmbedItem>(); }
COleUtlItem* CDravItemContainer::NewControlItem() { return NewItem<CDravOcxItem>(); }
COleUtlItem* CDravItemContainer::NewLinkItem() { return NewItem<CDravLinkItem>(); }
COleUtlItem* CDravItemContainer::NewStaticItem() { return NewItem<CDravStaticItem>(); }
COleUtlItem* CDravItemContainer::NewKXItem() { return NewItem<CDravKXItem>(); }

COleUtlItem* CDravItemContainer::InsertNewObject(const char16_t* progId, int asIcon,
                                                 const char16_t* iconFile, int iconIndex,
                                                 const char16_t* iconLabel, int show) {
  if (!GetDocument() || !progId || IsOwnDocumentProgID(progId)) return nullptr;
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return nullptr;
  // The picture is a local, so what get() returns holds through the creation call below and no
  // longer than this function.
  const IconPicture picture(asIcon, iconFile, iconIndex, iconLabel, clsid);
  if (FAILED(OleUtlCreateNewItem(this, clsid, picture.get()))) return nullptr;
  COleUtlItem* item = GetMostRecentItem();
  if (!item) return nullptr;
  // New for a frame: the next commit makes it present.
  OleItemSetUpdateFlags(item, ItemAdded);
  ApplyServerExtentToItem(item);
  // Controls stay visible here; other items are hidden. InsertControl hides controls as well.
  if (show && !ShowOnly(item, [](COleUtlItem* other) {
        return GetOleItemKind(other) != OleItemKindControl;
      })) {
    return nullptr;
  }
  SetChangedMark(1);
  return item;
}

namespace {

// The formats a picture of pasted data may be asked in: the object itself
// (0), bitmap, metafile picture, device-independent bitmap and enhanced
// metafile.
constexpr CLIPFORMAT kDataAsFormats[] = {0, 2, 3, 8, 14};
constexpr CLIPFORMAT kMetafilePicture = 3;

}  // namespace

COleUtlItem* CDravItemContainer::InsertObjectFromDataAs(CLIPFORMAT format, int link, int asIcon,
                                                        const char16_t* iconFile, int iconIndex,
                                                        const char16_t* iconLabel,
                                                        IDataObject* data) {
  CDravDoc* doc = dynamic_cast<CDravDoc*>(GetDocument());
  if (!doc || !data) return nullptr;
  // Refused before anything is created, so an unlisted format leaves the container as it was.
  if (std::find(std::begin(kDataAsFormats), std::end(kDataAsFormats), format) ==
      std::end(kDataAsFormats)) {
    return nullptr;
  }
  CLSID dataClass{};
  // The data's class is looked up just for an icon; otherwise the class identifier stays zero.
  if (asIcon) OleUtlGetClassIdOfData(data, &dataClass);
  const IconPicture picture(asIcon, iconFile, iconIndex, iconLabel, dataClass);
  const UINT best = BestPasteFormat(data);
  const bool ownDocument = IsOwnDocumentFormat(best);
  // The test of best keeps "no usable format" (0) from ever counting as frame data.
  const bool frameData =
      best && best == TheDravApp().GetClipboardFormat(DravClipboardFormat::FrameData);

  // Stays a failure when no branch below applies: format 0, no link, not an own document, and data
  // from which no object can be created.
  HRESULT hr = E_FAIL;
  const auto makeStatic = [&](CLIPFORMAT as) {
    return CreateStaticItem(data, as, kOleUtlAspectContent);
  };
  // A link shows the data in the format asked for; for the object itself
  // (0), as an embedded item does, in the data's preferred format when it
  // names one.
  FORMATETC preferred{};
  // record points at one of the two locals here, so both must outlive the creation calls. An asked
  // format replaces the preferred one.
  const FORMATETC* record = PreferredFormatOf(data, &preferred);
  FORMATETC asked{};
  if (format != 0) {
    BuildFormatEtc(&asked, format, nullptr, kOleUtlAspectContent);
    record = &asked;
  }
  // Own documents are pasted as pictures instead of as objects. With link set, own-document or
  // frame data becomes a static metafile picture (3) even if format 8 was asked for. Without link,
  // format 8 gives a static item in 8, and format 0 gives a metafile picture for an own document,
  // else an embedded object. Frame data is singled out for links only.
  if (link) {
    hr = ownDocument || frameData ? makeStatic(kMetafilePicture)
                                  : OleUtlCreateLinkFromData(this, data, record, picture.get());
  } else if (format != 0) {
    hr = makeStatic(format);
  } else if (ownDocument) {
    hr = makeStatic(kMetafilePicture);
  } else if (OleUtlCanCreateFromData(data)) {
    hr = OleUtlCreateFromData(this, data, record, picture.get());
  }
  return FAILED(hr) ? nullptr : TakeInsertedItem();
}

// Finishes an insertion from data. The own-document check has to wait until here because it reads
// the ProgID from the created item; such an item is removed again and the caller gets null.
COleUtlItem* CDravItemContainer::TakeInsertedItem() {
  COleUtlItem* item = GetMostRecentItem();
  if (!item) return nullptr;
  OleItemSetUpdateFlags(item, ItemAdded);
  ApplyServerExtentToItem(item);
  SetChangedMark(1);
  if (IsOwnDocumentProgID(GetOleItemProgID(item).c_str())) {
    RemoveOleItem(item, 1);
    return nullptr;
  }
  return item;
}

HRESULT CDravItemContainer::CreateControlItem(REFCLSID clsid) {
  if (clsid == CLSID{}) return E_INVALIDARG;
  auto* item = dynamic_cast<CDravOcxItem*>(NewControlItem());
  if (!item) return E_OUTOFMEMORY;
  const HRESULT hr = item->CreateFromClsid(clsid);
  if (FAILED(hr)) {
    // The item already belongs to the container at this point, so a failed creation has to take it
    // out again.
    OleUtlDeleteItem(item, 1);
    return hr;
  }
  // InsertControl picks the control up through the most recent item, because this function returns
  // only a result code.
  SetMostRecentItem(item);
  SetChangedMark(1);
  return S_OK;
}

COleUtlItem* CDravItemContainer::InsertControl(const char16_t* progId, int show) {
  CLSID clsid{};
  if (!GetDocument() || !progId || FAILED(CLSIDFromProgID(progId, &clsid)) ||
      FAILED(CreateControlItem(clsid))) {
    return nullptr;
  }
  COleUtlItem* item = GetMostRecentItem();
  ApplyServerExtentToItem(item);
  if (show && !ShowOnly(item, [](COleUtlItem* other) { return OleUtlIsClientItem(other); })) {
    return nullptr;
  }
  // Set after ShowOnly, which deletes the item when it fails; from here on the item is sure to
  // exist.
  OleItemSetUpdateFlags(item, ItemAdded);
  SetChangedMark(1);
  return item;
}

// With duplicate indices the first item in list order wins; null when none matches.
COleUtlItem* CDravItemContainer::FindItemByIndex(int32_t n) const {
  for (COleUtlItem* item : GetItemList()) {
    if (GetOleItemIndex(item) == n) return item;
  }
  return nullptr;
}

COleUtlItem* CDravItemContainer::FindItemBySecondNumber(int32_t n) const {
  for (COleUtlItem* item : GetItemList()) {
    if (GetOleItemSecondNumber(item) == n) return item;
  }
  return nullptr;
}

int CDravItemContainer::CountPresentItems() const {
  const std::vector<COleUtlItem*> items = GetItemList();
  return static_cast<int>(std::ranges::count_if(
      items, [](COleUtlItem* item) { return OleItemHasFlags(item, ItemPresent) != 0; }));
}

// n counts from 0 over present items only. With items present, absent, present, n = 1 gives the
// third item. A negative n, or one not below CountPresentItems, gives null.
COleUtlItem* CDravItemContainer::GetPresentItem(int n) const {
  int count = -1;
  for (COleUtlItem* item : GetItemList()) {
    // The order of the two tests matters: count moves on only for a present item.
    if (OleItemHasFlags(item, ItemPresent) && ++count == n) return item;
  }
  return nullptr;
}

// Makes a new item of the same kind and copies its settings over. The caller gets the copy through
// the most recent item, which changes only on success. The choice of class mirrors ReadItemEntry,
// so a new kind of item has to be added in both.
HRESULT CDravItemContainer::CopyItem(COleUtlItem* item, int) {
  if (!item) return E_INVALIDARG;
  COleUtlItem* copy = nullptr;
  switch (item->GetOleType()) {
    case kOleUtlTypeLink: {
      copy = NewLinkItem();
      auto* link = dynamic_cast<CDravLinkItem*>(copy);
      // These two settings belong to the link class, so they are copied here apart from the
      // library words that any kind of item gets below.
      if (const auto* source = dynamic_cast<const CDravLinkItem*>(item); link && source) {
        link->autoUpdate_ = source->autoUpdate_;
        link->linkLock_ = source->linkLock_;
      }
      break;
    }
    case kOleUtlTypeEmbed:
      copy = item->GetClassTypeWord() == kOleUtlTypeWordControl ? NewControlItem() : NewEmbedItem();
      break;
    case kOleUtlTypeStatic:
      // The library numbers the copy as it adds it.
      copy = item->GetClassTypeWord() == kOleUtlTypeWordKX ? NewKXItem() : NewStaticItem();
      break;
    default:
      return E_FAIL;
  }
  if (!copy) return E_OUTOFMEMORY;
  item->CopyLibraryWordsTo(*copy);
  SetOleItemProgIDText(copy, GetOleItemProgID(item));
  SetMostRecentItem(copy);
  return S_OK;
}

// One reason is enough to keep an item: a use count, ItemPresent or ItemEditCopy. ItemLoaded and
// ItemAdded are not among the lasting flags, so a surviving item loses them. PromoteLoadedItems
// must therefore run before this, or a loaded item still in use would never become present through
// it.
void CDravItemContainer::CollectUnusedItems(int flag) {
  for (COleUtlItem* item : GetItemList()) {
    if (GetOleItemUseCount(item) != 0 || OleItemHasFlags(item, ItemPresent) ||
        OleItemHasFlags(item, ItemEditCopy)) {
      OleItemClearFlags(item, ~kLastingFlags);
      continue;
    }
    if (flag == 1) OleItemClearFlags(item, ItemLoaded);
    OleUtlDeleteItem(item, 1);
  }
}

// Ends the provisional state that LoadItems leaves. A second call changes nothing, because the
// first one cleared ItemLoaded.
void CDravItemContainer::PromoteLoadedItems() {
  for (COleUtlItem* item : GetItemList()) {
    if (!OleItemHasFlags(item, ItemLoaded)) continue;
    OleItemClearFlags(item, ItemLoaded);
    OleItemSetUpdateFlags(item, ItemPresent);
  }
}

// Reads one list entry in its fixed order: type word, OLE type, then the frame info. The OLE type
// picks the kind, and the type word only separates controls from other embedded items and KX items
// from other static ones. On failure *item stays null and no half-read item remains in the
// container.
HRESULT CDravItemContainer::ReadItemEntry(IStream* list, COleUtlItem** item) {
  *item = nullptr;
  uint32_t typeWord = 0;
  uint32_t oleType = 0;
  HRESULT hr = OleUtlReadU32(list, &typeWord);
  if (SUCCEEDED(hr)) hr = OleUtlReadU32(list, &oleType);
  if (FAILED(hr)) return hr;
  COleUtlItem* made = nullptr;
  switch (oleType) {
    case kOleUtlTypeLink:
      made = NewLinkItem();
      break;
    case kOleUtlTypeEmbed:
      made = typeWord == kOleUtlTypeWordControl ? NewControlItem() : NewEmbedItem();
      break;
    case kOleUtlTypeStatic:
      made = typeWord == kOleUtlTypeWordKX ? NewKXItem() : NewStaticItem();
      break;
    default:
      // An unknown type is an error and is not skipped, so the loop in LoadItems ends here too.
      return STG_E_DOCFILECORRUPT;
  }
  if (!made) return E_OUTOFMEMORY;
  hr = LoadOleItemFrameInfo(made, list);
  if (FAILED(hr)) {
    OleUtlDeleteItem(made, 1);
    return hr;
  }
  NoteItemNumber(made->GetItemNumber());
  *item = made;
  return S_OK;
}

// Items that keep no object in a sub-storage succeed untouched. On failure the item is deleted, so
// the caller's pointer is dead.
HRESULT CDravItemContainer::ReadItemObject(IStorage* storage, COleUtlItem* item) {
  if (!KeepsObjectInSubStorage(item)) return S_OK;
  const HRESULT hr = LoadOleItemFromStorage(item, storage);
  if (FAILED(hr)) OleUtlDeleteItem(item, 1);
  return hr;
}

// A broken list and an unreadable object are treated differently. With three entries and an
// unreadable second object, the first and third items stay and the result is success. If the list
// itself breaks off at the second entry, reading stops with that error, but the first item stays
// and is still marked loaded.
HRESULT CDravItemContainer::LoadItems(IStorage* storage) {
  if (!storage) return E_INVALIDARG;
  IStream* list = nullptr;
  HRESULT hr =
      storage->OpenStream(kOleItemListStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &list);
  if (FAILED(hr)) return hr;
  uint32_t count = 0;
  hr = OleUtlReadU32(list, &count);
  for (uint32_t i = 0; SUCCEEDED(hr) && i < count; ++i) {
    COleUtlItem* item = nullptr;
    hr = ReadItemEntry(list, &item);
    // The list reads on past an item whose object cannot be read.
    if (SUCCEEDED(hr)) {
      // The object's result has its own variable; storing it in hr would end the loop.
      if (const HRESULT object = ReadItemObject(storage, item); FAILED(object)) {
        ReportOleItemError(this, object);
      }
    }
  }
  list->Release();
  for (COleUtlItem* item : GetItemList()) OleItemSetUpdateFlags(item, ItemLoaded);
  return hr;
}

// Reads one entry from wherever the stream stands, without a count, and leaves the stream to the
// caller. The item becomes present at once, with no ItemLoaded step for PromoteLoadedItems to
// finish.
COleUtlItem* CDravItemContainer::AddItemFromArchive(IStorage* storage, IStream* list) {
  if (!storage || !list) return nullptr;
  COleUtlItem* item = nullptr;
  if (FAILED(ReadItemEntry(list, &item)) || FAILED(ReadItemObject(storage, item))) return nullptr;
  ApplyServerExtentToItem(item);
  OleItemSetUpdateFlags(item, ItemPresent);
  return item;
}

void CDravItemContainer::SetSaveMarks(int32_t mark) {
  for (COleUtlItem* item : GetItemList()) SetOleItemSaveMark(item, mark);
}

// Forgets the pointer without deleting the item; one that is not in the list is ignored.
void CDravItemContainer::RemoveItem(IDravItem* item) { std::erase(viewItems_, item); }

IDravItem* CDravItemContainer::FindViewItemByIndex(int index) const {
  auto it = std::find_if(viewItems_.begin(), viewItems_.end(),
                         [index](const IDravItem* item) { return item->GetItemIndex() == index; });
  return it == viewItems_.end() ? nullptr : *it;
}

IDravItem* CDravItemContainer::GetActiveItem() const {
  auto it = std::find_if(viewItems_.begin(), viewItems_.end(),
                         [](const IDravItem* item) { return item->IsActiveItem(); });
  return it == viewItems_.end() ? nullptr : *it;
}

namespace {

// A control that stays active in place while visible: only its UI
// activation ends when another item is deactivated.
bool IsInsideOutControl(COleUtlItem* item) {
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  IOleObject* ole = nullptr;
  // The class test comes first, so client is dereferenced only for a control item.
  if (!OleUtlIsOcxItem(item) || !client->GetObject() ||
      FAILED(client->GetObject()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole))) ||
      !ole) {
    return false;
  }
  DWORD status = 0;
  // A control that cannot report its status counts as not inside-out, so CloseInPlaceItems may
  // close it fully.
  const bool insideOut =
      SUCCEEDED(ole->GetMiscStatus(kOleUtlAspectContent, &status)) && (status & OLEMISC_INSIDEOUT);
  ole->Release();
  return insideOut;
}

// Brings the in-place item's object up to date and reports it saved.
void UpdateInPlaceItem(COleUtlItem* item) {
  // The cast and the use of the object are unchecked: the caller must have made sure of a client
  // item with an object, as CloseInPlaceItems does.
  auto* client = static_cast<COleUtlClientItem*>(item);
  IPersistStorage* persist = nullptr;
  if (SUCCEEDED(client->GetObject()->QueryInterface(IID_IPersistStorage,
                                                    reinterpret_cast<void**>(&persist))) &&
      persist) {
    // An object without unsaved changes has its server closed first.
    const bool closedFirst = persist->IsDirty() != S_OK;
    // IsDirty answers S_OK for unsaved changes. S_FALSE therefore closes the server first and
    // passes 1 to Close, while S_OK leaves the server running for the container call and passes 0.
    // The interface is released before the server is closed, so no reference from here outlasts
    // it.
    persist->Release();
    if (closedFirst) CloseOleItemServer(item);
    OleUtlContainerItemCall(item, 1, 0);
    item->Close(closedFirst ? 1 : 0);
  }
  // Both notices go out even when the object has no IPersistStorage and nothing was closed.
  OleUtlItemDataChanged(item);
  OnOleItemChange(item, kOleItemSaved, 0);
}

}  // namespace

void CDravItemContainer::SyncInPlaceRects() {
  for (COleUtlItem* item : GetItemList()) {
    if (IsOleItemInPlaceActive(item)) HandOleItemRects(item);
  }
}

void CDravItemContainer::CloseItemsOfView(CDravView* view) {
  CDravDoc* document = dynamic_cast<CDravDoc*>(GetDocument());
  if (!view || !document) return;
  // The document's own state decides how far the closing goes. Unless it is in-place active
  // itself, its linked and embedded items are closed, whichever view they are shown in. If it is,
  // only embedded items whose in-place window lies inside this view's window are closed, and those
  // shown elsewhere stay open.
  const bool documentInPlace = document->GetOleState() >= COleUtlDoc::kOleStateInPlaceActive;
  for (COleUtlItem* item : GetItemList()) {
    // A close the server reports may end an edit, whose sweeps delete items.
    if (!Contains(item)) continue;
    const int type = item->GetOleType();
    if (!documentInPlace ? (type == kOleUtlTypeLink || type == kOleUtlTypeEmbed)
                         : (type == kOleUtlTypeEmbed &&
                            IsChild(view->GetSafeHwnd(), OleUtlGetInPlaceWindow(item)))) {
      item->Close(1);
    }
  }
}

void CDravItemContainer::CloseAllItems() {
  for (COleUtlItem* item : GetItemList()) {
    // A close the server reports may end an edit, whose sweeps delete items.
    if (!Contains(item)) continue;
    // Static items are passed over, as they are in CloseItemsOfView.
    const int type = item->GetOleType();
    if (type == kOleUtlTypeLink || type == kOleUtlTypeEmbed) item->Close(1);
  }
}

void CDravItemContainer::CloseInPlaceItems(COleUtlItem* deactivated) {
  for (COleUtlItem* item : GetItemList()) {
    // Bringing an item up to date may end an edit, whose sweeps delete items.
    if (!Contains(item) || !OleUtlIsClientItem(item) ||
        !static_cast<COleUtlClientItem*>(item)->GetObject()) {
      continue;
    }
    // Tested before the states below, so that an inside-out control is never closed here: it loses
    // its UI activation at most and stays visible in place.
    if (IsInsideOutControl(item)) {
      if (IsOleItemUIActive(item)) DeactivateOleItemUI(item);
      continue;
    }
    // A UI-active item is brought up to date even if it is the one being deactivated. An item that
    // is merely in-place active is skipped when it is that one, and otherwise treated the same
    // way.
    if (IsOleItemUIActive(item) ||
        (item->GetState() == kOleUtlStateInPlaceActive && item != deactivated)) {
      UpdateInPlaceItem(item);
    }
  }
}
