/*
 * Draws one list box cell at a time: check box, background, the texts column by column and, in a
 * separate call, the focus rectangle. PaintItem picks the colours, gives the check-box column to
 * DrawCheckBox, fills the rest and narrows the clip to each column so that a long text cannot run
 * into the next. A clip set through SetClip bounds the texts and is put back after each cell until
 * ClearClip; otherwise the cell's own rectangle serves.
 */
#include "ListBoxPainter.h"

#include <algorithm>

#include "ListBoxItemView.h"
#include "bwtex/TexTextOutput.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Paint.h"

namespace {

// Skips empty and inverted rectangles, which DrawCheckBox passes when the box is taller than its
// cell.
void Fill(HDC dc, const RECT& rect, int colour) {
  if (rect.right > rect.left && rect.bottom > rect.top) {
    ::FillRect(dc, &rect, ::GetSysColorBrush(colour));
  }
}

// Replaces the clip region of the DC instead of intersecting with it. GDI keeps its own copy, so
// the region can be deleted at once.
void SelectRect(HDC dc, const RECT& rect) {
  HRGN region = ::CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
  ::SelectClipRgn(dc, region);
  ::DeleteObject(region);
}

// A vertical line from y0 down to, not including, y1.
void Vertical(HDC dc, int x, int y0, int y1) {
  ::MoveToEx(dc, x, y0, nullptr);
  ::LineTo(dc, x, y1);
}

// The tick is built from strokes three pixels high: three columns going down, then four going up.
// In a box 13 wide x0 is left + 3, so the columns run from left + 4 to left + 10.
void DrawTick(HDC dc, const RECT& b) {
  if (b.right - b.left >= 9) {
    const int x0 = b.left + (b.right - b.left - 9) / 2 + 1;
    const int y0 = b.top + (b.bottom - b.top - 9) / 2 + 1;
    for (int k = 0; k < 3; ++k) Vertical(dc, x0 + 1 + k, y0 + 3 + k, y0 + 6 + k);
    for (int i = 0; i < 4; ++i) Vertical(dc, x0 + 4 + i, y0 + 4 - i, y0 + 7 - i);
    return;
  }
  // Below 9 pixels the tick hangs from the box's middle, and the rising part stops at the right
  // edge.
  const int l = b.left + 1, t = b.top + 1, r = b.right - 1, bottom = b.bottom - 1;
  const int m = t + (bottom - t) / 2;
  Vertical(dc, l + 1, m + 1, bottom);
  Vertical(dc, l + 2, m + 2, bottom + 1);
  for (int i = 0; i < 3 && l + 3 + i <= r; ++i) Vertical(dc, l + 3 + i, m + 1 - i, bottom - i);
}

}  // namespace

CBxListBoxItemPainter::CBxListBoxItemPainter(CBxListBoxItemView* view, CBxListBoxViewHost* host)
    : CBxItemPainter(view), view_(view), host_(host) {}

void CBxListBoxItemPainter::SetClip(HDC dc, const RECT& clip) {
  clip_ = clip;
  clipped_ = true;
  SelectRect(dc, clip);
}

void CBxListBoxItemPainter::ClearClip(HDC dc) {
  clipped_ = false;
  ::SelectClipRgn(dc, nullptr);
}

void CBxListBoxItemPainter::DrawCheckBox(HDC dc, const RECT& c, bool checked, bool enabled) {
  // A column 15 wide and 17 high at top 10 gives s = 13, y = 12 and a box of 14 by 14 from 11 to
  // 25.
  const int s = (c.right - c.left) - 2;
  const int y = c.top + ((c.bottom - c.top) - s) / 2;
  if (s <= 0 || y < 1) return;
  const RECT box{c.left + 1, y - 1, c.right, y + s};
  // Around the box the window colour, inside it too.
  Fill(dc, RECT{c.left, c.top, c.right, box.top}, COLOR_WINDOW);
  Fill(dc, RECT{c.left, box.bottom, c.right, c.bottom}, COLOR_WINDOW);
  Fill(dc, RECT{c.left, box.top, box.left, box.bottom}, COLOR_WINDOW);
  Fill(dc, RECT{box.left + 1, box.top + 1, box.right, box.bottom}, COLOR_WINDOW);
  if (checked) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    HGDIOBJ old = ::SelectObject(dc, pen);
    DrawTick(dc, box);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
  }
  // The edges come after the tick so that they cover any pixel of it on the border. The light
  // bottom and right edges own the two corners they share with the dark ones.
  Fill(dc, RECT{box.left, box.top, box.right - 1, box.top + 1}, COLOR_3DDKSHADOW);
  Fill(dc, RECT{box.left, box.top, box.left + 1, box.bottom - 1}, COLOR_3DDKSHADOW);
  Fill(dc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, COLOR_BTNFACE);
  Fill(dc, RECT{box.right - 1, box.top, box.right, box.bottom}, COLOR_BTNFACE);
}

void CBxListBoxItemPainter::PaintItem(HDC dc, const CBxItemCell& cell) {
  const auto* item = static_cast<const CBxListBoxItem*>(cell.item);
  if (!item) return;
  HWND window = view_->Owner() ? view_->Owner()->GetSafeHwnd() : nullptr;
  const bool controlEnabled = !window || ::IsWindowEnabled(window);
  int text = COLOR_WINDOWTEXT, back = COLOR_WINDOW;
  // Disabled wins over selected: a grey item never gets the highlight. Extended mode goes by each
  // item's selected bit, the other modes by the focus item.
  if (!controlEnabled || !item->Enabled()) {
    text = COLOR_GRAYTEXT;
  } else if ((item == view_->Focus() && view_->SingleSelected() && !view_->Extended()) ||
             (item->Selected() && view_->Extended())) {
    text = COLOR_HIGHLIGHTTEXT;
    back = COLOR_HIGHLIGHT;
  }
  RECT rest = cell.rect;
  const int offset = view_->Offset();
  if (view_->CheckBoxMode()) {
    // Scrolling sideways narrows this column: position 20 with offset -5 leaves 15 pixels, and at
    // -20 the box is gone and the background starts at the cell's left edge.
    const int width = host_->ColumnPosition(0) + offset;
    if (width > 0) {
      const RECT column{cell.rect.left, cell.rect.top, cell.rect.left + width, cell.rect.bottom};
      DrawCheckBox(dc, column, item->Checked(), item->Enabled() && controlEnabled);
      rest.left = column.right + 1;
    }
  }
  Fill(dc, rest, back);

  // Measured from the font already selected in dc, so the vertical centring below depends on what
  // the caller selected.
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  const int cellWidth = cell.rect.right - cell.rect.left;
  const RECT clip = clipped_ ? clip_ : cell.rect;
  // The columns end at the -1 mark: {0, -1} gives one.
  const size_t stops = static_cast<size_t>(
      std::find(view_->tabStops.begin(), view_->tabStops.end(), -1) - view_->tabStops.begin());
  for (size_t i = 0; i < stops; ++i) {
    const int position = host_->ColumnPosition(static_cast<int>(i));
    if (position < 0) continue;
    // A column ends at the nearest greater position, whatever the order of the stops. The last one
    // keeps the cell's edge, unshifted: with positions 20 and 80, width 200 and offset -30 the
    // columns span -10 to 50 and 50 to 200, before the check-box margin of 2.
    int right = cellWidth;
    for (size_t j = 0; j < stops; ++j) {
      const int other = host_->ColumnPosition(static_cast<int>(j));
      if (other > position && other < right) right = other;
    }
    int left = position + (view_->CheckBoxMode() ? 2 : 0);
    if (right < cellWidth) right += offset;
    left += offset;
    RECT column{cell.rect.left + left, cell.rect.top, cell.rect.left + right, cell.rect.bottom};
    RECT visible{};
    if (!::IntersectRect(&visible, &column, &clip)) continue;
    const CString* value = item->Text(i);
    if (!value || value->IsEmpty()) continue;
    // Only the clip is cut to the visible part; the text still starts at column.left, even left of
    // the cell, so it scrolls smoothly.
    SelectRect(dc, visible);
    HTEXCONTEXT context = host_->TextContext();
    TexAttachDC(context, dc);
    const HTEXFONT oldFont = TexSelectFont(context, host_->TextOutputFont());
    const COLORREF oldText = TexSetForegroundColor(context, ::GetSysColor(text));
    const COLORREF oldBack = TexSetBackgroundColor(context, ::GetSysColor(back));
    const int oldMode = TexSetBkMode(context, kTexOpaque);
    const UINT oldAlign = TexSetAlign(context, TA_LEFT | TA_TOP);
    TexTextOut(context, column.left, cell.rect.top + (view_->LineHeight() - metrics.tmHeight) / 2,
               *value, value->GetLength());
    // The context is the host's, so every setting is put back before the DC is detached.
    TexSetAlign(context, oldAlign);
    TexSetBkMode(context, oldMode);
    TexSetBackgroundColor(context, oldBack);
    TexSetForegroundColor(context, oldText);
    TexSelectFont(context, oldFont);
    TexDetachDC(context);
  }
  // Undoes the narrowing to the last drawn column.
  SelectRect(dc, clip);
}

void CBxListBoxItemPainter::DrawFocus(HDC dc, const CBxItemCell& cell) {
  RECT rect = cell.rect;
  const int shift = host_->ColumnPosition(0) + view_->Offset();
  // Starts where PaintItem starts the background beside a check box, one pixel past its column.
  if (shift > 0) rect.left += shift + (view_->CheckBoxMode() ? 1 : 0);
  // DrawFocusRect inverts, so a second call erases the first; fixed colours keep the pattern the
  // same both times.
  const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF oldBack = ::SetBkColor(dc, RGB(255, 255, 255));
  ::DrawFocusRect(dc, &rect);
  ::SetBkColor(dc, oldBack);
  ::SetTextColor(dc, oldText);
}
