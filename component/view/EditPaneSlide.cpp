// The slide pane: the player's bitmap of its page on black.
#include <cstdlib>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/SlideSetup.h"
#include "view/SlideShowPlayer.h"
#include "win/Paint.h"

namespace {

constexpr int kPaperWidthDisplay = 2;

// An empty or inverted rectangle is skipped, so callers may pass strips that have no area.
void FillBlack(HDC dc, const RECT& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  FillRect(dc, &rect, black);
  DeleteObject(black);
}

}  // namespace

// The paper-width display fills the client's width and centres the paper's height: paper 450 high
// in a client of 800 by 600 gives 0, 75, 800, 525. Other displays centre the paper at its own
// size, so a paper larger than the client gets negative left and top values.
RECT CEditPane::SlidePictureRect(int displayType, SIZE paper, SIZE client) {
  if (displayType == kPaperWidthDisplay) {
    if (paper.cy >= client.cy) return RECT{0, 0, client.cx, client.cy};
    const LONG top = (client.cy - paper.cy) / 2;
    return RECT{0, top, client.cx, top + paper.cy};
  }
  const LONG left = (client.cx - paper.cx) / 2;
  const LONG top = (client.cy - paper.cy) / 2;
  return RECT{left, top, left + paper.cx, top + paper.cy};
}

RECT CEditPane::GetSlidePictureRect(int displayType) const {
  const FDMRECT area = GetPageArea();
  // The absolute value keeps the size positive whichever sign the length conversion gives.
  const SIZE paper{std::abs(DocToClientLengthX(area.right - area.left)),
                   std::abs(DocToClientLengthY(area.bottom - area.top))};
  const RECT client = ClientRect();
  return SlidePictureRect(displayType, paper, SIZE{client.right, client.bottom});
}

// Composes the picture on black in a memory bitmap and copies it to the pane in one step, so the
// black is not seen before the picture.
void CEditPane::PaintSlidePicture(HDC dc) {
  CDravDoc* document = GetDocument();
  const CSlideSetup* slides = document->FindSlideSetup();
  CSlideShowPlayer* player = view_->GetSlideShowPlayer();
  if (!slides || !player) return;
  const int displayType = slides->m_values.displayType;
  HBITMAP page = player->FindPageBitmap(state_.currentPage);
  // A page without a bitmap is rendered on demand and then looked up again; if that also fails,
  // nothing is painted.
  if (!page && player->RenderPage(state_.currentPage)) {
    page = player->FindPageBitmap(state_.currentPage);
  }
  if (!page) return;
  const RECT client = ClientRect();
  const RECT display = pageClientRect_;
  // The surface starts at the client's origin, not at the display area, so client coordinates
  // serve for drawing on it without an offset.
  const int width = display.right + 1;
  const int height = display.bottom + 1;
  if (width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP surface = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ oldSurface = SelectObject(memory, surface);
  FillBlack(memory, RECT{0, 0, client.right + 1, client.bottom + 1});
  const RECT picture = GetSlidePictureRect(displayType);
  RECT shown{};
  if (IntersectRect(&shown, &picture, &display)) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ oldSource = SelectObject(source, page);
    // The picture is copied unscaled, and the source offset skips the part that is cut off: a
    // picture left of -100 with the display starting at 0 reads from column 100.
    BitBlt(memory, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
           source, shown.left - picture.left, shown.top - picture.top, SRCCOPY);
    SelectObject(source, oldSource);
    DeleteDC(source);
  }
  BitBlt(dc, display.left, display.top, display.right - display.left, display.bottom - display.top,
         memory, display.left, display.top, SRCCOPY);
  // The surface must be deselected before it is deleted, since GDI does not delete a bitmap that
  // is still selected into a device context.
  SelectObject(memory, oldSurface);
  DeleteObject(surface);
  DeleteDC(memory);
}

// Blackens four strips around the picture, with a one-pixel overlap onto its edges. Where the
// picture overhangs the client, the strip comes out empty and FillBlack skips it. A null dc means
// that the window's own is obtained and released here.
void CEditPane::PaintSlideSurround(HDC dc) {
  const CSlideSetup* slides = GetDocument()->FindSlideSetup();
  if (!slides || !m_hWnd) return;
  HDC target = dc ? dc : GetDC(m_hWnd);
  const RECT client = ClientRect();
  const RECT p = GetSlidePictureRect(slides->m_values.displayType);
  FillBlack(target, RECT{0, 0, p.left + 1, client.bottom + 1});
  FillBlack(target, RECT{0, 0, client.right + 1, p.top + 1});
  FillBlack(target, RECT{p.right - 1, 0, client.right + 1, client.bottom + 1});
  FillBlack(target, RECT{0, p.bottom - 1, client.right + 1, client.bottom + 1});
  if (!dc) ReleaseDC(m_hWnd, target);
}

void CEditPane::CentreSlideView() {
  const FDMRECT area = GetPageArea();
  const RECT client = ClientRect();
  const int paperHeight = std::abs(DocToClientLengthY(area.bottom - area.top));
  const RECT visible = GetVisibleRect();
  constexpr int kTopLeft = 0;
  constexpr int kCentre = 1;
  // A paper shorter than the client is centred vertically; otherwise its top edge goes to the top
  // of the view. The horizontal position is kept in both cases.
  if (paperHeight < client.bottom) {
    ShowPoint(state_.currentPage, (visible.left + visible.right) / 2, (area.top + area.bottom) / 2,
              kCentre, state_.zoom);
  } else {
    ShowPoint(state_.currentPage, visible.left, area.top, kTopLeft, state_.zoom);
  }
}

bool CEditPane::RouteSlideMarker(UINT message, WPARAM keys, LPARAM lParam) {
  if (message != WM_LBUTTONDOWN && message != WM_MOUSEMOVE && message != WM_LBUTTONUP) {
    return false;
  }
  CSlideSetup* slides = document_ ? document_->FindSlideSetup() : nullptr;
  if (!slides) return false;
  // The cast to a signed 16-bit value keeps positions left of or above the window negative, as
  // happens with a captured mouse: 65526 becomes -10.
  const int x = static_cast<int16_t>(LOWORD(lParam));
  const int y = static_cast<int16_t>(HIWORD(lParam));
  const UINT flags = static_cast<UINT>(keys);
  switch (message) {
    case WM_LBUTTONDOWN:
      return slides->BeginMarkerStroke(m_hWnd, flags, x, y);
    case WM_MOUSEMOVE:
      return slides->ContinueMarkerStroke(m_hWnd, flags, x, y);
    default:
      return slides->EndMarkerStroke(m_hWnd);
  }
}

// An unchanged flag causes no repaint; a change is stored even without a window.
void CEditPane::SetDisplayFlag(int32_t flag) {
  if (flag == displayFlag_) return;
  displayFlag_ = flag;
  if (m_hWnd) Invalidate(TRUE);
}
