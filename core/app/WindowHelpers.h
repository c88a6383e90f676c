// Window helpers that the framework's window and dialog classes share: the
// enabling of a wrapped window, the current page of a paged window, the
// bitmaps of an image control, the Windows version test and the atom of a
// window class. The wheel's line
// count is shared::WheelScrollLines (shared/WheelScrollLines.h).
#pragma once

#include <array>

#include "win/Version.h"
#include "win/Windows.h"
#include "zidu/Gdi.h"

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

// A control that shows a bitmap, with images of its own for its pressed,
// disabled and focused states (state images 1 to 3).
class BitmapImageWindow : public WrappedWindow {
 public:
  static constexpr int kStateImages = 3;

  using WrappedWindow::WrappedWindow;

  // The bitmap of resource normal (from the module that holds bitmap
  // resources) becomes the image, or none for id 0; pressed, disabled and
  // focused likewise become state images 1 to 3. With repaint the whole
  // control is repainted. False, with nothing changed, only when a
  // non-zero normal id cannot be loaded.
  bool SetBitmapImages(UINT normal, UINT pressed, UINT disabled, UINT focused, bool repaint);
  HBITMAP Image() const { return images_[0]; }
  // State 1 to kStateImages.
  HBITMAP StateImage(int state) const { return images_[state]; }

 private:
  std::array<CBitmap, kStateImages + 1> images_;
};

// A control that shows an image from a locked bitmap resource (a packed
// device-independent bitmap); with style flag 2 the image holds two
// pictures side by side, as CreateMaskedBitmap takes them.
class ResourceImageControl : public WrappedWindow {
 public:
  static constexpr DWORD kTwoPicturesStyle = 2;

  ResourceImageControl(HWND hwnd, DWORD style, const BITMAPINFOHEADER* image)
      : WrappedWindow(hwnd), style_(style), image_(image) {}

  // Sizes the control, without moving it, to the image's width (half of it
  // for two pictures) and height; with repaint the whole control is
  // repainted. Nothing without an image.
  void SetSizeFromResource(bool repaint);

 private:
  DWORD style_;
  const BITMAPINFOHEADER* image_;
};

// A composite control of the framework: a window whose inner items the
// focus steps through one by one.
class CompositeControl {
 public:
  virtual ~CompositeControl() = default;
  // The inner item after (backward: before) item; from null the first
  // (backward: the last); null past the end.
  virtual HWND NextInnerItem(HWND item, bool backward) const = 0;
};

// The window the focus moves on from: its own window and its current item.
struct FocusOwner {
  HWND window = nullptr;
  HWND currentItem = nullptr;
};

// Moves the focus one step into window. A window that is no composite
// control (a CWnd that is no CompositeControl, or no CWnd) gives its first
// (backward: last) tab item the focus, with its whole text selected when
// it takes a selection; 0 when it has none or the item lies inside the
// owner's window. A composite control gives the focus to its inner item
// after (backward: before) the owner's current item, or from none when
// inner is set; an item with WS_EX_CONTROLPARENT is first stepped into the
// same way. 1 when the focus moved, 0 when the control has no such item.
int MoveFocusToNextTabItem(const FocusOwner& owner, HWND window, bool backward, bool inner);

// Win32s or Windows NT before 4.
bool IsOldWindowsVersion(const OSVERSIONINFOW& version);
// The same for the version the program runs on, asked once.
bool IsOldWindowsVersion();

// The atom of a window class, taken from a hidden window made of it and
// destroyed again; 0 when no window of the class can be made.
ATOM GetWindowClassAtom(LPCWSTR className);

}  // namespace core
