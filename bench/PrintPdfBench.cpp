// Printing a page to PDF: the page of 10,000 figures the drawing
// benchmarks share (BenchmarkPage.h) on the first page of a document,
// printed by the document's PrintOut member called by name, as a macro
// prints: the print job reads its arguments and builds its sheet, the
// sheet output draws the page through the figure store's print view, and
// the printer library's virtual printer writes the PDF file. Against it,
// the figure store draws the same page into a PNG file. Medians of 5 runs
// each; the program prints their ratio (target: at most 3) and leaves the
// job's PDF file and page.png in the folder it is given.
//
// The document's paper is A4 without margins, so the whole page prints at
// 1:1 as the store's page picture shows it.
//
//   bench_print_pdf FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "StoredBenchPage.h"
#include "bwpre/Errors.h"
#include "objectmodel/PageSetup.h"
#include "ruzare/Paper.h"
#include "ruzare/Printer.h"
#include "shared/ByNameCalls.h"
#include "shell/DravDoc.h"

namespace {

constexpr int kRuns = 5;

// A new document holding the page on its first page, on A4 without
// margins; released when it goes.
class PrintedDocument {
 public:
  PrintedDocument() : doc_(new CDravDoc) {
    ok_ = doc_->InitializeData() == 0 && SetUpPaper() && Fill();
  }
  ~PrintedDocument() { doc_->InternalRelease(); }
  PrintedDocument(const PrintedDocument&) = delete;
  PrintedDocument& operator=(const PrintedDocument&) = delete;
  bool ok() const { return ok_; }

  // PrintOut(1, 1, 1) by name: page 1 of the pages; true when the member
  // answered that it printed.
  bool PrintOut() {
    const shared::ScriptArg target = shared::ScriptArg::InitShort(1);
    const shared::ScriptArg from = shared::ScriptArg::InitLong(1);
    const shared::ScriptArg to = shared::ScriptArg::InitLong(1);
    const shared::ScriptArg* args[] = {&target, &from, &to};
    shared::OwnedScriptValue printed;
    try {
      return shared::CallMethodByName(&doc_->m_xScript, u"PrintOut", &printed, 3, args) &&
             printed.ToBoolean();
    } catch (const CSprException& e) {
      std::fprintf(stderr, "PrintOut raised 0x%X\n", static_cast<unsigned>(e.Number()));
      SprClearErrorState();
      return false;
    }
  }

 private:
  bool SetUpPaper() {
    CPageSetup* setup = doc_->GetPageSetup();
    if (!setup || PRN_SelectPaperByName(&setup->m_values.paper, u"A4") != 0) return false;
    CPageSetup::Values& v = setup->m_values;
    v.topMargin = v.bottomMargin = v.leftMargin = v.rightMargin = 0;
    setup->Apply();
    return doc_->GetPageWidth() == benchpage::kPageWidth &&
           doc_->GetPageHeight() == benchpage::kPageHeight;
  }
  bool Fill() {
    const int slot = doc_->GetFirstPageIndex();
    for (const benchpage::Figure& f : benchpage::MakeFigures()) {
      std::vector<uint8_t> record = benchpage::RecordOf(doc_->GetStore(), f);
      if (doc_->AppendFigure(slot, record.data()) != 1) return false;
    }
    return doc_->GetFigureCount(slot) == benchpage::kFigures;
  }

  CDravDoc* doc_;
  bool ok_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(folder);
  PrnVirtualPrinter printer;
  printer.outputFolder = folder.string();
  BwRuzareSetPrinter(printer);
  PrintedDocument document;
  if (!document.ok()) {
    std::fprintf(stderr, "the document with the page of %d figures could not be made\n",
                 benchpage::kFigures);
    return 1;
  }
  benchpage::StoredPage page;
  const std::string png = (folder / "page.png").string();
  std::vector<double> printed, drawn;
  bool ok = true;
  for (int run = 0; run < kRuns; ++run) {
    printed.push_back(bench::Milliseconds([&] { ok = document.PrintOut() && ok; }));
    ok = ok && !BwRuzareLastOutput().empty();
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
  std::printf("PrintOut to %s %.1f ms, page to PNG %.1f ms: ratio %.2f (target at most 3)\n",
              BwRuzareLastOutput().c_str(), pdf, picture, pdf / picture);
  return 0;
}
