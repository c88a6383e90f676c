// The document's overlay manager and the base of its overlays: the small
// objects that draw feedback (the selection's handles, markers, rubber
// bands, previews) over the panes by exclusive-or, so that drawing the same
// picture twice restores the screen and no pane is ever repainted for
// feedback. The document makes the manager before its selection manager;
// the manager owns every overlay it made, in the order made, until it
// destroys them or is destroyed with the document.
//
// Every overlay keeps two flags: shown (it is meant to be visible) and
// drawn (the last draw put its current picture on, or took the picture it
// drew last off). Drawing with drawn 1 paints the current picture, with
// drawn 0 the picture drawn last; committing makes the current picture the
// drawn one. A draw into a pane that shows another page than the
// overlay's draws nothing.
//
// The pane paints call PaintOverlays after the page was painted, which puts
// every overlay that was on screen before on again; a pane about to repaint
// calls HideAllInPane first.
//
// Rules of ours:
// - A pane paint puts on again only the overlays that are shown or that
//   HideAllInPane took off; an overlay hidden (or never shown) stays off,
//   so that no paint leaves a picture on screen that no hide takes off.
// - Overlays draw into the pane window's device context: the panes have no
//   memory device context of their own so far.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shell/DravViewRef.h"
#include "win/Gdi.h"
#include "zidu/Object.h"

class CDravDoc;
class CDravView;
class CEditCommand;
class CEditPane;
class CFigureObject;

class CModeOverlay : public CObject {
  DECLARE_DYNAMIC(CModeOverlay)

 public:
  // The colours most overlays draw in on panes of background index 0 and 1.
  static constexpr COLORREF kLightBackgroundColour = 0xFF0000;
  static constexpr COLORREF kDarkBackgroundColour = 0xFFFF00;

  CModeOverlay(CDravDoc* document, int16_t page);
  ~CModeOverlay() override = default;
  CModeOverlay(const CModeOverlay&) = delete;
  CModeOverlay& operator=(const CModeOverlay&) = delete;

  // A pane has painted: when the pane is one of the document's active
  // view's, the picture goes on again (drawn 1).
  virtual void OnPanePainted(CEditPane* pane, int flag);
  // Takes the picture off (drawn 0, drawn again when erase on hide is set,
  // shown 0); nothing without feedback drawing or when not shown.
  virtual void Hide();
  // Draws the current picture (drawn 1) or the last drawn one (drawn 0).
  virtual void Draw(CEditPane* pane) {}
  // Puts the picture on (drawn 1, shown 1, drawn into the panes when draw
  // on show is set); nothing without feedback drawing or when shown.
  virtual void Show();
  // Whether a show or hide draws into the pane.
  virtual int NeedsDrawing(CEditPane* pane) { return 1; }
  // Whether a hide in the focus-pane-only layout sub-mode draws into every
  // pane.
  virtual int DrawsInAllPanes() { return 0; }
  virtual void OnFocusChanging() {}
  virtual void OnFocusChanged(CEditPane* pane) {}
  virtual void OnDestroy() {}
  virtual CFigureObject* GetFigure() { return nullptr; }
  virtual int IsDegenerate() { return 0; }
  // Whether the overlay belongs to the selection display.
  virtual int IsBoundToSelection() { return 0; }
  // Rebuilds the current picture from its sources; nonzero when done.
  virtual int UpdatePreview() { return 0; }
  virtual void AssignPage(int16_t page) {}
  virtual void SetPoint(FDMPOINT point) {}
  virtual void SetPoints(FDMPOINT first, FDMPOINT second) {}
  virtual void SetAnchor(const uint8_t* record, FDMPOINT point) {}
  virtual void SetVisibility(int first, int second) {}
  virtual void SetLocked(int locked) {}
  virtual int ToggleState() { return 0; }
  virtual void AddPoint(FDMPOINT point) {}
  virtual void RemoveLastPoint() {}
  // Remembers the current picture as the drawn one.
  virtual void Commit() {}

  CDravDoc* GetDocument() const { return document_; }
  // The view the overlay draws in: the view it was attached to while that
  // view lives, else the document's active view.
  CDravView* GetView() const;
  // Attaches the overlay to the view (null: back to the active view).
  void AttachToView(CDravView* view) { view_ = CDravViewRef(view); }
  int16_t GetPage() const { return page_; }
  // The page, and the class's own page (AssignPage).
  void SetPage(int16_t page);
  bool IsShown() const { return shown_; }
  bool IsDrawn() const { return drawn_; }
  // The picture is no longer on any pane (a pane taking the overlay over
  // draws it afresh).
  void ForgetDrawn() { drawn_ = false; }
  // Marks the overlay shown without drawing: the next paint of a pane puts
  // it on.
  void MarkShown() { shown_ = true; }
  // Switch drawing off or on without drawing: mode 0 erase on hide, 1 draw
  // on show, 2 both.
  void SuppressDrawing(int mode);
  void EnableDrawing(int mode);
  // Takes the picture off one pane that is about to repaint (drawn 0, the
  // pane drawn when NeedsDrawing asks, shown 0); the next paint of the
  // pane puts it on again.
  void TakeOffPane(CEditPane* pane);

 protected:
  // The overlay's view takes feedback drawing and has a window.
  bool AcceptsFeedback() const;
  // Draws into the pane when it shows the page of the picture.
  void DrawInto(CEditPane* pane);
  // Show's and Hide's drawing: the view's panes for which NeedsDrawing
  // answers 1 (the focus pane alone in layout sub-mode 3, unless hiding
  // draws into all panes).
  void DrawIntoPanes(bool hiding);
  // Whether the pane is one of the overlay's view's panes.
  bool IsActiveViewPane(CEditPane* pane) const;
  // The page the picture being drawn lies on: the drawn picture's for
  // classes that keep one apart.
  virtual int16_t PageOfPicture() const { return page_; }
  // Classes whose show and hide the panes' flags govern (NeedsDrawing
  // decides per pane) draw whether or not they count as shown.
  virtual bool FollowsPaneFlags() const { return false; }
  // Marks the picture put on (drawn 1, shown 1).
  void BeginShowing();
  // The colour for the pane's background index.
  COLORREF ColourFor(CEditPane* pane) const;
  void SetColours(COLORREF light, COLORREF dark) { colours_[0] = light, colours_[1] = dark; }
  void SetShown(bool shown) { shown_ = shown; }
  void SetDrawn(bool drawn) { drawn_ = drawn; }
  bool DrawsOnShow() const { return drawOnShow_; }

 private:
  CDravDoc* document_;
  CDravViewRef view_;
  int16_t page_;
  COLORREF colours_[2] = {kLightBackgroundColour, kDarkBackgroundColour};
  bool shown_ = false;
  bool drawn_ = false;
  bool eraseOnHide_ = true;
  bool drawOnShow_ = true;
  // Taken off a pane by TakeOffPane and waiting for the pane's paint.
  bool awaitingPaint_ = false;
};

class CModeOverlayManager {
 public:
  // The handle overlay kinds CreateOverlay makes.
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

  // Creation: each creator builds and initialises the overlay, appends it
  // and, with show 1, shows it (ShowOrDefer); null, with nothing appended,
  // when it cannot be made.
  // The handle overlay of a kind (0, 1, 2, 3, 6) for a slot's selection.
  CModeOverlay* CreateOverlay(int kind, int16_t page, int show, int slot);
  // Null without a figure or an active pane, or when the work copy cannot
  // be made.
  CModeOverlay* CreateFigureOverlay(int16_t page, CFigureObject* figure, int show);
  CModeOverlay* CreatePointOverlay(int16_t page, FDMPOINT point, int show, int markerStyle);
  CModeOverlay* CreateRubberBandOverlay(int16_t page, FDMPOINT first, FDMPOINT second,
                                        int colourMode, int show);
  CModeOverlay* CreateHandleOverlay(int16_t page, FDMPOINT anchor, FDMPOINT first, FDMPOINT second,
                                    int firstVisible, int secondVisible, int show);
  CModeOverlay* CreateHandlePointOverlay(int16_t page, FDMPOINT anchor, const uint8_t* bezier,
                                         FDMPOINT handle, int firstVisible, int secondVisible,
                                         int show);
  // The preview of command's drag, built in the mode (never shown by
  // creation); with a first drag point the command takes it first.
  CModeOverlay* CreateCommandOverlay(CEditCommand* command, int16_t page,
                                     const FDMPOINT* firstDragPoint, uint32_t keys, int mode);
  CModeOverlay* CreateAnchorOverlay(int16_t page, FDMPOINT point, int sizeValue, int show);
  CModeOverlay* CreateCentreOverlay(int16_t page, FDMPOINT point, int show);
  CModeOverlay* CreateTraceOverlay(int16_t page, FDMPOINT first, int show);

  // Operations on one overlay; a null overlay is ignored.
  void Show(CModeOverlay* overlay);
  void Hide(CModeOverlay* overlay);
  // Hide, show, commit: the picture moves from its last drawn state to its
  // current state.
  void RedrawOverlay(CModeOverlay* overlay);
  void RefreshOverlay(CModeOverlay* overlay) { RedrawOverlay(overlay); }
  // Redraws the overlay when the active view takes feedback drawing, else
  // only marks it shown for the next paint.
  void ShowOrDefer(CModeOverlay* overlay);
  // Drawing switched off (HideOverlay) or on (ShowOverlay) without drawing:
  // mode 0 erase on hide, 1 draw on show, 2 both.
  void HideOverlay(CModeOverlay* overlay, int mode);
  void ShowOverlay(CModeOverlay* overlay, int mode);
  void SetOverlayPage(CModeOverlay* overlay, int16_t page);
  // Forwarders; none of the setters draws.
  void SetPoint(CModeOverlay* overlay, FDMPOINT point);
  void SetHandleOverlayPoints(CModeOverlay* overlay, FDMPOINT first, FDMPOINT second);
  void SetHandleOverlayAnchor(CModeOverlay* overlay, const uint8_t* record, FDMPOINT point);
  void SetHandleOverlayVisibility(CModeOverlay* overlay, int first, int second);
  void SetHandleOverlayLocked(CModeOverlay* overlay, int locked);
  void SetOverlayOption(CModeOverlay* overlay, FDMPOINT point);
  void UndoOverlayStep(CModeOverlay* overlay);
  CFigureObject* GetOverlayFigure(CModeOverlay* overlay);
  int IsOverlayDegenerate(CModeOverlay* overlay);
  int UpdateOverlayPreview(CModeOverlay* overlay);
  // Hides, removes and deletes the caller's overlay and sets its pointer
  // to null, also when hiding throws (the exception is passed on).
  void DestroyOverlay(CModeOverlay** overlay);

  // Operations on all overlays; each does nothing while the document's
  // active view does not take feedback drawing. With all 0 only the
  // overlays not bound to the selection.
  void HideAll(int all);
  void ShowAll(int all);
  // The pane is about to repaint: every overlay's picture comes off it.
  void HideAllInPane(CEditPane* pane, int all);
  // The pane has painted: every overlay puts its picture on again.
  void PaintOverlays(CEditPane* pane, int flag);
  // The view's active pane is about to change, and has changed, while a
  // gesture keeps its overlays.
  void NotifyAll();
  void NotifyAllPane(CEditPane* pane);

  // Hands the overlays (every one with all 1, else the shown ones) to the
  // pane: each forgets that it was drawn, so the pane's next paint puts it
  // on, and one that draws into the pane is attached to the pane's view.
  void AttachToPane(CEditPane* pane, int all);
  // Every overlay takes the page.
  void SetPage(int16_t page);
  size_t GetCount() const { return overlays_.size(); }
  // Deletes every overlay (the document releases its data).
  void RemoveAll();

 private:
  bool AcceptsFeedback() const;
  // Appends the overlay and shows it with show 1; null for a null overlay.
  CModeOverlay* Adopt(std::unique_ptr<CModeOverlay> overlay, int show);

  CDravDoc* document_;
  std::vector<std::unique_ptr<CModeOverlay>> overlays_;
};
