/*
 * Lets image frames exchange their picture's properties with the document's shape information and
 * turns an activation into view commands. The shared operations are templates over the record
 * storage, so the inline and the allocated frame run the same code and differ in how their record
 * comes into being. FillInfo copies record values out, ApplyInfo writes edited ones back, and
 * SetInfoSizeToDotSize changes the information only, not the record.
 */
#include "figures/ImageFrameFigure.h"

#include <algorithm>
#include <cstdlib>

#include "figures/FrameRecord.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "win/Input.h"

using shared::FigureKind;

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
  // Reached when the picture's head could not be read. The data size is not touched here, so it
  // stays as the base left it.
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
  // Transparency is written after the geometry, so a box that cannot be applied leaves the
  // picture's flag as it was.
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
  // Both values go in as dot counts and come back as document lengths at the pane's zoom. A
  // returned length of 2000 at zoom 500 (50%) becomes 2000 * 500 / 1000 = 1000; the 64-bit product
  // keeps large lengths from overflowing.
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

// The member bodies are visible in this source file only, so a further storage base needs its own
// instantiation here to link.
template class CImageFrameOperations<CInlineRecordFigure<kSimpleRecordCapacity>>;
template class CImageFrameOperations<CAllocatedRecordFigure>;

IMPLEMENT_DYNAMIC(CImageFrameFigure, CFigureObject)
CImageFrameFigure::CImageFrameFigure() { InitRecord(static_cast<int>(FigureKind::ImageFrame)); }

IMPLEMENT_DYNAMIC(CLargeImageFrameFigure, CFigureObject)

bool CLargeImageFrameFigure::ReserveRecord(int32_t length, int exact) {
  // A record shorter than the figure head could not even be initialised.
  constexpr int32_t kFigureHeadBytes = 4;
  // An inexact request for 30 bytes is raised to 48, while an exact one stays 30.
  const int32_t size = (exact & 1) ? length : std::max(length, kHeadBytes);
  if (size < kFigureHeadBytes) return false;
  if (!CAllocatedRecordFigure::ReserveRecord(size, exact)) return false;
  InitRecord(static_cast<int>(FigureKind::LargeImageFrame));
  return true;
}
