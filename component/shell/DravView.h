// The view control "BW.Dravik.View.3": the edit window a document draws in.
// A document makes one for itself when it is first activated in place
// (its view-creation hook attaches it) and the view joins the document's
// list of views.
//
// The view keeps its panes (CEditPane) in one list per layout: layout 0
// (normal editing), 1 (the layout display's thumbnails), 2 (the slide
// show), 3 (the figure-stepping display); hidden panes (kind 5) are kept in
// a list of their own so that the view owns every pane it made. The
// operation codes 0x2020001 to 0x2020100 prohibited in the view are bits 0
// to 255 of an 8-word bitmap (code 0x0202nnnn is bit nnnn - 1); while the
// view is registered with the host's command relay, prohibitions and
// permissions go to the relay instead, and the host sets the bits through
// the bitmap the registration handed it, so the bitmap answers either way.
//
// The view's window makes the first layout-0 pane the focus pane as well as
// the first and active pane, so that a new view answers the pane states.
//
// When its document is hosted by the application (the container's custom
// ambient property 8), the view binds the core's library interface object
// "BW.DravLibraryInterface.4": the key assignment translates the view's
// keys and the command relay registers the view with the host. The two
// interface pointers are process-wide, made by the first view that needs
// them and counted per view.
//
// The view's pre-translation ends, before the framework's, with its
// accelerator table (resource 203 from window creation, or the one a mode
// loads): a key of the table becomes WM_COMMAND to the view window and
// counts as handled.
//
// Rules of the routes the view takes (ours where the drawing view and the
// text frames leave them open):
// - The focus pane's key handler passes a key down or up to the document's
//   current mouse mode (CMouseMode::OnKeyDown / OnKeyUp) with the pane's
//   page and the view's last mouse point in document units.
// - The view's context-menu handler passes the menu request to a pane
//   (EditPane::ModeContextMenu): the focus pane when the message names the
//   view's own window, else the pane under the message's screen point.
// - The text-frame editor counts as active while it edits a frame; its
//   state 1 is "no frame open".
// - Moving the mouse over the panes (ActivatePaneAt, screen point): the
//   current mode is "not in state 1" when its selection state is not idle
//   (it drags or tracks), and it allows automatic scrolling while its
//   selection state is dragging (2 or 4); no pane is being dragged while the
//   view's drag-state flag is clear. A mode that takes points off the page
//   is not scrolled for a point outside the view window: the pane passes
//   that point to it, and a drag of figures leaves the view there.
//
// The layout operation codes (joints 0x2020034 to 0x2020039 and the codes
// the view sets when its window is made) go to this view's own operations:
// they describe this view's panes, and the document's active view may be
// another view or none yet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "view/EditPane.h"
#include "view/EmbeddedControlBitmaps.h"
#include "view/PaneLayout.h"
#include "shell/DravViewRef.h"
#include "bwoleutl/OleUtlView.h"
#include "com/Persist.h"
#include "shared/InterfacePart.h"
#include "shared/ViewLibraryInterfaces.h"
#include "win/Accelerators.h"
#include "win/DragDrop.h"
#include "zidu/Collections.h"

class CDravDoc;
class CDravControlApp;
class CLayoutDisplay;
class CSlideShowPlayer;
class CViewDropTarget;
class CEditWindows;

// Modifier flags of the keys' current state: 1 Shift, 2 Ctrl, 4 Alt.
uint16_t GetModifierKeyFlags();

class CDravView : public COleUtlView {
  DECLARE_DYNCREATE(CDravView)

 public:
  // The prohibition bitmap: one bit per command id.
  static constexpr size_t kOperationWords = 2048;
  // Layouts.
  static constexpr int16_t kLayoutNormal = 0;
  static constexpr int16_t kLayoutDisplay = 1;
  static constexpr int16_t kLayoutSlideShow = 2;
  static constexpr int16_t kLayoutFigureStepping = 3;
  // Bits of the library binding flags.
  static constexpr uint32_t kBoundKeyAssignment = 1;
  static constexpr uint32_t kBoundCommandRelay = 2;
  // The accelerator table the view loads when its window is made.
  static constexpr UINT kModeAcceleratorTable = 203;
  // The view's timer of automatic scrolling and its period.
  static constexpr UINT_PTR kAutoScrollTimer = 2;
  static constexpr UINT kAutoScrollPeriod = 80;
  // The shortcut menu of the variation view and its alignment.
  static constexpr LONG kVariationViewMenu = 351;
  static constexpr LONG kVariationViewMenuAlign = 1;
  // Layout operation codes: JointV on/off, JointH on/off, both on/off.
  static constexpr uint32_t kJointVOnCode = 0x2020034;
  static constexpr uint32_t kJointHOnCode = 0x2020035;
  static constexpr uint32_t kJointBothOnCode = 0x2020036;
  static constexpr uint32_t kJointVOffCode = 0x2020037;
  static constexpr uint32_t kJointHOffCode = 0x2020038;
  static constexpr uint32_t kJointBothOffCode = 0x2020039;

  CDravView();
  ~CDravView() override;

  // Attachment: false for a null document or when the first pane or its
  // layout object cannot be made; true again (nothing else happens) once
  // attached.
  BOOL AttachToDocument(CDravDoc* document);
  bool IsAttached() const { return attached_; }
  // The view's clip region: an empty rectangle region from the attachment.
  HRGN GetClipRegion() const { return region_; }
  // The attached document and its application; 0x20209B9 without one.
  CDravDoc* GetDocument() const;
  CDravControlApp* GetApp() const;

  // Operation codes 0x2020001 to 0x2020100; other codes change nothing.
  void ProhibitOperation(uint32_t code);
  void AllowOperation(uint32_t code);
  // 1 when the command is prohibited in this view, else 0. While the view
  // is registered with the host's command relay the host answers (relay
  // code 7); otherwise bit (id - 1) & 31 of word ((id - 1) >> 5) & 0x7FF of
  // the bitmap decides, so that only the low 16 bits of id - 1 count and a
  // component code 0x0202nnnn tests the bit of nnnn.
  int IsCommandProhibited(uint32_t id);
  // Queries passed to the host through the command relay while the view is
  // registered, answering what the host puts out; unregistered they send
  // nothing and answer 0 (RelayQuery2001, which passes a palette command
  // on, answers 1 then).
  LONG RelayQuery8(LONG value);
  LONG RelayQuery9(LONG value);
  LONG RelayQuery13(LONG value);
  LONG RelayQuery14(LONG value);
  void RelayNotify12();
  LONG RelayQuery2001(LONG paletteCommand);
  // Tells the host for its lifetime that the view is inside such a scope:
  // made, it sends code 9 and then code 13 with 1; ending, code 13 and
  // then code 9 with 0.
  class RelayScopeGuard {
   public:
    explicit RelayScopeGuard(CDravView& view);
    ~RelayScopeGuard();
    RelayScopeGuard(const RelayScopeGuard&) = delete;
    RelayScopeGuard& operator=(const RelayScopeGuard&) = delete;

   private:
    CDravView& view_;
  };
  // WM_HELPHITTEST (lParam: the point in view client coordinates as two
  // signed 16-bit values): the help context id of the pane window under
  // the point (DravViewHelp.cpp), 0 for none and while the view shows
  // neither its normal panes nor the figure-stepping display.
  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
  uint32_t GetOperationWord(size_t index) const { return operations_[index]; }

  // The page slot the view's current pane shows; 0 while no pane shows a
  // page. The panes set it as they change pages.
  int GetShownPage() const { return shownPage_; }
  void SetShownPage(int slot) { shownPage_ = slot; }

  // Library interfaces and the command host.
  void BindLibraryInterfaces();
  void ReleaseLibraryInterfaces();
  uint32_t GetLibraryBindingFlags() const { return bindingFlags_; }
  // TRUE when the key assignment consumed the key.
  BOOL TranslateKeyThroughLibrary(UINT virtualKey);
  bool RegisterWithCommandHost();
  void UnregisterFromCommandHost();
  const shared::CommandHostRecord& GetCommandHostRecord() const { return hostRecord_; }
  shared::IViewStateQuery* GetViewStateQuery() { return &m_xViewStateQuery; }
  // 0 when answered, -1 when not (see the view-state table).
  int QueryViewState(int code, int argument, VARIANT* answer);
  int32_t GetNoticeWord() const { return noticeWord_; }
  void SetNoticeWord(int32_t word) { noticeWord_ = word; }

  // Loads the accelerator table id from the component's resources into the
  // view (replacing the one it had); the table, or null (the view then keeps
  // none).
  HACCEL LoadAccelerators(UINT id);
  HACCEL GetAccelerators() const { return accelerators_; }
  UINT GetAcceleratorId() const { return acceleratorId_; }

  // 1 while an OLE frame of the document is UI-active (the frame activation
  // event sets and clears it); drops are ignored meanwhile.
  void SetFrameUIActive(bool active) { frameUIActive_ = active ? 1 : 0; }
  bool IsFrameUIActive() const { return frameUIActive_ != 0; }
  // The application's active view when a child window of this view was
  // last pressed with a mouse button; null once that view is gone.
  CDravView* GetLastClickedView() const { return lastClickedView_; }

  // The macro-driven input modes' result block (24 bytes: mode type,
  // result, x1, y1, x2, y2 in document units): fires its event by the mode
  // type (90 to 94) and frees the block; 0 when nothing was fired.
  int OnReturnInputMacro(HGLOBAL block);
  // Files dropped on the view (see the drop rules of the events).
  void OnDropFiles(HDROP drop);

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;

  // Panes.
  CEditPane* CreatePane(int type);
  bool CreatePaneWindows();
  POSITION GetFirstPanePosition() const { return CurrentList().GetHeadPosition(); }
  CEditPane* GetNextPane(POSITION& position) const {
    return static_cast<CEditPane*>(CurrentList().GetNext(position));
  }
  bool IsOwnPane(HWND window) const;
  // Binds every pane of every layout again to the document's page counts
  // and paper (the document took over another page set); a pane whose page
  // no longer exists shows the first normal page.
  void RebindPanesToPageSet();
  void RecalcPaneLayout(UINT sizeType, int cx, int cy);
  CPaneLayout* CreateLayoutObject();
  CPaneLayout* GetLayoutObject() const;
  int16_t GetLayout() const { return layout_; }
  // The page tab bar of layout 1 starts over (its slide list is made again
  // on first use): the pages it listed are about to change.
  void ResetPageTabBar() { slideList_.reset(); }
  // Switches the pane list in use (the layout display and the slide show
  // set it when they start and end).
  void SetLayout(int16_t layout);
  int GetPaneCountOfLayout0() const { return paneCount_; }
  // The border flag: a lone pane keeps an inset of 3 pixels from the
  // view's edges while it is set.
  bool GetBorderFlag() const { return borderFlag_; }
  void SetBorderFlag(bool on) { borderFlag_ = on; }
  bool IsDragging() const { return dragState_; }
  void SetDragging(bool on) { dragState_ = on; }
  // Whether the last mouse move over one of the panes lay in its client
  // area (a move out of the panes hides the running mode's overlays).
  bool IsPointerInside() const { return pointerInside_; }
  void SetPointerInside(bool inside) { pointerInside_ = inside; }
  // Feedback overlays draw into the view's panes only while its feedback
  // switch is on (from the start) and it has a window; the second switch
  // (off from the start) lets the rubber band of colour mode 1 draw.
  bool AcceptsFeedbackDrawing() const { return feedbackSwitch_ && m_hWnd; }
  void SetFeedbackSwitch(bool on) { feedbackSwitch_ = on; }
  bool GetSecondFeedbackSwitch() const { return secondFeedbackSwitch_; }
  void SetSecondFeedbackSwitch(bool on) { secondFeedbackSwitch_ = on; }

  // Pane services of the window.
  CEditPane* GetDefaultPane() const;
  // Null for an index with bit 0x8000 or beyond the list.
  CEditPane* GetPaneAtIndex(int index) const;
  int RemovePaneAtIndex(int index);
  // Takes the pane out of the current layout's list and destroys it (its
  // splitters go first); 0 when it is not there.
  int RemovePane(CEditPane* pane);
  // Teardown (DravViewTeardown.cpp). DestroyPane takes the pane out of the
  // current layout's list, DestroyNormalPane out of the normal list
  // whatever the layout, and destroys it: scroll bars, rulers, window, then
  // the object; the active, focus and mouse panes let it go. Nothing happens
  // for a pane not in that list. A normal pane lowers the normal count
  // (through DestroyPane only while the layout is the normal one); with the
  // count then 1 or less the layout updates are posted.
  void DestroyPane(CEditPane* pane);
  void DestroyNormalPane(CEditPane* pane);
  // Destroy every pane of the slide-show or figure-stepping list and empty
  // it, without touching the count or posting updates. Destroying stepping
  // panes also empties the document's special page, which held what they
  // showed; without stepping panes nothing happens.
  void DestroySlidePanes();
  void DestroySteppingPanes();
  // Destroys the windows of the slide-show panes and keeps their objects,
  // without a view, in the detached list until DeleteDetachedPanes.
  void DetachSlidePanes();
  void DeleteDetachedPanes();
  int GetDetachedPaneCount() const { return static_cast<int>(detachedPanes_.GetCount()); }
  int GetPaneCount() const { return static_cast<int>(CurrentList().GetCount()); }
  int GetPaneIndex(const CEditPane* pane) const;
  int GetPaneWindowIndex(const CEditPane* pane) const;
  CEditPane* FindPaneAtScreenPoint(POINT* point) const;
  CEditPane* FindPaneAtScreenXY(int x, int y) const;
  CEditPane* GetFocusPane() const { return focusPane_; }
  CEditPane* GetActivePane() const;
  void SetActivePane(CEditPane* pane);
  void GetMouseDocPoint(POINT* point) const;
  void SetLastMousePoint(POINT point) { lastMousePoint_ = point; }
  // The last mouse position in view client coordinates.
  POINT GetLastMousePoint() const { return lastMousePoint_; }
  // The pane the view's key, timer and menu routes give input to: the
  // focus pane while text is edited, else the pane under the mouse, else
  // the active pane.
  CEditPane* GetInputPane() const;
  // The pane keys and characters go to: the text editor's (focus) pane
  // while the editor edits in input mode 50, else the active pane. A pane
  // that is busy tracking the mouse leaves the key alone.
  CEditPane* GetKeyPane() const;
  // xbwPageDisplayView, the variation flag: while on, the panes open no
  // hover palette.
  int32_t GetPageDisplayView() const { return variationView_ ? 1 : 0; }
  void SetPageDisplayView(int32_t on) { variationView_ = on != 0; }
  // Follows a thumbnail of the layout display that shows another page than
  // the display's current one: the selection is hidden, the display makes
  // the thumbnail its chosen and active pane, reference-figure editing left
  // on from before the display ends as SwitchReferenceView(false) ends it
  // and, except for the planes of layout mode 3, xbwChangePage is fired.
  // True when the page changed.
  bool SelectOverviewPane(CEditPane* pane);
  // Reports the exception a window procedure is handling (call it inside
  // the catch block) as a message handler's error and answers the
  // message's result; exceptions of other kinds pass on.
  LRESULT ReportHandlerException(UINT message);
  int GetCurrentPage() const;
  void CapturePane(int flag);
  int CaptureMouseTo(CEditPane* pane);
  int StartAutoScroll(POINT screenPoint, int kind);
  int ChangeActiveWindow(int number);
  // The mouse at a screen point while a mode runs: another pane of the same
  // page takes the focus, else automatic scrolling is tried; true when a
  // pane took the focus.
  BOOL ActivatePaneAt(POINT screenPoint);
  int SetFocusPane(CEditPane* pane);
  void LockFocus() { focusLocked_ = 1; }
  void UnlockFocus() { focusLocked_ = 0; }
  bool IsFocusLocked() const { return focusLocked_ != 0; }
  void EnablePanes(BOOL enable);
  int CopyPaneState(CEditPane* target, const CEditPane* source);
  bool GetJointV() const { return (jointFlags_ & kJointV) != 0; }
  bool GetJointH() const { return (jointFlags_ & kJointH) != 0; }
  void SetJointV(bool on);
  void SetJointH(bool on);
  void PostLayoutUpdates();
  void SyncPanesToPane(CEditPane* pane);
  // Scrolls every pane of the layout by the scroll code and amount, the
  // active pane first.
  void ScrollAllPanes(int code, int amount);
  // The pane whose scroll control bar is; null when none.
  CEditPane* FindPaneOfScrollBar(HWND bar) const;
  // The linked-scroll mode of the panes: bit 1 vertical, bit 2 horizontal
  // (the joint display's bits).
  int GetLinkedScrollMode() const { return jointFlags_; }
  // While nonzero, no pane scrolls.
  int16_t GetScrollLock() const { return scrollLock_; }
  void SetScrollLock(int16_t lock) { scrollLock_ = lock; }
  // The variation view (ChangeVariationView) keeps less room around a
  // fitted page.
  bool IsVariationView() const { return variationView_; }
  void SetVariationView(bool on) { variationView_ = on; }
  // The orientation of the split: 1 side by side, else one above the
  // other.
  int GetSplitOrientation() const { return splitOrientation_; }
  void SetSplitOrientation(int orientation) { splitOrientation_ = orientation; }
  // With the embedded-control setting 1, the focus pane repaints at once.
  void RedrawFocusPaneNow();
  // The animation flag as the embedded controls' update takes it: the
  // controls of paste frames play while it is non-zero. Modes that hide the
  // controls for a while save and restore it.
  int32_t GetEmbeddedControlsWord() const { return embeddedControls_; }
  void SetEmbeddedControlsWord(int32_t word) { embeddedControls_ = word; }
  // Non-zero while the view lets embedded items be activated in place.
  int32_t GetActivationWord() const { return activationWord_; }
  void SetActivationWord(int32_t word) { activationWord_ = word; }
  HRGN GetPaneFrameRegion() const { return frameRegion_; }
  const CEditPane* GetPaneFrameOwner() const { return frameOwner_; }

  // Splitters.
  // Splits off a new pane beside pane: a layout-0 pane and the splitter
  // between them; null when the pane cannot be made.
  CPaneSplitter* SplitPane(CEditPane* pane);
  // Splits pane in orientation (0 side by side, 1 one above the other) at
  // percent of its area: the new pane copies its settings and gets its
  // windows; null for another orientation, when no pane can be made or when
  // the pane has no room for two. Pane stays on side 1, or with keepOnSide2
  // on side 2 once the split stands (a split without room never costs pane
  // its place).
  CPaneSplitter* SplitPaneAt(CEditPane* pane, int orientation, int percent,
                             bool keepOnSide2 = false);
  // The node of the splitter tree without a parent; null while unsplit.
  CPaneSplitter* GetRootSplitter() const;
  // The pane's place in the current layout's list; -1 when not there.
  int GetPaneListIndex(const CEditPane* pane) const;
  CPaneSplitter* GetSplitterAtIndex(int index) const;
  int GetSplitterIndex(const CPaneSplitter* splitter) const;
  POSITION GetFirstSplitterPosition() const { return splitters_.GetHeadPosition(); }
  CPaneSplitter* GetNextSplitter(POSITION& position) const {
    return static_cast<CPaneSplitter*>(splitters_.GetNext(position));
  }
  int RemoveSplitterAtIndex(int index);
  void RemoveSplitter(CPaneSplitter* splitter);
  CPaneSplitter* FindSplitterOfPane(const CEditPane* pane) const;
  // The element "Split": a 32-bit count and one record per node of the
  // splitter tree in the list's order; with single (files that keep no
  // panes, the page overview) or while unsplit, the count 1 and the record
  // of an undivided root holding pane 0. The bytes written.
  uint32_t WriteSplitElement(VdaHandle element, bool single) const;
  // Rebuilds the splitter tree from the element over the panes made so
  // far; 0, with the tree as it was, for a short element, a count the
  // panes cannot fill, a record naming a missing pane or node, or records
  // that do not form one tree. The bytes read otherwise.
  uint32_t ReadSplitElement(VdaHandle element);
  int SetSplitterRect(CPaneSplitter* splitter, const RECT& rect);
  void UnsplitAll();

  // Services the document's pane services call
  // (DravViewDocumentServices.cpp).
  // Loads accelerator table id from the component's resources; when it
  // exists the view keeps its handle and id. The handle, or null.
  // 1 while the view edits the source figures of reference figures.
  int32_t GetReferenceEditFlag() const { return referenceEdit_; }
  void SetReferenceEditFlag(int32_t flag) { referenceEdit_ = flag; }
  // The layout display (layout 1): made on first request, kept with the
  // view.
  CLayoutDisplay* GetLayoutDisplay() const { return layoutDisplay_.get(); }
  CLayoutDisplay* CreateLayoutDisplay();
  // The slide-show player: made on the first switch to the slide show,
  // kept with the view.
  CSlideShowPlayer* GetSlideShowPlayer() const { return slidePlayer_.get(); }
  CSlideShowPlayer* CreateSlideShowPlayer();
  // The base (paper) colour of every pane of the current layout: white, or
  // black when white is false.
  void SetPanesBaseColour(bool white);
  // The display mode: 1 shows the slide show from startPage (the pane list
  // of the slide show current), 0 stops it and gives back the layout it
  // replaced; the mode already set does nothing. The start's layout
  // sub-mode, else 0.
  int SetDisplayMode(int mode, int startPage);
  int GetDisplayMode() const { return displayMode_; }
  // Display modes (DravViewDisplayModes.cpp). The display state says what
  // the window shows: its panes (0), the layout display (1), the slide show
  // (2) or the reference-figure editing view (3).
  static constexpr int32_t kDisplayPanes = 0;
  static constexpr int32_t kDisplayLayout = 1;
  static constexpr int32_t kDisplaySlideShow = 2;
  static constexpr int32_t kDisplayReference = 3;
  // Operation codes the modes prohibit while they run.
  static constexpr uint32_t kLayoutModeCode = 0x202003C;
  static constexpr uint32_t kReferenceViewCode = 0x202003B;
  static constexpr uint32_t kReferenceLeaveCode = 0x2020065;
  int32_t GetDisplayState() const { return displayState_; }
  // The layout sub-mode 0 (off), 1 (pages), 2 (background pages) or 3
  // (planes), the one switch of the layout display: the current value
  // changes nothing; another starts the layout display (state 1, 0x202003C
  // prohibited) or, 0, ends it (state 0, the panes laid out again,
  // 0x202003C allowed).
  int16_t GetLayoutSubMode() const { return layoutSubMode_; }
  void SetLayoutSubMode(int16_t mode);
  // The layout display's settings the layout setup reads and writes; page
  // numbers are relative to the background pages. The active page is the
  // chosen page of layout mode 1 or 2, in mode 3 the page whose planes are
  // shown; -1 while the layout display is off. Setting it shows the page
  // (in mode 3 slots below 9 are taken as background pages), fires
  // xbwChangePage and repaints the display.
  static constexpr int kPlanesFirstNormalSlot = 9;
  int GetLayoutActivePage() const;
  void SetLayoutActivePage(int page);
  // Pages across; -1 without a layout display. Ignored while it is off.
  int GetXItem() const;
  void SetXItem(int columns);
  // The last page of layout mode 1; -1 in the other modes, where setting
  // it is ignored.
  int GetViewLastPage() const;
  void SetViewLastPage(int page);
  // Whether the thumbnails draw their paper's border (the display flag
  // they are given; on until switched off).
  bool GetDisplayPaperBorder() const;
  void SetDisplayPaperBorder(bool on);
  // The reference-figure editing view (state 3): started only from state
  // 0 and not twice; it shows the special pane (kind 6) over the client
  // area with the embedded controls hidden, prohibits 0x202003B and gives
  // changes their own undo history. Ending it brings the panes, the active
  // pane and the controls back and allows 0x202003B and 0x2020065; when a
  // layout mode was set meanwhile, the layout display stays with the pane
  // active before the view as its companion. 1 when the view switched.
  int SwitchReferenceView(bool on, int figure);
  bool IsReferenceView() const { return referenceView_; }
  // The special pane's figure number; -1 outside the view.
  int GetReferenceFigure() const;
  void SetReferenceFigure(int figure);
  // The slide-show pane takes the whole screen and one pixel more each
  // way; without a slide-show window the slide show is switched off.
  void ResizeSlideShowToFullScreen();
  // Dragging a page between the layout display's thumbnails (state 1):
  // the press starts it (false when the mode does not allow it or the view
  // is not in the layout display), the release over another thumbnail moves
  // the page there, or copies it with Ctrl, and the right button cancels it.
  static constexpr uint32_t kCopyPastLastPageQuestion = 0x2021251;
  static constexpr LONG kCopyQuestionButtons = 1;
  static constexpr LONG kCopyQuestionInitial = 1;
  static constexpr LONG kCopyQuestionYes = 5;
  static constexpr int kLastOrdinaryPage = 99;
  // The application's cursor shown while a page is dragged.
  static constexpr size_t kPageDragCursor = 78;
  bool BeginPageDrag(CEditPane* pane);
  // 1 when a page was moved or copied.
  int EndPageDrag(CEditPane* target, bool copy);
  void CancelPageDrag();
  bool IsPageDragging() const { return pageDrag_.source != nullptr; }
  // The view's mouse buttons (view client coordinates, as the thumbnails
  // pass their presses on and as the capture delivers them) for a page
  // drag; true when the message was the drag's.
  bool RoutePageDrag(UINT message, WPARAM keys, POINT client);
  // The view's OLE drop target, registered with its window.
  CViewDropTarget* GetDropTarget() const { return dropTarget_.get(); }
  // Destroys a thumbnail pane of the layout display whatever the layout.
  void DestroyLayoutDisplayPane(CEditPane* pane) { DestroyPaneOfList(kLayoutDisplay, pane); }
  // Layout steps left for later (a page-set change leaves them); finishing
  // takes them in steps of at most step and answers how many were taken.
  void AddPendingLayoutSteps(int count) { pendingLayoutSteps_ += count; }
  int GetPendingLayoutSteps() const { return pendingLayoutSteps_; }
  int FinishPendingLayoutSteps(int step);
  // Arranges the current pane set over the client area again (the layout
  // object places the panes of layout 0; the other layouts' displays place
  // their own); the count tells how often.
  void RearrangePanes();
  int GetRearrangeCount() const { return rearranges_; }
  // Recomputes the scroll controls from the panes; the count tells how
  // often. Not built yet: waits for the view's own scroll controls (each
  // pane keeps its scroll bars).
  void RecalcScrollControls() { ++scrollRecalcs_; }
  int GetScrollRecalcCount() const { return scrollRecalcs_; }
  // Set once the first paint of an edit or figure-stepping pane has laid
  // the panes out again and placed the page; later paints leave it.
  bool IsFirstPaintPlaced() const { return firstPaintPlaced_; }
  void SetFirstPaintPlaced() { firstPaintPlaced_ = true; }
  // The two bitmaps the embedded-control update caches; releasing deletes
  // both when present and clears them.
  EmbeddedControlBitmaps& GetEmbeddedControlBitmaps() { return embeddedBitmaps_; }
  void ReleaseEmbeddedControlBitmaps() { embeddedBitmaps_.Release(); }

  // The view as a macro object (DravViewMembers.cpp): 14 members by name.
  // Every member but a few tests the view's document first (0x20209B9
  // once the view has left its document).
  shared::DeziInterfacePart m_xScript;
  // The document while the view is in its list, else null.
  CDravDoc* GetLiveDocument() const { return AttachedDocument(); }
  // The window mode: 0 the panes, 1 the layout display, 3 the page display
  // (the reference-figure editing view).
  static constexpr int16_t kWindowModeNormal = 0;
  static constexpr int16_t kWindowModeLayout = 1;
  static constexpr int16_t kWindowModePageDisplay = 3;
  int16_t GetWindowMode() const;
  // The split count: the panes of the normal layout.
  int16_t GetSplitNumber() const {
    return static_cast<int16_t>(paneLists_[kLayoutNormal].GetCount());
  }
  // Whether the view runs the animations of its figures (the embedded
  // controls' word). Turning it on while the selection holds a figure of an
  // animated kind only shows the selection again; otherwise the controls
  // are shown or hidden by the flag at once.
  bool GetRunAnimation() const { return embeddedControls_ != 0; }
  void SetRunAnimation(bool on);
  // The edit-window collection the view makes with its window, not
  // AddRef'd; null while there is none (DravViewPanesCollection.cpp).
  IScriptObject* PanesCollection();
  // Makes the collection (window creation) and lets it go (window
  // destruction, or the view going without its window): everything it
  // handed out raises 0x20209B9 from then on.
  void MakePanesCollection();
  void ReleasePanesCollection();
  // Style 1 or 2 sets both view-style switches of the focus pane (on for
  // 1); the layout command code is allowed again either way.
  void SetViewStyle(int16_t style);
  // The variation view: type 1 (eight pages across) or 2 (one across)
  // turns it on, any other type off; an active page of 0 or less selects
  // the background pages, else the normal pages. The layout's active page
  // and last page follow (macro page numbers).
  void ChangeVariationView(int16_t type, int16_t activePage, int16_t lastPage);
  // The page the layout display shows for the current layout mode as a
  // macro page number; -1 without a layout display.
  int GetLayoutViewPage() const;
  // Shows the page slot in the layout display for the layout mode given
  // (made on first use): mode 3 the page whose planes are shown, else the
  // background or normal page the slot names.
  void SetLayoutViewPage(int16_t mode, int slot);
  // The activation step, taken when the document becomes UI-active and
  // when it stops being so: active, the view takes over the document, the
  // application and the command codes of its layout and plays its
  // animations; inactive, it stops them, hides the selection and suspends
  // the layout display.
  void OnActivateView(BOOL activate) override;
  bool IsViewActive() const { return viewActive_; }
  // The view window's own commands (menu and accelerator ids); true when
  // the id is one of them.
  bool OnViewCommand(UINT id);

  // The view-state query handed to the host.
  BEGIN_INTERFACE_PART(ViewStateQuery, shared::IViewStateQuery)
  LONG QueryState(LONG code, LONG argument, VARIANT* answer) override;
  END_INTERFACE_PART(ViewStateQuery)
  // The class the view reports from its class-identifier query:
  // CLSID_DravViewReported, not its factory's class.
  BEGIN_INTERFACE_PART(Persist, IPersist)
  HRESULT GetClassID(CLSID* clsid) override;
  END_INTERFACE_PART(Persist)

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);
  void OnTimer(UINT_PTR id);
  void OnShowWindow(BOOL show, UINT status);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnSetCursorMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()

 private:
  friend class CDravViewRef;
  // This view's number among all views made (CDravViewRef).
  const uint64_t serial_;

  static constexpr uint32_t kFirstOperationCode = 0x2020001;
  static constexpr size_t kOperationCount = 256;
  static constexpr uint8_t kJointV = 1;
  static constexpr uint8_t kJointH = 2;
  static constexpr size_t kLayoutCount = 4;

  struct SlideList {
    int32_t selection = 0;
  };

  static bool IsOperationCode(uint32_t code) {
    return code >= kFirstOperationCode && code - kFirstOperationCode < kOperationCount;
  }
  // The document while the view is in its list: a document that closes
  // lets its views go first.
  CDravDoc* AttachedDocument() const { return COleUtlView::GetDocument() ? document_ : nullptr; }
  const CPtrList& CurrentList() const { return paneLists_[static_cast<size_t>(layout_)]; }
  CPtrList& CurrentList() { return paneLists_[static_cast<size_t>(layout_)]; }
  bool CreatePaneWindow(CEditPane* pane);
  // Gives pane a layout object when the first pane's went with its pane.
  void KeepLayoutObjectFor(CEditPane* pane);
  // A merge of merged dropped gonePane or goneNode (with everything under
  // it): merged's kept child takes its place in the tree.
  void MergeSplitter(CPaneSplitter* merged, CEditPane* gonePane, CPaneSplitter* goneNode);
  // Takes one node out of the list and deletes it; links to it are cleared.
  void DropSplitter(CPaneSplitter* splitter);
  // A node the view keeps in its list, merging through MergeSplitter.
  CPaneSplitter* NewSplitter(CEditPane* first, CEditPane* second);
  // Whether the nodes form one tree from a single root, each node and
  // pane held once.
  bool IsSplitterTree() const;
  RECT SlideWindowRect() const;
  // Takes the pane out of every list, clears every pointer to it and
  // deletes it.
  void DiscardPane(CEditPane* pane);
  bool DestroyPaneOfList(int16_t list, CEditPane* pane);
  void DestroyAllPanesOf(int16_t list);
  void ChangeFocusPane(CEditPane* oldPane, CEditPane* newPane);
  void PaintPaneFrame(COLORREF colour, CEditPane* pane);
  // The four strips around a pane in the view's client area.
  std::array<RECT, 4> PaneFrameStrips(CEditPane* pane) const;
  void PaintSeparators(HDC dc);
  void SetJoint(uint8_t bit, bool on, uint32_t onCode, uint32_t offCode, bool otherSet);
  void TakeCreationCodes();
  // The view-object code is prohibited while the document has view
  // objects, as the document's own view-object operations keep it.
  void TakeViewObjectsCode();
  // The focus pane's key handler (see the rules above); false without a
  // focus pane or mode.
  bool PassKeyToFocusPane(UINT message, WPARAM key, LPARAM flags);
  // The focus pane while the text editor edits in input mode 50, else null.
  CEditPane* TextEditingPane() const;
  LRESULT OnContextMenuMessage(WPARAM wParam, LPARAM lParam);
  // The window procedure's own routes before the framework's.
  LRESULT RouteMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Reports a message handler's error to the container and answers the
  // message's result: -1 for WM_CREATE (no window), 0 for WM_PAINT (the
  // window validated) and for every other message.
  LRESULT HandleWindowException(HRESULT result, int32_t number, UINT message);
  // Focus steps that follow the focus pane: the scroll palette of the new
  // pane.
  void AfterFocusPaneChange(CEditPane* newPane);
  int AnswerPaneState(int code, const CEditPane* pane, VARIANT* answer) const;
  bool IsHostFilteringCommands() const {
    return (bindingFlags_ & kBoundCommandRelay) && hostRecord_.handle != 0;
  }
  LONG Relay(LONG code, void* in, void* out);
  // The host's answer to a query code with a 32-bit value while the view
  // is registered; otherwise the value given for that case.
  LONG RelayValueQuery(LONG code, LONG value, LONG unregistered);
  // The bitmap's word and bit of a command id (see IsCommandProhibited).
  static size_t OperationWord(uint32_t id) { return ((id - 1) >> 5) & (kOperationWords - 1); }
  static uint32_t OperationMask(uint32_t id) { return 1u << ((id - 1) & 31); }

  CDravDoc* document_ = nullptr;
  bool attached_ = false;
  std::array<CPtrList, kLayoutCount> paneLists_;
  CPtrList hiddenPanes_;
  CPtrList detachedPanes_;
  CPtrList allPanes_;
  std::vector<std::unique_ptr<CPaneLayout>> layoutObjects_;
  CPtrList splitters_;
  int16_t layout_ = kLayoutNormal;
  int16_t layoutSubMode_ = 0;
  int paneCount_ = 0;
  bool borderFlag_ = false;
  CEditPane* firstPane_ = nullptr;
  CEditPane* activePane_ = nullptr;
  CEditPane* focusPane_ = nullptr;
  std::unique_ptr<SlideList> slideList_;
  bool highlightActivePane_ = true;
  bool dragState_ = false;
  bool pointerInside_ = false;
  bool feedbackSwitch_ = true;
  bool secondFeedbackSwitch_ = false;
  int32_t noticeWord_ = 0;
  HRGN region_ = nullptr;
  uint32_t bindingFlags_ = 0;
  shared::CommandHostRecord hostRecord_;
  std::array<uint32_t, kOperationWords> operations_{};
  int32_t focusLocked_ = 0;
  uint8_t jointFlags_ = 0;
  int16_t scrollLock_ = 0;
  bool variationView_ = false;
  int splitOrientation_ = 0;
  HRGN frameRegion_ = nullptr;
  const CEditPane* frameOwner_ = nullptr;
  POINT lastMousePoint_{0, 0};
  int32_t embeddedControls_ = 0;
  int32_t activationWord_ = 1;
  int shownPage_ = 0;
  HACCEL accelerators_ = nullptr;
  UINT acceleratorId_ = 0;
  int32_t frameUIActive_ = 0;
  CDravView* lastClickedView_ = nullptr;
  int32_t referenceEdit_ = 0;
  std::unique_ptr<CLayoutDisplay> layoutDisplay_;
  std::unique_ptr<CSlideShowPlayer> slidePlayer_;
  int displayMode_ = 0;
  int16_t layoutBeforeShow_ = kLayoutNormal;
  int pendingLayoutSteps_ = 0;
  int scrollRecalcs_ = 0;
  int rearranges_ = 0;
  bool firstPaintPlaced_ = false;
  EmbeddedControlBitmaps embeddedBitmaps_;
  int32_t displayState_ = kDisplayPanes;
  bool referenceView_ = false;
  CEditPane* paneBeforeReference_ = nullptr;
  int32_t embeddedBeforeReference_ = 0;
  struct PageDrag {
    CEditPane* source = nullptr;
    int32_t guidance = 0;
    int32_t operationGuidance = 0;
    HCURSOR cursor = nullptr;
  } pageDrag_;
  std::unique_ptr<CViewDropTarget> dropTarget_;
  CEditWindows* panes_ = nullptr;  // holds the collection's one reference
  bool viewActive_ = false;
};
