/*
 * Tests a path by using it: the name is checked, then the file is opened for reading and closed at
 * once. A failure becomes a COM result, which a table turns into the component's error code. A
 * missing file gives ENOENT, then STG_E_FILENOTFOUND (0x80030002), and so 0x2020CC9 from the first
 * row.
 */
#include "shell/OleItemFilePath.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "com/Storage.h"
#include "win/Text.h"

namespace {

// The data-container library's own failures: its base plus a code.
constexpr uint32_t kContainerLibraryBase = 0x800F0000u;
constexpr size_t kMaxPathLength = 259;

struct ErrorMapping {
  uint32_t result;
  uint32_t code;
};

constexpr ErrorMapping kObjectFileErrors[] = {
    {0x80030002u, 0x2020CC9},
    {0x80030008u, 0x20209BD},
    {0x8007000Eu, 0x20209BD},
    {0x80030070u, 0x2020CCD},
    {0x800300FCu, 0x2020CC5},
    {kContainerLibraryBase + 0x07, 0x2020CC5},
    {kContainerLibraryBase + 0x22, 0x2020CC5},
    {kContainerLibraryBase + 0x29, 0x2020CC5},
    {kContainerLibraryBase + 0x2C, 0x2020CC5},
    {kContainerLibraryBase + 0x2D, 0x2020CC5},
    {0x80030106u, 0x2020CCE},
    {0x80070005u, 0x2020CCE},
    {kContainerLibraryBase + 0x05, 0x2020CC6},
    {kContainerLibraryBase + 0x06, 0x2020CC6},
};
constexpr uint32_t kOtherObjectFileError = 0x2020CF2;

HRESULT OpenResult(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return STG_E_FILENOTFOUND;
    case EACCES:
    case EPERM:
      return E_ACCESSDENIED;
    case ENOMEM:
      return E_OUTOFMEMORY;
    case ENAMETOOLONG:
      return STG_E_INVALIDNAME;
    default:
      // E_FAIL has no row in the table, so these errors end as kOtherObjectFileError.
      return E_FAIL;
  }
}

// The path must be a name of a file, short enough, and open for reading.
HRESULT CheckPath(const char16_t* fileName) {
  if (!fileName || !*fileName) return STG_E_INVALIDNAME;
  const std::u16string name(fileName);
  // Counted in UTF-16 units before the conversion: 259 pass and 260 are refused, however long the
  // UTF-8 form becomes.
  if (name.size() > kMaxPathLength) return STG_E_INVALIDNAME;
  const std::string path = win::WideToUtf8(name);
  // Cleared so that an open that fails without setting errno gives E_FAIL and not the meaning of
  // an older error.
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return OpenResult(errno);
  std::fclose(file);
  return S_OK;
}

}  // namespace

uint32_t ObjectFileErrorCode(HRESULT result) {
  const auto value = static_cast<uint32_t>(result);
  for (const ErrorMapping& mapping : kObjectFileErrors) {
    if (mapping.result == value) return mapping.code;
  }
  return kOtherObjectFileError;
}

uint32_t CheckObjectFilePath(const char16_t* fileName) {
  const HRESULT result = CheckPath(fileName);
  return SUCCEEDED(result) ? 0 : ObjectFileErrorCode(result);
}
