// The fuzz target of the stock template file: any bytes as the stream of the
// file, read by the store. A read either gives exactly the records the
// header's total counts, each with its texts ended within their fields, or
// fails with an empty list; the file is never changed by reading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../core/filefront/TemplateGroups.h"
#include "TemplateStockBytes.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace {

#define Check(holds) CheckAt(holds, __LINE__)
void CheckAt(bool holds, int line) {
  if (holds) return;
  std::fprintf(stderr, "template_stock_file_fuzzer: check at line %d failed\n", line);
  std::abort();
}

namespace fs = std::filesystem;
namespace ff = core::filefront;

// The profile folder the store reads the file from, made once. The fuzz
// driver may end the process without running exit handlers, so the folder
// has one fixed name that the next run takes over.
const fs::path& ProfileFolder() {
  static const fs::path folder = [] {
    fs::path made = fs::path(win::DriveCFolder()) / "template-stock-fuzz";
    fs::create_directories(made);
    const std::u16string text = win::WindowsPathFromLinux(made.string()) + u"\\";
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", 0, nullptr,
                    0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExW(key, u"CommonProfileDravik11", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    return made;
  }();
  return folder;
}

std::vector<char> DiskBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path disk = ProfileFolder() / "Dr11_stk.tgf";
  std::u16string path;
  ff::GetStockTemplateFilePath(&path);
  Check(templatetest::WriteStockStream(path, data, size));
  const std::vector<char> before = DiskBytes(disk);

  ff::TemplateGroupList list;
  const BOOL read = list.LoadStockFile();
  if (read) {
    uint32_t total = 0;
    Check(size >= 32);
    std::memcpy(&total, data + 8, sizeof total);
    Check(std::memcmp(data, "DTGFILE", 8) == 0);
    Check(total >= 32 && (total - 32) % 1380 == 0 && total <= size);
    Check(list.GetRecordCount() == static_cast<int>((total - 32) / 1380));
    ff::TemplateGroupRecord record;
    for (int i = 0; i < list.GetRecordCount(); ++i) {
      Check(list.GetRecord(i, &record) == 1);
      Check(ff::FieldText(record.name).size() < 128);
      Check(ff::FieldText(record.folder).size() < 260);
      // The records the store can list for a group of the file.
      ff::TemplateGroupList categories;
      categories.LoadCategories(record);
    }
  } else {
    Check(list.GetRecordCount() == 0);
  }
  Check(DiskBytes(disk) == before);
  return 0;
}
