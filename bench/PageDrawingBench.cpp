// The drawing of a whole page by the figure store, against renderers made
// for the job.
//
// The page of 10,000 figures the drawing benchmarks share (BenchmarkPage.h
// of the store's tests). The program prints two ratios, each of the medians
// of 5 runs, and what a redraw costs:
//  - a whole run of the page program (this program with --page: a process
//    that makes the page's records, stores them and draws them into a PNG
//    file) against a whole run of rsvg-convert turning the same figures,
//    written as SVG, into a PNG of that size (target: at most 0.5);
//  - FdmDrawView drawing the stored page against the same primitives drawn
//    straight with cairo, with the same pens, fill rules and fonts and
//    without anti-aliasing (target: at most 1.2);
//  - the same page drawn twice in a row, the second time from the same
//    records (nothing changed): what a redraw of the page costs.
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
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "BenchmarkPage.h"
#include "StoredBenchPage.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwmisc32/MiscBlock.h"
#include "win/ByteOrder.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/Text.h"

extern char** environ;

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kRuns = 5;

using namespace benchpage;
using Bytes = std::vector<uint8_t>;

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
  // Both draw on a white page, cleared before the clock starts. The store
  // then draws the page again over itself from the same records.
  std::vector<double> again;
  for (int i = 0; i < kRuns; ++i) {
    page.Clear();
    store.push_back(Milliseconds([&] { page.Draw(); }));
    again.push_back(Milliseconds([&] { page.Draw(); }));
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
  std::printf("FdmDrawView again from the same records %.1f ms: ratio %.2f to the first draw\n",
              Median(again), Median(again) / Median(store));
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
