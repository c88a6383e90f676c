// The document's overlay manager and the base of its overlays: the small
// objects that draw feedback (the selection's handles, markers, rubber
// bands, previews) over the panes by exclusive-or, so that drawing the same
// picture twice restores the screen. The document makes the manager before
// its selection manager; the manager owns every overlay it made, in the
// order made, until it destroys them or is destroyed with the document.
//
// Least form: the manager, the overlay base with its shown and drawn state
// and the show and hide protocol, the handle overlays of kinds 0, 1, 2, 3
// and 6 and the centre marker as the selection manager creates them. An
// overlay's picture is drawn by its class: the handle pictures come with the
// handle lists, the other overlay classes with the modes that use them; so
// far Draw puts nothing on screen. The view's feedback switch is taken as on
// while the document's active view has a window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "zidu/Object.h"

class CDravDoc;
class CEditPane;

class CModeOverlay : public CObject {
  DECLARE_DYNAMIC(CModeOverlay)

 public:
  CModeOverlay(CDravDoc* document, int16_t page) : document_(document), page_(page) {}
  ~CModeOverlay() override = default;
  CModeOverlay(const CModeOverlay&) = delete;
  CModeOverlay& operator=(const CModeOverlay&) = delete;

  // Puts the picture on (drawn 1, shown 1, drawn into the panes when draw
  // on show is set); nothing without feedback drawing or when shown.
  virtual void Show();
  // Takes the picture off (drawn 0, drawn again when erase on hide is set,
  // shown 0); nothing without feedback drawing or when hidden.
  virtual void Hide();
  // Draws the current picture (drawn 1) or the last drawn one (drawn 0).
  virtual void Draw(CEditPane* pane) {}
  virtual void OnDestroy() {}
  // Whether the overlay belongs to the selection display.
  virtual int IsBoundToSelection() { return 0; }
  virtual void SetPoint(FDMPOINT) {}
  // Remembers the current picture as the drawn one.
  virtual void Commit() {}

  CDravDoc* GetDocument() const { return document_; }
  int16_t GetPage() const { return page_; }
  void SetPage(int16_t page) { page_ = page; }
  bool IsShown() const { return shown_; }
  bool IsDrawn() const { return drawn_; }
  // Marks the overlay shown without drawing: the next paint of a pane puts
  // it on.
  void MarkShown() { shown_ = true; }
  // Switch drawing off or on without drawing: mode 0 erase on hide, 1 draw
  // on show, 2 both.
  void SuppressDrawing(int mode);
  void EnableDrawing(int mode);

 protected:
  // The document's active view takes feedback drawing.
  bool AcceptsFeedback() const;
  void DrawIntoPanes();

 private:
  CDravDoc* document_;
  int16_t page_;
  bool shown_ = false;
  bool drawn_ = false;
  bool eraseOnHide_ = true;
  bool drawOnShow_ = true;
};

// The handle overlays of a selection slot: kind 0 the selection's handles,
// 1 resize, 2 rotation, 3 shear and 6 the parameter handles.
class CHandleOverlay : public CModeOverlay {
 public:
  CHandleOverlay(CDravDoc* document, int kind, int16_t page, int slot)
      : CModeOverlay(document, page), kind_(kind), slot_(slot) {}
  int IsBoundToSelection() override { return 1; }
  int GetKind() const { return kind_; }
  int GetSlot() const { return slot_; }

 private:
  int kind_;
  int slot_;
};

// The marker of a centre point.
class CCentreMarkerOverlay : public CModeOverlay {
 public:
  CCentreMarkerOverlay(CDravDoc* document, int16_t page, FDMPOINT point)
      : CModeOverlay(document, page), point_(point) {}
  void SetPoint(FDMPOINT point) override { point_ = point; }
  FDMPOINT GetPoint() const { return point_; }

 private:
  FDMPOINT point_;
};

class CModeOverlayManager {
 public:
  // The handle overlay kinds the manager makes.
  static constexpr int kSelectionHandles = 0;
  static constexpr int kResizeHandles = 1;
  static constexpr int kRotationHandles = 2;
  static constexpr int kShearHandles = 3;
  static constexpr int kParameterHandles = 6;

  explicit CModeOverlayManager(CDravDoc* document) : document_(document) {}
  ~CModeOverlayManager();
  CModeOverlayManager(const CModeOverlayManager&) = delete;
  CModeOverlayManager& operator=(const CModeOverlayManager&) = delete;

  CDravDoc* GetDocument() const { return document_; }
  // The handle overlay of a kind (0, 1, 2, 3, 6) for a slot's selection;
  // null for other kinds. Shown at once with show 1.
  CModeOverlay* CreateOverlay(int kind, int16_t page, int show, int slot);
  CModeOverlay* CreateCentreOverlay(int16_t page, FDMPOINT point, int show);

  // Operations on one overlay; a null overlay is ignored.
  void Show(CModeOverlay* overlay);
  void Hide(CModeOverlay* overlay);
  // Hide, show, commit: the picture moves to its current state.
  void RedrawOverlay(CModeOverlay* overlay);
  // Redraws the overlay when the view takes feedback drawing, else only
  // marks it shown for the next paint.
  void ShowOrDefer(CModeOverlay* overlay);
  void SetOverlayPage(CModeOverlay* overlay, int16_t page);
  void SetPoint(CModeOverlay* overlay, FDMPOINT point);
  // Hides, removes and deletes the caller's overlay and sets its pointer
  // to null, also when hiding throws.
  void DestroyOverlay(CModeOverlay** overlay);

  // Every overlay, or with all 0 those not bound to the selection.
  void HideAll(int all);
  void ShowAll(int all);
  // Every overlay takes the page.
  void SetPage(int16_t page);
  size_t GetCount() const { return overlays_.size(); }
  // Deletes every overlay (the document releases its data).
  void RemoveAll();

 private:
  CModeOverlay* Adopt(std::unique_ptr<CModeOverlay> overlay, int show);

  CDravDoc* document_;
  std::vector<std::unique_ptr<CModeOverlay>> overlays_;
};
