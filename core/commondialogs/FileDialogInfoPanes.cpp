#include "FileDialogInfoPanes.h"

#include <cstdio>

#include "FileBaseDialog.h"
#include "win/Font.h"
#include "win/ListControls.h"
#include "win/Text.h"

namespace core::filedialog {

namespace {

constexpr uint32_t kHundredthsPerMinute = 6000;
constexpr uint32_t kMinutesPerHour = 60;
constexpr char16_t kHoursUnit[] = u"時間";
constexpr char16_t kMinutesUnit[] = u"分";

std::string Ansi(std::u16string_view text) { return win::WideToAnsiLenient(text); }

}  // namespace

std::string FormatDocumentTime(const DocumentTime& time) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  return text;
}

std::string FormatEditingTime(uint32_t hundredths) {
  const uint32_t minutesUp =
      hundredths / kHundredthsPerMinute + (hundredths % kHundredthsPerMinute != 0 ? 1 : 0);
  const uint32_t hours = minutesUp / kMinutesPerHour;
  const uint32_t minutes = minutesUp % kMinutesPerHour;
  if (hours == 0) return std::to_string(minutes) + " " + Ansi(kMinutesUnit);
  return std::to_string(hours) + " " + Ansi(kHoursUnit) + " " + (minutes < 10 ? " " : "") +
         std::to_string(minutes) + " " + Ansi(kMinutesUnit);
}

namespace {

constexpr int kColumnRoom = 12;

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

DocumentInformation ShowDocumentInformation(const std::string&) {
  return DocumentInformation::kNotAvailable;
}

}  // namespace core::filedialog

void CBxFileBaseDialog::RefreshInfoPane(int, int) {
  if (ViewStyle() != 3) return;
  core::filedialog::ShowNoDocumentInformation(::GetDlgItem(m_hWnd, kInfoListId));
}
