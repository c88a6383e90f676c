#include "ImageFrameFigure.h"

#include <algorithm>
#include <cstdlib>

#include "FrameRecord.h"
#include "ShapeInfo.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "win/Input.h"

using shared::FigureKind;

template <typename Base>
bool CImageFrameOperations<Base>::Rect(FDMRECT* rect) {
  const uint8_t* r = this->GetRecord();
  if (!r) return false;
  const uint8_t* at = r + figures::kFrameRectAt;
  *rect = FDMRECT{shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
                  shared::ReadI32LE(at + 12)};
  return true;
}

template <typename Base>
bool CImageFrameOperations<Base>::GetHandlePoints(FDMPOINT** points, int16_t* count) {
  FDMRECT rc;
  if (!points || !count || !Rect(&rc)) return false;
  corners_[0] = {rc.left, rc.top};
  corners_[1] = {rc.right, rc.top};
  corners_[2] = {rc.right, rc.bottom};
  corners_[3] = {rc.left, rc.bottom};
  *points = corners_;
  *count = 4;
  return true;
}

template <typename Base>
bool CImageFrameOperations<Base>::GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) {
  FDMRECT rc;
  if (!out || !Rect(&rc)) return false;
  out->x = (rc.left + rc.right) / 2 < near.x ? rc.right : rc.left;
  out->y = (rc.top + rc.bottom) / 2 < near.y ? rc.bottom : rc.top;
  return true;
}

template <typename Base>
typename CImageFrameOperations<Base>::Edge CImageFrameOperations<Base>::NearestEdge(
    const FDMRECT& rc, FDMPOINT near) const {
  const int32_t t = std::abs(rc.top - near.y) < std::abs(rc.bottom - near.y) ? rc.top : rc.bottom;
  const int32_t v = std::abs(rc.left - near.x) < std::abs(rc.right - near.x) ? rc.left : rc.right;
  if (std::abs(t - near.y) < std::abs(v - near.x)) {
    return Edge{{rc.left, t}, {rc.right, t}, true};
  }
  return Edge{{v, rc.top}, {v, rc.bottom}, false};
}

template <typename Base>
bool CImageFrameOperations<Base>::FootOnEdge(const Edge& edge, FDMPOINT p, FDMPOINT* foot,
                                             bool* inside) {
  if (edge.a.x == edge.b.x && edge.a.y == edge.b.y) return false;
  *foot = edge.horizontal ? FDMPOINT{p.x, edge.a.y} : FDMPOINT{edge.a.x, p.y};
  const int32_t along = edge.horizontal ? foot->x : foot->y;
  const int32_t from = edge.horizontal ? edge.a.x : edge.a.y;
  const int32_t to = edge.horizontal ? edge.b.x : edge.b.y;
  *inside = along >= std::min(from, to) && along <= std::max(from, to);
  return true;
}

template <typename Base>
bool CImageFrameOperations<Base>::GetMidPoint(FDMPOINT* out, FDMPOINT near) {
  FDMRECT rc;
  if (!out || !Rect(&rc)) return false;
  const Edge edge = NearestEdge(rc, near);
  *out = edge.horizontal ? FDMPOINT{(rc.left + rc.right) / 2, edge.a.y}
                         : FDMPOINT{edge.a.x, (rc.top + rc.bottom) / 2};
  return true;
}

template <typename Base>
bool CImageFrameOperations<Base>::GetNearestPoint(FDMPOINT* out, FDMPOINT near) {
  FDMRECT rc;
  if (!out || !Rect(&rc)) return false;
  FDMPOINT foot;
  bool inside = false;
  if (!FootOnEdge(NearestEdge(rc, near), near, &foot, &inside)) return false;
  if (!inside) return GetNearestEndPoint(out, near);
  *out = foot;
  return true;
}

template <typename Base>
bool CImageFrameOperations<Base>::GetPerpendicularFoot(FDMPOINT* out, FDMPOINT near, FDMPOINT from,
                                                       int limitToSegment) {
  FDMRECT rc;
  if (!out || !Rect(&rc)) return false;
  HFDM store = this->Document() ? this->Document()->FigureStore() : nullptr;
  int part = 0;
  if (FdmHitPoint(store, this->GetRecord(), from.x, from.y, kOnFrameTolerance, &part)) return false;
  FDMPOINT foot;
  bool inside = false;
  if (!FootOnEdge(NearestEdge(rc, near), from, &foot, &inside)) return false;
  if (limitToSegment && !inside) return false;
  *out = foot;
  return true;
}

template <typename Base>
void CImageFrameOperations<Base>::Activate() {
  IFigureDocument* document = this->Document();
  if (document) document->PostViewCommand(kRefreshSelectionCommand);
  if (this->GetRecord() && this->IsLocked()) {
    MessageBeep(MB_OK);
    return;
  }
  if (document) document->PostViewCommand(kEditPictureCommand);
}

template <typename Base>
int CImageFrameOperations<Base>::FillInfo(CShapeInfo* info, int16_t part) {
  if (!this->GetRecord() || !Base::FillInfo(info, part)) return 0;
  const uint8_t* r = this->GetRecord();
  if (const std::optional<figures::ImageFrameInfo> image = figures::ReadImageFrameInfo(r)) {
    info->m_imageTransparent = image->transparent ? 1 : 0;
    info->m_dataSize = static_cast<int32_t>(image->dataSize);
    info->m_imageType = static_cast<int16_t>(image->imageType);
    info->m_imageDotX = image->dotX;
    info->m_imageDotY = image->dotY;
    info->m_imageColorType = image->colourType;
    return 1;
  }
  info->m_imageTransparent =
      (shared::ReadU16LE(r + figures::kImageFlagsAt) & figures::kImageTransparent) != 0;
  info->m_imageType = kImageFrameType;
  info->m_imageDotX = info->m_imageDotY = 0;
  info->m_imageColorType.clear();
  return 1;
}

template <typename Base>
bool CImageFrameOperations<Base>::ApplyInfo(const CShapeInfo& snapshot) {
  if (!this->GetRecord() || !Base::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *this->Document()->GetShapeInfo();
  if (CFigureObject::HasGeometryChanged(snapshot, current) &&
      !this->ApplyGeometry(snapshot, current)) {
    return false;
  }
  figures::SetImageTransparent(this->GetRecord(), (current.m_imageTransparent & 1) != 0);
  return true;
}

template <typename Base>
CShapeInfo* CImageFrameOperations<Base>::SetInfoSizeToDotSize() {
  IFigureDocument* document = this->Document();
  const uint8_t* r = this->GetRecord();
  if (!document || !r) return nullptr;
  CShapeInfo* info = document->GetShapeInfo();
  const std::optional<figures::ImageFrameInfo> image = figures::ReadImageFrameInfo(r);
  if (!info || !image) return info;
  int32_t width = image->dotX;
  int32_t height = image->dotY;
  int16_t zoom = 0;
  if (!document->SelectionPaneDocLengths(&width, &height, &zoom)) return info;
  info->m_width =
      document->LengthToUser(static_cast<int32_t>(width * int64_t{zoom} / kFullSizeZoom));
  info->m_height =
      document->LengthToUser(static_cast<int32_t>(height * int64_t{zoom} / kFullSizeZoom));
  return info;
}

template class CImageFrameOperations<CInlineRecordFigure<kSimpleRecordCapacity>>;
template class CImageFrameOperations<CAllocatedRecordFigure>;

IMPLEMENT_DYNAMIC(CImageFrameFigure, CFigureObject)
CImageFrameFigure::CImageFrameFigure() { InitRecord(static_cast<int>(FigureKind::ImageFrame)); }

IMPLEMENT_DYNAMIC(CLargeImageFrameFigure, CFigureObject)

bool CLargeImageFrameFigure::ReserveRecord(int32_t length, int exact) {
  // A record shorter than the figure head could not even be initialised.
  constexpr int32_t kFigureHeadBytes = 4;
  const int32_t size = (exact & 1) ? length : std::max(length, kHeadBytes);
  if (size < kFigureHeadBytes) return false;
  if (!CAllocatedRecordFigure::ReserveRecord(size, exact)) return false;
  InitRecord(static_cast<int>(FigureKind::LargeImageFrame));
  return true;
}
