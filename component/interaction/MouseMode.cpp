/*
 * Supplies the base behaviour that input modes share: binding to the document's services, key and
 * record-size queries, cancelling, and the handover of a pending notice. A notice is stored with a
 * flag, copied to a successor mode, and cleared once it is taken.
 */
#include "interaction/MouseMode.h"

#include "shared/FigureKind.h"

CMouseMode::CMouseMode(CDravDoc* document) : document_(document) {
  if (!document) return;
  const MouseModeBindings bindings = MouseModeBindingsOf(document);
  selection_ = bindings.selection;
  overlays_ = bindings.overlays;
  undo_ = bindings.undo;
}

BOOL CMouseMode::IsValid() { return document_ && selection_ && overlays_ && undo_ ? TRUE : FALSE; }

// The qualified call tests the base bindings even when a derived mode overrides IsValid.
BOOL CMouseMode::BeginMode() { return CMouseMode::IsValid(); }

uint32_t CMouseMode::GetMaxRecordSize(int kind) {
  // Negative kinds fail this test and the two below, so they end at 0.
  if (kind >= 0 && kind <= static_cast<int>(shared::FigureKind::Fill)) {
    return shared::kMaxSimpleFigureBytes;
  }
  if (kind == static_cast<int>(shared::FigureKind::Composite)) return shared::kMaxCompositeBytes;
  if (kind == static_cast<int>(shared::FigureKind::LargeTextFrame)) {
    return shared::kLargeTextFrameBytes;
  }
  return 0;
}

int CMouseMode::WantsKey(UINT virtualKey) {
  switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return 1;
    default:
      return 0;
  }
}

int CMouseMode::Cancel() {
  // The flag is cleared whatever the handler does, also when it throws.
  struct InternalCall {
    int32_t& flag;
    explicit InternalCall(int32_t& f) : flag(f) { flag = 1; }
    ~InternalCall() { flag = 0; }
  } internal(internalCall_);
  // Runs with the flag set, so NotifyHostUnlessInternal stays silent during the handler.
  return OnEscapeKey(0, 0, kNoPoint, kNoPoint);
}

void CMouseMode::TakeOverCarriedState(const CMouseMode& outgoing) {
  carry_ = 1;
  carried_ = outgoing.carried_;
}

void CMouseMode::CarryState(const PendingPointNotice& notice) {
  carry_ = 1;
  carried_ = notice;
}

bool CMouseMode::TakeCarriedState(PendingPointNotice* notice) {
  // Leaves the caller's notice untouched when nothing is pending.
  if (!carry_) return false;
  *notice = carried_;
  carry_ = 0;
  carried_ = PendingPointNotice{};
  return true;
}
