// CDravItemContainer: the container of a document's OLE items (the
// embedded and linked objects and controls its paste frames show), made
// once through the document base's item-container hook and kept by the
// document.
//
// So far it holds its base's binding, the saving word, which stays 0 (the
// native save that sets it while it writes the items comes with the file
// code's saving), and the list of the items the OLE items give it, which
// the view walks. Their creation comes with the OLE items.
#pragma once

#include <cstdint>
#include <vector>

#include "DravItem.h"
#include "bwoleutl/OleUtlItemContainer.h"

class CDravDoc;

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

  // The items, in the order they were given; the container does not own
  // them. Removing an item not given does nothing.
  void AddItem(IDravItem* item) { items_.push_back(item); }
  void RemoveItem(IDravItem* item);
  const std::vector<IDravItem*>& GetItems() const { return items_; }
  // The item a paste-frame record names by its index; null when none.
  IDravItem* FindItemByIndex(int index) const;
  // The item the user edits in place; null when none is.
  IDravItem* GetActiveItem() const;

 private:
  int32_t savingWord_ = 0;
  std::vector<IDravItem*> items_;
};
