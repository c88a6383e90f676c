/*
 * Runs poppler's command-line tools as child programs and turns what they give back into a
 * Picture, a text or a number. Rendering goes through a PNG in the run's temporary folder, which
 * ReadPng decodes; the text and the page count come from the captured output.
 */
#include "PdfPages.h"

#include <filesystem>
#include <regex>

#include "TestSupport.h"

namespace testsupport {

namespace {

// A page below 1 adds no options, so the tool keeps its default of the whole file; page 3 gives -f
// 3 -l 3.
std::vector<std::string> PageRange(int page) {
  if (page < 1) return {};
  return {"-f", std::to_string(page), "-l", std::to_string(page)};
}

}  // namespace

bool RenderPdfPage(const std::string& path, int page, Picture* picture) {
  const std::string stem = TempRoot() + "/pdf-page-" + std::to_string(page);
  // With -singlefile the tool adds no page number to the name, so the picture is found at stem +
  // ".png".
  std::vector<std::string> argv = {"pdftoppm", "-png", "-r", "96", "-aa", "no", "-aaVector", "no",
                                   "-singlefile"};
  for (std::string& part : PageRange(page)) argv.push_back(std::move(part));
  argv.push_back(path);
  argv.push_back(stem);
  if (RunProgram(argv).exitCode != 0) return false;
  const bool read = ReadPng(stem + ".png", picture);
  std::filesystem::remove(stem + ".png");
  return read;
}

std::string PdfText(const std::string& path, int page) {
  std::vector<std::string> argv = {"pdftotext"};
  for (std::string& part : PageRange(page)) argv.push_back(std::move(part));
  argv.push_back(path);
  argv.push_back("-");
  return RunProgram(argv).output;
}

int PdfPageCount(const std::string& path) {
  const ProgramResult info = RunProgram({"pdfinfo", path});
  std::smatch found;
  // The match points into info.output, so info must outlive found.
  static const std::regex pages(R"(Pages:\s+([0-9]+))");
  if (info.exitCode != 0 || !std::regex_search(info.output, found, pages)) return -1;
  return std::stoi(found[1]);
}

}  // namespace testsupport
