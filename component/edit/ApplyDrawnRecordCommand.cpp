#include "ApplyDrawnRecordCommand.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "EditDocument.h"
#include "FigureRecord.h"
#include "Selection.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr int kApplyShapeBitsMask = 0x0C00;  // polyline bits 10-11: 0 open
constexpr uint16_t kApplyJoinedStyleMask = 0x00FF;

using JoinPoints = std::vector<FDMPOINT>;

// The points of a line or an open polyline; empty for any other record.
JoinPoints ApplyJoinablePoints(const uint8_t* record) {
  uint16_t kindWord = shared::ReadU16LE(record + figures::kKindWordAt);
  auto point = [record](int at) {
    return FDMPOINT{shared::ReadI32LE(record + at), shared::ReadI32LE(record + at + 4)};
  };
  switch (shared::KindOfWord(kindWord)) {
    case shared::FigureKind::Line:
      return {point(figures::kPointXAt), point(figures::kPointXAt + 8)};
    case shared::FigureKind::Polyline: {
      if (shared::ReadU16LE(record + figures::kStyleAt) & kApplyShapeBitsMask) return {};
      int n = shared::ReadU16LE(record + figures::kCountAt);
      // A count that needs more bytes than the record's length gives
      // (a record read from a file) makes no joinable polyline.
      if (figures::kListPointsAt + 8 * n > shared::ReadU16LE(record + figures::kLengthAt))
        return {};
      JoinPoints points;
      for (int i = 0; i < n; ++i) points.push_back(point(figures::kListPointsAt + 8 * i));
      return points;
    }
    default:
      return {};
  }
}

bool ApplyEndsMeet(FDMPOINT a, FDMPOINT b, int32_t tolerance) {
  return std::abs(int64_t{a.x} - b.x) <= tolerance && std::abs(int64_t{a.y} - b.y) <= tolerance;
}

// The target's points followed by the drawn ones, oriented so that the
// meeting ends follow each other; the drawn meeting point is dropped (the
// target's end stays where it was). Empty when no ends meet.
JoinPoints ApplyJoinAtMeetingEnds(JoinPoints target, JoinPoints drawn, int32_t tolerance) {
  for (int flipTarget = 0; flipTarget < 2; ++flipTarget) {
    for (int flipDrawn = 0; flipDrawn < 2; ++flipDrawn) {
      JoinPoints t = target, d = drawn;
      if (flipTarget) std::reverse(t.begin(), t.end());
      if (flipDrawn) std::reverse(d.begin(), d.end());
      if (!ApplyEndsMeet(t.back(), d.front(), tolerance)) continue;
      t.insert(t.end(), d.begin() + 1, d.end());
      return t;
    }
  }
  return {};
}

// A polyline with the target's plane, flags, line attributes and user line
// style, and the joined points.
std::vector<uint8_t> ApplyJoinedPolyline(const uint8_t* target, const JoinPoints& points) {
  size_t size = figures::kListPointsAt + 8 * points.size();
  uint16_t style = shared::ReadU16LE(target + figures::kStyleAt) & kApplyJoinedStyleMask;
  bool userStyle = style & figures::kStyleUserLine;
  std::vector<uint8_t> out(size + (userStyle ? figures::kUserLineStyleBytes : 0));
  std::memcpy(out.data(), target, figures::kAttributeHeadBytes);
  uint16_t kindWord = shared::ReadU16LE(target + figures::kKindWordAt);
  shared::PutU16LE(out.data() + figures::kKindWordAt,
                   static_cast<uint16_t>((kindWord & ~shared::kFigureKindMask) |
                                         static_cast<uint16_t>(shared::FigureKind::Polyline)));
  shared::PutU16LE(out.data() + figures::kLengthAt, static_cast<uint16_t>(out.size()));
  shared::PutU16LE(out.data() + figures::kStyleAt, style);
  shared::PutU16LE(out.data() + figures::kAttachedOffsetAt, 0);
  shared::PutU16LE(out.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    shared::PutI32LE(out.data() + figures::kListPointsAt + 8 * i, points[i].x);
    shared::PutI32LE(out.data() + figures::kListPointsAt + 8 * i + 4, points[i].y);
  }
  if (userStyle) {
    std::memcpy(out.data() + size, target + figures::UserLineStyleOffset(target),
                figures::kUserLineStyleBytes);
  }
  return out;
}

}  // namespace

int CApplyDrawnRecordCommand::Execute(void* argument) {
  const auto* record = static_cast<const uint8_t*>(argument);
  CSelection* selection = GetTarget();
  SetResult(0);
  if (!record || !selection || !figures_) return 0;
  JoinPoints drawn = ApplyJoinablePoints(record);
  if (drawn.empty()) return 1;
  std::vector<uint8_t> buffer(shared::kMaxSimpleFigureBytes);
  for (CSelection::Position node = selection->Head(); node != selection->End();) {
    const int index = selection->NextFigureNumber(node);
    if (!figures_->ReadFigure(selection->GetPage(), index, buffer.data(),
                              static_cast<int>(buffer.size()), FDM_PART_WHOLE)) {
      continue;
    }
    JoinPoints target = ApplyJoinablePoints(buffer.data());
    if (target.empty()) continue;
    JoinPoints joined = ApplyJoinAtMeetingEnds(target, drawn, Tolerance());
    if (joined.empty() || joined.size() > size_t(figures::kMaxPolylinePoints)) continue;
    std::vector<uint8_t> result = ApplyJoinedPolyline(buffer.data(), joined);
    if (!figures_->DeleteFigure(selection->GetPage(), index)) return 0;
    if (!figures_->InsertFigure(selection->GetPage(), index, result.data())) return 0;
    // The joined figure took the target's number: the target keeps its
    // figures, so that the group's state after the change names every
    // figure it began with.
    selection->InvalidateCaches();
    SetResult(1);
    return 1;
  }
  return 1;
}
