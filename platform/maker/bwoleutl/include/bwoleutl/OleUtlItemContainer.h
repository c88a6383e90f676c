// COleUtlItemContainer: the item-container base of the OLE framework
// library: the container of the OLE items a document embeds or links,
// which a document makes through its item-container hook
// (COleUtlDoc::CreateItemContainer) and keeps.
//
// So far the base holds its owning document (null once detached) and the
// changed mark its creations set; the item list and its walks come with
// the first item classes.
#pragma once

class COleUtlDoc;

class COleUtlItemContainer {
 public:
  explicit COleUtlItemContainer(COleUtlDoc* document) : document_(document) {}
  virtual ~COleUtlItemContainer() = default;
  COleUtlItemContainer(const COleUtlItemContainer&) = delete;
  COleUtlItemContainer& operator=(const COleUtlItemContainer&) = delete;

  COleUtlDoc* GetDocument() const { return document_; }
  void Detach() { document_ = nullptr; }
  // 1 after an item was created, until the owner clears it.
  int GetChangedMark() const { return changed_; }
  void SetChangedMark(int changed) { changed_ = changed; }

 private:
  COleUtlDoc* document_;
  int changed_ = 0;
};
