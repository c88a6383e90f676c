// The open frame's characters turned into outline figures: each glyph's
// closed cubic contours from the text library become Bezier curves joined
// into one fill, placed exactly where the pane draws the character (the
// same cell centre, baseline, scales, slant and turn) and turned with the
// frame's rotation about the frame's centre.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwtex/TexFont.h"
#include "bwtex/TexGlyphOutline.h"
#include "figures/BezierFigure.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "text/TextFrameEditor.h"

using namespace textlayout;
using namespace textstore;

namespace {

constexpr double kTenthsPerRadian = 1800 / 3.14159265358979323846;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
// Outlines are fetched at this em and scaled to the character's size, so
// that small characters keep the precision of their curves.
constexpr int kOutlineEm = 4096;
// The line style the outline curves carry.
constexpr uint16_t kOutlineLineStyle = 8;
constexpr char16_t kIdeographicSpace = 0x3000;
// A Bezier record holds at most this many anchors.
constexpr size_t kMaxContourAnchors = CBezierFigure::kMaxAnchors;

// Where the pane puts a glyph point (em units, y up from the baseline
// origin) of one character: scaled to the character's size, moved so that
// the glyph stands centred across its cell on the baseline, slanted,
// turned, and moved to the cell centre; then turned with the frame.
struct Placement {
  double sizeX, sizeY;
  double originX, baseline;  // relative to the cell centre, y down
  double shear;
  double cosTurn, sinTurn;
  double centreX, centreY;
  double frameCos, frameSin, frameX, frameY;

  FDMPOINT Place(const TexOutlinePoint& p) const {
    double x = originX + p.x * sizeX / kOutlineEm;
    const double y = baseline - p.y * sizeY / kOutlineEm;
    x -= shear * y;
    const double tx = centreX + x * cosTurn - y * sinTurn;
    const double ty = centreY + x * sinTurn + y * cosTurn;
    const double dx = tx - frameX;
    const double dy = ty - frameY;
    return {static_cast<int32_t>(std::lround(frameX + dx * frameCos - dy * frameSin)),
            static_cast<int32_t>(std::lround(frameY + dx * frameSin + dy * frameCos))};
  }
};

// A closed Bezier record of a contour's points (first point, then two
// control points and an end per segment): the anchors, then each
// segment's handles as offsets from their own anchors.
std::vector<uint8_t> ContourRecord(const std::vector<FDMPOINT>& points, uint32_t colour) {
  const size_t segments = (points.size() - 1) / 3;
  const size_t anchors = segments + 1;
  std::vector<uint8_t> record(24 * anchors + 2, 0);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Bezier), record.data());
  shared::PutU16LE(record.data() + figures::kStyleAt,
                   figures::kBezierNewStyle | figures::kBezierClosed | kOutlineLineStyle);
  shared::PutU32LE(record.data() + figures::kColourAt, colour);
  shared::PutU16LE(record.data() + figures::kLengthAt, static_cast<uint16_t>(record.size()));
  shared::PutU16LE(record.data() + figures::kCountAt, static_cast<uint16_t>(anchors));
  uint8_t* at = record.data() + figures::kListPointsAt;
  for (size_t a = 0; a < anchors; ++a, at += figures::kRecordPointBytes) {
    figures::PutRecordPoint(at, points[3 * a]);
  }
  for (size_t s = 0; s < segments; ++s) {
    const FDMPOINT from = points[3 * s];
    const FDMPOINT to = points[3 * s + 3];
    figures::PutRecordPoint(at, {points[3 * s + 1].x - from.x, points[3 * s + 1].y - from.y});
    at += figures::kRecordPointBytes;
    figures::PutRecordPoint(at, {points[3 * s + 2].x - to.x, points[3 * s + 2].y - to.y});
    at += figures::kRecordPointBytes;
  }
  return record;
}

}  // namespace

int CTextFrameEditor::CharacterToOutlines(int line, int index, int32_t cellX, int16_t advance,
                                          bool stacked) {
  const FDMPOINT cell = CellCentre(line, index, cellX, advance, stacked);
  const int size = LoadedCharSize();
  const GciTextOutput output = CharacterOutput(index, size, 0xFFFFFF);
  uint8_t description[kFontDescriptionBytes];
  FontDescriptionOf(ResolveFontId(shared::ReadI16LE(currentFont_.data())), description);
  const char16_t code = GetChar(index);
  std::vector<TexContour> contours;
  TexGlyphMetrics metrics;
  if (!TexGetGlyphOutline(description, code, kOutlineEm, &contours, &metrics)) return 0;
  if (contours.empty()) return 1;

  Placement place{};
  place.sizeX = static_cast<double>(size) * output.scaleX / GCI_TEXT_SCALE_ONE;
  place.sizeY = static_cast<double>(size) * output.scaleY / GCI_TEXT_SCALE_ONE;
  place.originX = -metrics.advance * place.sizeX / kOutlineEm / 2;
  const double extent = metrics.ascent + metrics.descent;
  place.baseline =
      extent > 0 ? place.sizeY / 2 - place.sizeY * metrics.descent / extent : place.sizeY / 2;
  place.shear = std::tan(output.slant / kTenthsPerRadian);
  place.cosTurn = std::cos(output.rotation / kTenthsPerRadian);
  place.sinTurn = std::sin(output.rotation / kTenthsPerRadian);
  place.centreX = cell.x;
  place.centreY = cell.y;
  const FDMRECT frame = OpenFrameRect();
  place.frameCos = std::cos(savedRotation_ * kRadiansPerDegree);
  place.frameSin = std::sin(savedRotation_ * kRadiansPerDegree);
  place.frameX = (static_cast<double>(frame.left) + frame.right) / 2;
  place.frameY = (static_cast<double>(frame.top) + frame.bottom) / 2;

  const uint32_t colour = shared::ReadU32LE(CurrentAttributes() + kAttrColourAt);
  shared::PageSetRecord* pageSet = document_->EditablePageSet();
  CFillFigure fill;
  for (const TexContour& contour : contours) {
    const size_t anchors = (contour.size() - 1) / 3 + 1;
    if (anchors > kMaxContourAnchors) return 0;
    std::vector<FDMPOINT> points;
    points.reserve(contour.size());
    for (const TexOutlinePoint& p : contour) points.push_back(place.Place(p));
    std::vector<uint8_t> curve = ContourRecord(points, colour);
    if (!fill.AddOutline(curve.data()) &&
        !document_->AppendFigureTo(pageSet, recordPage_, curve.data())) {
      return 0;
    }
  }
  if (fill.GetOutlineCount() == 0) return 1;
  uint8_t* record = fill.GetRecord();
  shared::PutU32LE(record + figures::kFillColourAt, colour);
  // The fill was built without a store, which keeps its bounding box.
  if (!FdmRefreshFigure(document_->FigureStore(), record, 0)) return 0;
  return document_->AppendFigureTo(pageSet, recordPage_, record) ? 1 : 0;
}

int CTextFrameEditor::ConvertRangeToOutlines(const TextRange& range) {
  for (int line = range.startLine; line <= range.endLine && line <= LineCount(); ++line) {
    const TextLineRecord rec = lines_[line];
    LoadLineSlots(line);
    const int count = std::clamp(slotCount_, 0, kSlotCount);
    int32_t x = LineOrigin(line);
    for (int k = 0; k < count; ++k) {
      const LineSlot s = slots_[k];
      const int index = rec.start + k;
      const int32_t cellX = x;
      x += s.advance + s.spacing;
      if (index < range.start || index >= range.end) continue;
      const char16_t code = static_cast<char16_t>(s.code);
      if ((s.flags & kSlotStacked) && IsAfterGroupHeader(index)) {
        // A superscript group's parts, as the pane draws them.
        if (!StackedPartsToOutlines(line, index, cellX)) return 0;
        continue;
      }
      if (code <= kSpace || code == kIdeographicSpace ||
          (s.flags & (kSlotControl | kSlotStacked))) {
        continue;
      }
      if (!CharacterToOutlines(line, index, cellX, s.advance)) return 0;
    }
  }
  return 1;
}

int CTextFrameEditor::StackedPartsToOutlines(int line, int first, int32_t x) {
  StackedGroup group;
  if (!ReadStackedGroup(first - kStackedHeaderUnits, &group)) return 1;
  for (const StackedPart& part : group.parts) {
    if (part.kind == 0 || part.from >= part.to) continue;
    int index = part.from;
    int result = 1;
    LayoutDetachedRun(x, part.from, part.to, [&](const LineSlot& s, int at) {
      const int i = index++;
      const char16_t code = static_cast<char16_t>(s.code);
      if (result == 0 || code <= kSpace || code == kIdeographicSpace) return;
      result = CharacterToOutlines(line, i, at, s.advance, true);
    });
    if (result == 0) return 0;
  }
  return 1;
}

int CTextFrameEditor::ConvertFrameToOutlines() {
  if (!IsOpen()) return 0;
  // The text runs from position 1 to N; positions 0 and N + 1 are the
  // paragraph ends that enclose it.
  return ConvertRangeToOutlines({1, 1, LineCount(), CharCount() + 1});
}
