/*
 * Builds the record of a special figure over a target's extent. The shape number is looked up in a
 * table that leads either to a star or to a kind for the factory, and the resulting figure object
 * is shaped, given the border and interior, and refreshed before its bytes are copied out. A
 * failure at any checked step yields an empty vector.
 */
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "edit/ReplaceFiguresCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/SpecialFigureFactory.h"
#include "figures/StarFigure.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

// The bits of the kind word a figure carries while it is being drawn.
constexpr uint16_t kDrawingKindBits = 0x0300;
constexpr int kRefreshSize = 1;
constexpr int kRefreshBounds = 0;

// The special-figure kind of a shape number, or a star's points (style 0,
// the outline, at a depth of 50 %).
struct ShapeClass {
  int shape;
  int kind;
  // Nonzero selects the star branch, where kind is not read.
  int starPoints;
};
constexpr int kStarDepth = 50;
// Shape 16 gives kind 17 from the factory, while shape 12 gives a star of 6 points. A shape
// missing here is not special.
constexpr ShapeClass kShapeClasses[] = {
    {2, 1, 0},   {3, 2, 0},   {5, 3, 0},   {6, 5, 0},   {10, 4, 0},  {14, 6, 0},
    {11, 0, 5},  {12, 0, 6},  {13, 0, 8},  {15, 18, 0}, {16, 17, 0}, {17, 19, 0},
    {18, 20, 0}, {19, 21, 0}, {20, 22, 0},
};

const ShapeClass* ClassOf(int shape) {
  const auto* row = std::find_if(std::begin(kShapeClasses), std::end(kShapeClasses),
                                 [shape](const ShapeClass& c) { return c.shape == shape; });
  // The end of the table must become null, because callers test the pointer before reading the
  // row.
  return row == std::end(kShapeClasses) ? nullptr : row;
}

}  // namespace

bool CReplaceWithSpecialCommand::IsSpecialShape(int shape) { return ClassOf(shape) != nullptr; }

std::vector<uint8_t> CReplaceWithSpecialCommand::BuildShape(const FDMRECT& extent) {
  CDravDoc* document = GetDocument();
  const ShapeClass* shape = ClassOf(shape_);
  if (!shape) return {};
  std::unique_ptr<CSpecialFigure> figure;
  if (shape->starPoints) {
    figure = std::make_unique<CStarFigure>(shape->starPoints, CStarFigure::kOutlineStyle,
                                           kStarDepth);
    figure->SetDocument(document);
  } else {
    figure = CSpecialFigureFactory(document).CreateSpecialFigure(shape->kind);
  }
  if (!figure) return {};
  // Rebuilt onto the extent exactly, whatever the drawing modes of the
  // input setup would make of a drag over it.
  const FDMPOINT corner1{extent.left, extent.top};
  const FDMPOINT corner2{extent.right, extent.bottom};
  // The order matters: the record is reset, the shape begun at the first corner, then rebuilt to
  // the opposite one. Only an answer of exactly 1 counts as success.
  figure->ResetRecord();
  figure->BeginShape(corner1);
  if (figure->RebuildShape(corner1, corner2) != 1) return {};
  uint8_t* record = figure->GetRecord();
  // Clears just the two drawing bits and keeps the rest, so a kind word of 0x0305 becomes 0x0005.
  shared::PutU16LE(record + figures::kKindWordAt,
                   shared::ReadU16LE(record + figures::kKindWordAt) & ~kDrawingKindBits);
  if (!figure->ApplyLineAttributes(Border())) return {};
  // An interior that does not fill is skipped and is no failure; one that fills but is refused
  // drops the whole shape.
  if (Fills() && !figure->ApplyFillAttributes(Interior())) return {};
  // The pointer is fetched again after the attribute calls instead of being held across them.
  record = figure->GetRecord();
  if (figures::RecordKindOf(record) == shared::FigureKind::Composite) {
    record[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  }
  figure->StoreParameters();
  record = figure->GetRecord();
  // Size and bounds are refreshed last, so they reflect the attributes and the stored parameters.
  FdmRefreshFigure(document->FigureStore(), record, kRefreshSize);
  FdmRefreshFigure(document->FigureStore(), record, kRefreshBounds);
  // The bytes are copied because the figure object is destroyed on return.
  return std::vector<uint8_t>(record, record + figure->GetRecordSize());
}
