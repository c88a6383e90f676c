/*
 * Ends a transparency editing session on a macro's request: either the master is told that it
 * failed and the application stays open, or the application quits with a code that says how the
 * editing ended.
 */
#include "TransparencyEditNatives.h"

#include "../chart/ChartCommands.h"
#include "../filefront/TransparentEditLink.h"
#include "../proxies/WellKnownProxies.h"
#include "DialogManager.h"

namespace core {

namespace {

constexpr int32_t kEndEditing = 0;
constexpr int32_t kAcceptMode = 1;

// The master hears that editing ended without a result; the application
// stays.
void NotifyMasterFailed() {
  TransparentEditLink link;
  link.LoadFromDocument();
  link.NotifyFailed();
}

void Quit(const CApplicationProxy& application, int32_t code) {
  application.SetIsQuitFromUI(true);
  application.Quit(code);
}

}  // namespace

void DravTransparencyEdit(shared::ArgFrame* frame, shared::ScriptValue*) {
  const int32_t state = frame->GetLongArg(0);
  const int32_t mode = frame->GetLongArg(1);
  const CApplicationProxy application;
  const CDocumentProxy document;
  if (state != kEndEditing) return;
  uint32_t dialog = 0;
  // The dialog test comes before the mode, so even mode 1 is refused while a dialog runs; the
  // chart test comes after it, so mode 1 quits with 2 although a chart is held.
  if (FindModeOneDialog(dialog)) {
    NotifyMasterFailed();
  } else if (mode == kAcceptMode) {
    Quit(application, kQuitTransparencyAccepted);
  } else if (HeldChartObject()) {
    NotifyMasterFailed();
  } else {
    document.SetxbwTEMngIACorRT(false);
    Quit(application, kQuitTransparencyAborted);
  }
}

}  // namespace core
