// The layout display's labels under the thumbnails and the frame of the
// chosen thumbnail.
#include <algorithm>
#include <string>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/LayoutDisplay.h"
#include "win/Font.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

namespace {

constexpr char16_t kPageWord[] = u"ページ";
constexpr char16_t kPlaneWord[] = u"プレーン";
constexpr char16_t kFullWidthZero = u'０';
constexpr char16_t kFullWidthA = u'Ａ';
constexpr int kLongLabel = 1;
constexpr int kShortLabel = 2;
// The label strip: text inset from the strip's left and top, and the part
// of the strip height the text leaves free.
constexpr int kStripInset = 4;
constexpr int kStripTextTop = 2;
constexpr int kCellMargin = 16;
constexpr int kLongPageLabelHeights = 9;
constexpr int kLongPlaneLabelHeights = 8;
constexpr int kShortPageLabelHeights = 2;

std::u16string FullWidthDigits(int n) {
  std::u16string digits;
  for (char c : std::to_string(n)) digits += static_cast<char16_t>(kFullWidthZero + (c - '0'));
  return digits;
}

// Kana and full-width digits and letters lie at or above this code, plain digits and letters below
// it; PaintLabels uses this to estimate the text width.
bool IsFullWidth(char16_t c) { return c >= 0x3000; }

}  // namespace

// Compares twice the cell width, less a margin, with multiples of the text height. A cell 60 wide
// with text 12 high gives 104: short of the 108 a long page label needs, but enough for the 96 of
// a long plane label.
int CLayoutDisplay::LabelFormat(int cellWidth, int textHeight, bool planes) {
  const int b = cellWidth * 2 - kCellMargin;
  if (b >= (planes ? kLongPlaneLabelHeights : kLongPageLabelHeights) * textHeight) {
    return kLongLabel;
  }
  if (b >= (planes ? 1 : kShortPageLabelHeights) * textHeight) return kShortLabel;
  return 0;
}

std::u16string CLayoutDisplay::LabelText(int kind, int item) const {
  // The text height must be derived as in PaintLabels, or the chosen form would not match the
  // space it is drawn in.
  const int format = LabelFormat(cellWidth_, LabelHeight() - kStripInset, kind == kPlanes);
  if (format == 0) return {};
  if (kind == kPlanes) {
    // Plane indexes start at 1, so index 1 becomes offset 0, the letter A.
    const auto letter = static_cast<char16_t>(item - 1);
    if (format == kShortLabel) return std::u16string(1, static_cast<char16_t>(u'A' + letter));
    return std::u16string(1, static_cast<char16_t>(kFullWidthA + letter)) + kPlaneWord;
  }
  // Pages are numbered within their kind, not by slot: the kind's first slot is labelled 1.
  const int n = item - FirstItem(kind) + 1;
  if (format == kShortLabel) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  }
  return FullWidthDigits(n) + kPageWord;
}

bool CLayoutDisplay::ShowsActive() const {
  return !suspended_ && view_->GetApp()->GetActiveView() == view_;
}

// The white fill also wipes the chosen thumbnail's frame, so Highlight has to come last. Passing
// it null keeps the present choice, but it still makes the chosen pane active.
void CLayoutDisplay::PaintLabels() {
  if (!view_->m_hWnd || kind_ == kNone) return;
  HDC dc = GetDC(view_->m_hWnd);
  RECT client{};
  view_->GetClientRect(&client);
  RECT whole{client.left, client.top, client.right + 1, client.bottom + 1};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &whole, white);
  DeleteObject(white);
  const int label = LabelHeight();
  const int textHeight = label - kStripInset;
  const COLORREF pageColour =
      ShowsActive() ? RGB(0, 0, 0) : view_->GetApp()->GetSystemColour(COLOR_INACTIVECAPTION);
  SetBkMode(dc, TRANSPARENT);
  const int first = FirstShown(kind_);
  for (int i = 0; i < GetPaneCount(); ++i) {
    CEditPane* pane = panes_[static_cast<size_t>(i)];
    if (!pane->m_hWnd || !::IsWindowVisible(pane->m_hWnd)) continue;
    // Pane i stands for the item i places after the first shown one; hidden panes are skipped
    // without shifting the others.
    const std::u16string text = LabelText(kind_, first + i);
    if (text.empty()) continue;
    RECT cell{};
    pane->GetWindowRect(&cell);
    POINT corners[2] = {{cell.left, cell.top}, {cell.right, cell.bottom}};
    for (POINT& corner : corners) ::ScreenToClient(view_->m_hWnd, &corner);
    int s = 0;
    // An estimate rather than a measurement: full-width characters count as one text height and
    // others as half, so "１ページ" at height 12 counts as 48.
    for (char16_t c : text) s += IsFullWidth(c) ? textHeight : textHeight / 2;
    const int left = corners[0].x + kStripInset;
    const int w = corners[0].x + cellWidth_ - left;
    // Centres the text in what is left of the cell: for a cell 100 wide and text of 48, w is 96
    // and the text starts 22 past left. Text that does not fit starts at left.
    const int x = s < w ? left + (w - s - kStripInset) / 2 : left;
    SetTextColor(dc, kind_ == kPlanes ? RGB(0, 0, 0) : pageColour);
    TextOutW(dc, x, corners[1].y + kStripTextTop, text.c_str(), static_cast<int>(text.size()));
  }
  ReleaseDC(view_->m_hWnd, dc);
  Highlight(nullptr, kActiveHighlight);
}

// A pane from the grid becomes the choice before the frame is drawn; null or a pane outside the
// grid leaves the choice alone. The code is stored even when the chosen item is scrolled out of
// view and nothing can be drawn.
void CLayoutDisplay::Highlight(CEditPane* pane, int code) {
  if (kind_ == kNone) return;
  if (pane) {
    const int index =
        static_cast<int>(std::find(panes_.begin(), panes_.end(), pane) - panes_.begin());
    if (index < GetPaneCount()) SetChosen(kind_, FirstShown(kind_) + index);
  }
  highlight_ = code;
  const int shown = GetChosen() - FirstShown(kind_);
  CEditPane* chosen = GetPane(shown);
  if (!chosen || !chosen->m_hWnd || !view_->m_hWnd) return;
  // Any code but the active one paints the frame in the white of the view's background, which
  // erases it.
  const COLORREF colour = code != kActiveHighlight
                              ? RGB(255, 255, 255)
                              : view_->GetApp()->GetSystemColour(
                                    ShowsActive() ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  RECT cell{};
  chosen->GetWindowRect(&cell);
  POINT corners[2] = {{cell.left, cell.top}, {cell.right, cell.bottom}};
  for (POINT& corner : corners) ::ScreenToClient(view_->m_hWnd, &corner);
  // The frame lies one pixel outside the pane's window, so it is drawn on the view and the pane's
  // own painting does not cover it.
  RECT frame{corners[0].x - 1, corners[0].y - 1, corners[1].x + 1, corners[1].y + 1};
  HDC dc = GetDC(view_->m_hWnd);
  HBRUSH brush = CreateSolidBrush(colour);
  FrameRect(dc, &frame, brush);
  DeleteObject(brush);
  ReleaseDC(view_->m_hWnd, dc);
  // Erasing a frame must not activate its pane, so this is tied to the active code.
  if (code == kActiveHighlight) view_->SetActivePane(chosen);
}
