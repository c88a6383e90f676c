#include "SamplePage.h"

namespace fdmviewtest {

namespace {

constexpr COLORREF kNavy = 0x803000;
constexpr COLORREF kCrimson = 0x3C14DC;
constexpr COLORREF kForest = 0x228B22;
constexpr COLORREF kOrange = 0x008CFF;
constexpr COLORREF kPurple = 0x800080;
constexpr COLORREF kTeal = 0x808000;
constexpr COLORREF kGold = 0x00D7FF;
constexpr COLORREF kSky = 0xEBCE87;
constexpr COLORREF kPink = 0xCBC0FF;
constexpr COLORREF kDark = 0x202020;

constexpr uint16_t kStyleDash = 1, kStyleDot = 2, kStyleDashDot = 3, kStyleDashDotDot = 4;
constexpr uint16_t kClosed = 0x0400, kTrace = 0x0C00;
constexpr uint16_t kBezierNew = 0x2000, kBezierClosed = 0x4000;
constexpr uint16_t kChord = 0x0200;
constexpr uint16_t kTransparentFill = 0x0001, kUnionFill = 0x0002, kGradationFill = 0x0004;

uint16_t Arrows(int first, int last) { return uint16_t((first << 8) | (last << 10)); }

Rec Line(int x1, int y1, int x2, int y2, uint16_t style, uint16_t weight, COLORREF colour) {
  return Styled(fdmtest::Line(x1, y1, x2, y2), style, weight, colour);
}

// An open polyline whose vertex-type array puts arrowheads at its ends.
Rec ArrowedPolyline(std::initializer_list<std::pair<int32_t, int32_t>> points, int first, int last,
                    COLORREF colour) {
  Rec r = fdmtest::Polyline(points);
  size_t n = points.size();
  for (size_t i = 0; i < n + (n & 1); ++i) r.bytes.push_back(0);
  r.bytes[18 + 8 * n] = uint8_t(first);
  r.bytes[18 + 8 * n + n - 1] = uint8_t(last);
  r.U16(4, uint16_t(r.bytes.size()));
  return Styled(r, 0x8000, 12, colour);
}

Rec FreeCurve(std::initializer_list<std::pair<int32_t, int32_t>> defining, uint16_t closure,
              COLORREF colour) {
  Rec r(20 + 8 * defining.size(), 8);
  r.U16(16, 0).U16(18, uint16_t(defining.size()));
  size_t at = 20;
  for (auto [x, y] : defining) {
    r.I32(at, x).I32(at + 4, y);
    at += 8;
  }
  r.U16(4, uint16_t(r.bytes.size()));
  return Styled(r, closure, 12, colour);
}

Rec Box(int x, int y, int w, int h) { return Square(x, y, x + w, y + h); }

}  // namespace

SamplePage MakeSamplePage(const std::function<Rec(Rec)>& refresh) {
  SamplePage page;
  std::vector<Rec>& f = page.figures;

  // Dots: the nine styles at size 3, then sizes 1 to 4 of disks and circles
  // and a point set of triangles.
  for (int style = 0; style < 9; ++style) {
    f.push_back(Styled(fdmtest::Point(250 + 400 * style, 250), uint16_t(style), 2, kNavy));
  }
  for (int size = 0; size < 4; ++size) {
    f.push_back(Styled(fdmtest::Point(250 + 300 * size, 600), 1, uint16_t(size), kCrimson));
    f.push_back(Styled(fdmtest::Point(1500 + 300 * size, 600), 5, uint16_t(size), kForest));
  }
  f.push_back(Styled(PointSet({{2900, 650}, {3250, 550}, {3600, 650}}), 3, 1, kPurple));

  // Lines: styles 1 to 5 at 0.4 mm, user styles, weights 0, 1 mm and 2 mm.
  const uint16_t styles[] = {0, kStyleDash, kStyleDot, kStyleDashDot, kStyleDashDotDot};
  for (int i = 0; i < 5; ++i)
    f.push_back(Line(200, 900 + 110 * i, 1800, 900 + 110 * i, styles[i], 16, kDark));
  f.push_back(WithUserStyle(Line(2100, 900, 3800, 900, 0, 16, kOrange), 8, {0xF0}));
  f.push_back(WithUserStyle(Line(2100, 1010, 3800, 1010, 0, 16, kOrange), 16, {0xFF, 0x33}));
  f.push_back(WithUserStyle(Line(2100, 1120, 3800, 1120, 0, 16, kOrange), 1, {0}));  // no line
  f.push_back(Line(2100, 1230, 3800, 1230, 0, 0, kTeal));
  f.push_back(Line(2100, 1340, 3800, 1340, 0, 40, kTeal));
  f.push_back(Line(200, 1460, 1800, 1460, kStyleDash, 80, kPurple));

  // Arrowheads of lines, a polyline and a Bezier curve.
  for (int type = 1; type <= 3; ++type) {
    int x = 200 + 600 * (type - 1);
    f.push_back(Line(x, 2100, x + 450, 1700, Arrows(type, type), 12, kCrimson));
  }
  f.push_back(ArrowedPolyline({{2000, 2100}, {2400, 1700}, {2800, 2100}}, 1, 2, kNavy));
  f.push_back(Styled(fdmtest::Bezier({{3000, 2100, 0, -500}, {3800, 1700, 0, 0, -300, 0}}),
                     kBezierNew | Arrows(3, 2), 12, kForest));

  // Ellipses: a circle, a slanted ellipse, an open arc, and arcs as fill
  // outlines closed by the chord and through the centre.
  f.push_back(Styled(fdmtest::Ellipse(500, 2650, 300, 300), 0, 16, kNavy));
  f.push_back(Styled(fdmtest::Ellipse(1300, 2650, 400, 200, 0, 23040, 2880), 0, 16, kPurple));
  f.push_back(Styled(fdmtest::Ellipse(2100, 2700, 300, 300, 0, 11520), kStyleDash, 12, kTeal));
  Rec chordArc = Styled(fdmtest::Ellipse(2700, 2500, 350, 350, 0, 8640), kChord, 8, kDark);
  Rec pieArc = Styled(fdmtest::Ellipse(3300, 2500, 350, 350, 0, 8640), 0, 8, kDark);
  f.push_back(refresh(Fill({chordArc}, FillSetup{0, 0, 0, kGold, kBlack, {}})));
  f.push_back(refresh(Fill({pieArc}, FillSetup{0, 0, 0, kGold, kBlack, {}})));

  // Polylines and curves: closed, a trace, free curves, a closed Bezier.
  f.push_back(
      Styled(fdmtest::Polyline({{200, 3100}, {700, 3100}, {450, 3500}}), kClosed, 16, kCrimson));
  f.push_back(Styled(fdmtest::Polyline({{900, 3500}, {1100, 3100}, {1300, 3500}, {1500, 3100}}),
                     kTrace, 8, kNavy));
  f.push_back(FreeCurve({{1700, 3450}, {2000, 3100}, {2300, 3450}, {2600, 3100}}, 0, kForest));
  f.push_back(FreeCurve({{2800, 3300}, {3100, 3100}, {3400, 3300}, {3100, 3500}, {2800, 3300}},
                        kClosed, kPurple));
  f.push_back(Styled(
      fdmtest::Bezier(
          {{3500, 3300, 150, -300}, {3800, 3300, 0, 300, 0, -300}, {3500, 3300, 0, 0, -150, 300}}),
      kBezierNew | kBezierClosed, 12, kOrange));

  // Patterns: 1 and 2, stock tiles, a transparent hatch over a stripe, a
  // user block.
  const uint8_t patterns[] = {0, 1, 14, 20, 44, 58};
  for (int i = 0; i < 6; ++i) {
    Rec outline = Styled(Box(200 + 620 * i, 3700, 500, 500), kClosed, 8, kDark);
    f.push_back(refresh(Fill({outline}, FillSetup{patterns[i], 0, 0, kNavy, kPink, {}})));
  }
  f.push_back(
      refresh(Fill({Unframed(Box(200, 4300, 1700, 150))}, FillSetup{0, 0, 0, kGold, kBlack, {}})));
  f.push_back(refresh(Fill({Styled(Box(400, 4250, 500, 250), kClosed, 0, kDark)},
                           FillSetup{17, kTransparentFill, 0, kCrimson, kPink, {}})));
  f.push_back(refresh(Fill({Styled(Box(1200, 4250, 500, 250), kClosed, 0, kDark)},
                           FillSetup{17, 0, 0, kCrimson, kPink, {}})));
  f.push_back(
      refresh(Fill({Styled(Box(2100, 4250, 500, 250), kClosed, 0, kDark)},
                   FillSetup{0,
                             0,
                             0,
                             kTeal,
                             kWhite,
                             {UserBlock8({0x18, 0x3C, 0x7E, 0xFF, 0x7E, 0x3C, 0x18, 0x00})}})));
  // Fill styles 1 and 2 of two overlapping squares.
  for (int i = 0; i < 2; ++i) {
    int x = 2800 + 600 * i;
    f.push_back(refresh(Fill({Styled(Box(x, 4200, 350, 300), kClosed, 0, kDark),
                              Styled(Box(x + 150, 4300, 350, 300), kClosed, 0, kDark)},
                             FillSetup{0, uint16_t(i ? kUnionFill : 0), 0, kForest, kBlack, {}})));
  }

  // Gradations: linear with a transition, radial, box, ellipse, rectangle,
  // and the old code 0x8E without a block.
  struct Grade {
    uint8_t code;
    int sx, sy, ex, ey;
    bool transition;
  };
  const Grade grades[] = {
      {34, 0, 250, 550, 250, true},    {40, 275, 250, 25, 0, false},
      {42, 275, 250, 475, 50, false},  {40, 275, 250, 550, 500, false},
      {36, 275, 250, 550, 500, false}, {0x8E, 0, 0, 0, 0, false},
  };
  for (int i = 0; i < 6; ++i) {
    const Grade& g = grades[i];
    std::vector<std::vector<uint8_t>> blocks;
    if (g.code != 0x8E) {
      blocks.push_back(g.transition ? GradationBlock(g.sx, g.sy, g.ex, g.ey, {{50, kGold}})
                                    : GradationBlock(g.sx, g.sy, g.ex, g.ey, {}));
    }
    Rec outline = Styled(Box(200 + 620 * i, 4700, 550, 500), kClosed, 0, kDark);
    f.push_back(refresh(
        Fill({outline}, FillSetup{0, kGradationFill, g.code, kNavy, kSky, std::move(blocks)})));
  }

  // A group: a hidden part, then two squares, the later on top.
  Rec hiddenPart = Styled(fdmtest::Line(200, 5300, 1200, 5550), 0, 40, kCrimson);
  hiddenPart.bytes[1] = 0x10;
  f.push_back(refresh(Group({hiddenPart,
                             Fill({Styled(Box(200, 5300, 500, 250), kClosed, 8, kDark)},
                                  FillSetup{0, 0, 0, kOrange, kBlack, {}}),
                             Fill({Styled(Box(500, 5350, 500, 200), kClosed, 8, kDark)},
                                  FillSetup{0, 0, 0, kSky, kBlack, {}})})));
  // The source: an arrow-like group 400 x 200 with its reference point at
  // its centre; the reference turns it a quarter and doubles it.
  page.source = refresh(Group({Styled(Box(0, 0, 400, 200), kClosed, 8, kNavy),
                               Styled(fdmtest::Line(0, 100, 400, 100), Arrows(0, 2), 8, kCrimson)},
                              200, 100));
  f.push_back(Reference(0, 2200, 5750, 2048, 2048, 5760));
  f.push_back(Reference(0, 3100, 5750, 1024, 1536, 2880));
  return page;
}

}  // namespace fdmviewtest
