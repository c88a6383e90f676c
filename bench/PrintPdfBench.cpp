// Printing a page to PDF: the page of 10,000 figures the drawing
// benchmarks share (StoredBenchPage.h) printed through the printer
// library's virtual printer into a PDF file, against the figure store
// drawing the same page into a PNG file. Medians of 5 runs each; the
// program prints their ratio (target: at most 3) and leaves page.pdf and
// page.png in the folder it is given.
//
//   bench_print_pdf FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "StoredBenchPage.h"
#include "ruzare/Printer.h"

namespace {

constexpr int kRuns = 5;

bool PrintPage(benchpage::StoredPage& page) {
  const PrinterInformation a4;
  const PrnDocument document{&a4, "page", 0, nullptr, 1, FALSE, nullptr, nullptr};
  HPRNJOB job = nullptr;
  HDC dc = nullptr;
  if (PRN_StartDocument(&document, &job, &dc) != 0) return false;
  POINT origin{};
  bool ok = PRN_StartPage(job, &a4, &origin) == 0 && page.DrawInto(dc) && PRN_EndPage(job) == 0;
  ok = PRN_EndDocument(job, ok ? 0 : 1) == 0 && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  PrnVirtualPrinter printer;
  printer.outputFolder = folder.string();
  BwRuzareSetPrinter(printer);
  benchpage::StoredPage page;
  const std::string png = (folder / "page.png").string();
  std::vector<double> printed, drawn;
  bool ok = true;
  for (int run = 0; run < kRuns; ++run) {
    printed.push_back(bench::Milliseconds([&] { ok = PrintPage(page) && ok; }));
    drawn.push_back(bench::Milliseconds([&] {
      page.Clear();
      ok = page.Draw() && page.WritePng(png) && ok;
    }));
  }
  if (!ok) {
    std::fprintf(stderr, "printing or drawing the page failed\n");
    return 1;
  }
  const double pdf = bench::Median(printed), picture = bench::Median(drawn);
  std::printf("page to PDF %.1f ms, page to PNG %.1f ms: ratio %.2f (target at most 3)\n", pdf,
              picture, pdf / picture);
  return 0;
}
