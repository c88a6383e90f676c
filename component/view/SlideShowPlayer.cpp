/*
 * Runs a slide show in one pane of the view, drawing each page into a memory bitmap. Start sizes
 * the pane to the monitor through Resize, which renders the first page, and remembers what Stop
 * puts back: the active pane, the top window's rectangle and the embedded-controls word. GoToPage
 * first makes sure that the bitmaps of the old and new pages exist, then runs the effect and
 * renders one page ahead. RenderPage moves the pane's current page as a side effect, so GoToPage
 * and Resize set it again afterwards.
 */
#include "view/SlideShowPlayer.h"

#include <algorithm>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/EmbeddedControls.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/SlideSetup.h"
#include "win/GlobalMemory.h"
#include "win/Monitor.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

namespace {

constexpr uint8_t kWholePaperZoom = 4;
constexpr uint8_t kPaperWidthZoom = 6;
constexpr int kWholePaperDisplay = 1;
constexpr int kNoEffectIndex = 1;
constexpr uint32_t kFirstEffectCode = 2;

}  // namespace

SlidePageBitmap::~SlidePageBitmap() {
  if (bitmap_) DeleteObject(bitmap_);
}

void SlidePageBitmap::Replace(HBITMAP bitmap) {
  if (!bitmap) return;
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = bitmap;
}

CSlideShowPlayer::~CSlideShowPlayer() = default;

CDravDoc* CSlideShowPlayer::Document() const { return view_->GetDocument(); }

CEditPane* CSlideShowPlayer::GetSlidePane() const {
  // The default pane is looked up with the slide-show layout set for a moment; the former layout
  // is put back before returning. Although const, this does write to the view.
  const int16_t layout = view_->GetLayout();
  view_->SetLayout(CDravView::kLayoutSlideShow);
  CEditPane* pane = view_->GetDefaultPane();
  view_->SetLayout(layout);
  return pane;
}

CEditPane* CSlideShowPlayer::SlidePane() {
  CEditPane* pane = GetSlidePane();
  // Creates the pane when there is none yet. Stop calls GetSlidePane instead, so that it does not
  // create a pane only to hide it.
  return pane ? pane : view_->CreatePane(CEditPane::kKindSlideShow);
}

std::list<int16_t> CSlideShowPlayer::GetCachedPages() const {
  std::list<int16_t> pages;
  for (const SlidePageBitmap& entry : cache_) pages.push_back(entry.GetPage());
  return pages;
}

// The cache keeps ownership of the returned bitmap; the handle is good only until its entry is
// trimmed, replaced or cleared.
HBITMAP CSlideShowPlayer::FindPageBitmap(int page) const {
  for (const SlidePageBitmap& entry : cache_) {
    if (entry.GetPage() == page) return entry.GetBitmap();
  }
  return nullptr;
}

// Neither the page being rendered nor the page being left loses its
// bitmap: a change in progress still draws from both.
void CSlideShowPlayer::TrimCache(int renderedPage) {
  if (cache_.size() < kTrimEntries) return;
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  if (memory.dwAvailPhys > kTrimMemory) return;
  // New entries go to the back of the list, so the first match is the oldest. With pages 1 to 5
  // cached, keptPage_ 1 and page 6 being rendered, page 1 is passed over and page 2 goes.
  auto oldest = std::find_if(cache_.begin(), cache_.end(), [&](const SlidePageBitmap& entry) {
    return entry.GetBitmap() && entry.GetPage() != renderedPage && entry.GetPage() != keptPage_;
  });
  if (oldest != cache_.end()) cache_.erase(oldest);
}

int CSlideShowPlayer::RenderPage(int page) {
  CDravDoc* document = Document();
  CSlideSetup* slides = document->FindSlideSetup();
  if (!slides) return 0;
  CEditPane* pane = SlidePane();
  if (!pane || !pane->m_hWnd) return 0;
  // Trimmed before the new bitmap is created, so that the freed memory can serve it.
  TrimCache(page);
  pane->SetCurrentPage(page);
  pane->ApplyZoom(
      slides->m_values.displayType == kWholePaperDisplay ? kWholePaperZoom : kPaperWidthZoom, 0, 0);
  RECT client{};
  pane->GetClientRect(&client);
  RECT area{};
  const RECT paper = pane->GetPageClientRect();
  // Only the visible part of the paper is rendered; when paper and client area do not meet, the
  // whole client area is.
  if (!IntersectRect(&area, &paper, &client)) area = client;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return 0;
  HDC window = GetDC(pane->m_hWnd);
  // Made compatible with the window's DC, not the memory DC: a new memory DC holds a monochrome
  // bitmap, and the page would come out monochrome too.
  HBITMAP bitmap = CreateCompatibleBitmap(window, width, height);
  HDC dc = bitmap ? CreateCompatibleDC(window) : nullptr;
  ReleaseDC(pane->m_hWnd, window);
  if (!bitmap || !dc) {
    if (bitmap) DeleteObject(bitmap);
    return 0;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT local{0, 0, width, height};
  HBRUSH base = CreateSolidBrush(slides->m_values.baseColorWhite ? RGB(255, 255, 255) : 0);
  FillRect(dc, &local, base);
  DeleteObject(base);
  CSlideBackground& background = slides->GetBackground();
  background.SetRects(local, local);
  background.SetContext(dc);
  background.Draw();
  background.SetContext(nullptr);
  // Shifts client coordinates to the bitmap's: with area.left at 240, a figure at client x = 240
  // lands in column 0. This must follow the background, which is drawn in bitmap coordinates from
  // (0, 0).
  SetViewportOrgEx(dc, -area.left, -area.top, nullptr);
  pane->PaintPageFigures(dc, area);
  // Deselected before the cache takes it, since DeleteObject fails on a bitmap still selected into
  // a DC.
  SelectObject(dc, old);
  DeleteDC(dc);
  // A page rendered again keeps its place in the list, so its age for trimming does not change.
  for (SlidePageBitmap& entry : cache_) {
    if (entry.GetPage() == page) {
      entry.Replace(bitmap);
      return 1;
    }
  }
  cache_.emplace_back(static_cast<int16_t>(page), bitmap);
  return 1;
}

int CSlideShowPlayer::GoToPage(int page) {
  CDravDoc* document = Document();
  CEditPane* pane = SlidePane();
  if (!pane) return 0;
  const int first = document->GetFirstPageIndex();
  const int last = document->GetLastPageIndex();
  const int shown = pane->GetCurrentPage();
  if (page < first) return first;
  // With pages 0 to 9 and page 4 shown, asking for 12 or for 4 returns 9 and changes nothing.
  if (page > last || page == shown) return last;
  CSlideSetup* slides = document->FindSlideSetup();
  if (!slides) return 0;
  // Set before the renders, because either of them may trim the cache and the page being left must
  // keep its bitmap for the transition.
  keptPage_ = shown;
  const bool rendered =
      (FindPageBitmap(shown) || RenderPage(shown)) && (FindPageBitmap(page) || RenderPage(page));
  if (!rendered) {
    keptPage_ = -1;
    return 0;
  }
  // Looked up only after both renders, which can remove or replace entries.
  HBITMAP oldBitmap = FindPageBitmap(shown);
  HBITMAP newBitmap = FindPageBitmap(page);
  if (slides->GetRunAnimation() == 1) UpdateEmbeddedControls(view_, 0);
  CSlideEffect& effect = slides->GetEffect();
  if (effect.GetIndex() > kNoEffectIndex) {
    const RECT picture = pane->GetSlidePictureRect(0);
    HDC dc = GetDC(pane->m_hWnd);
    pane->PaintSlideSurround(dc);
    effect.DrawTransition(dc, picture, newBitmap, oldBitmap);
    ReleaseDC(pane->m_hWnd, dc);
    ++transitions_;
  }
  if (effect.GetCode() < kFirstEffectCode) pane->Invalidate(FALSE);
  // Rendering ahead leaves the pane on the wrong page: a change from 3 to 4 renders 5 and makes it
  // current, until SetCurrentPage below returns to 4.
  if (page + 1 <= last && !FindPageBitmap(page + 1)) RenderPage(page + 1);
  keptPage_ = -1;
  pane->SetCurrentPage(page);
  pane->CentreSlideView();
  UpdateEmbeddedControls(view_, slides->GetRunAnimation());
  return 1;
}

void CSlideShowPlayer::Resize(const RECT& rect) {
  CEditPane* pane = SlidePane();
  if (!pane) return;
  const int32_t flag = view_->GetEmbeddedControlsWord();
  UpdateEmbeddedControls(view_, 0);
  if (pane->m_hWnd) {
    ::MoveWindow(pane->m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 TRUE);
  }
  // The bitmaps were made for the pane's former size, so all go and only the current page is
  // rendered at once.
  cache_.clear();
  const int page = pane->GetCurrentPage();
  RenderPage(page);
  pane->SetCurrentPage(page);
  pane->CentreSlideView();
  if (flag) UpdateEmbeddedControls(view_, flag);
}

int CSlideShowPlayer::Start(int startPage) {
  CDravDoc* document = Document();
  savedEmbeddedFlag_ = view_->GetEmbeddedControlsWord();
  UpdateEmbeddedControls(view_, 0);
  CEditPane* pane = SlidePane();
  if (!pane) return view_->GetLayoutSubMode();
  pane->ShowWindow(SW_SHOW);
  if (startPage < document->GetFirstPageIndex() || startPage > document->GetLastPageIndex()) {
    startPage = document->GetFirstPageIndex();
  }
  topWindow_ = view_->m_hWnd ? GetAncestor(view_->m_hWnd, GA_ROOT) : nullptr;
  // The primary screen is the fallback; when the top window's nearest monitor can be found, its
  // full rectangle is used, taskbar area included.
  RECT target{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (HMONITOR monitor =
          topWindow_ ? MonitorFromWindow(topWindow_, MONITOR_DEFAULTTONEAREST) : nullptr;
      monitor && GetMonitorInfoW(monitor, &info)) {
    target = info.rcMonitor;
  }
  previousPane_ = view_->GetActivePane();
  if (previousPane_ && previousPane_ != pane) {
    pane->SetViewPlanes(previousPane_->GetViewPlaneMask());
    pane->SetViewBackPages(previousPane_->GetViewBackPages());
  }
  // Must come before Resize, which renders whatever page is current in the pane.
  pane->SetCurrentPage(startPage);
  Resize(target);
  CSlideSetup* slides = document->FindSlideSetup();
  if (slides) {
    // Without a background the paper stays white; a background shows on the
    // base colour the setup asks for.
    const bool noBackground = slides->GetBackground().GetKind() == CSlideBackground::kNone;
    view_->SetPanesBaseColour(noBackground || slides->m_values.baseColorWhite != 0);
  }
  view_->SetActivePane(pane);
  if (topWindow_) {
    RECT window{};
    GetWindowRect(topWindow_, &window);
    // Moved only if some side falls short of the monitor. For a 1920 by 1080 target, a window
    // reaching from (-8, -8) to (1928, 1040) is enlarged because 1040 < 1080; one reaching down to
    // 1088 stays, and Stop then has nothing to restore.
    if (window.left > target.left || window.top > target.top || window.right < target.right ||
        window.bottom < target.bottom) {
      savedWindowRect_ = window;
      enlarged_ = 1;
      ::MoveWindow(topWindow_, target.left, target.top, target.right - target.left,
                   target.bottom - target.top, TRUE);
    }
  }
  if (CSelectionManager* selection = document->GetSelectionManager()) {
    selection->HideSelection();
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  // The feedback of a gesture in progress goes back to the pane the show
  // was started from, on that pane's page.
  if (CModeOverlayManager* overlays = document->GetOverlayManager(); overlays && previousPane_) {
    overlays->AttachToPane(previousPane_, 1);
    overlays->SetPage(static_cast<int16_t>(previousPane_->GetCurrentPage()));
  }
  // UpdateWindow paints any invalid area at once, so this happens before the embedded controls are
  // updated.
  if (pane->m_hWnd) UpdateWindow(pane->m_hWnd);
  if (slides && slides->GetRunAnimation()) UpdateEmbeddedControls(view_, slides->GetRunAnimation());
  const int subMode = view_->GetLayoutSubMode();
  if (subMode != 0) view_->SetActivePane(pane);
  return subMode;
}

void CSlideShowPlayer::Stop() {
  UpdateEmbeddedControls(view_, 0);
  // The window may have been destroyed during the show, so the handle is checked before it is
  // moved back.
  if (enlarged_ && topWindow_ && IsWindow(topWindow_)) {
    ::MoveWindow(topWindow_, savedWindowRect_.left, savedWindowRect_.top,
                 savedWindowRect_.right - savedWindowRect_.left,
                 savedWindowRect_.bottom - savedWindowRect_.top, TRUE);
  }
  enlarged_ = 0;
  topWindow_ = nullptr;
  if (CEditPane* pane = GetSlidePane()) pane->ShowWindow(SW_HIDE);
  // A pane that has left the view during the show has no index there and is not made active again.
  if (previousPane_ && view_->GetPaneIndex(previousPane_) >= 0) view_->SetActivePane(previousPane_);
  previousPane_ = nullptr;
  RECT client{};
  if (view_->m_hWnd) view_->GetClientRect(&client);
  view_->RecalcPaneLayout(0, client.right, client.bottom);
  // Each entry's destructor deletes its bitmap.
  cache_.clear();
  // The background's library objects live only while the show runs.
  if (CSlideSetup* slides = Document()->FindSlideSetup()) slides->GetBackground().Release();
  if (savedEmbeddedFlag_) UpdateEmbeddedControls(view_, savedEmbeddedFlag_);
}
