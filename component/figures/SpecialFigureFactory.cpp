/*
 * Maps special-figure kind numbers to their classes and runs shape-handle queries and drags on
 * stored composite records. A table picks the class for a kind; creation from a record reads the
 * kind, looks it up and loads the record into the new object. Kind classes work on an unrotated
 * figure, so both handle operations first turn the figure back, then do their work there and turn
 * the result forward again about the same centre. An unknown kind, a record that cannot be loaded
 * or a refused turn ends in null or 0.
 */
#include "figures/SpecialFigureFactory.h"

#include <algorithm>
#include <cstring>

#include "figures/BlockArrowFigures.h"
#include "figures/BraceFigure.h"
#include "figures/BracePairFigure.h"
#include "figures/BracketPairFigure.h"
#include "figures/BridgeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/ConeFigure.h"
#include "figures/CuboidFigures.h"
#include "figures/CylinderFigure.h"
#include "figures/EllipseCalloutFigure.h"
#include "figures/FigureObjectFactory.h"
#include "figures/ParallelLinesFigure.h"
#include "figures/ParenthesisFigure.h"
#include "figures/ParenthesisPairFigure.h"
#include "figures/PolygonSpecialFigures.h"
#include "figures/PrismFigures.h"
#include "figures/PrivateRailwayFigure.h"
#include "figures/RailwayFigure.h"
#include "figures/RectCalloutFigure.h"
#include "figures/RoadLineFigure.h"
#include "figures/RoundRectCalloutFigure.h"
#include "figures/RoundRectangleFigure.h"
#include "figures/SlantedCuboidFigure.h"
#include "figures/SpiralFigure.h"
#include "figures/SquareBracketFigure.h"
#include "figures/StarFigure.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace {

using Maker = std::unique_ptr<CSpecialFigure> (*)(int kind);

// The kind goes unused here; the parameter is there so that the three makers share the Maker
// signature and fit one table.
template <typename Figure>
std::unique_ptr<CSpecialFigure> Make(int) {
  return std::make_unique<Figure>();
}

// Kinds 30 and 31 use the classes of kinds 1 and 2, set to square mode before anyone else sees the
// object.
template <typename Figure>
std::unique_ptr<CSpecialFigure> MakeSquare(int) {
  auto figure = std::make_unique<Figure>();
  figure->SetSquare();
  return figure;
}

// For classes that serve several kinds and must be told which one: kind 18 falls in the row 17 to
// 20 and becomes CBlockArrowFigure(18).
template <typename Figure>
std::unique_ptr<CSpecialFigure> MakeOfKind(int kind) {
  return std::make_unique<Figure>(kind);
}

// A range of kinds, both ends included. The first matching row wins, so ranges must not overlap.
struct KindClass {
  int first;
  int last;
  Maker make;
};

// The special-figure kinds and their classes. Kinds 8, 28, 29, 0 and every
// kind above 58 never have one.
constexpr KindClass kKindClasses[] = {
    {1, 1, Make<CRoundRectangleFigure>},
    {2, 2, Make<CChamferRectangleFigure>},
    {3, 3, Make<CParallelogramFigure>},
    {4, 4, Make<CTrapezoidFigure>},
    {5, 5, Make<CRhombusFigure>},
    {6, 6, Make<CCrossFigure>},
    {7, 7, Make<CStarFigure>},
    {9, 9, Make<CSpiralFigure>},
    {10, 10, Make<CCylinderFigure>},
    {11, 11, Make<CConeFigure>},
    {12, 12, Make<CViewBoxFigure>},
    {13, 13, Make<CCuboid2Figure>},
    {14, 14, Make<CObliqueBoxFigure>},
    {15, 15, Make<CPrismFigure>},
    {16, 16, Make<CPyramidFigure>},
    {17, 20, MakeOfKind<CBlockArrowFigure>},
    {21, 22, MakeOfKind<CDoubleBlockArrowFigure>},
    {23, 23, Make<CRectCalloutFigure>},
    {24, 24, Make<CRoundRectCalloutFigure>},
    {25, 25, Make<CEllipseCalloutFigure>},
    {26, 26, Make<CParallelLinesFigure>},
    {27, 27, Make<CRailwayFigure>},
    {30, 30, MakeSquare<CRoundRectangleFigure>},
    {31, 31, MakeSquare<CChamferRectangleFigure>},
    {32, 35, MakeOfKind<CParenthesisFigure>},
    {36, 39, MakeOfKind<CBraceFigure>},
    {40, 43, MakeOfKind<CSquareBracketFigure>},
    {44, 45, MakeOfKind<CParenthesisPairFigure>},
    {46, 47, MakeOfKind<CBracePairFigure>},
    {48, 49, MakeOfKind<CBracketPairFigure>},
    {50, 51, MakeOfKind<CPlainParenthesisPairFigure>},
    {52, 53, MakeOfKind<CPlainBracePairFigure>},
    {54, 55, MakeOfKind<CPlainBracketPairFigure>},
    {56, 56, Make<CBridgeFigure>},
    {57, 57, Make<CRoadLineFigure>},
    {58, 58, Make<CPrivateRailwayFigure>},
};

// The record's length as its head gives it (a composite's whole record).
size_t HeadLength(const uint8_t* record) { return shared::ReadU16LE(record + figures::kLengthAt); }

}  // namespace

std::unique_ptr<CSpecialFigure> CSpecialFigureFactory::CreateSpecialFigure(int kind) const {
  const auto* row =
      std::find_if(std::begin(kKindClasses), std::end(kKindClasses),
                   [kind](const KindClass& c) { return kind >= c.first && kind <= c.last; });
  // Gaps in the table end here: kind 28 lies between the rows 27 and 30 and gives null.
  if (row == std::end(kKindClasses)) return nullptr;
  std::unique_ptr<CSpecialFigure> figure = row->make(kind);
  figure->SetDocument(document_);
  return figure;
}

// The caller owns the result. The document is already set when SetRecord runs, because
// CreateSpecialFigure does it.
std::unique_ptr<CSpecialFigure> CSpecialFigureFactory::CreateFromRecord(
    const uint8_t* record) const {
  const uint16_t kind = GetCompositeFigureType(record);
  if (kind == 0) return nullptr;
  std::unique_ptr<CSpecialFigure> figure = CreateSpecialFigure(kind);
  if (!figure || !figure->SetRecord(record)) return nullptr;
  return figure;
}

// The rotation and centre are written only once a figure exists, so callers initialise both. With
// rotation 0 the centre stays at the origin and must not be used. Otherwise it is the frame centre
// taken before the turn, which the caller needs to turn results forward again.
std::unique_ptr<CSpecialFigure> CSpecialFigureFactory::CreateUnrotated(const uint8_t* record,
                                                                       int32_t* rotation,
                                                                       FDMPOINT* centre) const {
  std::unique_ptr<CSpecialFigure> figure = CreateFromRecord(record);
  if (!figure) return nullptr;
  *rotation = figure->GetRotation();
  *centre = {};
  if (*rotation == 0) return figure;
  *centre = figure->GetFrameCentre();
  // The explicit move is needed because a conditional expression would otherwise try to copy the
  // unique_ptr.
  return figure->RotateAboutPoint(true, *centre) ? std::move(figure) : nullptr;
}

// On success out points into handles_, which the next successful call overwrites; on 0 neither out
// nor count is touched.
int CSpecialFigureFactory::GetSpecialFigureHandles(const uint8_t* record, FDMPOINT** out,
                                                   int16_t* count, int32_t offset) {
  if (!out || !count) return 0;
  int32_t rotation = 0;
  FDMPOINT centre{};
  std::unique_ptr<CSpecialFigure> figure = CreateUnrotated(record, &rotation, &centre);
  FDMPOINT* points = nullptr;
  int16_t n = 0;
  if (!figure || !figure->GetShapeHandles(&points, &n, offset)) return 0;
  // Held to 0 to 10 before the copy, so a count outside that range neither reads past the figure's
  // handle array nor reaches the caller.
  n = std::clamp<int16_t>(n, 0, CSpecialFigure::kMaxShapeHandles);
  // The points may lie in the figure's own array, which goes away with the figure on return.
  std::copy_n(points, n, handles_);
  if (rotation != 0) figure->RotatePoints(handles_, n, centre, rotation);
  *out = handles_;
  *count = n;
  return 1;
}

// The record's buffer must have room for the rebuilt record, whose length may differ from the old
// one. The answer 1 means the drag was carried out, not that the shape changed, since
// MoveShapeHandle reports nothing.
int CSpecialFigureFactory::MoveSpecialFigureHandle(uint8_t* record, FDMPOINT point, int index,
                                                   int keys) const {
  int32_t rotation = 0;
  FDMPOINT centre{};
  std::unique_ptr<CSpecialFigure> figure = CreateUnrotated(record, &rotation, &centre);
  if (!figure) return 0;
  // The dragged point arrives in the rotated view; with rotation 5760, a quarter turn, it is
  // turned by -5760 to match the unrotated frame.
  if (rotation != 0) figure->RotatePoints(&point, 1, centre, -rotation);
  figure->SetProportional((keys & kShiftKey) ? 1 : 0);
  figure->SetControl((keys & kControlKey) ? 1 : 0);
  figure->MoveShapeHandle(point, index);
  // The centre from before the drag is reused, since the rebuilt frame may have another one. The
  // copy back comes after this check, so a refused turn does not reach it.
  if (rotation != 0 && !figure->RotateAboutPoint(false, centre)) return 0;
  std::memcpy(record, figure->GetRecord(), HeadLength(figure->GetRecord()));
  return 1;
}
