/*
 * Turns a text frame record into drawing calls. DrawTextFrame reads the record, has PlaceFrame
 * work out the frame's rectangle in layout space and its map to the device, paints the ground,
 * then hands the laid-out lines to TextFrameDrawer under the frame's clip. Boxes, lines and
 * characters are reckoned in layout space, where text runs along x and lines follow one another
 * along y; toDevice carries their points to the device. Characters also need the turn and scale as
 * plain numbers, since the graphics library is given a centre and an output setting, not mapped
 * corners.
 */
#include "FdmTextDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "FdmPatterns.h"
#include "FdmTextData.h"
#include "FdmTextLayout.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmTextDecorations.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciText.h"
#include "bwtex/TexFont.h"

namespace fdm {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr int kTenthsPerDegree = 10;
constexpr int kTenthsPerRotationStep = 50;  // character rotations are in 5-degree steps
constexpr int kFullTurnTenths = 3600;
constexpr double kTenthsPerRadian = 1800 / kPi;
// The unit FdmSin and FdmCos are called with here: a quarter turn is 90 x 64 = 5760.
constexpr int kStoreUnitsPerDegree = 64;

// Writing directions and the turns they give the characters.
enum Direction {
  kVertical = 0,
  kHorizontal = 1,
  kOneLine = 2,
  kUpsideDown = 3,
  kTurnedRight = 4,
  kTurnedLeft = 5,
  kTurnedRightToo = 6
};
// Turns the characters only, not their lines. kVertical and kTurnedRightToo run their lines down
// the page through DirectionMap but answer 0 here, so their characters stay upright in the frame;
// kTurnedRight shares its map with kTurnedRightToo and turns the characters as well. A new
// direction has to be considered in both functions.
int DirectionTurn(int direction) {
  switch (direction) {
    case kUpsideDown:
      return 1800;
    case kTurnedRight:
      return 900;
    case kTurnedLeft:
      return 2700;
    default:
      return 0;
  }
}

// Character transforms: slants (v x 5 - 35) x 10 tenths of a degree for
// italic values v from 1; open faces and weights as outline and emboldening
// widths.
constexpr int kSlantStep = 5;
constexpr int kSlantOffset = 35;
constexpr int kBoldOutline = 6;
constexpr int kOpenOutline = 4;
constexpr int kOutlineFactor = 10;
constexpr int kBoldOutlineLess = 45;
constexpr int kOpenBoldEmbolden = 15;
constexpr int kBoldEmbolden = 6;
constexpr int kBoldEmboldenNum = 5;
constexpr int kBoldEmboldenDen = 2;

// Decorations: lines h/32 off the box, boxes grown by h/12.
constexpr double kLineOffsetDivisor = 32;
constexpr double kBoxGrowthDivisor = 12;
constexpr int kReverseValue = 1;
constexpr int kWholeRule = 100;  // per cent of the column height
constexpr double kMostWaveSteps = 4096;
// The stock patterns the shadings 1 to 7 are drawn with: diagonal cross,
// cross, heavy diagonal cross, backward and forward diagonals, heavy forward
// diagonals, heavy cross.
constexpr int kShadingPatterns[8] = {0, 30, 27, 32, 24, 21, 23, 29};

enum class LineForm { kSolid, kDotted, kDashed, kDashDotDot, kDouble, kWave };
// Picks the stroke pattern only; the width comes from FdmDecorationPenUnits. A style not listed is
// drawn solid.
LineForm FormOf(int style) {
  switch (style) {
    case 4:
    case 5:
    case 6:
    case 15:
      return LineForm::kDotted;
    case 7:
      return LineForm::kDouble;
    case 8:
    case 9:
      return LineForm::kDashed;
    case 10:
    case 11:
      return LineForm::kDashDotDot;
    case 12:
    case 13:
    case 14:
      return LineForm::kWave;
    default:
      return LineForm::kSolid;
  }
}

// The frame placed on the device: layout space to the device, the layout
// rectangle, the frame's outline on the device and the turn of its
// characters.
struct PlacedFrame {
  Affine toDevice;
  LayoutRect area{};
  std::vector<POINT> outline;
  // A plain sum of turns that may be negative or pass 3600; OutputOf brings it into range.
  int turn = 0;      // tenths of a degree, clockwise
  double scale = 1;  // device pixels per document unit
};

// Layout space to the page by the writing direction, about the frame's
// centre (cx, cy).
Affine DirectionMap(int direction, double cx, double cy) {
  switch (direction) {
    case kVertical:
      // Needs no centre: page x is minus layout y and page y is layout x, so lines advance
      // leftwards. A frame from x 100 to 300 and y 50 to 150 gets the layout rectangle left 50,
      // right 150, top -300, bottom -100.
      return Affine{0, -1, 0, 1, 0, 0};
    case kUpsideDown:
      return Affine{-1, 0, 2 * cx, 0, -1, 2 * cy};
    case kTurnedRight:
    case kTurnedRightToo:
      // The offsets keep the centre in place: (cx, cy) goes to (-cy + cx + cy, cx + cy - cx),
      // which is (cx, cy) again.
      return Affine{0, -1, cx + cy, 1, 0, cy - cx};
    case kTurnedLeft:
      return Affine{0, 1, cx - cy, -1, 0, cx + cy};
    default:
      return Affine{};
  }
}

PlacedFrame PlaceFrame(const uint8_t* r, const FrameSettings& s, const Affine& place) {
  double l = ReadI32LE(r + kTextFrameRectAt), t = ReadI32LE(r + kTextFrameRectAt + 4);
  double rt = ReadI32LE(r + kTextFrameRectAt + 8), b = ReadI32LE(r + kTextFrameRectAt + 12);
  if (rt < l) std::swap(l, rt);
  if (b < t) std::swap(t, b);
  double cx = (l + rt) / 2, cy = (t + b) / 2;
  Affine direction = DirectionMap(s.direction, cx, cy);
  // The frame turns clockwise about its centre, as its bounds do.
  int angle = s.rotation * kStoreUnitsPerDegree;
  double sn = FdmSin(angle) / double(FDM_TRIG_ONE), cs = FdmCos(angle) / double(FDM_TRIG_ONE);
  Affine turn{cs, -sn, cx - cs * cx + sn * cy, sn, cs, cy - sn * cx - cs * cy};
  PlacedFrame frame;
  // Applied from the inside out: direction, then rotation, then document to device. The rotation's
  // centre is in page coordinates, which layout points have only after the direction map.
  frame.toDevice = place.After(turn.After(direction));
  // Only the direction is undone, so rotating or zooming a frame leaves its layout rectangle
  // alone. A quarter turn exchanges the sides (a frame 200 wide and 100 high is laid out 100 wide
  // and 200 high) and can swap the order of the corners, hence the min and max below.
  std::optional<Affine> back = direction.Inverse();
  DPoint a = back->Apply({l, t}), c = back->Apply({rt, b});
  frame.area =
      LayoutRect{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
  const LayoutRect& z = frame.area;
  frame.outline = ToPixels(
      {frame.toDevice.Apply({z.left, z.top}), frame.toDevice.Apply({z.right, z.top}),
       frame.toDevice.Apply({z.right, z.bottom}), frame.toDevice.Apply({z.left, z.bottom})});
  // The angle the view gives the page's x axis: xx 0 and yx 1 make a quarter turn, 900 tenths.
  double placeTurn = std::atan2(place.yx, place.xx) * kTenthsPerRadian;
  frame.turn = DirectionTurn(s.direction) + s.rotation * kTenthsPerDegree +
               static_cast<int>(std::lround(placeTurn));
  // The root of the area scale, one factor for sizes and pen widths. Scales of 2 across and 8 down
  // give 4; a rotation does not change it, and abs keeps it real for a mirrored view.
  frame.scale = std::sqrt(std::abs(place.xx * place.yy - place.xy * place.yx));
  return frame;
}

// The colour characters are drawn in: white and reversed characters in the
// background colour, black ones on a black background in white.
COLORREF CharacterColour(const CharStyle& style, COLORREF background) {
  if (style.reverse || style.colour == kWhite) return background;
  if (style.colour == kBlack && background == kBlack) return kWhite;
  return style.colour;
}

// Unlike CharacterColour this ignores reversal, so a line under reversed characters keeps its own
// colour.
COLORREF DecorationColour(COLORREF c, COLORREF background) {
  if (c == kWhite) return background;
  if (c == kBlack && background == kBlack) return kWhite;
  return c;
}

// Keeps references to the text, frame, canvas and ink, so it must not outlive them; DrawTextFrame
// uses it as a temporary within one call.
class TextFrameDrawer {
 public:
  TextFrameDrawer(const FrameText& text, const PlacedFrame& frame, Canvas& canvas, HGCI gci,
                  const TextInk& ink)
      : text_(text), frame_(frame), canvas_(canvas), gci_(gci), ink_(ink) {}

  // Later steps draw over earlier ones. The reversed boxes of all lines come first because a box
  // grows beyond its cells and, drawn line by line, could cover the characters of the line before.
  void Draw(const std::vector<LaidLine>& lines) {
    for (const LaidLine& line : lines) DrawBoxes(line, Decoration::kReverse);
    DrawCharacters(lines);
    for (const LaidLine& line : lines) {
      for (Decoration d : {Decoration::kUnderline, Decoration::kStrike, Decoration::kUpperLine,
                           Decoration::kShading, Decoration::kBorder}) {
        DrawBoxes(line, d);
      }
    }
    DrawColumnRules();
  }

 private:
  enum class Decoration { kUnderline, kStrike, kUpperLine, kShading, kBorder, kReverse };

  // A run of characters of one decoration and colour on a line.
  struct Run {
    double left = 0, right = 0, top = 0, bottom = 0, height = 0;
    int value = 0;
    COLORREF colour = 0;
  };

  int ValueOf(Decoration d, const CharStyle& s) const {
    switch (d) {
      case Decoration::kUnderline:
        return s.underline;
      case Decoration::kStrike:
        return s.strike;
      case Decoration::kUpperLine:
        return s.upperLine;
      case Decoration::kShading:
        return s.pattern;
      case Decoration::kBorder:
        return s.border;
      case Decoration::kReverse:
        return s.reverse ? kReverseValue : 0;
    }
    return 0;
  }

  // Runs of characters with the same decoration value and colour; a
  // paragraph end or an undecorated character ends a run.
  std::vector<Run> RunsOf(const LaidLine& line, Decoration d) const {
    std::vector<Run> runs;
    // The last character of each run, index for index with runs. The right end can be widened only
    // once a run is complete, since it depends on that character's style. The pointers reach into
    // line.chars, which stays unchanged meanwhile.
    std::vector<const LaidChar*> ends;
    bool open = false;
    for (const LaidChar& c : line.chars) {
      const CharStyle& s = text_.styles[c.position];
      // The members of a superscript group's parts show no decorations.
      int value = c.code == kParagraphEnd || c.stacked || c.holder ? 0 : ValueOf(d, s);
      COLORREF colour = d == Decoration::kReverse ? s.colour : s.decorationColour;
      if (value == 0) {
        open = false;
        continue;
      }
      // Extending to the new right edge also covers the spacing between cells: cells at 0 and 12,
      // each 10 wide, give a run from 0 to 22. The height kept is that of the tallest cell, not
      // bottom minus top, and DrawBoxes takes its offsets and growth from it.
      if (open && runs.back().value == value && runs.back().colour == colour) {
        Run& run = runs.back();
        run.right = c.x + c.width;
        run.top = std::min(run.top, c.top);
        run.bottom = std::max(run.bottom, c.top + c.height);
        run.height = std::max(run.height, c.height);
        ends.back() = &c;
        continue;
      }
      runs.push_back(Run{c.x, c.x + c.width, c.top, c.top + c.height, c.height, value, colour});
      ends.push_back(&c);
      Widen(runs.back(), d, s, c, true);
      open = true;
    }
    // Italic characters lean out of shaded, bordered and reversed boxes at
    // both ends.
    for (size_t i = 0; i < runs.size(); ++i) {
      Widen(runs[i], d, text_.styles[ends[i]->position], *ends[i], false);
    }
    return runs;
  }

  // Each end is widened by its own character's height and italic value, so a run that starts
  // upright and ends italic grows on the right only.
  void Widen(Run& run, Decoration d, const CharStyle& s, const LaidChar& c, bool atStart) const {
    if (d != Decoration::kShading && d != Decoration::kBorder && d != Decoration::kReverse) return;
    if (s.italic < 1) return;
    double widening =
        static_cast<double>(FdmItalicWidening(static_cast<int64_t>(c.height), s.italic));
    if (atStart) {
      run.left -= widening;
    } else {
      run.right += widening;
    }
  }

  std::vector<POINT> Device(std::initializer_list<DPoint> points) const {
    std::vector<DPoint> placed;
    for (DPoint p : points) placed.push_back(frame_.toDevice.Apply(p));
    return ToPixels(placed);
  }

  // Four mapped corners in order round the box, not a device rectangle, so the box turns with the
  // frame.
  std::vector<POINT> BoxOutline(double left, double top, double right, double bottom) const {
    return Device({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  }

  int DevicePixels(double units) const {
    // At least one pixel, so thin lines survive small scales: 4 units at scale 0.1 round to 0 and
    // are drawn 1 wide.
    return std::max(1, static_cast<int>(std::lround(units * frame_.scale)));
  }

  // A decoration line across the layout from x1 to x2 at y, in the style's
  // pen; inward moves it by half its width that way first (underlines).
  void DecorationLine(double x1, double x2, double y, int style, double inward, COLORREF colour) {
    int units = FdmDecorationPenUnits(style);
    if (units == 0 || x2 <= x1) return;
    // Layout y grows downwards, so inward -1 raises the line: 8 units wide at y 100, its middle
    // moves to 96 and its lower edge stays at 100.
    y += inward * units / 2;
    Pen pen{ink_.ink(colour), DevicePixels(units), {}};
    // Runs are multiples of the pen's device width, so a pattern keeps its proportions at every
    // scale: a 2 pixel pen gives dash-dot-dot the runs 6, 2, 2, 2, 2, 2. Double and wave lines
    // make their own strokes and return; the rest share the stroke at the end.
    switch (FormOf(style)) {
      case LineForm::kDotted:
        pen.runs = {pen.width, pen.width};
        break;
      case LineForm::kDashed:
        pen.runs = {3 * pen.width, pen.width};
        break;
      case LineForm::kDashDotDot:
        pen.runs = {3 * pen.width, pen.width, pen.width, pen.width, pen.width, pen.width};
        break;
      case LineForm::kDouble: {
        // Two lines a third as wide, a third of the width off the middle: for 6 units, lines of 2
        // at y - 2 and y + 2 with a gap of 2, filling the full width.
        Pen thin{pen.colour, DevicePixels(units / 3.0), {}};
        for (double across : {-units / 3.0, units / 3.0}) {
          canvas_.Stroke(Device({{x1, y + across}, {x2, y + across}}), false, thin);
        }
        return;
      }
      case LineForm::kWave: {
        std::vector<DPoint> wave;
        // A zigzag with one point per pen width. The second term lengthens the steps of very long
        // lines so that the point count stays near 4096. With 10 units from 0 to 25 the points lie
        // at 0, 10 and 20, by turns 5 above and 5 below, and the last at 25 on the line itself.
        double step = std::max<double>(units, (x2 - x1) / kMostWaveSteps);
        bool up = true;
        for (double x = x1; x < x2; x += step, up = !up) {
          wave.push_back(frame_.toDevice.Apply({x, y + (up ? -units / 2.0 : units / 2.0)}));
        }
        wave.push_back(frame_.toDevice.Apply({x2, y}));
        pen.width = DevicePixels(units / 3.0);
        canvas_.Stroke(ToPixels(wave), false, pen);
        return;
      }
      case LineForm::kSolid:
        break;
    }
    canvas_.Stroke(Device({{x1, y}, {x2, y}}), false, pen);
  }

  void DrawBoxes(const LaidLine& line, Decoration d) {
    for (const Run& run : RunsOf(line, d)) {
      double h = run.height;
      double grown = h / kBoxGrowthDivisor;
      COLORREF colour = DecorationColour(run.colour, ink_.background);
      switch (d) {
        case Decoration::kUnderline:
          // Kinds 12 to 14 (waves) sit on the line itself.
          DecorationLine(run.left, run.right, run.bottom + h / kLineOffsetDivisor, run.value,
                         run.value >= 12 && run.value <= 14 ? 0 : -1, colour);
          break;
        case Decoration::kStrike:
          // The mask keeps the table index within 0 to 3, so a value of 5 picks the same style as
          // 1.
          DecorationLine(run.left, run.right, (run.top + run.bottom) / 2,
                         kFdmStrikeStyles[run.value & 3], 0, colour);
          break;
        case Decoration::kUpperLine:
          DecorationLine(run.left, run.right, run.top - h / kLineOffsetDivisor, run.value, 0,
                         colour);
          break;
        case Decoration::kShading: {
          const uint8_t* rows = FdmShadingRows(run.value);
          // A value outside 1 to 7 has no rows and draws nothing.
          if (!rows) break;
          PatternTile tile{kStockTileSize, kStockTileSize,
                           std::vector<uint8_t>(rows, rows + kStockTileSize)};
          std::vector<POINT> box =
              BoxOutline(run.left, run.top - grown, run.right, run.bottom + grown);
          canvas_.PaintPattern(Area{{box}, false}, tile,
                               std::max(1, static_cast<int>(std::lround(ink_.dotsPerPixel))),
                               box[0], ink_.ink(colour), std::nullopt);
          break;
        }
        case Decoration::kBorder: {
          int units = FdmDecorationPenUnits(run.value);
          if (units == 0) break;
          // Half the pen is added so that the stroke's inner edge, not its middle, meets the grown
          // box: with h 120 and 6 units the box grows by 10 and the stroke runs 13 outside the
          // cells.
          double out = grown + units / 2.0;
          Pen pen{ink_.ink(colour), DevicePixels(units), {}};
          canvas_.Stroke(BoxOutline(run.left - units / 2.0, run.top - out, run.right + units / 2.0,
                                    run.bottom + out),
                         true, pen);
          break;
        }
        case Decoration::kReverse:
          // Reversed characters stand in a box of their own colour.
          canvas_.PaintArea(
              Area{{BoxOutline(run.left, run.top - grown, run.right, run.bottom + grown)}, false},
              ink_.ink(run.colour));
          break;
      }
    }
  }

  GciTextOutput OutputOf(int position) const {
    const CharStyle& s = text_.styles[position];
    GciTextOutput out{};
    out.font = TexLogFontOf(text_.FontOf(position).data(), 0);
    // A size of 0 in the style means the frame's own size.
    int size = s.size ? s.size : text_.settings.size;
    out.size = size * frame_.scale;
    out.scaleX = ScalePer1024(s.hScale);
    out.scaleY = ScalePer1024(s.vScale);
    int turn = s.rotation * kTenthsPerRotationStep + frame_.turn;
    // The remainder keeps the sign of a negative turn, so a full turn is added before the second
    // one: -900 becomes 2700.
    out.rotation = ((turn % kFullTurnTenths) + kFullTurnTenths) % kFullTurnTenths;
    // Italic 7 gives no slant, lower values a negative one and higher a positive one: 1 gives -300
    // and 8 gives 50. Value 0 means not italic and must not enter the formula.
    out.slant = s.italic >= 1 ? (s.italic * kSlantStep - kSlantOffset) * kTenthsPerDegree : 0;
    if (s.openFace) {
      out.kind = GCI_TEXT_OUTLINED;
      // Open face 1 alone gives 40; with bold 1 it is (6 + 4) x 10 - 45 = 55, and the embolden
      // width is 15.
      out.outlineWidth = (s.bold * kBoldOutline + s.openFace * kOpenOutline) * kOutlineFactor -
                         (s.bold ? s.bold * kBoldOutlineLess : 0);
      out.emboldenWidth = s.bold * kOpenBoldEmbolden;
    } else {
      out.kind = GCI_TEXT_FILLED;
      out.emboldenWidth = s.bold * kBoldEmbolden * kBoldEmboldenNum / kBoldEmboldenDen;
    }
    out.colour = ink_.ink(CharacterColour(s, ink_.background));
    return out;
  }

  // Has to compare every field OutputOf sets, or a character would be drawn with the output of the
  // one before. The font is compared byte by byte; a mismatch merely starts a new batch.
  static bool SameOutput(const GciTextOutput& a, const GciTextOutput& b) {
    return std::memcmp(&a.font, &b.font, sizeof a.font) == 0 && a.size == b.size &&
           a.scaleX == b.scaleX && a.scaleY == b.scaleY && a.rotation == b.rotation &&
           a.slant == b.slant && a.kind == b.kind && a.outlineWidth == b.outlineWidth &&
           a.emboldenWidth == b.emboldenWidth && a.colour == b.colour;
  }

  // Characters of one output go to the graphics library together.
  void DrawCharacters(const std::vector<LaidLine>& lines) {
    canvas_.WithDc([&](HDC dc) {
      if (!GciAttachDC(gci_, dc)) return;
      GciSetRop(gci_, GCI_ROP_COPY);
      std::optional<GciTextOutput> current;
      std::vector<GciGlyph> batch;
      auto flush = [&] {
        if (current && !batch.empty()) {
          GciDrawTextEx(gci_, &*current, batch.data(), static_cast<int>(batch.size()));
        }
        batch.clear();
      };
      for (const LaidLine& line : lines) {
        for (const LaidChar& c : line.chars) {
          if (!c.drawn) continue;
          GciTextOutput out = OutputOf(c.position);
          if (!current || !SameOutput(*current, out)) {
            // The waiting batch belongs to the old output, so it has to go out before current is
            // replaced.
            flush();
            current = out;
          }
          DPoint centre = frame_.toDevice.Apply({c.x + c.width / 2, c.top + c.height / 2});
          batch.push_back(GciGlyph{centre.x, centre.y, c.code});
        }
      }
      // The last batch has no change of output after it to send it, and it must go out while the
      // DC is still attached.
      flush();
      GciDetachDC(gci_);
    });
  }

  // Rules between the columns, centred in the column height.
  void DrawColumnRules() {
    const FrameSettings& s = text_.settings;
    if (text_.simple || s.columns < 2 || s.ruleKind == 0) return;
    if (s.ruleKind >= static_cast<int>(std::size(kFdmRuleStyles))) return;  // no such rule
    const LayoutRect& a = frame_.area;
    double extent = a.right - a.left, gap = s.columnGap;
    // What the gaps leave is shared equally: 3 columns in an extent of 320 with gaps of 10 are 100
    // wide each.
    double width = (extent - gap * (s.columns - 1)) / s.columns;
    double height = a.bottom - a.top;
    // A percentage of 0 stands for the full height; 50 in a height of 200 gives a rule of 100 that
    // starts 50 below the top.
    double length = height * (s.rulePercent ? s.rulePercent : kWholeRule) / kWholeRule;
    double top = a.top + (height - length) / 2;
    int style = kFdmRuleStyles[s.ruleKind];
    int units = FdmDecorationPenUnits(style);
    if (units == 0) return;
    Pen pen{ink_.ink(DecorationColour(kBlack, ink_.background)), DevicePixels(units), {}};
    for (int k = 1; k < s.columns; ++k) {
      // Rule k stands in the middle of the gap after column k: with columns of 100 and gaps of 10,
      // at 105 and 215 from the left edge.
      double x = a.left + (gap + width) * (k - 1) + width + gap / 2;
      canvas_.Stroke(Device({{x, top}, {x, top + length}}), false, pen);
    }
  }

  const FrameText& text_;
  const PlacedFrame& frame_;
  Canvas& canvas_;
  HGCI gci_;
  const TextInk& ink_;
};

}  // namespace

}  // namespace fdm

const uint8_t* FdmShadingRows(int shading) {
  return shading >= 1 && shading <= 7 ? fdm::StockPatternRows(fdm::kShadingPatterns[shading])
                                      : nullptr;
}

namespace fdm {

void DrawTextFrame(const uint8_t* r, const FDMPAGESET& pageSet, const Affine& place, Canvas& canvas,
                   HGCI gci, const TextInk& ink) {
  std::optional<FrameText> text = ReadFrameText(r, pageSet);
  if (!text) return;
  PlacedFrame frame = PlaceFrame(r, text->settings, place);
  // Feedback still needs the text read and the frame placed, because the outline depends on the
  // direction and rotation in the settings. Its colour is used as given, without passing through
  // ink.
  if (ink.feedback) {
    canvas.Stroke(frame.outline, true, Pen{ink.feedbackColour, 1, {}});
    return;
  }
  if (!text->settings.transparent) {
    canvas.PaintArea(Area{{frame.outline}, false}, ink.ink(ink.background));
  }
  // The text of a frame being edited is the editor's to draw.
  if (text->settings.beingEdited) return;
  // The laid characters refer to the text by position, and the drawer looks up their styles and
  // fonts there, so the text must stay unchanged until drawing ends.
  std::vector<LaidLine> lines = LayOutText(*text, frame.area);
  canvas.PushClip(frame.outline);
  TextFrameDrawer(*text, frame, canvas, gci, ink).Draw(lines);
  canvas.PopClip();
}

}  // namespace fdm
