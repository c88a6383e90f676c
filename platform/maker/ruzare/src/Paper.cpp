#include "ruzare/Paper.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

constexpr int16_t kRuzareLandscape = 2;

struct PaperSheet {
  int16_t code;
  std::u16string_view name;
  int32_t width;
  int32_t height;
};

constexpr PaperSheet kA4Sheet{9, u"A4", 21000, 29700};
constexpr PaperSheet kPaperSheets[] = {
    {1, u"Letter", 21590, 27940}, {8, u"A3", 29700, 42000},  kA4Sheet,
    {11, u"A5", 14800, 21000},    {12, u"B4", 25700, 36400}, {13, u"B5", 18200, 25700},
};

const PaperSheet& SheetOf(const PrinterInformation& information) {
  for (const PaperSheet& sheet : kPaperSheets) {
    if (sheet.code == information.paperSize) return sheet;
  }
  return kA4Sheet;
}

}  // namespace

extern "C" void PRN_GetPaperSize(const PrinterInformation* information, int32_t* width,
                                 int32_t* height) {
  const PaperSheet& sheet = SheetOf(*information);
  int32_t w = sheet.width;
  int32_t h = sheet.height;
  if (information->orientation == kRuzareLandscape) std::swap(w, h);
  *width = w;
  *height = h;
}

extern "C" int PRN_GetPaperName(const PrinterInformation* information, char16_t* name,
                                size_t capacity) {
  const std::u16string_view text = SheetOf(*information).name;
  const size_t count = std::min(text.size(), capacity - 1);
  std::copy_n(text.begin(), count, name);
  name[count] = 0;
  return static_cast<int>(count);
}

extern "C" int PRN_SelectPaperByName(PrinterInformation* information, const char16_t* name) {
  const std::u16string_view wanted = name ? std::u16string_view(name) : std::u16string_view();
  for (const PaperSheet& sheet : kPaperSheets) {
    if (sheet.name != wanted) continue;
    information->paperSize = sheet.code;
    return 0;
  }
  return kPrnUnknownPaperName;
}
