/*
 * Gives figure objects their default behaviour, working directly on the byte record that GetRecord
 * returns. Measuring, bounds, moves and transforms go through the figure store of the owning
 * document, and a refused move or transform is raised as the document's error. Positions and sizes
 * start from the store's bounds and are converted to user units by the document. Shape information
 * travels both ways: FillInfo reads the figure out, while ApplyInfo and ApplyGeometry write
 * changes back. Much of this uses document_ without a check, so a figure needs its document before
 * its geometry is read or changed.
 */
#include "figures/FigureObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeCut.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "figures/FigureClasses.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/ReferenceRecord.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using namespace figures;

namespace {

// Kinds from this code on are measured without their attached data and
// reserved before a copy.
constexpr int kFirstReservedKind = 13;
constexpr int kLastAttributeKind = 9;
constexpr uint16_t kStyleBits = kStyleLineMask | kStyleUserLine;
constexpr int16_t kLastPredefinedLineStyle = 5;
constexpr int16_t kLastDotStyle = 9;
constexpr uint32_t kUnchangedColour = 0xFFFFFFFF;
constexpr double kUnchangedWeight = -1.0;
constexpr uint32_t kMaxSimpleFigureBytes = shared::kMaxSimpleFigureBytes;

int KindOfRecord(const uint8_t* record) { return record[kKindWordAt] & 0x1F; }

uint16_t StyleWord(const uint8_t* record) { return shared::ReadU16LE(record + kStyleAt); }
void PutStyleWord(uint8_t* record, uint16_t style) { shared::PutU16LE(record + kStyleAt, style); }

// A line record without a user pattern gets its 6-byte block: the bytes
// behind the block's place (attached data) move up and the length and the
// attached-data offset follow. False, the record unchanged, when it would
// pass 6500 bytes. Records of other kinds carry no pattern and need none.
bool MakeUserLineStyleRoom(uint8_t* record) {
  // A record whose user-line bit is set already has its block, so a second call adds nothing. The
  // bit is not set here; the caller does that once the room exists.
  if (!HasOwnLine(KindOfRecord(record)) || (StyleWord(record) & kStyleUserLine)) return true;
  const uint16_t length = shared::ReadU16LE(record + kLengthAt);
  const uint16_t at = UserLineStyleOffset(record);
  // An offset beyond the length would make the byte count of the shift below negative, so such a
  // record is refused before anything is written.
  if (uint32_t{length} + kUserLineStyleBytes > kMaxSimpleFigureBytes || at > length) return false;
  FigureRecordTool::ShiftBytes(record + at, kUserLineStyleBytes, length - at);
  std::fill_n(record + at, kUserLineStyleBytes, uint8_t{0});
  shared::PutU16LE(record + kLengthAt, static_cast<uint16_t>(length + kUserLineStyleBytes));
  // Attached data that starts exactly at the insertion point moves too, hence the >=: with the
  // block placed at 40, an attached offset of 40 becomes 46. An offset of 0 is left alone.
  const uint16_t attached = shared::ReadU16LE(record + kAttachedOffsetAt);
  if (attached != 0 && attached >= at) {
    shared::PutU16LE(record + kAttachedOffsetAt,
                     static_cast<uint16_t>(attached + kUserLineStyleBytes));
  }
  return true;
}

}  // namespace

HFDM CFigureObject::Store() const { return document_ ? document_->FigureStore() : nullptr; }

// The result is 0 when the store cannot measure the record, which GetBounds takes as failure.
uint32_t CFigureObject::MeasureRecord() const {
  const uint8_t* record = GetRecord();
  const int flag = KindOfRecord(record) < kFirstReservedKind ? 1 : 0;
  const int size = FdmGetRecordSize(Store(), record, flag);
  return size > 0 ? static_cast<uint32_t>(size) : 0;
}

void CFigureObject::InitRecord(int kind) { InitFigureRecordHeader(kind, GetRecord()); }

// The source is measured before anything is changed, so a null, unmeasurable or oversized source
// leaves the present record as it was.
bool CFigureObject::SetRecord(const uint8_t* source) {
  if (!source) return false;
  const int kind = KindOfRecord(source);
  const int size = FdmGetRecordSize(Store(), source, kind < kFirstReservedKind ? 1 : 0);
  if (size <= 0) return false;
  // Every kind is reserved, not only the frames, so that no record passes
  // the storage of the object it is copied into.
  if (!ReserveRecord(size, 0)) return false;
  // GetRecord is called only after the reservation, because reserving can move an allocated record
  // or create it in the first place.
  std::copy_n(source, size, GetRecord());
  return true;
}

// Accepts any size without providing storage. SetRecord relies on classes that own a record to
// override this with their real limit.
bool CFigureObject::ReserveRecord(int32_t, int) { return true; }

// A null border resets the line: colour 0, style bits cleared, weight kResetWeight. Otherwise each
// attribute is applied separately, and a colour of 0xFFFFFFFF, a weight of -1.0 or a line style
// outside 0 to 5 leaves that part of the record unchanged.
void CFigureObject::ApplyBorderToRecord(uint8_t* record, const CBorder* border) {
  if (!record) return;
  if (!border) {
    shared::PutU32LE(record + kColourAt, 0);
    PutStyleWord(record, StyleWord(record) & ~kStyleBits);
    shared::PutU16LE(record + kWeightAt, kResetWeight);
    return;
  }
  if (border->m_color != kUnchangedColour) shared::PutU32LE(record + kColourAt, border->m_color);
  if (border->m_weight != kUnchangedWeight) {
    shared::PutU16LE(record + kWeightAt,
                     static_cast<uint16_t>(std::trunc(border->m_weight * kWeightUnitsPerMm)));
  }
  const int16_t style = border->m_lineStyle;
  if (style >= 1 && style <= kLastPredefinedLineStyle) {
    // Predefined styles are stored one lower than the border shows them, so line style 3 is
    // written as 2. ReadLineAttributes adds the 1 back.
    PutStyleWord(record, (StyleWord(record) & ~kStyleBits) | static_cast<uint16_t>(style - 1));
  } else if (style == 0 && MakeUserLineStyleRoom(record)) {
    // The bit may be set only after the room is made, because MakeUserLineStyleRoom takes a set
    // bit as proof that the pattern block exists. If there is no room, the old style stays while
    // colour and weight are already applied.
    PutStyleWord(record, (StyleWord(record) & ~kStyleBits) | kStyleUserLine);
    uint8_t* pattern = FigureRecordTool::GetLineStyleData(record);
    if (pattern) std::copy_n(border->m_userLineStyle, kUserLineStyleBytes, pattern);
  }
}

void CFigureObject::ApplyDotAppearance(const DotAttributes& dots) {
  uint8_t* record = GetRecord();
  shared::PutU32LE(record + kColourAt, dots.color);
  if (dots.dotStyle >= 1 && dots.dotStyle <= kLastDotStyle) {
    PutStyleWord(record,
                 (StyleWord(record) & ~kStyleLineMask) | static_cast<uint16_t>(dots.dotStyle - 1));
  }
  // The size is kept only for a nonzero style index, read back from the record so that an
  // out-of-range dotStyle is judged by the style already there. Style 3 with size 5 stores 2 and
  // 4; style 1 stores size 0 whatever was asked.
  const bool styleIndexSet = (StyleWord(record) & kStyleLineMask) != 0;
  shared::PutU16LE(record + kWeightAt,
                   styleIndexSet ? static_cast<uint16_t>(dots.weight - 1) : uint16_t{0});
}

void CFigureObject::SetLineColor(uint32_t colour) {
  uint8_t* record = GetRecord();
  if (KindOfRecord(record) <= kLastAttributeKind) shared::PutU32LE(record + kColourAt, colour);
}

// The value goes in as stored units, with no conversion from millimetres and no clamping. Kinds
// above 9 are left untouched.
void CFigureObject::SetLineWeightRaw(int16_t weight) {
  uint8_t* record = GetRecord();
  if (KindOfRecord(record) <= kLastAttributeKind) shared::PutI16LE(record + kWeightAt, weight);
}

bool CFigureObject::IsLocked() const { return (shared::ReadU16LE(GetRecord()) & kFlagLocked) != 0; }

void CFigureObject::SetLocked(int locked) {
  uint8_t* record = GetRecord();
  const uint16_t word = shared::ReadU16LE(record);
  shared::PutU16LE(record, locked ? (word | kFlagLocked) : (word & ~kFlagLocked));
}

// Passes flag 1 for every kind, unlike MeasureRecord, which passes 0 from kind 13 on, so the two
// sizes may differ for those kinds.
uint32_t CFigureObject::GetRecordSize() const {
  const int size = FdmGetRecordSize(Store(), GetRecord(), 1);
  return size > 0 ? static_cast<uint32_t>(size) : 0;
}

bool CFigureObject::GetBounds(uint8_t* out, int flag) const {
  if (!out) return false;
  const uint32_t size = MeasureRecord();
  // The upper limit also protects the fixed stack buffer that the record is copied into.
  if (size == 0 || size > kMaxBoundsRecordBytes) return false;
  // The store may normalise the record it measures; the query works on a copy.
  uint8_t copy[kMaxBoundsRecordBytes];
  std::copy_n(GetRecord(), size, copy);
  return FdmGetFigureBounds(Store(), copy, out, flag) != 0;
}

bool CFigureObject::GetBoundsRect(FDMRECT* out, int flag) const {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!out || !GetBounds(bounds, flag)) return false;
  out->left = shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT);
  out->right = shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT);
  out->top = shared::ReadI32LE(bounds + FDM_BOUNDS_TOP);
  out->bottom = shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM);
  return true;
}

bool CFigureObject::GetBorder(CBorder* border, int* present) {
  return ReadLineAttributes(GetRecord(), border, present);
}

bool CFigureObject::GetInterior(CInterior* interior, int* present) {
  if (present) *present = 0;
  if (!interior) return false;
  using shared::FigureKind;
  switch (static_cast<FigureKind>(KindOfRecord(GetRecord()))) {
    case FigureKind::Circle:
    case FigureKind::Polyline:
    case FigureKind::FreeCurve:
    case FigureKind::Bezier:
      // These kinds report interior type 0 but leave present at 0. Other kinds leave the caller's
      // interior as it is and still succeed.
      interior->m_interiorType = 0;
      break;
    default:
      break;
  }
  return true;
}

bool CFigureObject::GetDotAppearance(DotAttributes* dots, int* present) {
  return ReadDotAttributes(GetRecord(), dots, present);
}

// The -1.0 stands for a failed read only. ReadLineAttributes also succeeds for a kind without a
// line of its own, and the result is then the weight of a fresh CBorder.
double CFigureObject::GetLineWeight() {
  CBorder border;
  return GetBorder(&border, nullptr) ? border.m_weight : -1.0;
}

void CFigureObject::AddLineWeight(double millimetres) {
  AddLineWeightToRecord(GetRecord(), millimetres);
}

bool CFigureObject::IsInsideWorkArea() const {
  FDMRECT bounds, area;
  if (!document_ || !GetBoundsRect(&bounds)) return false;
  document_->GetWorkArea(&area);
  // Edges that coincide with the work area's edges count as inside.
  return bounds.left >= area.left && bounds.top >= area.top && bounds.right <= area.right &&
         bounds.bottom <= area.bottom;
}

// The rectangle is in document units; the callers convert it. When the bounds cannot be read it is
// all zeros, and the getters built on it do not report the failure.
FDMRECT CFigureObject::UserBounds() const {
  FDMRECT bounds{};
  GetBoundsRect(&bounds);
  return bounds;
}

double CFigureObject::GetLeft() const { return document_->ToUserXReal(UserBounds().left); }
double CFigureObject::GetRight() const { return document_->ToUserXReal(UserBounds().right); }
double CFigureObject::GetTop() const { return document_->ToUserYReal(UserBounds().top); }
double CFigureObject::GetBottom() const { return document_->ToUserYReal(UserBounds().bottom); }

double CFigureObject::GetWidth() const {
  const FDMRECT bounds = UserBounds();
  return document_->LengthToUser(bounds.right - bounds.left);
}

double CFigureObject::GetHeight() const {
  const FDMRECT bounds = UserBounds();
  return document_->LengthToUser(bounds.bottom - bounds.top);
}

bool CFigureObject::MoveToPosition(double x, double y) {
  const FDMRECT bounds = UserBounds();
  // On a reversed axis the position refers to the far edge, the same corner FillInfo reports. With
  // that corner at 300 and a target that converts to 500, the figure moves by 200.
  const int32_t cornerX = document_->IsXAxisReversed() ? bounds.right : bounds.left;
  const int32_t cornerY = document_->IsYAxisReversed() ? bounds.bottom : bounds.top;
  return Move(FDMPOINT{document_->FromUserX(x) - cornerX, document_->FromUserY(y) - cornerY});
}

bool CFigureObject::GetHandlePoints(FDMPOINT**, int16_t*) { return false; }
bool CFigureObject::GetEditPoints(FDMPOINT**, int16_t*) { return false; }
// A class that overrides only GetEditPoints thereby supplies its vertices and its reference point
// as well.
bool CFigureObject::GetVertices(FDMPOINT** points, int16_t* count) {
  return GetEditPoints(points, count);
}

bool CFigureObject::GetReferencePoint(FDMPOINT* out) {
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  if (!out || !GetEditPoints(&points, &count) || !points || count < 1) return false;
  *out = points[0];
  return true;
}

int CFigureObject::GetEndPoints(FDMPOINT*, FDMPOINT*) { return 0; }

bool CFigureObject::ApplyReferencePlacement(const uint8_t* reference) {
  if (!reference) return false;
  const FDMMATRIX placement = figures::ReferencePlacement(reference, GetRecord());
  return Transform(&placement);
}

bool CFigureObject::Transform(const FDMMATRIX* matrix) {
  if (!matrix) return false;
  // RaiseLastStoreError does not return, so a false result from Transform means a null matrix and
  // nothing else.
  if (!FdmTransformFigure(Store(), GetRecord(), matrix)) document_->RaiseLastStoreError();
  return true;
}

bool CFigureObject::Move(FDMPOINT delta) {
  if (!FdmMoveFigure(Store(), GetRecord(), delta.x, delta.y)) document_->RaiseLastStoreError();
  return true;
}

bool CFigureObject::MovePointToPageOrigin(FDMPOINT p) {
  // Since the delta is subtracted from p itself, p ends at -kPageOriginOffset on both axes, and
  // the whole figure moves with it.
  return Move(FDMPOINT{-p.x - kPageOriginOffset, -p.y - kPageOriginOffset});
}

void CFigureObject::MovePoint(FDMPOINT, int16_t) {}

// The angle is in radians from 0 up to 2 pi, or -1 when the points coincide. acos covers only half
// a turn, so a negative dy takes the other half: from (0, 0) to (0, -10) acos gives pi / 2 and the
// result is 3 pi / 2.
double CFigureObject::VertexDirection(FDMPOINT from, FDMPOINT to) {
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return -1;
  const double angle = std::acos(dx / length);
  return dy < 0 ? 2 * std::numbers::pi - angle : angle;
}

void CFigureObject::GetVertexDirections(const CSelectionItem*, FDMPOINT*, double* toPrevious,
                                        double* toNext) {
  if (toPrevious) *toPrevious = -1;
  if (toNext) *toNext = -1;
}

void CFigureObject::RefreshPointSelection(CSelectionItem* item, int) {
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  if (!item || !GetEditPoints(&points, &count)) return;
  item->KeepPointsBelow(count);
}

// A range with first 2 and count 3 moves points 2, 3 and 4. A null range stops the loop with
// false, but points moved by earlier ranges stay moved.
bool CFigureObject::MovePointRanges(FDMPOINT delta, const PointRangeList* ranges) {
  if (!ranges) return false;
  for (const PointRange* range : *ranges) {
    if (!range) return false;
    for (int index = range->first; index < range->first + range->count; ++index) {
      MovePoint(delta, static_cast<int16_t>(index));
    }
  }
  return true;
}

bool CFigureObject::SplitInto(CCompositeFigure* inside, CCompositeFigure* outside,
                              const FDMRECT* area, int16_t mode) {
  return area && SortWholeByBounds(document_, GetRecord(), inside, outside, *area, mode);
}

bool CFigureObject::GetCenter(FDMPOINT* out, FDMPOINT) {
  FDMRECT bounds;
  if (!out || !GetBoundsRect(&bounds)) return false;
  *out = FDMPOINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  return true;
}

bool CFigureObject::ScaleAbout(FDMPOINT p, double sx, double sy) {
  FDMMATRIX matrix, scaling, back;
  FdmMatrixIdentity(&matrix);
  FdmMatrixIdentity(&scaling);
  FdmMatrixIdentity(&back);
  matrix.m02 = -p.x;
  matrix.m12 = -p.y;
  scaling.m00 = scaling.scaleX = sx;
  scaling.m11 = scaling.scaleY = sy;
  back.m02 = p.x;
  back.m12 = p.y;
  // Each product is accumulated in matrix: p goes to the origin, the scaling follows, then p goes
  // back, so p stays fixed. With p.x = 100 and sx = 2, x = 130 becomes 30, then 60, then 160.
  FdmMatrixMultiply(&scaling, &matrix);
  FdmMatrixMultiply(&back, &matrix);
  return Transform(&matrix);
}

int CFigureObject::GetShapeType() const {
  return FigureKindInfo(KindOfRecord(GetRecord())).shapeType;
}

std::u16string CFigureObject::FigureKindName() const {
  return std::u16string(FigureDisplayName(GetRecord()));
}

double CFigureObject::AngleToDegrees(uint16_t angle) {
  // The remainder makes a full arc convert as angle 0.
  return StoreAngleToDegrees(static_cast<uint16_t>(angle % kFullArc));
}

int32_t CFigureObject::DegreesToAngle(double degrees) { return DegreesToStoreAngle(degrees); }

// A part that is neither kind of information fills nothing but still returns 1; 0 means a missing
// info or document.
int CFigureObject::FillInfo(CShapeInfo* info, int16_t part) {
  if (!info || !document_) return 0;
  if (part == kInfoAll || part == kInfoGeometry) {
    info->m_left = document_->IsXAxisReversed() ? GetRight() : GetLeft();
    info->m_top = document_->IsYAxisReversed() ? GetBottom() : GetTop();
    info->m_width = GetWidth();
    info->m_height = GetHeight();
    info->m_locked = IsLocked() ? 1 : 0;
    info->m_shapeType = GetShapeType();
    info->m_planeNumber = GetPlaneNumber();
    info->m_dataSize = static_cast<int32_t>(GetRecordSize());
    info->SetShapeTypeString(FigureKindName());
  }
  if (part == kInfoAll || part == kInfoAttributes) FillAttributeObjects();
  return 1;
}

// The document's current attributes are copied first and the figure's own are read over them, so a
// kind without an attribute shows the current default. FillInfo has already checked document_.
void CFigureObject::FillAttributeObjects() {
  if (CBorder* border = document_->GetChangeBorderObject()) {
    if (const CBorder* current = document_->GetCurrentBorder()) border->CopyFrom(*current);
    GetBorder(border, nullptr);
  }
  if (CInterior* interior = document_->GetChangeInteriorObject()) {
    if (const CInterior* current = document_->GetCurrentInterior()) interior->CopyFrom(*current);
    GetInterior(interior, nullptr);
  }
  if (CDotAppearance* dots = document_->GetChangeDotAppearanceObject()) {
    if (const CDotAppearance* current = document_->GetCurrentDotAppearance()) {
      dots->CopyFrom(*current);
    }
    // Seeding the values from the defaults matters because ReadDotAttributes leaves them unchanged
    // for kinds without dots.
    DotAttributes read{dots->m_color, dots->m_dotStyle, dots->m_weight};
    GetDotAppearance(&read, nullptr);
    dots->m_color = read.color;
    dots->m_dotStyle = read.dotStyle;
    dots->m_weight = read.weight;
  }
}

// The argument is ignored: the values come from the document's shape information, which must be up
// to date before the call. Only the lock and the plane are applied here; position and size go
// through ApplyGeometry.
bool CFigureObject::ApplyInfo(const CShapeInfo&) {
  const CShapeInfo* current = document_ ? document_->GetShapeInfo() : nullptr;
  if (!current) return false;
  SetLocked(current->m_locked);
  GetRecord()[kPlaneAt] = static_cast<uint8_t>(current->m_planeNumber & 0xFF);
  return true;
}

bool CFigureObject::HasGeometryChanged(const CShapeInfo& a, const CShapeInfo& b) {
  return a.m_top != b.m_top || a.m_left != b.m_left || a.m_width != b.m_width ||
         a.m_height != b.m_height;
}

// Only values that differ between snapshot and current take effect, first the move and then the
// scaling.
bool CFigureObject::ApplyGeometry(const CShapeInfo& snapshot, const CShapeInfo& current) {
  const bool widthChanged = snapshot.m_width != current.m_width;
  const bool heightChanged = snapshot.m_height != current.m_height;
  // A refused size is refused before the move, so the figure stays put.
  if ((widthChanged && !(current.m_width > 0.0)) || (heightChanged && !(current.m_height > 0.0))) {
    return false;
  }
  if (snapshot.m_top != current.m_top || snapshot.m_left != current.m_left) {
    if (!MoveToPosition(current.m_left, current.m_top)) return false;
  }
  if (!widthChanged && !heightChanged) return true;
  // An unchanged side scales by 1, and a width going from 20 to 30 by 1.5. A former size of 0
  // gives factor 0 instead of a division by zero.
  auto factor = [](bool changed, double before, double after) {
    if (!changed) return 1.0;
    return before == 0.0 ? 0.0 : after / before;
  };
  // The bounds are read again after the move, because the anchor must be the corner at its new
  // position for the scaling to leave it there.
  const FDMRECT bounds = UserBounds();
  const FDMPOINT anchor{document_->IsXAxisReversed() ? bounds.right : bounds.left,
                        document_->IsYAxisReversed() ? bounds.bottom : bounds.top};
  return ScaleAbout(anchor, factor(widthChanged, snapshot.m_width, current.m_width),
                    factor(heightChanged, snapshot.m_height, current.m_height));
}
