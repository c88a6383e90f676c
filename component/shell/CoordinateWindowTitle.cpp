// The coordinate window's title, which names the unit of the current
// document's coordinates.
#include <string>

#include "shell/CoordinateWindow.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"

namespace {

constexpr char16_t kMillimetreTitle[] = u"(mm)";
constexpr char16_t kInchTitle[] = u"(inch)";
constexpr char16_t kUnnamedUserUnit[] = u"user";

// Widening each char by a cast is enough, because the text of an int holds only digits and a minus
// sign.
std::u16string ExponentText(int exponent) {
  std::u16string text;
  for (char c : std::to_string(exponent)) text.push_back(static_cast<char16_t>(c));
  return text;
}

// A custom unit gets its exponent, when that is not 0, before its name: exponent 3 and name km end
// the title with (E3 km), while exponent 0 and no name give (user).
std::u16string CoordinateWindowTitleOf(CDravDoc& document) {
  const DocumentCoordinateState& c = document.Coordinates();
  std::u16string title = CCoordinateWindow::kTitle;
  switch (c.unit) {
    case DocumentUserUnit::kMillimetre:
      return title + kMillimetreTitle;
    case DocumentUserUnit::kInch:
      return title + kInchTitle;
    case DocumentUserUnit::kCustom:
      break;
  }
  title += u"(";
  const int exponent = document.GetUnitExponent();
  if (exponent != 0) title += u"E" + ExponentText(exponent) + u" ";
  title += c.unitName.empty() ? std::u16string(kUnnamedUserUnit) : c.unitName;
  return title + u")";
}

}  // namespace

void CDravControlApp::UpdateCoordinateWindowTitle(CDravDoc* document) {
  // A document other than the active one changes nothing here and gets no OnUnitChanged call
  // either.
  if (!document || document != GetActiveDocument()) return;
  if (coordinateWindow_ && coordinateWindow_->GetHwnd()) {
    SetWindowTextW(coordinateWindow_->GetHwnd(), CoordinateWindowTitleOf(*document).c_str());
    InvalidateRect(coordinateWindow_->GetHwnd(), nullptr, TRUE);
  }
  // Reached even when the window does not exist.
  document->OnUnitChanged();
}
