// The edit window's identity, display, plane and page members and its name
// tables. Every member first checks that its pane is still one of its
// view's panes (CEditWindow::ConnectedPane).
#include <string>

#include "objectmodel/attributes/Border.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/EditWindowMembers.h"
#include "objectmodel/EditWindows.h"
#include "objectmodel/GridSetup.h"
#include "view/LayoutDisplay.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "view/PagePlaneSettings.h"
#include "view/PaneStatusBox.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace editwindow_members {

using namespace shared;

// Plane masks shown as letters: planes A to N only.
constexpr uint16_t kEditWindowPlanesAToN = 0x3FFF;
// InputPlane takes a string of at most one letter.
constexpr size_t kEditWindowInputLetters = 1;
// The show codes of Visible.
constexpr int kEditWindowShow = 5;
// These equal Win32's SW_SHOW (5) and SW_HIDE (0). SW_SHOW also activates the window, so turning
// Visible on can move the activation to the pane.
constexpr int kEditWindowHide = 0;
// ApplyBackColor's argument that only recomputes the effective colour.
constexpr COLORREF kEditWindowKeepBackColor = 0x7FFFFFFF;
// The pane's scale guide as a border: its weight and the indexes of its
// two values in the pane.
constexpr double kScaleGuideBorderWeight = 8.0;
// The pane stores the style counted from 0, while a border's line style counts from 1. The get of
// BorderScaleGuide adds 1 and the put takes 1 away, so the two must change together.
constexpr int kScaleGuideStyleValue = 0;
constexpr int kScaleGuideColorValue = 1;
// EditPageMode: 1 page editing, 2 background-page editing.
constexpr int16_t kEditPageModeNormal = 1;

// Turns a page number as macros count it into the document's slot number, in which the background
// pages come first. With 3 background pages, page 2 is slot 5 and page 0 is slot 3, a background
// page. The result is not checked against the number of pages: each caller either tests the range
// itself or leaves that to the pane.
std::optional<int> DesignatedSlot(CEditWindow& window, const ScriptValue& value) {
  int16_t page = 0;
  if (!window.Document().ParsePageDesignation(value, &page)) return std::nullopt;
  return window.Document().GetBackPageCount() + page;
}

namespace {

// Reduces the argument to exactly 1 or 0. Several puts compare this with the pane's stored flag by
// == to skip a put that changes nothing, so any other non-zero value here would defeat that test.
int32_t FlagArg(ArgFrame* frame) { return frame->GetBooleanArg(0) ? 1 : 0; }

// The lock belongs to the application, not to one pane. While it holds, the puts of
// DisplayBackground, DisplayScrollBar, DisplayMargin, DisplayScale and DisplayDeskTop return
// without an error and without effect. The puts of DisplayAssistLine, DisplayGrid,
// DisplayScaleGuide and DisplayView do not ask for it and still work.
bool DisplayLocked(CEditWindow& window) { return window.Document().GetApp()->IsDisplayLocked(); }

// Copies the characters out because the holder ends with this function and a view into it would
// dangle. A holder with no text gives an empty string, so callers need no null test.
std::u16string TextArg(ArgFrame* frame) {
  CScriptString holder;
  frame->GetStringArg(0, holder);
  return holder.Text() ? std::u16string(holder.View()) : std::u16string();
}

void ReturnText(ScriptValue* result, const std::u16string& text) {
  result->InitFromScriptString(CScriptString(text.c_str()));
}

void ReturnLetters(ScriptValue* result, uint16_t mask) {
  std::u16string letters;
  FormatPlaneLetters(mask, &letters);
  ReturnText(result, letters);
}

// The mask starts at 0, so it is defined even for text from which the parser sets no plane.
// Callers learn nothing about unusable letters; they put whatever mask comes back.
uint16_t LettersMask(const std::u16string& text) {
  uint16_t mask = 0;
  ParsePlaneLetters(&mask, text);
  return mask;
}

// The page object of the pane's page while the document keeps plane
// settings per page; null otherwise.
PagePlaneSettings* PerPageSettings(CEditWindow& window, const CEditPane& pane) {
  CDravDoc& document = window.Document();
  if (!document.HasPerPagePlaneSettings()) return nullptr;
  // A null page object looks to the callers just like a document without per-page settings: they
  // then go on to change the pane itself.
  return document.GetPageObject(pane.GetCurrentPage());
}

// In the layout display's page kinds every thumbnail shares the planes of
// the layout's companion pane: plane changes go to the companion, and the
// thumbnails then take them from it. Null outside those kinds.
CEditPane* CompanionPane(CEditWindow& window) {
  const CLayoutDisplay* display = window.View().GetLayoutDisplay();
  return display ? display->GetCompanionPane() : nullptr;
}

// Uses the layout display without a null test, so call it only after CompanionPane has returned a
// pane: that result proves that the display exists.
void RefreshCompanion(CEditWindow& window) { window.View().GetLayoutDisplay()->Refresh(); }

}  // namespace

void GetApplication(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  // Called for its check alone; the pane it returns is not needed. Members that do not touch the
  // pane still make this call, so that an edit window whose pane has gone is treated alike by all
  // of them.
  window.ConnectedPane();
  ObjectDocumentOf(&window.Document()).ReturnApplicationObject(result);
}

void GetParent(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  window.ConnectedPane();
  // The parent is the view that shows the pane, not the collection of edit windows this object
  // comes from.
  ReturnObject(result, &window.View());
}

// The pointer to member picks the edge at compile time, so one body serves DisplayLeft,
// DisplayTop, DisplayRight and DisplayBottom. The value is the pane's own document coordinate as
// it stands; ViewPointX and ViewPointY read the left and top of the same rectangle but convert
// them to user units.
template <LONG RECT::*Side>
void GetDisplaySide(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetLong(window.ConnectedPane().GetVisibleRect().*Side);
}

void GetDisplayAssistLine(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(window.ConnectedPane().GetDisplayAssistLine() != 0);
}

// There is no comparison with the old flag here, unlike in DisplayGrid or DisplayBackground, so
// putting the same value again still repaints the pane.
void PutDisplayAssistLine(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  pane.SetDisplayAssistLine(FlagArg(frame));
  pane.Invalidate(nullptr);
}

void GetDisplayBackground(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(window.ConnectedPane().GetDisplayBackground() != 0);
}

void PutDisplayBackground(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int32_t on = FlagArg(frame);
  if (DisplayLocked(window) || pane.GetDisplayBackground() == on) return;
  pane.SetDisplayBackground(on);
  pane.Invalidate(nullptr);
}

void GetDisplayGrid(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = window.ConnectedPane();
  // In viewer mode the grid reads as off whatever the pane's flag says. The put compares with the
  // raw flag instead: with the flag at 1 in viewer mode, the property reads False, yet putting
  // True returns early as no change. DisplayMargin reads in the same way.
  result->SetBoolean(!window.Document().GetViewerMode() && pane.GetDisplayGrid() != 0);
}

void PutDisplayGrid(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int32_t on = FlagArg(frame);
  if (pane.GetDisplayGrid() == on) return;
  pane.SetDisplayGrid(on);
  pane.Invalidate(nullptr);
}

void GetDisplayScrollBar(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(window.ConnectedPane().GetDisplayState().scrollBars != 0);
}

// The scroll-bar words lay the pane's rulers and bars out again.
void PutDisplayScrollBar(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int32_t on = FlagArg(frame);
  const PaneDisplayState& state = pane.GetDisplayState();
  if (DisplayLocked(window) || state.scrollBars == on) return;
  // Both words are set in one call, so the second is handed back as it was; passing anything else
  // would change it along with the first.
  pane.SetScrollBarWords(on, state.scrollBarsSecond);
}

void GetDisplayMargin(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = window.ConnectedPane();
  result->SetBoolean(!window.Document().GetViewerMode() && pane.GetDisplayMargin() != 0);
}

void PutDisplayMargin(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int32_t on = FlagArg(frame);
  if (DisplayLocked(window) || pane.GetDisplayMargin() == on) return;
  pane.SetDisplayMargin(on);
  // Scrolling is worked out again with the new flag already set and before the repaint is
  // requested. DisplayBackground and DisplayGrid need no such step and go straight to the repaint.
  pane.RecalcScrolling();
  pane.Invalidate(nullptr);
}

void GetDisplayScaleGuide(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(window.ConnectedPane().GetDisplayScaleGuide() != 0);
}

void PutDisplayScaleGuide(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  pane.SetDisplayScaleGuide(FlagArg(frame));
  pane.InvalidateAll();
}

void GetDisplayView(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(window.ConnectedPane().GetDisplayView() != 0);
}

void PutDisplayView(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  pane.SetDisplayView(FlagArg(frame));
  pane.Invalidate(nullptr);
}

void GetDisplayScale(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(window.ConnectedPane().GetDisplayScale() != 0);
}

void PutDisplayScale(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int32_t on = FlagArg(frame);
  if (DisplayLocked(window) || pane.GetDisplayScale() == on) return;
  pane.SetDisplayScale(on);
}

void GetDisplayDeskTop(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(window.ConnectedPane().GetDisplayDeskTop() != 0);
}

void PutDisplayDeskTop(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int32_t on = FlagArg(frame);
  if (DisplayLocked(window) || pane.GetDisplayDeskTop() == on) return;
  pane.SetDisplayDeskTop(on);
  // The special zoom is applied again in place of a plain repaint. This must follow
  // SetDisplayDeskTop, or the zoom would be worked out from the old flag.
  pane.ReapplyZoomSpecial();
}

void GetGridSetup(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  window.ConnectedPane();
  // Makes a new grid object for each read and binds it to this edit window, not to the pane, so
  // the grid reaches its pane through the window. The lambda holds the window by reference and
  // must therefore run within this call.
  GetFreshSubObject<CGridSetup>(result, [&window](CGridSetup* grid) { grid->Bind(&window); });
}

void GetUseBackColor(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetShort(window.ConnectedPane().GetDisplayState().useBackColour);
}

void PutUseBackColor(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int16_t mode = frame->GetShortArg(0);
  if (pane.GetDisplayState().useBackColour == mode) return;
  pane.SetUseBackColor(mode);
  // Runs after the new mode is stored, because the effective colour depends on it. The special
  // argument leaves the stored back colour as it is, so a macro can change the mode and later find
  // its BackColor unchanged.
  pane.ApplyBackColor(kEditWindowKeepBackColor);
}

void GetBackColor(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetLong(static_cast<int32_t>(window.ConnectedPane().GetDisplayState().backColour));
}

void PutBackColor(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const auto colour = static_cast<COLORREF>(frame->GetLongArg(0));
  if (pane.GetDisplayState().backColour == colour) return;
  pane.ApplyBackColor(colour);
}

void GetVisible(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = window.ConnectedPane();
  // IsWindowVisible also looks at the parent windows, so a shown pane inside a hidden parent reads
  // as False. A pane with no window yet reads as False too.
  result->SetBoolean(pane.m_hWnd && ::IsWindowVisible(pane.m_hWnd));
}

void PutVisible(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const bool on = frame->GetBooleanArg(0);
  // Comparing with FALSE turns Win32's BOOL into a bool, since a non-zero result need not be 1.
  // Without a window there is nothing to show, and the put is dropped.
  if (!pane.m_hWnd || (::IsWindowVisible(pane.m_hWnd) != FALSE) == on) return;
  ::ShowWindow(pane.m_hWnd, on ? kEditWindowShow : kEditWindowHide);
}

// WindowState, left, top, Width, Height and Type: the pane's place belongs
// to its view, so these only run the connected check.
void GetNothing(CEditWindow& window, ArgFrame*, ScriptValue*) { window.ConnectedPane(); }
// The argument is not read, so any value is accepted and dropped. The matching get leaves the
// result as it was handed in.
void PutNothing(CEditWindow& window, ArgFrame*, ScriptValue*) { window.ConnectedPane(); }

// Fits accessors that return int32_t and, in the put below, setters that take int32_t. A flag with
// a 16-bit setter, such as SnapScaleGuide or BackPageOverlap, needs a handler of its own that
// narrows the value.
template <int32_t (CEditPane::*Get)() const>
void GetPaneFlag(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean((window.ConnectedPane().*Get)() != 0);
}

template <void (CEditPane::*Set)(int32_t)>
void PutPaneFlag(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  (window.ConnectedPane().*Set)(FlagArg(frame));
}

void GetSnapScaleGuide(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(window.ConnectedPane().GetSnapScaleGuide() != 0);
}

void PutSnapScaleGuide(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  window.ConnectedPane().SetSnapScaleGuide(static_cast<int16_t>(FlagArg(frame)));
}

// A border of owner kind 40 that writes its colour and line style through
// to the pane's scale guides.
void GetBorderScaleGuide(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  CEditPane& pane = window.ConnectedPane();
  CBorder* border = nullptr;
  try {
    border = CreateBorderObject(&window.Document());
  } catch (const std::bad_alloc&) {
    // Running out of memory gives the macro an empty value instead of an exception. Nothing has
    // been taken yet at this point, neither a reference nor a pane pointer, so there is nothing to
    // undo.
    result->SetEmpty();
    return;
  }
  border->m_ownerKind = CBorder::kScaleGuideOwner;
  border->m_pPane = &pane;
  // A macro may keep the border after the document has closed: it finds
  // the document through the edit windows, which let it go with the view.
  CEditWindows& windows = window.Collection();
  // This reference is the one m_documentOwner takes over on the next line and gives back when the
  // border ends. It also keeps the collection alive for the two lambdas below, which hold it by
  // reference.
  windows.ExternalAddRef();
  border->m_documentOwner.reset(&windows);
  // Reads m_pDocument at each call instead of keeping the document's address. After the view has
  // let the document go, the border gets null from here, not a stale pointer.
  border->m_ownerDocument = [&windows]() -> IAttributeDocument* { return windows.m_pDocument; };
  border->m_makeParent = [&windows, pane = &pane](ScriptValue* parent) {
    ReturnNewObject(parent, CreateEditWindow(&windows, pane, false));
  };
  border->m_color = static_cast<uint32_t>(pane.GetScaleGuideBorder(kScaleGuideColorValue));
  // A stored style 0 becomes line style 1, and the put turns 1 back into 0. The weight on the next
  // line is a fixed value: it is not read from the pane, and the put does not take it over.
  border->m_lineStyle = static_cast<int16_t>(pane.GetScaleGuideBorder(kScaleGuideStyleValue) + 1);
  border->m_weight = kScaleGuideBorderWeight;
  ReturnNewObject(result, border);
}

// Only an assist line's border (owner kind 2) is taken.
void PutBorderScaleGuide(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const ScriptValue& value = frame->GetArg(0);
  if (value.Type() != ScriptType::Object || !value.payload.object) return;
  void* part = nullptr;
  if (FAILED(value.payload.object->QueryInterface(IID_IBorder, &part))) return;
  // The void pointer from QueryInterface points at the interface, so it must first become
  // IScriptObject and then the derived part. Casting it straight to the part could give a wrong
  // address if the interface is not at its start.
  auto* script = static_cast<DeziInterfacePart*>(static_cast<IScriptObject*>(part));
  const auto* border = static_cast<const CBorder*>(script->Owner());
  // Gives back the reference QueryInterface added. The border is still read below; that works
  // because the argument's own reference keeps it alive during the call.
  script->Release();
  if (border->m_ownerKind != CBorder::kAssistLineOwner) return;
  pane.SetScaleGuideBorder(kScaleGuideColorValue, static_cast<int32_t>(border->m_color));
  pane.SetScaleGuideBorder(kScaleGuideStyleValue, border->m_lineStyle - 1);
  pane.InvalidateAll();
}

void GetDraftMode(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetShort(window.ConnectedPane().GetDraftMode());
}

void PutDraftMode(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  window.ConnectedPane();
  // The get reads the pane, but the put goes through the document, so the pane is needed here only
  // for the connected check.
  window.Document().ApplyDraftMode(frame->GetShortArg(0));
}

void GetBackPageOverlap(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(window.ConnectedPane().GetBackPageOverlap() != 0);
}

void PutBackPageOverlap(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  window.ConnectedPane().SetBackPageOverlap(static_cast<int16_t>(FlagArg(frame)));
}

void GetBackPageOverlapPage(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = window.ConnectedPane();
  // The reverse of DesignatedSlot: with 3 background pages, slot 5 reads as 2 and slot 3 as 0. The
  // background count must be the same in both directions, or a value read and put back would name
  // another page.
  result->SetShort(
      static_cast<int16_t>(pane.GetBackPageOverlapPage() - window.Document().GetBackPageCount()));
}

// The pane decides which slots it overlaps and ignores the one it has.
void PutBackPageOverlapPage(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  if (const std::optional<int> slot = DesignatedSlot(window, frame->GetArg(0))) {
    pane.SetBackPageOverlapPage(static_cast<int16_t>(*slot));
  }
}

void GetDrawAssistLineGroup(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  // The groups are an unsigned 32-bit value and macros see a signed Long. With the top bit set,
  // 0x80000000 reads as -2147483648; the put casts it back to the same bits, so nothing is lost on
  // the way.
  result->SetLong(static_cast<int32_t>(window.ConnectedPane().GetAssistLineGroup()));
}

void PutDrawAssistLineGroup(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  window.ConnectedPane().SetAssistLineGroup(static_cast<uint32_t>(frame->GetLongArg(0)));
}

void GetViewPage(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = window.ConnectedPane();
  // A pane that shows a background page reads as 0 or less: with 3 background pages, slot 1 gives
  // -2 and slot 3 gives 0.
  result->SetShort(
      static_cast<int16_t>(pane.GetCurrentPage() - window.Document().GetBackPageCount()));
}

// The pane's page change ignores slots outside the document and its own
// page, and goes through the layout display's page while it is shown.
void PutViewPage(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const std::optional<int> slot = DesignatedSlot(window, frame->GetArg(0));
  if (!slot) return;
  pane.GoToPage(*slot);
  // Comes after the page change so that the scroll palette sees the new page. It is also sent when
  // the pane has ignored the slot.
  window.Document().FireRedrawScrollPallet(&pane, true);
}

void GetInputPlane(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  ReturnLetters(result, window.ConnectedPane().GetInputPlaneMask());
}

void PutInputPlane(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const std::u16string text = TextArg(frame);
  // A longer string is dropped whole, not cut to its first letter: "AB" changes nothing. An empty
  // string passes this test and goes on to be put.
  if (text.size() > kEditWindowInputLetters) return;
  const uint16_t mask = LettersMask(text);
  if (PagePlaneSettings* settings = PerPageSettings(window, pane)) {
    settings->SetInputPlane(mask);
  } else {
    pane.SetInputPlaneMask(mask);
    if (CEditPane* companion = CompanionPane(window)) {
      companion->SetInputPlaneMask(mask);
      RefreshCompanion(window);
    }
  }
  // Reached on both branches above, so the box is repainted for per-page settings too.
  // UpdateWindow paints it at once; a macro that keeps running would otherwise delay the repaint
  // until messages are handled again.
  if (CPaneStatusBox* box = pane.GetStatusBox(); box && box->m_hWnd) {
    ::InvalidateRect(box->m_hWnd, nullptr, TRUE);
    ::UpdateWindow(box->m_hWnd);
  }
}

void GetViewPlane(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  // Drops bits 14 and 15, which have no letter here: a mask of 0xC003 is formatted as 0x0003.
  ReturnLetters(result, window.ConnectedPane().GetViewPlaneMask() & kEditWindowPlanesAToN);
}

// A page thumbnail of the layout display shows the planes of its
// companion; any other layout thumbnail keeps the planes its display gives
// it.
void PutViewPlane(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const uint16_t mask = LettersMask(TextArg(frame));
  if (PagePlaneSettings* settings = PerPageSettings(window, pane)) {
    settings->SetViewPlanes(mask);
    return;
  }
  // Read before anything changes: refreshing the layout can give this pane the new planes, and the
  // comparison further down would then find no difference and skip the repaint.
  const uint16_t old = pane.GetViewPlaneMask();
  if (CEditPane* companion = CompanionPane(window)) {
    companion->SetViewPlanes(mask);
    RefreshCompanion(window);
  } else if (!pane.IsLayoutPane()) {
    pane.SetViewPlanes(mask);
  }
  if (mask == old) return;
  pane.Invalidate(nullptr);
  window.Document().FireRedrawScrollPallet(&pane, true);
}

void GetSelectPlane(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  ReturnLetters(result, window.ConnectedPane().GetSelectPlanes() & kEditWindowPlanesAToN);
}

// Removing a plane drops the selected figures of that plane.
void PutSelectPlane(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const uint16_t mask = LettersMask(TextArg(frame));
  if (PagePlaneSettings* settings = PerPageSettings(window, pane)) {
    settings->SetSelectPlanes(mask);
    return;
  }
  const uint16_t old = pane.GetSelectPlanes();
  // The pane is set even when there is a companion, unlike in the put of ViewPlane, where the
  // companion takes the planes instead of the pane.
  pane.SetSelectPlanes(mask);
  if (CEditPane* companion = CompanionPane(window)) {
    companion->SetSelectPlanes(mask);
    RefreshCompanion(window);
  }
  // True when every old plane is still in the new mask, since mask & old cannot exceed old. Old
  // 0x0007 with new 0x000F gives 7 >= 7 and returns; new 0x0005 gives 5 < 7, so a plane was
  // removed and the selection has to be trimmed.
  if ((mask & old) >= old) return;
  CSelectionManager* selection = window.Document().GetSelectionManager();
  if (!selection) return;
  // The order matters: the selection is hidden while it still holds all its figures, then trimmed,
  // then displayed again. Trimming first would leave the dropped figures out of the hiding step.
  selection->HideSelection();
  selection->DropUnselectablePlanes(CSelectionManager::kCurrentSlot);
  selection->UpdateSelectionDisplay();
}

void GetViewBackPages(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  std::u16string digits;
  FormatBackPageDigits(window.ConnectedPane().GetViewBackPages(), &digits);
  ReturnText(result, digits);
}

void PutViewBackPages(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  uint16_t mask = 0;
  ParseBackPageDigits(&mask, TextArg(frame));
  if (PagePlaneSettings* settings = PerPageSettings(window, pane)) {
    settings->SetBackPages(mask);
    return;
  }
  const uint16_t old = pane.GetViewBackPages();
  pane.SetViewBackPages(mask);
  // Compares what the pane holds before and after, not the mask that was put, so the repaint
  // depends on a real change even if the setter stores something other than the mask.
  if (pane.GetViewBackPages() != old) pane.InvalidateAll();
  if (CEditPane* companion = CompanionPane(window)) {
    companion->SetViewBackPages(mask);
    RefreshCompanion(window);
  }
}

void GetEditPage(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  const CEditPane& pane = window.ConnectedPane();
  result->SetShort(static_cast<int16_t>(pane.GetEditPage() - window.Document().GetBackPageCount()));
}

// The page the pane edits in page-edit mode; the pane goes there at once
// while it edits pages.
void PutEditPage(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  CDravDoc& document = window.Document();
  const std::optional<int> slot = DesignatedSlot(window, frame->GetArg(0));
  const int back = document.GetBackPageCount();
  // Background slots and anything below them are refused. With a background count of 3 and a
  // normal count of 10, slots 4 to 14 pass, which are the designations 1 to 11. PartRedraw uses
  // the same upper bound.
  if (!slot || *slot <= back || *slot > document.GetNormalPageCount() + back + 1) return;
  // Works on a copy of the whole display state, changes one field and puts the copy back, so the
  // other settings stay as they are.
  PaneDisplayState state = pane.GetDisplayState();
  state.lastNormalPage = static_cast<int16_t>(*slot);
  pane.SetDisplayState(state);
  // During background editing the page is just remembered and the pane stays where it is.
  if (!pane.IsBackgroundEditing() && pane.GetCurrentPage() != *slot) pane.GoToPage(*slot);
}

void GetEditBackPage(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  // Returned without taking off the background count, unlike EditPage, because background pages
  // are numbered by their slots: slot 2 reads as 2.
  result->SetShort(window.ConnectedPane().GetEditBackPage());
}

// The number the designation gives is taken as the background slot itself.
void PutEditBackPage(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  CDravDoc& document = window.Document();
  int16_t number = 0;
  if (!document.ParsePageDesignation(frame->GetArg(0), &number)) return;
  // Accepts 1 up to the background count, so a document without background pages refuses every
  // number. DesignatedSlot is not used here, as it would add the background count and lead to a
  // normal page.
  if (number <= 0 || number > document.GetBackPageCount()) return;
  PaneDisplayState state = pane.GetDisplayState();
  state.lastBackPage = number;
  pane.SetDisplayState(state);
  // The mirror of EditPage: the pane moves only while it edits background pages, and otherwise the
  // number waits in the display state.
  if (pane.IsBackgroundEditing() && pane.GetCurrentPage() != number) pane.GoToPage(number);
}

void GetEditPageMode(CEditWindow& window, ArgFrame*, ScriptValue* result) {
  result->SetShort(static_cast<int16_t>(window.ConnectedPane().GetBackEditMode() + 1));
}

void PutEditPageMode(CEditWindow& window, ArgFrame* frame, ScriptValue*) {
  CEditPane& pane = window.ConnectedPane();
  const int16_t value = frame->GetShortArg(0);
  // The pane counts its modes from 0 and macros from 1, so pane mode 0 is value 1 and pane mode 1
  // is value 2. Putting the current mode again returns here and leaves the pane on its page.
  if (pane.GetBackEditMode() + 1 == value) return;
  const auto mode = static_cast<uint16_t>(value - 1);
  pane.SetBackEditState(mode, mode);
  // The mode is switched first, then the pane goes to the page kept for that mode, so each mode
  // comes back to its own page.
  pane.GoToPage(value == kEditPageModeNormal ? pane.GetEditPage() : pane.GetEditBackPage());
  pane.InvalidateAll();
}

using W = CEditWindow;
using E = CEditPane;

// The upper end is 0xFFFFFF, three colour bytes with the top byte zero. It also keeps the special
// value 0x7FFFFFFF of ApplyBackColor outside the range declared for macros.
constexpr DeziParam kColourValue = Arg(kDeziLong).InRange(0, 16777215);

using EditWindowTables = DeziObjectClass<
    IID_IEditWindow, DeziProperty<u"Application", Arg(kDeziObject), &GetApplication>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetParent>,
    DeziProperty<u"DisplayLeft", Arg(kDeziLong), &GetDisplaySide<&RECT::left>>,
    DeziProperty<u"DisplayTop", Arg(kDeziLong), &GetDisplaySide<&RECT::top>>,
    DeziProperty<u"DisplayRight", Arg(kDeziLong), &GetDisplaySide<&RECT::right>>,
    DeziProperty<u"DisplayBottom", Arg(kDeziLong), &GetDisplaySide<&RECT::bottom>>,
    DeziProperty<u"DisplayAssistLine", Arg(kDeziBoolean), &GetDisplayAssistLine,
                 &PutDisplayAssistLine>,
    DeziProperty<u"DisplayBackground", Arg(kDeziBoolean), &GetDisplayBackground,
                 &PutDisplayBackground>,
    DeziProperty<u"DisplayGrid", Arg(kDeziBoolean), &GetDisplayGrid, &PutDisplayGrid>,
    DeziProperty<u"DisplayScrollBar", Arg(kDeziBoolean), &GetDisplayScrollBar,
                 &PutDisplayScrollBar>,
    DeziProperty<u"DisplayMargin", Arg(kDeziBoolean), &GetDisplayMargin, &PutDisplayMargin>,
    DeziProperty<u"DisplayScaleGuide", Arg(kDeziBoolean), &GetDisplayScaleGuide,
                 &PutDisplayScaleGuide>,
    DeziProperty<u"DisplayView", Arg(kDeziBoolean), &GetDisplayView, &PutDisplayView>,
    DeziProperty<u"DisplayScale", Arg(kDeziBoolean), &GetDisplayScale, &PutDisplayScale>,
    DeziProperty<u"DisplayDeskTop", Arg(kDeziBoolean), &GetDisplayDeskTop, &PutDisplayDeskTop>,
    DeziProperty<u"GridSetup", Arg(kDeziObject), &GetGridSetup>,
    DeziProperty<u"UseBackColor", Arg(kDeziShort).InRange(1, 3), &GetUseBackColor,
                 &PutUseBackColor>,
    DeziProperty<u"BackColor", kColourValue, &GetBackColor, &PutBackColor>,
    DeziProperty<u"Visible", Arg(kDeziBoolean), &GetVisible, &PutVisible>,
    DeziProperty<u"WindowState", Arg(kDeziShort).InRange(1, 3), &GetNothing, &PutNothing>,
    DeziProperty<u"left", Arg(kDeziLong), &GetNothing, &PutNothing>,
    DeziProperty<u"top", Arg(kDeziLong), &GetNothing, &PutNothing>,
    DeziProperty<u"Width", Arg(kDeziLong), &GetNothing, &PutNothing>,
    DeziProperty<u"Height", Arg(kDeziLong), &GetNothing, &PutNothing>,
    DeziProperty<u"Type", Arg(kDeziShort), &GetNothing, &PutNothing>,
    DeziProperty<u"SnapAssistLine", Arg(kDeziBoolean), &GetPaneFlag<&E::GetSnapAssistLine>,
                 &PutPaneFlag<&E::SetSnapAssistLine>>,
    DeziProperty<u"SnapScale", Arg(kDeziBoolean), &GetPaneFlag<&E::GetSnapScale>,
                 &PutPaneFlag<&E::SetSnapScale>>,
    DeziProperty<u"SnapScaleGuide", Arg(kDeziBoolean), &GetSnapScaleGuide, &PutSnapScaleGuide>,
    DeziProperty<u"BorderScaleGuide", Arg(kDeziObject), &GetBorderScaleGuide, &PutBorderScaleGuide>,
    DeziProperty<u"DraftMode", Arg(kDeziShort), &GetDraftMode, &PutDraftMode>,
    DeziProperty<u"BackPageOverlap", Arg(kDeziBoolean), &GetBackPageOverlap, &PutBackPageOverlap>,
    DeziProperty<u"BackPageOverlapPage", Arg(kDeziAny), &GetBackPageOverlapPage,
                 &PutBackPageOverlapPage>,
    DeziProperty<u"DrawAssistLineGroup", Arg(kDeziLong), &GetDrawAssistLineGroup,
                 &PutDrawAssistLineGroup>,
    DeziProperty<u"ViewPage", Arg(kDeziAny), &GetViewPage, &PutViewPage>,
    DeziProperty<u"InputPlane", Arg(kDeziString), &GetInputPlane, &PutInputPlane>,
    DeziProperty<u"ViewPlane", Arg(kDeziString), &GetViewPlane, &PutViewPlane>,
    DeziProperty<u"SelectPlane", Arg(kDeziString), &GetSelectPlane, &PutSelectPlane>,
    DeziProperty<u"ViewBackPages", Arg(kDeziString), &GetViewBackPages, &PutViewBackPages>,
    DeziProperty<u"EditPage", Arg(kDeziAny), &GetEditPage, &PutEditPage>,
    DeziProperty<u"EditBackPage", Arg(kDeziAny), &GetEditBackPage, &PutEditBackPage>,
    DeziProperty<u"EditPageMode", Arg(kDeziShort), &GetEditPageMode, &PutEditPageMode>,
    DeziProperty<u"Zoom", Arg(kDeziDouble).InRealRange(5.0, 800.0), &GetZoom, &PutZoom>,
    DeziProperty<u"ZoomSpecial", Arg(kDeziLong), &GetZoomSpecial, &PutZoomSpecial>,
    DeziMethod<u"ChangeZoom", kDeziNone, &ChangeZoom, Arg(kDeziShort)>,
    DeziMethod<u"PreZoom", kDeziNone, &PreZoom>,
    DeziProperty<u"ViewPoint", Arg(kDeziPoint), &GetViewPoint, &PutViewPoint>,
    DeziProperty<u"ViewPointX", Arg(kDeziDouble), &GetViewPointX, &PutViewPointX>,
    DeziProperty<u"ViewPointY", Arg(kDeziDouble), &GetViewPointY, &PutViewPointY>,
    DeziProperty<u"ViewPositionX", Arg(kDeziShort), &GetViewPositionX, &PutViewPositionX>,
    DeziProperty<u"ViewPositionY", Arg(kDeziShort), &GetViewPositionY, &PutViewPositionY>,
    DeziMethod<u"Scroll", kDeziNone, &Scroll, Arg(kDeziLong), Arg(kDeziLong)>,
    DeziMethod<u"KeyScroll", kDeziNone, &KeyScroll, Arg(kDeziShort)>,
    DeziMethod<u"MoveScreen", kDeziNone, &MoveScreen, Arg(kDeziShort), Arg(kDeziShort),
               DefaultArg(kDeziBoolean, 0)>,
    DeziMethod<u"ViewJump", kDeziNone, &ViewJump, Arg(kDeziAny), Arg(kDeziBoolean),
               Arg(kDeziBoolean), Arg(kDeziBoolean), Arg(kDeziBoolean)>,
    DeziMethod<u"RenewDisplayRegion", kDeziNone, &RenewDisplayRegion, Arg(kDeziLong),
               Arg(kDeziLong), Arg(kDeziLong), Arg(kDeziLong)>,
    DeziMethod<u"Close", kDeziNone, &Close>,
    DeziMethod<u"Split", kDeziNone, &Split, Arg(kDeziShort), Arg(kDeziShort)>,
    DeziMethod<u"Redraw", kDeziNone, &Redraw>,
    DeziMethod<u"PartRedraw", kDeziNone, &PartRedraw, Arg(kDeziAny), Arg(kDeziDouble),
               Arg(kDeziDouble), Arg(kDeziDouble), Arg(kDeziDouble)>,
    DeziMethod<u"DrawAssistLineGroupNumber", kDeziNone, &DrawAssistLineGroupNumber,
               Arg(kDeziBoolean), Arg(kDeziShort)>>;

}  // namespace editwindow_members

// MFC creates such a class by its run-time information through the constructor without arguments.
// That is why the constructor below takes no view or pane and sets up just the script interface
// with its member table.
IMPLEMENT_DYNCREATE(CEditWindow, CCmdTarget)

BEGIN_INTERFACE_MAP(CEditWindow, CCmdTarget)
INTERFACE_PART(CEditWindow, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CEditWindow::CEditWindow() : m_xScript(this, &editwindow_members::EditWindowTables::descriptor) {}
CEditWindow::~CEditWindow() = default;
