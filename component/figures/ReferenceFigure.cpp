/*
 * Keeps a figure that shows a group stored elsewhere in the document, holding only the group's
 * number, an offset, two scales, an angle and bounds. SetReference reads the group into a buffer,
 * derives the offset from it and fills the record. FillInfo and ApplyInfo carry zoom and angle
 * between the record and the shape information. Since the group is not copied into the record, it
 * is read again whenever its data is needed.
 */
#include "figures/ReferenceFigure.h"

#include <vector>

#include "geometry/AngleGeometry.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::PutI32LE;
using shared::PutU16LE;
using shared::ReadI32LE;

IMPLEMENT_DYNAMIC(CReferenceFigure, CFigureObject)

CReferenceFigure::CReferenceFigure() {
  InitRecord(static_cast<int>(shared::FigureKind::Reference));
  InitReferenceRecord();
}

void CReferenceFigure::InitReferenceRecord() { figures::InitReferenceRecord(GetRecord()); }

// False without a document, for a negative number, a failed read or a figure that is no group. The
// buffer may have been overwritten even then, so callers use it only on true.
bool CReferenceFigure::ReadSource(int number, std::vector<uint8_t>* source) {
  IFigureDocument* document = Document();
  if (!document || number < 0) return false;
  source->assign(kCompositeRecordCapacity, 0);
  if (!document->ReadFigure(kSourcePage, number, source->data(), kCompositeRecordCapacity,
                            FDM_PART_RECORD)) {
    return false;
  }
  return figures::RecordKindOf(source->data()) == shared::FigureKind::Composite;
}

int CReferenceFigure::SetReference(int number, FDMPOINT target, int centred, double scaleX,
                                   double scaleY, int32_t angle) {
  std::vector<uint8_t> source;
  // Refusing here leaves the record untouched. Success also means that Document() is not null,
  // which the stamping below relies on.
  if (!ReadSource(number, &source)) return 0;
  const uint8_t* s = source.data();
  const int32_t left = ReadI32LE(s + figures::kCompositeBoundsAt);
  const int32_t top = ReadI32LE(s + figures::kCompositeBoundsAt + 4);
  const int32_t right = ReadI32LE(s + figures::kCompositeBoundsAt + 8);
  const int32_t bottom = ReadI32LE(s + figures::kCompositeBoundsAt + 12);
  // Origin and reference point are stored relative to the group's top left corner: left 100 and a
  // stored 20 give x 120.
  GeoPoint origin{left + ReadI32LE(s + figures::kSourceOriginXAt),
                  top + ReadI32LE(s + figures::kSourceOriginYAt)};
  const GeoPoint base{left + ReadI32LE(s + figures::kCompositeReferenceXAt),
                      top + ReadI32LE(s + figures::kCompositeReferenceYAt)};
  // The offset is to bring the origin onto the target, so the origin must first go where scale and
  // angle carry it.
  ScaleRotatePointAbout(&origin, base, scaleX, scaleY, angle);

  uint8_t* r = GetRecord();
  Document()->StampInputPlaneOfActivePane(r);
  PutU16LE(r + figures::kLengthAt, figures::kReferenceBytes);
  PutU16LE(r + figures::kReferenceSourceAt, static_cast<uint16_t>(number));
  // Differences are taken in 64 bits, since two 32-bit coordinates can lie further apart than 32
  // bits hold. Centred, bounds from 100 to 300 and a target at 500 give 500 - 200 = 300.
  const int64_t dx =
      centred ? int64_t{target.x} - (int64_t{left} + right) / 2 : int64_t{target.x} - origin.x;
  const int64_t dy =
      centred ? int64_t{target.y} - (int64_t{top} + bottom) / 2 : int64_t{target.y} - origin.y;
  PutI32LE(r + figures::kReferenceDxAt, static_cast<int32_t>(dx));
  PutI32LE(r + figures::kReferenceDyAt, static_cast<int32_t>(dy));
  shared::PutI16LE(r + figures::kReferenceScaleXAt, figures::ReferenceScaleOfPercent(scaleX));
  shared::PutI16LE(r + figures::kReferenceScaleYAt, figures::ReferenceScaleOfPercent(scaleY));
  PutU16LE(r + figures::kReferenceAngleAt, static_cast<uint16_t>(angle));
  PutU16LE(r + figures::kReferenceZeroAt, 0);

  // The bounds are those of the source as the reference places it.
  const FDMMATRIX placement = figures::ReferencePlacement(r, s);
  // The placement is derived from the record, so the fields above must be written first. The
  // transform changes only the copy in the buffer, not the stored group.
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (FdmTransformFigure(Store(), source.data(), &placement) &&
      FdmGetFigureBounds(Store(), source.data(), bounds, 0)) {
    PutI32LE(r + figures::kReferenceBoundsAt, ReadI32LE(bounds + FDM_BOUNDS_LEFT));
    PutI32LE(r + figures::kReferenceBoundsAt + 4, ReadI32LE(bounds + FDM_BOUNDS_TOP));
    PutI32LE(r + figures::kReferenceBoundsAt + 8, ReadI32LE(bounds + FDM_BOUNDS_RIGHT));
    PutI32LE(r + figures::kReferenceBoundsAt + 12, ReadI32LE(bounds + FDM_BOUNDS_BOTTOM));
  }
  return 1;
}

int CReferenceFigure::FillInfo(CShapeInfo* info, int16_t part) {
  if (!CFigureObject::FillInfo(info, part)) return 0;
  const uint8_t* r = GetRecord();
  const int number = shared::ReadI16LE(r + figures::kReferenceSourceAt);
  info->m_referOriginNo = number;
  // The zoom shown comes from the X scale alone, even when the Y scale differs.
  info->m_referFigZoom = figures::ReferFigZoom(shared::ReadI16LE(r + figures::kReferenceScaleXAt));
  info->m_referFigAngle = AngleToDegrees(shared::ReadU16LE(r + figures::kReferenceAngleAt));
  CCompositeFigure source;
  source.SetDocument(Document());
  // The number may name another kind of figure by now (the group was
  // ungrouped or deleted): only a group is read as the source.
  if (number >= 0 &&
      Document()->ReadFigure(kSourcePage, number, source.GetRecord(), kCompositeRecordCapacity,
                             FDM_PART_RECORD) &&
      figures::RecordKindOf(source.GetRecord()) == shared::FigureKind::Composite) {
    source.FillReferenceOriginInfo(info, part);
  }
  return 1;
}

bool CReferenceFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  const CShapeInfo& current = *Document()->GetShapeInfo();
  // A geometry change is handed over whole and its result returned, so the zoom and angle steps
  // below run only when the geometry is unchanged.
  if (HasGeometryChanged(snapshot, current)) return ApplyGeometry(snapshot, current);
  uint8_t* r = GetRecord();
  // Only an edited zoom is written, and then to both axes; a reference with unequal scales keeps
  // them until its zoom is changed.
  if (current.m_referFigZoom != snapshot.m_referFigZoom) {
    const int16_t scale = figures::ReferenceScaleOfZoom(current.m_referFigZoom);
    shared::PutI16LE(r + figures::kReferenceScaleXAt, scale);
    shared::PutI16LE(r + figures::kReferenceScaleYAt, scale);
  }
  if (current.m_referFigAngle != snapshot.m_referFigAngle) {
    PutU16LE(r + figures::kReferenceAngleAt,
             static_cast<uint16_t>(DegreesToAngle(current.m_referFigAngle)));
  }
  return true;
}
