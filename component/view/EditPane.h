// CEditPane: one child window of the view control that shows one page slot
// of the document at one zoom. It owns the view state of that window (the
// visible document rectangle, the page and its planes, zoom and special
// zoom, display and snap switches, background colour) and a drawing view of
// the figure store, through which every conversion between client pixels
// and document units is made.
//
// The pane's operations are split by concern:
// - EditPane.cpp: binding, creation, the window messages, plain accessors;
// - EditPanePages.cpp: initialisation and reset, page switching, planes,
//   background colour, re-applying the state;
// - EditPaneConversions.cpp: the store view's transform and the conversions;
// - EditPaneViewOps.cpp: redraw, quality, plane masks, zoom about a point,
//   point classification, drawing records at once, activation notices;
// - EditPaneZoom.cpp: choosing and applying zooms, placement, clamping,
//   pixel scrolling and the scroll bars;
// - EditPaneScrolling.cpp: scroll codes, steps, page turning, linked
//   scrolling and the scroll-bar notifications;
// - EditPaneChildren.cpp: the rulers, scroll bars, status box and split
//   boxes around the drawing area, and their layout.
//
// Rules of ours where the pane's own rules leave room:
// - The "desk rectangle" of a page is its paper: with the desk top in
//   effect the margin area is on, so the page area is the whole paper.
// - The view defaults are read in the field order of the display-defaults
//   record the host hands over (PaneDefaults.h).
// - The scroll unit, (400 / gcd(u, 400)) x (b / gcd(z, b)), is computed
//   wide and held to 1 to 32767: the unrounded zooms of layout panes (37
//   makes the second factor 1000) would overflow a 16-bit product.
// - A conversion that takes a device context for itself gives the store
//   back the output it had before (not merely none), so that a pane never
//   unbinds a context another part of the view bound.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "bwvda/VdaContainer.h"
#include "view/HandleList.h"
#include "view/PaneDisplayState.h"
#include "view/PopupCommand.h"
#include "text/TextFramePane.h"
#include "bwfdm/FdmTypes.h"
#include "shared/PageSetRecord.h"
#include "zidu/Wnd.h"

class CDravDoc;
class CDravView;
class CDravControlApp;
class CFigureObject;
class CMouseMode;
class IPaneSnapFinder;
class CPaneRuler;
class CPaneStatusBox;
class CRulerCornerBox;
class CSplitterBox;
class PaneToolTip;
class CFigureSnapper;
struct IDataObject;
struct PaneChildWindows;
struct ViewStateSaveOptions;

// The grid position of v on one axis of a positive interval: the grid line
// g at or before v (also left of the origin), the two drawn divisions
// around v (g + interval * k / divisions), the nearer of the two, a tie
// going to the later one.
int32_t GridSnapAxis(int32_t v, int32_t interval, int32_t origin, int32_t divisions);
// The multiple of step nearest to u, half a step rounding away from zero.
double ScaleStepSnap(double u, double step);
// The mouse-key flags from the asynchronous key state: MK_LBUTTON and
// MK_RBUTTON for the primary and secondary buttons (the physical buttons
// exchanged while SM_SWAPBUTTON is set), MK_SHIFT, MK_CONTROL, MK_MBUTTON.
UINT GetAsyncMouseKeyFlags();
// The place in the component's cursor table of a cursor id: ids 0 to 34,
// 70 to 74, 90 to 94 and 100 to 132 one after the other; -1 for an id
// that names no cursor.
int PaneCursorIndex(int id);

class CEditPane : public CWnd, public ITextFramePane {
 public:
  // Pane kinds.
  static constexpr int16_t kKindEdit = 0;
  static constexpr int16_t kKindLayoutFirst = 1;
  static constexpr int16_t kKindLayoutLast = 3;
  static constexpr int16_t kKindSlideShow = 4;
  static constexpr int16_t kKindHidden = 5;
  static constexpr int16_t kKindFigureStepping = 6;
  // Special-zoom codes: 1 the user's zoom, 2 fit the selection, 3 fit all
  // figures, 4 to 9 fit the paper or print area (both axes, width,
  // height), 100 to 112 fixed zooms.
  static constexpr uint8_t kSpecialZoomNone = 1;
  static constexpr uint8_t kSpecialZoomSelection = 2;
  static constexpr uint8_t kSpecialZoomAllFigures = 3;
  static constexpr uint8_t kSpecialZoomWholePaper = 4;
  static constexpr uint8_t kSpecialZoomLastFit = 9;
  static constexpr uint8_t kSpecialZoomFirstFixed = 100;
  static constexpr uint8_t kSpecialZoomActualSize = 105;
  // Page classes.
  static constexpr int kPageClassNormal = 0;
  static constexpr int kPageClassBackground = 1;
  static constexpr int kPageClassSpecial = 2;
  // The background-page masks hold pages 1 to 16 (bit n - 1 for page n).
  static constexpr int kBackPageMaskBits = 16;
  // Zoom limits outside layout panes.
  static constexpr int16_t kMinZoom = 50;
  static constexpr int16_t kMaxZoom = 8000;

  CEditPane();
  ~CEditPane() override;

  // What the text-frame editor asks of a pane (EditPaneTextFrame.cpp).
  HWND TextPaneWindow() const override { return m_hWnd; }
  int TextPanePage() const override { return GetCurrentPage(); }
  uint16_t TextPaneViewPlanes() const override { return GetViewPlaneMask(); }
  POINT TextPaneDocToClient(int32_t x, int32_t y) const override;
  void TextPaneBackground(COLORREF* colour, COLORREF* contrast) const override {
    GetBackgroundColor(colour, contrast);
  }
  FDMRECT TextPaneVisibleRect() const override;
  void TextPaneScrollRequest(int code, int32_t amount) override;
  int TextPaneDisplayMode() const override { return kind_; }

  // Binding (the view control binds a pane before its window exists).
  void Bind(CDravView* view, CDravDoc* document, CDravControlApp* app);
  // The bound objects; 0x20209B9 is raised when the pane has no view
  // control or the view control no document.
  CDravView* GetViewControl() const;
  CDravDoc* GetDocument() const;
  CDravControlApp* GetApp() const { return app_; }

  int16_t GetType() const { return kind_; }
  void SetType(int16_t kind) { kind_ = kind; }
  bool IsLayoutPane() const { return kind_ >= kKindLayoutFirst && kind_ <= kKindLayoutLast; }
  // The pane's position in the view control's list (its control id).
  int16_t GetStripIndex() const { return index_; }
  void SetStripIndex(int16_t index) { index_ = index; }

  // The companion record the view control gives every pane it creates:
  // the table of handle lists, all empty; false when it cannot be
  // allocated.
  bool CreateCompanion();
  HandleListTable* GetHandleLists() const { return companion_.get(); }

  // Creates the pane's window as a child of the view window (creation runs
  // Initialise).
  bool CreatePaneWindow(HWND parent, DWORD style);
  bool CreateScrollBars();
  HWND GetVerticalScrollBar() const { return vScroll_; }
  HWND GetHorizontalScrollBar() const { return hScroll_; }

  // The child windows around the drawing area (EditPaneChildren.cpp).
  // CreateScrollBars makes, in order, the vertical and horizontal scroll
  // bars (ids strip index << 16 and + 1), the status box (id 0) and the
  // split boxes beside the vertical bar (strip index << 16) and at the end
  // of the horizontal bar (+ 1), each shown only while the scroll bars are;
  // true when all five exist. CreateRulers makes the vertical ruler, the
  // horizontal ruler and their corner box (ids as the bars'); on failure
  // the three are destroyed and the answer is false. CreateTipControl
  // makes the pane's own tip control once.
  bool CreateRulers();
  bool CreateTipControl();
  // Teardown. DestroyScrollBars deletes the vertical and horizontal scroll
  // bars, the status box and the two split boxes, DestroyRulers the two
  // rulers and the corner, each that exists in that order with its pointer
  // cleared; both answer 1 and may run again.
  int DestroyScrollBars();
  int DestroyRulers();
  // When the window goes: the document's mode hears of it, the store view
  // closes, and the crosshair and the mouse-pane mark leave the pane.
  void ReleaseOnDestroy();
  void CloseStoreView();
  void DeleteTipControl();
  // The slide show keeps pane objects whose windows are gone: the child
  // windows and the window are destroyed and the view control forgotten.
  void DetachFromView();
  CDravView* GetBoundView() const { return view_; }
  // Places the children and the pane window in rect (view client
  // coordinates): an inset off each side (0 for a slide-show pane; 3 with
  // the view's border flag, else 0, while the view holds fewer than two
  // panes; half the frame width otherwise), the rulers (18 pixels) at the
  // top and left, the scroll-bar row (the system's horizontal scroll-bar
  // height) at the bottom and right with the status box at its left end
  // and the split boxes where allowed; the pane window gets what is left.
  void LayoutChildren(const RECT& rect);
  // Lays the children out again in the last area; nothing before the
  // first layout.
  void RelayoutChildren();
  RECT GetAreaRect() const;
  CPaneRuler* GetVerticalRuler() const;
  CPaneRuler* GetHorizontalRuler() const;
  CRulerCornerBox* GetRulerCorner() const;
  CPaneStatusBox* GetStatusBox() const;
  CSplitterBox* GetSplitBoxBesideVertical() const;
  CSplitterBox* GetSplitBoxBesideHorizontal() const;
  PaneToolTip* GetTipControl() const;
  // The mouse modes grey status-box cells out through the pane.
  void SetStatusBoxDisabled(int flags, int disabled);
  // The reference figure a figure-stepping pane shows (0-based).
  int16_t GetReferenceFigureNumber() const { return referenceFigure_; }
  void SetReferenceFigureNumber(int16_t number) { referenceFigure_ = number; }

  // Lifetime (EditPanePages.cpp).
  // Opens the store view (0x20209B9 when it cannot), takes the start page,
  // the view and grid defaults, the desk margins and the store's scale
  // unit, and re-applies the state.
  void Initialise();
  // Back to the defaults (a document reset or a new document): first
  // normal page, constructor plane masks, the view and grid defaults, the
  // special zoom applied as to an unplaced pane.
  void ResetToDefaults();
  // The document took over another page set: the store view is opened on
  // it again and a page that no longer exists gives way to the first
  // normal page.
  void RebindPageSet();
  // The reset after a load (the kind is kept for the callers' own steps);
  // the children are laid out again for the defaults' rulers.
  void ResetDisplayState(int kind);
  int GetLastResetKind() const { return lastResetKind_; }
  int GetStoreView() const { return storeView_; }
  // The document's figure store, which the pane's store view belongs to;
  // null once the view control no longer holds the document.
  HFDM Store() const;

  // Display state.
  const PaneDisplayState& GetDisplayState() const { return state_; }
  // Takes state over (the visible rectangle included), re-applies it to
  // the store view and repaints.
  void SetDisplayState(const PaneDisplayState& state);

  // Page and planes (EditPanePages.cpp).
  int16_t GetCurrentPage() const { return state_.currentPage; }
  int16_t GetPreviousPage() const { return state_.previousPage; }
  // Switches to page (-1: the current page again); 0 and nothing changes
  // for a page outside the slots, under the document's page lock or when
  // the current mode refuses; 1 otherwise.
  int SetCurrentPage(int page, int keepSelection = 0);
  bool CanChangePage(int page) const;
  bool IsPageChanged() const { return pageChanged_ != 0; }
  // 1 background page, 2 special page, 0 otherwise.
  int GetPageClass() const { return GetPageClass(state_.currentPage); }
  int GetPageClass(int page) const;
  // The view planes of the current page class with bit 14 (the background
  // pages) set only while they are drawn, masked to planes A to N in slide
  // mode.
  uint16_t GetViewPlaneMask() const { return GetViewPlaneMaskFor(GetPageClass()); }
  uint16_t GetViewPlaneMaskFor(int pageClass) const;
  // Stores the mask and applies the effective mask to the store view.
  void SetViewPlanes(uint16_t mask);
  // Bit 15 set while the document shows view objects; stored into the set
  // of the current page class; the stored value.
  uint16_t StoreViewPlaneMask(uint16_t mask);
  // Stores mask (-1 keeps the stored one) unless a background page is
  // shown, and gives the store view the background pages to draw.
  void ApplyBackPages(int mask);
  uint16_t GetInputPlaneMask() const;
  void SetInputPlaneMask(uint16_t mask);
  // The number of bits up to the highest set bit of the input mask.
  int GetInputPlaneNumber() const;
  uint16_t GetSelectPlanes() const;
  void SetSelectPlanes(uint16_t mask);
  // 1 when 1 <= plane <= 14 and the plane's bit is set in the normal
  // set's view or select mask.
  int IsPlaneViewed(int plane) const;
  int IsPlaneSelectable(int plane) const;
  uint16_t GetViewBackPages() const { return state_.backPagesShown; }
  // Ignored while a background page is shown.
  void SetViewBackPages(uint16_t mask);
  // The plane settings of the pane's current page, taken over and applied.
  void ApplyPagePlaneSettings(uint16_t inputPlanes, uint16_t viewPlanes, uint16_t selectPlanes,
                              uint16_t backPages);
  // The background-edit state: the mode (1 while the pane edits background
  // pages), its second flag and the background page edited (the tracked
  // page). In background editing when both are 1.
  uint16_t GetBackEditMode() const { return backEditMode_; }
  uint16_t GetBackEditFlag() const { return backEditFlag_; }
  void SetBackEditState(uint16_t mode, uint16_t flag);
  bool IsBackgroundEditing() const { return backEditMode_ == 1 && backEditFlag_ == 1; }
  int16_t GetTrackedPage() const { return trackedPage_; }
  void SetTrackedPage(int16_t page) { trackedPage_ = page; }
  // Takes a changed rectangle of a page: only for the tracked page, which
  // then repaints that rectangle; 1 when the pane took it.
  int UpdatePageRect(int page, const FDMRECT& rect);
  // The background-page overlap mode and the normal page it overlaps.
  int16_t GetBackPageOverlap() const { return backPageOverlap_; }
  void SetBackPageOverlap(int16_t mode);
  int16_t GetBackPageOverlapPage() const { return backPageOverlapPage_; }
  void SetBackPageOverlapPage(int16_t page);

  // View-state records of the document file (EditPaneViewState.cpp).
  // WriteViewState writes the current record to the element in one
  // transfer and answers its size (a short write raises 0x2020CCD).
  // ReadViewState reads the 200-byte form (120 bytes up to file version
  // code 1) and answers its size; a short element answers 0 and leaves
  // the pane as it was. The older readers take one record of the bytes
  // given and answer 1. In every form a page slot outside the document's
  // slots becomes the first normal page. WriteViewStateOld writes the older element:
  // 486 when the element took it all, else 0. MakeDefaultOldRecord fills
  // default record number (1 to 4) of the older element.
  uint32_t WriteViewState(const ViewStateSaveOptions& options, VdaHandle element);
  uint32_t ReadViewState(VdaHandle element, int fileVersion);
  int ReadViewState96(const uint8_t (&record)[96]);
  int ReadViewState92(const uint8_t (&record)[92]);
  int ReadViewState42(const uint8_t (&record)[42]);
  uint32_t WriteViewStateOld(const ViewStateSaveOptions& options, VdaHandle element);
  static void MakeDefaultOldRecord(uint8_t (&record)[96], int number, const CDravDoc& document);
  // The client view rectangle: the window's client area, or the one the
  // last record read gave while the pane has no window.
  RECT GetClientViewRect() const;
  // Set once a view-state record has been read into the pane.
  bool IsViewStateRestored() const { return settingsRestored_ != 0; }
  // Scrolls the pane back to where the last 200-byte record read had it:
  // the window layout calls it once its panes have their final sizes, since
  // a pane resized after the read places its view anew.
  void ShowRestoredPosition();
  int16_t GetEditPage() const { return state_.lastNormalPage; }
  int16_t GetEditBackPage() const { return state_.lastBackPage; }

  // Display switches. The margin-area, desk-top and split-box setters
  // refuse to switch on (storing 0) while the document runs embedded or in
  // place without container flag 26, or in slide mode; the focus pane
  // reports the margin area and split boxes as update codes.
  int32_t GetDisplayMargin() const { return state_.marginArea; }
  void SetDisplayMargin(int32_t on);
  int32_t GetMarginFrame() const { return state_.marginFrame; }
  void SetMarginFrame(int32_t on) { SetSwitch(state_.marginFrame, on); }
  int32_t GetDisplayDeskTop() const { return state_.deskTop; }
  void SetDisplayDeskTop(int32_t on);
  // The split boxes beside the vertical and beside the horizontal bar.
  void SetSplitBoxes(int32_t besideVertical, int32_t besideHorizontal);
  int32_t GetSplitBesideVertical() const { return state_.splitBesideVertical; }
  int32_t GetSplitBesideHorizontal() const { return state_.splitBesideHorizontal; }
  // The desk top is in effect outside slide mode with the margin area and
  // the desk top on.
  bool IsDeskTopInEffect() const;
  int32_t GetDisplayScale() const;
  // The rulers, scroll-bar and split-box switches lay the children out
  // again.
  void SetDisplayScale(int32_t on);
  int32_t GetDisplayGrid() const { return state_.grid; }
  void SetDisplayGrid(int32_t on) { SetSwitch(state_.grid, on); }
  int32_t GetDisplayScaleGuide() const { return state_.scaleGuides; }
  void SetDisplayScaleGuide(int32_t on) { SetSwitch(state_.scaleGuides, on); }
  int32_t GetDisplayView() const { return state_.viewObjects; }
  // Also the document-wide default; the view planes are applied again.
  void SetDisplayView(int32_t on);
  int32_t GetDisplayAssistLine() const { return state_.assistLines; }
  void SetDisplayAssistLine(int32_t on);
  int32_t GetDisplayBackground() const { return state_.background; }
  void SetDisplayBackground(int32_t on) { SetSwitch(state_.background, on); }
  int32_t GetSnapMode() const { return state_.snapMode; }
  void SetSnapMode(int32_t mode) { state_.snapMode = mode; }
  int32_t GetSnapAssistLine() const { return state_.snapAssistLine; }
  void SetSnapAssistLine(int32_t on) { state_.snapAssistLine = on; }
  int32_t GetSnapScale() const { return state_.snapScale; }
  void SetSnapScale(int32_t on) { state_.snapScale = on; }
  int16_t GetSnapScaleGuide() const { return state_.snapScaleGuide; }
  void SetSnapScaleGuide(int16_t on) { state_.snapScaleGuide = on; }
  int16_t GetDraftMode() const { return state_.draftMode; }
  void SetScrollBarWords(int32_t first, int32_t second);
  // Grid and scale-guide settings.
  int16_t GetGridPattern() const { return state_.gridPattern; }
  void SetGridPattern(int16_t pattern) { state_.gridPattern = pattern; }
  POINT GetGridOrigin() const { return state_.gridOrigin; }
  SIZE GetGridInterval() const { return state_.gridInterval; }
  int16_t GetSnapDivideX() const { return state_.snapDivide[0]; }
  int16_t GetSnapDivideY() const { return state_.snapDivide[1]; }
  // The grid's origin and interval (document units) and the snap's
  // divisions of an interval.
  void SetGridOrigin(POINT origin) { state_.gridOrigin = origin; }
  void SetGridInterval(SIZE interval) { state_.gridInterval = interval; }
  void SetSnapDivide(int16_t x, int16_t y) {
    state_.snapDivide[0] = x;
    state_.snapDivide[1] = y;
  }
  COLORREF GetGridColor() const { return state_.gridColour; }
  void SetGridColor(COLORREF colour) { state_.gridColour = colour; }
  COLORREF GetGridDivideColor() const { return state_.gridDivideColour; }
  void SetGridDivideColor(COLORREF colour) { state_.gridDivideColour = colour; }
  int32_t GetGridAutoColor() const { return state_.gridAutoColour; }
  void SetGridAutoColor(int32_t on) { state_.gridAutoColour = on; }
  int32_t GetScaleGuideBorder(int which) const;
  void SetScaleGuideBorder(int which, int32_t value);
  // BorderScaleGuide sets both values.
  void SetBorderScaleGuide(int32_t first, int32_t second);

  // Background colour.
  void SetBackColorValue(COLORREF colour) { state_.backColour = colour; }
  void SetUseBackColor(int16_t mode) { state_.useBackColour = mode; }
  // Use back colour 1: the back colour; 2: the container's ambient back
  // colour (the back colour when it has none); else the component's paper
  // colour. contrast: white for black, else black.
  void GetBackgroundColor(COLORREF* colour, COLORREF* contrast) const;
  COLORREF GetBackgroundColor() const;
  // The container's ambient back colour, the back colour when it has none.
  COLORREF GetAmbientBackColour() const;
  // A colour other than 0x7FFFFFFF becomes the back colour; the effective
  // colour goes to the store view and the pane repaints.
  void ApplyBackColor(COLORREF colour);
  // 1 for a dark background (the effective colour's weighted brightness,
  // 30 R + 59 G + 11 B, below 12801), on which feedback takes its second
  // colour, else 0; it follows the colour last given to the store view.
  int GetBackgroundIndex() const { return darkBackground_; }

  // The focus-pane flag the view control sets when the focus moves.
  bool HasFocusFlag() const { return focusFlag_; }
  void SetFocusFlag(bool focused) { focusFlag_ = focused; }
  // Told when the mouse enters or leaves the pane: the focus may move to
  // the view, the crosshair is drawn or erased; whether the mouse is
  // inside.
  virtual void OnMouseEntered();
  virtual void OnMouseExited();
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
  // The page area in document units: the whole paper with the margin area
  // on, the printable area otherwise.
  FDMRECT GetPageArea() const;
  // The work rectangle in document units: the document's work area (the
  // paper widened by the work-space lengths). 1; 0 for a null output or a
  // pane without a document.
  int GetWorkRect(FDMRECT* rect) const;
  // The visible rectangle held to the page area.
  FDMRECT GetVisibleDocRect() const;
  POINT GetVisibleCentre() const;
  // The page area in client pixels, as the view transform stands.
  RECT GetPageClientRect() const { return pageClientRect_; }
  // The desk margins in pixels (left, top, right, bottom).
  const std::array<int32_t, 4>& GetDeskMargins() const { return deskMargins_; }
  // The point inflated by the hit tolerance x 2^(level - 1) (the tolerance
  // itself for level 1 and below).
  FDMRECT GetHitRect(POINT point, int level) const;
  int32_t GetHitTolerance() const { return hitTolerance_; }
  // Half of 1.2, 1.6, 2.0, 7.0 and 3.6 screen millimetres.
  const std::array<int32_t, 5>& GetToleranceSizes() const { return toleranceSizes_; }
  // Per axis 0 on the page, 1 on the desk around it, 2 outside; the worse
  // of the axes (ClassifySegment: of the two ends).
  int ClassifyPoint(int32_t x, int32_t y) const;
  int ClassifySegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  bool IsInPageRect(int32_t x, int32_t y) const;
  bool IsInPageClientRect(int32_t x, int32_t y) const;
  // Both put in order first; the first receives the intersection; 0 when
  // they do not meet.
  static int IntersectRects(FDMRECT* first, const FDMRECT& second);
  // The page's class; a normal page's slot becomes its page number.
  int SplitPageNumber(int* page) const;
  int32_t GetClientWidthDoc() const;
  int32_t GetClientHeightDoc() const;
  // The pending zoom the zoom/pan mode completes, and the special-zoom code
  // the pane takes with it.
  int32_t GetPendingZoomFlag() const { return pendingZoomFlag_; }
  void SetPendingZoomFlag(int32_t flag) { pendingZoomFlag_ = flag; }
  int16_t GetPendingZoom() const { return pendingZoom_; }
  void SetPendingZoom(int16_t zoom) { pendingZoom_ = zoom; }
  uint8_t GetPendingZoomCode() const { return pendingZoomCode_; }
  // The interactive zoom-in: the document's zoom-in mode (input mode 77)
  // takes over with the target zoom and its special-zoom code pending and
  // the interactive-zoom flag set; the mode's frame shows the area of the
  // target zoom and the user's click zooms there (the mode clears the flag
  // when it completes the zoom). 0 when the mode does not start.
  // The zoom-in runs while the flag is set and the mode is still the
  // document's: a mode that ends without completing it leaves no pane deaf
  // to zoom requests.
  static constexpr int kZoomInModeType = 77;
  int BeginInteractiveZoomIn(int zoom, uint8_t code);
  bool IsInteractiveZoom() const;

  // Conversions through the store view (EditPaneConversions.cpp). Each
  // gives the store a device context unless one is bound already: the
  // paint context while painting, else a context of the pane window.
  int32_t ClientToDocX(int32_t x) const;
  int32_t ClientToDocY(int32_t y) const;
  void ClientToDocPoint(POINT* point) const;
  int32_t ClientToDocLengthX(int32_t pixels) const;
  int32_t ClientToDocLengthY(int32_t pixels) const;
  int32_t DocToClientX(int32_t x) const;
  int32_t DocToClientY(int32_t y) const;
  int32_t DocToClientLengthX(int32_t length) const;
  int32_t DocToClientLengthY(int32_t length) const;
  // length x 40 / (zoom / 1000), truncated.
  int32_t ScreenMmToDocLength(double millimetres) const;
  void DocToClientPoint(POINT* point) const;
  void ClientRectToDoc(RECT* rect) const;
  void DocRectToClient(RECT* rect) const;
  void DocToClientXs(int32_t* values, int count) const;
  void ClientToDocXs(int32_t* values, int count) const;
  void DocToClientYs(int32_t* values, int count) const;
  void ClientToDocYs(int32_t* values, int count) const;
  void DocToClientPoints(POINT* points, int count) const;
  void ClientToDocPoints(POINT* points, int count) const;
  void DocToClientLengthsX(int32_t* values, int count) const;
  void ClientToDocLengthsX(int32_t* values, int count) const;
  void DocToClientLengthsY(int32_t* values, int count) const;
  void ClientToDocLengthsY(int32_t* values, int count) const;
  void DocToClientSizes(SIZE* sizes, int count) const;
  void ClientToDocSizes(SIZE* sizes, int count) const;
  // A horizontal length as it would convert at zoom; the pane's own
  // mapping is the same afterwards.
  int32_t ClientLengthToDocAtZoom(int32_t pixels, int16_t zoom);
  int32_t DocLengthToClientAtZoom(int32_t length, int16_t zoom);
  // The device-context bracket: 1 when a context was bound already
  // (nothing changed), 0 when this call bound one; DetachStoreDC(keep)
  // undoes a 0 answer.
  int AttachStoreDC() const;
  void DetachStoreDC(int keep) const;
  // The context the store draws into for the pane now (null when none).
  HDC GetBoundDC() const { return boundDC_; }
  // The store view's transform: the page (the background page edited
  // while editing it) at the zoom, client (0, 0) at the visible rectangle's
  // top-left; the hit tolerances follow the zoom.
  void ApplyViewTransform();
  // The transform with origin (0, 0): lengths converted after it do not
  // depend on the scroll position.
  void ResetViewOrigin();
  void UpdateScrollUnit();
  int32_t GetScrollUnit() const { return scrollUnit_; }
  // The page area and scroll extent as client rectangles; the store view's
  // clip becomes the client area and one pixel more.
  void SetViewClip();

  // Zoom (EditPaneViewOps.cpp, EditPaneZoom.cpp).
  int16_t GetZoom() const { return state_.zoom; }
  int16_t GetPreviousZoom() const { return state_.previousZoom; }
  int16_t GetLastUserZoom() const { return state_.lastUserZoom; }
  // Keeps the previous zoom; rounds to whole percent outside layout
  // panes; with special zoom 1 the result is the last user zoom too.
  void SetZoom(int zoom);
  void SetDefaultZoom();
  uint8_t GetZoomSpecial() const { return state_.specialZoom; }
  uint8_t GetPreviousZoomSpecial() const { return state_.previousSpecialZoom; }
  // Keeps the current code as the previous one first.
  void SetZoomSpecial(uint8_t code);
  void ReapplyZoomSpecial();
  // Zooms (held to 50-8000; nothing when already at the limit it passes)
  // keeping the document point under a client point at the client area's
  // centre.
  void ZoomAtPoint(int zoom, POINT clientPoint);
  // Takes the zoom and puts the visible rectangle's top-left corner at a
  // document point: the embedded controls hidden meanwhile, scrolling
  // recomputed and the pane redrawn. The special zoom is left as it is.
  void ZoomToCorner(int zoom, POINT corner);
  void ZoomFromPageCentre(int zoom);
  // Zooming out only: ZoomAboutClientCentre, then a full repaint.
  void ZoomAtClientCentre(int zoom);
  // Sets the zoom keeping the document point at the client area's centre
  // where it was; unless the pane scrolls over the desktop, a side at or
  // beyond the page's edge (or a page narrower than the view) starts at
  // the page's edge instead.
  void ZoomAboutClientCentre(int zoom);
  int ChooseZoom(int zoom, int code, int centre);
  // 1 on success (and without store view); 0 for an empty client area,
  // nothing changed then.
  int ApplyZoom(int code, int unplaced, int keepCentre);
  // The zoom (tenths of a percent, 50 to 8000) at which a document
  // rectangle of width by height fits the client area on both axes; a side
  // of 0 leaves the other side to decide (EditPaneJumps.cpp).
  int FitZoom(int32_t width, int32_t height);
  // Centres the pane on an anchor of the bounds of a page's figures on the
  // shown planes: kind 0 the current page, 1 the first page with figures,
  // 2 the last; position 1 2 3 / 4 5 6 / 7 8 9 reads left to right, top
  // to bottom, 0 is the top right. Option 0 counts only what lies on the
  // paper. A page without figures shows its top-left corner; other kinds
  // and positions do nothing.
  void MoveScreen(int kind, int position, int option);
  // Shows the view object named target: its region (fitted to the client
  // area with fitting, else from 10 pixels before its corner at the stored
  // zoom) or its stored view, then its planes and background pages. A
  // recall argument of -1 takes the record's own flag. 0 when there is no
  // such object or the page is held; a region outside the page area
  // raises 0x2020FC0.
  int ViewJump(const char16_t* target, int recallRegion, int recallPlanes, int recallBackPages,
               int fitting);
  // The same jump to entry (from 0) of the document's view-object table;
  // 0 for an entry past the table. While the view shows the controls of
  // paste frames they are hidden for a jump and shown again afterwards,
  // also when it raises.
  int ViewJumpToEntry(int entry, int recallRegion, int recallPlanes, int recallBackPages,
                      int fitting);

  // Assist lines of the current page (EditPaneAssistLines.cpp). The group
  // operations go to the page object of the current page: without one the
  // setters answer 1 and the getter 0; indexes count from 0.
  int SetAssistLineGroup(uint32_t mask);
  uint32_t GetAssistLineGroup() const;
  // Shows assist line index on the page and redraws.
  int AddAssistLineGroup(int index);
  int RemoveAssistLineGroup(int index);
  // What MakeAssistLineFigure does with the lines.
  static constexpr int kAssistLinesDraw = 0;
  static constexpr int kAssistLinesConvert = 1;
  // Generates the lines of assist line index inside a work area (area, in
  // document coordinates + 16384; null: the line's region within what the
  // pane shows, or without a region the shown part of the page for
  // drawing and the page area for converting) clipped to the page area.
  // Drawing draws each line into the pane's store view. Converting appends
  // each line as a line figure of plane to page inside one undo group and,
  // with keep 0, deletes the assist line afterwards (that result is the
  // answer); a conversion without an explicit area then asks the container
  // (message 0x2020DA1, button set 1). False for an unknown index or mode
  // or a failed line; lines that miss the area are no failure.
  // Not built yet: waits for printing, which brings drawing into the
  // document's printing view.
  bool MakeAssistLineFigure(int index, int mode, int page, int plane, int keep,
                            const FDMRECT* area);
  // Moves the point onto the nearest crossing of two lines of the assist
  // lines the current page shows whose reference rectangle (the region when
  // valid, else the page area) holds the point; crossings 65535 or more
  // away never count. Nothing while the pane hides assist lines or the page
  // has no page object. True when the point moved.
  bool SnapToAssistLineCrossing(FDMPOINT* result, FDMPOINT point);
  // Draws every assist line the current page shows into the store view, in
  // index order, stopping at the first that fails; nothing when the page
  // has no page object. 0 when a line failed.
  int DrawAssistLines();

  // Painting (EditPanePainting.cpp). Paints the paint rectangle into dc:
  // desk, page background and layers off screen, then the figures straight
  // into dc clipped to the page, then scale guides and overlays.
  void PaintContents(HDC dc);
  // The desk and the page background.
  void DrawBackground(HDC dc);
  // Grid, assist lines, margin frame, page shadow and view objects.
  void DrawLayers(HDC dc);
  // The page's figures through the store view, clipped to the paint
  // rectangle (the store's 16-bit answer; 0 while DisplayContents is off).
  int DrawFigures();
  // The figures of the page after page; FdmNextPageOf's 0xFFFF when there
  // is none.
  int DrawFiguresOfPage(int page);
  // The print area's frame, with margin area and margin frame both on;
  // edges outside the client area are skipped.
  void DrawMarginFrame(HDC dc);
  void DrawPageShadow(HDC dc);
  // The mark of the first normal page while background pages are shown.
  void DrawFirstPageMark(HDC dc);
  // Every view object in mode 0; stops at the first failure.
  int DrawViewObjects();
  // The document's current view object in mode 2.
  int DrawCurrentViewObject();
  // Mode 2 draws in 0xFF0000, the others in 0x0000FF; modes other than 1
  // draw only a view object of the current page. 0 when the view object
  // cannot be read. Not built yet: waits for printing; mode 1 (every page,
  // for printing) draws through the pane's store view.
  int DrawViewObject(int index, int mode);
  void DrawScaleGuides(HDC dc);
  // The page's figures into dc within area (client pixels), as a paint of
  // that rectangle draws them.
  void PaintPageFigures(HDC dc, const RECT& area);

  // The slide pane (EditPaneSlide.cpp). It shows the slide-show player's
  // bitmap of its page on black. The picture rectangle of display type 2
  // spans the client width (from the top when the paper is taller than the
  // client area, else centred vertically); any other type centres the
  // paper both ways, so a paper larger than the pane starts at a negative
  // edge and the painting clips it.
  RECT GetSlidePictureRect(int displayType) const;
  static RECT SlidePictureRect(int displayType, SIZE paper, SIZE client);
  void PaintSlidePicture(HDC dc);
  // Fills the four bands around the picture black; a window DC is taken
  // when dc is null.
  void PaintSlideSurround(HDC dc);
  // Moves the origin so that the paper's middle shows in the middle when it
  // is shorter than the client area, else its top at the top.
  void CentreSlideView();
  // The slide pane's left button and moves while the slide setup draws
  // marker strokes (its input mode 1); false when the message is not one
  // of those or the setup does not take it.
  bool RouteSlideMarker(UINT message, WPARAM keys, LPARAM lParam);

  // The display flag the layout display gives its thumbnails (1 at
  // creation); a thumbnail repaints when it changes.
  int32_t GetDisplayFlag() const { return displayFlag_; }
  void SetDisplayFlag(int32_t flag);
  // The paint rectangle of the paint in progress, and the page set the pane
  // was last painted with (the selection draws its handles only over it).
  RECT GetPaintRect() const { return paintRect_; }
  bool WasPaintedWith(const shared::PageSetRecord& pageSet) const;
  bool IsPainting() const { return painting_ != 0; }
  // The drawing bracket around every drawing into the pane window: the
  // first begin erases the component's crosshair, the last end draws it.
  void BeginDrawing();
  void EndDrawing();
  // show 1 clears the hide reasons given (redrawing when asked), show 0
  // erases the crosshair when asked and sets them.
  void SetCrosshairHidden(uint16_t reasons, int show, int redraw);
  // The client rectangle the crosshair keeps to (null: the client area);
  // right and bottom are kept exclusive.
  void SetCrosshairClip(const RECT* rect);
  void DrawCrosshair(bool on);
  // Given no pane or the crosshair's owner: the crosshair is erased and has
  // no owner; given another pane nothing happens.
  static void ReleaseCrosshair(CEditPane* pane);
  // The crosshair moves into this pane (the view handed the mode to it):
  // erased in its old owner, clipped to this client area and drawn here.
  void TakeCrosshair();

  // Grid, scale guides and the figure-edit frame (EditPaneGrid.cpp).
  // Paints the grid of the current page into dc when the pane shows it.
  void PaintGrid(HDC dc);
  // A line between two client points in colour with the pane line style
  // (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 0xFF00 the grid's
  // three on, three off); false when the pen cannot be made.
  static constexpr int kGridDashStyle = 0xFF00;
  static bool DrawLine(HDC dc, POINT from, POINT to, COLORREF colour, int lineStyle);
  // One scale guide across the client area: orientation 1 horizontal, 2
  // vertical; whether it drew.
  bool DrawScaleGuide(HDC dc, int orientation, int32_t position);
  // The red frame around the figure-edit rectangle, on plane 255.
  void DrawFigureEditFrame();

  // Overlays (EditPaneOverlays.cpp). The colour of a grid element: kind 1
  // or 2 grid lines, 3 grid points, 65 or 66 division lines, 67 division
  // points; 0 for any other kind.
  COLORREF GetGridColour(int kind) const;
  // Moves the point's y onto the nearest horizontal scale guide of the
  // current page and its x onto the nearest vertical one, each within the
  // pick aperture's height (ties keep the guide met first); true when
  // either moved.
  bool SnapToScaleGuide(FDMPOINT* result, FDMPOINT point);
  void ComputePageOrigin(int32_t* x, int32_t* y, int toBottomRight, int recompute);
  // Anchor 0 top-left, 1 centre, other: scroll by (x, y); 0 when the page
  // cannot be shown.
  int ShowPoint(int page, int32_t x, int32_t y, int anchor, int zoom);
  // 1 when x was moved, 2 when y was (3 both), 0 otherwise.
  int ClampVisibleRect(int keepInside);
  int RecalcScrolling();
  void UpdateScrollBars();
  void ScrollByDoc(int32_t* dx, int32_t* dy);
  void ScrollWindowBy(int32_t dx, int32_t dy);
  // The private zoom/pan mode (the view's command 32787 ends it).
  int StartPrivateZoomPan(int operation, int option);
  void EndPrivateZoomPan();
  CMouseMode* GetPrivateMode() const { return privateMode_.get(); }

  // Scrolling (EditPaneScrolling.cpp). Scroll codes: 2 work-area start, 3
  // its far corner, 4 and 5 previous and next page, 6 and 9 vertical and
  // horizontal thumb positions (pixels), 7, 8, 10, 11 line steps, 12-19
  // big steps, 0xFF02 and 0xFF03 the first and last page holding figures.
  static constexpr int kScrollLastPageWithFigures = 0xFF03;
  static constexpr int kScrollFirstPageWithFigures = 0xFF02;
  void KeyScroll(int code, int amount);
  void ScrollFromPosition(int code, int delta);
  int IsLinkedScroll(int code) const;
  void KeyScrollSpecial(int n);
  void ScrollByCode(int code, int amount);
  int32_t GetScrollStep(int code) const;
  int32_t GetLineStepX(int divisor) const;
  int32_t GetLineStepY(int divisor) const;
  int32_t ClampScrollX(int32_t delta) const;
  int32_t ClampScrollY(int32_t delta) const;
  int32_t RoundUpToScrollUnit(int32_t n) const;
  int32_t RoundDownToScrollUnit(int32_t n) const;
  void TurnPage(bool next);
  // ShowPoint with anchor, then the paired pane of a linked split follows
  // along the axis the two share.
  void ShowPageSynced(int page, int32_t x, int32_t y, int anchor, int zoom);
  void ScrollToLinked(int32_t x, int32_t y, int flags);
  void GoToPage(int page);
  // -1 when the view refuses to activate the pane, else 0.
  int OnHScrollBar(int code, int position, HWND control);
  int OnVScrollBar(int code, int position, HWND control);
  bool IsUserScrolled() const { return userScroll_ != 0; }
  bool IsScrollTracking() const { return scrollTracking_ != 0; }

  // Redraw and quality (EditPaneViewOps.cpp).
  // Avoids hiding CWnd::Invalidate(BOOL).
  using CWnd::Invalidate;
  // With a rectangle only its client rectangle; without one the whole
  // client area, while the updating and auto-redraw switches are on.
  void Invalidate(const FDMRECT* rect);
  void InvalidatePage(int page, const FDMRECT* rect);
  // Draws one record through the pane's store view as it stands (inside a
  // paint, where the store draws to the paint's device context); whether
  // it drew.
  int DrawFigureRecord(const uint8_t* record);
  void InvalidateAll();
  void UpdateAll();
  // Invalidates the client rectangle of a document rectangle, widened by 1
  // at the left and top and 2 at the right and bottom.
  void InvalidateDocRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void InvalidateDocRectOnPage(int page, const FDMRECT& rect);
  // -1 keeps the stored quality; the store view's mode is 1 for 1, 49 for
  // 2, else 0.
  void SetDrawQuality(int16_t quality);
  // The store view's drawing mode as the store holds it.
  int32_t GetStoreDrawingMode() const;
  // Recalculates, then re-applies the quality, page, planes, back colour
  // and background pages to the store view.
  void ReapplyState();

  // Drawing at once, outside a paint when need be.
  int DrawFiguresByMode(HDC dc);
  int DrawRecordsNow(const uint8_t* const* records, int count, int mode);
  int DrawFigureNow(CFigureObject* figure, int mode);
  // The paint in progress (null outside one).
  HDC GetPaintContext() const { return paintDC_; }
  // The pane's feedback-drawn flags: the handles of the selection are on
  // screen (kHandlesDrawn), the drag preview is (kDragFeedbackDrawn). They
  // keep the exclusive-or pictures paired across repaints.
  static constexpr int kHandlesDrawn = 1;
  static constexpr int kDragFeedbackDrawn = 2;
  bool IsFeedbackDrawn(int flag) const { return (feedbackDrawn_ & flag) != 0; }
  void SetFeedbackDrawn(int flag, bool drawn) {
    feedbackDrawn_ = drawn ? (feedbackDrawn_ | flag) : (feedbackDrawn_ & ~flag);
  }

  // Activation notices (the view's pane activation).
  void NotifyActivated();
  void NotifyDeactivated();
  // The pane's two view-style switches, which the view's style member sets
  // together.
  void SetViewStyleSwitches(bool on) { viewStyleSwitches_ = {on, on}; }
  const std::array<bool, 2>& GetViewStyleSwitches() const { return viewStyleSwitches_; }

  // Point snapping (EditPaneSnapping.cpp). The snap finder's own snap
  // kinds (bit 0 figure snapping on, bits 1 to 8 the kinds 1 to 8, bit
  // 0x200 guide snapping always), which a caller may set for one search and
  // clear afterwards; while bit 0 is clear the component-wide kinds apply.
  // The snap mark position is the client position of the mark shown now,
  // (-1, -1) when none.
  static constexpr uint32_t kSnapOn = 1;
  static constexpr uint32_t kSnapGuidesAlways = 0x200;
  void SetSnapKinds(uint32_t kinds) { snapKinds_ = kinds; }
  uint32_t GetSnapKinds() const { return snapKinds_; }
  POINTS GetSnapMarkPosition() const { return snapMark_; }
  void ForgetSnapMark() {
    snapMark_ = POINTS{-1, -1};
    snapMarkKind_ = 0;
  }
  // The kind of the figure snap point the mark shows (0 none; -1 a
  // perpendicular or tangent mark the pointer has followed once).
  int GetSnapMarkKind() const { return snapMarkKind_; }
  // Whether a document point lies on one of the handles that keep the
  // select mode (input mode 1) from snapping to figures: a current
  // selection that is not empty and not wholly locked shows them in the
  // pane's handle list 6.
  int IsOnSelectionHandle(POINT point) const;
  // Makes the pane's own figure snap finder (at initialisation); nonzero
  // on success.
  int CreateSnapFinder();
  // Replaces the figure search the pane's snapping uses (not owned); null
  // goes back to the pane's own finder.
  void SetSnapFinder(IPaneSnapFinder* finder) { snapFinder_ = finder; }
  IPaneSnapFinder* GetSnapFinder() const;
  // Snaps a document point in place for mode: onto a figure's snap point
  // of the current page through the snap finder, else onto guides
  // (SnapToGuides). 0 without a mode, in slide mode, with a private mode or
  // while an embedded frame is UI-active. With force or flag the snap
  // timer stops and the mark is forgotten first. The kinds are the
  // finder's own when their bit 0 is set, else the component-wide kinds;
  // without force the mode must want point snapping. Nothing is searched
  // while Tab is held or the point lies on a selection handle. Only a
  // search with the component-wide kinds shows the snap mark (and hides it
  // when nothing is found). A snapped point's client position becomes the
  // view's last mouse point. 1 when the point moved.
  int SnapPoint(POINT* point, CMouseMode* mode, int force, int flag);
  // Guide, grid, assist-line and ruler-scale snapping of a document point
  // (with SnapRegionCorner, of the dragged selection's corners too): the
  // nearest snapped candidate wins, a scale-guide winner ends the search.
  // Nothing while Tab is held. 1 when the point moved.
  int SnapToGuides(POINT* point, int force);
  // The nearest grid position on each axis (GridSnapAxis); with keep
  // inside a coordinate outside the keep-inside rectangle moves one step
  // back in. 0, the point unchanged, while a grid step is 0.
  int SnapToGrid(POINT* point, int keepInside);
  void SetGridKeepInside(const RECT& rect) { gridKeepInside_ = rect; }
  // The nearest multiples of the rulers' scale steps in user units,
  // converted back into out; 0 unless both rulers are shown and Tab is up.
  int SnapToRulerScale(POINT* out, POINT point);
  // The snap mark at a client point, of the finder's last snap kind, with
  // the kind's tip text at the point (unless the snap-tip option keeps it
  // off); HideSnapMark takes off the tip and the mark, EraseSnapMark the
  // mark alone.
  void ShowSnapMark(POINT point);
  void HideSnapMark();
  void EraseSnapMark();
  // The mouse-move part of snapping: the point follows the mark near it,
  // else the guides; the snap timer restarts unless Tab is held.
  void FollowSnapMark(POINT* point);
  // Timer 3 of the view window (the snap repeat) and its handler.
  static constexpr UINT_PTR kSnapTimer = 3;
  static constexpr UINT kSnapTimerPeriod = 200;
  void StopSnapTimer();
  void OnSnapTimer();

  // Selection services.
  // The plane byte of a figure inside a composite, which every plane mask
  // lets through.
  static constexpr int kChildPlane = 255;
  static constexpr int32_t kNoFocusFigure = -1;
  // The screen length of the base pick half-size.
  static constexpr double kBasePickMillimetres = 0.25;
  // Half the side of a pick square of aperture 1: 0.25 mm of screen at the
  // pane's zoom, in document units.
  int32_t GetBasePickHalfSize() const { return ScreenMmToDocLength(kBasePickMillimetres); }
  // The figure the pane's edit context works on; picks test only it.
  int32_t GetFocusFigure() const { return focusFigure_; }
  void SetFocusFigure(int32_t figure) { focusFigure_ = figure; }
  // The popup palette: shown with a kind (its context) at a document
  // point, hidden. The pane keeps the request; the palette itself is made
  // once and shown while the application's palette setting is on.
  void ShowPopupPalette(int kind, FDMPOINT point);
  // The palette on request (the hover timer): nothing without force while
  // the popup-palette option is off, nor while xbwPageDisplayView or the
  // host-notify mode is on.
  static constexpr int kHoverPaletteKind = 22;
  void ShowPopupPalette(int kind, int force, const FDMPOINT* point);
  void HidePopupPalette();
  CPopupCommand* GetCommandPalette() const { return commandPalette_.get(); }
  bool IsPopupPaletteShown() const { return popupShown_; }
  int GetPopupPaletteKind() const { return popupKind_; }
  FDMPOINT GetPopupPalettePoint() const { return popupPoint_; }
  // Timer 4 of the view window: the hover palette.
  static constexpr UINT_PTR kHoverTimer = 4;
  static constexpr UINT kHoverTimerPeriod = 1000;
  void OnHoverTimer();
  // 1 when the cursor lies over the page's client rectangle, borders
  // included.
  int IsCursorOverPage() const;
  // The page edge or corner near a document point in desk-top display: 1
  // left, 2 top, 3 right, 4 bottom, 5 top-left, 6 top-right, 7
  // bottom-left, 8 bottom-right; 0 elsewhere.
  int HitPageEdge(int32_t x, int32_t y) const;
  // The wheel's line count: the system's setting on NT 4 and later; on the
  // 9x branch the answer of the legacy wheel window; 3 otherwise.
  static int GetWheelScrollLines();
  // The input-method open state the pane saved for text input.
  bool GetSavedImeOpen() const { return savedImeOpen_; }
  void SetSavedImeOpen(bool open) { savedImeOpen_ = open; }
  // The input method's open status and settings, saved at the view's loss
  // of focus and restored once at its next gain of focus.
  bool HasSavedImeState() const { return imeSaved_; }
  void SaveImeState();
  void RestoreImeState();

  // The pane's cursor shape: an id of the component's cursors that the
  // modes and trackers set (0, 1 and 2 ordinary, 13 and 14 dragging, ...).
  // An unchanged id does nothing unless the re-apply flag is set; while
  // the crosshair is drawn it is erased before and drawn after the change.
  static constexpr int kPanningCursor = 105;
  static constexpr int kThumbnailDragCursor = 124;
  static constexpr int kThumbnailCopyCursor = 125;
  void SetCursorShape(int id);
  int GetCursorShape() const;
  // Sets the window cursor of the current cursor id; ids without a cursor
  // leave it as it is.
  void ApplyCursor();

  // Input (EditPaneInput.cpp).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The pointer converted to document units in place, recorded as the
  // view's mouse pane; 1 when the point may go to the mode.
  int TrackCursor(POINT* point);
  int RouteMouseMove(UINT keys, int x, int y);
  int RouteKey(UINT key, UINT repeat, UINT flags);
  // Enter, Escape, Space and Backspace to the mode's key slots; 1 for
  // those four keys whether or not they reached the mode.
  int RouteModeKey(POINT point, UINT key, int inside);
  void UpdateEditCommandStates();
  int ModeChar(UINT character, UINT repeat, UINT flags);
  // The composition messages of the input method (start, end and result)
  // handed to the text input mode; false in any other mode, whose window
  // handles them as usual.
  static constexpr UINT kImeStartComposition = 0x010D;
  static constexpr UINT kImeComposition = 0x010F;
  bool ModeIme(UINT message, WPARAM* wParam, LPARAM* lParam);
  int ModeKeyDown(UINT key, UINT repeat, UINT flags);
  int ModeContextMenu(HWND window, int x, int y);
  // Ends ruler tracking and panning (the view lost the focus).
  void CancelPanning();
  bool IsPanning() const { return panning_; }
  // Nonzero while a ruler or the ruler corner holds the mouse; the view's
  // key routes then leave keys alone.
  int IsAnyTracking() const;
  // Drag and drop over the pane: DROPEFFECT answers.
  DWORD DragEnter(IDataObject* data, DWORD keyState, POINT screen);
  DWORD DragOver(DWORD keyState, POINT screen);
  // The effect of the drop performed (DROPEFFECT_NONE when the drop
  // handler did not take it).
  DWORD Drop(IDataObject* data, DWORD keyState, POINT screen);
  void DragLeave();
  bool GetDropLinkFlag() const { return dropLink_; }

  // The change mark of reference-figure editing in this pane.
  void SetReferenceEditChanged(bool changed) { referenceEditChanged_ = changed; }
  bool IsReferenceEditChanged() const { return referenceEditChanged_; }

  // Reference-figure editing (EditPaneReferenceFigures.cpp): the pane
  // shows a copy of reference figure n, broken up into its children (the
  // generated parts left out), on the document's special page.
  static constexpr int kLastReferenceFigure = 998;
  // The inquiry before unsaved changes are dropped, and the answer that
  // drops them.
  static constexpr uint32_t kDropReferenceChangesQuestion = 0x2020E96;
  static constexpr LONG kDropReferenceChangesAnswer = 5;
  // Registering a page without figures.
  static constexpr uint32_t kNoFiguresToRegisterError = 0x2020C67;
  // Nothing for n equal to the current number, negative, above 998 or above
  // the count of reference figures (which is a new, empty one). When the
  // mode refuses the page's replacement, or unsaved changes are kept, the
  // host is told the current number + 1 again. 1 when the figure is shown.
  int GoToReferenceFigure(int n);
  // Goes to the next (forward nonzero) or previous reference figure.
  int StepReferenceFigure(int forward);
  // Registers the figures of the current page on planes A-N as reference
  // figure n (-1: the current one); raises 0x2020C67 without figures.
  void RegisterReferenceFigure(int n);

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnShowWindow(BOOL show, UINT status);
  // The input messages (EditPaneInput.cpp).
  LRESULT OnLButtonDownMessage(WPARAM keys, LPARAM point);
  LRESULT OnLButtonUpMessage(WPARAM keys, LPARAM point);
  LRESULT OnRButtonDownMessage(WPARAM keys, LPARAM point);
  LRESULT OnRButtonUpMessage(WPARAM keys, LPARAM point);
  LRESULT OnMButtonDownMessage(WPARAM keys, LPARAM point);
  LRESULT OnMButtonUpMessage(WPARAM keys, LPARAM point);
  LRESULT OnLButtonDblClkMessage(WPARAM keys, LPARAM point);
  LRESULT OnRButtonDblClkMessage(WPARAM keys, LPARAM point);
  LRESULT OnMouseMoveMessage(WPARAM keys, LPARAM point);
  LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM point);
  LRESULT OnSetCursorMessage(WPARAM window, LPARAM hit);
  LRESULT OnSetFocusMessage(WPARAM old, LPARAM unused);
  LRESULT OnMouseActivateMessage(WPARAM topLevel, LPARAM hit);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // The snap mark's area of the window, to be painted afresh.
  void InvalidateSnapMark(POINTS mark);
  // The tip text of the mark's kind at the client point, and its removal.
  void ShowSnapTip(POINT point);
  void HideSnapTip();

  // The visible rectangle's top-left corner at a document point, its size
  // the client area's at the zoom; the embedded controls hidden meanwhile,
  // scrolling recomputed and the pane redrawn.
  void PlaceVisibleCorner(POINT corner);
  bool HasStoreView() const { return storeView_ != 0 && Store() != nullptr; }
  RECT ClientRect() const;
  void SetSwitch(int32_t& field, int32_t value);
  // Stores a switch that may be refused (see the display-switch setters).
  int32_t AllowedSwitch(int32_t on) const;
  // The focus pane reports its margin-area and split-box state.
  void ReportSwitchCodes();
  void PostOrCancel(uint32_t code, bool post);
  void Repaint();
  // On the view control's first paint of an edit or figure-stepping pane:
  // lays the panes out again when the vertical scroll bar is not as wide as
  // the system's scroll bars, and places the page at its origin unless a
  // fit zoom placed it.
  void PlaceOnFirstPaint();
  // The layers and the figure drawing of PaintContents.
  void DrawOffScreen(HDC dc);
  void DrawPageFigures(HDC dc);
  // Runs draw with dc as the store's output and the pane's bound context,
  // giving the store its previous output back afterwards.
  void WithStoreOutput(HDC dc, const std::function<void()>& draw);
  // Draws a polyline record (kind 6) into the store view.
  int DrawPolylineRecord(const FDMPOINT* points, int count, bool closed, COLORREF colour,
                         uint16_t weight, uint8_t plane);
  void ChooseStartPage();
  void TakeZoomDefaults();
  void TakeGridDefaults();
  void ComputeDeskMarginsFromPage();
  bool IsEmbeddedWithoutFullEditing() const;
  bool IsSlideMode() const;
  // The store view's page for the transform: the background page edited
  // while editing it, else the current page.
  int TransformPage() const;
  void SetTransform(int originX, int originY, int zoom) const;
  // Runs f(store, view) with a device context bound to the store.
  template <typename F>
  auto Converting(F f) const;
  void StepPlacement(int code, int unplaced, int keepCentre, int32_t oldWidth, int32_t oldHeight,
                     int newZoom);
  void ScrollToOrigin(int page, int32_t x, int32_t y);
  // The document's item active in place follows its frame after the pane
  // scrolled, zoomed or was resized.
  void RepositionActiveItem() const;
  CEditPane* FindPairedPane() const;
  // A view-object jump with the controls of paste frames hidden, and its
  // steps (EditPaneJumps.cpp).
  int JumpToViewObject(const uint8_t* record, int recallRegion, int recallPlanes,
                       int recallBackPages, int fitting);
  int JumpSteps(const uint8_t* record, int recallRegion, int recallPlanes, int recallBackPages,
                int fitting);
  int ScrollBarNotice(int code, int position, HWND control, bool vertical);

  CDravView* view_ = nullptr;
  CDravDoc* document_ = nullptr;
  CDravControlApp* app_ = nullptr;
  PaneDisplayState state_;
  std::unique_ptr<HandleListTable> companion_;
  int16_t kind_ = kKindEdit;
  int32_t displayFlag_ = 1;
  int16_t index_ = -1;
  int storeView_ = 0;
  int16_t storeScaleUnit_ = 0;
  int32_t scrollUnit_ = 1;
  int16_t pageChanged_ = 0;
  int16_t pageClass_ = 0;
  int32_t hitTolerance_ = 0;
  std::array<int32_t, 5> toleranceSizes_{};
  int16_t darkBackground_ = 0;
  std::array<int32_t, 4> deskMargins_{};
  RECT pageClientRect_{};
  RECT scrollExtentClientRect_{};
  FDMRECT scrollExtent_{};
  std::array<int32_t, 4> visibleCopy_{};
  int32_t settingsRestored_ = 0;
  // The visible rectangle of the last 200-byte record read; unplaced when
  // none was.
  RECT restoredVisible_{PaneDisplayState::kUnplaced, PaneDisplayState::kUnplaced,
                        PaneDisplayState::kUnplaced, PaneDisplayState::kUnplaced};
  RECT clientView_{};
  int32_t busy_ = 0;
  int32_t firstPaintDone_ = 0;
  int32_t pendingZoomFlag_ = 0;
  int16_t pendingZoom_ = 0;
  uint8_t pendingZoomCode_ = kSpecialZoomNone;
  int16_t backPageOverlap_ = 0;
  int16_t backPageOverlapPage_ = 0;
  int32_t linkedScrolling_ = 0;
  int32_t scrollTracking_ = 0;
  int32_t userScroll_ = 0;
  HWND vScroll_ = nullptr;
  HWND hScroll_ = nullptr;
  std::unique_ptr<PaneChildWindows> children_;
  int16_t referenceFigure_ = 0;
  // Shows or hides the child windows with the pane window.
  void ShowChildren(bool show);
  // Invalidates or updates the rulers and corner while they are shown, the
  // status box and split boxes while the scroll bars are.
  void InvalidateChildren();
  void UpdateChildren();
  template <typename Action>
  void ForShownChildren(Action action) const;
  // Scrolls the rulers with the pane (pixels), the horizontal ruler's unit
  // box left in place.
  void ScrollRulersBy(int32_t pixelsX, int32_t pixelsY);
  // The shared part of the 96- and 92-byte readers.
  void ReadOldViewStateFields(const uint8_t* record);
  // A page slot read from a view-state record, or the first normal page
  // when it lies outside the document's slots.
  int16_t CheckedSlot(int slot) const;
  int16_t HeldZoom(int zoom) const;
  std::unique_ptr<CMouseMode> privateMode_;
  // Painting and the device context given to the store.
  HDC paintDC_ = nullptr;
  int32_t painting_ = 0;
  RECT paintRect_{};
  shared::PageSetRecord paintedPageSet_{};
  mutable HDC boundDC_ = nullptr;
  mutable bool storeDcAttached_ = false;
  mutable bool windowDcTaken_ = false;
  mutable HANDLE previousOutput_ = nullptr;
  bool focusFlag_ = false;
  bool autoScroll_ = false;
  bool mouseInside_ = false;
  int showState_ = 0;
  bool layoutChanged_ = false;
  int feedbackDrawn_ = 0;
  uint16_t backEditMode_ = 0;
  uint16_t backEditFlag_ = 0;
  int16_t trackedPage_ = 0;
  int lastResetKind_ = 0;
  bool referenceEditChanged_ = false;
  uint32_t snapKinds_ = 0;
  POINTS snapMark_{-1, -1};
  int snapMarkKind_ = 0;
  // The last figure search: the document point asked about and, when it
  // found one, the snap point.
  struct SnapProbe {
    POINT point{-1, -1};
    POINT result{};
    bool valid = false;
  } lastProbe_;
  IPaneSnapFinder* snapFinder_ = nullptr;
  int32_t focusFigure_ = kNoFocusFigure;
  bool popupShown_ = false;
  std::unique_ptr<CPopupCommand> commandPalette_;
  int popupKind_ = 0;
  FDMPOINT popupPoint_{};
  bool savedImeOpen_ = false;
  // Input (EditPaneInput.cpp, EditPaneSnapping.cpp, EditPaneFeedback.cpp).
  // The mode the pane's events go to: the private mode, else the
  // document's.
  CMouseMode* ModeTarget() const;
  // Runs call on target: the document's mode inside the idle bracket
  // (idle 0 before, 1 after, also when call raises), the private mode
  // without it.
  template <typename Call>
  int CallMode(CMouseMode* target, Call call);
  // The mode routine of a button event and the command-state update.
  void RouteButton(UINT message, UINT keys, POINT client);
  // Posts message to the view window with the client point in view client
  // coordinates.
  void PostToView(UINT message, WPARAM wParam, POINT client);
  POINT ClientToViewClient(POINT client) const;
  void SetViewLastMouse(POINT client);
  // Ends middle-button panning: the flag, the cursor, and the scroll
  // palette.
  void EndPanning();
  void FollowPointerInside(POINT client);
  void RestartHoverTimer();
  // The pane's own key handling (scroll keys); true when consumed.
  bool HandlePaneKey(UINT key);
  // The relay of the macro-driven input mode 94; true when it took the
  // message.
  bool RelayInputMode94(UINT message, WPARAM wParam, LPARAM lParam);
  // The drop point in document units (with the area test).
  POINT DropPoint(POINT screen, int* inside);
  DWORD DropEffect(bool acceptable, DWORD keyState) const;
  std::unique_ptr<CFigureSnapper> ownSnapFinder_;
  RECT gridKeepInside_{};
  bool panning_ = false;
  bool reapplyCursor_ = false;
  bool dropLink_ = false;
  bool imeSaved_ = false;
  // The saved open status and the five settings of the input method.
  std::array<int32_t, 6> imeState_{};
  UINT_PTR hoverTimer_ = 0;
  std::array<bool, 2> viewStyleSwitches_{};
};
