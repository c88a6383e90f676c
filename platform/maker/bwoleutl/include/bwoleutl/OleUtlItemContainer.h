// COleUtlItemContainer: the item-container base of the OLE framework
// library: the container of the OLE items a document embeds or links,
// which a document makes through its item-container hook
// (COleUtlDoc::CreateItemContainer) and keeps.
//
// The base holds its owning document (null once detached), the changed
// mark its creations set, the most recently created item and the item
// list. The container owns its items: it gives each a number when it is
// added (the container's next number, from 1), walks them in the order
// they were added, deletes them on request, and keeps an item it merely
// removes from the list alive until the container goes, so that nothing
// that still points at a removed item points at freed memory.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bwoleutl/OleUtlItem.h"
#include "com/DataObject.h"
#include "com/OleContainer.h"
#include "win/GlobalMemory.h"

class COleUtlDoc;

class COleUtlItemContainer {
 public:
  explicit COleUtlItemContainer(COleUtlDoc* document) : document_(document) {}
  virtual ~COleUtlItemContainer();
  COleUtlItemContainer(const COleUtlItemContainer&) = delete;
  COleUtlItemContainer& operator=(const COleUtlItemContainer&) = delete;

  COleUtlDoc* GetDocument() const { return document_; }
  void Detach() { document_ = nullptr; }
  // 1 after an item was created, until the owner clears it.
  int GetChangedMark() const { return changed_; }
  void SetChangedMark(int changed) { changed_ = changed; }

  // The factories the library calls when it needs an item of a kind; the
  // owner's container makes its own classes. Null here.
  virtual COleUtlItem* NewEmbedItem() { return nullptr; }
  virtual COleUtlItem* NewControlItem() { return nullptr; }
  virtual COleUtlItem* NewLinkItem() { return nullptr; }
  virtual COleUtlItem* NewStaticItem() { return nullptr; }
  virtual COleUtlItem* NewKXItem() { return nullptr; }

  // Adds the item (numbered with the container's next number) and makes it
  // the most recent item; answers it.
  COleUtlItem* AddItem(std::unique_ptr<COleUtlItem> item);
  // The number the next item gets.
  int32_t NextItemNumber() { return ++lastNumber_; }
  // Notes a number an item read back from a document carries, so that no
  // later item gets it again.
  void NoteItemNumber(int32_t number) {
    if (number > lastNumber_) lastNumber_ = number;
  }
  // Destroys an item of the list (the most recent item is forgotten when
  // it is the one); items not in the list are left alone.
  void DeleteItem(COleUtlItem* item);
  // Takes the item out of the list without destroying it; 1 when it was in.
  int RemoveItem(COleUtlItem* item);
  // Takes the item out of the list and hands it over (to be added to
  // another container); null when it is not in the list.
  std::unique_ptr<COleUtlItem> TakeItem(COleUtlItem* item);
  COleUtlItem* GetMostRecentItem() const { return recent_; }
  void SetMostRecentItem(COleUtlItem* item) { recent_ = item; }
  // The items of the list, in order. Walks take this copy so that the item
  // they visit may be deleted or removed on the way.
  std::vector<COleUtlItem*> GetItemList() const;
  bool Contains(const COleUtlItem* item) const;
  size_t GetItemCount() const { return items_.size(); }

  // The record of the sub-storages of a document's storage that hold the
  // objects of the container's items, by name.
  void RecordSubStorage(std::u16string name) { subStorages_.insert(std::move(name)); }
  bool IsSubStorageRecorded(const std::u16string& name) const {
    return subStorages_.contains(name);
  }

 private:
  COleUtlDoc* document_;
  int changed_ = 0;
  int32_t lastNumber_ = 0;
  COleUtlItem* recent_ = nullptr;
  std::vector<std::unique_ptr<COleUtlItem>> items_;
  std::vector<std::unique_ptr<COleUtlItem>> removed_;
  std::set<std::u16string> subStorages_;
};

// The library's calls on items and their container.
COleUtlItem* OleUtlAddItem(COleUtlItemContainer* container, std::unique_ptr<COleUtlItem> item);
// With 1 the item is destroyed; with 0 it is only taken out of the list.
void OleUtlDeleteItem(COleUtlItem* item, int destroy);
// Takes the item out of its container's list without destroying it.
void OleUtlRemoveItem(COleUtlItem* item);
// A new embedded item of the container with a new object of the class
// (created in process), its ProgID text, its fresh-creation mark and the
// extent its object reports; it becomes the most recent item. 0, the
// creation's error (no item is left then), or E_OUTOFMEMORY without a
// factory.
// With an icon picture (the caller's) the item is shown as that icon.
HRESULT OleUtlCreateNewItem(COleUtlItemContainer* container, REFCLSID clsid,
                            HGLOBAL iconPicture = nullptr);
// Gives the client item a new object of the class (created in process),
// the class's ProgID text and the extent the object reports; the creation's
// error otherwise, leaving the item without an object.
HRESULT OleUtlCreateItemObject(COleUtlClientItem* item, REFCLSID clsid);

// The creation kind the container's calls hand an item's CreateFromData:
// the object's presentation in the format asked for.
inline constexpr DWORD kOleUtlCreateFromDataKind = OLERENDER_FORMAT;
// A new embedded item (linked item) of the container whose object the
// item's own CreateFromData makes from the data object, in the format
// record asked for (or null); with an icon picture (the caller's) the item
// is shown as that icon. It becomes the most recent item. The item's
// answer; on failure the item is deleted again. E_INVALIDARG without a
// container, E_OUTOFMEMORY without a factory.
HRESULT OleUtlCreateFromData(COleUtlItemContainer* container, IDataObject* data,
                             const FORMATETC* format = nullptr, HGLOBAL iconPicture = nullptr);
HRESULT OleUtlCreateLinkFromData(COleUtlItemContainer* container, IDataObject* data,
                                 const FORMATETC* format = nullptr, HGLOBAL iconPicture = nullptr);
// A new embedded item holding the object of the compound file (loaded from
// a copy of its root storage, so that the file stays untouched), or a new
// linked item whose source is the file and which shows the file's object
// as it is now; it becomes the most recent item, and with an icon picture
// it is shown as that icon. GetClassFile's error for
// a file that does not exist or is no compound file of a class.
HRESULT OleUtlCreateFromFile(COleUtlItemContainer* container, LPCOLESTR fileName,
                             HGLOBAL iconPicture = nullptr);
HRESULT OleUtlCreateLinkFromFile(COleUtlItemContainer* container, LPCOLESTR fileName,
                                 HGLOBAL iconPicture = nullptr);
// The first picture format (bitmap, metafile picture, device-independent
// bitmap, enhanced metafile) the data offers; 0 when it offers none.
CLIPFORMAT OleUtlGetPreferredFormat(IDataObject* data);
// A copy of the storage in a new compound file on global memory.
HRESULT OleUtlCopyToMemoryStorage(IStorage* source, IStorage** copy);
// A new static item of the container whose presentation is the data's
// bytes in the format (kept when they come in global memory); it becomes
// the most recent item. The data's error when it does not give the format.
HRESULT OleUtlCreateStaticFromData(COleUtlItemContainer* container, IDataObject* data,
                                   const FORMATETC* format);

// The library's registered window message "DOLE_ChangeItemState": a
// container's window that receives it hands both parameters to
// OleUtlChangeItemState, so that a state change asked for while a server
// call is running is made once the call has returned.
inline constexpr char16_t kOleUtlItemStateMessage[] = u"DOLE_ChangeItemState";
// The container's client item numbered wParam moves to the state lParam
// (loaded, open, in-place or UI active), reported to the item through
// OnChange(kOleUtlChangedState) first. 1 when an item took the state; 0
// without a container, for an unknown number, an item that is no client
// item or a state that is none of the four.
LRESULT OleUtlChangeItemState(COleUtlItemContainer* container, WPARAM wParam, LPARAM lParam);
