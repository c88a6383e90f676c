// The page and plane commands of the macros: copying, moving and clearing
// runs of pages, moving figures between planes, the names of planes and
// background pages, the planes and background pages a pane shows, the
// per-page plane switch, the edit region and the current page.
#include <string>
#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravDocMemberState.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "view/LayoutDisplay.h"
#include "commands/MacroCommandSet.h"
#include "view/PagePlaneSettings.h"
#include "geometry/PlaneMasks.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ScriptValue.h"

namespace {

constexpr int32_t kPagesErrSteppingPane = 0x2020C06;
constexpr int32_t kPagesErrDeclined = 0x2020CE9;
constexpr int32_t kPagesErrOutsideWorkArea = 0x2020C04;
constexpr int32_t kPagesErrNoEditRegion = 0x2020C14;
constexpr int32_t kPagesErrNoPaneWindow = 0x20209B9;
// The questions the document asks before pages holding figures are pushed
// out of their kind.
constexpr LONG kPushOutOnCopyQuestion = 0x2021129;
constexpr LONG kPushOutOnMoveQuestion = 0x2021128;
constexpr LONG kPagesQuestionButtons = 1;
constexpr LONG kPagesAnswerGoOn = 5;
constexpr int16_t kPageCopyOverwrite = 1;
constexpr int16_t kPageCopyInsert = 2;
constexpr int16_t kMostPageRepeats = 99;
constexpr int16_t kMostClearedPages = 99;
constexpr int32_t kMostPageBehind = 99;
// The ranges the document searches for pages holding figures.
constexpr int kPagesRangeNormal = 1;
constexpr int kPagesRangeBack = 2;
constexpr uint16_t kDrawingPlanes = 0x3FFF;
constexpr uint16_t kEveryPlaneBit = 0xFFFF;
// The old-macro settings code of the per-page plane switch.
constexpr int32_t kOldMacroPageRegist = 6;

bool IsBack(int slot, int backPages) { return slot <= backPages; }

}  // namespace

CMacroCommandSet::PageRun CMacroCommandSet::ReadPageRunStart(int16_t i, CEditPane* pane) const {
  const int backPages = document_->GetLastBackPageIndex();
  const int slot =
      args_->IsMissing(i) ? pane->GetCurrentPage() : ParsePageArgument(args_->GetString(i));
  if (IsBack(slot, backPages)) return {slot, slot, kDesignatorBackPage};
  return {slot, slot - backPages, kDesignatorPage};
}

bool CMacroCommandSet::AskGoOn(LONG question) const {
  return document_->FireInquire(question, kPagesQuestionButtons, kPagesAnswerGoOn) ==
         kPagesAnswerGoOn;
}

CEditPane* CMacroCommandSet::RequireEditingPane() const {
  CEditPane* pane = RequireTargetPane();
  if (pane->GetType() == CEditPane::kKindFigureStepping) Raise(kPagesErrSteppingPane);
  return pane;
}

// 118: copy n pages (repeated r times) over or before a destination.
void CMacroCommandSet::CopyPages() {
  CEditPane* pane = RequireTargetPane();
  const int backPages = document_->GetLastBackPageIndex();
  const int lastPage = document_->GetLastPageIndex();
  const PageRun source = ReadPageRunStart(0, pane);
  const int count = args_->GetShort(1);
  PageRun destination{source.slot + 1, source.number + 1, source.kind};
  if (!args_->IsMissing(2)) destination = ReadPageRunStart(2, pane);
  int16_t mode = 0;
  if (!args_->GetShortInRange(3, &mode, kPageCopyOverwrite, kPageCopyInsert)) {
    Raise(kErrBadArgument);
  }
  int16_t repeat = pageCopyCount_;
  if (!args_->IsMissing(4)) {
    if (!args_->GetShortInRange(4, &repeat, 1, kMostPageRepeats)) Raise(kErrBadArgument);
    pageCopyCount_ = repeat;
  }
  const bool insert = mode == kPageCopyInsert;
  const int s = source.slot;
  const int d = destination.slot;
  const int total = count * repeat;
  const bool toBack = destination.kind == kDesignatorBackPage;
  const int lastOfKind = toBack ? backPages : lastPage;
  const int sourceLastOfKind = source.kind == kDesignatorBackPage ? backPages : lastPage;
  bool valid = count >= 1 && s + count - 1 <= sourceLastOfKind && d + total - 1 <= lastOfKind;
  if (!insert && d == s) valid = false;
  if (insert && s < d && d <= s + count - 1) valid = false;
  if (!valid) Raise(kErrBadArgument);
  if (insert) {
    int lastFilled = document_->FindLastNonEmptyPage(toBack ? kPagesRangeBack : kPagesRangeNormal);
    if (lastFilled < 0) lastFilled = toBack ? 0 : backPages;
    if (lastFilled + total > lastOfKind && !AskGoOn(kPushOutOnCopyQuestion)) {
      Raise(kPagesErrDeclined);
    }
  }
  // OLE items of copied frames are duplicated, so that no two frames share
  // one item.
  if (!document_->CopyPages(destination.kind, destination.number, source.kind, source.number,
                            source.number + count - 1, insert ? 1 : 0, repeat, 1)) {
    Raise(kErrNoTarget);
  }
  ShowPageAndPoint(d + repeat - 1, 0, 0, 0, 0, kShowKeepCorner);
  UpdateAllPanesIfAuto();
}

// 527: move n pages before a destination, possibly into the other kind.
void CMacroCommandSet::MovePages() {
  if (args_->IsMissing(2)) Raise(kErrMissingArgument);
  CEditPane* pane = RequireTargetPane();
  const int backPages = document_->GetLastBackPageIndex();
  const int lastPage = document_->GetLastPageIndex();
  const PageRun source = ReadPageRunStart(0, pane);
  const int count = args_->GetShort(1);
  const PageRun destination = ReadPageRunStart(2, pane);
  const int s = source.slot;
  const int d = destination.slot;
  const int end = d + count - 1;
  bool valid = count >= 1 && !(s <= d && d <= s + count);
  bool ask = false;
  // A run that changes its kind pushes as many pages out of the end of the
  // destination's kind: the question comes when one of them holds figures.
  const bool crossing = source.kind != destination.kind;
  if (valid && destination.kind == kDesignatorBackPage) {
    const int lastFilled = std::max(document_->FindLastNonEmptyPage(kPagesRangeBack), 0);
    if (crossing && end > backPages) {
      valid = false;
    } else if (backPages < lastFilled + (crossing ? count : count - 1)) {
      ask = true;
    } else {
      valid = end <= backPages;
    }
  } else if (valid && crossing) {
    int lastFilled = document_->FindLastNonEmptyPage(kPagesRangeNormal);
    if (lastFilled < 0) lastFilled = backPages;
    valid = end <= lastPage;
    ask = valid && lastFilled + count > lastPage;
  }
  if (!valid) Raise(kErrNoTarget);
  if (ask && !AskGoOn(kPushOutOnMoveQuestion)) Raise(kPagesErrDeclined);
  if (!document_->MovePages(destination.kind, destination.number, source.kind, source.number,
                            source.number + count - 1, 0)) {
    Raise(kErrBadArgument);
  }
  int shown = d + count - 1;
  if (source.kind == destination.kind && s < d) shown -= count;
  ShowPageAndPoint(shown, 0, 0, 0, 0, kShowKeepCorner);
  UpdateAllPanesIfAuto();
}

// 158: delete the figures of some planes from a run of pages, optionally
// closing up the pages left empty.
void CMacroCommandSet::ClearPages() {
  CEditPane* pane = RequireTargetPane();
  const int backPages = document_->GetLastBackPageIndex();
  const PageRun first = ReadPageRunStart(0, pane);
  int16_t count = 0;
  if (!args_->GetShortInRange(1, &count, 1, kMostClearedPages)) Raise(kErrBadArgument);
  const int lastOfKind =
      first.kind == kDesignatorBackPage ? backPages : document_->GetLastPageIndex();
  if (first.slot + count - 1 > lastOfKind) Raise(kErrBadArgument);
  uint16_t mask = kDrawingPlanes;
  if (!args_->IsMissing(2)) {
    const char16_t* letters = args_->GetString(2);
    if (!letters || !ParsePlaneLetters(&mask, letters) || !(mask & kDrawingPlanes)) {
      Raise(kErrBadArgument);
    }
    mask &= kDrawingPlanes;
  }
  int16_t closeUp = 0;
  if (!args_->IsMissing(3) && !args_->GetShortInRange(3, &closeUp, 0, 1)) Raise(kErrBadArgument);
  if (!document_->DeletePlanes(first.slot, count, mask, closeUp, 1)) Raise(kErrNoTarget);
  UpdateAllPanesIfAuto();
}

// 531: the figures of a page on the k-th source plane move to the k-th
// destination plane.
void CMacroCommandSet::ChangeFigurePlanes() {
  if (args_->IsMissing(1) || args_->IsMissing(2)) Raise(kErrMissingArgument);
  CEditPane* pane = RequireTargetPane();
  const int page = ReadPageRunStart(0, pane).slot;
  std::vector<int> from;
  std::vector<int> to;
  const char16_t* fromText = args_->GetString(1);
  const char16_t* toText = args_->GetString(2);
  if (!fromText || !toText || !ParsePlaneList(fromText, &from) || !ParsePlaneList(toText, &to) ||
      from.size() != to.size()) {
    Raise(kErrBadArgument);
  }
  const std::vector<int16_t> olds(from.begin(), from.end());
  const std::vector<int16_t> news(to.begin(), to.end());
  if (!document_->RenumberPlanes(page, olds.data(), news.data(), static_cast<int>(olds.size()))) {
    Raise(kErrNoTarget);
  }
  RedrawIfAuto();
  UpdateAllPaneWindowsIfAuto();
}

int16_t CMacroCommandSet::ReadBackPageNumber() const {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int16_t number = 0;
  if (!args_->GetShortInRange(0, &number, 1,
                              static_cast<int16_t>(document_->GetLastBackPageIndex()))) {
    Raise(kErrBadArgument);
  }
  return number;
}

int CMacroCommandSet::ReadPlaneLetterArgument() const {
  const char16_t* text = args_->GetString(0);
  const std::u16string letter = text ? text : u"";
  uint16_t mask = 0;
  if (letter.size() != 1 || !ParsePlaneLetters(&mask, letter)) Raise(kErrBadArgument);
  const int plane = PlaneNumberFromMask(mask);
  if (plane < shared::kFirstPlane || plane > shared::kLastPlane) Raise(kErrBadArgument);
  return plane;
}

// 29: a background page's name, its first 17 characters.
void CMacroCommandSet::SetBackPageName() {
  const int16_t number = ReadBackPageNumber();
  const char16_t* name = args_->GetString(1);
  document_->SetBackPageName(number, name ? name : u"", DravDocMemberState::kNameSlotUnits);
}

// 319: the parameters of 29.
void CMacroCommandSet::GetBackPageName() {
  const int16_t number = ReadBackPageNumber();
  std::u16string name;
  document_->GetBackPageName(number, &name);
  IMacroCommandParameters* parameters = args_->GetParameters(29);
  result_->SetParamLong(number, parameters->ParameterAt(0));
  result_->SetParamString(name, parameters->ParameterAt(1));
  parameters->Release();
}

// 575: a plane's name, its first 17 characters.
void CMacroCommandSet::SetPlaneName() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  const int plane = ReadPlaneLetterArgument();
  const char16_t* name = args_->GetString(1);
  document_->SetPlaneName(plane, name ? name : u"", DravDocMemberState::kNameSlotUnits);
}

// 380: the parameters of 575.
void CMacroCommandSet::GetPlaneName() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int plane = ReadPlaneLetterArgument();
  std::u16string name;
  document_->GetPlaneName(plane, &name);
  IMacroCommandParameters* parameters = args_->GetParameters(575);
  result_->SetParamString(std::u16string(args_->GetString(0)), parameters->ParameterAt(0));
  result_->SetParamString(name, parameters->ParameterAt(1));
  parameters->Release();
}

// 174: the background pages the pane (or, per page, the page) shows.
void CMacroCommandSet::SetBackPagesShown() {
  const char16_t* digits = args_->IsMissing(0) ? u"" : args_->GetString(0);
  uint16_t mask = 0;
  ParseBackPageDigits(&mask, digits ? digits : u"");
  const int backPages = document_->GetLastBackPageIndex();
  const uint16_t allBack = static_cast<uint16_t>((1u << backPages) - 1);
  if (mask == 0) mask = allBack;
  if (mask & ~allBack) Raise(kErrBadArgument);
  CEditPane* pane = RequireEditingPane();
  PagePlaneSettings* page = PerPageSettings(pane);
  if (page) {
    page->SetBackPages(mask);
  } else {
    pane->SetViewBackPages(mask);
  }
  RedrawIfAuto();
  UpdateAllPaneWindowsIfAuto();
}

// 338: the digits of the background pages the pane shows.
void CMacroCommandSet::GetBackPagesShown() {
  CEditPane* pane = RequireTargetPane();
  if (pane->GetType() == CEditPane::kKindFigureStepping) Raise(kPagesErrNoPaneWindow);
  std::u16string digits;
  FormatBackPageDigits(pane->GetViewBackPages(), &digits);
  result_->SetString(digits);
}

// 30: switch the page shown behind the pane's page, and which page it is.
void CMacroCommandSet::ShowPageBehind() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int32_t on = 0;
  if (!args_->GetLongInRange(0, &on, 0, 1)) Raise(kErrBadArgument);
  int32_t number = 0;
  const bool numbered = !args_->IsMissing(1);
  if (numbered && !args_->GetLongInRange(1, &number, 1, kMostPageBehind)) Raise(kErrBadArgument);
  CEditPane* pane = GetTargetPane();
  if (!pane || pane->GetType() == CEditPane::kKindFigureStepping) Raise(kErrNoTarget);
  pane->SetBackPageOverlap(static_cast<int16_t>(on));
  if (numbered) {
    const int slot = number + document_->GetLastBackPageIndex();
    if (slot <= document_->GetLastPageIndex() && slot != pane->GetBackPageOverlapPage()) {
      pane->SetBackPageOverlapPage(static_cast<int16_t>(slot));
    }
  }
  RedrawIfAuto();
  ResetAllPanesIfAuto();
}

PagePlaneSettings* CMacroCommandSet::PerPageSettings(CEditPane* pane) const {
  return document_->HasPerPagePlaneSettings() ? document_->GetPageObject(pane->GetCurrentPage())
                                              : nullptr;
}

void CMacroCommandSet::SetPanePlanes(CEditPane* pane, uint16_t view, uint16_t select) const {
  if (PagePlaneSettings* page = PerPageSettings(pane)) {
    page->SetViewPlanes(view);
    page->SetSelectPlanes(select);
  }
  pane->SetViewPlanes(view);
  pane->SetSelectPlanes(select);
}

// 417: the planes new figures go to; they become visible and selectable.
void CMacroCommandSet::SetInputPlanes() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  uint16_t mask = 0;
  const char16_t* letters = args_->GetString(0);
  // The letters before the first one refused still count.
  ParsePlaneLetters(&mask, letters ? letters : u"");
  if (!(mask & kDrawingPlanes)) Raise(kErrBadArgument);
  CEditPane* pane = RequireEditingPane();
  pane->SetInputPlaneMask(mask);
  if (PagePlaneSettings* page = PerPageSettings(pane)) page->SetInputPlane(mask);
  SetPanePlanes(pane, pane->GetViewPlaneMask() | mask, pane->GetSelectPlanes() | mask);
  if (AutoRedrawOn()) {
    pane->InvalidateAll();
    pane->UpdateAll();
  }
}

uint16_t CMacroCommandSet::ReadPlaneMaskArgument(uint16_t omitted) const {
  if (args_->IsMissing(0)) return omitted;
  uint16_t mask = 0;
  const char16_t* letters = args_->GetString(0);
  ParsePlaneLetters(&mask, letters ? letters : u"");
  if (!IncludesInputPlane(mask)) Raise(kErrBadArgument);
  return mask;
}

// 177: the planes the pane shows, with the S and V displays.
void CMacroCommandSet::SetViewPlanes() {
  const uint16_t mask = ReadPlaneMaskArgument(kEveryPlaneBit);
  if (mask == 0) Raise(kErrBadArgument);
  CEditPane* pane = RequireEditingPane();
  // S draws the background pages behind the page, V the view objects;
  // both switches hold for every pane.
  document_->SetShowBackPages((mask & kPlaneMaskS) ? 1 : 0);
  pane->SetDisplayView((mask & kPlaneMaskV) ? 1 : 0);
  SetPanePlanes(pane, mask, pane->GetSelectPlanes() & mask);
  RedrawIfAuto();
  UpdateAllPaneWindowsIfAuto();
}

// 663: the planes whose figures can be selected; they become visible.
void CMacroCommandSet::SetSelectPlanes() {
  const uint16_t mask = ReadPlaneMaskArgument(kDrawingPlanes);
  if (mask == 0 || (mask & ~kDrawingPlanes)) Raise(kErrBadArgument);
  CEditPane* pane = RequireEditingPane();
  SetPanePlanes(pane, pane->GetViewPlaneMask() | mask, mask);
  RedrawIfAuto();
  UpdateAllPaneWindowsIfAuto();
}

void CMacroCommandSet::ReturnPlaneLetters(uint16_t mask) const {
  std::u16string letters;
  FormatPlaneLetters(mask, &letters);
  result_->SetString(letters);
}

// 363, 339, 390: the pane's input, view and select planes as letters.
void CMacroCommandSet::GetInputPlanes() {
  ReturnPlaneLetters(RequireEditingPane()->GetInputPlaneMask());
}

void CMacroCommandSet::GetViewPlanes() {
  ReturnPlaneLetters(RequireEditingPane()->GetViewPlaneMask());
}

void CMacroCommandSet::GetSelectPlanes() {
  ReturnPlaneLetters(RequireEditingPane()->GetSelectPlanes());
}

// 576: plane settings per page or per pane; omitted, the switch toggles.
// The host keeps the value for the next run.
void CMacroCommandSet::SetPerPagePlanes() {
  int16_t on = document_->GetPageRegist() ? 0 : 1;
  if (!args_->IsMissing(0) && !args_->GetShortInRange(0, &on, 0, 1)) Raise(kErrBadArgument);
  document_->SetPageRegist(on);
  shared::ScriptValue value;
  value.SetLong(on);
  CallOldMacroInterface(kOldMacroPageRegist, &value);
}

// 381: the switch through by-reference argument 0.
void CMacroCommandSet::GetPerPagePlanes() {
  IMacroCommandParameters* parameters = args_->GetParameters(576);
  result_->SetArgLong(document_->GetPageRegist(), 0, parameters->ParameterAt(0));
  parameters->Release();
}

// 605: the edit region, a page and a rectangle inside the work area.
void CMacroCommandSet::SetEditRegion() {
  CEditPane* pane = RequireTargetPane();
  const int slot = ReadPageRunStart(0, pane).slot;
  if (slot < 0) Raise(kErrBadArgument);
  if (args_->IsMissing(1) || args_->IsMissing(2)) Raise(kErrMissingArgument);
  FDMPOINT first{};
  FDMPOINT second{};
  if (!ReadPointArgument(1, &first) || !ReadPointArgument(2, &second)) Raise(kErrBadArgument);
  if (first.x == second.x && first.y == second.y) Raise(kErrBadArgument);
  const FDMRECT region{first.x, first.y, second.x, second.y};
  if (document_->ClassifyRectInWorkArea(region) != kRectInsideWorkArea) {
    Raise(kPagesErrOutsideWorkArea);
  }
  CEditSetup* setup = document_->GetEditSetup();
  if (!setup) Raise(kErrNoTarget);
  setup->SetEditArea(static_cast<int16_t>(slot), RECT{first.x, first.y, second.x, second.y});
}

// 383: the parameters of 605.
void CMacroCommandSet::GetEditRegion() {
  CEditSetup* setup = document_->GetEditSetup();
  if (!setup) Raise(kErrNoTarget);
  const RECT region = setup->m_editRegion;
  if (region.left == region.right && region.top == region.bottom) Raise(kPagesErrNoEditRegion);
  const PageNumber page = PageNumberFromSlot(setup->m_editPage);
  IMacroCommandParameters* parameters = args_->GetParameters(605);
  result_->SetParamString(FormatPageString(page), parameters->ParameterAt(0));
  IScriptObject* first = NewPointObject(POINT{region.left, region.top});
  IScriptObject* second = NewPointObject(POINT{region.right, region.bottom});
  result_->SetParamObject(first, parameters->ParameterAt(1));
  result_->SetParamObject(second, parameters->ParameterAt(2));
  first->Release();
  second->Release();
  parameters->Release();
}

CDravView* CMacroCommandSet::PageLayoutView() const {
  CDravView* view = document_->GetAnyView();
  return view && view->GetLayoutSubMode() != 0 ? view : nullptr;
}

// 557: the current page; while the view shows its page layout, the
// layout's page, the layout turning to the pages or the background pages
// as the page asks.
void CMacroCommandSet::SetCurrentPage() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int slot = ParsePageArgument(args_->GetString(0));
  if (CDravView* view = PageLayoutView()) {
    // The layout numbers its pages from the first page; the background
    // pages come out as 0 and below.
    const int page = slot - document_->GetLastBackPageIndex();
    view->SetLayoutSubMode(page < 1 ? CLayoutDisplay::kBackPages : CLayoutDisplay::kNormalPages);
    view->SetLayoutActivePage(page);
    return;
  }
  ShowPageAndPoint(slot, 0, 0, 0, 0, kShowKeepCorner);
}

// 377: the current page as "P" n, "B" n or "R"; in the page layout the
// layout's page.
void CMacroCommandSet::GetCurrentPage() {
  CEditPane* pane = RequireEditingPane();
  int slot = pane->GetCurrentPage();
  if (const CDravView* view = PageLayoutView()) {
    slot = view->GetLayoutActivePage() + document_->GetLastBackPageIndex();
  }
  result_->SetString(FormatPageString(PageNumberFromSlot(slot)));
}
