/*
 * Puts a snap mark on a pane and takes it off by drawing once more at the remembered client point.
 */
#include "interaction/SnapMarker.h"

#include "view/EditPane.h"
#include "geometry/GeometryDrawing.h"
#include "bwgci/GciDraw.h"
#include "win/Windows.h"

void CSnapMarker::Draw(POINT at) {
  if (!pane_ || !pane_->m_hWnd || !context_) return;
  HDC dc = GetDC(pane_->m_hWnd);
  if (!dc) return;
  GciAttachDC(context_, dc);
  const int rop = GciSetRop(context_, GCI_ROP_XOR);
  DrawSquareMarker(context_, GeoPoint{at.x, at.y}, kMarkSize, kMarkColour);
  GciSetRop(context_, rop);
  GciDetachDC(context_);
  ReleaseDC(pane_->m_hWnd, dc);
}

void CSnapMarker::Show(FDMPOINT point) {
  if (shown_) Draw(point_);
  // The client pixels are kept, not the document point, so the erasing draw lands exactly where
  // this one did.
  point_ = POINT{pane_->DocToClientX(point.x), pane_->DocToClientY(point.y)};
  Draw(point_);
  shown_ = true;
}

void CSnapMarker::Hide() {
  if (shown_) Draw(point_);
  shown_ = false;
  point_ = POINT{kNoPoint, kNoPoint};
}
