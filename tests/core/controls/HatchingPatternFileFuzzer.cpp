// The fuzz target of the hatching pattern table's readers: any bytes as a
// pattern file (LoadFile) and as the texts of the four sizes (SetText). A
// file that loads is saved and must load back to an equal table; one that
// does not load leaves the table as it was. A text that is taken reads
// back as a text of its slot's size; one that is refused leaves the bitmap
// as it was.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "HatchPatternStore.h"
#include "win/Paths.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("hatching-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    return made;
  }();
  return folder;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

bool SameTables(const core::CxbwHatchingPatternTable& a, const core::CxbwHatchingPatternTable& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (int i = 0; i < a.GetCount(); ++i) {
    if (!(*a.GetAt(i) == *b.GetAt(i))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path input = Folder() / "input.uhp";
  {
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::u16string name = win::WindowsPathFromLinux(input.string());
  const std::u16string copy = win::WindowsPathFromLinux((Folder() / "copy.uhp").string());

  core::CxbwHatchingPatternTable table;
  table.Add(u"FF,00,FF,00,FF,00,FF,00", u"", u"", u"");
  const core::CxbwHatchingPatternTable before = table;
  if (table.LoadFile(name.c_str())) {
    Check(table.SaveFile(copy.c_str()));
    core::CxbwHatchingPatternTable again;
    Check(again.LoadFile(copy.c_str()));
    Check(SameTables(again, table));
  } else {
    Check(SameTables(table, before));
  }

  // The bytes as a text, one character a byte.
  std::u16string text(data, data + size);
  text.erase(std::find(text.begin(), text.end(), u'\0'), text.end());
  for (int n : {8, 16, 24, 32}) {
    core::CxbwHatchingPattern pattern;
    pattern.Bitmap(static_cast<core::HatchPatternSize>(n / 8 - 1)).Invert();
    const core::CxbwHatchingPattern kept = pattern;
    if (pattern.SetText(n, text.c_str())) {
      char16_t buffer[300] = {};
      const int length = pattern.GetText(n, buffer, 300);
      Check(text.empty() ? length == 0 : length == n * (n / 4 + 1));
      if (length > 0) Check(core::CxbwPatternBitmap::ParseTextSize(buffer) == n);
    } else {
      Check(pattern == kept);
    }
  }
  return 0;
}
