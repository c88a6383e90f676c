/*
 * Formats document dates and editing times for display, and keeps the information list, the viewer
 * pane and an open viewer window in step with the item selected in the file dialog. A refresh
 * picks the pane by view style, then passes the selected path on to the viewer window whatever the
 * style. CViewerPane does nothing until Make has created its control and document, which are set
 * together. Files are opened on a file information object fetched from core::files anew for each
 * showing.
 */
#include "FileDialogInfoPanes.h"

#include <cstdio>

#include "../framework/BxFileInfo.h"
#include "DocumentInfoDialog.h"
#include "FileAccess.h"
#include "FileBaseDialog.h"
#include "FileDialogCommands.h"
#include "FileViewerWindow.h"
#include "win/Font.h"
#include "win/ListControls.h"
#include "win/Text.h"

namespace core::filedialog {

namespace {

constexpr uint64_t kHundredthsPerMinute = 6000;
constexpr uint64_t kHundredthsPerHour = 60 * kHundredthsPerMinute;
constexpr char16_t kHoursUnit[] = u"時間";
constexpr char16_t kMinutesUnit[] = u"分";

// The unit literals are UTF-16, while the formatted texts are byte strings in the system code
// page.
std::string Ansi(std::u16string_view text) { return win::WideToAnsiLenient(text); }

// Rounds up by testing the remainder instead of adding 5999 first, so even the largest value
// cannot overflow: 6000 gives 1, 6001 gives 2 and 0 stays 0.
uint64_t MinutesCountedUp(uint64_t hundredths) {
  return hundredths / kHundredthsPerMinute + (hundredths % kHundredthsPerMinute != 0 ? 1 : 0);
}

}  // namespace

std::string FormatDocumentTime(const DocumentTime& time) {
  char text[64];
  // The precision form pads with zeros, so year 987 becomes 0987. snprintf stops at the buffer's
  // end and terminates the text, whatever the fields hold.
  std::snprintf(text, sizeof text, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

std::string FormatEditingTime(uint64_t hundredths) {
  // Whether hours are shown is decided on the time itself: a time under an
  // hour shows only minutes, even when counting up makes them sixty.
  if (hundredths < kHundredthsPerHour) {
    return std::to_string(MinutesCountedUp(hundredths)) + " " + Ansi(kMinutesUnit);
  }
  // Only the rest after the whole hours is rounded. 3 hours 4 minutes 30 seconds is 1107000: the
  // rest 27000 counts up to 5, giving 3 hours and, after the extra blank, 5 minutes.
  const uint64_t minutes = MinutesCountedUp(hundredths % kHundredthsPerHour);
  return std::to_string(hundredths / kHundredthsPerHour) + " " + Ansi(kHoursUnit) + " " +
         (minutes < 10 ? " " : "") + std::to_string(minutes) + " " + Ansi(kMinutesUnit);
}

namespace {

constexpr int kColumnRoom = 12;

// Measures in the list's own font, because a fresh device context starts with the system font.
// Answers 0 without a device context, which leaves the column only its extra room.
int TextWidth(HWND window, const char16_t* text) {
  HDC dc = ::GetDC(window);
  if (!dc) return 0;
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(window, dc);
  return size.cx;
}

}  // namespace

void ShowNoDocumentInformation(HWND list) {
  if (!list) return;
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  // Asking for column 0 fails only while the list has no columns, so later calls reuse the four
  // made here.
  if (!::SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column))) {
    // The hidden first column, the labels, the colons and the values.
    for (int index = 0; index < 4; ++index) {
      LVCOLUMNW made{};
      made.mask = LVCF_WIDTH | LVCF_TEXT;
      made.cx = 0;
      made.pszText = const_cast<LPWSTR>(index == 2 ? u":" : u"");
      ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&made));
    }
  }
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  // The row must exist before its label can be set, since a subitem's text can only be given to an
  // item already in the list.
  LVITEMW row{};
  row.mask = LVIF_TEXT;
  row.pszText = const_cast<LPWSTR>(u"");
  ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
  LVITEMW label{};
  label.iSubItem = 1;
  label.pszText = const_cast<LPWSTR>(kNoDocumentInformation);
  ::SendMessageW(list, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&label));
  ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, 0);
  ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 1,
                 MAKELPARAM(TextWidth(list, kNoDocumentInformation) + kColumnRoom, 0));
  ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(0, 0));
  ::SendMessageW(list, LVM_SETCOLUMNWIDTH, 3, MAKELPARAM(kColumnRoom, 0));
}

DocumentInformation ShowDocumentInformation(const std::string& path) {
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  if (!info) return DocumentInformation::kNotAvailable;
  const int opened = core::files::OpenFileItem(info, path, 0, 1, 1, nullptr, false, false);
  {
    // A file that did not open shows the row that says nothing can be had.
    CDocumentInfoDialog dialog(info, true, nullptr);
    dialog.SetNoInformation(opened < 0);
    dialog.DoModal();
  }
  // Closed only if it was opened, and after the block above, so the dialog using the object is
  // already destroyed.
  if (opened >= 0) info->Close();
  return DocumentInformation::kShown;
}

bool CViewerPane::Make() {
  // A second call makes nothing new; it only tells whether the control's window still exists.
  if (viewer_) return viewer_->m_hWnd != nullptr;
  // Not built yet: the outside-view templates bring a viewer control of
  // their own, which is not bound here; their pane stays empty.
  if (!dialog_.m_hWnd || ::GetDlgItem(dialog_.m_hWnd, kViewerId)) return false;
  // Held locally until the window exists, so a failed attempt leaves viewer_ empty and a later
  // call can try again.
  auto viewer = std::make_unique<CxbwViewerCtrl>();
  // The dialog places it with the style's pane and shows it.
  if (!viewer->Create(nullptr, u"", WS_CHILD, CRect(0, 0, 0, 0), &dialog_, kViewerId)) {
    return false;
  }
  viewer_ = std::move(viewer);
  // The document works on the control, so it is made after it; as the later member it is also
  // destroyed first.
  document_ = std::make_unique<CViewerDocument>(*viewer_);
  document_->TurnOnDisplay();
  dialog_.Download().SetPaneViewer(viewer_.get());
  return true;
}

void CViewerPane::Refresh(bool force) {
  // document_ is set only after viewer_, so testing it also covers the control's pointer.
  if (!document_ || !viewer_->m_hWnd) return;
  std::string path;
  if (dialog_.GetSelectedItemPath(path) < 0 || path.empty()) return;
  if (!force && path == shownPath_) return;
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  if (!info) return;
  const int opened = core::files::OpenFileItem(info, path, 0, 1, 1, nullptr, false, false);
  // Remembered even when opening failed, so an unreadable item is not tried again at each refresh.
  // Without a free object the path is not remembered, and the next refresh tries again.
  shownPath_ = path;
  document_->Show(info, opened, path);
  info->Close();
}

bool CViewerPane::WaitsForPassword() const {
  return document_ && !document_->WaitingPath().empty();
}

bool CViewerPane::OnPasswordKey(short key, short shift) {
  // Only the pane's bit and the document's existence are tested here; the document judges the key
  // and whether a password is awaited.
  if (!document_ || !(dialog_.paneMask & kPasswordKeyPaneBit)) return false;
  return document_->OnKeyDown(key, shift, &dialog_);
}

}  // namespace core::filedialog

void CBxFileBaseDialog::RefreshInfoPane(int, int) {
  if (ViewStyle() == 3) {
    core::filedialog::ShowNoDocumentInformation(::GetDlgItem(m_hWnd, kInfoListId));
  } else if (ViewStyle() == 4) {
    // Not forced, so a refresh with the selection unchanged does not load the file again.
    Commands().ViewerPane().Refresh(false);
  }
  // An open viewer window follows the selection.
  if (CFileViewerWindow* window = download_.ViewerWindow()) {
    std::string path;
    if (GetSelectedItemPath(path) != -1) window->ShowFile(path.c_str());
  }
}
