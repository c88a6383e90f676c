// Ellipse and circle records of the macro commands: the figure data values
// (482, 486), their geometry read back (346) and the circle and ellipse
// creation commands (87, 202).
#include <cmath>
#include <memory>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroFigureRecordFields.h"
#include "commands/MacroObjectRefs.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/ScriptObject.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"

namespace {

using namespace macro_record;

// Radius limits in internal units, both inclusive. BuildEllipseRecord applies them after
// RadiusFromUser has converted and truncated the user's value.
constexpr int32_t kMinRadius = 10;
constexpr int32_t kMaxRadius = 25400;
constexpr uint16_t kEllipseLength = 34;
// Byte offsets of the 16-bit fields in the figure record. The arc's end is stored before its
// start, and the rotation fills the last two of the 34 bytes.
constexpr size_t kRadiusXAt = 24;
constexpr size_t kRadiusYAt = 26;
constexpr size_t kArcEndAt = 28;
constexpr size_t kArcStartAt = 30;
constexpr size_t kRotationAt = 32;
constexpr int32_t kNewEllipseCommand = 486;
// The input setup's CircleData and EllipseData value that keeps arcs as
// curve data.
constexpr int16_t kCurveDataKept = 2;
// The fill modes of an arc: closed by a chord, or as a pie through the
// centre.
constexpr int16_t kChordFill = 1;
constexpr int16_t kPieFill = 2;

}  // namespace

// Puts the arc and its closing lines into a temporary composite, has the document join them, and
// returns the single resulting child as a new figure. The arc passed in is consumed; any step that
// fails raises.
std::unique_ptr<CFigureObject> CMacroCommandSet::CloseCurveArc(std::unique_ptr<CFigureObject> arc,
                                                               FDMPOINT centre, int16_t fillMode,
                                                               CEditPane* pane) const {
  FDMPOINT start{};
  FDMPOINT end{};
  if (!arc->GetEndPoints(&start, &end)) Raise(kErrNoTarget);
  std::vector<uint8_t> group(kFigureBufferBytes);
  figures::InitCompositeRecord(group.data());
  group[0] = arc->GetRecord()[0];
  HFDM store = document_->GetStore();
  auto append = [&](const uint8_t* child) {
    if (!figures::AppendCompositeChild(store, group.data(), child)) Raise(kErrNoTarget);
  };
  append(arc->GetRecord());
  // The lines continue from the arc's end back to its start, so the outline runs on without a
  // jump: end to centre to start for a pie, end straight to start for a chord.
  if (fillMode == kPieFill) {
    append(BuildLine(end, centre, pane)->GetRecord());
    append(BuildLine(centre, start, pane)->GetRecord());
  } else if (fillMode == kChordFill) {
    append(BuildLine(end, start, pane)->GetRecord());
  }
  std::unique_ptr<CFigureObject> joined = CreateFigureObjectFromRecord(document_, group.data());
  auto* composite = dynamic_cast<CCompositeFigure*>(joined.get());
  // Exactly one child must remain after the join. More than one would mean that the arc and its
  // lines are still separate pieces, and child 0 alone would not be the closed outline.
  if (!composite || !document_->JoinCompositeChildren(composite) || composite->ChildCount() != 1) {
    Raise(kErrNoTarget);
  }
  std::vector<uint8_t> outline(kFigureBufferBytes);
  if (!figures::ExtractCompositeChild(store, composite->GetRecord(), 0, outline.data())) {
    Raise(kErrNoTarget);
  }
  std::unique_ptr<CFigureObject> closed = CreateFigureObjectFromRecord(document_, outline.data());
  if (!closed) Raise(kErrOutOfMemory);
  // The closed figure is a new object built from the extracted record, so it is given the pane's
  // input plane here, as CreateEllipseFigure does for its curve.
  SetInputPlane(closed.get(), pane);
  return closed;
}

// Converts a radius to internal units, dropping the fraction: 10.9 becomes 10, while 9.9 becomes 9
// and is later refused by BuildEllipseRecord. The centre is the coordinate on the radius's axis.
int32_t CMacroCommandSet::RadiusFromUser(double radius, int32_t centre) const {
  // Written as a negated comparison so that NaN is refused together with zero and negative values.
  if (!(radius > 0)) Raise(kErrBadArgument);
  const double internal = document_->LengthFromUser(radius);
  // The sums are formed in double, because centre plus or minus radius could overflow int32_t. A
  // radius above 32767 raises kErrOutsideWorkArea here; one from 25401 to 32767 passes and gets
  // kErrBadArgument from BuildEllipseRecord.
  if (internal < INT16_MIN || internal > INT16_MAX ||
      static_cast<double>(centre) + internal > INT32_MAX ||
      static_cast<double>(centre) - internal < INT32_MIN) {
    Raise(kErrOutsideWorkArea);
  }
  return static_cast<int32_t>(internal);
}

// The fallback is already in internal units and is returned unconverted, which is why callers can
// pass kFullTurn directly; only a given argument goes through the document's angle unit.
int32_t CMacroCommandSet::AngleArgument(int16_t i, int32_t missing) const {
  if (args_->IsMissing(i)) return missing;
  return UserAngleToInternal(args_->GetDouble(i), document_->GetAngleUnit());
}

// Checks the geometry and builds the circle-kind record that circles and ellipses share. Failures
// come back as an error code for the caller to raise, and the output figure is set only on
// success.
int32_t CMacroCommandSet::BuildEllipseRecord(const EllipseGeometry& g, CEditPane* pane,
                                             std::unique_ptr<CFigureObject>* out) const {
  if (g.radiusX < kMinRadius || g.radiusX > kMaxRadius || g.radiusY < kMinRadius ||
      g.radiusY > kMaxRadius) {
    return kErrBadArgument;
  }
  if (g.start < 0 || g.start >= shared::kFullTurn) return kErrBadArgument;
  // The end must lie past the start by at most one full turn, so an empty arc is refused and a
  // whole ellipse is start 0 with end kFullTurn.
  if (g.end <= g.start || g.end > g.start + shared::kFullTurn) return kErrBadArgument;
  if (g.rotation < 0 || g.rotation >= shared::kFullTurn) return kErrBadArgument;
  // NewEllipseValue passes GetTargetPane's result unchecked, so a null pane is turned into an
  // error here, before SetInputPlane needs it.
  if (!pane) return kErrNoTarget;
  std::unique_ptr<CFigureObject> figure =
      NewFigureOfKind(static_cast<int>(shared::FigureKind::Circle), kEllipseLength);
  uint8_t* record = figure->GetRecord();
  shared::PutI32LE(record + kFirstPointAt, g.centre.x);
  shared::PutI32LE(record + kFirstPointAt + 4, g.centre.y);
  shared::PutU16LE(record + kRadiusXAt, static_cast<uint16_t>(g.radiusX));
  shared::PutU16LE(record + kRadiusYAt, static_cast<uint16_t>(g.radiusY));
  // The store turns the other way: both arc angles are mirrored, and the
  // end is kept beyond the start.
  const int32_t v = shared::kFullTurn - FdmNormalizeAngle(g.start);
  int32_t w = shared::kFullTurn - FdmNormalizeAngle(g.end);
  // In degrees, an arc from 90 to 180 gives v = 270 and w = 180, so w becomes 540. Equality must
  // also add a turn: the two ends of a whole ellipse mirror to the same angle and would otherwise
  // store an empty arc.
  if (v >= w) w += shared::kFullTurn;
  shared::PutU16LE(record + kArcEndAt, static_cast<uint16_t>(w));
  shared::PutU16LE(record + kArcStartAt, static_cast<uint16_t>(v));
  shared::PutU16LE(record + kRotationAt,
                   static_cast<uint16_t>(FdmNormalizeAngle(shared::kFullTurn - g.rotation)));
  figure->ApplyBorder(document_->GetBorder(1));
  SetInputPlane(figure.get(), pane);
  *out = std::move(figure);
  return 0;
}

// 482 and 486: the centre, the radii, the arc and (486) the rotation.
void CMacroCommandSet::NewEllipseValue(bool circle) {
  // Index of the last required argument. The optional angles follow it: start and end are 2 and 3
  // for a circle, 3 and 4 for an ellipse, whose rotation is 5.
  const int16_t last = circle ? 1 : 2;
  for (int16_t i = 0; i <= last; ++i) {
    if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  }
  FDMPOINT centre{};
  if (!ReadPointArgument(0, &centre)) Raise(kErrBadArgument);
  EllipseGeometry g{centre, 0, 0, 0, 0, 0};
  g.radiusX = RadiusFromUser(args_->GetDouble(1), centre.x);
  g.radiusY = circle ? g.radiusX : RadiusFromUser(args_->GetDouble(2), centre.y);
  g.start = AngleArgument(last + 1, 0);
  g.end = AngleArgument(last + 2, shared::kFullTurn);
  g.rotation = circle ? 0 : AngleArgument(last + 3, 0);
  std::unique_ptr<CFigureObject> figure;
  if (const int32_t code = BuildEllipseRecord(g, GetTargetPane(), &figure)) Raise(code);
  ScriptObjectRef data(NewFigureData(figure->GetRecord()));
  result_->SetObject(data.get());
}

void CMacroCommandSet::NewCircle() { NewEllipseValue(true); }
void CMacroCommandSet::NewEllipse() { NewEllipseValue(false); }

// Undoes the mirroring of BuildEllipseRecord and returns the values through the arguments in the
// order 486 takes them: centre, two radii, start, end, rotation.
void CMacroCommandSet::GetEllipseGeometry() {
  const std::vector<uint8_t> record =
      ReadFigureArgOfKind(static_cast<int>(shared::FigureKind::Circle));
  const uint8_t* r = record.data();
  const int32_t start =
      FdmNormalizeAngle(shared::kFullTurn - FdmNormalizeAngle(shared::ReadU16LE(r + kArcStartAt)));
  const int32_t s = FdmNormalizeAngle(shared::ReadU16LE(r + kArcEndAt));
  const int32_t g = FdmNormalizeAngle(shared::ReadU16LE(r + kArcStartAt));
  // Stored angles 270 (start) and 540 (end) give start = 90, s = 180, g = 270, so l = 180 is the
  // end. When l does not exceed the start, a turn is added; a whole ellipse from 0 has l = 0 and
  // so ends at kFullTurn.
  const int32_t l = g + start - s;
  const int32_t end = start < l ? l : l + shared::kFullTurn;
  const int32_t rotation =
      FdmNormalizeAngle(shared::kFullTurn - shared::ReadU16LE(r + kRotationAt));

  // The argument descriptors are those of command 486, whichever command made the figure. Without
  // a parameter list each descriptor is null.
  ParametersRef parameters(args_->GetParameters(kNewEllipseCommand));
  auto descriptor = [&](int16_t i) { return parameters ? parameters->ParameterAt(i) : nullptr; };
  const FDMPOINT centre{shared::ReadI32LE(r + kFirstPointAt),
                        shared::ReadI32LE(r + kFirstPointAt + 4)};
  ScriptObjectRef point(NewPointObject({centre.x, centre.y}));
  result_->SetArgObject(point.get(), 0, descriptor(0));
  const int32_t unit = document_->GetAngleUnit();
  const double values[] = {document_->LengthToUser(shared::ReadU16LE(r + kRadiusXAt)),
                           document_->LengthToUser(shared::ReadU16LE(r + kRadiusYAt)),
                           InternalToUserAngle(start, unit), InternalToUserAngle(end, unit),
                           InternalToUserAngle(rotation, unit)};
  for (int16_t i = 0; i < 5; ++i) result_->SetArgDouble(values[i], i + 1, descriptor(i + 1));
}

// 87 and 202: a circle or an ellipse on the target pane's page.
void CMacroCommandSet::CreateEllipseFigure(bool circle) {
  const int16_t radiusArgs = circle ? 1 : 2;
  for (int16_t i = 1; i <= radiusArgs; ++i) {
    if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  }
  const FDMPOINT centre = ReadOptionalPoint(0);
  EllipseGeometry g{centre, 0, 0, 0, 0, 0};
  g.radiusX = RadiusFromUser(args_->GetDouble(1), centre.x);
  g.radiusY = circle ? g.radiusX : RadiusFromUser(args_->GetDouble(2), centre.y);
  // An ellipse has a second radius at 2 and a rotation at 5, so its start and end sit one place
  // later than a circle's, and its fill and curve arguments two places later.
  const int16_t startArg = circle ? 2 : 3;
  const int16_t endArg = circle ? 3 : 4;
  const int16_t fillArg = circle ? 4 : 6;
  const int16_t curveArg = circle ? 5 : 7;
  g.start = UserAngleToInternal(args_->GetDouble(startArg), document_->GetAngleUnit());
  g.end = AngleArgument(endArg, shared::kFullTurn);
  if (!circle) g.rotation = UserAngleToInternal(args_->GetDouble(5), document_->GetAngleUnit());
  // Omitted, the fill mode is the interior's arc fill while it fills, and
  // the arc is curve data when the input setup keeps circles (ellipses) so.
  const CInterior* interior = document_->GetInterior();
  // Zero means no fill. This default stands only when the fill argument is omitted; a given value
  // from 0 to 2 replaces it, even if the interior does not fill.
  int16_t fillMode = interior && interior->m_interiorType != 0 ? interior->m_arcFillMode : 0;
  if (!args_->IsMissing(fillArg) && !args_->GetShortInRange(fillArg, &fillMode, 0, 2)) {
    Raise(kErrBadArgument);
  }
  const CInputSetup* setup = document_->GetInputSetup();
  const int16_t keptData = setup ? (circle ? setup->m_circleData : setup->m_ellipseData) : 0;
  int16_t curveData = keptData == kCurveDataKept ? 1 : 0;
  if (!args_->IsMissing(curveArg) && !args_->GetShortInRange(curveArg, &curveData, 0, 1)) {
    Raise(kErrBadArgument);
  }
  CEditPane* pane = RequireTargetPane();
  std::unique_ptr<CFigureObject> figure;
  if (const int32_t code = BuildEllipseRecord(g, pane, &figure)) Raise(code);
  // BuildEllipseRecord has already limited the span to one turn, so equality identifies a whole
  // ellipse, which has no gap to close.
  const bool fullTurn = g.end - g.start == shared::kFullTurn;
  if (curveData != 0) {
    std::vector<uint8_t> curve(kFigureBufferBytes);
    if (!figure->ToBezierInto(curve.data(), nullptr)) Raise(kErrNoTarget);
    figure = CreateFigureObjectFromRecord(document_, curve.data());
    if (!figure) Raise(kErrOutOfMemory);
    SetInputPlane(figure.get(), pane);
    // A filled arc as curve data is closed by lines joined into its curve.
    if (fillMode != 0 && !fullTurn)
      figure = CloseCurveArc(std::move(figure), centre, fillMode, pane);
  }
  // Filling comes last so that it wraps the final outline, after any conversion to curve data and
  // closing.
  if (fillMode != 0) figure = WrapInFill(std::move(figure), pane, fillMode);
  // The centre becomes the last point before the figure is stored, so it stays set even when
  // storing raises.
  document_->SetLastPoint(centre);
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}

void CMacroCommandSet::CreateCircle() { CreateEllipseFigure(true); }
void CMacroCommandSet::CreateEllipse() { CreateEllipseFigure(false); }
