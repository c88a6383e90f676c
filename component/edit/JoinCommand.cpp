#include "JoinCommand.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "CompositeFigure.h"
#include "FigureAttributes.h"
#include "FigureClasses.h"
#include "FigureObjectFactory.h"
#include "FigureRecord.h"
#include "FigureRecordTool.h"
#include "RecordCopyTool.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::FigureKind;

namespace {

constexpr int16_t kDefaultArea = 4;
constexpr int16_t kDefaultPrecision = 4;
constexpr int16_t kDefaultSmoothing = 0;
constexpr int16_t kDefaultLength = 4;
constexpr uint32_t kCurveBytes = kSimpleRecordCapacity;

bool WithinTolerance(int32_t a, int32_t b, int32_t tolerance) {
  return std::abs(int64_t{a} - b) <= tolerance;
}

// Joined figures keep the chain's first kind, raised: a line joined to
// anything becomes a polyline, and an arc, a free curve or a Bezier curve
// makes the chain a Bezier curve.
int16_t ChainKind(int16_t first, const std::vector<int16_t>& kinds) {
  auto is = [](int16_t kind, FigureKind k) { return kind == static_cast<int16_t>(k); };
  if (kinds.size() < 2) return first;
  const bool curved = std::any_of(kinds.begin(), kinds.end(), [&](int16_t kind) {
    return is(kind, FigureKind::Circle) || is(kind, FigureKind::FreeCurve) ||
           is(kind, FigureKind::Bezier);
  });
  if (curved) return static_cast<int16_t>(FigureKind::Bezier);
  return is(first, FigureKind::Line) ? static_cast<int16_t>(FigureKind::Polyline) : first;
}

}  // namespace

CJoinCommand::CJoinCommand(IFigureDocument* document) : document_(document) {}
CJoinCommand::~CJoinCommand() = default;

int CJoinCommand::JoinComposite(CCompositeFigure* composite, int16_t area, int16_t precision,
                                int16_t smoothing, int16_t length) {
  if (!composite || !document_) return 0;
  settings_ = {0, static_cast<uint16_t>(area), static_cast<uint16_t>(precision),
               static_cast<uint16_t>(smoothing), static_cast<uint16_t>(length)};
  composite_ = composite;
  const int result = Join();
  composite_ = nullptr;
  return result;
}

int CJoinCommand::JoinCompositeDefault(CCompositeFigure* composite) {
  return JoinComposite(composite, kDefaultArea, kDefaultPrecision, kDefaultSmoothing,
                       kDefaultLength);
}

int CJoinCommand::Join() {
  conversionError_ = 0;
  CollectEndPoints();
  bool done = true;
  if (!endPoints_.empty()) {
    BuildChains();
    done = FilterChains() && (chains_.empty() || ReplaceChains());
  }
  endPoints_.clear();
  chains_.clear();
  newFigures_.clear();
  return done ? 1 : 0;
}

void CJoinCommand::CollectEndPoints() {
  const int16_t count = composite_->ChildCount();
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t* child = composite_->GetChild(i);
    const int16_t kind = static_cast<int16_t>(figures::RecordKindOf(child));
    if (!figures::HasOwnLine(kind)) continue;
    std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document_, child);
    FDMPOINT first{}, last{};
    const int ends = figure ? figure->GetEndPoints(&first, &last) : 0;
    if (ends == 1) {
      AddEndPoint({i, kind, 0, 1, first.x, first.y});
    } else if (ends == 2) {
      const bool firstIsStart = first.x < last.x || (first.x == last.x && first.y <= last.y);
      const JoinEndPoint atFirst{i, kind, 0, 0, first.x, first.y};
      const JoinEndPoint atLast{i, kind, 1, 0, last.x, last.y};
      AddEndPoint(firstIsStart ? atFirst : atLast);
      AddEndPoint(firstIsStart ? atLast : atFirst);
    }
  }
}

void CJoinCommand::AddEndPoint(JoinEndPoint point) {
  const int32_t tolerance = settings_.area * kAreaStep + kLinkSlack;
  if (!point.closed) {
    for (JoinEndPoint& other : endPoints_) {
      if (other.closed || other.linkedFigure >= 0 ||
          !WithinTolerance(other.x, point.x, tolerance) ||
          !WithinTolerance(other.y, point.y, tolerance)) {
        continue;
      }
      // A figure whose ends meet each other is not joined to itself.
      if (other.figure == point.figure) break;
      other.linkedFigure = point.figure;
      other.linkedEnd = point.end;
      point.linkedFigure = other.figure;
      point.linkedEnd = other.end;
      break;
    }
  }
  endPoints_.push_back(point);
}

const JoinEndPoint* CJoinCommand::FindEndPoint(int16_t figure, int16_t end) const {
  const auto found = std::find_if(endPoints_.begin(), endPoints_.end(), [&](const JoinEndPoint& p) {
    return p.figure == figure && p.end == end;
  });
  return found == endPoints_.end() ? nullptr : &*found;
}

void CJoinCommand::BuildChains() {
  std::vector<bool> visited(composite_->ChildCount(), false);
  for (const JoinEndPoint& point : endPoints_) {
    if (!visited[point.figure] && point.linkedFigure < 0) FollowChain(point, &visited);
  }
  // What is left are loops: every end point linked.
  for (const JoinEndPoint& point : endPoints_) {
    if (!visited[point.figure]) FollowChain(point, &visited);
  }
}

void CJoinCommand::FollowChain(const JoinEndPoint& start, std::vector<bool>* visited) {
  JoinChain chain;
  std::vector<int16_t> kinds;
  int16_t figure = start.figure;
  int16_t end = start.end;
  for (;;) {
    const JoinEndPoint* entry = FindEndPoint(figure, end);
    chain.members.push_back({figure, end == 1});
    kinds.push_back(entry->kind);
    (*visited)[figure] = true;
    if (entry->closed) break;
    const JoinEndPoint* exit = FindEndPoint(figure, static_cast<int16_t>(1 - end));
    if (!exit || exit->linkedFigure < 0 || exit->linkedFigure == start.figure ||
        (*visited)[exit->linkedFigure]) {
      break;
    }
    figure = exit->linkedFigure;
    end = exit->linkedEnd;
  }
  chain.resultKind = ChainKind(kinds.front(), kinds);
  chains_.push_back(std::move(chain));
}

bool CJoinCommand::FilterChains() {
  std::erase_if(chains_, [](const JoinChain& chain) { return chain.members.size() < 2; });
  return std::all_of(chains_.begin(), chains_.end(),
                     [this](const JoinChain& chain) { return BuildChainFigure(chain); });
}

bool CJoinCommand::ConvertMember(const uint8_t* record, int16_t kind, uint8_t* out) {
  if (static_cast<int16_t>(figures::RecordKindOf(record)) == kind) {
    const uint32_t size = figures::RecordByteSize(document_->FigureStore(), record);
    if (size == 0 || size > kCurveBytes) return false;
    std::copy_n(record, size, out);
    return true;
  }
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document_, record);
  if (!figure) return false;
  int error = 0;
  const bool converted = kind == static_cast<int16_t>(FigureKind::Bezier)
                             ? figure->ToBezierInto(out, &error)
                             : figure->ToPolylineInto(out, &error);
  if (!converted) conversionError_ = error;
  return converted;
}

bool CJoinCommand::BuildChainFigure(const JoinChain& chain) {
  const FigureRecordTool tool(document_->FigureStore());
  std::vector<uint8_t> result(kCurveBytes);
  std::vector<uint8_t> member(kCurveBytes);
  std::vector<uint8_t> joined(kCurveBytes);
  for (size_t k = 0; k < chain.members.size(); ++k) {
    const JoinChain::Member& m = chain.members[k];
    uint8_t* target = k == 0 ? result.data() : member.data();
    if (!ConvertMember(composite_->GetChild(m.figure), chain.resultKind, target)) return false;
    if (m.reversed && !RecordCopyTool::Reverse(target)) return false;
    if (k == 0) continue;
    if (!tool.JoinRecords(result.data(), member.data(), joined.data())) return false;
    std::swap(result, joined);
  }
  const int32_t tolerance = settings_.area * kAreaStep + kCloseSlack;
  if (!tool.CloseIfNear(result.data(), tolerance, joined.data())) return false;
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(document_, joined.data());
  if (!figure) return false;
  newFigures_.push_back(std::move(figure));
  return true;
}

bool CJoinCommand::ReplaceChains() {
  uint8_t* record = composite_->GetRecord();
  const std::vector<uint8_t> before(record,
                                    record + shared::ReadU16LE(record + figures::kLengthAt));
  auto refuse = [&] {
    std::copy(before.begin(), before.end(), record);
    return false;
  };
  std::vector<int16_t> others;
  for (size_t k = 0; k < chains_.size(); ++k) {
    const int16_t first = chains_[k].members.front().figure;
    if (!composite_->RemoveChild(first) ||
        !composite_->InsertChild(first, newFigures_[k]->GetRecord(), 0)) {
      return refuse();
    }
    for (size_t i = 1; i < chains_[k].members.size(); ++i) {
      others.push_back(chains_[k].members[i].figure);
    }
  }
  std::sort(others.begin(), others.end(), std::greater<>());
  for (int16_t index : others) {
    if (!composite_->RemoveChild(index)) return refuse();
  }
  return true;
}
