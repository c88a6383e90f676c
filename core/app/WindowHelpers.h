// Window helpers that the framework's window and dialog classes share: the
// enabling of a wrapped window, the current page of a paged window, the
// Windows version test and the atom of a window class. The wheel's line
// count is shared::WheelScrollLines (shared/WheelScrollLines.h).
#pragma once

#include "win/Version.h"
#include "win/Windows.h"

namespace core {

class WrappedWindow {
 public:
  explicit WrappedWindow(HWND hwnd) : hwnd_(hwnd) {}
  HWND Handle() const { return hwnd_; }
  void DisableWindow() { ::EnableWindow(hwnd_, FALSE); }
  void EnableWindow() { ::EnableWindow(hwnd_, TRUE); }

 private:
  HWND hwnd_;
};

// A window that shows one of its pages 1 to the page count at a time.
class PagedWindow : public WrappedWindow {
 public:
  PagedWindow(HWND hwnd, int pageCount, int currentPage = 1)
      : WrappedWindow(hwnd), pageCount_(pageCount), currentPage_(currentPage) {}

  int CurrentPage() const { return currentPage_; }
  // A page other than the current one within 1 to the count becomes current,
  // and with repaint the whole window is repainted; the answer is then the
  // repaint's result, else page (also for a page out of range, which
  // changes nothing).
  int SetCurrentPage(int page, bool repaint);

 private:
  int pageCount_;
  int currentPage_;
};

// Win32s or Windows NT before 4.
bool IsOldWindowsVersion(const OSVERSIONINFOW& version);
// The same for the version the program runs on, asked once.
bool IsOldWindowsVersion();

// The atom of a window class, taken from a hidden window made of it and
// destroyed again; 0 when no window of the class can be made.
ATOM GetWindowClassAtom(LPCWSTR className);

}  // namespace core
