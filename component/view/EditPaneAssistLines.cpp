// The document's assist lines in a pane: the group mask of the current
// page, the individual lines of one assist line inside a work area (drawn
// into the pane or converted into line figures with undo) and snapping to
// the crossings of the lines a page shows.
//
// Work areas and regions are page-relative (document coordinates + 16384);
// figures and points are in document coordinates. Angles count counter-
// clockwise on the screen: an X line of angle 30 rises to the right, a Y
// line of angle 90 is vertical.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "edit/AssistLineFigureUndo.h"
#include "shell/DocumentState.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "geometry/LineGeometry.h"
#include "view/PagePlaneSettings.h"
#include "shell/PasteFrameDrawing.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmView.h"
#include "shared/ByteOrder.h"

namespace {

using shared::ReadI16LE;
using shared::ReadI32LE;
using shared::ReadU16LE;
using shared::ReadU32LE;

// Page-relative coordinates are document coordinates shifted by this.
constexpr int32_t kPageShift = 16384;
// The shown part of a page reaches this far past the client area.
constexpr int32_t kVisibleMargin = 200;
constexpr int kSixtyFourthsPerDegree = 64;
constexpr int kDegreesPerTurn = 360;
constexpr int kVerticalDegrees = 90;
constexpr double kTrigOne = 16384.0;
// Crossings this far from the point or farther never count.
constexpr int kSnapDistanceLimit = 65535;
// The container is asked this after a conversion without an explicit area.
constexpr LONG kConvertedMessage = 0x2020DA1;
constexpr LONG kConvertedButtons = 1;

// Fields of the 112-byte assist-line record.
constexpr uint32_t kXLinesAt = 36;
constexpr uint32_t kYLinesAt = 38;
constexpr uint32_t kXColourAt = 40;
constexpr uint32_t kYColourAt = 44;
constexpr uint32_t kXStyleAt = 48;
constexpr uint32_t kYStyleAt = 50;
constexpr uint32_t kAngleXAt = 72;
constexpr uint32_t kAngleYAt = 74;
constexpr uint32_t kIntervalXAt = 76;
constexpr uint32_t kIntervalYAt = 80;
constexpr uint32_t kDivideXAt = 84;
constexpr uint32_t kDivideYAt = 88;
constexpr uint32_t kModeAt = 92;
constexpr uint16_t kDivideMode = 1;

// The generated line figure.
constexpr size_t kLineFigureBytes = 32;
constexpr uint8_t kDrawingPlane = 255;
constexpr uint16_t kLineKindWord = 0x6001;
constexpr uint16_t kLineStyleMask = 0x7F;
constexpr uint16_t kAssistLineWidth = 8;
constexpr uint32_t kFigureKindAt = 2;
constexpr uint32_t kFigureLengthAt = 4;
constexpr uint32_t kFigureStyleAt = 6;
constexpr uint32_t kFigureWidthAt = 8;
constexpr uint32_t kFigureColourAt = 10;
constexpr uint32_t kFigurePointsAt = 16;

// One family of parallel lines of an assist line.
struct LineFamily {
  bool present = false;
  int angle = 0;  // degrees
  uint32_t colour = 0;
  uint16_t style = 0;
  int32_t interval = 0;
  int32_t divisions = 0;
};

struct AssistLine {
  bool divide = false;
  bool regionValid = false;
  FDMRECT region{};
  bool xReversed = false;
  bool yReversed = false;
  LineFamily xLines;  // near-horizontal, spaced along y
  LineFamily yLines;  // near-vertical, spaced along x
};

AssistLine ParseAssistLine(const uint8_t* r) {
  using namespace assistline;
  AssistLine line;
  line.divide = ReadU16LE(r + kModeAt) == kDivideMode;
  line.regionValid = ReadU16LE(r + kRectFlagOffset) != 0;
  line.region = {ReadI32LE(r + kRectOffset), ReadI32LE(r + kRectOffset + 4),
                 ReadI32LE(r + kRectOffset + 8), ReadI32LE(r + kRectOffset + 12)};
  line.xReversed = ReadU16LE(r + kXReversedOffset) != 0;
  line.yReversed = ReadU16LE(r + kYReversedOffset) != 0;
  line.xLines = {ReadU16LE(r + kXLinesAt) != 0, ReadI16LE(r + kAngleXAt),
                 ReadU32LE(r + kXColourAt),     ReadU16LE(r + kXStyleAt),
                 ReadI32LE(r + kIntervalYAt),   ReadI32LE(r + kDivideYAt)};
  line.yLines = {ReadU16LE(r + kYLinesAt) != 0, ReadI16LE(r + kAngleYAt),
                 ReadU32LE(r + kYColourAt),     ReadU16LE(r + kYStyleAt),
                 ReadI32LE(r + kIntervalXAt),   ReadI32LE(r + kDivideXAt)};
  return line;
}

// Regions come from document files and may lie anywhere: the shift stops
// at the ends of the coordinate range.
FDMRECT Shifted(const FDMRECT& r, int32_t by) {
  auto shift = [by](int32_t v) { return geometry::SaturatedInt32(double{v} + by); };
  return {shift(r.left), shift(r.top), shift(r.right), shift(r.bottom)};
}

bool Contains(const FDMRECT& r, double x, double y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The figure store's fixed-point sine and cosine of a whole-degree angle.
struct Direction {
  double sin;
  double cos;
};

Direction DirectionOf(int degrees) {
  const int turned = ((degrees % kDegreesPerTurn) + kDegreesPerTurn) % kDegreesPerTurn;
  const int angle = turned * kSixtyFourthsPerDegree;
  return {FdmSin(angle) / kTrigOne, FdmCos(angle) / kTrigOne};
}

// L tan(angle): the offset along one axis that a run of L along the other
// makes at the angle.
double Offset(int degrees, double length) {
  const Direction d = DirectionOf(degrees);
  return length * d.sin / d.cos;
}

// The part of the line through start at angle that lies in clip: the start
// when inside, then the crossings with the top, bottom, left and right
// edges within their extent; the first point and the last that differs
// from it. Nothing for fewer than two distinct points.
std::optional<std::pair<POINT, POINT>> ClipLine(double startX, double startY, int degrees,
                                                const FDMRECT& clip) {
  const Direction d = DirectionOf(degrees);
  std::vector<POINT> points;
  auto add = [&](double x, double y) {
    points.push_back({static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))});
  };
  if (Contains(clip, startX, startY)) add(startX, startY);
  if (d.sin != 0) {
    for (int32_t edge : {clip.top, clip.bottom}) {
      const double x = startX + (startY - edge) * d.cos / d.sin;
      if (x >= clip.left && x <= clip.right) add(x, edge);
    }
  }
  if (d.cos != 0) {
    for (int32_t edge : {clip.left, clip.right}) {
      const double y = startY - (edge - startX) * d.sin / d.cos;
      if (y >= clip.top && y <= clip.bottom) add(edge, y);
    }
  }
  if (points.size() < 2) return std::nullopt;
  const POINT first = points.front();
  for (auto p = points.rbegin(); p != points.rend(); ++p) {
    if (p->x != first.x || p->y != first.y) return std::pair{first, *p};
  }
  return std::nullopt;
}

std::array<uint8_t, kLineFigureBytes> LineFigure(uint8_t plane, const LineFamily& family,
                                                 POINT from, POINT to) {
  std::array<uint8_t, kLineFigureBytes> r{};
  r[0] = plane;
  shared::PutU16LE(r.data() + kFigureKindAt, kLineKindWord);
  shared::PutU16LE(r.data() + kFigureLengthAt, kLineFigureBytes);
  shared::PutU16LE(r.data() + kFigureStyleAt, family.style & kLineStyleMask);
  shared::PutU16LE(r.data() + kFigureWidthAt, kAssistLineWidth);
  shared::PutU32LE(r.data() + kFigureColourAt, family.colour);
  const int32_t points[] = {from.x - kPageShift, from.y - kPageShift, to.x - kPageShift,
                            to.y - kPageShift};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + kFigurePointsAt + 4 * i, points[i]);
  return r;
}

// The steps k of a family's lines that can reach the area: reach before
// and after the origin line, widened by how far a slanted line travels
// across the area. An origin far outside the area (an area or region of
// any size may be given) would make most of those steps miss it; they are
// left out, since the lines that cross the area lie within its width and
// the slant of the origin line.
std::pair<int64_t, int64_t> StepRange(double before, double after, double slant, int64_t step) {
  if (step == 0) return {0, 0};
  const double first = std::max(-std::max(0.0, before), -before - slant);
  const double last = std::min(std::max(0.0, after), after + slant);
  if (first > last) return {1, 0};
  return {-static_cast<int64_t>(-first) / step, static_cast<int64_t>(last) / step};
}

// The line equations of one family around a point for snapping: up to two
// lines, the one at or before the point and the next one.
struct SnapEntry {
  std::vector<LineCoeffs> lines;
  FDMRECT reference{};
};

// The line of the family through (x, y): a x + b y + c = 0.
LineCoeffs FamilyLine(double x, double y, int degrees) {
  const Direction d = DirectionOf(degrees);
  return {d.sin, d.cos, -(d.sin * x + d.cos * y)};
}

void AddFamilyCandidates(const LineFamily& family, bool xFamily, bool divide, const FDMRECT& ref,
                         double originX, double originY, FDMPOINT point,
                         std::vector<LineCoeffs>* lines) {
  if (!family.present) return;
  const double extent = xFamily ? double{ref.bottom} - ref.top : double{ref.right} - ref.left;
  double baseX = originX, baseY = originY, step = 0;
  if (divide && family.divisions != 0) {
    baseX = ref.left;
    baseY = ref.top;
    step = extent / family.divisions;
  } else if (!divide) {
    step = family.interval;
  }
  const LineCoeffs base = FamilyLine(baseX, baseY, family.angle);
  const LineCoeffs next =
      FamilyLine(baseX + (xFamily ? 0 : step), baseY + (xFamily ? step : 0), family.angle);
  const double stepC = next.c - base.c;
  const double pointC = -(base.a * point.x + base.b * point.y);
  if (stepC == 0) {
    lines->push_back(base);
    return;
  }
  const double k = std::floor((pointC - base.c) / stepC);
  for (double at : {k, k + 1}) lines->push_back({base.a, base.b, base.c + at * stepC});
}

}  // namespace

// Group mask of the current page.

int CEditPane::SetAssistLineGroup(uint32_t mask) {
  PagePlaneSettings* page = document_ ? document_->GetPageObject(state_.currentPage) : nullptr;
  return page ? page->SetAssistLineGroupMask(mask) : 1;
}

uint32_t CEditPane::GetAssistLineGroup() const {
  const PagePlaneSettings* page =
      document_ ? document_->GetPageObject(state_.currentPage) : nullptr;
  return page ? page->assistLineMask : 0;
}

int CEditPane::AddAssistLineGroup(int index) {
  PagePlaneSettings* page = document_ ? document_->GetPageObject(state_.currentPage) : nullptr;
  return page ? page->AddAssistLineGroup(index, 1) : 1;
}

int CEditPane::RemoveAssistLineGroup(int index) {
  PagePlaneSettings* page = document_ ? document_->GetPageObject(state_.currentPage) : nullptr;
  return page ? page->RemoveAssistLineGroup(index) : 1;
}

// Generating the lines.

namespace {

// One generation: the record, the reference rectangle the lines start
// from, the work area they are clipped to and what becomes of each line.
class AssistLineGenerator {
 public:
  using LineSink = std::function<bool(const std::array<uint8_t, kLineFigureBytes>&)>;

  AssistLineGenerator(const AssistLine& line, const FDMRECT& reference, const FDMRECT& clip,
                      uint8_t plane, LineSink sink)
      : line_(line), reference_(reference), clip_(clip), plane_(plane), sink_(std::move(sink)) {}

  bool Run() {
    const int64_t width = int64_t{reference_.right} - reference_.left;
    const int64_t height = int64_t{reference_.bottom} - reference_.top;
    if (width <= 0 || height <= 0) return true;
    originX_ = line_.xReversed ? reference_.right : reference_.left;
    originY_ = line_.yReversed ? reference_.bottom : reference_.top;
    const int64_t dx = Step(line_.yLines, width);
    const int64_t dy = Step(line_.xLines, height);
    return YLines(dx) && XLines(dy);
  }

 private:
  int64_t Step(const LineFamily& family, int64_t extent) const {
    if (line_.divide) return family.divisions != 0 ? std::llabs(extent / family.divisions) : 0;
    return std::llabs(static_cast<int64_t>(family.interval));
  }

  bool YLines(int64_t dx) {
    const LineFamily& f = line_.yLines;
    if (!f.present || DirectionOf(f.angle).sin == 0) return true;
    const bool upright = f.angle == kVerticalDegrees;
    const double x0 =
        upright ? originX_ : originX_ + Offset(kVerticalDegrees - f.angle, originY_ - clip_.top);
    const double slant =
        upright ? 0 : std::fabs(Offset(kVerticalDegrees - f.angle, clip_.bottom - clip_.top));
    double before = x0 - clip_.left, after = clip_.right - x0;
    (f.angle > kVerticalDegrees ? before : after) += slant;
    const auto [first, last] = StepRange(before, after, slant, dx);
    for (int64_t k = first; k <= last; ++k) {
      if (!Emit(f, x0 + static_cast<double>(k * dx), clip_.top)) return false;
    }
    return true;
  }

  bool XLines(int64_t dy) {
    const LineFamily& f = line_.xLines;
    if (!f.present || DirectionOf(f.angle).cos == 0) return true;
    const double y0 = f.angle == 0 ? originY_ : originY_ + Offset(f.angle, originX_ - clip_.left);
    const double slant = f.angle == 0 ? 0 : std::fabs(Offset(f.angle, clip_.right - clip_.left));
    double before = y0 - clip_.top, after = clip_.bottom - y0;
    (f.angle < 0 ? before : after) += slant;
    const auto [first, last] = StepRange(before, after, slant, dy);
    for (int64_t k = first; k <= last; ++k) {
      if (!Emit(f, clip_.left, y0 + static_cast<double>(k * dy))) return false;
    }
    return true;
  }

  bool Emit(const LineFamily& family, double x, double y) {
    const auto segment = ClipLine(x, y, family.angle, clip_);
    if (!segment) return true;
    return sink_(LineFigure(plane_, family, segment->first, segment->second));
  }

  const AssistLine& line_;
  FDMRECT reference_;
  FDMRECT clip_;
  uint8_t plane_;
  LineSink sink_;
  double originX_ = 0;
  double originY_ = 0;
};

}  // namespace

bool CEditPane::MakeAssistLineFigure(int index, int mode, int page, int plane, int keep,
                                     const FDMRECT* area) {
  if (!document_ || index < 0) return false;
  if (mode != kAssistLinesDraw && mode != kAssistLinesConvert) return false;
  uint8_t record[assistline::kRecordBytes];
  if (!document_->ReadAssistLine(record, static_cast<uint32_t>(index))) return false;
  const AssistLine line = ParseAssistLine(record);
  const FDMRECT pageArea = Shifted(GetPageArea(), kPageShift);
  const bool converting = mode == kAssistLinesConvert;

  // Drawing stays within what the pane shows; a conversion covers the page
  // (limiting it to the shown part would lose the lines off screen, and
  // with keep 0 the assist line itself).
  FDMRECT bounds = pageArea;
  if (!converting) {
    RECT client = ClientRect();
    ClientRectToDoc(&client);
    const FDMRECT shown{client.left - kVisibleMargin, client.top - kVisibleMargin,
                        client.right + kVisibleMargin, client.bottom + kVisibleMargin};
    bounds = Shifted(shown, kPageShift);
    if (!IntersectRects(&bounds, pageArea)) return false;
  }

  FDMRECT reference{0, 0, document_->GetPageWidth(), document_->GetPageHeight()};
  FDMRECT work = bounds;
  bool nothingToDo = false;
  if (area) {
    reference = work = *area;
  } else if (line.regionValid) {
    reference = line.region;
    FDMRECT onPage = line.region;
    nothingToDo = !IntersectRects(&onPage, pageArea);
    work = line.region;
    nothingToDo = nothingToDo || !IntersectRects(&work, bounds);
  }
  FDMRECT clip = work;
  nothingToDo = nothingToDo || !IntersectRects(&clip, pageArea);

  const uint8_t recordPlane = converting ? static_cast<uint8_t>(plane) : kDrawingPlane;
  AssistLineGenerator::LineSink sink;
  if (converting) {
    sink = [&](const std::array<uint8_t, kLineFigureBytes>& figure) {
      std::array<uint8_t, kLineFigureBytes> appended = figure;
      return document_->AppendFigure(page, appended.data()) != 0;
    };
  } else {
    sink = [&](const std::array<uint8_t, kLineFigureBytes>& figure) {
      if (!HasStoreView()) return false;
      const int kept = AttachStoreDC();
      InstallDrawCallback(Store(), document_);
      const int drawn = FdmDrawFigureInView(Store(), storeView_, figure.data());
      DetachStoreDC(kept);
      return drawn != 0;
    };
  }
  auto generate = [&] {
    if (nothingToDo) return true;
    return AssistLineGenerator(line, reference, clip, recordPlane, sink).Run();
  };
  auto finish = [&](bool generated) {
    if (!generated || keep != 0) return generated;
    return document_->DeleteAssistLine(static_cast<uint32_t>(index)) != 0;
  };
  if (!converting) return finish(generate());

  CUndoManager* undo = document_->GetUndoManager();
  if (undo) {
    const bool nested = undo->GetNesting() != 0;
    if (!undo->AddRecord(std::make_unique<CAssistLineFigureUndo>(static_cast<int16_t>(page))) &&
        !nested) {
      undo->AbortGroup();
      return false;
    }
  }
  bool result = false;
  try {
    result = finish(generate());
  } catch (...) {
    if (undo) undo->AbortGroup();
    throw;
  }
  if (undo) result ? undo->EndGroup() : undo->AbortGroup();
  if (result && !area) document_->FireInquire(kConvertedMessage, kConvertedButtons, 0);
  return result;
}

int CEditPane::DrawAssistLines() {
  const PagePlaneSettings* page =
      document_ ? document_->GetPageObject(state_.currentPage) : nullptr;
  if (!page) return 1;
  const uint32_t count = document_->GetAssistLineCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (!page->IsAssistLineShown(i)) continue;
    if (!MakeAssistLineFigure(static_cast<int>(i), kAssistLinesDraw, state_.currentPage,
                              kDrawingPlane, 1, nullptr)) {
      return 0;
    }
  }
  return 1;
}

// Snapping to crossings.

bool CEditPane::SnapToAssistLineCrossing(FDMPOINT* result, FDMPOINT point) {
  *result = point;
  if (!document_ || state_.assistLines == 0) return false;
  const PagePlaneSettings* page = document_->GetPageObject(state_.currentPage);
  if (!page) return false;
  const FDMRECT pageArea = GetPageArea();
  std::vector<SnapEntry> entries;
  const uint32_t count = document_->GetAssistLineCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (!page->IsAssistLineShown(i)) continue;
    uint8_t record[assistline::kRecordBytes];
    if (!document_->ReadAssistLine(record, i)) continue;
    const AssistLine line = ParseAssistLine(record);
    SnapEntry entry;
    entry.reference = line.regionValid ? Shifted(line.region, -kPageShift) : pageArea;
    const FDMRECT& ref = entry.reference;
    if (!Contains(ref, point.x, point.y)) continue;
    const double originX = line.xReversed ? ref.right : ref.left;
    const double originY = line.yReversed ? ref.bottom : ref.top;
    AddFamilyCandidates(line.xLines, true, line.divide, ref, originX, originY, point, &entry.lines);
    AddFamilyCandidates(line.yLines, false, line.divide, ref, originX, originY, point,
                        &entry.lines);
    entries.push_back(std::move(entry));
  }
  int64_t best = kSnapDistanceLimit;
  bool found = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    for (size_t j = i; j < entries.size(); ++j) {
      for (const LineCoeffs& first : entries[i].lines) {
        for (const LineCoeffs& second : entries[j].lines) {
          IntersectionResult crossing{};
          if (!SolveLineIntersection(first, second, &crossing)) continue;
          const FDMPOINT at{crossing.x, crossing.y};
          if (!Contains(entries[i].reference, at.x, at.y) ||
              !Contains(entries[j].reference, at.x, at.y)) {
            continue;
          }
          const int64_t distance =
              FdmVectorLength(static_cast<int>(std::llabs(int64_t{at.x} - point.x)),
                              static_cast<int>(std::llabs(int64_t{at.y} - point.y)));
          if (distance >= best) continue;
          best = distance;
          *result = {at.x, at.y};
          found = true;
        }
      }
    }
  }
  return found;
}
