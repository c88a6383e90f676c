// CDropTargetHelper: what a pane does while data from drag and drop moves
// over it and when it is dropped. The document makes one on first use and
// keeps it; the panes' drop-target callbacks (EditPane::DragEnter, DragOver,
// Drop, DragLeave) call it.
//
// It also holds the mark that the running drag started from the document's
// own selection, which the drag of the selection sets around its drag loop.
//
// At entry the data is judged: nothing is accepted while the current mode
// refuses drops. The component's own figures (frame data or its document
// in a storage, its older document in a transfer block) are read into the
// handler's scratch page set with the drop readers, which refuse data from
// another program whose records do not fit their bytes or the kind limits:
// such a drop is refused whole (unless it offers text too). Read figures
// show themselves at the cursor (a preview of a move of them, centred on
// their common bounding box) and are dropped there by a drop command.
// Other data is acceptable when it offers a format the component pastes
// (images, objects, text) and shows a rectangle of the object's size held
// at its grab point; its drop becomes an OLE item of the document, linked
// when Ctrl and Shift ask for a link. Text offered alone is dropped into a
// new text frame whose corner is the drop point. A drop outside the pane's
// visible rectangle only beeps.
//
// Not built yet: waits for the text-frame editor's hit test of a frame and
// its insertion of dropped text at a point (text dropped over a frame makes
// a new frame there too), the move of text dragged out of this document's
// open frame, and the paste command's frame paste, which places a dropped
// object's frame centred where its rectangle was (the item is inserted
// without a frame meanwhile).
#pragma once

#include <cstdint>
#include <memory>

#include "shared/PageSetRecord.h"
#include "win/Geometry.h"

class CDragTransformCommand;
class CDravDoc;
class CEditPane;
class CFigureObject;
class CModeOverlay;
class CSelectionManager;
class COleDataObject;
struct IDataObject;

class CDropTargetHelper {
 public:
  CDropTargetHelper(CDravDoc* document, CSelectionManager* selection);
  ~CDropTargetHelper();
  CDropTargetHelper(const CDropTargetHelper&) = delete;
  CDropTargetHelper& operator=(const CDropTargetHelper&) = delete;

  CDravDoc* GetDocument() const { return document_; }
  CSelectionManager* GetSelectionManager() const { return selection_; }
  // True while a drag that this document started is running.
  bool IsSelfDrag() const { return selfDrag_; }
  void SetSelfDrag(bool selfDrag) { selfDrag_ = selfDrag; }
  // Around the drag loop of a drag of the document's own selection: the
  // mark, and the update code that tells the host a drag of the document
  // runs (posted, then withdrawn).
  static constexpr uint32_t kSelfDragCode = 0x2020095;
  void BeginSelfDrag();
  void EndSelfDrag();

  // Whether a drop of data may be a link: the component's own figure data
  // (frame data, its document or its older document) is never linked, it
  // is placed as figures.
  bool AllowsLink(IDataObject* data) const;
  // Judges data entering pane, which shows page, at a document point and
  // builds its feedback; true when it is acceptable.
  bool DragEnter(IDataObject* data, CEditPane* pane, int page, POINT point);
  // The data over a document point of pane, which shows page and whose
  // visible rectangle is visible: the feedback follows the point, and is
  // hidden outside the rectangle.
  bool DragOver(CEditPane* pane, int page, POINT point, const RECT& visible);
  // Performs the drop of the data judged at entry onto pane at a document
  // point with the drop's key state (Ctrl and Shift: a link); true when it
  // was taken.
  bool Drop(IDataObject* data, CEditPane* pane, DWORD keyState, POINT point, const RECT& visible);
  // The drag left: the feedback goes and the judgement is cleared.
  void DragLeave();
  // Takes the feedback off the panes; ClearFeedback also destroys it.
  void HideFeedback();
  void ClearFeedback();
  // True from a drag's entry until it leaves or drops.
  bool IsDragging() const { return dragging_; }
  // The point of the running drag ((-16384, -16384) when none).
  POINT GetPoint() const { return point_; }
  // The dropped figures' reference point, the centre of their common
  // bounding box; (-16384, -16384) when the drag holds none.
  POINT GetFiguresCentre() const { return figuresCentre_; }
  // The object's size and grab point in document units (zero when the drag
  // shows no object rectangle).
  SIZE GetObjectSize() const { return objectSize_; }
  POINT GetHotSpot() const { return hotSpot_; }

 private:
  static constexpr LONG kNoPoint = -16384;

  // The native figures of the data in format read into the scratch page
  // set; false (the set emptied) when they cannot be read or are refused.
  bool ReadFigures(COleDataObject& data, UINT format);
  // Text alone (no picture or object beside it) dropped at a document
  // point of pane goes into a new text frame there.
  bool DropText(IDataObject* data, CEditPane* pane, POINT point);
  bool FindFiguresCentre();
  // The preview of the read figures moving with the cursor.
  bool BuildFiguresFeedback(CEditPane* pane);
  // The rectangle of the object the data offers, in format.
  void BuildObjectFeedback(COleDataObject& data, UINT format);
  // The object rectangle's record with its top-left corner at the point
  // less the grab point.
  void PlaceObjectFrame(POINT point);
  void Reset();

  CDravDoc* document_;
  CSelectionManager* selection_;
  bool selfDrag_ = false;
  bool acceptable_ = false;
  bool dragging_ = false;
  bool figures_ = false;
  int page_ = 0;
  POINT point_{kNoPoint, kNoPoint};
  POINT figuresCentre_{kNoPoint, kNoPoint};
  shared::PageSetRecord dropPages_{};
  bool hasDropPages_ = false;
  std::unique_ptr<CDragTransformCommand> figuresPreview_;
  CModeOverlay* figuresOverlay_ = nullptr;
  std::unique_ptr<CFigureObject> objectFrame_;
  CModeOverlay* objectOverlay_ = nullptr;
  POINT hotSpot_{};
  SIZE objectSize_{};
};
