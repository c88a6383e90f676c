/*
 * Finds how many lines one wheel step scrolls. NT from version 4 answers by a system setting;
 * older NT and Windows 9x are asked through the wheel driver's window, and a failed lookup or
 * another platform gives the default.
 */
#include "shared/WheelScrollLines.h"

#include "win/SystemInfo.h"
#include "win/Version.h"
#include "win/Window.h"

namespace shared {

namespace {

constexpr DWORD kFirstWheelSettingVersion = 4;
constexpr char16_t kWheelDriverClass[] = u"MouseZ";
constexpr char16_t kWheelDriverTitle[] = u"Magellan MSWHEEL";
constexpr char16_t kWheelDriverLinesMessage[] = u"MSH_SCROLL_LINES_MSG";

}  // namespace

int WheelScrollLines() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExW(&version)) return kDefaultWheelScrollLines;
  const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
  if (nt && version.dwMajorVersion >= kFirstWheelSettingVersion) {
    UINT lines = kDefaultWheelScrollLines;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
      return kDefaultWheelScrollLines;
    // WHEEL_PAGESCROLL, the whole-page setting, is UINT_MAX and comes out as -1.
    return static_cast<int>(lines);
  }
  if (!nt && version.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS) return kDefaultWheelScrollLines;
  const HWND driver = FindWindowW(kWheelDriverClass, kWheelDriverTitle);
  const UINT message = RegisterWindowMessageW(kWheelDriverLinesMessage);
  // No driver window means no one to ask, and a zero message means registration failed.
  if (!driver || !message) return kDefaultWheelScrollLines;
  return static_cast<int>(SendMessageW(driver, message, 0, 0));
}

}  // namespace shared
