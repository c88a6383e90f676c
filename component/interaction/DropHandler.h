// CDropHandler: what a pane does while data from drag and drop moves over
// it and when it is dropped. The document makes one on first use and keeps
// it; the panes' drop-target callbacks call it.
//
// So far it holds its binding (the document and the document's selection
// manager) and the mark that the running drag started from the document's
// own selection, which the drag of the selection sets around its drag
// loop: recognising the data, the feedback and the drop itself come with
// the drawing view's drag and drop.
#pragma once

class CDravDoc;
class CSelectionManager;

class CDropHandler {
 public:
  CDropHandler(CDravDoc* document, CSelectionManager* selection)
      : document_(document), selection_(selection) {}

  CDravDoc* GetDocument() const { return document_; }
  CSelectionManager* GetSelectionManager() const { return selection_; }
  // True while a drag that this document started is running.
  bool IsSelfDrag() const { return selfDrag_; }
  void SetSelfDrag(bool selfDrag) { selfDrag_ = selfDrag; }
  // Around the drag loop of a drag of the document's own selection.
  void BeginSelfDrag() { selfDrag_ = true; }
  void EndSelfDrag() { selfDrag_ = false; }

 private:
  CDravDoc* document_;
  CSelectionManager* selection_;
  bool selfDrag_ = false;
};
