#include "edit/BlendCommand.h"

#include "shell/DravDoc.h"
#include "view/EditPane.h"

namespace {

constexpr int32_t kBlendPlaneWithoutPane = 1;

uint16_t BlendOption(int flag, uint16_t bit) { return (flag & 1) ? bit : 0; }

}  // namespace

CBlendCommand::CBlendCommand(CDravDoc* document, uint32_t steps, int group, int invert, int reverse,
                             int origin, int preview, int32_t plane)
    : CNotAvailableEditCommand(document),
      steps_(steps),
      options_(static_cast<uint16_t>(
          BlendOption(group, kGroupBit) | BlendOption(invert, kInvertBit) |
          BlendOption(reverse, kReverseBit) | BlendOption(origin, kOriginBit) |
          BlendOption(preview, kPreviewBit))),
      plane_(plane) {
  if (plane_ != kInputPlane) return;
  CEditPane* pane = document ? document->GetActiveViewPane() : nullptr;
  plane_ = pane ? pane->GetInputPlaneNumber() : kBlendPlaneWithoutPane;
}
