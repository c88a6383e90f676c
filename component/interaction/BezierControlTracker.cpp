/*
 * Drags one control of a Bezier curve on a private copy and writes the curve back on release.
 * Begin reads the curve the handle names, keeps the bytes as read and builds a work figure from
 * them. Move changes control offsets in the work figure, and RebuildGuide redraws the overlays
 * from it. Release passes both copies to a BezierRecordCommand, which uses the bytes as read to
 * recognise the record to replace. Odd controls enter their anchor and even ones leave it; the
 * choice of opposite control, neighbour and guide line rests on that parity.
 */
#include "interaction/BezierControlTracker.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "shell/services/AngleSnap.h"
#include "figures/BezierFigure.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/OverlayDrawing.h"
#include "edit/RecordEditCommand.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"

namespace {

constexpr LONG kControlOperationGuidance = 37;
constexpr int kControlPressTimer = 1;
// The low nibble of a node byte, which a change of node type leaves as it was.
constexpr uint8_t kNodeMarkBits = 0x0F;
// The anchor overlay's 6 x 6 square.
constexpr int kGuideAnchorSquare = 1;
// A curve of n anchors ends its geometry at 24 n + 2: the head with the
// count (18 bytes), n anchors and 2 (n - 1) controls of 8 bytes each.
constexpr int kControlRecordHead = 2;
constexpr int kControlRecordBytesPerAnchor = 24;
// The key message's flag of a key already down.
constexpr UINT kControlKeyRepeatBit = 0x4000;

bool IsBezierRecord(const uint8_t* record) {
  return figures::RecordKindOf(record) == shared::FigureKind::Bezier;
}

int AnchorCountOf(const uint8_t* record) { return shared::ReadU16LE(record + figures::kCountAt); }

bool IsClosedCurve(const uint8_t* record) {
  return (shared::ReadU16LE(record + figures::kStyleAt) & figures::kBezierClosed) != 0;
}

uint16_t RecordLengthOf(const uint8_t* record) {
  return shared::ReadU16LE(record + figures::kLengthAt);
}

FDMPOINT AnchorAt(const uint8_t* record, int k) {
  return figures::ReadRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * k);
}

// Controls follow the anchors, in stored order.
uint8_t* ControlAddress(uint8_t* record, int i) {
  // The place depends on the record's own anchor count: with 3 anchors, control 1 is point 4 of
  // the list and starts 32 bytes after the first anchor.
  return record + figures::kListPointsAt + figures::kRecordPointBytes * (AnchorCountOf(record) + i);
}

FDMPOINT ControlAt(uint8_t* record, int i) {
  return figures::ReadRecordPoint(ControlAddress(record, i));
}

// A zero offset is a control lying on its anchor; it gives no direction to turn another control
// by.
bool IsZeroOffset(FDMPOINT p) { return p.x == 0 && p.y == 0; }

// The curve record the handle names (the figure of the current selection,
// or the child its path names) copied out; false when there is none or it
// is too short for its anchors, controls and (when flagged) node bytes.
bool ReadHandleCurve(CDravDoc* document, const HandleItem& handle, std::vector<uint8_t>* out) {
  CSelectionManager* selection = document->GetSelectionManager();
  const CSelection* current =
      selection ? selection->GetSelection(CSelectionManager::kCurrentSlot) : nullptr;
  if (!current) return false;
  std::unique_ptr<CFigureObject> figure = document->LoadFigureObject(
      &current->GetPageSet(), current->GetPage(), handle.path[0], FDM_PART_RECORD);
  if (!figure) return false;
  const uint8_t* curve = figure->GetRecord();
  if (IsBezierRecord(curve)) {
    // A simple figure's record never passes its buffer of 6500 bytes.
    const uint16_t stored = RecordLengthOf(curve);
    if (stored > kSimpleRecordCapacity) return false;
    out->assign(curve, curve + stored);
  } else if (handle.path[1] < 0 ||
             !CopyContainerChild(document->GetStore(), curve, handle.path[1], out) ||
             out->size() < static_cast<size_t>(figures::kListPointsAt) ||
             !IsBezierRecord(out->data())) {
    return false;
  }
  // A simple curve has so far been checked only against the upper limit, and the count and style
  // read below lie in the fixed head.
  if (out->size() < static_cast<size_t>(figures::kListPointsAt)) return false;
  const uint16_t length = RecordLengthOf(out->data());
  const int n = AnchorCountOf(out->data());
  const bool flagged =
      (shared::ReadU16LE(out->data() + figures::kStyleAt) & figures::kStyleVertexArray) != 0;
  // With 3 anchors this is 2 + 72 = 74 bytes, the same as 18 + 3 * 8 + 4 * 8, and 77 when the
  // curve carries a node byte per anchor.
  const int needed = kControlRecordHead + kControlRecordBytesPerAnchor * n + (flagged ? n : 0);
  // Two anchors make at least one segment, so callers can take 2n - 3 as the last control. The
  // length must also lie within the bytes copied out, because callers copy by it.
  return n >= 2 && length <= kSimpleRecordCapacity && length >= needed && length <= out->size();
}

// Writes the new curve over the record that still holds the curve the drag
// began on; other selected records are left alone.
class BezierRecordCommand final : public CRecordEditCommand {
 public:
  BezierRecordCommand(CDravDoc* document, const uint8_t* original, const uint8_t* changed)
      : CRecordEditCommand(document), original_(original), changed_(changed) {}
  int EditRecord(uint8_t* record, const PointRangeList&) override {
    if (!IsBezierRecord(record)) return kStop;
    if (std::memcmp(record, original_, RecordLengthOf(original_)) != 0) return kEdited;
    // The changed curve is longer than the one it replaces when the drag added node bytes, so its
    // own length decides how much is copied.
    std::memcpy(record, changed_, RecordLengthOf(changed_));
    return kEdited;
  }
  int AcceptFigure(CFigureObject*) override { return 1; }
  void RejectEdit() override {}

 private:
  // Borrowed pointers: both buffers belong to the tracker and must outlive the command.
  const uint8_t* original_;
  const uint8_t* changed_;
};

}  // namespace

int CBezierControlTracker::ZeroControlAtAnchor(CDravDoc* document, const HandleItem& anchor) {
  std::vector<uint8_t> read;
  if (!ReadHandleCurve(document, anchor, &read)) return -1;
  uint8_t* curve = read.data();
  const int n = AnchorCountOf(curve);
  // Edit points count the anchors first: with n = 4, indexes 0 to 3 are anchors and 4 to 9 are
  // controls 0 to 5.
  const int k = anchor.index;
  // A bare control's handle lies on its anchor: it is pulled out itself.
  if (k >= n && k - n <= 2 * n - 3) return IsZeroOffset(ControlAt(curve, k - n)) ? k : -1;
  if (k < 0 || k >= n) return -1;
  const bool closed = IsClosedCurve(curve);
  const int last = 2 * n - 3;
  // Anchor k leaves with control 2k and enters with 2k - 1; across the
  // seam the last anchor leaves with control 0 and the first enters with
  // the last control.
  const int outgoing = k < n - 1 ? 2 * k : (closed ? 0 : -1);
  // With 4 anchors on a closed curve, anchor 0 enters with control 5 and anchor 3 leaves with
  // control 0. On an open curve these two arms do not exist and stay -1.
  const int incoming = k > 0 ? 2 * k - 1 : (closed ? last : -1);
  // The outgoing control is tried first, so it wins when both arms have zero length.
  for (int control : {outgoing, incoming}) {
    if (control >= 0 && IsZeroOffset(ControlAt(curve, control))) return n + control;
  }
  return -1;
}

CBezierControlTracker::CBezierControlTracker(CDravDoc* document, CMouseMode* owner,
                                             const HandleItem& handle)
    : CPointTracker(document, owner), handle_(handle) {}

CBezierControlTracker::~CBezierControlTracker() { RemoveGuide(); }

void CBezierControlTracker::Start() { FireGuidancePair(kPointGuidance, kControlOperationGuidance); }

// Runs from RemoveOverlays and again from the destructor, so each overlay pointer is nulled to
// make a second call do nothing. A line's overlay goes before its figure because it was created
// with a bare pointer to that figure.
void CBezierControlTracker::RemoveGuide() {
  CModeOverlayManager* overlays = GetOverlayManager();
  const auto remove = [overlays](CModeOverlay** overlay) {
    if (*overlay && overlays) overlays->DestroyOverlay(overlay);
    *overlay = nullptr;
  };
  remove(&figureOverlay_);
  remove(&anchorOverlay_);
  for (GuideLine& line : lines_) {
    remove(&line.overlay);
    line.figure.reset();
  }
}

int CBezierControlTracker::Begin(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CEditPane* pane = document->GetActiveViewPane();
  if (!pane) return Cancel(true);
  std::vector<uint8_t> read;
  if (!ReadHandleCurve(document, handle_, &read)) return Cancel(true);
  const uint8_t* curve = read.data();
  const uint16_t length = RecordLengthOf(curve);
  const int n = AnchorCountOf(curve);
  // A handle that names an anchor gives a negative number here and is turned away by the range
  // check.
  control_ = handle_.index - n;
  if (control_ < 0 || control_ > 2 * n - 3) return Cancel(true);
  // These bytes must stay as read: at the release they are compared with the stored record to find
  // the curve.
  original_ = std::make_unique<uint8_t[]>(length);
  std::memcpy(original_.get(), curve, length);
  work_ = CreateFigureObjectFromRecord(document, curve);
  if (!work_) return Cancel(true);
  // Controls 0, 1, 2, 3 belong to anchors 0, 1, 1, 2.
  anchor_ = (control_ + 1) / 2;
  // Across the seam of a closed curve the first outgoing and the last
  // incoming control face each other.
  const bool closed = IsClosedCurve(curve);
  const int last = 2 * n - 3;
  if (control_ == 0) {
    opposite_ = closed ? last : -1;
  } else if (control_ == last) {
    opposite_ = closed ? 0 : -1;
  } else {
    // Between the ends the two controls of an anchor are neighbours in the list: 1 pairs with 2,
    // and 3 with 4.
    opposite_ = control_ % 2 ? control_ + 1 : control_ - 1;
  }
  uint8_t* record = work_->GetRecord();
  // The work figure is drawn on no plane and without the display flags.
  shared::PutU16LE(record, 0);
  page_ = static_cast<int16_t>(page);
  pointer_ = FDMPOINT{x, y};
  try {
    // The change can throw when the record has no room for node bytes. The tracker is cancelled
    // before the error goes on, so no half-started drag remains.
    if (keys & kCtrlKey) ChangeNodeType();
  } catch (...) {
    Cancel(true);
    throw;
  }
  // The overlay gets a bare pointer to the work figure, so later changes to that figure's record
  // show up after a refresh, without a new overlay.
  figureOverlay_ = GetOverlayManager()->CreateFigureOverlay(page_, work_.get(), 1);
  CreateGuide();
  EnterDragging();
  RebuildGuide();
  return 1;
}

void CBezierControlTracker::ChangeNodeType() {
  uint8_t* record = work_->GetRecord();
  const int n = AnchorCountOf(record);
  // Must be asked before the bytes are added, since afterwards the answer would be yes for any
  // curve. A curve that had none goes straight to the independent type.
  const bool hadNodes = FigureRecordTool::GetPointTypeBytes(record) != nullptr;
  if (!hadNodes && !CBezierFigure::AddNodeBytesInPlace(record)) {
    ThrowDocumentError(figures::kPolylineFullError);
  }
  uint8_t* nodes = FigureRecordTool::GetPointTypeBytes(record);
  const uint8_t type = nodes[anchor_] & CBezierFigure::kNodeTypeMask;
  uint8_t next = kIndependentNode;
  if (hadNodes && type == kIndependentNode) {
    const bool hasIncoming = anchor_ > 0;
    const bool hasOutgoing = anchor_ < n - 1;
    // An arm that does not exist counts as zero. The test of the opposite control adds the arm
    // across the seam of a closed curve, which the two index tests miss.
    const bool bothZero = (!hasIncoming || IsZeroOffset(ControlAt(record, 2 * anchor_ - 1))) &&
                          (!hasOutgoing || IsZeroOffset(ControlAt(record, 2 * anchor_))) &&
                          (opposite_ < 0 || IsZeroOffset(ControlAt(record, opposite_)));
    next = bothZero ? kTangentNode : kFollowingNode;
  }
  // Only the type nibble is replaced: 0x31 becomes 0x61 for the tangent type and 0x01 for the
  // following type.
  auto put = [&](int k) { nodes[k] = static_cast<uint8_t>((nodes[k] & kNodeMarkBits) | next); };
  put(anchor_);
  // A closed curve's first and last anchor are one node.
  if (IsClosedCurve(record) && (anchor_ == 0 || anchor_ == n - 1)) put(anchor_ == 0 ? n - 1 : 0);
}

void CBezierControlTracker::Move(UINT keys, int page, int32_t x, int32_t y) {
  pointer_ = FDMPOINT{x, y};
  keys_ = keys;
  uint8_t* record = work_->GetRecord();
  const int n = AnchorCountOf(record);
  const FDMPOINT anchor = AnchorAt(record, anchor_);
  FDMPOINT point{x, y};
  // Shift snaps the pointer around the anchor before the node type is applied, so a tangent node
  // may still pull the snapped point onto its line.
  if (keys & kShiftKey) SnapPointToAngle(anchor, &point, kSnapDegrees, 0);
  const uint8_t* nodes = FigureRecordTool::GetPointTypeBytes(record);
  // A curve without node bytes is dragged as if its anchors were of the following type.
  const uint8_t type = nodes ? nodes[anchor_] & CBezierFigure::kNodeTypeMask : kFollowingNode;
  FDMPOINT offset{point.x - anchor.x, point.y - anchor.y};
  if (type == kTangentNode) {
    // The neighbour lies across the opposite control's segment.
    const bool closed = IsClosedCurve(record);
    // An incoming control is opposed by the outgoing one, whose segment ends at the next anchor;
    // an outgoing control looks back to the previous anchor.
    int neighbour = control_ % 2 ? anchor_ + 1 : anchor_ - 1;
    // The first and last anchor of a closed curve are one node, so the search steps over the
    // duplicate: with 4 anchors, the neighbour before anchor 0 is 2 and the one after anchor 3 is
    // 1. An open end has no neighbour and the drag stays free.
    if (neighbour < 0) neighbour = closed ? n - 2 : -1;
    if (neighbour > n - 1) neighbour = closed ? 1 : -1;
    if (neighbour >= 0) {
      const FDMPOINT from = AnchorAt(record, neighbour);
      const double ux = static_cast<double>(anchor.x) - from.x;
      const double uy = static_cast<double>(anchor.y) - from.y;
      const double uu = ux * ux + uy * uy;
      // Projects the offset on the direction from the neighbour to the anchor. With neighbour
      // (0,0), anchor (10,0) and offset (4,3), t is 40 / 100 = 0.4 and the offset becomes (4,0);
      // offset (-4,3) gives a negative t and the control drops onto the anchor. Coinciding anchors
      // have no direction and also give zero.
      const double t = uu > 0 ? (offset.x * ux + offset.y * uy) / uu : 0.0;
      offset = t > 0 ? FDMPOINT{static_cast<int32_t>(std::lround(t * ux)),
                                static_cast<int32_t>(std::lround(t * uy))}
                     : FDMPOINT{0, 0};
    }
  }
  figures::PutRecordPoint(ControlAddress(record, control_), offset);
  // A dragged control on its anchor has no direction and a length of zero to divide by, so the
  // opposite control then stays where it was.
  if (type == kFollowingNode && opposite_ >= 0 && !IsZeroOffset(offset)) {
    const FDMPOINT other = ControlAt(record, opposite_);
    // The opposite control takes the reversed direction at its own length: if it is 5 long and the
    // dragged offset is (6,8), it becomes (-3,-4). One of zero length stays zero.
    const double keep = std::hypot(static_cast<double>(other.x), static_cast<double>(other.y));
    const double dragged = std::hypot(static_cast<double>(offset.x), static_cast<double>(offset.y));
    figures::PutRecordPoint(
        ControlAddress(record, opposite_),
        FDMPOINT{static_cast<int32_t>(std::lround(-offset.x * keep / dragged)),
                 static_cast<int32_t>(std::lround(-offset.y * keep / dragged))});
  }
  RebuildGuide();
}

int CBezierControlTracker::GuideControl(int line) const {
  switch (line) {
    case kDraggedLine:
      return control_;
    case kOppositeLine:
      return opposite_;
    default:
      // The control at the other end of the dragged control's segment.
      return control_ % 2 ? control_ - 1 : control_ + 1;
  }
}

std::pair<FDMPOINT, FDMPOINT> CBezierControlTracker::ControlLine(int control) const {
  // Reads the work copy, so the line shows the drag as it stands; control 3 gives a line from
  // anchor 2.
  uint8_t* record = work_->GetRecord();
  const FDMPOINT anchor = AnchorAt(record, (control + 1) / 2);
  const FDMPOINT offset = ControlAt(record, control);
  return {anchor, FDMPOINT{anchor.x + offset.x, anchor.y + offset.y}};
}

void CBezierControlTracker::CreateGuide() {
  CModeOverlayManager* overlays = GetOverlayManager();
  // RebuildGuide leaves this overlay alone, because dragging a control does not move its anchor.
  anchorOverlay_ = overlays->CreateAnchorOverlay(page_, AnchorAt(work_->GetRecord(), anchor_),
                                                 kGuideAnchorSquare, 1);
  for (int k = 0; k < kGuideLines; ++k) {
    const int control = GuideControl(k);
    // The line's figure stays null, which is how RebuildGuide and GetGuideLines know to skip it.
    if (control < 0) continue;
    const auto [from, to] = ControlLine(control);
    const std::vector<uint8_t> record = overlay::MakeWorkLine(from, to);
    lines_[k].figure = CreateFigureObjectFromRecord(GetDocument(), record.data());
    if (lines_[k].figure) {
      lines_[k].overlay = overlays->CreateFigureOverlay(page_, lines_[k].figure.get(), 1);
    }
  }
}

void CBezierControlTracker::RebuildGuide() {
  CModeOverlayManager* overlays = GetOverlayManager();
  if (!overlays || !work_) return;
  for (int k = 0; k < kGuideLines; ++k) {
    if (!lines_[k].figure) continue;
    const auto [from, to] = ControlLine(GuideControl(k));
    const std::vector<uint8_t> record = overlay::MakeWorkLine(from, to);
    // The record is replaced inside the existing figure, because the overlay was created with that
    // figure's address.
    lines_[k].figure->SetRecord(record.data());
    if (lines_[k].overlay) overlays->RefreshOverlay(lines_[k].overlay);
  }
  if (figureOverlay_) overlays->RefreshOverlay(figureOverlay_);
}

std::vector<std::pair<FDMPOINT, FDMPOINT>> CBezierControlTracker::GetGuideLines() const {
  std::vector<std::pair<FDMPOINT, FDMPOINT>> lines;
  for (const GuideLine& line : lines_) {
    if (!line.figure) continue;
    const uint8_t* record = line.figure->GetRecord();
    lines.emplace_back(figures::ReadRecordPoint(record + figures::kLineFirstAt),
                       figures::ReadRecordPoint(record + figures::kLineSecondAt));
  }
  return lines;
}

int CBezierControlTracker::Release(UINT keys, int page, int32_t x, int32_t y) {
  // The command is created and run inside the callback, so the work copy and the bytes as read
  // must still exist when the base class calls it.
  return ReleaseFigureEdit(keys, page, x, y, handle_.path[0], [this](CSelection* target) {
    BezierRecordCommand command(GetDocument(), original_.get(), work_->GetRecord());
    command.SetTarget(target);
    return command.Run(nullptr, 1);
  });
}

int CBezierControlTracker::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                     int32_t y) {
  CPointTracker::OnKeyDown(key, repeat, flags, page, x, y);
  // Checked after the base class has seen the key, since the drag may have ended there.
  if (!IsDragging() || key != VK_CONTROL || (flags & kControlKeyRepeatBit)) return 1;
  try {
    ChangeNodeType();
  } catch (...) {
    Cancel(true);
    throw;
  }
  // Replays the last pointer position and keys, so the new node type takes effect without waiting
  // for a mouse movement.
  Move(keys_, page, pointer_.x, pointer_.y);
  return 1;
}

int CBezierControlTracker::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                   int32_t y) {
  CPointTracker::OnKeyUp(key, repeat, flags, page, x, y);
  // Letting go of Ctrl does not take the node type back; the guide is just drawn again.
  if (IsDragging() && key == VK_CONTROL) RebuildGuide();
  return 1;
}

void CBezierControlTracker::OnTimer(int id) {
  int page = 0;
  FDMPOINT cursor{};
  // Without a document point under the cursor there is nowhere to press. The press carries no key
  // flags.
  if (id != kControlPressTimer || !CursorDocumentPoint(&page, &cursor)) return;
  OnLButtonDown(0, page, cursor.x, cursor.y);
}
