/*
 * Builds a repeatable page of pseudo-random figures and encodes single figures as the
 * little-endian byte records of the figure store. MakeFigures draws all its numbers from one
 * generator, so each figure depends on the draws made before it. RecordOf takes such a figure,
 * picks the layout by its kind and fills a zeroed buffer at fixed offsets through the small
 * helpers. It relies on the point counts MakeFigures gives: two for lines and text frames, four
 * for Bezier curves.
 */
#include "BenchmarkPage.h"

#include <algorithm>
#include <random>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwtex/TexFont.h"
#include "win/ByteOrder.h"

namespace benchpage {

namespace {

constexpr uint32_t kSeed = 20240601;
// Must equal the number of Kind's enumerators, since i % kKinds is cast to Kind. 10000 figures are
// 6 * 1666 + 4, so the first four kinds get 1667 figures and fills and texts 1666.
constexpr int kKinds = 6;
constexpr uint32_t kInRecord = 0xFFFFFFFF;

const char16_t* const kWords[] = {u"図形", u"線",   u"Figure", u"面積", u"Page",
                                  u"文字", u"Text", u"楕円",   u"12.5", u"Draw"};

}  // namespace

std::vector<Figure> MakeFigures() {
  std::mt19937 random(kSeed);
  // Both ends are included. The standard leaves the distribution's algorithm open, so another
  // standard library can give another page from the same seed. Adding, removing or reordering a
  // call changes all figures after it.
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  // The braces fix the order of the draws, x before y; function arguments in parentheses would
  // leave it to the compiler.
  auto point = [&] {
    return Point{kPageLeft + pick(0, kPageWidth), kPageTop + pick(0, kPageHeight)};
  };
  // Clamping keeps the point on the page, so neighbours of a point close to an edge often land
  // exactly on that edge.
  auto near = [&](Point p, int reach) {
    return Point{std::clamp(p.x + pick(-reach, reach), kPageLeft, kPageLeft + kPageWidth),
                 std::clamp(p.y + pick(-reach, reach), kPageTop, kPageTop + kPageHeight)};
  };
  std::vector<Figure> figures;
  for (int i = 0; i < kFigures; ++i) {
    Figure f;
    f.kind = static_cast<Kind>(i % kKinds);
    f.colour = static_cast<uint32_t>(pick(0, 0xFFFFFF));
    f.weight = pick(0, 1) ? 0 : pick(4, 40);
    Point p = point();
    switch (f.kind) {
      case Kind::kLine:
        f.points = {p, near(p, 600)};
        break;
      case Kind::kPolyline:
        f.points = {p};
        // Each point is near the one before, so the line wanders; with the start it has 3 to 6
        // points.
        for (int k = pick(2, 5); k > 0; --k) f.points.push_back(near(f.points.back(), 400));
        break;
      case Kind::kBezier: {
        // Drawn ahead of the handles, because the second handle is placed around it.
        Point end = near(p, 600);
        f.points = {p, near(p, 400), near(end, 400), end};
        break;
      }
      case Kind::kEllipse:
        // Just the centre is kept on the page; the radii may carry the ellipse up to 400 units
        // beyond it.
        f.points = {p};
        f.rx = pick(20, 400);
        f.ry = pick(20, 400);
        break;
      case Kind::kFill:
        f.points = {p};
        for (int k = pick(3, 5); k > 0; --k) f.points.push_back(near(p, 500));
        break;
      case Kind::kText: {
        f.size = pick(100, 200);
        // The range must match the ten entries of kWords.
        f.text = kWords[pick(0, 9)];
        f.text += u" ";
        f.text += kWords[pick(0, 9)];
        // Moves the corner back so that the whole frame fits. The page's right edge is -16384 +
        // 8400 = -7984, so a corner drawn at x = -8000 goes to -9984.
        Point corner{std::min(p.x, kPageLeft + kPageWidth - 2000),
                     std::min(p.y, kPageTop + kPageHeight - f.size)};
        f.points = {corner, Point{corner.x + 2000, corner.y + f.size}};
        break;
      }
    }
    figures.push_back(std::move(f));
  }
  return figures;
}

namespace {

// Store records.

using Bytes = std::vector<uint8_t>;

// The size field here has 16 bits. Callers that append bytes afterwards must write it again.
Bytes Head(int kind, size_t size) {
  Bytes r(size, 0);
  r[0] = 1;  // plane A
  win::PutU16LE(r.data() + 2, static_cast<uint16_t>(0x6000 | kind));
  win::PutU16LE(r.data() + 4, static_cast<uint16_t>(size));
  return r;
}

void Attributes(Bytes& r, uint16_t style, const Figure& f) {
  win::PutU16LE(r.data() + 6, style);
  win::PutU16LE(r.data() + 8, static_cast<uint16_t>(f.weight));
  win::PutU32LE(r.data() + 10, f.colour);
}

void PutPoint(Bytes& r, size_t at, Point p) {
  win::PutI32LE(r.data() + at, p.x);
  win::PutI32LE(r.data() + at + 4, p.y);
}

Bytes Polyline(const std::vector<Point>& points, uint16_t style, const Figure& f) {
  Bytes r = Head(6, 18 + 8 * points.size());
  Attributes(r, style, f);
  win::PutU16LE(r.data() + 16, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) PutPoint(r, 18 + 8 * i, points[i]);
  return r;
}

constexpr uint16_t kClosed = 0x0400;
constexpr uint16_t kUserLineStyle = 0x0080;

// Clears all 64 bytes of the face name first, so nothing the initialiser put there can follow a
// shorter name. That is room for 32 UTF-16 units, so a face may have 31 and keep its terminating
// zero.
Bytes FontEntry(int16_t id, const char16_t* face) {
  Bytes e(170, 0);
  win::PutU16LE(e.data(), static_cast<uint16_t>(id));
  TexInitFontDesc(e.data() + 2);
  std::fill(e.begin() + 2 + kTexFontFaceAt, e.begin() + 2 + kTexFontFaceAt + 64, 0);
  for (size_t i = 0; face[i]; ++i) win::PutU16LE(e.data() + 2 + kTexFontFaceAt + 2 * i, face[i]);
  return e;
}

Bytes TextFrame(const Figure& f) {
  Bytes r(72, 0);
  r[0] = 1;
  win::PutU16LE(r.data() + 2, 0x6000 | 22);
  for (int i = 0; i < 2; ++i) PutPoint(r, 8 + 8 * i, f.points[i]);
  win::PutU16LE(r.data() + 24, 0x8000);  // transparent
  win::PutU32LE(r.data() + 26, kInRecord);
  win::PutU16LE(r.data() + 30, 72);
  win::PutU16LE(r.data() + 32, 0x8000);  // the simple form
  // The stored count leaves out two of the three added returns: "Text Draw" has 9 characters,
  // makes 12 units and is stored as 10.
  std::u16string units = u"\r" + f.text + u"\r\r";
  win::PutU16LE(r.data() + 34, static_cast<uint16_t>(units.size() - 2));
  win::PutU16LE(r.data() + 36, 0x0101);  // horizontal, characters above their line
  win::PutU16LE(r.data() + 40, 0);
  win::PutU16LE(r.data() + 42, static_cast<uint16_t>(-2));
  win::PutU16LE(r.data() + 44, 1);
  win::PutU16LE(r.data() + 46, static_cast<uint16_t>(-3));
  win::PutU16LE(r.data() + 56, static_cast<uint16_t>(f.size));
  win::PutU32LE(r.data() + 62, f.colour);
  for (char16_t c : units) {
    r.push_back(static_cast<uint8_t>(c));
    r.push_back(static_cast<uint8_t>(c >> 8));
  }
  for (const Bytes& e : {FontEntry(0, kJapaneseFace), FontEntry(1, kLatinFace)}) {
    r.insert(r.end(), e.begin(), e.end());
  }
  // Written last, when text and fonts are in place, and 32 bits wide, unlike in Head. For "Text
  // Draw" it is 72 + 2 * 12 + 2 * 170 = 436.
  win::PutU32LE(r.data() + 4, static_cast<uint32_t>(r.size()));
  return r;
}

}  // namespace

// The store is used for fills alone. A kind outside the enumeration gives an empty record.
std::vector<uint8_t> RecordOf(HFDM store, const Figure& f) {
  switch (f.kind) {
    case Kind::kLine: {
      Bytes r = Head(1, 32);
      Attributes(r, 0, f);
      PutPoint(r, 16, f.points[0]);
      PutPoint(r, 24, f.points[1]);
      return r;
    }
    case Kind::kPolyline:
      return Polyline(f.points, 0, f);
    case Kind::kBezier: {
      Bytes r = Head(9, 24 * 2 + 2);
      Attributes(r, 0x2000, f);
      win::PutU16LE(r.data() + 16, 2);
      PutPoint(r, 18, f.points[0]);
      PutPoint(r, 26, f.points[3]);
      // Handles are stored relative to their own anchor, after both anchors: an anchor at x = 100
      // with its handle at 350 stores 250.
      PutPoint(r, 34, Point{f.points[1].x - f.points[0].x, f.points[1].y - f.points[0].y});
      PutPoint(r, 42, Point{f.points[2].x - f.points[3].x, f.points[2].y - f.points[3].y});
      return r;
    }
    case Kind::kEllipse: {
      Bytes r = Head(4, 34);
      Attributes(r, 0, f);
      PutPoint(r, 16, f.points[0]);
      win::PutU16LE(r.data() + 24, static_cast<uint16_t>(f.rx));
      win::PutU16LE(r.data() + 26, static_cast<uint16_t>(f.ry));
      win::PutU16LE(r.data() + 30, FDM_FULL_TURN);
      return r;
    }
    case Kind::kFill: {
      // A closed outline without a visible line ({1, 0}), filled alternately
      // in pattern 1.
      std::vector<Point> outline = f.points;
      // Polyline writes just the points it gets, so the closing point has to be repeated here.
      outline.push_back(outline.front());
      Bytes o = Polyline(outline, kClosed | kUserLineStyle, f);
      o[0] = 255;
      o.insert(o.end(), {1, 0, 0, 0, 0, 0});
      // The six bytes added above made Head's size stale. Four corners give 18 + 8 * 5 = 58 bytes,
      // now 64, and the whole fill 46 + 64 = 110.
      win::PutU16LE(o.data() + 4, static_cast<uint16_t>(o.size()));
      Bytes r = Head(10, 46);
      win::PutU16LE(r.data() + 6, 1);
      win::PutU32LE(r.data() + 36, f.colour);
      win::PutU16LE(r.data() + 44, 46);
      r.insert(r.end(), o.begin(), o.end());
      win::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
      // Comes after the outline and the final size are in place, since the bounds are worked out
      // from the finished record.
      FdmRefreshFigure(store, r.data(), 1);
      return r;
    }
    case Kind::kText:
      return TextFrame(f);
  }
  return {};
}

}  // namespace benchpage
