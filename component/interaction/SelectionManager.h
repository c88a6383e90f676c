// The document's selection manager: four selection slots (0 the current
// selection the user sees, 1 the previous one, 2 the working one in which
// picks and commands work, 3 the target of special picks), every pick of
// the modes, the run of edit commands on a working copy of the current
// selection committed as a whole, the selection's feedback overlays and the
// notices to the document and the host.
//
// Rules of ours where the manager leaves them open:
// - When an overlay of a feedback type cannot be made, ShowFeedback
//   destroys the overlays of the type that was asked for.
// - A rectangle pick takes its two corners in either order.
// Not built yet: waits for the popup command palette's program-wide popup
// distance setting (the palette point adds no popup distance), and for the
// drawing view's embedded controls and layouts (the update of the view's
// embedded controls after a commit or a failed command, and the create
// path's switch to the pane of layout position 1).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "interaction/Selection.h"
#include "interaction/SelectionSlot.h"
#include "win/Geometry.h"

class CDravDoc;
class CEditCommand;
class CEditPane;
class CFigureObject;
class CModeOverlay;
class CModeOverlayManager;

// The pick of a point on a page ({page, x, y, allow point mode}).
struct PagePick {
  int16_t page = 0;
  int32_t x = 0;
  int32_t y = 0;
  int allowPointMode = 0;
};

// The pick of a figure object ({page, x, y, mode, whole composite}).
struct FigureObjectPick {
  int16_t page = 0;
  int32_t x = 0;
  int32_t y = 0;
  int mode = 0;
  int wholeComposite = 0;
};

class CSelectionManager {
 public:
  static constexpr int kSlotCount = 4;
  static constexpr int kCurrentSlot = 0;
  static constexpr int kPreviousSlot = 1;
  static constexpr int kWorkingSlot = 2;
  static constexpr int kSpecialTargetSlot = 3;
  // Feedback states: figures picked as wholes, and point editing.
  static constexpr int kWholeFigureState = 0;
  static constexpr int kPointEditingState = 2;
  // Feedback types of ShowFeedback.
  static constexpr int kHandleFeedback = 0;
  static constexpr int kTransformFeedback = 1;
  static constexpr int kExpandFeedback = 2;
  static constexpr int kKind4Feedback = 3;
  // View commands that ask the host for an edit mode.
  static constexpr uint16_t kReturnToSelectModeCommand = 32781;
  static constexpr uint16_t kToggleEditModeCommand = 32782;
  // The input mode numbers the manager tells apart.
  static constexpr int kDrawingOrderMode = 64;
  static constexpr int kTextEditingMode = 50;

  // Binds the manager to the document and its overlay manager (copied from
  // the document, not owned); no slot and no overlay yet, state 0.
  explicit CSelectionManager(CDravDoc* document);
  // Releases the overlays and the slots (ReleaseOverlays; an exception of a
  // release is dropped here).
  virtual ~CSelectionManager();
  CSelectionManager(const CSelectionManager&) = delete;
  CSelectionManager& operator=(const CSelectionManager&) = delete;

  // Creates slots 0 to 3 in order and the selection overlay (kind 0, on the
  // first normal page, not shown): TRUE when the overlay exists afterwards,
  // FALSE when the overlay manager made none (the slots stay). Without an
  // overlay manager the slots are released and 0x2020BC2 raised. Any
  // exception while the slots or the overlay are made releases the slots
  // made so far and is passed on.
  BOOL Initialize();
  // Releases the slots 0 to 3 that exist, in order, and clears them; safe
  // to call again.
  void ReleaseSlots();
  // With an overlay manager, releases (hides in every pane, takes out of
  // the manager, deletes, clears) the resize, rotation, centre and shear
  // handle overlays, the fourth transform overlay, the parameter handles
  // and the selection overlay, then the slots. Each release is guarded: one
  // that raises does not stop the others or the slots; the first exception
  // is passed on at the end. Running it again releases nothing.
  void ReleaseOverlays();
  CDravDoc* GetDocument() const { return document_; }

  // Slots.
  CSelectionSlot* GetSlot(int slot) const;
  CModeOverlayManager* GetOverlayManager() const { return overlays_; }
  // Null while the slot has no selection (and for a slot outside 0 to 3).
  CSelection* GetSelection(int slot) const;
  int GetSelectionPage(int slot) const;
  int GetSelectionCount(int slot) const;
  CSelection* PrepareSlot(int slot, const SelectionContext& context, int update);
  CSelection* SetSlotContext(int slot, const SelectionContext& context) {
    return PrepareSlot(slot, context, 1);
  }
  // Empties the slot and gives it a whole-page context on page.
  void ResetSlotToPage(int slot, int16_t page);
  // Rotates the slot objects: previous <- current, current <- slot, slot
  // <- old previous. With record centre 1 the saved centre becomes the new
  // current Region's centre. The active view's embedded controls follow the
  // new selection; with notify 1 the document's selection notice runs and 1
  // is answered, else 0.
  int MakeSlotCurrent(int slot, int recordCentre, int notify);
  int CommitWorkingSelection(int recordCentre, int notify) {
    return MakeSlotCurrent(kWorkingSlot, recordCentre, notify);
  }
  void SwapSlots(int a, int b);
  // Deep copy and merge of slot from into slot to; 0 when it fails.
  int CopySlot(int to, int from);
  int MergeSlot(int to, int from);
  // Empties the slot; for slot 0 the selection notice runs with count 0.
  void ClearSlot(int slot);

  // Per-slot accessors: neutral answers without a selection.
  CSelectionItem* GetFirstItem(int slot) const;
  // The figure number at node (-1 at the end), moving node to the next
  // item; -1 without a selection.
  int NextFigure(int slot, CSelection::Position& node);
  void RenumberItem(int slot, CSelection::Position node, int number);
  CSelectionItem* GetItemAt(int slot, int k) const;
  CSelectionItem* FindItem(int slot, int n) const;
  int RemoveFigure(int slot, int n);
  void SortSlot(int slot);
  int CountKind(int slot, int code) const;
  int ContainsKind(int slot, int code) const;
  // 1 without a selection.
  int ScanOutlineKinds(int slot, int* outline, int* closable, int* points) const;
  // The selection's pane, else the active view's focus pane.
  CEditPane* GetSlotPane(int slot) const;
  void SetSlotPage(int slot, int16_t page);
  void SetSlotCode(int slot, uint32_t code);
  // 2 without a selection.
  uint32_t GetSlotCode(int slot) const;
  void SetSlotPickPoint(int slot, FDMPOINT point);
  FDMPOINT GetSlotPickPoint(int slot) const;
  FDMPOINT GetDataRegionOrigin(int slot) const;
  FDMRECT GetSlotPickRect(int slot) const;
  // The empty rectangle without a selection or region.
  FDMRECT GetSelectionRegion(int slot) const;
  FDMRECT GetSelectionDataRegion(int slot) const;
  void InvalidateRegions(int slot);
  void ClearPointSelections(int slot);
  void ShiftSlotNumbers(int slot, int delta);
  int DropUnselectablePlanes(int slot);
  // -1 without a selection.
  int KeepPointEditableFigures(int slot);

  // Picks (into the working slot unless stated).
  // 1 when a figure was selected or kept. The pick square of a point code
  // is centred on the rectangle's left and top.
  int SelectAt(CEditPane* pane, int16_t page, const FDMRECT& rect, FDMPOINT point, uint32_t code,
               int allowPointMode, int aperture);
  // The pick square of an aperture (0 or less: SelectAperture) around the
  // rectangle's left and top; false without a pane.
  bool MakePickRect(CEditPane* pane, int aperture, FDMRECT* rect) const;
  int PickAt(const PagePick& pick);
  // The figure object of the picked figure (mode 1: of the picked child of
  // a fill or composite); the caller owns it; null without a hit.
  std::unique_ptr<CFigureObject> PickFigureObjectAt(const FigureObjectPick& pick);
  int TogglePointByPath(const int16_t path[4], CEditPane* pane, int16_t page, FDMPOINT point);
  // 1 when the figure at a screen point of the active pane is the frame of
  // a playing control (picture, movie or marquee); the selections are kept.
  int IsControlFrameAt(int16_t page, POINT screenPoint);
  int SelectInRect(int fresh, int16_t page, FDMPOINT corner1, FDMPOINT corner2, uint32_t code);
  int SelectPageByPlanes(int16_t page, uint16_t planeMask);
  // Figures of the page in the planes (and meeting the rectangle when one
  // is given) into the slot; the count, -1 without an active pane or when
  // a toggle fails.
  int FillSlotFromPage(int slot, int16_t page, uint16_t planeMask, const FDMRECT* rect);
  int SelectAllOnPage(int16_t page, uint16_t planeMask, int hide);
  int SelectAll();
  int ToggleFigure(int slot, int figure, const SelectionContext& context);
  int ToggleFigureNoContext(int slot, int figure, int position);
  // Toggles the figure in the working slot under a whole-page context of
  // the active pane; a figure of another page than the slot's empties the
  // slot first. 1 on success.
  int AddToWorkingSelection(int16_t page, int figure);
  int ToggleFigureAndCommit(int fresh, int16_t page, int figure, int updateDisplay);
  void SelectLastFigure(int16_t page);
  void DeselectFigure(int figure);
  void DropHiddenFigures(CEditPane* pane);
  void OnFigureDeleted(int slot, int16_t page, int figure);
  void OffsetByCount(int a, int b);

  // Queries.
  int IsFigureSelected(int slot, int16_t page, int figure) const;
  int IsFirstFigureOf(int a, int b, int checkPath) const;
  // b's last figure is selected in a, on the same page and pane, and with
  // check path in point editing state its first child path too.
  static int IsFirstFigureOf(const CSelection& a, const CSelection& b, int checkPath,
                             int feedbackState);
  int ContainsFirstItemOf(int a, int b) const;
  int IsSingleFigureRule() const;
  int HasPointSelection(int slot, int always) const;
  int HasSelectedBezierPoints() const;
  int HasSelectedBezierRun() const;
  int AllAreOutlines() const;
  int AnyHasEditableOutline() const;
  // Raises 0x2020B21 without a current selection and 0x2020BE9 without a
  // k-th item (k from 1).
  void CheckIndex(int k) const;

  // Running commands.
  int ExecuteCommand(CEditCommand& command, void* argument);
  int ExecuteCreateCommand(CEditCommand& command, int showGuidance, int keepPane);
  int ExecuteCommandOnContext(CEditCommand& command, CEditPane* pane);
  int DragSelection(CEditCommand& command, int* dropEffect);
  int DeletePreviousSelection(CEditCommand& deleteCommand);

  // Feedback.
  int GetFeedbackState() const { return feedbackState_; }
  void SetFeedbackState(int state) { feedbackState_ = state; }
  int ShowFeedback(int type, int visible);
  int CreateHandleOverlays(int16_t page, int visible);
  int CreateTransformOverlays(int16_t page, int visible);
  int CreateKind4Overlay(int16_t page, int visible);
  void DestroyFeedbackOverlays(int type);
  void HideFeedbackOverlays();
  void HideSelection();
  void HideSelectionOverlay();
  void ShowSelectionOverlay();
  void MoveHandleOverlays(int move);
  void UpdateSelectionDisplay();
  void RedrawCentreOverlay();
  void ResetFeedbackState();
  void ExpandSelectionItems(int slot, int selectPoints);
  int ShowPopupPalette(FDMPOINT point, int kind);
  // Where the palette goes beside the selection: the current Region's right
  // and bottom, each plus 60 and the program's popup distance at the active
  // pane's zoom.
  void GetPalettePoint(FDMPOINT* out);
  // Refreshes what the user may pick next: the popup palette of the kind
  // the current selection calls for, beside the selection (hidden when the
  // selection is empty).
  void RefreshPickState();
  FDMPOINT GetSavedCentre() const { return savedCentre_; }
  // The drag trackers carry the saved centre along with the transform they
  // ran.
  void SetSavedCentre(FDMPOINT centre) { savedCentre_ = centre; }
  CModeOverlay* GetSelectionOverlay() const { return selectionOverlay_; }
  // The feedback overlays in their order: resize handles, rotation
  // handles, centre mark, shear handles, the fourth transform overlay and
  // the parameter handles (null where none exists).
  static constexpr int kFeedbackOverlayCount = 6;
  CModeOverlay* GetFeedbackOverlay(int index) const;
  int TakeCycleFlag();

  // Notices to the view.
  void PostToggleEditMode();
  void RequestShortcutMenu(int32_t x, int32_t y);

 protected:
  // Makes the slot of index for Initialize.
  virtual std::unique_ptr<CSelectionSlot> AllocateSlot(int index);

 private:
  bool IsSlot(int slot) const { return slot >= 0 && slot < kSlotCount && slots_[slot]; }
  CSelection* SelectionOf(int slot) const {
    return IsSlot(slot) ? slots_[slot]->GetSelection() : nullptr;
  }
  SelectionContext WholePageContext(CEditPane* pane, int16_t page) const;
  // Hides the feedback, commits the working slot (centre, notice), shows
  // the feedback and makes the DataRegion's origin the last point.
  void CommitPick();
  void SetLastPointToOrigin();
  int ChooseShortcutMenu();
  int ChoosePaletteKind();
  // Makes an overlay anew in place of the one held.
  bool RemakeOverlay(CModeOverlay** overlay, int kind, int16_t page, int visible);
  CEditPane* ActivePane() const;

  CDravDoc* document_;
  std::array<std::unique_ptr<CSelectionSlot>, kSlotCount> slots_;
  CModeOverlayManager* overlays_;
  CModeOverlay* selectionOverlay_ = nullptr;
  CModeOverlay* resizeOverlay_ = nullptr;
  CModeOverlay* rotationOverlay_ = nullptr;
  CModeOverlay* centreOverlay_ = nullptr;
  CModeOverlay* shearOverlay_ = nullptr;
  CModeOverlay* kind4Overlay_ = nullptr;
  CModeOverlay* parameterOverlay_ = nullptr;
  FDMPOINT savedCentre_{};
  int feedbackState_ = kWholeFigureState;
  int cycleFlag_ = 0;
};
