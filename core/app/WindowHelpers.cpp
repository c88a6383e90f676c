#include "WindowHelpers.h"

namespace core {

namespace {

constexpr DWORD kFirstModernNtVersion = 4;

}  // namespace

int PagedWindow::SetCurrentPage(int page, bool repaint) {
  if (page == currentPage_ || page < 1 || page > pageCount_) return page;
  currentPage_ = page;
  if (!repaint) return page;
  return InvalidateRect(Handle(), nullptr, TRUE);
}

bool IsOldWindowsVersion(const OSVERSIONINFOW& version) {
  if (version.dwPlatformId == VER_PLATFORM_WIN32s) return true;
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
         version.dwMajorVersion < kFirstModernNtVersion;
}

bool IsOldWindowsVersion() {
  static const bool old = [] {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExW(&version) && IsOldWindowsVersion(version);
  }();
  return old;
}

ATOM GetWindowClassAtom(LPCWSTR className) {
  HWND hwnd =
      CreateWindowExW(0, className, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) return 0;
  const auto atom = static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM));
  DestroyWindow(hwnd);
  return atom;
}

}  // namespace core
