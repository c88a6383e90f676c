// The drawing of a whole page by the figure store, against renderers made
// for the job.
//
// A page of 10,000 figures is made from a fixed seed: lines, polylines,
// Bezier curves, ellipses, fills and text frames in equal shares, on A4 at
// 96 dots per inch (794 x 1123 pixels). The program prints two ratios, each
// of the medians of 5 runs:
//  - a whole run of the page program (this program with --page: a process
//    that makes the page's records, stores them and draws them into a PNG
//    file) against a whole run of rsvg-convert turning the same figures,
//    written as SVG, into a PNG of that size (target: at most 0.5);
//  - FdmDrawView drawing the stored page against the same primitives drawn
//    straight with cairo, with the same pens, fill rules and fonts and
//    without anti-aliasing (target: at most 1.2).
// It leaves page.svg, page.png (the store's page, for a person to look at),
// cairo.png and rsvg.png in the folder it is given.
//
//   bench_page_drawing FOLDER      the comparison
//   bench_page_drawing --page FILE the page program
#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexFont.h"
#include "win/ByteOrder.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/Text.h"

extern char** environ;

namespace {

// The page: A4 in document units (1/40 mm) from the page's top-left corner,
// shown at 1:1 on 96 dots per inch.
constexpr int kFigures = 10000;
constexpr uint32_t kSeed = 20240601;
constexpr int kPageLeft = -16384;
constexpr int kPageTop = -16384;
constexpr int kPageWidth = 8400;
constexpr int kPageHeight = 11880;
constexpr int kPixelsWide = 794;
constexpr int kPixelsHigh = 1123;
constexpr double kPixelsPerUnit = 96.0 / 1016.0;
constexpr int kPaneResolution = 1000;
constexpr int kRuns = 5;
constexpr int kShownPage = 1;
constexpr uint32_t kInRecord = 0xFFFFFFFF;
constexpr char16_t kJapaneseFace[] = u"ＭＳ ゴシック";
constexpr char16_t kLatinFace[] = u"Arial";
constexpr char kJapaneseFamily[] = "IPAGothic";  // what the faces above resolve to
constexpr char kLatinFamily[] = "DejaVu Sans";

enum class Kind { kLine, kPolyline, kBezier, kEllipse, kFill, kText };
constexpr int kKinds = 6;

struct Point {
  int x;
  int y;
};

struct Figure {
  Kind kind;
  std::vector<Point> points;  // Bezier curves: anchor, out, in, anchor (absolute)
  int weight = 0;             // document units; 0 is one pixel
  uint32_t colour = 0;        // 0x00BBGGRR
  int rx = 0, ry = 0;         // ellipses, about points[0]
  std::u16string text;        // text frames, in the frame points[0]-points[1]
  int size = 0;               // document units
};

const char16_t* const kWords[] = {u"図形", u"線",   u"Figure", u"面積", u"Page",
                                  u"文字", u"Text", u"楕円",   u"12.5", u"Draw"};

std::vector<Figure> MakeFigures() {
  std::mt19937 random(kSeed);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto point = [&] {
    return Point{kPageLeft + pick(0, kPageWidth), kPageTop + pick(0, kPageHeight)};
  };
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
        for (int k = pick(2, 5); k > 0; --k) f.points.push_back(near(f.points.back(), 400));
        break;
      case Kind::kBezier: {
        Point end = near(p, 600);
        f.points = {p, near(p, 400), near(end, 400), end};
        break;
      }
      case Kind::kEllipse:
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
        f.text = kWords[pick(0, 9)];
        f.text += u" ";
        f.text += kWords[pick(0, 9)];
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

// Store records.

using Bytes = std::vector<uint8_t>;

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
  win::PutU32LE(r.data() + 4, static_cast<uint32_t>(r.size()));
  return r;
}

Bytes RecordOf(HFDM store, const Figure& f) {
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
      outline.push_back(outline.front());
      Bytes o = Polyline(outline, kClosed | kUserLineStyle, f);
      o[0] = 255;
      o.insert(o.end(), {1, 0, 0, 0, 0, 0});
      win::PutU16LE(o.data() + 4, static_cast<uint16_t>(o.size()));
      Bytes r = Head(10, 46);
      win::PutU16LE(r.data() + 6, 1);
      win::PutU32LE(r.data() + 36, f.colour);
      win::PutU16LE(r.data() + 44, 46);
      r.insert(r.end(), o.begin(), o.end());
      win::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
      FdmRefreshFigure(store, r.data(), 1);
      return r;
    }
    case Kind::kText:
      return TextFrame(f);
  }
  return {};
}

// SVG.

double Px(int doc, int origin) { return (doc - origin) * kPixelsPerUnit; }
double StrokePx(int weight) {
  return weight == 0 ? 1 : std::max(1.0, std::round(weight * kPixelsPerUnit));
}

std::string Colour(uint32_t c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return s;
}

std::string SvgOf(const std::vector<Figure>& figures) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kPixelsWide) +
         "\" height=\"" + std::to_string(kPixelsHigh) +
         "\" shape-rendering=\"crispEdges\" text-rendering=\"optimizeSpeed\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  char buf[256];
  auto xy = [&](Point p) {
    std::snprintf(buf, sizeof buf, "%.2f,%.2f", Px(p.x, kPageLeft), Px(p.y, kPageTop));
    return std::string(buf);
  };
  for (const Figure& f : figures) {
    std::string stroke = "fill=\"none\" stroke=\"" + Colour(f.colour) + "\" stroke-width=\"" +
                         std::to_string(StrokePx(f.weight)) +
                         "\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"";
    switch (f.kind) {
      case Kind::kLine:
      case Kind::kPolyline: {
        svg += "<polyline points=\"";
        for (Point p : f.points) svg += xy(p) + " ";
        svg += "\" " + stroke + "/>\n";
        break;
      }
      case Kind::kBezier:
        svg += "<path d=\"M" + xy(f.points[0]) + " C" + xy(f.points[1]) + " " + xy(f.points[2]) +
               " " + xy(f.points[3]) + "\" " + stroke + "/>\n";
        break;
      case Kind::kEllipse:
        std::snprintf(buf, sizeof buf, "<ellipse cx=\"%.2f\" cy=\"%.2f\" rx=\"%.2f\" ry=\"%.2f\" ",
                      Px(f.points[0].x, kPageLeft), Px(f.points[0].y, kPageTop),
                      f.rx * kPixelsPerUnit, f.ry * kPixelsPerUnit);
        svg += buf + stroke + "/>\n";
        break;
      case Kind::kFill: {
        svg += "<polygon fill-rule=\"evenodd\" fill=\"" + Colour(f.colour) + "\" points=\"";
        for (Point p : f.points) svg += xy(p) + " ";
        svg += "\"/>\n";
        break;
      }
      case Kind::kText:
        std::snprintf(buf, sizeof buf,
                      "<text x=\"%.2f\" y=\"%.2f\" font-family=\"%s, %s\" font-size=\"%.2f\" "
                      "fill=\"%s\">",
                      Px(f.points[0].x, kPageLeft),
                      Px(f.points[0].y, kPageTop) + f.size * kPixelsPerUnit * 0.88, kLatinFamily,
                      kJapaneseFamily, f.size * kPixelsPerUnit, Colour(f.colour).c_str());
        svg += buf + win::WideToUtf8(f.text) + "</text>\n";
        break;
    }
  }
  svg += "</svg>\n";
  return svg;
}

// The same primitives straight with cairo.

cairo_font_face_t* Face(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  return face;
}

void DrawWithCairo(cairo_t* cr, const std::vector<Figure>& figures, cairo_font_face_t* japanese,
                   cairo_font_face_t* latin) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  auto at = [](Point p) {
    return std::pair{std::floor(Px(p.x, kPageLeft) + 0.5), std::floor(Px(p.y, kPageTop) + 0.5)};
  };
  for (const Figure& f : figures) {
    uint32_t c = f.colour;
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         ((c >> 16) & 0xFF) / 255.0);
    cairo_set_line_width(cr, StrokePx(f.weight));
    switch (f.kind) {
      case Kind::kLine:
      case Kind::kPolyline:
        for (size_t i = 0; i < f.points.size(); ++i) {
          auto [x, y] = at(f.points[i]);
          (i ? cairo_line_to : cairo_move_to)(cr, x + 0.5, y + 0.5);
        }
        cairo_stroke(cr);
        break;
      case Kind::kBezier: {
        auto [x0, y0] = at(f.points[0]);
        auto [x1, y1] = at(f.points[1]);
        auto [x2, y2] = at(f.points[2]);
        auto [x3, y3] = at(f.points[3]);
        cairo_move_to(cr, x0 + 0.5, y0 + 0.5);
        cairo_curve_to(cr, x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5, x3 + 0.5, y3 + 0.5);
        cairo_stroke(cr);
        break;
      }
      case Kind::kEllipse: {
        auto [x, y] = at(f.points[0]);
        cairo_save(cr);
        cairo_translate(cr, x + 0.5, y + 0.5);
        cairo_scale(cr, f.rx * kPixelsPerUnit, f.ry * kPixelsPerUnit);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_stroke(cr);
        break;
      }
      case Kind::kFill:
        for (size_t i = 0; i < f.points.size(); ++i) {
          auto [x, y] = at(f.points[i]);
          (i ? cairo_line_to : cairo_move_to)(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        break;
      case Kind::kText: {
        auto [x, y] = at(f.points[0]);
        double size = f.size * kPixelsPerUnit;
        cairo_set_font_size(cr, size);
        cairo_move_to(cr, x, y + size * 0.88);
        // Each character in the face of its class, as the store does.
        for (char16_t ch : f.text) {
          cairo_set_font_face(cr, ch < 0x100 ? latin : japanese);
          cairo_show_text(cr, win::WideToUtf8(std::u16string(1, ch)).c_str());
        }
        break;
      }
    }
  }
}

// Timing.

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double Milliseconds(F run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

bool Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The store with the page, a view of it and a bitmap to draw on.
class StoredPage {
 public:
  StoredPage() {
    store_ = FdmCreateStore();
    FdmCreatePageSet(store_, &set_, 2, 0);
    FdmSelectEditPage(store_, &set_, kShownPage);
    for (const Figure& f : MakeFigures()) {
      Bytes record = RecordOf(store_, f);
      FdmAppendFigure(store_, record.data());
    }
    // A bitmap of the screen's kind, as a pane's off-screen bitmap is.
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, kPixelsWide, kPixelsHigh);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    view_ = FdmOpenView(store_, &set_);
    FdmOrd130(store_, view_, kPaneResolution, kPaneResolution);
    FdmSetDC(store_, dc_);
    FdmSetViewTransform(store_, view_, kShownPage, 0, 0, kPaneResolution, kPaneResolution);
    int x = FdmMapX(store_, view_, kPageLeft), y = FdmMapY(store_, view_, kPageTop);
    FdmSetViewTransform(store_, view_, kShownPage, x, y, kPaneResolution, kPaneResolution);
  }
  ~StoredPage() {
    FdmReleaseDC(store_);
    FdmCloseView(store_, view_);
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    FdmRefreshPageInfo(store_, &set_);
    for (uint32_t block : set_.blocks) MiscBlockFree(block);
    FdmDestroyStore(store_);
  }
  void Clear() {
    RECT all{0, 0, kPixelsWide, kPixelsHigh};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  bool Draw() { return FdmDrawView(store_, view_) == 1; }
  bool WritePng(const std::string& path) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPixelsWide, kPixelsHigh);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), kPixelsWide, -kPixelsHigh, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HGDIOBJ held = SelectObject(dc_, old_);  // GetDIBits reads a bitmap no DC holds
    cairo_surface_flush(s);
    bool ok = GetDIBits(dc_, bitmap_, 0, kPixelsHigh, cairo_image_surface_get_data(s), &info,
                        DIB_RGB_COLORS) == kPixelsHigh;
    SelectObject(dc_, held);
    cairo_surface_mark_dirty(s);
    ok = ok && cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
  }

 private:
  HFDM store_ = nullptr;
  FDMPAGESET set_{};
  int view_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

int PageProgram(const std::string& png) {
  StoredPage page;
  page.Clear();
  return page.Draw() && page.WritePng(png) ? 0 : 1;
}

int Compare(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::string svg = (folder / "page.svg").string(), png = (folder / "page.png").string();
  std::ofstream(svg) << SvgOf(MakeFigures());
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

  std::vector<double> ours, rsvg;
  for (int i = 0; i < kRuns; ++i) {
    bool ok = true;
    ours.push_back(Milliseconds([&] { ok = Spawn({self, "--page", png}); }));
    if (!ok) {
      std::fprintf(stderr, "the page program failed\n");
      return 1;
    }
    rsvg.push_back(Milliseconds([&] {
      ok = Spawn({"rsvg-convert", "-w", std::to_string(kPixelsWide), "-h",
                  std::to_string(kPixelsHigh), "-o", (folder / "rsvg.png").string(), svg});
    }));
    if (!ok) {
      std::fprintf(stderr, "rsvg-convert failed (install librsvg2-bin)\n");
      return 1;
    }
  }

  StoredPage page;
  std::vector<double> store, direct;
  std::vector<Figure> figures = MakeFigures();
  cairo_font_face_t* japanese = Face(kJapaneseFamily);
  cairo_font_face_t* latin = Face(kLatinFamily);
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPixelsWide, kPixelsHigh);
  // Both draw on a white page, cleared before the clock starts.
  for (int i = 0; i < kRuns; ++i) {
    page.Clear();
    store.push_back(Milliseconds([&] { page.Draw(); }));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    direct.push_back(Milliseconds([&] { DrawWithCairo(cr, figures, japanese, latin); }));
    cairo_destroy(cr);
  }
  cairo_surface_write_to_png(surface, (folder / "cairo.png").string().c_str());
  cairo_surface_destroy(surface);
  page.WritePng(png);

  std::printf("page program %.1f ms, rsvg-convert %.1f ms: ratio %.2f (target at most 0.5)\n",
              Median(ours), Median(rsvg), Median(ours) / Median(rsvg));
  std::printf("FdmDrawView %.1f ms, cairo %.1f ms: ratio %.2f (target at most 1.2)\n",
              Median(store), Median(direct), Median(store) / Median(direct));
  std::printf("pictures: %s\n", folder.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--page") return PageProgram(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER | --page FILE\n", argv[0]);
    return 2;
  }
  return Compare(argv[1]);
}
