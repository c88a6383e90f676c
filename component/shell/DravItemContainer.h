// CDravItemContainer: the container of a document's OLE items (the
// embedded and linked objects and controls its paste frames show), made
// once through the document base's item-container hook and kept by the
// document.
//
// So far it holds its base's binding and the saving word, which stays 0:
// the native save that sets it while it writes the items comes with the
// file code's saving, and the items themselves, their creation and their
// walks come with the OLE items. Until then the container holds no item,
// so there is never an active one to deactivate.
#pragma once

#include <cstdint>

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

 private:
  int32_t savingWord_ = 0;
};
