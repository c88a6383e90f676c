#include "ZoomCommands.h"

#include <cmath>

#include "../app/DialogManager.h"
#include "../dialogs/ZoomDialog.h"
#include "../proxies/PaneProxies.h"
#include "shared/CommandTableEntry.h"

namespace core {

// The helpers have a namespace of their own: the folder is built in
// batches, and their short names are used by other files too.
namespace zoomcommands {
namespace {

constexpr uint32_t kPreviousZoomCommand = 45;
constexpr uint32_t kTypedZoomCommand = 58;

struct ZoomCode {
  uint32_t command;
  int32_t code;
};

// The zoom code each command puts.
constexpr ZoomCode kZoomCodes[] = {
    {48, 101},    // 25 %
    {49, 103},    // 50 %
    {50, 104},    // 75 %
    {51, 105},    // 100 %
    {3348, 106},  // 125 %
    {52, 107},    // 150 %
    {53, 108},    // 200 %
    {54, 109},    // 300 %
    {55, 110},    // 400 %
    {57, 112},    // 800 %
    {60, kZoomFitSelection},
    {59, kZoomFitFigures},
    // The whole page, its width and its height, each in the component's
    // two measures of the page.
    {61, 4},
    {63, 5},
    {1774, 6},
    {1775, 7},
    {1776, 8},
    {1777, 9},
};

const ZoomCode* ZoomCodeOf(uint32_t command) {
  for (const ZoomCode& entry : kZoomCodes) {
    if (entry.command == command) return &entry;
  }
  return nullptr;
}

int RunTypedZoom() {
  CZoomDialog dialog;
  const CPaneProxy pane;
  dialog.m_zoom = static_cast<int32_t>(std::floor(pane.GetZoom() + 0.5));
  if (RunDialogById(kZoomDialogId, &dialog, nullptr) != IDOK) return shared::kCommandCancelled;
  SetPaneZoomSpecial(kZoomTypedPercentage, dialog.m_zoom);
  return shared::kCommandDone;
}

}  // namespace
}  // namespace zoomcommands

void SetPaneZoomSpecial(int32_t code, double zoom) {
  const CPaneProxy pane;
  const int32_t current = pane.GetZoomSpecial();
  if (code >= kFirstZoomStep && code == current) return;
  pane.SetZoomSpecial(code);
  if (code == kZoomTypedPercentage) pane.SetZoom(zoom);
}

int ZoomCommand(uint32_t command) {
  using namespace zoomcommands;
  if (command == kTypedZoomCommand) return RunTypedZoom();
  if (command == kPreviousZoomCommand) {
    const CPaneProxy pane;
    pane.PreZoom();
    return shared::kCommandDone;
  }
  if (const ZoomCode* entry = ZoomCodeOf(command)) SetPaneZoomSpecial(entry->code, 0);
  return shared::kCommandDone;
}

}  // namespace core
