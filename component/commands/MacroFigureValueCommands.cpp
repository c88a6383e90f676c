// The commands that read figure data values and coordinate objects back.
#include <memory>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroFigureRecordFields.h"
#include "commands/MacroObjectRefs.h"
#include "bwfdm/FdmGeometry.h"
#include "bwpre/MacroCommandObjects.h"
#include "bwpre/ScriptObject.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "win/Gdi.h"

namespace {

using namespace macro_record;

using shared::FigureKind;

// Raised when a figure is of another kind than the command needs, and also when its kind has no
// entry in kKindNames.
constexpr int32_t kErrWrongFigureKind = 0x2020CF9;

struct KindName {
  FigureKind kind;
  const char16_t* name;
};
// Two pairs of kinds share a name: ImageFrame with LargeImageFrame, and TextFrame with
// LargeTextFrame. A macro therefore cannot tell the members of a pair apart by the name alone.
constexpr KindName kKindNames[] = {
    {FigureKind::Point, u"点"},
    {FigureKind::Line, u"直線"},
    {FigureKind::Circle, u"楕円弧"},
    {FigureKind::PointSet, u"点集合"},
    {FigureKind::Polyline, u"連続直線"},
    {FigureKind::FreeCurve, u"自由曲線"},
    {FigureKind::Bezier, u"ベジエ曲線"},
    {FigureKind::Fill, u"塗りつぶし"},
    {FigureKind::Composite, u"合成図形"},
    {FigureKind::Reference, u"参照図形"},
    {FigureKind::PasteFrame, u"貼付枠"},
    {FigureKind::OleFrame, u"組込枠リンク"},
    {FigureKind::ImageFrame, u"イメージ枠"},
    {FigureKind::TextFrame, u"文字枠"},
    {FigureKind::LargeImageFrame, u"イメージ枠"},
    {FigureKind::LargeTextFrame, u"文字枠"},
};

FigureKind KindOfRecord(const uint8_t* record) {
  return shared::KindOfWord(shared::ReadU16LE(record + kKindWordAt));
}

// Reads x at the given offset and y four bytes later, without a bounds check; a caller whose
// offset depends on a count in the record calls RequireRecordBytes first.
POINT PointAt(const uint8_t* record, size_t at) {
  return {shared::ReadI32LE(record + at), shared::ReadI32LE(record + at + 4)};
}

}  // namespace

// Checks run in a fixed order: argument present, figure readable, then kind. The callers read
// kind-specific offsets straight away, so they depend on Raise not returning.
std::vector<uint8_t> CMacroCommandSet::ReadFigureArgOfKind(int kind, int16_t i) const {
  if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  // The buffer has a fixed size, so size() of the returned vector says nothing about the figure's
  // own length; that is in the record's length word.
  std::vector<uint8_t> record(kFigureBufferBytes);
  if (!ReadFigureArg(i, record.data())) Raise(kErrBadArgument);
  if (kind != kAnyFigureKind && KindOfRecord(record.data()) != static_cast<FigureKind>(kind)) {
    Raise(kErrWrongFigureKind);
  }
  return record;
}

// Compares against the length the record states for itself. It guards reads whose extent comes
// from a point count, which could otherwise run on into buffer bytes that are not part of the
// figure.
void CMacroCommandSet::RequireRecordBytes(const std::vector<uint8_t>& record, size_t bytes) {
  if (bytes > shared::ReadU16LE(record.data() + kLengthAt)) Raise(kErrBadArgument);
}

void CMacroCommandSet::GetFigureKindName() {
  const std::vector<uint8_t> record = ReadFigureArgOfKind(kAnyFigureKind);
  const FigureKind kind = KindOfRecord(record.data());
  for (const KindName& entry : kKindNames) {
    if (entry.kind == kind) {
      result_->SetString(entry.name);
      return;
    }
  }
  Raise(kErrWrongFigureKind);
}

void CMacroCommandSet::GetCompositeChildCount() {
  // The kind has to be settled before the count is read, because the same offset, 6, is also
  // declared as the flags word.
  const std::vector<uint8_t> record = ReadFigureArgOfKind(static_cast<int>(FigureKind::Composite));
  result_->SetShort(static_cast<int16_t>(shared::ReadU16LE(record.data() + kChildCountAt)));
}

void CMacroCommandSet::GetPointX() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  CoordinateInput input{};
  if (!ReadPointObject(0, &input)) Raise(kErrBadArgument);
  result_->SetDouble(input.x);
}

void CMacroCommandSet::GetPointY() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  CoordinateInput input{};
  if (!ReadPointObject(0, &input)) Raise(kErrBadArgument);
  result_->SetDouble(input.y);
}

void CMacroCommandSet::GetPointPosition() {
  const std::vector<uint8_t> record = ReadFigureArgOfKind(static_cast<int>(FigureKind::Point));
  ScriptObjectRef point(NewPointObject(PointAt(record.data(), kFirstPointAt)));
  result_->SetObject(point.get());
}

void CMacroCommandSet::GetLineEnds() {
  constexpr int32_t kNewLineCommand = 488;
  const std::vector<uint8_t> record = ReadFigureArgOfKind(static_cast<int>(FigureKind::Line));
  ParametersRef parameters(args_->GetParameters(kNewLineCommand));
  // Result 0 is the point at offset 16 and result 1 the one at 24, each passed with the parameter
  // of command 488 at the same index. Without a parameter list the results go out with a null
  // parameter.
  const size_t ends[] = {kFirstPointAt, kSecondPointAt};
  for (int16_t i = 0; i < 2; ++i) {
    ScriptObjectRef point(NewPointObject(PointAt(record.data(), ends[i])));
    result_->SetArgObject(point.get(), i, parameters ? parameters->ParameterAt(i) : nullptr);
  }
}

void CMacroCommandSet::GetPenPosition() {
  FDMPOINT last{};
  document_->GetLastPoint(&last);
  ScriptObjectRef point(NewPointObject({last.x, last.y}));
  result_->SetObject(point.get());
}

void CMacroCommandSet::NewLine() {
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  FDMPOINT start{};
  FDMPOINT end{};
  if (!ReadPointArgument(0, &start) || !ReadPointArgument(1, &end)) Raise(kErrBadArgument);
  // The pane is asked for only here, so a missing or bad argument is reported before a missing
  // pane.
  std::unique_ptr<CFigureObject> figure = BuildLine(start, end, RequireTargetPane());
  ScriptObjectRef data(NewFigureData(figure->GetRecord()));
  result_->SetObject(data.get());
}

void CMacroCommandSet::GetPolylinePoints() {
  constexpr uint16_t kPointLimit = 700;
  const std::vector<uint8_t> record = ReadFigureArgOfKind(static_cast<int>(FigureKind::Polyline));
  const uint16_t count = shared::ReadU16LE(record.data() + kPointCountAt);
  // Accepts at most 699 points. The limit comes before the length check, and a count of 0 passes
  // both and sets no results.
  if (count >= kPointLimit) Raise(kErrBadArgument);
  // For 3 points the record must state at least 18 + 3 * 8 = 42 bytes.
  RequireRecordBytes(record, kPointsAt + count * kPointBytes);
  for (uint16_t i = 0; i < count; ++i) {
    ScriptObjectRef point(NewPointObject(PointAt(record.data(), kPointsAt + i * kPointBytes)));
    result_->SetArgObject(point.get(), static_cast<int16_t>(i), nullptr);
  }
}

void CMacroCommandSet::SetPenPosition() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  FDMPOINT point{};
  if (!ReadPointArgument(0, &point)) Raise(kErrBadArgument);
  // The test precedes the store, so a refused point leaves the document's last point, which
  // GetPenPosition returns, as it was.
  if (!document_->IsPointInWorkArea(point)) Raise(kErrOutsideWorkArea);
  document_->SetLastPoint(point);
}

void CMacroCommandSet::GetFigureExtent() {
  static constexpr const char16_t* kCornerNames[] = {u"座標1", u"座標2"};
  const std::vector<uint8_t> record = ReadFigureArgOfKind(kAnyFigureKind);
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(document_->GetStore(), record.data(), bounds, 0)) {
    RaiseFigureStoreError();
  }
  // The first corner is left and top, the second right and bottom, matching the order of
  // kCornerNames.
  const POINT corners[] = {
      {shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP)},
      {shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT),
       shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)}};
  for (int16_t i = 0; i < 2; ++i) {
    ScriptObjectRef point(NewPointObject(corners[i]));
    result_->SetArgObject(point.get(), i, kCornerNames[i]);
  }
}

// Converts both ends to user coordinates and subtracts the results, so the vector is a distance in
// user units and does not depend on where the coordinate origin lies. The caller owns the returned
// object.
IScriptObject* CMacroCommandSet::NewVector(POINT from, POINT to) const {
  ScriptObjectRef object(CreateScriptRecord());
  const shared::ScriptArg x =
      shared::ScriptArg::InitDouble(document_->ToUserXReal(to.x) - document_->ToUserXReal(from.x));
  const shared::ScriptArg y =
      shared::ScriptArg::InitDouble(document_->ToUserYReal(to.y) - document_->ToUserYReal(from.y));
  const shared::ScriptArg* xs[] = {&x};
  const shared::ScriptArg* ys[] = {&y};
  shared::PutPropertyByName(object.get(), u"X", 1, xs);
  shared::PutPropertyByName(object.get(), u"Y", 1, ys);
  return object.release();
}

void CMacroCommandSet::GetBezierNodes() {
  const std::vector<uint8_t> record = ReadFigureArgOfKind(static_cast<int>(FigureKind::Bezier));
  const uint8_t* r = record.data();
  const int count = shared::ReadU16LE(r + kPointCountAt);
  // Covers the nodes and handles together, before either is read: 3 nodes need 18 + 24 + 32 = 74
  // bytes.
  RequireRecordBytes(record, BezierRecordBytes(static_cast<size_t>(count)));
  // The handles follow the nodes: out of node 0, then in and out of each
  // inner node, then in of the last, each an offset from its node.
  const size_t handlesAt = kPointsAt + static_cast<size_t>(count) * kPointBytes;
  // Handle k counts across the whole curve. With 3 nodes the handles start at 42: 0 leaves node 0,
  // 1 and 2 belong to node 1 (at 50 and 58), and 3 enters node 2 at 66.
  auto handle = [&](int k) {
    const size_t at = handlesAt + static_cast<size_t>(k) * kPointBytes;
    return POINT{shared::ReadI32LE(r + at), shared::ReadI32LE(r + at + 4)};
  };
  for (int n = 0; n < count; ++n) {
    const POINT node = PointAt(r, kPointsAt + static_cast<size_t>(n) * kPointBytes);
    // The first node has no incoming handle and the last no outgoing one, so these become zero
    // vectors. A single node is both first and last, and no handle is read for it.
    const POINT in = n == 0 ? POINT{0, 0} : handle(2 * n - 1);
    const POINT out = n == count - 1 ? POINT{0, 0} : handle(2 * n);
    ScriptObjectRef parts[] = {ScriptObjectRef(NewPointObject(node)),
                               ScriptObjectRef(NewVector(node, {node.x + in.x, node.y + in.y})),
                               ScriptObjectRef(NewVector(node, {node.x + out.x, node.y + out.y}))};
    for (int32_t part = 0; part < 3; ++part) {
      // Both subscripts count from 1: the node, then 1 for its position, 2 for the incoming vector
      // and 3 for the outgoing one.
      const MacroSubscript subscripts[] = {n + 1, part + 1};
      result_->SetArrayObject(parts[part].get(), 2, subscripts);
    }
  }
}

void CMacroCommandSet::NewComposite() {
  std::vector<uint8_t> child = ReadFigureArgOfKind(kAnyFigureKind);
  // The composite keeps the frame: it takes an item of its own, so that
  // the value passed in and each composite made from it stay apart.
  const std::unique_ptr<OwnOleItem> item = GiveOwnOleItem(child.data());
  std::vector<uint8_t> composite(kFigureBufferBytes);
  figures::InitCompositeRecord(composite.data());
  // The first byte is carried over from the child, after the initialisation and before the append
  // works on the record.
  composite[0] = child[0];
  if (!figures::AppendCompositeChild(document_->GetStore(), composite.data(), child.data())) {
    Raise(kErrNoTarget);
  }
  ScriptObjectRef data(NewFigureData(composite.data()));
  // Kept only once the figure data exists, so a failed append or an error while making the data
  // leaves before the item is marked as kept.
  item->Keep();
  result_->SetObject(data.get());
}
