/*
 * Sends a page number to whichever object shows pages in the current display mode. ShowPage takes
 * the layout set-up from GetLayoutSetupObject in the layout and catalog displays and writes to the
 * current pane otherwise. The mode is read afresh on each call, so nothing is kept between calls.
 */
#include "PageNumbering.h"

#include "../app/D11ComApp.h"
#include "../app/GuardedMembers.h"
#include "../proxies/PaneProxies.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/WellKnownProxies.h"

namespace core {

namespace {

constexpr int32_t kNormalPagesMode = 1;
constexpr int32_t kBackgroundPagesMode = 2;

}  // namespace

int32_t CurrentDisplayMode() { return TheCoreApp().m_nAppMode; }

IScriptObject* GetLayoutSetupObject() {
  const CScriptObjectProxy root(TryGetRootObject());
  if (root.IsNull()) return nullptr;
  if (CurrentDisplayMode() != kCatalogDisplay) {
    const CWindowProxy window;
    return TryReadObject(window.Object(), u"LayoutSetup");
  }
  const CWindowsProxy windows;
  IScriptObject* found = nullptr;
  ForEachItem(windows.Object(), [&found](IScriptObject* window) {
    // A flag that cannot be read counts as FALSE and the search goes on; false ends it at the
    // first match.
    if (!TryReadBoolean(window, u"xbwPageDisplayView").value_or(false)) return true;
    found = TryReadObject(window, u"LayoutSetup");
    return false;
  });
  return found;
}

void ShowPage(int32_t page) {
  const int32_t mode = CurrentDisplayMode();
  if (mode == kLayoutDisplay || mode == kCatalogDisplay) {
    const CScriptObjectProxy layout(GetLayoutSetupObject());
    if (layout.IsNull()) return;
    TryPutLong(layout.Object(), u"Mode", page < 1 ? kBackgroundPagesMode : kNormalPagesMode);
    TryPutLong(layout.Object(), u"ActivePage", page);
    return;
  }
  const CPaneProxy pane;
  TryPutLong(pane.Object(), u"ViewPage", page);
}

}  // namespace core
