#include "ShortenTextToWidth.h"

#include "CommonDialogFonts.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Paint.h"

namespace core {

namespace {

constexpr char16_t kEllipsis[] = u"...";

// The text's width in the dialogs' font on a screen DC.
class TextMeasure {
 public:
  TextMeasure() : dc_(GetDC(nullptr)) {
    if (HFONT font = CommonDialogFont()) old_ = SelectObject(dc_, font);
  }
  ~TextMeasure() {
    if (old_) SelectObject(dc_, old_);
    ReleaseDC(nullptr, dc_);
  }
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  int Width(const std::u16string& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

std::u16string DoubleAmpersands(const std::u16string& text) {
  std::u16string doubled;
  for (char16_t c : text) {
    doubled.push_back(c);
    if (c == u'&') doubled.push_back(u'&');
  }
  return doubled;
}

}  // namespace

std::u16string ShortenTextToWidth(std::u16string_view text, int width) {
  const TextMeasure measure;
  std::u16string shown(text);
  if (measure.Width(shown) > width) {
    std::u16string kept(text);
    do {
      kept.pop_back();
      shown = kept + kEllipsis;
    } while (!kept.empty() && measure.Width(shown) > width);
  }
  return DoubleAmpersands(shown);
}

}  // namespace core
