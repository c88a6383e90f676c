// CEditPane: one child window of the view control that shows one page slot
// of the document at one zoom, and keeps the display state of that window
// (page, zoom and special zoom, plane masks, display and snap switches,
// background colour, visible document rectangle).
//
// This is the pane in the least form the view control needs: its state,
// its page and plane accessors, the conversions between client pixels and
// document units, one scroll step by key code, and painting of the page's
// paper on the desk. The drawing view completes it (the figure store's view
// of the page, figures, rulers, scroll bars, status strip, split boxes,
// mouse-mode routing).
//
// Rules of this least form (ours):
// - The screen has 96 pixels per inch; a document unit is 1/40 mm, so at
//   zoom 1000 (100 %) one inch of 1016 document units takes 96 pixels.
// - Client (0, 0) shows the document point (visible.left, visible.top).
// - The special-zoom code 4 (whole paper) places the paper centred in the
//   client area at the largest zoom at which it fits, 8 pixels from the
//   nearer edges; every other code keeps the zoom and shows the paper's
//   top-left corner at client (0, 0). Placing happens when the visible
//   rectangle is not yet placed (all four -16384) and the window has a size.
// - One key-scroll step moves the visible rectangle by a tenth of the
//   client width or height.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "HandleList.h"
#include "bwfdm/FdmTypes.h"
#include "shared/PageSetRecord.h"
#include "zidu/Wnd.h"

class CDravDoc;
class CDravView;
class CDravControlApp;
class CMouseMode;
class IPaneSnapFinder;

// What the pane knows of its document's pages: set by the view control when
// it binds the pane.
struct PanePageFacts {
  int32_t backPages = 8;
  int32_t slotCount = 109;
  // In document units: the whole paper, and the printable area inside its
  // margins (whose top-left corner is -16384, -16384).
  FDMRECT paper{-16384, -16384, -16384 + 8400, -16384 + 11880};
  FDMRECT printable{-16384, -16384, -16384 + 8400, -16384 + 11880};
  // The document's figure store and page set, through which the pane draws
  // figure records (null: the pane draws none).
  HFDM store = nullptr;
  shared::PageSetRecord pageSet{};
};

// The display state of a pane that one pane copies to another.
struct PaneDisplayState {
  static constexpr int32_t kUnplaced = -16384;

  int16_t currentPage = 9;
  int16_t previousPage = 1;
  uint16_t inputPlaneNormal = 1;
  uint16_t viewPlanesNormal = 0xFFFF;
  uint16_t selectPlanesNormal = 0x3FFF;
  uint16_t inputPlaneBack = 8192;
  uint16_t viewPlanesBack = 0xFFFF;
  uint16_t selectPlanesBack = 0x3FFF;
  uint16_t backPagesShown = 255;
  int16_t zoom = 1000;
  int16_t previousZoom = 1000;
  uint8_t specialZoom = 1;
  uint8_t previousSpecialZoom = 105;
  COLORREF backColour = 0xFFFFFF;
  int16_t useBackColour = 0;
  int32_t marginArea = 1;   // DisplayMargin of the window
  int32_t marginFrame = 1;  // the margin frame is drawn
  int32_t deskTop = 1;      // DisplayDeskTop
  int32_t rulers = 0;       // DisplayScale
  int32_t grid = 0;         // DisplayGrid
  int32_t scaleGuides = 0;  // DisplayScaleGuide
  int32_t viewObjects = 0;  // DisplayView
  int32_t assistLines = 1;  // DisplayAssistLine
  int32_t snapMode = 0;
  int32_t snapAssistLine = 0;
  int32_t snapScale = 0;
  int16_t snapScaleGuide = 0;
  int16_t draftMode = 0;
  int32_t scrollBars = 1;  // DisplayScrollBar
  int32_t scrollBarsSecond = 1;
  POINT gridOrigin{0, 0};
  SIZE gridInterval{400, 400};
  RECT visible{kUnplaced, kUnplaced, kUnplaced, kUnplaced};  // document units
};

class CEditPane : public CWnd {
 public:
  // Pane kinds.
  static constexpr int16_t kKindEdit = 0;
  static constexpr int16_t kKindSlideShow = 4;
  static constexpr int16_t kKindHidden = 5;
  static constexpr int16_t kKindFigureStepping = 6;
  // Special-zoom codes.
  static constexpr uint8_t kSpecialZoomNone = 1;
  static constexpr uint8_t kSpecialZoomWholePaper = 4;

  CEditPane() = default;
  ~CEditPane() override;

  void Bind(CDravView* view, CDravDoc* document, CDravControlApp* app, const PanePageFacts& facts);
  // The bound objects; 0x20209B9 is raised when the pane has none.
  CDravView* GetViewControl() const;
  CDravDoc* GetDocument() const;
  CDravControlApp* GetApp() const { return app_; }

  int16_t GetType() const { return kind_; }
  void SetType(int16_t kind) { kind_ = kind; }
  int16_t GetIndex() const { return index_; }
  void SetIndex(int16_t index) { index_ = index; }

  // The companion record the view control gives every pane it creates:
  // the table of handle lists, all empty; false when it cannot be
  // allocated.
  bool CreateCompanion();
  HandleListTable* GetHandleLists() const { return companion_.get(); }

  // Creates the pane's window as a child of the view window.
  bool CreatePaneWindow(HWND parent, DWORD style);

  // Display state.
  const PaneDisplayState& GetDisplayState() const { return state_; }
  // Takes state over (the visible rectangle included) and repaints.
  void SetDisplayState(const PaneDisplayState& state);
  int16_t GetCurrentPage() const { return state_.currentPage; }
  // 0 (nothing changes) for a page outside 1 to the slot count.
  int SetCurrentPage(int16_t page);
  int GetPageClass() const;
  uint16_t GetInputPlaneMask() const;
  // The position of the highest set bit of the input-plane mask (1 to 14),
  // 0 for an empty mask.
  int GetInputPlaneNumber() const;
  void SetInputPlaneMask(uint16_t mask);
  uint16_t GetViewPlaneMask() const;
  uint16_t GetViewBackPages() const { return state_.backPagesShown; }
  int16_t GetZoom() const { return state_.zoom; }
  void SetZoom(int16_t zoom);
  uint8_t GetZoomSpecial() const { return state_.specialZoom; }
  // Keeps the current code as the previous one first.
  void SetZoomSpecial(uint8_t code);
  int32_t GetDisplayMargin() const { return state_.marginArea; }
  void SetDisplayMargin(int32_t on) { SetSwitch(state_.marginArea, on); }
  int32_t GetMarginFrame() const { return state_.marginFrame; }
  void SetMarginFrame(int32_t on) { SetSwitch(state_.marginFrame, on); }
  int32_t GetDisplayDeskTop() const { return state_.deskTop; }
  void SetDisplayDeskTop(int32_t on) { SetSwitch(state_.deskTop, on); }
  int32_t GetDisplayScale() const { return state_.rulers; }
  void SetDisplayScale(int32_t on) { SetSwitch(state_.rulers, on); }
  int32_t GetDisplayGrid() const { return state_.grid; }
  void SetDisplayGrid(int32_t on) { SetSwitch(state_.grid, on); }
  int32_t GetDisplayScaleGuide() const { return state_.scaleGuides; }
  void SetDisplayScaleGuide(int32_t on) { SetSwitch(state_.scaleGuides, on); }
  int32_t GetDisplayView() const { return state_.viewObjects; }
  void SetDisplayView(int32_t on) { SetSwitch(state_.viewObjects, on); }
  int32_t GetDisplayAssistLine() const { return state_.assistLines; }
  void SetDisplayAssistLine(int32_t on) { SetSwitch(state_.assistLines, on); }
  int32_t GetSnapMode() const { return state_.snapMode; }
  void SetSnapMode(int32_t mode) { state_.snapMode = mode; }
  int32_t GetSnapAssistLine() const { return state_.snapAssistLine; }
  void SetSnapAssistLine(int32_t on) { state_.snapAssistLine = on; }
  int32_t GetSnapScale() const { return state_.snapScale; }
  void SetSnapScale(int32_t on) { state_.snapScale = on; }
  int16_t GetSnapScaleGuide() const { return state_.snapScaleGuide; }
  void SetSnapScaleGuide(int16_t on) { state_.snapScaleGuide = on; }
  int16_t GetDraftMode() const { return state_.draftMode; }
  void SetDraftMode(int16_t mode) { state_.draftMode = mode; }
  void SetScrollBarWords(int32_t first, int32_t second);
  COLORREF GetBackgroundColor() const;

  // The focus-pane flag the view control sets when the focus moves.
  bool HasFocusFlag() const { return focusFlag_; }
  void SetFocusFlag(bool focused) { focusFlag_ = focused; }
  // Told when the mouse enters or leaves the pane (the drawing view adds
  // the pane's cursor and feedback); whether the mouse is inside.
  void OnMouseEntered() { mouseInside_ = true; }
  void OnMouseExited() { mouseInside_ = false; }
  bool IsMouseInside() const { return mouseInside_; }
  // The show state the pane took from its window when the view was shown:
  // 1 visible, 2 minimised, 3 maximised (0 before).
  int GetShowState() const { return showState_; }
  void SetShowState(int state) { showState_ = state; }
  // Set when the pane's size or zoom changed; the scroll-palette event
  // clears it.
  bool IsLayoutChanged() const { return layoutChanged_; }
  void SetLayoutChanged(bool changed) { layoutChanged_ = changed; }
  // Set by an automatic scroll step; the view's timer clears it.
  bool IsAutoScrolling() const { return autoScroll_; }
  void SetAutoScrolling(bool on) { autoScroll_ = on; }

  // Geometry.
  RECT GetVisibleRect() const { return state_.visible; }
  bool IsPlaced() const;
  // The paper's rectangle in document units.
  FDMRECT GetPageArea() const { return facts_.paper; }
  // Client pixels to document units, held to the 32-bit range (a point
  // from outside, a dropped file's, may lie anywhere).
  int32_t ClientToDocX(int32_t x) const;
  int32_t ClientToDocY(int32_t y) const;
  void ClientToDocPoint(POINT* point) const;
  int32_t ClientToDocLength(int32_t pixels) const;
  // Document to client pixels; the pixels are held to -2^30 to 2^30, so
  // that a rectangle anywhere in the document plane (a figure's from the
  // file) stays a rectangle the window system can take and widen.
  int32_t DocToClientX(int32_t x) const;
  int32_t DocToClientY(int32_t y) const;
  int32_t DocToClientLength(int32_t length) const;
  // A document length in client pixels at a zoom (tenths of a percent).
  static int32_t DocLengthToClientAtZoom(int32_t length, int16_t zoom);
  // length x 40 x 1000 / zoom, truncated.
  int32_t ScreenMmToDocLength(double millimetres) const;
  // Places the visible rectangle for the special-zoom code (rules above).
  void PlacePage();
  // One step in the direction of the scroll code (12 up, 13 down, 14 left,
  // 15 right, 16 up-left, 17 down-left, 18 up-right, 19 down-right); false
  // for any other code.
  bool KeyScroll(int code, int repeat);

  // Services the document's pane services call.
  // Invalidates the pane (the rulers and scroll-bar corner windows join it
  // when the drawing view gives the pane its own).
  void InvalidateAll();
  // Invalidates a document rectangle: its client pixels widened by 1 at the
  // left and top and 2 at the right and bottom; nothing without a window.
  void InvalidateDocRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Draws one figure record into the visible part of the pane through the
  // pane's figure-store view (PaneFigureView); the count of records drawn
  // tells the callers' tests.
  void DrawFigureRecord(const uint8_t* record);
  int GetDrawnRecordCount() const { return drawnRecords_; }
  // The document's figure store and page set the pane draws from.
  HFDM GetStore() const { return facts_.store; }
  const shared::PageSetRecord& GetPageSet() const { return facts_.pageSet; }
  // 1 for a dark background (30 R + 59 G + 11 B below 12801), on which
  // feedback takes its second colour, else 0.
  int GetBackgroundIndex() const;
  // The pane's feedback-drawn flags: the handles of the selection are on
  // screen (kHandlesDrawn), the drag preview is (kDragFeedbackDrawn). They
  // keep the exclusive-or pictures paired across repaints.
  static constexpr int kHandlesDrawn = 1;
  static constexpr int kDragFeedbackDrawn = 2;
  bool IsFeedbackDrawn(int flag) const { return (feedbackDrawn_ & flag) != 0; }
  void SetFeedbackDrawn(int flag, bool drawn) {
    feedbackDrawn_ = drawn ? (feedbackDrawn_ | flag) : (feedbackDrawn_ & ~flag);
  }
  // The background-edit state: the mode (1 while the pane edits background
  // pages), its second flag and the page the pane tracks. In background
  // editing when both are 1.
  uint16_t GetBackEditMode() const { return backEditMode_; }
  uint16_t GetBackEditFlag() const { return backEditFlag_; }
  void SetBackEditState(uint16_t mode, uint16_t flag);
  int16_t GetTrackedPage() const { return trackedPage_; }
  void SetTrackedPage(int16_t page) { trackedPage_ = page; }
  // Takes a changed rectangle of a page: only for the tracked page, which
  // then repaints that rectangle; 1 when the pane took it.
  int UpdatePageRect(int page, const FDMRECT& rect);
  // The drawing mode (-1 keeps the pane's value); the store's view drawing
  // mode follows it: 1 gives 1, 2 gives 49, any other 0.
  void SetDrawingMode(int16_t mode);
  int32_t GetStoreDrawingMode() const { return storeDrawingMode_; }
  // UpdateWindow on the rulers and corner windows when shown, then on the
  // pane.
  void UpdatePaneWindows();
  // The reset step after a load: the display state is placed again for the
  // pane's current page (the reset kind is kept for the drawing view's own
  // steps) and the pane repaints.
  void ResetDisplayState(int kind);
  int GetLastResetKind() const { return lastResetKind_; }
  // The plane settings of the pane's current page, taken over.
  void ApplyPagePlaneSettings(uint16_t inputPlanes, uint16_t viewPlanes, uint16_t selectPlanes,
                              uint16_t backPages);
  // Point snapping. The pane's own snap kinds (bit 0 figure snapping on,
  // bits 1 to 8 the kinds 1 to 8), which a caller may set for one search and
  // clear afterwards; while bit 0 is clear the finder's component-wide kinds
  // apply. The snap mark position is the client position of the last point
  // snapped with the component-wide kinds, (-1, -1) when none.
  static constexpr uint32_t kSnapOn = 1;
  void SetSnapKinds(uint32_t kinds) { snapKinds_ = kinds; }
  uint32_t GetSnapKinds() const { return snapKinds_; }
  POINTS GetSnapMarkPosition() const { return snapMark_; }
  void ForgetSnapMark() { snapMark_ = POINTS{-1, -1}; }
  // The figure search the pane's snapping uses (not owned); null finds none.
  void SetSnapFinder(IPaneSnapFinder* finder) { snapFinder_ = finder; }
  // Snaps a document point in place for mode: 1 when the point was moved
  // onto a figure's snap point of the current page, 0 otherwise (always 0
  // without a mode or a finder, in a slide-show pane or while Tab is held).
  // With force or flag set the snap mark is forgotten first. The kinds are
  // the pane's own when their bit 0 is set, else the finder's
  // component-wide kinds; without force the mode must want point snapping
  // (the finder asks it). Only a search with the
  // component-wide kinds moves the snap mark (onto the point, or to
  // (-1, -1) when nothing is found); forced searches with the pane's own
  // kinds show none.
  // Least form: the guide, grid, assist-line and ruler-scale snapping that
  // follows a failed figure search comes with the drawing view's guides.
  int SnapPoint(POINT* point, CMouseMode* mode, int force, int flag);

  // Selection services.
  // The plane byte of a figure inside a composite, which every plane mask
  // lets through.
  static constexpr int kChildPlane = 255;
  static constexpr int32_t kNoFocusFigure = -1;
  // The screen length of the base pick half-size.
  static constexpr double kBasePickMillimetres = 0.25;
  // The planes whose figures may be selected on the current page (bits 0
  // to 13); 0 lets nothing be selected.
  uint16_t GetSelectPlanes() const;
  // 1 when plane (1 to 14) is among them, else 0.
  int IsPlaneSelectable(int plane) const;
  // Half the side of a pick square of aperture 1: 0.25 mm of screen at the
  // pane's zoom, in document units.
  int32_t GetBasePickHalfSize() const { return ScreenMmToDocLength(kBasePickMillimetres); }
  // The figure the pane's edit context works on; picks test only it.
  int32_t GetFocusFigure() const { return focusFigure_; }
  void SetFocusFigure(int32_t figure) { focusFigure_ = figure; }
  // The popup palette: shown with a kind at a document point, hidden.
  // Least form: the pane keeps the request; the palette window comes with
  // the popup command palette.
  void ShowPopupPalette(int kind, FDMPOINT point);
  void HidePopupPalette() { popupShown_ = false; }
  bool IsPopupPaletteShown() const { return popupShown_; }
  int GetPopupPaletteKind() const { return popupKind_; }
  FDMPOINT GetPopupPalettePoint() const { return popupPoint_; }
  // The input-method open state the pane saved for text input.
  bool GetSavedImeOpen() const { return savedImeOpen_; }
  void SetSavedImeOpen(bool open) { savedImeOpen_ = open; }

  // The pane's cursor shape: an id of the component's cursors that the
  // modes and trackers set (0, 1 and 2 ordinary, 13 and 14 dragging, ...).
  // Least form: the pane keeps the id; the window cursor follows it with the
  // pane's pointer feedback.
  void SetCursorShape(int id) { cursorShape_ = id; }
  int GetCursorShape() const { return cursorShape_; }

  // The change mark of reference-figure editing in this pane.
  void SetReferenceEditChanged(bool changed) { referenceEditChanged_ = changed; }
  bool IsReferenceEditChanged() const { return referenceEditChanged_; }

 protected:
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  int32_t DocToClientPixels(int64_t length) const;
  int64_t ClientToDocUnits(int32_t pixels) const;
  void SetSwitch(int32_t& field, int32_t value);
  void Repaint();
  void PaintPaper(HDC dc);

  CDravView* view_ = nullptr;
  CDravDoc* document_ = nullptr;
  CDravControlApp* app_ = nullptr;
  PanePageFacts facts_;
  PaneDisplayState state_;
  std::unique_ptr<HandleListTable> companion_;
  int16_t kind_ = kKindEdit;
  int16_t index_ = -1;
  bool focusFlag_ = false;
  bool autoScroll_ = false;
  bool mouseInside_ = false;
  int showState_ = 0;
  bool layoutChanged_ = false;
  int drawnRecords_ = 0;
  int feedbackDrawn_ = 0;
  uint16_t backEditMode_ = 0;
  uint16_t backEditFlag_ = 0;
  int16_t trackedPage_ = 0;
  int32_t storeDrawingMode_ = 0;
  int lastResetKind_ = 0;
  bool referenceEditChanged_ = false;
  uint32_t snapKinds_ = 0;
  POINTS snapMark_{-1, -1};
  IPaneSnapFinder* snapFinder_ = nullptr;
  int32_t focusFigure_ = kNoFocusFigure;
  bool popupShown_ = false;
  int popupKind_ = 0;
  FDMPOINT popupPoint_{};
  bool savedImeOpen_ = false;
  int cursorShape_ = 0;
};
