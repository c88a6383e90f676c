// Ghost copies in the page display: while the document shows the previous
// page's outline, the chosen page carries a pale copy of every figure of
// the page before it, on plane 15 with display flag 0x02, which is taken
// off again when the choice moves on or the display ends.
#include <vector>

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "view/LayoutDisplay.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

// The largest record a page holds.
constexpr int kGhostRecordBytes = 65536;

bool IsGhost(const uint8_t* record) {
  return record[figures::kPlaneAt] == CLayoutDisplay::kGhostPlane &&
         (record[figures::kDisplayFlagsAt] & CLayoutDisplay::kGhostFlag) != 0;
}

// Pale outlines for lines, circles, polylines, free curves and Bezier
// curves, a pale solid fill for fills; composites keep their colours.
void MakeGhost(uint8_t* record) {
  using shared::FigureKind;
  record[figures::kPlaneAt] = CLayoutDisplay::kGhostPlane;
  record[figures::kDisplayFlagsAt] |= CLayoutDisplay::kGhostFlag;
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Line:
    case FigureKind::Circle:
    case FigureKind::Polyline:
    case FigureKind::FreeCurve:
    case FigureKind::Bezier:
      shared::PutU32LE(record + figures::kColourAt, CLayoutDisplay::kGhostColour);
      break;
    case FigureKind::Fill: {
      const uint16_t flags = shared::ReadU16LE(record + figures::kFillFlagsAt);
      shared::PutU16LE(
          record + figures::kFillFlagsAt,
          static_cast<uint16_t>(flags & ~(figures::kFillTransparent | figures::kFillGradation)));
      shared::PutU32LE(record + figures::kFillColourAt, CLayoutDisplay::kGhostColour);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void CLayoutDisplay::AddGhosts(CEditPane* pane) {
  CDravDoc* document = Document();
  if (!pane || !document->GetForePageOutline() || kind_ != kNormalPages) return;
  const int page = pane->GetCurrentPage();
  if (page <= document->GetFirstPageIndex()) return;
  std::vector<uint8_t> record(kGhostRecordBytes);
  const int count = document->GetFigureCount(page - 1);
  for (int i = 0; i < count; ++i) {
    if (!document->ReadFigure(page - 1, i, record.data(), kGhostRecordBytes, FDM_PART_WHOLE)) {
      continue;
    }
    if (record[figures::kPlaneAt] == kGhostPlane) continue;
    MakeGhost(record.data());
    document->AppendFigure(page, record.data());
  }
}

void CLayoutDisplay::RemoveGhosts(CEditPane* pane) {
  if (!pane) return;
  CDravDoc* document = Document();
  const int page = pane->GetCurrentPage();
  uint8_t head[FDM_HEAD_BYTES] = {};
  for (int i = document->GetFigureCount(page) - 1; i >= 0; --i) {
    if (document->ReadFigure(page, i, head, sizeof head, FDM_PART_HEAD) && IsGhost(head)) {
      document->DeleteFigure(page, i);
    }
  }
}

void CLayoutDisplay::ChangeChosenPage(int oldPage, int newPage) {
  if (kind_ != kNormalPages || oldPage == newPage || !Document()->GetForePageOutline()) return;
  for (CEditPane* pane : panes_) {
    if (pane->GetCurrentPage() == oldPage) RemoveGhosts(pane);
  }
  for (CEditPane* pane : panes_) {
    if (pane->GetCurrentPage() == newPage) AddGhosts(pane);
  }
}
