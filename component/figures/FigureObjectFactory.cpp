/*
 * Turns a kind number or a whole record into a figure object of the matching class, bound to a
 * document. CreateFigureObjectFromRecord reads the kind from the record, and for composites the
 * subtype and special type, and passes them to CreateFigureObject, which picks the class and sets
 * the document. Only then is the record measured, room reserved and the bytes copied in, because
 * both of those steps are calls on the finished object. Every failure on this path ends in a null
 * pointer, so a caller has one result to test.
 */
#include "figures/FigureObjectFactory.h"

#include "figures/BezierFigure.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/EllipseFigure.h"
#include "figures/FigureClasses.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/ImageFrameFigure.h"
#include "figures/LineFigure.h"
#include "figures/MeasureLineFigure.h"
#include "figures/PasteFrameFigure.h"
#include "figures/PointFigures.h"
#include "figures/PolylineFigure.h"
#include "figures/ReferenceFigure.h"
#include "figures/SpecialFigureFactory.h"
#include "figures/TextFrameFigure.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::FigureKind;

namespace {

// Bit 0 of ReserveRecord's exact flag asks for exactly the size; the
// factory passes all four low bits set.
constexpr int kFactoryExactFlag = 15;
constexpr int kSpecialTypeBytes = 2;

std::unique_ptr<CFigureObject> NewComposite(IFigureDocument* document, int subtype,
                                            int specialType) {
  // The subtype is tested before the special type, so a measure line does not reach the
  // special-figure factory even when its record carries a type.
  if (subtype == figures::kMeasureLine) return std::make_unique<CMeasureLineFigure>();
  if (specialType != 0) {
    if (auto special = CSpecialFigureFactory(document).CreateSpecialFigure(specialType)) {
      return special;
    }
  }
  return std::make_unique<CCompositeFigure>();
}

std::unique_ptr<CFigureObject> NewFigure(IFigureDocument* document, int kind, int subtype,
                                         int specialType) {
  switch (static_cast<FigureKind>(kind)) {
    case FigureKind::Point:
      return std::make_unique<CPointFigure>();
    case FigureKind::Line:
      return std::make_unique<CLineFigure>();
    case FigureKind::Circle:
      return std::make_unique<CEllipseFigure>();
    case FigureKind::PointSet:
      return std::make_unique<CPointSetFigure>();
    case FigureKind::Polyline:
      return std::make_unique<CPolylineFigure>();
    case FigureKind::Bezier:
      return std::make_unique<CBezierFigure>();
    case FigureKind::Fill:
      return std::make_unique<CFillFigure>();
    case FigureKind::Composite:
      return NewComposite(document, subtype, specialType);
    case FigureKind::Reference:
      return std::make_unique<CReferenceFigure>();
    case FigureKind::PasteFrame:
      return std::make_unique<CPasteFrameFigure>();
    case FigureKind::ImageFrame:
      return std::make_unique<CImageFrameFigure>();
    // Both text frame kinds share one class, whereas the two image frame kinds each have their
    // own.
    case FigureKind::TextFrame:
    case FigureKind::LargeTextFrame:
      return std::make_unique<CTextFrameFigure>();
    case FigureKind::LargeImageFrame:
      return std::make_unique<CLargeImageFrameFigure>();
    default:
      return nullptr;
  }
}

}  // namespace

// Each test here guards the next read: the subtype byte counts only in a composite, and the
// attached block is looked up only for a special figure.
uint16_t GetCompositeFigureType(const uint8_t* record) {
  if (!record || (record[figures::kKindWordAt] & shared::kFigureKindMask) !=
                     static_cast<int>(FigureKind::Composite)) {
    return 0;
  }
  if (record[figures::kCompositeSubtypeAt] != figures::kSpecialFigure) return 0;
  const uint8_t* entry = FindAttachedBlock(record, figures::kParametersKey);
  if (!entry || shared::ReadU16LE(entry) != figures::kParametersKey) return 0;
  // The entry's length word includes its head, so it must cover the head plus the two type bytes
  // before the type is read.
  if (shared::ReadU16LE(entry + 2) < figures::kAttachedEntryHeadBytes + kSpecialTypeBytes) {
    return 0;
  }
  return shared::ReadU16LE(entry + figures::kAttachedEntryHeadBytes);
}

std::unique_ptr<CFigureObject> CreateFigureObject(IFigureDocument* document, int kind, int subtype,
                                                  int specialType) {
  std::unique_ptr<CFigureObject> figure = NewFigure(document, kind, subtype, specialType);
  if (figure) figure->SetDocument(document);
  return figure;
}

std::unique_ptr<CFigureObject> CreateFigureObjectFromRecord(IFigureDocument* document,
                                                            const uint8_t* record) {
  if (!record) return nullptr;
  const int kind = record[figures::kKindWordAt] & shared::kFigureKindMask;
  const bool composite = kind == static_cast<int>(FigureKind::Composite);
  // For a kind other than composite the subtype byte is not read at all; zeros go in its place.
  std::unique_ptr<CFigureObject> figure =
      CreateFigureObject(document, kind, composite ? record[figures::kCompositeSubtypeAt] : 0,
                         composite ? GetCompositeFigureType(record) : 0);
  if (!figure) return nullptr;
  const int size = FdmGetRecordSize(document ? document->FigureStore() : nullptr, record, 0);
  // The tests run left to right, so nothing is reserved for a size of 0 or less and nothing is
  // copied without room. On a failure the unique_ptr destroys the half-built object.
  if (size <= 0 || !figure->ReserveRecord(size, kFactoryExactFlag) || !figure->SetRecord(record)) {
    return nullptr;
  }
  return figure;
}
