/*
 * Implements the window helpers on top of Win32 calls: page switching, bitmap replacement, sizing
 * to an image, focus stepping, the version test and the class atom lookup. The parts work
 * independently of one another. Only the focus step calls itself, to descend into nested controls.
 */
#include "WindowHelpers.h"

#include <cstdlib>

#include "../framework/ResourceModules.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/Resources.h"
#include "zidu/Wnd.h"

namespace core {

namespace {

constexpr DWORD kFirstModernNtVersion = 4;
// EM_SETSEL from 0 to -1 selects the whole text.
constexpr LPARAM kSelectionToEnd = -1;

// The bitmap of resource id from the module that holds it; null for id 0
// or when there is none.
HBITMAP LoadBitmapResource(UINT id) {
  if (id == 0) return nullptr;
  const auto resourceId = static_cast<WORD>(id);
  HMODULE module = FindResourceModule(kResourceTypeBitmap, resourceId);
  return module ? LoadBitmapW(module, MAKEINTRESOURCEW(resourceId)) : nullptr;
}

}  // namespace

int PagedWindow::SetCurrentPage(int page, bool repaint) {
  if (page == currentPage_ || page < 1 || page > pageCount_) return page;
  currentPage_ = page;
  if (!repaint) return page;
  return InvalidateRect(Handle(), nullptr, TRUE);
}

bool BitmapImageWindow::SetBitmapImages(UINT normal, UINT pressed, UINT disabled, UINT focused,
                                        bool repaint) {
  HBITMAP image = LoadBitmapResource(normal);
  // Tested before any image is replaced, so a failure keeps the old set. The other three ids are
  // not tested: one that cannot be loaded leaves its state without an image.
  if (normal != 0 && !image) return false;
  const std::array<HBITMAP, kStateImages + 1> loaded = {image, LoadBitmapResource(pressed),
                                                        LoadBitmapResource(disabled),
                                                        LoadBitmapResource(focused)};
  for (size_t i = 0; i < loaded.size(); ++i) {
    // The old bitmap is deleted before the new handle takes its place; overwriting the handle
    // alone would leak the GDI object.
    images_[i].DeleteObject();
    images_[i].Attach(loaded[i]);
  }
  if (repaint) InvalidateRect(Handle(), nullptr, TRUE);
  return true;
}

void ResourceImageControl::SetSizeFromResource(bool repaint) {
  if (!image_) return;
  // A two-picture image 32 wide gives a control 16 wide. The height goes through abs because a
  // top-down bitmap stores it as a negative number.
  const LONG width = (style_ & kTwoPicturesStyle) ? image_->biWidth / 2 : image_->biWidth;
  SetWindowPos(Handle(), nullptr, 0, 0, width, std::abs(image_->biHeight),
               SWP_NOMOVE | SWP_NOZORDER);
  if (repaint) InvalidateRect(Handle(), nullptr, TRUE);
}

int MoveFocusToNextTabItem(const FocusOwner& owner, HWND window, bool backward, bool inner) {
  // A window without a permanent CWnd gives null here, and so takes the plain dialog path as well.
  const auto* composite = dynamic_cast<const CompositeControl*>(CWnd::FromHandlePermanent(window));
  if (!composite) {
    HWND item = GetNextDlgTabItem(window, nullptr, backward);
    if (!item || item == owner.window || IsChild(owner.window, item)) return 0;
    if (SendMessageW(item, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
      SendMessageW(item, EM_SETSEL, 0, kSelectionToEnd);
    }
    SetFocus(item);
    return 1;
  }
  HWND item = composite->NextInnerItem(inner ? nullptr : owner.currentItem, backward);
  if (!item) return 0;
  const bool controlParent =
      (static_cast<DWORD>(GetWindowLongW(item, GWL_EXSTYLE)) & WS_EX_CONTROLPARENT) != 0;
  // The nested step passes inner as true because the owner's current item belongs to the outer
  // control; it therefore starts at the nested control's first or last item. If it finds nothing
  // to focus, the item itself gets the focus.
  if (controlParent && MoveFocusToNextTabItem(owner, item, backward, true)) return 1;
  SetFocus(item);
  return 1;
}

bool IsOldWindowsVersion(const OSVERSIONINFOW& version) {
  if (version.dwPlatformId == VER_PLATFORM_WIN32s) return true;
  // NT 3.51 has major version 3 and counts as old, NT 4.0 does not; Windows 95 and 98 report
  // another platform id and are not old either.
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
         version.dwMajorVersion < kFirstModernNtVersion;
}

bool IsOldWindowsVersion() {
  static const bool old = [] {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    // If the version cannot be read, the system counts as not old, and that answer is kept for the
    // whole run.
    return GetVersionExW(&version) && IsOldWindowsVersion(version);
  }();
  return old;
}

ATOM GetWindowClassAtom(LPCWSTR className) {
  // The atom is read through a window handle, so a window has to exist for a moment; without
  // WS_VISIBLE it never appears on the screen.
  HWND hwnd =
      CreateWindowExW(0, className, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) return 0;
  const auto atom = static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM));
  DestroyWindow(hwnd);
  return atom;
}

}  // namespace core
