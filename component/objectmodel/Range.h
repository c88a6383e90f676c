// CRange: the macro view of a document's current selection. So far it
// holds its binding (the document and the document's selection manager),
// which the document's edit hooks make and drop again to tell whether a
// range object can be had; its members come with the object model.
#pragma once

class CDravDoc;
class CSelectionManager;

class CRange {
 public:
  void Bind(CDravDoc* document, CSelectionManager* selection) {
    document_ = document;
    selection_ = selection;
  }
  CDravDoc* GetDocument() const { return document_; }
  CSelectionManager* GetSelectionManager() const { return selection_; }

 private:
  CDravDoc* document_ = nullptr;
  CSelectionManager* selection_ = nullptr;
};
