// CDropTargetHelper: what a pane does while data from drag and drop moves
// over it and when it is dropped. The document makes one on first use and
// keeps it; the panes' drop-target callbacks (EditPane::DragEnter, DragOver,
// Drop, DragLeave) call it.
//
// It also holds the mark that the running drag started from the document's
// own selection, which the drag of the selection sets around its drag loop.
//
// Not built yet: waits for the figure drag feedback and the figure paste.
// Until then data is acceptable when it offers a format the component
// pastes (figures, images or text); over a pane it stays acceptable while
// the point lies in the pane's visible rectangle; a drop of another
// program's object becomes an OLE item of the document, and a drop of the
// document's own figure data is refused.
#pragma once

#include "win/Geometry.h"

class CDravDoc;
class CSelectionManager;
struct IDataObject;

class CDropTargetHelper {
 public:
  CDropTargetHelper(CDravDoc* document, CSelectionManager* selection)
      : document_(document), selection_(selection) {}

  CDravDoc* GetDocument() const { return document_; }
  CSelectionManager* GetSelectionManager() const { return selection_; }
  // True while a drag that this document started is running.
  bool IsSelfDrag() const { return selfDrag_; }
  void SetSelfDrag(bool selfDrag) { selfDrag_ = selfDrag; }
  // Around the drag loop of a drag of the document's own selection.
  void BeginSelfDrag() { selfDrag_ = true; }
  void EndSelfDrag() { selfDrag_ = false; }

  // Whether a drop of data may be a link: it offers the document's own
  // clipboard format and the format the component prefers for it is none
  // of the three OLE object-transfer formats.
  bool AllowsLink(IDataObject* data) const;
  // Judges data entering a pane that shows page at a document point;
  // true when it is acceptable.
  bool DragEnter(IDataObject* data, int page, POINT point);
  // The data over a point of a pane whose visible rectangle is visible.
  bool DragOver(POINT point, const RECT& visible);
  // Performs the drop of the data judged at entry; true when it was taken.
  bool Drop(IDataObject* data, POINT point);
  // The drag left: the document's OLE items forget their drop state and
  // the judgement is cleared.
  void DragLeave();
  // True from a drag's entry until it leaves or drops.
  bool IsDragging() const { return dragging_; }
  // The point of the running drag ((-16384, -16384) when none).
  POINT GetPoint() const { return point_; }

 private:
  static constexpr LONG kNoPoint = -16384;

  CDravDoc* document_;
  CSelectionManager* selection_;
  bool selfDrag_ = false;
  bool acceptable_ = false;
  bool dragging_ = false;
  int page_ = 0;
  POINT point_{kNoPoint, kNoPoint};
};
