/*
 * Carries out the commands that insert, delete, move, copy and clear pages, and those that put the
 * selected figures on other pages. Three public functions choose a helper by command number; a
 * helper reads the displayed page from the pane, may run a dialog, and then calls the pages
 * collection or the layout set-up. Page numbers come in three forms, and mixing them reaches the
 * wrong page: the component's numbers, the dialogs' numbers and the slots used for selections. The
 * page helpers report errors themselves and still return an answer, whereas the selection helpers
 * let most proxy errors pass to the caller.
 */
#include "PageCommands.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../dialogs/PageCopyDialog.h"
#include "../dialogs/PageDeleteDialog.h"
#include "../dialogs/PageInsertDialog.h"
#include "../dialogs/PageMoveDialog.h"
#include "../proxies/PageProxies.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/SelectionProxies.h"
#include "PageNumbering.h"
#include "shared/CommandTableEntry.h"

namespace core {

// The helpers have a namespace of their own: the folder is built in
// batches, and their short names are used by other files too.
namespace pagecommands {
namespace {

using shared::ScriptArg;

constexpr uint32_t kDeletePagesCommand = 28;
constexpr uint32_t kInsertPagesCommand = 78;
constexpr uint32_t kMovePagesCommand = 1709;
constexpr uint32_t kCopyPagesCommand = 1710;
constexpr uint32_t kDeleteCurrentPageCommand = 2188;
constexpr uint32_t kInsertPageBeforeCommand = 253;
constexpr uint32_t kInsertPageAfterCommand = 254;
constexpr uint32_t kClearActivePageCommand = 3542;
constexpr uint32_t kCopyPageToPreviousCommand = 3610;
constexpr uint32_t kCopyPageToNextCommand = 3611;
constexpr uint32_t kCopySelectionToPagesCommand = 3429;
constexpr uint32_t kSpreadSelectionCommand = 3508;
constexpr uint32_t kCopySelectionToPreviousCommand = 3509;
constexpr uint32_t kCopySelectionToNextCommand = 3510;

// Page kinds as the pane's "EditPageMode" and the dialogs give them.
constexpr int32_t kNormalPages = 1;
constexpr int32_t kBackgroundPages = 2;
// Background page k of the component is k - 8; the dialogs show it as k.
constexpr int32_t kBackgroundOffset = 8;
// The two ranges touch: background pages run from -7 to 0 and normal pages from 1 to 99. A
// component page number therefore tells its kind by itself, but one step down from 1 or up from 0
// changes the kind, which is why the commands test both ends.
constexpr int32_t kFirstNormalPage = 1;
constexpr int32_t kLastNormalPage = 99;
constexpr int32_t kFirstBackgroundPage = -7;
constexpr int32_t kLastBackgroundPage = 0;
constexpr int32_t kBackgroundPageCount = 8;
// "LastFigurePageNumber" of a kind without figures.
constexpr int16_t kNoFigurePage = -9;
// These count the kinds from 0, unlike kNormalPages and kBackgroundPages, which are 1 and 2; the
// two sets are not interchangeable.
constexpr int16_t kNormalKindArgument = 0;
constexpr int16_t kBackgroundKindArgument = 1;
// The last page slot a spread may reach: the last background slot in the
// background layout mode, else that of normal page 99.
constexpr int32_t kLastBackgroundSlot = 8;
// 99 + 8 = 107: the normal pages follow the eight background slots.
constexpr int32_t kLastNormalSlot = kLastNormalPage + kBackgroundOffset;

// The answer is in component numbering, so a background page comes out as -7 to 0.
int32_t DisplayedPage(const CPaneProxy& pane) {
  shared::OwnedScriptValue page;
  pane.GetViewPage(page);
  return page.ToLong();
}

int32_t EditPageMode(const CPaneProxy& pane) { return pane.GetEditPageMode(); }

// The last pages holding figures as the page dialogs take them: normal as
// is, background + 8, 0 for none.
struct LastFigurePages {
  int32_t normal = 0;
  int32_t background = 0;
};

LastFigurePages ReadLastFigurePages() {
  const CDocumentProxy document;
  const int16_t normal = document.GetLastFigurePageNumber(kNormalKindArgument);
  const int16_t background = document.GetLastFigurePageNumber(kBackgroundKindArgument);
  // The mark -9 is tested before the offset is added, or it would become -1. Real background pages
  // -7 to 0 become 1 to 8, so 0 is free to mean none.
  return {normal == kNoFigurePage ? 0 : normal,
          background == kNoFigurePage ? 0 : background + kBackgroundOffset};
}

// The component page of a page in dialog numbering.
int32_t ComponentPage(int32_t kind, int32_t dialogPage) {
  // Background page 3 of a dialog becomes -5; normal page 12 stays 12.
  return kind == kBackgroundPages ? dialogPage - kBackgroundOffset : dialogPage;
}

int DeletePages() {
  CPageDeleteDialog dialog;
  // This answer stands if an error comes before the dialog has ended. After OK the answer stays
  // IDOK even when the deletion fails, as the failure has then been reported.
  int result = shared::kCommandCancelled;
  try {
    const CPaneProxy pane;
    dialog.m_pageKind = EditPageMode(pane);
    dialog.m_firstPage = DisplayedPage(pane);
    dialog.m_lastPage = dialog.m_firstPage;
    result = RunDialogById(kPageDeleteDialogId, &dialog, nullptr);
    if (result != IDOK) return result;
    // The two ends may come in either order: 5 and 3 give low 3, high 5 and a count of 3.
    const int32_t low = std::min(dialog.m_firstPage, dialog.m_lastPage);
    const int32_t high = std::max(dialog.m_firstPage, dialog.m_lastPage);
    const CPagesProxy pages;
    // Only the low end needs converting; the count is the same in both numberings.
    pages.Delete(ScriptArg::InitLong(ComponentPage(dialog.m_pageKind, low)), high - low + 1,
                 dialog.m_closeUp != 0);
  } catch (...) {
    ReportCaughtError();
  }
  return result;
}

int InsertPages() {
  if (!HasApplicationObject()) return shared::kCommandDone;
  CPageInsertDialog dialog;
  int result = shared::kCommandCancelled;
  try {
    const CPaneProxy pane;
    dialog.m_pageKind = EditPageMode(pane);
    dialog.m_position = DisplayedPage(pane);
    const LastFigurePages last = ReadLastFigurePages();
    dialog.m_lastNormalUsed = last.normal;
    dialog.m_lastBackgroundUsed = last.background;
    result = RunDialogById(kPageInsertDialogId, &dialog, nullptr);
    if (result != IDOK) return result;
    const CPagesProxy pages;
    // Unlike the pages of the delete, move and copy dialogs, the position is used without
    // ComponentPage, so it must leave the dialog in component numbering.
    pages.Insert(ScriptArg::InitLong(dialog.m_position), dialog.m_count);
    // Shows the first inserted page. An error in the insertion skips this, leaving the view where
    // it was.
    ShowPage(dialog.m_position);
  } catch (...) {
    ReportCaughtError();
  }
  return result;
}

// The page shown after a move, or nothing when the displayed page t
// (dialog numbering) was not among the moved pages.
std::optional<int32_t> PageAfterMove(const CPageMoveDialog& dialog, int32_t t) {
  // Expects the first page not to lie above the last; with the ends reversed no page would match.
  if (t < dialog.m_firstPage || t > dialog.m_lastPage) return std::nullopt;
  const bool sameKind = dialog.m_sourceKind == dialog.m_targetKind;
  // A move towards the end within one kind first closes the gap the pages leave. Moving 2 to 4 in
  // front of 8 puts them at 5 to 7, so page 3 lands on 8 + 3 - 4 - 1 = 6. Otherwise the target is
  // the first moved page's new place: 5 to 7 moved to 2 takes page 6 to 6 + 2 - 5 = 3.
  const int32_t page = sameKind && dialog.m_targetPage > dialog.m_lastPage
                           ? dialog.m_targetPage + t - dialog.m_lastPage - 1
                           : t + dialog.m_targetPage - dialog.m_firstPage;
  return ComponentPage(dialog.m_targetKind, page);
}

int MovePages() {
  if (!HasApplicationObject()) return shared::kCommandDone;
  CPageMoveDialog dialog;
  int result = shared::kCommandCancelled;
  try {
    const CPaneProxy pane;
    // Mode and page are kept from before the dialog, because the page to show afterwards is worked
    // out from what was displayed then.
    const int32_t mode = EditPageMode(pane);
    const int32_t displayed = DisplayedPage(pane);
    dialog.m_sourceKind = mode;
    dialog.m_firstPage = displayed;
    const LastFigurePages last = ReadLastFigurePages();
    dialog.m_lastNormalUsed = last.normal;
    dialog.m_lastBackgroundUsed = last.background;
    result = RunDialogById(kPageMoveDialogId, &dialog, nullptr);
    if (result != IDOK) return result;
    const CPagesProxy pages;
    pages.Move(ScriptArg::InitLong(ComponentPage(dialog.m_targetKind, dialog.m_targetPage)),
               ScriptArg::InitLong(ComponentPage(dialog.m_sourceKind, dialog.m_firstPage)),
               ScriptArg::InitLong(ComponentPage(dialog.m_sourceKind, dialog.m_lastPage)));
    // Brought into dialog numbering, the form of the dialog's page fields: background page -5
    // becomes 3.
    const int32_t t = mode == kBackgroundPages ? displayed + kBackgroundOffset : displayed;
    if (const std::optional<int32_t> page = PageAfterMove(dialog, t)) ShowPage(*page);
  } catch (...) {
    ReportCaughtError();
  }
  return result;
}

int CopyPages() {
  if (!HasApplicationObject()) return shared::kCommandDone;
  CPageCopyDialog dialog;
  int result = shared::kCommandCancelled;
  try {
    const CPaneProxy pane;
    const int32_t mode = EditPageMode(pane);
    const int32_t displayed = DisplayedPage(pane);
    dialog.m_sourceKind = mode;
    dialog.m_firstPage = displayed;
    const LastFigurePages last = ReadLastFigurePages();
    dialog.m_lastNormalUsed = last.normal;
    dialog.m_lastBackgroundUsed = last.background;
    result = RunDialogById(kPageCopyDialogId, &dialog, nullptr);
    if (result != IDOK) return result;
    const bool insert = dialog.m_method == kPageCopyInsert;
    const CPagesProxy pages;
    pages.Copy(ScriptArg::InitLong(ComponentPage(dialog.m_targetKind, dialog.m_targetPage)),
               ScriptArg::InitLong(ComponentPage(dialog.m_sourceKind, dialog.m_firstPage)),
               ScriptArg::InitLong(ComponentPage(dialog.m_sourceKind, dialog.m_lastPage)), insert,
               dialog.m_times);
    // Inserted copies in front of the displayed page push it on.
    const int32_t t = mode == kBackgroundPages ? displayed + kBackgroundOffset : displayed;
    // The view stays for copies between kinds, for copies that overwrite, and for a target behind
    // the displayed page. A target equal to t goes on, since the copies then take the displayed
    // page's place.
    if (dialog.m_sourceKind != dialog.m_targetKind || !insert || dialog.m_targetPage > t) {
      return result;
    }
    // With page 10 displayed, pages 2 to 4 inserted twice at page 5 push it on by 2 * 3, to 16.
    const int32_t moved = t + dialog.m_times * (dialog.m_lastPage - dialog.m_firstPage + 1);
    // The shifted number can pass the end of its kind, so it is held to the last page: 104 becomes
    // 99, and background 10 becomes 8, which is component page 0.
    ShowPage(dialog.m_targetKind == kBackgroundPages
                 ? std::min(moved, kBackgroundPageCount) - kBackgroundOffset
                 : std::min(moved, kLastNormalPage));
  } catch (...) {
    ReportCaughtError();
  }
  return result;
}

int DeleteCurrentPage() {
  try {
    const CPaneProxy pane;
    const CPagesProxy pages;
    // The last argument closes the gap, so the following pages move up; ClearActivePage passes
    // false here.
    pages.Delete(ScriptArg::InitLong(DisplayedPage(pane)), 1, true);
  } catch (...) {
    ReportCaughtError();
  }
  return shared::kCommandDone;
}

// The checks run in order: first whether a following page can exist at all, then whether the last
// page would lose figures. The pages collection is touched only after both. An error is reported
// and still answers done, while a refusal answers cancelled.
int InsertOnePage(uint32_t command) {
  try {
    const CPaneProxy pane;
    shared::OwnedScriptValue value;
    pane.GetViewPage(value);
    const int16_t p = value.ToShortChecked();
    const bool background = EditPageMode(pane) == kBackgroundPages;
    if (command == kInsertPageAfterCommand) {
      if (!background && p == kLastNormalPage) {
        ReportError(kNoPageAfterLastNormalMessage, 1, nullptr);
        return shared::kCommandCancelled;
      }
      // Without this test 0 + 1 would name normal page 1, and the page would go in among the wrong
      // kind.
      if (background && p == kLastBackgroundPage) {
        ReportError(kNoPageAfterLastBackgroundMessage, 1, nullptr);
        return shared::kCommandCancelled;
      }
    }
    // A page that holds figures would be pushed off the last page.
    const CDocumentProxy document;
    // For background pages the value 0 is a real page, the last one, and not a mark for none,
    // which is -9.
    const bool full =
        background
            ? document.GetLastFigurePageNumber(kBackgroundKindArgument) == kLastBackgroundPage
            : document.GetLastFigurePageNumber(kNormalKindArgument) == kLastNormalPage;
    // Only the one answer that goes on lets the insertion through; any other leaves the document
    // unchanged.
    if (full && ReportError(kLastPageHoldsFiguresQuestion, 1, nullptr) != kLastPageQuestionGoesOn) {
      return shared::kCommandCancelled;
    }
    const CPagesProxy pages;
    // Inserting at p pushes the displayed page back by one, while p + 1 leaves it in place.
    const int16_t at = command == kInsertPageAfterCommand ? static_cast<int16_t>(p + 1) : p;
    pages.Insert(ScriptArg::InitShort(at), 1);
  } catch (...) {
    ReportCaughtError();
  }
  return shared::kCommandDone;
}

bool InLayoutOrCatalogDisplay() {
  const int32_t mode = CurrentDisplayMode();
  return mode == kLayoutDisplay || mode == kCatalogDisplay;
}

int ClearActivePage() {
  if (!HasApplicationObject()) return shared::kCommandDone;
  try {
    int32_t page = 0;
    // In these displays the page to clear is the layout set-up's active page, which need not be
    // the pane's. Without a layout set-up nothing is cleared, rather than falling back on the
    // pane.
    if (InLayoutOrCatalogDisplay()) {
      const CScriptObjectProxy layout(GetLayoutSetupObject());
      if (layout.IsNull()) return shared::kCommandDone;
      shared::OwnedScriptValue active;
      GetPropertyByName(layout.Object(), u"ActivePage", &active);
      page = active.ToShortChecked();
    } else {
      page = DisplayedPage(CPaneProxy());
    }
    const CPagesProxy pages;
    // The false keeps the page's place, so the pages behind it keep their numbers.
    pages.Delete(ScriptArg::InitLong(page), 1, false);
  } catch (...) {
    ReportCaughtError();
  }
  return shared::kCommandDone;
}

// Shows a page after it was copied over: the layout set-up's active page
// (its page kind left as it is) in the layout and catalog displays, else
// the pane's page.
void DisplayCopiedPage(const CPaneProxy& pane, int32_t page) {
  if (InLayoutOrCatalogDisplay()) {
    const CScriptObjectProxy layout(GetLayoutSetupObject());
    if (!layout.IsNull()) {
      const ScriptArg value = ScriptArg::InitShort(static_cast<int16_t>(page));
      const ScriptArg* args[] = {&value};
      PutPropertyByName(layout.Object(), u"ActivePage", 1, args);
    }
    // Returns even when there is no layout set-up; the pane's page is not touched in these
    // displays.
    return;
  }
  pane.SetViewPage(ScriptArg::InitLong(page));
}

int CopyPageOver(uint32_t command) {
  if (!HasApplicationObject()) return shared::kCommandDone;
  try {
    const CPaneProxy pane;
    const int32_t p = DisplayedPage(pane);
    const bool toPrevious = command == kCopyPageToPreviousCommand;
    // The first page of either kind has no previous one: 1 - 1 would be background page 0. Such a
    // call ends silently with done.
    if (toPrevious && (p == kFirstNormalPage || p == kFirstBackgroundPage)) {
      return shared::kCommandDone;
    }
    if (!toPrevious && (p == kLastNormalPage || p == kLastBackgroundPage)) {
      return shared::kCommandDone;
    }
    const int32_t target = toPrevious ? p - 1 : p + 1;
    const CPagesProxy pages;
    // First and last source page are both p and insert is false, so one page replaces the target
    // and no other page moves.
    pages.Copy(ScriptArg::InitLong(target), ScriptArg::InitLong(p), ScriptArg::InitLong(p), false,
               1);
    // The view follows the copy. In the ordinary display, repeating the command therefore carries
    // the page onwards, from 3 to 4 and then from 4 to 5.
    DisplayCopiedPage(pane, target);
  } catch (...) {
    ReportCaughtError();
  }
  return shared::kCommandDone;
}

// "xbwAddSelectFigToPage"(first slot, last slot, spread) of the layout
// set-up; an error of the component is dropped without a message.
void AddSelectionToPages(IScriptObject* layout, int32_t first, int32_t last, bool spread) {
  // The slots, at most 107, and the -1 passed by SpreadSelection fit a short. These values must
  // outlive the call, as the array holds only their addresses.
  const ScriptArg a = ScriptArg::InitShort(static_cast<int16_t>(first));
  const ScriptArg b = ScriptArg::InitShort(static_cast<int16_t>(last));
  const ScriptArg c = ScriptArg::InitBool(spread);
  const ScriptArg* args[] = {&a, &b, &c};
  try {
    shared::OwnedScriptValue answer;
    CallMethodByName(layout, u"xbwAddSelectFigToPage", &answer, 3, args);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

int32_t SelectedCount() {
  const CRangeProxy selection;
  // A missing selection object counts as an empty selection, so callers need only test the number.
  return selection.IsNull() ? 0 : selection.GetCount();
}

void CopySelectionToChosenPages(IScriptObject* layout) {
  if (SelectedCount() == 0) {
    ReportError(kNoFigureSelectedMessage, 1, nullptr);
    return;
  }
  const CPaneProxy pane;
  const int32_t p = DisplayedPage(pane);
  CPageDeleteDialog dialog;
  // The page deletion dialog serves here as a page range chooser; this mode has to be set before
  // it runs.
  dialog.m_mode = kCopyToPagesMode;
  dialog.m_pageKind = EditPageMode(pane);
  // The page after the displayed one, or before it on the last page.
  dialog.m_firstPage = p == kLastNormalPage || p == kLastBackgroundPage ? p - 1 : p + 1;
  dialog.m_lastPage = dialog.m_firstPage;
  if (RunDialogById(kPageDeleteDialogId, &dialog, nullptr) != IDOK) return;
  int32_t low = std::min(dialog.m_firstPage, dialog.m_lastPage);
  int32_t high = std::max(dialog.m_firstPage, dialog.m_lastPage);
  // Background pages leave the dialog as 1 to 8, which already are their slots. Only normal pages
  // need converting, which takes 99 to slot 107.
  if (dialog.m_pageKind == kNormalPages) {
    low = PageSlotFromComponentPage(low);
    high = PageSlotFromComponentPage(high);
  }
  AddSelectionToPages(layout, low, high, false);
}

void SpreadSelection(IScriptObject* layout) {
  shared::OwnedScriptValue mode;
  GetPropertyByName(layout, u"Mode", &mode);
  // The limit follows the layout set-up's mode, not the pane's page kind.
  const int32_t limit = mode.ToLong() == kBackgroundPages ? kLastBackgroundSlot : kLastNormalSlot;
  const int32_t first = PageSlotFromComponentPage(DisplayedPage(CPaneProxy()));
  const int32_t n = SelectedCount();
  if (n < 2) {
    ReportError(kTooFewFiguresToSpreadMessage, 1, nullptr);
  } else if (first + n - 1 > limit) {
    ReportError(kFiguresDoNotFitMessage, 1, nullptr);
  } else {
    // No last slot is worked out for a spread; -1 goes in its place, and the fit has been settled
    // by the tests above.
    AddSelectionToPages(layout, first, -1, true);
  }
}

void CopySelectionToNeighbour(IScriptObject* layout, bool toPrevious) {
  if (SelectedCount() == 0) {
    ReportError(kNoFigureSelectedMessage, 1, nullptr);
    return;
  }
  const int32_t p = DisplayedPage(CPaneProxy());
  // An end page has no neighbour of its own kind, so nothing is copied and no message appears.
  if (toPrevious && (p == kFirstBackgroundPage || p == kFirstNormalPage)) return;
  if (!toPrevious && (p == kLastBackgroundPage || p == kLastNormalPage)) return;
  const int32_t slot = PageSlotFromComponentPage(toPrevious ? p - 1 : p + 1);
  // First and last slot are the same, which limits the copy to one page. The view does not follow,
  // unlike in CopyPageOver.
  AddSelectionToPages(layout, slot, slot, false);
}

}  // namespace
}  // namespace pagecommands

int PageDialogCommand(uint32_t command) {
  switch (command) {
    case pagecommands::kDeletePagesCommand:
      return pagecommands::DeletePages();
    case pagecommands::kInsertPagesCommand:
      return pagecommands::InsertPages();
    case pagecommands::kMovePagesCommand:
      return pagecommands::MovePages();
    case pagecommands::kCopyPagesCommand:
      return pagecommands::CopyPages();
    default:
      // An unknown number runs nothing and answers cancelled.
      return shared::kCommandCancelled;
  }
}

int PageStepCommand(uint32_t command) {
  switch (command) {
    case pagecommands::kDeleteCurrentPageCommand:
      return pagecommands::DeleteCurrentPage();
    case pagecommands::kInsertPageBeforeCommand:
    case pagecommands::kInsertPageAfterCommand:
      return pagecommands::InsertOnePage(command);
    case pagecommands::kClearActivePageCommand:
      return pagecommands::ClearActivePage();
    case pagecommands::kCopyPageToPreviousCommand:
    case pagecommands::kCopyPageToNextCommand:
      return pagecommands::CopyPageOver(command);
    default:
      return shared::kCommandCancelled;
  }
}

int SelectionToPagesCommand(uint32_t command) {
  // This proxy lives until the function returns, and the helpers borrow its bare object pointer
  // only for the length of their calls.
  const CScriptObjectProxy layout(GetLayoutSetupObject());
  // Tested before the number, so without a layout set-up even an unknown command answers done.
  if (layout.IsNull()) return shared::kCommandDone;
  switch (command) {
    case pagecommands::kCopySelectionToPagesCommand:
      pagecommands::CopySelectionToChosenPages(layout.Object());
      break;
    case pagecommands::kSpreadSelectionCommand:
      pagecommands::SpreadSelection(layout.Object());
      break;
    case pagecommands::kCopySelectionToPreviousCommand:
    case pagecommands::kCopySelectionToNextCommand:
      pagecommands::CopySelectionToNeighbour(
          layout.Object(), command == pagecommands::kCopySelectionToPreviousCommand);
      break;
    default:
      return shared::kCommandCancelled;
  }
  // Also reached when a helper gave a message or did nothing, since the helpers return no result.
  return shared::kCommandDone;
}

}  // namespace core
