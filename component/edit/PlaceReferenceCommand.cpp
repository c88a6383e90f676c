/*
 * Builds a reference record for a figure on page slot 0 and appends it to the target's page. The
 * scales and angle go into the record first, because the placement matrix is computed from them.
 * The matrix applied to the source's bounds gives the placed extent, from which the offset to the
 * wanted point follows. The work-area check comes before the append, so a refused figure never
 * reaches the page. The target, its page already set by CheckTargets, then receives the new
 * figure's number.
 */
#include "edit/PlaceReferenceCommand.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DocumentState.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"

namespace {

constexpr int kPlaceRefReferencePage = 0;
// The composite's bounds: left, top, right, bottom.
constexpr int kLeftAt = 0;
constexpr int kTopAt = 4;
constexpr int kRightAt = 8;
constexpr int kBottomAt = 12;

}  // namespace

CPlaceReferenceCommand::CPlaceReferenceCommand(CDravDoc* document, int referred, double scaleX,
                                               double scaleY, int16_t angle)
    : CEditCommand(document),
      page_(kSelectionPage),
      referred_(referred),
      scaleX_(scaleX),
      scaleY_(scaleY),
      angle_(angle),
      centred_(1) {
  if (const CEditPane* pane = document ? document->GetActiveViewPane() : nullptr) {
    const POINT centre = pane->GetVisibleCentre();
    point_ = FDMPOINT{centre.x, centre.y};
  }
}

// A given page must be set on the target here, since both CheckTargetsExist and Execute ask the
// target for its page.
int CPlaceReferenceCommand::CheckTargets() {
  if (page_ != kSelectionPage) GetTarget()->SetPage(static_cast<int16_t>(page_));
  return 1;
}

// The count is taken before the new figure is added: a page with 29999 figures still accepts one
// more, and a page with 30000 raises the error.
int CPlaceReferenceCommand::CheckTargetsExist() {
  if (GetDocument()->GetFigureCount(GetTarget()->GetPage()) > kMaxPageFigures) {
    ThrowDocumentError(kPageFullError);
  }
  return 1;
}

int CPlaceReferenceCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  document->EndTextEditing(true);
  const int page = target->GetPage();
  // Taken before the append, this count is also the number the new figure will have, and it is
  // added to the target under that number below.
  const int count = document->GetFigureCount(page);
  if (referred_ < 0 || referred_ >= document->GetFigureCount(kPlaceRefReferencePage)) return 0;
  std::vector<uint8_t> source(shared::kMaxCompositeBytes);
  if (document->ReadFigure(kPlaceRefReferencePage, referred_, source.data(),
                           static_cast<int>(source.size()), FDM_PART_WHOLE) <= 0) {
    return 0;
  }
  uint8_t record[figures::kReferenceBytes] = {};
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Reference), record);
  figures::InitReferenceRecord(record);
  document->StampInputPlaneOfActivePane(record);
  shared::PutU16LE(record + figures::kLengthAt, figures::kReferenceBytes);
  shared::PutU16LE(record + figures::kReferenceSourceAt, static_cast<uint16_t>(referred_));
  shared::PutI16LE(record + figures::kReferenceScaleXAt, figures::ReferenceScaleOfPercent(scaleX_));
  shared::PutI16LE(record + figures::kReferenceScaleYAt, figures::ReferenceScaleOfPercent(scaleY_));
  shared::PutI16LE(record + figures::kReferenceAngleAt, angle_);
  // The extent of the referred figure as the placement turns and scales it
  // (before any offset): its top-left corner, or its centre, goes to the
  // point, and the record keeps the placed extent as its bounding
  // rectangle.
  const FDMMATRIX m = figures::ReferencePlacement(record, source.data());
  // Starting from opposite infinities lets the first corner set all four limits.
  double left = HUGE_VAL;
  double top = HUGE_VAL;
  double right = -HUGE_VAL;
  double bottom = -HUGE_VAL;
  // Bit 0 of corner picks right over left and bit 1 bottom over top, so 0 to 3 visit all four
  // corners. All are needed because after a turn any of them can be the outermost.
  for (int corner = 0; corner < 4; ++corner) {
    const uint8_t* box = source.data() + figures::kCompositeBoundsAt;
    const double x = shared::ReadI32LE(box + ((corner & 1) ? kRightAt : kLeftAt));
    const double y = shared::ReadI32LE(box + ((corner & 2) ? kBottomAt : kTopAt));
    const double placedX = m.m00 * x + m.m01 * y + m.m02;
    const double placedY = m.m10 * x + m.m11 * y + m.m12;
    left = std::min(left, placedX);
    top = std::min(top, placedY);
    right = std::max(right, placedX);
    bottom = std::max(bottom, placedY);
  }
  const double anchorX = centred_ ? (left + right) / 2 : left;
  const double anchorY = centred_ ? (top + bottom) / 2 : top;
  // For an extent from 100 to 300 and a point at 500, centring gives dx = 500 - 200 = 300 and a
  // placed extent from 400 to 600. Anchored at the left, dx is 400 and the extent runs from 500 to
  // 700.
  const auto dx = static_cast<int32_t>(std::lround(point_.x - anchorX));
  const auto dy = static_cast<int32_t>(std::lround(point_.y - anchorY));
  shared::PutI32LE(record + figures::kReferenceDxAt, dx);
  shared::PutI32LE(record + figures::kReferenceDyAt, dy);
  // Uses the same rounded dx and dy that the record stores, so the bounds and the offset agree.
  const int32_t placed[] = {static_cast<int32_t>(std::lround(left)) + dx,
                            static_cast<int32_t>(std::lround(top)) + dy,
                            static_cast<int32_t>(std::lround(right)) + dx,
                            static_cast<int32_t>(std::lround(bottom)) + dy};
  for (int i = 0; i < 4; ++i) {
    shared::PutI32LE(record + figures::kReferenceBoundsAt + 4 * i, placed[i]);
  }
  // The check uses the bounds the store derives from the finished record, so the offset and
  // bounding rectangle must already be written.
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(document->FigureStore(), record, bounds, 0)) return 0;
  if (document->ClassifyBoundsInWorkArea(bounds) == kRectOutsideWorkArea) {
    ThrowDocumentError(kOutsideWorkAreaError);
  }
  if (!document->AppendFigure(page, record)) return 0;
  target->AddFigure(count, 0, 0);
  // Reached only after a successful append, so a failed placement leaves the last input point
  // unchanged.
  document->SetLastPoint(point_);
  return 1;
}
