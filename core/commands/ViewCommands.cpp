#include "ViewCommands.h"

#include <exception>
#include <optional>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/StatusElements.h"
#include "../app/ToolboxItems.h"
#include "../dialogs/GoToPageDialog.h"
#include "../dialogs/PageSwitchDialog.h"
#include "../proxies/PageProxies.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/WellKnownProxies.h"
#include "CommandLayer.h"
#include "DocumentCommands.h"
#include "LayoutCommands.h"
#include "PageNumbering.h"
#include "shared/CommandTableEntry.h"

namespace core {

// The helpers have a namespace of their own: the folder is built in
// batches, and their short names are used by other files too.
namespace viewcommands {
namespace {

using shared::ScriptArg;

constexpr uint32_t kZoomInCommand = 210;
constexpr uint32_t kZoomOutCommand = 211;
constexpr uint32_t kPanCommand = 212;
constexpr uint32_t kFirstPageCommand = 31;
constexpr uint32_t kLastFigurePageCommand = 32;
constexpr uint32_t kPreviousPageCommand = 33;
constexpr uint32_t kNextPageCommand = 34;
constexpr uint32_t kScrollCommand7 = 2157;

// The component's method that starts the zoom and pan mouse modes, which
// the edit setup's "ZoomMode" tells apart.
constexpr int32_t kZoomMouseModeMethod = 3001;
constexpr int16_t kZoomInMode = 1;
constexpr int16_t kZoomOutMode = 2;
constexpr int16_t kPanMode = 3;
constexpr char16_t kModeNameElement[] = u"InputMode";

constexpr int16_t kScrollCode7 = 7;
constexpr int16_t kScrollCode8 = 8;

// Page kinds as the pane's "EditPageMode" and the layout set-up's "Mode"
// give them.
constexpr int32_t kNormalPages = 1;
constexpr int32_t kBackgroundPages = 2;
constexpr int32_t kFirstNormalPage = 1;
constexpr int32_t kLastNormalPage = 99;
constexpr int32_t kFirstBackgroundPage = -7;
constexpr int32_t kLastBackgroundPage = 0;
// "LastFigurePageNumber"(kind) of a kind without figures.
constexpr int16_t kNoFigurePage = -9;
constexpr int16_t kNormalKindArgument = 0;
constexpr int16_t kBackgroundKindArgument = 1;
constexpr char16_t kBackgroundPlane = u'N';

int32_t DisplayedPage(const CPaneProxy& pane) {
  shared::OwnedScriptValue page;
  pane.GetViewPage(page);
  return page.ToLong();
}

bool InSlideMode() {
  const CSlideSetupProxy slide;
  return slide.GetIsSlideMode();
}

int32_t FirstPageOfKind(int32_t editPageMode) {
  return editPageMode == kNormalPages ? kFirstNormalPage : kFirstBackgroundPage;
}

// The last page holding figures of the kind not edited, as dialogs 257
// and 238 take it.
int16_t LastFigurePageOfOtherKind(int32_t editPageMode) {
  const CDocumentProxy document;
  return document.GetLastFigurePageNumber(editPageMode == kNormalPages ? kBackgroundKindArgument
                                                                       : kNormalKindArgument);
}

// The document's "PageJumpMode" put 0 for the length of a scope, so that
// stepping through the pages does not move the view's origin to each
// page's top left. The former mode goes back also when the page change
// raised; a failure to put it back is not reported again.
class CPageJumpModeOff {
 public:
  CPageJumpModeOff() : saved_(document_.GetPageJumpMode()) {
    document_.SetPageJumpMode(int16_t{0});
  }
  ~CPageJumpModeOff() { document_.TrySetPageJumpMode(saved_); }
  CPageJumpModeOff(const CPageJumpModeOff&) = delete;
  CPageJumpModeOff& operator=(const CPageJumpModeOff&) = delete;

 private:
  const CDocumentProxy document_;
  const int16_t saved_;
};

// Puts the page shown: the pane's page in the editing view and in slide
// mode, else the active page of the layout set-up (nothing without one).
void PutShownPage(const CPaneProxy& pane, int32_t page) {
  const CPageJumpModeOff jumpModeOff;
  const int32_t display = CurrentDisplayMode();
  if ((display != kLayoutDisplay && display != kCatalogDisplay) || InSlideMode()) {
    pane.SetViewPage(ScriptArg::InitLong(page));
    return;
  }
  const CScriptObjectProxy layout(GetLayoutSetupObject());
  TryPutLong(layout.Object(), u"ActivePage", page);
}

// The page a navigation command goes to, or nothing at the end of the
// pages of the kind.
std::optional<int32_t> NavigationTarget(uint32_t command, const CPaneProxy& pane) {
  switch (command) {
    case kFirstPageCommand:
      return FirstPageOfKind(pane.GetEditPageMode());
    case kLastFigurePageCommand: {
      const int32_t mode = pane.GetEditPageMode();
      const CDocumentProxy document;
      const int16_t last = document.GetLastFigurePageNumber(
          mode == kNormalPages ? kNormalKindArgument : kBackgroundKindArgument);
      return last == kNoFigurePage ? FirstPageOfKind(mode) : last;
    }
    case kPreviousPageCommand: {
      const int32_t p = DisplayedPage(pane);
      if (p == kFirstNormalPage || p == kFirstBackgroundPage) return std::nullopt;
      return p - 1;
    }
    case kNextPageCommand: {
      const int32_t p = DisplayedPage(pane);
      if (p == kLastNormalPage || p == kLastBackgroundPage) return std::nullopt;
      return p + 1;
    }
    default:
      return std::nullopt;
  }
}

int16_t ZoomModeOf(uint32_t command) {
  switch (command) {
    case kZoomInCommand:
      return kZoomInMode;
    case kZoomOutCommand:
      return kZoomOutMode;
    default:
      return kPanMode;
  }
}

const char16_t* ModeNameOf(uint32_t command) {
  switch (command) {
    case kZoomInCommand:
      return u"ｽﾞｰﾑｲﾝ";
    case kZoomOutCommand:
      return u"ｽﾞｰﾑｱｳﾄ";
    default:
      return u"ﾊﾟﾝ";
  }
}

// Shows the chosen page: the pane's page in the editing view and in slide
// mode; else the layout set-up is switched to the chosen page's kind first
// and made to show it.
void ShowChosenPage(const CPaneProxy& pane, int32_t page) {
  if (CurrentDisplayMode() == kEditingViewDisplay || InSlideMode()) {
    pane.SetViewPage(ScriptArg::InitLong(page));
    return;
  }
  const CScriptObjectProxy layout(GetLayoutSetupObject());
  if (layout.IsNull()) return;
  SetLayoutMode(static_cast<int16_t>(page < 1 ? kBackgroundPages : kNormalPages));
  TryPutLong(layout.Object(), u"ActivePage", page);
}

void ApplyPageSwitch(const CPaneProxy& pane, const CPageSwitchDialog& dialog) {
  if (dialog.m_kind == kBackgroundPages) {
    // Background pages are edited on the plane "N": it must be selectable.
    shared::CScriptString planes = pane.GetSelectPlane();
    if (planes.View().find(kBackgroundPlane) == std::u16string_view::npos) {
      planes.AppendChar(kBackgroundPlane);
      pane.SetSelectPlane(planes.Text());
    }
    pane.SetBackPageOverlap(dialog.m_underlay != 0);
    if (dialog.m_underlay != 0) {
      pane.SetBackPageOverlapPage(static_cast<int16_t>(dialog.m_underlayPage));
    }
  }
  const CDocumentProxy document;
  document.SetPageJumpMode(static_cast<int16_t>(dialog.m_originTopLeft));
  pane.SetViewPage(ScriptArg::InitLong(dialog.m_page));
  if (CurrentDisplayMode() != kCatalogDisplay) return;
  const CScriptObjectProxy layout(GetLayoutSetupObject());
  TryPutLong(layout.Object(), u"Mode", dialog.m_kind);
  TryPutLong(layout.Object(), u"ActivePage", dialog.m_page);
}

}  // namespace
}  // namespace viewcommands

int ZoomMouseModeCommand(uint32_t command) {
  using namespace viewcommands;
  if (command != kPanCommand) {
    const int32_t group = CascadeOfCommand(static_cast<int32_t>(command));
    SetCommandCheckState(group ? static_cast<uint32_t>(group) : command, true);
  }
  const CEditSetupProxy editSetup;
  editSetup.SetZoomMode(ZoomModeOf(command));
  ExecuteCommandNumber(kZoomMouseModeMethod);
  ShowStatusText(kModeNameElement, ModeNameOf(command));
  return shared::kCommandDone;
}

int PageNavigationCommand(uint32_t command) {
  using namespace viewcommands;
  if (!HasApplicationObject()) return shared::kCommandDone;
  try {
    const CPaneProxy pane;
    if (const std::optional<int32_t> target = NavigationTarget(command, pane)) {
      PutShownPage(pane, *target);
    }
  } catch (...) {
    ReportCaughtError();
  }
  return shared::kCommandDone;
}

int GoToPageCommand(uint32_t) {
  using namespace viewcommands;
  if (!HasApplicationObject()) return shared::kCommandDone;
  int result = shared::kCommandCancelled;
  try {
    const CPaneProxy pane;
    CGoToPageDialog dialog;
    dialog.m_page = DisplayedPage(pane);
    dialog.m_pageKind = pane.GetEditPageMode();
    dialog.m_lastUsed = LastFigurePageOfOtherKind(dialog.m_pageKind);
    result = RunDialogById(kGoToPageDialogId, &dialog, nullptr);
    if (result == IDOK) ShowChosenPage(pane, dialog.m_page);
  } catch (...) {
    ReportCaughtError();
  }
  return result;
}

int PageSwitchCommand(uint32_t) {
  using namespace viewcommands;
  if (!HasApplicationObject()) return shared::kCommandDone;
  int result = shared::kCommandCancelled;
  try {
    const CPaneProxy pane;
    CPageSwitchDialog dialog;
    dialog.m_page = DisplayedPage(pane);
    dialog.m_kind = pane.GetEditPageMode();
    dialog.m_underlay = pane.GetBackPageOverlap() ? 1 : 0;
    dialog.m_underlayPage = pane.GetBackPageOverlapPage();
    dialog.m_lastUsed = LastFigurePageOfOtherKind(dialog.m_kind);
    dialog.m_originTopLeft = CDocumentProxy().GetPageJumpMode();
    result = RunDialogById(kPageSwitchDialogId, &dialog, nullptr);
    if (result == IDOK) ApplyPageSwitch(pane, dialog);
  } catch (...) {
    ReportCaughtError();
  }
  return result;
}

int KeyScrollCommand(uint32_t command) {
  using namespace viewcommands;
  const CPaneProxy pane;
  pane.KeyScroll(command == kScrollCommand7 ? kScrollCode7 : kScrollCode8);
  return shared::kCommandDone;
}

}  // namespace core
