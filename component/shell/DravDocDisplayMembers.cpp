// The document's display members: the program-wide display values the
// application keeps, the per-document display flags, and the pane switches
// (read from the current pane, written into every pane of every view).
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravDocMemberHandlers.h"
#include "shell/DravDocMemberSupport.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/PaneLayout.h"
#include "interaction/SelectionManager.h"
#include "shell/SettingsRecords.h"
#include "shared/Binding.h"

namespace dravdoc_members {

namespace {

// PopupType is shown as 1 and 2 and stored as 0 and 1.
constexpr int16_t kPopupTypeShownFirst = 1;
constexpr int16_t kPopupTypeShownSecond = 2;

// Split values: 0 not split, 1 and 2 the two directions.
constexpr int16_t kSplitFirstDirection = 1;
constexpr int16_t kSplitSecondDirection = 2;
// Percentages handed to the splitter to undo a split: 100 leaves the whole area to the first pane,
// 0 leaves it to the second.
constexpr int kUnsplitKeepingFirst = 100;
constexpr int kUnsplitKeepingSecond = 0;

// Hands out a reference to the application's own settings, so an assignment through it takes
// effect for the whole program and not just for this document.
ProgramSettings& Program(CDravDoc& doc) { return doc.GetApp()->MutableSettings(); }

template <typename Visit>
void ForEachView(CDravDoc& doc, Visit visit) {
  // GetNextView moves v on before the visit, and a null position ends the loop. Views that are not
  // a CDravView are skipped.
  for (POSITION v = doc.GetFirstViewPosition(); v;) {
    if (auto* view = dynamic_cast<CDravView*>(doc.GetNextView(v))) visit(view);
  }
}

template <typename Visit>
void ForEachPane(CDravDoc& doc, Visit visit) {
  // Covers the panes of every view, not only the active one, which is why the setters built on it
  // can differ in reach from the getters that read the active pane.
  ForEachView(doc, [&](CDravView* view) {
    for (POSITION p = view->GetFirstPanePosition(); p;) visit(view->GetNextPane(p));
  });
}

// Any nonzero flag reads as True, so callers may pass stored integers as they are.
void ReturnFlag(ScriptValue* result, int32_t flag) {
  ClearErrorState();
  result->SetBoolean(flag != 0);
}

// Writes straight into the referenced field, normalised to 0 or 1. The two overloads exist because
// the settings hold flags of both widths and a non-const reference binds only to the exact type.
void StoreFlag(int32_t& flag, ArgFrame* frame) {
  ClearErrorState();
  flag = frame->GetBooleanArg(0) ? 1 : 0;
}

void StoreFlag(int16_t& flag, ArgFrame* frame) {
  ClearErrorState();
  flag = frame->GetBooleanArg(0) ? 1 : 0;
}

// A pane switch as the current pane has it; False without one.
template <typename Read>
void ReturnPaneSwitch(CDravDoc& doc, ScriptValue* result, Read read) {
  ClearErrorState();
  const CEditPane* pane = doc.GetActiveViewPane();
  // The null test comes first, so read is never called without a pane.
  result->SetBoolean(pane && read(*pane) != 0);
}

// The active view's splitter of its active pane; null without one.
CPaneSplitter* ActiveSplitter(CDravDoc& doc, CDravView** viewOut) {
  // The view is handed back even when no splitter is found, so that PutSplit can tell a missing
  // view from a view that is not split.
  CDravView* view = doc.GetActiveView();
  *viewOut = view;
  if (!view) return nullptr;
  return view->FindSplitterOfPane(view->GetActivePane());
}

// Turns the view's state into the script value: no view or no splitter gives 0, orientation 0
// gives 1 and any other orientation gives 2. PutSplit applies the reverse mapping.
int16_t SplitValueOf(const CDravView* view) {
  if (!view || !view->GetFirstSplitterPosition()) return 0;
  return view->GetSplitOrientation() == 0 ? kSplitFirstDirection : kSplitSecondDirection;
}

// The split position of the active view when it is split in direction.
void ReturnSplitPosition(CDravDoc& doc, ScriptValue* result, int16_t direction) {
  ClearErrorState();
  CDravView* view = doc.GetActiveView();
  int16_t position = 0;
  // With orientation 0 and a splitter at 50 percent, SplitValueOf gives 1, so GetSplitHorizontal
  // returns 50 while GetSplitVertical keeps the initial 0. A view without a split gives 0 for
  // both.
  if (view && SplitValueOf(view) == direction) {
    POSITION p = view->GetFirstSplitterPosition();
    // Only the first splitter is asked; p is known to be non-null here because SplitValueOf
    // returned a nonzero direction.
    position = static_cast<int16_t>(view->GetNextSplitter(p)->GetSplitPercent());
  }
  result->SetShort(position);
}

}  // namespace

void GetAutoScroll(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).autoScroll);
}
void PutAutoScroll(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  StoreFlag(Program(doc).autoScroll, frame);
}

// Translates the stored step back to its script code through kAutoScrollSteps. The result stays 0
// when no entry of the table matches the stored step.
void GetAutoScrollRatio(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  int16_t code = 0;
  for (const AutoScrollStep& s : kAutoScrollSteps) {
    if (s.step == Program(doc).autoScrollRatio) code = s.code;
  }
  result->SetShort(code);
}

void PutAutoScrollRatio(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int16_t code = frame->GetShortArg(0);
  // A code that is not in the table matches nothing, so the former ratio stays and no error is
  // raised.
  for (const AutoScrollStep& s : kAutoScrollSteps) {
    if (s.code == code) Program(doc).autoScrollRatio = s.step;
  }
}

void GetDisplayScrollContents(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).scrollContents);
}
void PutDisplayScrollContents(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  StoreFlag(Program(doc).scrollContents, frame);
}

void PutDisplayAssistLine(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int32_t on = frame->GetBooleanArg(0) ? 1 : 0;
  ForEachPane(doc, [on](CEditPane* pane) {
    // Panes already in the wanted state are left alone, which spares them a full repaint.
    if (pane->GetDisplayAssistLine() == on) return;
    pane->SetDisplayAssistLine(on);
    pane->InvalidateAll();
  });
}

void GetDisplayGrid(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  // In viewer mode the grid reads as False whatever the pane holds. The pane's own switch is not
  // altered, so its value shows again once viewer mode is off.
  const bool viewer = doc.GetViewerMode() != 0;
  ReturnPaneSwitch(doc, result,
                   [viewer](const CEditPane& p) { return viewer ? 0 : p.GetDisplayGrid(); });
}

void PutDisplayGrid(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int32_t on = frame->GetBooleanArg(0) ? 1 : 0;
  // The switch is written even in viewer mode, although GetDisplayGrid then goes on answering
  // False.
  ForEachPane(doc, [on](CEditPane* pane) {
    if (pane->GetDisplayGrid() == on) return;
    pane->SetDisplayGrid(on);
    pane->InvalidateAll();
  });
}

// Follows the same viewer-mode rule as GetDisplayGrid: the answer is masked, the pane's switch is
// kept.
void GetDisplayMargin(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  const bool viewer = doc.GetViewerMode() != 0;
  ReturnPaneSwitch(doc, result,
                   [viewer](const CEditPane& p) { return viewer ? 0 : p.GetDisplayMargin(); });
}

void PutDisplayMargin(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int32_t on = frame->GetBooleanArg(0) ? 1 : 0;
  // While the application has the display locked, the request is dropped without an error and no
  // pane changes.
  if (doc.GetApp()->IsDisplayLocked()) return;
  ForEachPane(doc, [on](CEditPane* pane) {
    if (pane->GetDisplayMargin() == on) return;
    pane->SetDisplayMargin(on);
    pane->InvalidateAll();
  });
}

void GetDisplayScrollBar(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnPaneSwitch(doc, result, [](const CEditPane& p) { return p.GetDisplayState().scrollBars; });
}

void PutDisplayScrollBar(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.SetDisplayScrollBar(frame->GetBooleanArg(0));
}

void GetDisplayContents(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, doc.GetDisplayContents());
}

void PutDisplayContents(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int32_t on = frame->GetBooleanArg(0) ? 1 : 0;
  // Both sides are compared as 0 or 1, so setting the present value again costs no redraw.
  if (doc.GetDisplayContents() == on) return;
  doc.SetDisplayContents(on);
  doc.RedrawAllPanes();
}

void GetDisplayCoordinate(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).coordinateWindowShown);
}
void PutDisplayCoordinate(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  // Goes through the application instead of StoreFlag, since showing or hiding a window takes more
  // than setting the flag that GetDisplayCoordinate reads.
  doc.GetApp()->ShowCoordinateWindow(frame->GetBooleanArg(0) ? 1 : 0);
}

// The application keeps the simple display inverted.
void GetDisplaySimpleCoordinate(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, !Program(doc).simpleCoordinateDisplay);
}
void PutDisplaySimpleCoordinate(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.GetApp()->SetSimpleCoordinate(frame->GetBooleanArg(0) ? 1 : 0);
}

void GetDisplayCoordinateWindowTytle(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).coordinateWindowTitleShown);
}
void PutDisplayCoordinateWindowTytle(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.GetApp()->SetCoordinateWindowCaption(frame->GetBooleanArg(0) ? 1 : 0);
}

void GetCoordinateWindowFontSize(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(Program(doc).coordinateWindowFontSize);
}
void PutCoordinateWindowFontSize(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.GetApp()->SetCoordinateFontSize(frame->GetShortArg(0));
}

void GetAutoRedraw(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, doc.GetApp()->GetAutoRedraw());
}
void PutAutoRedraw(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.GetApp()->SetAutoRedraw(frame->GetBooleanArg(0) ? 1 : 0);
}

void GetSplit(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(SplitValueOf(doc.GetActiveView()));
}

// Splitting keeps the active pane: a new pane is split off beside it at
// 50 percent; removing the split keeps whichever side the active pane is.
void PutSplit(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int16_t value = frame->GetShortArg(0);
  // Checked before the view is looked up, so a locked display leaves the split exactly as it was.
  if (doc.GetApp()->IsDisplayLocked()) return;
  CDravView* view = nullptr;
  CPaneSplitter* splitter = ActiveSplitter(doc, &view);
  if (!view) return;
  CEditPane* active = view->GetActivePane();
  // Values 1 and 2 ask for a split; every other value, not just 0, falls to the branch that
  // removes one.
  if (value == kSplitFirstDirection || value == kSplitSecondDirection) {
    // A pane that already has a splitter is not split again, so going from 1 to 2 directly changes
    // nothing: the split has to be removed first.
    if (splitter || !active) return;
    if (!view->SplitPane(active)) return;
    // The orientation is set only after SplitPane succeeds, so a refused split leaves the view's
    // orientation untouched.
    view->SetSplitOrientation(value == kSplitFirstDirection ? 0 : 1);
  } else {
    if (!splitter) return;
    // If the active pane is the splitter's first pane, the position goes to 100, otherwise to 0;
    // either way the active pane gets the whole area.
    splitter->SetSplitPercent(splitter->GetFirstPane() == active ? kUnsplitKeepingFirst
                                                                 : kUnsplitKeepingSecond);
  }
  // The rectangle stays zero for a view without a window, and the layout is then calculated for a
  // size of 0 by 0.
  RECT client{};
  if (view->m_hWnd) ::GetClientRect(view->m_hWnd, &client);
  // Needed after both branches, because the new split or percentage has to be carried into the
  // pane positions.
  view->RecalcPaneLayout(0, client.right, client.bottom);
}

void GetSplitHorizontal(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnSplitPosition(doc, result, kSplitFirstDirection);
}
void GetSplitVertical(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnSplitPosition(doc, result, kSplitSecondDirection);
}

void GetDisplayEditMark(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).showEditMarks);
}

void PutDisplayEditMark(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  // The setting is stored before the selection manager is looked up, so it holds even for a
  // document that has none; only the immediate update of the overlays is skipped.
  StoreFlag(Program(doc).showEditMarks, frame);
  CSelectionManager* selection = doc.GetSelectionManager();
  if (!selection) return;
  if (Program(doc).showEditMarks) {
    selection->MoveHandleOverlays(1);
  } else {
    selection->HideFeedbackOverlays();
  }
}

void GetEditDisplay(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).editDisplay);
}

void PutEditDisplay(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  // Same order as PutDisplayEditMark: store first, then bring the selection on screen into line
  // with the new value if there is a selection manager.
  StoreFlag(Program(doc).editDisplay, frame);
  CSelectionManager* selection = doc.GetSelectionManager();
  if (!selection) return;
  if (Program(doc).editDisplay) {
    selection->UpdateSelectionDisplay();
  } else {
    selection->HideSelection();
  }
}

void GetDisplayDrag(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).showDraggedFigures);
}
void PutDisplayDrag(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  StoreFlag(Program(doc).showDraggedFigures, frame);
}

void GetEditContinue(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).editContinue);
}
void PutEditContinue(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  StoreFlag(Program(doc).editContinue, frame);
}

void GetDraftMode(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(static_cast<int16_t>(doc.GetDraftMode()));
}
void PutDraftMode(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  // The number is passed on unchecked here; which modes are accepted is up to ApplyDraftMode.
  doc.ApplyDraftMode(frame->GetShortArg(0));
}

void GetPageRegist(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, doc.GetPageRegist());
}

// The value also becomes the default of new documents; the pane planes
// follow the page registration.
void PutPageRegist(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.SetPageRegist(frame->GetBooleanArg(0) ? 1 : 0);
}

void GetCursorShape(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(static_cast<int16_t>(Program(doc).cursorShape));
}

void PutCursorShape(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  // The cast keeps the 16 bits as they are: -1 is stored as 65535, and GetCursorShape casts it
  // back to -1.
  Program(doc).cursorShape = static_cast<uint16_t>(frame->GetShortArg(0));
  if (CEditPane* pane = doc.GetActiveViewPane()) pane->InvalidateAll();
}

void GetPageJumpMode(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(Program(doc).pageJumpMode);
}

void PutPageJumpMode(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int16_t mode = frame->GetShortArg(0);
  // Only 0 and 1 are stored; any other number leaves the present mode in force without an error.
  if (mode == 0 || mode == 1) Program(doc).pageJumpMode = mode;
}

void GetForePageOutline(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, doc.GetForePageOutline());
}

void PutForePageOutline(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.StoreForePageOutline(frame->GetBooleanArg(0) ? 1 : 0);
  // The value is stored in any case, but panes are reset only when the document has a view to show
  // them.
  if (doc.GetAnyView()) doc.ResetAllPanes();
}

void GetPopupCommand(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).popupCommand);
}
void PutPopupCommand(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  StoreFlag(Program(doc).popupCommand, frame);
}

void GetPopupType(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(static_cast<int16_t>(Program(doc).popupType));
}

void PutPopupType(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int16_t shown = frame->GetShortArg(0);
  // The script values 1 and 2 become 0 and 1 in the settings. Other numbers match neither test and
  // change nothing.
  if (shown == kPopupTypeShownFirst) Program(doc).popupType = 0;
  if (shown == kPopupTypeShownSecond) Program(doc).popupType = 1;
}

void GetShowPopupType(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetShort(doc.MemberState().showPopupType);
}

void GetSelectContinueKey(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  // Only the Shift flag reads as 1; any other stored key, Ctrl included, reads as 0.
  result->SetShort(Program(doc).continueSelectionKey == kShiftKeyFlag ? 1 : 0);
}

void PutSelectContinueKey(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int16_t value = frame->GetShortArg(0);
  // 0 selects Ctrl and 1 selects Shift. Other values call nothing, so the present key stays.
  if (value == 0) doc.GetApp()->SetSelectContinueKey(kCtrlKeyFlag);
  if (value == 1) doc.GetApp()->SetSelectContinueKey(kShiftKeyFlag);
}

void GetSelectAfterDraw(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).selectAfterDraw);
}
void PutSelectAfterDraw(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  StoreFlag(Program(doc).selectAfterDraw, frame);
}

void GetIsEqualAttribute(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).isEqualAttribute);
}
void PutIsEqualAttribute(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  StoreFlag(Program(doc).isEqualAttribute, frame);
}

void GetXbwUpdating(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, Program(doc).updating);
}

void PutXbwUpdating(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  StoreFlag(Program(doc).updating, frame);
  // Panes are brought up to date only when updating is switched on; switching it off just stores
  // the flag.
  if (Program(doc).updating) doc.UpdateAllPaneWindows();
}

void GetXbwViewerMode(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, doc.GetViewerMode());
}
void PutXbwViewerMode(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.StoreViewerMode(frame->GetBooleanArg(0) ? 1 : 0);
}

void GetXbwIsDisplaySnapshot(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnFlag(result, doc.GetDisplaySnapshot());
}

void PutXbwIsDisplaySnapshot(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.StoreDisplaySnapshot(frame->GetBooleanArg(0) ? 1 : 0);
  // Unlike PutDisplayContents, this redraws and fires the event even when the value is unchanged.
  doc.RedrawAllPanes();
  doc.FireRedrawScrollPallet(nullptr, true);
}

void GetXbwIsLayoutMode(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  bool layout = false;
  // One view in the display layout is enough for True, whether or not it is the active view; a
  // document without views gives False.
  ForEachView(doc, [&layout](CDravView* view) {
    if (view->GetLayout() == CDravView::kLayoutDisplay) layout = true;
  });
  result->SetBoolean(layout);
}

void Redraw(CDravDoc& doc, ArgFrame*, ScriptValue*) {
  ClearErrorState();
  doc.RedrawAllPanes();
}

// The active view's macro object; empty while the application itself is
// the container or no view is active.
void GetXbwWindow(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  CDravView* view = doc.GetActiveView();
  if (doc.IsHostedByApplication() || !view) {
    result->SetEmpty();
    return;
  }
  ReturnObject(result, view);
}

}  // namespace dravdoc_members
