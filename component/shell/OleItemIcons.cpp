#include "shell/OleItemIcons.h"

#include <string>

#include "shell/OleItems.h"
#include "bwoleutl/OleUtlIcon.h"
#include "com/ComApi.h"
#include "win/Image.h"
#include "win/Text.h"
#include "zidu/ModuleState.h"

namespace {

// ExtractIconA answers values up to 32 for a file without icons.
constexpr ULONG_PTR kNoIconLimit = 32;
constexpr int kMaxCountedIcons = 1024;
constexpr int kDefaultIconIndex = -1;

constexpr uint32_t kErrNotClientItem = 0x2020BC2;
// The item's display cannot be switched (to its content, or to an icon).
constexpr uint32_t kErrDisplayNotSwitched = 0x2020B1A;

// Our icon handles carry their table slot in the low 16 bits, so the whole
// value is compared: only the failure answers are 32 or less.
bool IsIcon(HICON icon) { return reinterpret_cast<ULONG_PTR>(icon) > kNoIconLimit; }

std::string ToMultiByte(const char16_t* text) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(static_cast<size_t>(size - 1));
  return out;
}

}  // namespace

int CountFileIcons(const char16_t* fileName) {
  if (!fileName || !*fileName) return 0;
  const std::string name = ToMultiByte(fileName);
  HINSTANCE module = AfxGetInstanceHandle();
  HICON probe = ExtractIconA(module, name.c_str(), 0);
  if (!IsIcon(probe)) return 0;
  DestroyIcon(probe);
  int count = 0;
  while (count < kMaxCountedIcons) {
    HICON icon = ExtractIconA(module, name.c_str(), static_cast<UINT>(count));
    if (!IsIcon(icon)) break;
    DestroyIcon(icon);
    ++count;
  }
  return count;
}

HGLOBAL SetOleItemIconInfo(const char16_t* iconFile, int iconIndex, const char16_t* iconLabel,
                           REFCLSID clsid) {
  OleUtlIconInfo info;
  const int icons = iconFile && *iconFile ? CountFileIcons(iconFile) : 0;
  if (icons > 0) {
    info.iconFile = iconFile;
    info.iconIndex = iconIndex >= 0 && iconIndex < icons ? iconIndex : 0;
  } else if (!OleUtlGetClassIcon(clsid, &info.iconFile, &info.iconIndex)) {
    return nullptr;
  }
  if (iconLabel) {
    info.label = iconLabel;
  } else {
    info.label = OleUtlGetClassLabel(clsid);
  }
  return OleUtlMakeIconPicture(info);
}

uint32_t SetOleItemDisplayAsIcon(COleUtlItem* item, int flag) {
  if (!OleUtlIsClientItem(item)) return kErrNotClientItem;
  if ((IsOleItemShownAsIcon(item) != 0) == (flag != 0)) return 0;
  CLSID clsid{};
  GetOleItemClassID(&clsid, item);
  if (flag) {
    // A class without a default icon has nothing to show: the item keeps
    // its content and the caller learns the switch failed.
    HGLOBAL picture = SetOleItemIconInfo(nullptr, kDefaultIconIndex, nullptr, clsid);
    const HRESULT shown = OleUtlSetIconicPresentation(item, picture);
    if (picture) GlobalFree(picture);
    return SUCCEEDED(shown) ? 0 : kErrDisplayNotSwitched;
  }
  LPOLESTR progId = nullptr;
  if (FAILED(ProgIDFromCLSID(clsid, &progId)) || !progId) return kErrDisplayNotSwitched;
  CoTaskMemFree(progId);
  item->SetDrawAspect(kOleUtlAspectContent);
  item->SetIconInfo({});
  return 0;
}
