#include "edit/DivideFigureCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "edit/CommandRecords.h"
#include "edit/DivideFigureUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

using shared::FigureKind;

namespace {

// A split may add pieces up to one past the page's 30000 figures, the
// divided figure leaving afterwards.
constexpr int kSplitFigureLimit = 30001;
constexpr uint16_t kKindWordCleared = 0x0300;
constexpr uint16_t kPieceStartStyle = 0x0300;
constexpr uint16_t kPieceEndStyle = 0x0C00;
constexpr int kDividedLineBytes = 32;
constexpr int kDividedArcRadiusXAt = 24;
constexpr int kDividedArcRadiusYAt = 26;
constexpr int kDividedArcCentreAt = 16;
constexpr int kDividedArcRotationAt = 32;
// One degree in the arcs' 1/64 degree.
constexpr int kDividedArcEndGap = 64;

// A copy of the record as one piece: kind-word bits 8-9 cleared, the start
// style only on the first piece and the end style only on the last.
std::vector<uint8_t> PieceOf(const uint8_t* record, int i, int pieces) {
  std::vector<uint8_t> piece(record, record + shared::ReadU16LE(record + figures::kLengthAt));
  const uint16_t kindWord = shared::ReadU16LE(piece.data() + figures::kKindWordAt);
  shared::PutU16LE(piece.data() + figures::kKindWordAt,
                   static_cast<uint16_t>(kindWord & ~kKindWordCleared));
  uint16_t style = shared::ReadU16LE(piece.data() + figures::kStyleAt);
  if (i != 0) style &= ~kPieceStartStyle;
  if (i != pieces - 1) style &= ~kPieceEndStyle;
  shared::PutU16LE(piece.data() + figures::kStyleAt, style);
  return piece;
}

}  // namespace

CDivideFigureCommand::CDivideFigureCommand(CDravDoc* document, int partCount, int32_t startFlag,
                                           const FDMPOINT* startPoint)
    : CEditCommand(document), partCount_(partCount), startFlag_(startFlag) {
  if (startFlag_ == 1 && startPoint) startPoint_ = *startPoint;
}

void CDivideFigureCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) {
    undo->AddRecord(std::make_unique<CDivideFigureUndo>(static_cast<int16_t>(partCount_),
                                                        startFlag_, startPoint_));
  }
}

std::vector<FDMPOINT> CDivideFigureCommand::DivideLine(const uint8_t* line, int parts) {
  const FDMPOINT p1 = figures::ReadRecordPoint(line + figures::kLineFirstAt);
  const FDMPOINT p2 = figures::ReadRecordPoint(line + figures::kLineSecondAt);
  if (parts < 1 || FdmVectorLength(p2.x - p1.x, p2.y - p1.y) < kShortestPart * parts) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  std::vector<FDMPOINT> points;
  auto stepOver = [parts](int32_t a, int32_t b) { return (std::abs(a - b) + parts / 2) / parts; };
  if (p1.y == p2.y) {
    const int32_t step = stepOver(p1.x, p2.x);
    for (int i = 0; i < parts; ++i) points.push_back({std::min(p1.x, p2.x) + i * step, p1.y});
    points.push_back({std::max(p1.x, p2.x), p1.y});
    return points;
  }
  if (p1.x == p2.x) {
    const int32_t step = stepOver(p1.y, p2.y);
    for (int i = 0; i < parts; ++i) points.push_back({p1.x, std::min(p1.y, p2.y) + i * step});
    points.push_back({p1.x, std::max(p1.y, p2.y)});
    return points;
  }
  // The line a x + b y + c = 0; the steps run along the axis the line
  // advances faster on.
  const double a = p1.y - p2.y;
  const double b = p2.x - p1.x;
  const double c = -(b * p1.y + a * p1.x);
  const double slope = -a / b;
  if (slope < -1 || slope > 1) {
    const int32_t step = stepOver(p1.y, p2.y);
    for (int i = 0; i < parts; ++i) {
      const int32_t y = std::min(p1.y, p2.y) + i * step;
      points.push_back({static_cast<int32_t>(std::trunc(-(b * y + c) / a)), y});
    }
    points.push_back(p1.y > p2.y ? p1 : p2);
  } else {
    const int32_t step = stepOver(p1.x, p2.x);
    for (int i = 0; i < parts; ++i) {
      const int32_t x = std::min(p1.x, p2.x) + i * step;
      points.push_back({x, static_cast<int32_t>(std::trunc(-(a * x + c) / b))});
    }
    points.push_back(p1.x > p2.x ? p1 : p2);
  }
  return points;
}

std::vector<FDMPOINT> CDivideFigureCommand::DivideArc(HFDM store, const uint8_t* arc, int parts) {
  const int start = shared::ReadU16LE(arc + figures::kArcStartAt);
  const int end = shared::ReadU16LE(arc + figures::kArcEndAt);
  if (parts < 1 || end - start <= kShortestArc) return {};
  // Not built yet: waits for the flattening of ellipses into points.
  if (shared::ReadI16LE(arc + kDividedArcRadiusXAt) !=
      shared::ReadI16LE(arc + kDividedArcRadiusYAt))
    return {};
  const int step = (end - start + parts / 2) / parts;
  std::vector<FDMPOINT> points;
  for (int i = 0; i <= parts; ++i) {
    // The angle is taken in 16 bits, as the store keeps it.
    const int angle = i == parts ? end : FdmNormalizeAngle(static_cast<int16_t>(start + i * step));
    FDMPOINT p{};
    if (!FdmArcPointAt(store, &p, arc, angle)) return {};
    points.push_back(p);
  }
  return points;
}

int CDivideFigureCommand::Execute(void*) {
  CSelection* target = GetTarget();
  if (!target || !GetDocument()) return 0;
  if (startFlag_ == 1 && startPoint_.x == 0 && startPoint_.y == 0) return 0;
  if (target->GetCount() != 1) ThrowDocumentError(edit_error::kCommandFailed);
  page_ = static_cast<int16_t>(target->GetPage());
  figureIndex_ = target->GetItemAt(0)->GetNumber();
  firstNew_ = 0;
  newCount_ = 0;
  std::vector<uint8_t> record;
  if (!command_records::ReadWholeFigure(GetDocument(), target->GetPageSet(), page_, figureIndex_,
                                        &record)) {
    return 0;
  }
  switch (figures::RecordKindOf(record.data())) {
    case FigureKind::Line:
      if (!ApplyDivision(DivideLine(record.data(), partCount_), record.data())) return 0;
      break;
    case FigureKind::Circle: {
      const std::vector<FDMPOINT> points =
          DivideArc(GetDocument()->FigureStore(), record.data(), partCount_);
      if (points.empty() || !ApplyDivision(points, record.data())) return 0;
      break;
    }
    case FigureKind::Polyline:
    case FigureKind::Bezier:
    case FigureKind::Fill:
      // Not built yet: waits for the division of these kinds.
      return 0;
    default:
      return 1;
  }
  BeforeSelectResults();
  for (int i = 0; i < newCount_; ++i) target->AddFigure(firstNew_ + i, kItemAtTail, 1);
  target->InvalidateRegions();
  return 1;
}

std::vector<std::vector<uint8_t>> CDivideFigureCommand::ArcPieces(
    const std::vector<FDMPOINT>& points, const uint8_t* arc) {
  const int start = shared::ReadU16LE(arc + figures::kArcStartAt);
  const int end = shared::ReadU16LE(arc + figures::kArcEndAt);
  const int rotation = shared::ReadI16LE(arc + kDividedArcRotationAt);
  const FDMPOINT centre = figures::ReadRecordPoint(arc + kDividedArcCentreAt);
  const int pieces = static_cast<int>(points.size()) - 1;
  // The angles of the division points on the arc's own scale, each past
  // the one before; the arc's ends are its own angles.
  std::vector<int> angles{start};
  for (int i = 1; i < pieces; ++i) {
    int angle = FdmVectorAngle(&centre, &points[static_cast<size_t>(i)]);
    if (rotation != 0) {
      angle = (angle - rotation) % shared::kFullTurn;
      if (angle < 0) angle += shared::kFullTurn;
      if (end - angle >= shared::kFullTurn) angle += shared::kFullTurn;
    }
    while (angle < start) angle += shared::kFullTurn;
    angle = std::max(angle, angles.back() + 1);
    angles.push_back(angle);
  }
  angles.push_back(end);
  std::vector<std::vector<uint8_t>> out;
  for (int i = 0; i < pieces; ++i) {
    int from = angles[static_cast<size_t>(i)];
    int to = angles[static_cast<size_t>(i) + 1];
    if (from >= shared::kFullTurn && to > shared::kFullTurn) {
      from -= shared::kFullTurn;
      to -= shared::kFullTurn;
    }
    // A piece starting within a degree of the arc's end keeps a degree.
    if (std::abs(end - from) < kDividedArcEndGap) from = to - kDividedArcEndGap;
    std::vector<uint8_t> piece = PieceOf(arc, i, pieces);
    shared::PutU16LE(piece.data() + figures::kArcStartAt, static_cast<uint16_t>(from));
    shared::PutU16LE(piece.data() + figures::kArcEndAt, static_cast<uint16_t>(to));
    out.push_back(std::move(piece));
  }
  return out;
}

bool CDivideFigureCommand::ApplyDivision(const std::vector<FDMPOINT>& points,
                                         const uint8_t* record) {
  const int pieces = static_cast<int>(points.size()) - 1;
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (document->GetFigureCount(page_) + pieces > kSplitFigureLimit) {
    ThrowDocumentError(kPageFullError);
  }
  if (figures::RecordKindOf(record) == FigureKind::Circle) {
    std::vector<std::vector<uint8_t>> arcs = ArcPieces(points, record);
    for (int i = 0; i < pieces; ++i) {
      if (!document->InsertFigureTo(&target->GetPageSet(), page_, figureIndex_ + i,
                                    arcs[static_cast<size_t>(i)].data())) {
        return false;
      }
    }
    return RemoveDivided(pieces);
  }
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  const bool userStyle = (style & figures::kStyleUserLine) != 0;
  const int bytes = kDividedLineBytes + (userStyle ? figures::kUserLineStyleBytes : 0);
  for (int i = 0; i < pieces; ++i) {
    std::vector<uint8_t> piece(record, record + figures::kAttributeHeadBytes);
    piece.resize(static_cast<size_t>(bytes), 0);
    if (userStyle) {
      std::copy(record + kDividedLineBytes,
                record + kDividedLineBytes + figures::kUserLineStyleBytes,
                piece.begin() + kDividedLineBytes);
    }
    const uint16_t kindWord = shared::ReadU16LE(piece.data() + figures::kKindWordAt);
    shared::PutU16LE(piece.data() + figures::kKindWordAt,
                     static_cast<uint16_t>(kindWord & ~kKindWordCleared));
    shared::PutU16LE(piece.data() + figures::kLengthAt, static_cast<uint16_t>(bytes));
    uint16_t pieceStyle = style;
    if (i != 0) pieceStyle &= ~kPieceStartStyle;
    if (i != pieces - 1) pieceStyle &= ~kPieceEndStyle;
    shared::PutU16LE(piece.data() + figures::kStyleAt, pieceStyle);
    figures::PutRecordPoint(piece.data() + figures::kLineFirstAt, points[i]);
    figures::PutRecordPoint(piece.data() + figures::kLineSecondAt, points[i + 1]);
    if (!document->InsertFigureTo(&target->GetPageSet(), page_, figureIndex_ + i, piece.data())) {
      return false;
    }
  }
  return RemoveDivided(pieces);
}

bool CDivideFigureCommand::RemoveDivided(int pieces) {
  CSelection* target = GetTarget();
  if (!GetDocument()->DeleteFigureFrom(&target->GetPageSet(), page_, figureIndex_ + pieces)) {
    ThrowDocumentError(edit_error::kCommandFailed);
  }
  // The selection's item now names the first piece; the others follow.
  firstNew_ = static_cast<int16_t>(figureIndex_ + 1);
  newCount_ = static_cast<int16_t>(pieces - 1);
  return true;
}
