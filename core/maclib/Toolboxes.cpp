/*
 * Shows and hides toolbars, switches their hints, opens toolbox popups and holds a few flags, with
 * the run time's script objects doing the visible work. Each toolbar call starts from the
 * "ToolBars" collection and puts or reads a member of an item found there. The flags and the
 * layout count are plain variables of this unit: the setters change them, the readers return them,
 * and nothing else here acts on them.
 */
#include "Toolboxes.h"

#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"

namespace core {

namespace {

int32_t inplacePreparation = 0;
// The hint mode the toolbars had before their hints were switched off.
int32_t keptHintMode = 1;
int32_t layoutStores = 0;
bool customising = false;

// The result carries one reference, which the callers hand straight to a CScriptObjectProxy to
// hold.
IScriptObject* ToolBarNamed(const char16_t* name) {
  CScriptObjectProxy toolBars(u"ToolBars");
  return TryCallForObject(toolBars.Object(), u"Item", shared::ScriptArg::InitWideString(name));
}

}  // namespace

void SetToolBarVisible(const char16_t* name, bool visible) {
  CScriptObjectProxy toolbar(ToolBarNamed(name));
  TryPutBoolean(toolbar.Object(), u"Visible", visible);
}

bool IsToolBarVisible(const char16_t* name) {
  CScriptObjectProxy toolbar(ToolBarNamed(name));
  return TryReadBoolean(toolbar.Object(), u"Visible").value_or(false);
}

void SetHintGuidanceForAll(bool on) {
  CScriptObjectProxy root(TryGetRootObject());
  CScriptObjectProxy toolBars(TryReadObject(root.Object(), u"ToolBars"));
  if (!on) {
    CScriptObjectProxy first(TryCollectionItem(toolBars.Object(), 1));
    // If the mode cannot be read, the mode kept earlier stays. Off and on are meant to alternate,
    // since off keeps whatever the first toolbar has at that moment.
    keptHintMode = TryReadLong(first.Object(), u"HintMode").value_or(keptHintMode);
  }
  // With a first toolbar at mode 2, off keeps 2 and puts 0 on the toolbars; the next on puts 2
  // back.
  const int32_t hintMode = on ? keptHintMode : 0;
  const int32_t guidanceMode = on ? 1 : 0;
  ForEachItem(toolBars.Object(), [hintMode, guidanceMode](IScriptObject* toolbar) {
    TryPutLong(toolbar, u"HintMode", hintMode);
    TryPutLong(toolbar, u"GuidanceMode", guidanceMode);
    return true;
  });
}

void ShowToolboxPopup(int32_t a, int32_t b, int32_t c, int32_t d, IScriptObject* control, int32_t e,
                      int32_t f) {
  using shared::ScriptArg;
  CScriptObjectProxy toolBars(u"ToolBars");
  TryCallWith(toolBars.Object(), u"ShowToolboxPopup",
              {ScriptArg::InitLong(a), ScriptArg::InitLong(b), ScriptArg::InitLong(c),
               ScriptArg::InitLong(d), ScriptArg::InitObject(control), ScriptArg::InitLong(e),
               ScriptArg::InitLong(f)});
}

void GetToolboxHintText(shared::CScriptString& text, IScriptObject* control) {
  TryReadText(control, u"ToolTipText", text);
}

void UpdateToolboxTooltip(const shared::CScriptString& text, IScriptObject* control) {
  TryPutText(control, u"ToolTipText", text.Text());
}

void PrepareInplaceClient(int32_t flag) { inplacePreparation = flag; }
int32_t InplaceClientPreparation() { return inplacePreparation; }

void PrepareFullScreenToolbars() { ++layoutStores; }
int32_t FullScreenLayoutStores() { return layoutStores; }

void SetToolbarCustomising(bool on) { customising = on; }
bool IsToolbarCustomising() { return customising; }

}  // namespace core
