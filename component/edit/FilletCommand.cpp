#include "edit/FilletCommand.h"

#include <cmath>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/CornerGeometry.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "interaction/Selection.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

using shared::FigureKind;

namespace fillet {
namespace {

// The corner angles a chamfer and a fillet accept (1/64 degree).
constexpr int kMinChamferAngle = 1920;
constexpr int kMaxChamferAngle = 9600;
constexpr int kMinFilletAngle = 1857;
constexpr int kMaxFilletAngle = 9663;
// Line decorations (word 6 bits 8-11) a new line does not take.
constexpr uint16_t kLineDecorationBits = 0x0F00;
constexpr int kLineRecordBytes = 32;

struct Line {
  std::vector<uint8_t> record;
  FDMPOINT ends[2]{};
  int moving = 0;  // the end that goes to the corner
  FDMPOINT Staying() const { return ends[1 - moving]; }
};

double Along(FDMPOINT from, FDMPOINT to, FDMPOINT p) {
  return (static_cast<double>(p.x) - from.x) * (static_cast<double>(to.x) - from.x) +
         (static_cast<double>(p.y) - from.y) * (static_cast<double>(to.y) - from.y);
}

// The end on the crossing's side of the pick moves to the corner; when
// neither end lies that way (the pick on an end pointing away), the end
// nearer the crossing.
bool ChooseMovingEnd(Line* line, FDMPOINT pick, FDMPOINT crossing) {
  const double toCrossing = Along(pick, crossing, crossing);
  if (toCrossing == 0) return false;
  int toward = -1;
  int count = 0;
  for (int e = 0; e < 2; ++e) {
    if (Along(pick, crossing, line->ends[e]) > 0) {
      toward = e;
      ++count;
    }
  }
  if (count == 1) {
    line->moving = toward;
    return true;
  }
  if (count == 2) return false;
  line->moving = FigureRecordTool::Distance(line->ends[0], crossing) <=
                         FigureRecordTool::Distance(line->ends[1], crossing)
                     ? 0
                     : 1;
  return true;
}

void MoveEnd(Line* line, FDMPOINT to) {
  line->ends[line->moving] = to;
  figures::PutRecordPoint(
      line->record.data() + figures::kLineFirstAt + figures::kRecordPointBytes * line->moving, to);
}

// The point distance from the crossing toward the staying end (truncated).
FDMPOINT PointAlongLine(FDMPOINT crossing, FDMPOINT staying, int32_t distance) {
  const double length = std::hypot(static_cast<double>(staying.x) - crossing.x,
                                   static_cast<double>(staying.y) - crossing.y);
  if (length == 0) return crossing;
  const double f = distance / length;
  return {static_cast<int32_t>(crossing.x + f * (static_cast<double>(staying.x) - crossing.x)),
          static_cast<int32_t>(crossing.y + f * (static_cast<double>(staying.y) - crossing.y))};
}

// What remains of a line from its seventh point next to the crossing to
// its staying end must take the distance.
void CheckLineRemainder(FDMPOINT crossing, FDMPOINT staying, double distance) {
  if (distance > corner::UsableSide(crossing, staying)) {
    ThrowDocumentError(corner::kSizeTooLargeError);
  }
}

std::vector<uint8_t> UserStyleOf(const std::vector<uint8_t>& line) {
  if (!(shared::ReadU16LE(line.data() + figures::kStyleAt) & figures::kStyleUserLine) ||
      line.size() < kLineRecordBytes + figures::kUserLineStyleBytes) {
    return {};
  }
  return {line.begin() + kLineRecordBytes,
          line.begin() + kLineRecordBytes + figures::kUserLineStyleBytes};
}

// The new line of a chamfer: the first line's head and line style, its
// decorations cleared.
std::vector<uint8_t> JoiningLine(const std::vector<uint8_t>& first, FDMPOINT a, FDMPOINT b) {
  std::vector<uint8_t> line(first.begin(), first.begin() + kLineRecordBytes);
  const std::vector<uint8_t> style = UserStyleOf(first);
  line.insert(line.end(), style.begin(), style.end());
  shared::PutU16LE(line.data() + figures::kStyleAt,
                   shared::ReadU16LE(line.data() + figures::kStyleAt) & ~kLineDecorationBits);
  shared::PutU16LE(line.data() + figures::kAttachedOffsetAt, 0);
  figures::PutRecordPoint(line.data() + figures::kLineFirstAt, a);
  figures::PutRecordPoint(line.data() + figures::kLineSecondAt, b);
  shared::PutU16LE(line.data() + figures::kLengthAt, static_cast<uint16_t>(line.size()));
  return line;
}

}  // namespace
}  // namespace fillet

void CFilletCommand::SetPicks(int32_t figure1, int32_t x1, int32_t y1, int32_t figure2, int32_t x2,
                              int32_t y2) {
  figure1_ = figure1;
  pick1_ = {x1, y1};
  figure2_ = figure2;
  pick2_ = {x2, y2};
}

int CFilletCommand::Execute(void*) {
  using fillet::Line;
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) return 0;
  page_ = static_cast<int16_t>(target->GetPage());
  const shared::PageSetRecord pageSet = target->GetPageSet();
  if (const CEditSetup* setup = document->GetEditSetup()) {
    mode_ = setup->m_filletMode;
    distance1_ = setup->m_filletLen1;
    distance2_ = setup->m_filletLen2;
    radius_ = setup->m_filletLen3;
  }
  Line lines[2];
  const int32_t numbers[2] = {figure1_, figure2_};
  int fullCircles = 0;
  bool arcs = false;
  for (int i = 0; i < 2; ++i) {
    std::vector<uint8_t>& r = lines[i].record;
    r.assign(CDravDoc::kFigureRecordBytes, 0);
    if (document->ReadFigureFrom(&pageSet, page_, numbers[i], r.data(), static_cast<int>(r.size()),
                                 FDM_PART_RECORD) != 1) {
      return 0;
    }
    r.resize(shared::ReadU16LE(r.data() + figures::kLengthAt));
    const FigureKind kind = figures::RecordKindOf(r.data());
    if (kind == FigureKind::Circle) {
      arcs = true;
      const uint16_t start = shared::ReadU16LE(r.data() + figures::kArcStartAt);
      const uint16_t end = shared::ReadU16LE(r.data() + figures::kArcEndAt);
      if (FigureRecordTool::AngleSpan(start, end) == 0) ++fullCircles;
    } else if (kind != FigureKind::Line) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
  }
  if (fullCircles == 2) ThrowDocumentError(edit_error::kCommandFailed);
  if (mode_ != kConnect && document->GetFigureCount(page_) + 1 > kMaxPageFigures) {
    ThrowDocumentError(kPageFullError);
  }
  // Not built yet: waits for the crossings of lines and arcs (see above).
  if (arcs) return 0;
  FDMPOINT picks[2] = {pick1_, pick2_};
  for (int i = 0; i < 2; ++i) {
    Line& line = lines[i];
    line.ends[0] = figures::ReadRecordPoint(line.record.data() + figures::kLineFirstAt);
    line.ends[1] = figures::ReadRecordPoint(line.record.data() + figures::kLineSecondAt);
    if (!FigureRecordTool::IsPointOnSegment(picks[i], line.ends[0], line.ends[1])) {
      picks[i] = FigureRecordTool::Distance(picks[i], line.ends[0]) <=
                         FigureRecordTool::Distance(picks[i], line.ends[1])
                     ? line.ends[0]
                     : line.ends[1];
    }
  }
  FDMPOINT crossing{};
  if (!FigureRecordTool::LineCrossing(lines[0].ends[0], lines[0].ends[1], lines[1].ends[0],
                                      lines[1].ends[1], &crossing)) {
    if (mode_ != kConnect ||
        !FigureRecordTool::JoinCollinear(lines[0].ends[0], lines[0].ends[1], lines[1].ends[0],
                                         lines[1].ends[1], &crossing)) {
      ThrowDocumentError(kNoCrossingError);
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (!fillet::ChooseMovingEnd(&lines[i], picks[i], crossing)) return 0;
  }
  std::vector<uint8_t> added;
  const corner::Corner c{crossing, lines[0].Staying(), lines[1].Staying()};
  const int angle = corner::CornerAngle(c);
  if (mode_ == kChamfer) {
    if (angle < fillet::kMinChamferAngle || angle > fillet::kMaxChamferAngle) {
      ThrowDocumentError(kAngleError);
    }
    fillet::CheckLineRemainder(crossing, c.side1, distance1_);
    fillet::CheckLineRemainder(crossing, c.side2, distance2_);
    const FDMPOINT a = fillet::PointAlongLine(crossing, c.side1, distance1_);
    const FDMPOINT b = fillet::PointAlongLine(crossing, c.side2, distance2_);
    fillet::MoveEnd(&lines[0], a);
    fillet::MoveEnd(&lines[1], b);
    added = fillet::JoiningLine(lines[0].record, a, b);
  } else if (mode_ == kFillet) {
    if (angle < fillet::kMinFilletAngle || angle > fillet::kMaxFilletAngle) {
      ThrowDocumentError(kAngleError);
    }
    const auto rounding = corner::RoundingPoints(c, radius_, false);
    if (!rounding) return 0;
    fillet::MoveEnd(&lines[0], rounding->tangent1);
    fillet::MoveEnd(&lines[1], rounding->tangent2);
    added =
        corner::MakeArc(lines[0].record.data(), fillet::UserStyleOf(lines[0].record), *rounding);
  } else {
    fillet::MoveEnd(&lines[0], crossing);
    fillet::MoveEnd(&lines[1], crossing);
  }
  for (int i = 0; i < 2; ++i) {
    if (!document->ReplaceFigureIn(&pageSet, page_, numbers[i], lines[i].record.data())) return 0;
  }
  if (!added.empty()) {
    CEditPane* pane = document->GetActiveViewPane();
    added[figures::kPlaneAt] = static_cast<uint8_t>(pane ? pane->GetInputPlaneNumber() : 1);
    if (!document->AppendFigureTo(&pageSet, page_, added.data())) return 0;
    target->AddFigure(document->GetFigureCount(page_) - 1, 0, 1);
  }
  target->InvalidateCaches();
  return 1;
}
