/*
 * Builds, follows and takes down the catalogue arrangement, in which a page display view stands
 * above or beside the window it serves. Turning it on creates the view, prepares the other windows
 * and records the served window's handle; later syncs compare a window with that handle to choose
 * between updating the layout and moving the view. The arrangement flag is off while a view is
 * being created, so a sync arriving then does nothing. Reads that only inspect windows are mostly
 * guarded and fall back to a default, while the steps that build the view raise on failure.
 */
#include "CatalogDisplayWindows.h"

#include <memory>
#include <vector>

#include "../app/ApplicationSettings.h"
#include "../app/ApplicationViewMode.h"
#include "../app/GuardedMembers.h"
#include "../app/SystemHelpers.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/PrintObjectProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/WellKnownProxies.h"
#include "DocumentCommands.h"
#include "PageNumbering.h"
#include "ToggleCommandChecks.h"
#include "shared/CommandTableEntry.h"
#include "win/Window.h"
#include "zidu/Exceptions.h"

namespace core {

namespace catalogwindows {
namespace {

using shared::ScriptArg;

constexpr int16_t kNoLayout = 0;
constexpr int16_t kNormalPagesLayout = 1;
constexpr int16_t kBackgroundPagesLayout = 2;
constexpr int32_t kCloseWithoutQuestion = 3;
constexpr int32_t kWholePageZoom = 4;
constexpr int16_t kEditingViewStyle = 1;
constexpr int16_t kCatalogViewStyle = 2;
constexpr int32_t kLeaveInputMethod = 5005;
constexpr int32_t kWindowChecks = 2;
constexpr int16_t kStackedArrangement = 1;
constexpr int16_t kBesideArrangement = 2;
constexpr int16_t kLastCatalogPage = 99;
constexpr int32_t kNarrowestStrip = 100;
constexpr int32_t kPageMargin = 15;
// The upright A4 paper whose proportions size the strip beside the window.
constexpr char16_t kStripPaper[] = u"A4 単票・縦方向";
// The frame styles a page display view loses, one call each: the maximise
// and minimise boxes, the sizing frame, and the popup, border and system
// menu bits.
constexpr LONG kRemovedFrameStyles[] = {0x10000, 0x20000, 0x40000, static_cast<LONG>(0x80880000u)};
// The two states of command 3350: the window state a view leaves and the
// pages across of the layout it gets.
constexpr int16_t kNormalWindowState = 0;
constexpr int16_t kShownWindowState = 1;
constexpr int16_t kManyAcross = 8;
constexpr int16_t kFewAcross = 2;

// On only once a view has been fully created. SyncPageDisplayView returns at once while it is off,
// which keeps it from starting a second view in the middle of building the first.
bool arrangementOn = false;

// One pane of a window, as its members are reached.
class CWindowPaneProxy : public CScriptObjectProxy {
 public:
  explicit CWindowPaneProxy(IScriptObject* pane) : CScriptObjectProxy(pane) {}
  BW_PANE_MEMBERS(BW_PROXY_MEMBER)
};

// The window's "Panes" collection.
class CWindowPanesProxy : public CScriptObjectProxy {
 public:
  explicit CWindowPanesProxy(IScriptObject* panes) : CScriptObjectProxy(panes) {}
  BW_PANES_MEMBERS(BW_PROXY_MEMBER)
};

// A window's layout set-up.
class CWindowLayoutProxy : public CScriptObjectProxy {
 public:
  explicit CWindowLayoutProxy(IScriptObject* layout) : CScriptObjectProxy(layout) {}
  BW_LAYOUT_SETUP_MEMBERS(BW_PROXY_MEMBER)
};

// The window's first pane ("Panes", then "Item"(1)), AddRef'd; a failure
// of either call raises.
IScriptObject* FirstPaneOf(const CWindowProxy& window) {
  const CWindowPanesProxy panes(window.Panes());
  return panes.Item(ScriptArg::InitLong(1));
}

// The 16-bit page a pane shows.
int16_t PageShownBy(const CWindowPaneProxy& pane) {
  shared::OwnedScriptValue page;
  pane.GetViewPage(page);
  // Pages below 1 are background pages to the layout code, so the sign has to survive the cast.
  return static_cast<int16_t>(page.ToLong());
}

// The guarded form of the same; 0 when it cannot be read.
int16_t TryPageOfFirstPane(IScriptObject* window) {
  const CScriptObjectProxy panes(TryCallForObject(window, u"Panes", shared::GetMissingArg()));
  const CScriptObjectProxy pane(TryCollectionItem(panes.Object(), 1));
  return static_cast<int16_t>(TryReadLong(pane.Object(), u"ViewPage").value_or(0));
}

// The window-creation flag set for the life of the scope, also when a call
// within raises.
class CWindowCreationScope {
 public:
  CWindowCreationScope() { SetWindowCreationFlag(true); }
  ~CWindowCreationScope() { SetWindowCreationFlag(false); }
  // Copying is barred because the end of a copy would clear the flag while the original scope
  // still runs.
  CWindowCreationScope(const CWindowCreationScope&) = delete;
  CWindowCreationScope& operator=(const CWindowCreationScope&) = delete;
};

void PutShort(IScriptObject* object, const char16_t* name, int16_t value) {
  const ScriptArg arg = ScriptArg::InitShort(value);
  const ScriptArg* args[] = {&arg};
  PutPropertyByName(object, name, 1, args);
}

void CloseWithoutQuestion(IScriptObject* window) {
  const ScriptArg mode = ScriptArg::InitLong(kCloseWithoutQuestion);
  const ScriptArg* args[] = {&mode};
  CallMethodByName(window, u"Close", nullptr, 1, args);
}

bool IsPageDisplayView(IScriptObject* window) {
  // A window whose property cannot be read counts as an ordinary window, so it is never closed as
  // a view.
  return TryReadBoolean(window, u"xbwPageDisplayView").value_or(false);
}

int32_t WindowHandleOf(IScriptObject* window) {
  return TryReadLong(window, u"xbwWindowHandle").value_or(0);
}

// The frame of a view window two parents up loses its sizing and system
// styles.
void StripFrameStyles(int32_t viewHandle) {
  HWND frame = GetParent(GetParent(BwHandleFromValue<HWND>(static_cast<DWORD>(viewHandle))));
  // A handle of 0 has no parent, so a window whose handle could not be used leaves here with
  // nothing changed.
  if (!frame) return;
  for (const LONG style : kRemovedFrameStyles) {
    // The style is read afresh in each round, so every pass keeps the bits the earlier ones
    // removed cleared.
    SetWindowLongW(frame, GWL_STYLE, GetWindowLongW(frame, GWL_STYLE) & ~style);
  }
}

// The width of the strip beside the window: a third of the paper's width
// and margin scaled to the client height, at least kNarrowestStrip. A
// missing paper raises the proxy error, and so does a paper without a
// length, which would leave nothing to scale by.
int32_t StripWidth(int32_t clientHeight) {
  CPaperInformationsProxy papers;
  CPaperInformationProxy paper(papers.Item(ScriptArg::InitWideString(kStripPaper)), TRUE);
  const int32_t width = static_cast<int32_t>(paper.GetWidth());
  const int32_t length = static_cast<int32_t>(paper.GetLength());
  if (length <= 0) AfxThrowOleException(E_UNEXPECTED);
  // A width of 210, a length of 297 and a client height of 900 give 225 * 900 / 297 = 681, and a
  // third of that is 227. A height of 300 gives 75, which is raised to 100. Multiplying before
  // dividing keeps the whole-number result close to the true proportion.
  const int32_t strip = ((width + kPageMargin) * clientHeight / length) / 3;
  return strip < kNarrowestStrip ? kNarrowestStrip : strip;
}

// A guarded put of a 16-bit value.
void TryPutShort(IScriptObject* object, const char16_t* name, int16_t value) {
  const ScriptArg arg = ScriptArg::InitShort(value);
  const ScriptArg* args[] = {&arg};
  TryPutPropertyByName(object, name, 1, args);
}

void PutLayoutMode(IScriptObject* layout, int16_t mode) { TryPutShort(layout, u"Mode", mode); }

// Walks the windows of the run time.
template <typename Visit>
void ForEachWindow(Visit visit) {
  const CWindowsProxy windows;
  ForEachItem(windows.Object(), [&visit](IScriptObject* window) {
    visit(window);
    // Returning true keeps the walk going, so a visitor cannot end it early except by raising.
    return true;
  });
}

// The page display views among the windows, each AddRef'd in its proxy.
std::vector<std::unique_ptr<CScriptObjectProxy>> PageDisplayViews() {
  // The views are gathered before anything is done to them, because closing a window during the
  // walk would change the collection being walked. The added references keep each object alive
  // until the caller drops the list.
  std::vector<std::unique_ptr<CScriptObjectProxy>> views;
  ForEachWindow([&views](IScriptObject* window) {
    if (!IsPageDisplayView(window)) return;
    window->AddRef();
    views.push_back(std::make_unique<CScriptObjectProxy>(window));
  });
  return views;
}

// Command 3350: a shown view goes back to its normal state with many pages
// across, any other is shown with few.
void SwitchViewStates() {
  const CLayoutSetupProxy layout;
  ForEachWindow([&layout](IScriptObject* window) {
    if (!IsPageDisplayView(window)) return;
    // A state that cannot be read counts as 0, so such a view is shown. The puts that follow are
    // not guarded, and a failure in one ends the walk for the remaining windows.
    const bool shown = TryReadLong(window, u"WindowState").value_or(0) == kShownWindowState;
    PutShort(window, u"WindowState", shown ? kNormalWindowState : kShownWindowState);
    layout.SetXItem(shown ? kManyAcross : kFewAcross);
  });
}

}  // namespace
}  // namespace catalogwindows

bool PageDisplayArrangementOn() { return catalogwindows::arrangementOn; }
// Only the flag is cleared; views that are open stay open.
void ResetPageDisplayArrangement() { catalogwindows::arrangementOn = false; }

void CreatePageDisplayView(IScriptObject* window) {
  using namespace catalogwindows;
  const CWindowProxy served(window, FALSE);
  const CDocumentProxy document(served.GetParent(), TRUE);
  const CScriptObjectProxy documentWindows(document.GetObjectProperty(u"Windows"));
  const CWindowPaneProxy pane(FirstPaneOf(served));
  // The page and the three planes are taken from the served window before the new window is added,
  // and are handed to the view once it has been placed.
  const int16_t page = PageShownBy(pane);
  const shared::CScriptString viewPlane = pane.GetViewPlane();
  const shared::CScriptString inputPlane = pane.GetInputPlane();
  const shared::CScriptString selectPlane = pane.GetSelectPlane();
  ExecuteDocumentCommand(document.Object(), kLeaveInputMethod);

  shared::OwnedScriptValue added;
  {
    // The flag covers the Add call alone and is cleared before the new window is styled or placed.
    const CWindowCreationScope creating;
    CallMethodByName(documentWindows.Object(), u"Add", &added);
  }
  const CWindowProxy view(added.GetObject(), TRUE);
  shared::OwnedScriptValue handle;
  view.GetXbwWindowHandle(handle);
  StripFrameStyles(handle.ToLong());

  const CScriptObjectProxy root(GetRootObject());
  shared::OwnedScriptValue size;
  GetPropertyByName(root.Object(), u"ClientWidth", &size);
  const int32_t clientWidth = size.ToLong();
  GetPropertyByName(root.Object(), u"ClientHeight", &size);
  const int32_t clientHeight = size.ToLong();
  const bool stacked = GetPageDisplayStacked() != 0;
  if (stacked) {
    // A client area of 1200 by 900 puts the view at 0, 0 with 1196 by 300 and the window at 0, 300
    // with 1196 by 596, so the two meet without a gap and leave 4 free at the right and bottom.
    const int32_t third = clientHeight / 3;
    PlaceWindow(view.Object(), 0, 0, clientWidth - 4, third);
    PlaceWindow(window, 0, third, clientWidth - 4, clientHeight - third - 4);
  } else {
    const int32_t strip = StripWidth(clientHeight);
    PlaceWindow(view.Object(), 1, 0, strip, clientHeight - 4);
    // With a width of 1200 and a strip of 227, the view starts at 1 and ends at 228, where the
    // window begins with a width of 968. Its right edge is then 1196, the same as in the stacked
    // form.
    PlaceWindow(window, strip + 1, 0, clientWidth - strip - 5, clientHeight - 4);
  }
  view.ChangeVariationView(stacked ? kStackedArrangement : kBesideArrangement, page,
                           kLastCatalogPage);
  const CWindowPanesProxy viewPanes(view.Panes());
  // The pane is asked for after the variation change, so the planes go to whichever pane is
  // current from then on.
  const CWindowPaneProxy viewPane(viewPanes.Current());
  viewPane.SetInputPlane(inputPlane.Text());
  viewPane.SetViewPlane(viewPlane.Text());
  viewPane.SetSelectPlane(selectPlane.Text());
  served.SetVisible(false);
  served.SetVisible(true);
  UpdateToggleCommandChecks(window, kWindowChecks);
}

void PreparePageDisplayWindow(IScriptObject* window) {
  using namespace catalogwindows;
  const CWindowProxy prepared(window, FALSE);
  const CWindowPaneProxy pane(FirstPaneOf(prepared));
  // Animation is switched off for the splits and the zoom, and back on only if it was on before,
  // so a window that had it off keeps it off.
  const bool animating = prepared.GetxbwRunAnimation();
  if (animating) prepared.SetxbwRunAnimation(false);
  pane.Split(0, 0);
  pane.Split(0, 0);
  pane.SetZoomSpecial(kWholePageZoom);
  prepared.SetxbwViewStyle(kCatalogViewStyle);
  if (animating) prepared.SetxbwRunAnimation(true);
}

void SetPageDisplayView(bool on) {
  using namespace catalogwindows;
  if (!HasApplicationObject()) return;
  const CWindowsProxy windows;
  if (TryReadLong(windows.Object(), u"Count").value_or(0) < 1) return;
  if (on) {
    const CWindowProxy current(windows.GetCurrent(), TRUE);
    // Cleared before the view is created and set only after that succeeds. If creation raises, the
    // flag stays off and later syncs do nothing.
    arrangementOn = false;
    CreatePageDisplayView(current.Object());
    arrangementOn = true;
    ForEachWindow([](IScriptObject* window) {
      // The newly created view is in the collection too and must be passed over, otherwise it
      // would be split and zoomed like a window it serves.
      if (!IsPageDisplayView(window)) PreparePageDisplayWindow(window);
    });
    // Recorded last, so that later syncs of this window take the branch that only updates the
    // layout.
    SetCatalogWindowHandle(WindowHandleOf(current.Object()));
    return;
  }
  // The flag goes off before the first close, so a sync caused by a closing window cannot build
  // the view again.
  arrangementOn = false;
  for (const auto& view : PageDisplayViews()) CloseWithoutQuestion(view->Object());
  // Runs after the views are gone, so just the remaining windows are put back to view style 1. The
  // put is guarded, and one window that refuses does not stop the others.
  ForEachWindow(
      [](IScriptObject* window) { TryPutShort(window, u"xbwViewStyle", kEditingViewStyle); });
  const CWindowProxy global;
  TryPutShort(global.Object(), u"WindowState", kShownWindowState);
}

int32_t SyncPageDisplayView(IScriptObject* window) {
  using namespace catalogwindows;
  if (!arrangementOn) return 0;
  const int32_t handle = WindowHandleOf(window);
  // Three cases follow. The served window passes its page on to the layout, a page display view is
  // ignored, and any other window takes over as the served one. Every path answers 0.
  if (handle == CatalogWindowHandle()) {
    const CScriptObjectProxy layout(GetLayoutSetupObject());
    if (layout.IsNull()) return 0;
    const int16_t page = TryPageOfFirstPane(window);
    // Nothing is put when the layout already has the page. Otherwise the mode goes first and the
    // page second: page 3 gives mode 1, while page 0, which is also the answer for an unreadable
    // page, gives mode 2.
    if (TryReadLong(layout.Object(), u"ActivePage").value_or(0) != page) {
      PutLayoutMode(layout.Object(), page < 1 ? kBackgroundPagesLayout : kNormalPagesLayout);
      TryPutLong(layout.Object(), u"ActivePage", page);
    }
    return 0;
  }
  if (IsPageDisplayView(window)) return 0;
  const auto views = PageDisplayViews();
  if (!views.empty()) {
    CloseWithoutQuestion(views.front()->Object());
    arrangementOn = false;
    // The new handle is recorded before the view is created here, and the window is prepared once
    // the arrangement is on again.
    SetCatalogWindowHandle(handle);
    CreatePageDisplayView(window);
    arrangementOn = true;
    PreparePageDisplayWindow(window);
    return 0;
  }
  // No view is left to close, so one is created for this window and the handle is recorded
  // afterwards. Unlike the branch above, this one does not split or zoom the window.
  arrangementOn = false;
  CreatePageDisplayView(window);
  SetCatalogWindowHandle(handle);
  arrangementOn = true;
  return 0;
}

void FixLayoutMode(IScriptObject* window) {
  using namespace catalogwindows;
  const CScriptObjectProxy layout(TryReadObject(window, u"LayoutSetup"));
  // Only a mode of 0 is replaced. An unreadable mode becomes -1 and is left alone, as are windows
  // already in mode 1 or 2.
  if (TryReadLong(layout.Object(), u"Mode").value_or(-1) != kNoLayout) return;
  const int16_t page = TryPageOfFirstPane(window);
  PutLayoutMode(layout.Object(), page < 1 ? kBackgroundPagesLayout : kNormalPagesLayout);
}

void ResetLayoutModes() {
  using namespace catalogwindows;
  // The display mode is read once before the walk, so all windows are handled by the same rule
  // even if a put were to change it. In layout display each mode becomes 0; otherwise only the
  // zeros are replaced.
  const bool layoutDisplay = CurrentDisplayMode() == kLayoutDisplay;
  ForEachWindow([layoutDisplay](IScriptObject* window) {
    if (!layoutDisplay) {
      FixLayoutMode(window);
      return;
    }
    const CScriptObjectProxy layout(TryReadObject(window, u"LayoutSetup"));
    PutLayoutMode(layout.Object(), kNoLayout);
  });
}

int CatalogDisplayCommand(uint32_t command) {
  using namespace catalogwindows;
  switch (command) {
    case 3512:
      SetApplicationViewMode(kNormalViewMode, false);
      break;
    case 3368:
      SetApplicationViewMode(kLayoutViewMode, false);
      break;
    case 3511:
      SetApplicationViewMode(kCatalogViewMode, false);
      break;
    case 3369:
      if (CurrentDisplayMode() != kCatalogDisplay) break;
      {
        // The new arrangement is stored before the mode is applied again, because
        // CreatePageDisplayView reads this setting to decide where the view goes. Outside
        // catalogue display the command changes nothing, not even the setting.
        SetPageDisplayStacked(GetPageDisplayStacked() == 0 ? 1 : 0);
        const CWindowCreationScope rebuilding;
        SetApplicationViewMode(kCatalogViewMode, true);
        break;
      }
    case 3350:
      if (CurrentDisplayMode() != kEditingViewDisplay) SwitchViewStates();
      break;
    default:
      break;
  }
  // Commands that were ignored because of the display mode, and numbers not listed above, also
  // answer done.
  return shared::kCommandDone;
}

}  // namespace core
