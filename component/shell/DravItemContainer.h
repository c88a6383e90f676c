// CDravItemContainer: the container of a document's OLE items (the
// embedded and linked objects, static pictures, compound documents and
// controls its paste frames show), made once through the document base's
// item-container hook and kept by the document.
//
// Over its base's item list it finds items by their numbers, counts the
// present ones, makes items of the component's five classes (its
// factories), copies items, and cleans up after the undo sweeps. The
// saving word is 1 while the native document's save writes the items.
//
// Besides, it keeps the list of items the view shows and activates in
// place (IDravItem, the view's side of an item); the container does not own
// those.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/DravItem.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/DataObject.h"
#include "com/HResult.h"
#include "com/Storage.h"

class CDravDoc;
class CDravView;

// Whether the ProgID names a document of the component itself: its first
// 13 characters are those of "DRAVIK.Document.9" or "DRAV.Document.3".
bool IsOwnDocumentProgID(const char16_t* progId);

class CDravItemContainer : public COleUtlItemContainer {
 public:
  explicit CDravItemContainer(CDravDoc* document);

  // 1 while the native document's save writes the items.
  int32_t GetSavingWord() const { return savingWord_; }
  void SetSavingWord(int32_t word) { savingWord_ = word; }
  // Ends the in-place activation of the active item: 1 when one was
  // deactivated, else 0.
  int DeactivateActiveItem();
  // Tells the active item to follow its frame: 1 when there was one.
  int RepositionActiveItem();

  // The factories: a new item of the class with the container's document,
  // added to the container.
  COleUtlItem* NewEmbedItem() override;
  COleUtlItem* NewControlItem() override;
  COleUtlItem* NewLinkItem() override;
  COleUtlItem* NewStaticItem() override;
  COleUtlItem* NewKXItem() override;

  // A new embedded object of the ProgID's class, requested ItemAdded, its
  // extent the server's;
  // with the show flag every other item but controls is hidden in the
  // item's active pane and the new one shown. Null without a document, for
  // a ProgID of the component's own documents, a class that is not
  // registered or cannot be created, or (show flag) without an active pane.
  // Not built yet: waits for items shown as icons; the display-as-icon
  // arguments are not used.
  COleUtlItem* InsertNewObject(const char16_t* progId, int asIcon, const char16_t* iconFile,
                               int iconIndex, const char16_t* iconLabel, int show);

  // A new item from the data object in the clipboard format (0 for the
  // object itself; only 0, 2, 3, 8 and 14 are taken), requested ItemAdded,
  // its extent the server's. Linking data the component pastes as its own
  // (its documents or frame data) gives a static picture; without linking,
  // a format gives a static picture in it, the component's own documents a
  // metafile picture, and anything else the embedded object the data
  // offers. An item of the component's own document class is deleted
  // again. Linking other data makes a linked item of the source the data
  // offers; with the display-as-icon flag an embedded or linked item shows
  // an icon. Null without a document or data, for another format, or when
  // no item can be made.
  COleUtlItem* InsertObjectFromDataAs(CLIPFORMAT format, int link, int asIcon,
                                      const char16_t* iconFile, int iconIndex,
                                      const char16_t* iconLabel, IDataObject* data);

  // A new embedded item of the compound file's object, or (link flag) a
  // linked item whose source is the file, requested ItemAdded, its extent
  // the server's; shown as an icon with the display-as-icon flag. An item
  // of the component's own document class is deleted again. Null without a
  // file or document, or when the file gives no object.
  COleUtlItem* InsertObjectFromFile(const char16_t* fileName, int link, int asIcon,
                                    const char16_t* iconFile, int iconIndex,
                                    const char16_t* iconLabel);
  // A new item of the data (paste, drop, paste special): an embedded
  // object when the data offers one and its best format is not one of the
  // component's own documents, else a static picture; requested ItemAdded,
  // its extent the server's. Null without a document or data, when nothing
  // can be made, or for an object of the component's own document class.
  COleUtlItem* InsertObjectFromData(IDataObject* data);
  // Whether a format is one of the component's own documents (its native
  // formats or the document control's own).
  bool IsOwnDocumentFormat(UINT format) const;
  // A new item of the data object, linked with flag 4 (kPasteAsLink), else
  // embedded; requested ItemAdded, its extent the server's. Null without a
  // document or data or when the object cannot be made (a failed embedding
  // makes no static picture instead).
  COleUtlItem* PasteFromDataObject(IDataObject* data, const RECT* rect, int flags);
  static constexpr int kPasteAsLink = 4;
  // Tells every client item's object that answers the container
  // notification interface the value (its first own method).
  void NotifyControlObjects(LONG value);

  // In-place embedded and control items (state 48 or 64) hand their
  // objects their frame's client rectangle and the pane's client area.
  void SyncInPlaceRects();
  // Closes the objects of the view's items: while the document is not
  // itself active in place, every linked and embedded item; otherwise the
  // embedded items whose in-place window lies in the view's window. Nothing
  // without a view.
  void CloseItemsOfView(CDravView* view);
  // Closes the objects of every linked and embedded item, wherever they
  // run (CDravDoc::CloseAllOleItems).
  void CloseAllItems();
  // While the item is UI-deactivated, the other in-place items are brought
  // up to date (their servers closed first when they report no unsaved
  // change, updated and closed, reported saved); a UI-active inside-out
  // control only leaves its UI activation.
  void CloseInPlaceItems(COleUtlItem* deactivated);

  // A new control item with an object of the class, which becomes the most
  // recent item: 0, E_INVALIDARG for a zero class, or the creation's error,
  // after which no item is left.
  HRESULT CreateControlItem(REFCLSID clsid);
  // The control of the ProgID's class, requested ItemAdded, its extent the
  // server's; with the show flag every other client item is hidden in the
  // item's active pane and the new one shown. Null (no item left) when
  // there is no document, the control cannot be made, or (show flag) there
  // is no active pane.
  COleUtlItem* InsertControl(const char16_t* progId, int show);

  // The item whose number (or second number) is n; null when none.
  COleUtlItem* FindItemByIndex(int32_t n) const;
  COleUtlItem* FindItemBySecondNumber(int32_t n) const;
  // The items with ItemPresent: their count, and the n-th (from 0).
  int CountPresentItems() const;
  COleUtlItem* GetPresentItem(int n) const;
  // A copy of the item, which becomes the most recent item: 0,
  // E_INVALIDARG for no item, E_FAIL for an item of no known OLE type,
  // E_OUTOFMEMORY when no copy was made.
  HRESULT CopyItem(COleUtlItem* item, int flag);
  // After an undo sweep: items with uses, ItemPresent or ItemEditCopy keep
  // only their lasting flags; every other item is deleted (with flag 1
  // after losing ItemLoaded).
  void CollectUnusedItems(int flag);
  // After a document was read: loaded items become present.
  void PromoteLoadedItems();
  void SetSaveMarks(int32_t mark);

  // Reads the items a document's storage lists (OleItemStorage.h), each
  // with its frame information and, for embedded and control items, its
  // object; then every item is marked ItemLoaded (PromoteLoadedItems makes
  // them present once the document was read). An item whose object
  // cannot be read is deleted, its error reported (ReportOleItemError), and
  // the items after it are read. A list that cannot be read ends the
  // reading with the failing code (the item being read deleted).
  HRESULT LoadItems(IStorage* storage);
  // Reads the next item of the list stream, whose objects are in storage;
  // its extent becomes the server's and it requests ItemPresent. Null when
  // it cannot be read (no item is left then).
  COleUtlItem* AddItemFromArchive(IStorage* storage, IStream* list);

  // The items the view shows, in the order they were given. Removing an
  // item not given does nothing.
  using COleUtlItemContainer::AddItem;
  using COleUtlItemContainer::RemoveItem;
  void AddItem(IDravItem* item) { viewItems_.push_back(item); }
  void RemoveItem(IDravItem* item);
  const std::vector<IDravItem*>& GetItems() const { return viewItems_; }
  // The view item a paste-frame record names by its index; null when none.
  IDravItem* FindViewItemByIndex(int index) const;
  // The item the user edits in place; null when none is.
  IDravItem* GetActiveItem() const;

 private:
  template <typename Item>
  COleUtlItem* NewItem();
  // The show flag of an insertion: every other item the filter names is
  // hidden in the new item's active pane and the new item shown. False
  // (the new item deleted) without an active pane.
  template <typename Hidden>
  bool ShowOnly(COleUtlItem* item, Hidden hidden);
  // The most recent item of an insertion: requested ItemAdded, its extent
  // the server's, the changed mark set; deleted again (null) when its
  // ProgID names a document of the component's own.
  COleUtlItem* TakeInsertedItem();
  // The component's best format of the data (images preferred).
  static UINT BestPasteFormat(IDataObject* data);
  // The record of the data's preferred picture format as content, filled
  // in record; null when the data names none.
  static const FORMATETC* PreferredFormatOf(IDataObject* data, FORMATETC* record);
  // A static picture of the data in the format and aspect.
  HRESULT CreateStaticItem(IDataObject* data, CLIPFORMAT format, DWORD aspect);
  // One entry of the list stream, its frame information read: the item, or
  // the failing code with no item left.
  HRESULT ReadItemEntry(IStream* list, COleUtlItem** item);
  // The object of an item read from the list, from its sub-storage of
  // storage (items that keep one); the failing code deletes the item.
  HRESULT ReadItemObject(IStorage* storage, COleUtlItem* item);

  int32_t savingWord_ = 0;
  std::vector<IDravItem*> viewItems_;
};
