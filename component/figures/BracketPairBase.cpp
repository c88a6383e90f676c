/*
 * Carries the editing that bracket pairs share: starting one, switching between bare brackets and
 * a fill, changing lines, refitting text and dragging a handle. Line style and handle edits work
 * on bare brackets, so they save the interior, take the fill apart, edit, then fill again from the
 * edited brackets. A text frame is lifted out and appended again around those switches, because
 * the code looks for it as the last child. Kind, margin and handles live both in members and in
 * the parameter block: load them from a stored block before computing, and fill the block before
 * writing it.
 */
#include "figures/BracketPairBase.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureDocument.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "geometry/GeometryTypes.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CBracketPairBase, CTextSpecialFigure)

namespace {

// The closing quadrilateral: a closed polyline of five points (the fifth
// back at the first) drawn with the user line style {1, 0}, so that it
// adds area to the fill and no line.
constexpr int kClosingQuadPoints = 5;
constexpr uint16_t kQuadClosure = 1u << figures::kClosureShift;
constexpr std::array<uint8_t, figures::kUserLineStyleBytes> kQuadLineStyle = {1, 0, 0, 0, 0, 0};
constexpr int kPairOutlines = 3;
constexpr int16_t kKeepPairFill = -1;
constexpr int16_t kNoPairFill = 0;

// The first and last point of a bracket: a polyline's first and last
// point or a curve's first and last anchor. Both keep their points, one
// after the other, from the same offset (a curve's control vectors follow
// its anchors); a count the record's length cannot hold is refused.
bool BracketEnds(const uint8_t* bracket, FDMPOINT* first, FDMPOINT* last) {
  const FigureKind kind = figures::RecordKindOf(bracket);
  if (kind != FigureKind::Polyline && kind != FigureKind::Bezier) return false;
  const int n = shared::ReadU16LE(bracket + figures::kCountAt);
  const int length = shared::ReadU16LE(bracket + figures::kLengthAt);
  // Refuses n = 0 before the last point is located, since n - 1 would then lie ahead of the list.
  // On refusal first and last stay unset, so a caller must test the result before reading them.
  if (n < 1 || figures::kListPointsAt + figures::kRecordPointBytes * n > length) return false;
  *first = figures::ReadRecordPoint(bracket + figures::kListPointsAt);
  *last = figures::ReadRecordPoint(bracket + figures::kListPointsAt +
                                   figures::kRecordPointBytes * (n - 1));
  return true;
}

// The quadrilateral through the ends of the two brackets in the order
// first end and last end of bracket 0, first and last end of bracket 1,
// back to the start, with bracket 0's colour and weight.
bool BuildClosingQuad(const uint8_t* bracket0, const uint8_t* bracket1, uint8_t* quad) {
  FDMPOINT ends[4];
  // In an upright square-bracket pair the second bracket is stored running bottom to top, so this
  // order gives top, bottom, bottom, top: a walk round the pair whose sides do not cross.
  if (!BracketEnds(bracket0, &ends[0], &ends[1]) || !BracketEnds(bracket1, &ends[2], &ends[3])) {
    return false;
  }
  CSpecialFigure::InitChildRecord(quad, static_cast<int>(FigureKind::Polyline));
  shared::PutU16LE(quad + figures::kStyleAt, kQuadClosure);
  shared::PutU16LE(quad + figures::kCountAt, kClosingQuadPoints);
  shared::PutU16LE(quad + figures::kLengthAt,
                   figures::kListPointsAt + figures::kRecordPointBytes * kClosingQuadPoints);
  for (int i = 0; i < kClosingQuadPoints; ++i) {
    figures::PutRecordPoint(quad + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            ends[i % 4]);
  }
  CBorder style;
  style.m_color = CBorder::kMixedColor;
  style.m_weight = CBorder::kMixedWeight;
  style.m_lineStyle = 0;
  std::copy(kQuadLineStyle.begin(), kQuadLineStyle.end(), style.m_userLineStyle);
  CFigureObject::ApplyBorderToRecord(quad, &style);
  // Copied after ApplyBorderToRecord, so bracket 0's colour and weight stand whatever that call
  // did with the mixed values.
  std::copy_n(bracket0 + figures::kColourAt, 4, quad + figures::kColourAt);
  std::copy_n(bracket0 + figures::kWeightAt, 2, quad + figures::kWeightAt);
  return true;
}

// An owned copy of a child's bytes. Callers remove the child right after taking it, so a pointer
// to the stored record could not be relied on to put the child back.
std::vector<uint8_t> PairChildCopy(HFDM store, const uint8_t* record) {
  const uint32_t size = figures::RecordByteSize(store, record);
  return {record, record + size};
}

}  // namespace

// AppendPairPieces and ReadPairSetup run while kind_ still holds the constructor's value, so
// neither may depend on the setup's turn. The kind is worked out after them: a textKind_ of 44
// gives 44 upright and 45 turned, or 50 and 51 when stored without text. In the latter case the
// setup's margin and text flag are not taken over.
int CBracketPairBase::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  if (!AppendPairPieces(start)) return 0;
  ReadPairSetup(*setup);
  const int kind = StoredWithoutText() ? textKind_ + kPlainKindOffset : textKind_;
  kind_ = setup->m_bracketType == kTurnedBracketType ? kind + 1 : kind;
  if (!StoredWithoutText()) {
    textMargin_ = setup->m_spFigTextMargin;
    textFlag_ = setup->m_spFigIsText;
  }
  return 1;
}

// The result is ORed into the fill's flags, so the 0 for polyline brackets and for pairs without
// text leaves those flags as they were.
uint16_t CBracketPairBase::PairFillFlags() const {
  return BracketKind() == FigureKind::Bezier && !StoredWithoutText() ? figures::kFillStyle2 : 0;
}

void CBracketPairBase::FillPairBlock(SpecialFigureParameterBlock* block) {
  block->SetKind(static_cast<uint16_t>(kind_));
  block->SetFirstParameter(textMargin_);
  block->SetHandleCount(handles_);
  FillPairHandles(block);
}

void CBracketPairBase::LoadPairBlock(const SpecialFigureParameterBlock& block) {
  // Set before the handles are loaded, because LoadPairHandles may ask IsTurned(), which reads
  // kind_, to pick the coordinate that carries a ratio.
  kind_ = block.Kind();
  textMargin_ = block.FirstParameter();
  LoadPairHandles(block);
}

bool CBracketPairBase::IsFilled() {
  return ChildCount() > 0 && figures::RecordKindOf(GetChild(0)) == FigureKind::Fill;
}

bool CBracketPairBase::ReadFill(CInterior* interior) {
  if (!IsFilled()) return false;
  CFillFigure fill;
  fill.SetDocument(Document());
  int present = 0;
  return fill.SetRecord(GetChild(0)) && fill.GetInterior(interior, &present);
}

// A pair without a first child is no error: the call returns true with present 0 and leaves border
// untouched. A null border gives false.
bool CBracketPairBase::GetBorder(CBorder* border, int* present) {
  if (!border) return false;
  const uint8_t* first = GetFirstChild(0);
  if (!first) {
    if (present) *present = 0;
    return true;
  }
  figures::ReadLineAttributes(first, border, nullptr);
  if (present) *present = 1;
  return true;
}

int CBracketPairBase::ApplyLineAttributes(const CBorder& border) {
  CInterior saved;
  // A change with a mixed line style goes straight to the base with the fill in place. The
  // interior has to be read before TakeFillApart removes the fill that holds it; if either step
  // fails, the border goes to the children as they stand. The result reports the border change,
  // not the refill.
  const bool refill =
      border.m_lineStyle != CBorder::kMixedLineStyle && ReadFill(&saved) && TakeFillApart();
  const int done = CSpecialFigure::ApplyLineAttributes(border);
  if (refill) ApplyFillAttributes(saved);
  return done;
}

int CBracketPairBase::ApplyFillAttributes(const CInterior& interior) {
  std::vector<uint8_t> text;
  // The child counts below tell what can be filled, so the text frame has to be out first: two
  // brackets plus text would count as three and stay unfilled.
  if (LastChildIsTextFrame()) {
    const int16_t last = static_cast<int16_t>(ChildCount() - 1);
    text = PairChildCopy(Store(), GetChild(last));
    RemoveChild(last);
  }
  int done = 0;
  if (ChildCount() == 1) {
    done = CSpecialFigure::ApplyFillAttributes(interior);
  } else if (ChildCount() == 2) {
    uint8_t* quad = ChildScratch();
    CFillFigure fill;
    fill.SetDocument(Document());
    // The quadrilateral is appended as child 2 for the moment, so that AddOutline can take it from
    // the composite just like a bracket. The first failing step ends the chain and leaves done at
    // 0.
    done = BuildClosingQuad(GetChild(0), GetChild(1), quad) && AddChild(quad, 0, 0, 1) &&
           fill.SetOutlineFigure(GetChild(0)) && fill.ApplyInterior(interior) &&
           fill.AddOutline(GetChild(1)) && fill.AddOutline(GetChild(2));
    if (done) {
      uint8_t* flags = fill.GetRecord() + figures::kFillFlagsAt;
      shared::PutU16LE(flags, shared::ReadU16LE(flags) | PairFillFlags());
      // Inserting at 0 makes the order fill, bracket, bracket, quadrilateral, hence the removal
      // from index 1 below. Without the insertion the quadrilateral, if it was added, is still at
      // index 2.
      done = InsertChild(0, fill.GetRecord(), 0);
    }
    // The outlines leave once the fill stands in front of them; a refusal
    // leaves the two brackets as they were.
    const int16_t from = done ? 1 : 2;
    while (ChildCount() > from) RemoveChild(from);
  }
  if (!text.empty()) AddChild(text.data(), 0, 0, 1);
  return done ? 1 : 0;
}

// Outlines are appended behind the fill, and the fill goes once the copies are in. If a copy
// fails, whatever was appended is removed again and the filled form remains. The text frame is
// lifted out beforehand, so that cleanup cannot take it along.
int CBracketPairBase::TakeFillApart() {
  if (!IsFilled()) return 0;
  std::vector<uint8_t> text;
  if (LastChildIsTextFrame()) {
    const int16_t last = static_cast<int16_t>(ChildCount() - 1);
    text = PairChildCopy(Store(), GetChild(last));
    RemoveChild(last);
  }
  CFillFigure fill;
  fill.SetDocument(Document());
  int done = fill.SetRecord(GetChild(0)) ? 1 : 0;
  const int outlines = fill.GetOutlineCount();
  // Three outlines are two brackets and the quadrilateral, so 3 becomes 2. Another count is kept
  // whole: 2 stays 2.
  const int kept = outlines == kPairOutlines ? kPairOutlines - 1 : outlines;
  std::vector<uint8_t> outline(CFillFigure::kMaxFillBytes);
  for (int i = 0; done && i < kept; ++i) {
    done = fill.CopyOutline(i, outline.data()) && AddChild(outline.data(), 0, 0, 1);
  }
  if (done) {
    done = RemoveChild(0);
  } else {
    while (ChildCount() > 1) RemoveChild(static_cast<int16_t>(ChildCount() - 1));
  }
  if (!text.empty()) AddChild(text.data(), 0, 0, 1);
  return done ? 1 : 0;
}

// A filled pair has a fill as child 0, which does not match BracketKind(), so asking for a fill
// again is refused with 0, as it is for an empty pair. Turning the fill off in an unfilled pair
// also gives 0, through TakeFillApart.
int CBracketPairBase::ChangeInterior(const CInterior& interior) {
  const int16_t mode = interior.m_interiorType;
  if (mode == kKeepPairFill) return 1;
  if (mode != kNoPairFill) {
    if (ChildCount() == 0 || figures::RecordKindOf(GetChild(0)) != BracketKind()) return 0;
    ApplyFillAttributes(interior);
    return 1;
  }
  return TakeFillApart();
}

// An unfilled pair gets 0 with its lines untouched, because ReadFill fails first. The base version
// is named explicitly, since this class's override would look for a fill to take apart again.
int CBracketPairBase::ChangeBorder(const CBorder& border, int) {
  CInterior saved;
  if (!ReadFill(&saved) || !TakeFillApart()) return 0;
  CSpecialFigure::ApplyLineAttributes(border);
  ApplyFillAttributes(saved);
  return 1;
}

// False means either that there was no fill or that it could not be taken apart. A caller that
// must tell the two apart asks IsFilled() afterwards, as MovePairHandle does.
bool CBracketPairBase::OpenFill(CInterior* saved) { return ReadFill(saved) && TakeFillApart(); }

void CBracketPairBase::RestoreFill(bool wasFilled, const CInterior& saved) {
  if (wasFilled) ApplyFillAttributes(saved);
}

bool CBracketPairBase::JoinPair() {
  IFigureDocument* document = Document();
  return document && document->JoinCompositeChildren(this) && ChildCount() < kPairOutlines;
}

int CBracketPairBase::OffsetPairHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  const int sx = GetFlipX();
  const int sy = GetFlipY();
  FDMPOINT* h = *out;
  // The base has already been given the offset; this subtracts it from one coordinate of the
  // handle. Upright with offset 10, h[0].x drops by 10 at flip 1 and rises by 10 at flip -1.
  if (*count > 0) (IsTurned() ? h[0].y : h[0].x) -= offset * (IsTurned() ? sy : sx);
  if (*count > 1) (IsTurned() ? h[1].x : h[1].y) -= offset * (IsTurned() ? sx : sy);
  return 1;
}

void CBracketPairBase::RefitTextFrame(const FDMRECT& rect) {
  if (!LastChildIsTextFrame()) return;
  if (!FitTextFrame(static_cast<int16_t>(ChildCount() - 1), rect)) {
    ThrowDocumentError(kRefitFailedError);
  }
}

void CBracketPairBase::CreatePairTextFrame() {
  if (textFlag_ != kWithText || LastChildIsTextFrame()) return;
  FDMRECT rect{};
  if (!PairTextRect(GetFrame(), 0, &rect)) ThrowDocumentError(kNoTextFrameError);
  CreateTextFrame(rect, kNoTextFrameError);
}

int CBracketPairBase::StoreParameters() {
  // A pair that holds a text frame already (one read back from a
  // document) keeps the kind with text.
  if (kind_ < kFirstPlainKind) {
    if (textFlag_ != kWithText && !LastChildIsTextFrame()) {
      // The offset is even, so the kind stays odd or even and a turned pair stays turned: 45
      // becomes 51.
      kind_ += kPlainKindOffset;
    } else {
      CreatePairTextFrame();
    }
  }
  // Written last, because NewPairBlock stores kind_, which the steps above may have changed.
  WriteBlock(NewPairBlock());
  return 1;
}

int CBracketPairBase::TransformParametric(const FDMMATRIX* matrix) {
  const int done = CSpecialFigure::TransformParametric(matrix);
  if (!done || StoredWithoutText()) return done;
  if (matrix->rotation != 0 || IsObliquelyRotated()) return 1;
  SpecialFigureParameterBlock block;
  // A 0 from here does not mean an unchanged figure: the base has already applied the transform.
  if (!ReadPairBlock(&block)) return 0;
  LoadPairBlock(block);
  if (LastChildIsTextFrame()) {
    FDMRECT rect{};
    PairTextRect(GetFrame(), block.Rotation(), &rect);
    PlaceTextFrame(rect);
  }
  GetFrame();
  return 1;
}

bool CBracketPairBase::InsetTextRect(const FDMRECT& frame, int64_t ix, int64_t iy, int32_t margin,
                                     int32_t angle, FDMRECT* out) {
  const FDMPOINT centre = figures::MidPoint({frame.left, frame.top}, {frame.right, frame.bottom});
  const FDMPOINT a = figures::TurnAbout({frame.left, frame.top}, centre, angle);
  const FDMPOINT b = figures::TurnAbout({frame.right, frame.bottom}, centre, angle);
  // Turning can swap which corner is lower, so low and high are taken anew. A frame from 0,0 to
  // 1000,400 turned a quarter about 500,200 spans 300 to 700 in x and -300 to 700 in y.
  const int64_t u = std::min(a.x, b.x);
  const int64_t v = std::max(a.x, b.x);
  const int64_t w = std::min(a.y, b.y);
  const int64_t z = std::max(a.y, b.y);
  // One axis: low + m + inset to high - m - inset when that leaves the
  // smallest side, else the smallest side about the middle.
  auto axis = [margin](int64_t low, int64_t high, int64_t inset, int64_t edge1, int64_t edge2,
                       int32_t* outLow, int32_t* outHigh) {
    // Low 0, high 1000, margin 50 and inset 100 give 150 to 850. With high 400 the result would be
    // 150 to 250, less than 160, so the fallback takes (0 + 400 - 160) / 2 = 120 and runs to 280.
    const int64_t from = low + margin + inset;
    const int64_t to = high - margin - inset;
    const int64_t centred = (edge1 + edge2 - kMinTextSide) / 2;
    const bool room = to >= from + kMinTextSide;
    *outLow = geometry::SaturatedInt32(double(room ? from : centred));
    *outHigh = geometry::SaturatedInt32(double(room ? to : centred + kMinTextSide));
  };
  axis(u, v, ix, frame.left, frame.right, &out->left, &out->right);
  axis(w, z, iy, frame.top, frame.bottom, &out->top, &out->bottom);
  // Judges the turned frame without margin and inset, so a rectangle that fell back to the centred
  // side can still return true, as the span 0 to 400 does.
  return v >= u + kMinTextSide && z >= w + kMinTextSide;
}

bool CBracketPairBase::ShareInsetTextRect(const FDMRECT& frame, int64_t k, int32_t margin,
                                          int32_t angle, bool turned, FDMRECT* out) {
  const int64_t kx = k * (int64_t{frame.right} - frame.left);
  const int64_t ky = k * (int64_t{frame.bottom} - frame.top);
  // A turned pair at a quarter angle is not exchanged, as the two turns cancel. With k = 1000 and
  // a frame of 2000 by 800 the insets are 200 and 80, or 80 and 200 when exchanged.
  const bool exchanged = turned != IsQuarterTurn(angle);
  return InsetTextRect(frame, (exchanged ? ky : kx) / kRatioOne, (exchanged ? kx : ky) / kRatioOne,
                       margin, angle, out);
}

bool CBracketPairBase::FinishCurvedLayout(std::initializer_list<PairArc> arcs, FDMPOINT hookEnd,
                                          FDMPOINT stemEnd) {
  // A hookEnd of 10,50 and a stemEnd of 40,90 give radii 30 and 40. The bounds are refreshed after
  // the arcs are set, as they depend on the new points.
  const int32_t rx = std::abs(hookEnd.x - stemEnd.x);
  const int32_t ry = std::abs(hookEnd.y - stemEnd.y);
  for (const PairArc& arc : arcs) {
    figures::SetArcPieceBetween(GetChild(arc.child), arc.centre, arc.first, arc.second, rx, ry);
  }
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

SpecialFigureParameterBlock CBracketPairBase::NewPairBlock() {
  SpecialFigureParameterBlock block(PairBlockBytes(PairHandleCount()));
  block.SetHandleCount(PairHandleCount());
  FillPairBlock(&block);
  return block;
}

// Positions are worked out against the frame and corners as they stand before the drag. If the
// block cannot be read, or no twin is laid out and joined, the brackets and the stored block are
// not replaced.
void CBracketPairBase::MovePairHandle(FDMPOINT point, int index) {
  CInterior saved;
  const bool wasFilled = OpenFill(&saved);
  // A fill that cannot be taken apart is not rebuilt over.
  if (IsFilled()) return;
  CBorder border;
  // Read from the opened brackets and applied again after PutShapeChildren, so the old line
  // attributes carry over to the new pieces.
  GetBorder(&border, nullptr);
  SpecialFigureParameterBlock block;
  std::unique_ptr<CBracketPairBase> twin;
  const FDMRECT frame = GetFrame();
  if (ReadPairBlock(&block)) {
    LoadPairBlock(block);
    const FDMPOINT a = RatioToPoint(frame, block.CornerA());
    const FDMPOINT b = RatioToPoint(frame, block.CornerB());
    // Clamped before the ratio is taken, so that the stored ratio and the new pieces come from the
    // same point.
    ClampPairHandle(a, b, frame, &point, index);
    const FDMPOINT ratio = PointToRatio(frame, point);
    // Only the axis a handle runs along was held to the frame; the other
    // may lie anywhere.
    auto fromA = [](int32_t value, int32_t corner, int flip) {
      // The distance from corner A towards the inside of the figure: value 9000, corner 10000 and
      // flip -1 give 1000.
      return geometry::SaturatedInt32(double(int64_t{value} - corner) * flip);
    };
    TakeHandleRatio(index, {fromA(ratio.x, block.CornerA().x, block.FlipX()),
                            fromA(ratio.y, block.CornerA().y, block.FlipY())});
    twin = LayOutTwin(point, a, b);
  }
  if (twin && twin->JoinPair()) {
    PutShapeChildren(*twin);
    FDMRECT rect{};
    PairTextRect(frame, 0, &rect);
    RefitTextFrame(rect);
    CSpecialFigure::ApplyLineAttributes(border);
    FillPairBlock(&block);
    WriteBlock(block);
  }
  // Filling comes after the exchange of children because the fill takes its outlines from the
  // brackets then in place.
  RestoreFill(wasFilled, saved);
  GetFrame();
}

void CBracketPairBase::ClampToStartHalf(FDMPOINT a, FDMPOINT b, const FDMRECT& frame,
                                        FDMPOINT* point, int index) const {
  // With top 0 and bottom 400, a y of 350 is held to 200 when corner a is at the top, and stays
  // 350 when b.y < a.y, where the range is 400 to 200 and the bounds are passed in descending
  // order.
  if ((index == 0) != IsTurned()) {
    point->y = ClampBetween(point->y, b.y < a.y ? frame.bottom : frame.top,
                            Middle(frame.top, frame.bottom));
  } else {
    point->x = ClampBetween(point->x, b.x < a.x ? frame.right : frame.left,
                            Middle(frame.left, frame.right));
  }
}
