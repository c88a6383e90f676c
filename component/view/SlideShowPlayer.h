// CSlideShowPlayer: the view control's slide show. It shows the document's
// pages one at a time in a full-screen slide pane, each rendered once with
// the slide background into an off-screen bitmap kept in a small cache by
// page number, and changes pages by running the slide setup's transition
// from the bitmap of the page being left to that of the page being shown.
// After every change the next page is rendered ahead.
//
// The cache is trimmed only under memory pressure: before a render, with 5
// or more entries and at most 3 MB of physical memory available, the oldest
// entry that holds a bitmap goes, one per render, but never the bitmap of
// the page being left or being shown while a change is in progress.
#pragma once

#include <cstdint>
#include <list>

#include "win/Windows.h"

class CDravView;
class CDravDoc;
class CEditPane;

// One cache entry: a page and its bitmap, owned; a null bitmap given to
// Replace keeps the old one.
class SlidePageBitmap {
 public:
  SlidePageBitmap(int16_t page, HBITMAP bitmap) : page_(page), bitmap_(bitmap) {}
  ~SlidePageBitmap();
  SlidePageBitmap(const SlidePageBitmap&) = delete;
  SlidePageBitmap& operator=(const SlidePageBitmap&) = delete;
  int16_t GetPage() const { return page_; }
  HBITMAP GetBitmap() const { return bitmap_; }
  void Replace(HBITMAP bitmap);

 private:
  int16_t page_;
  HBITMAP bitmap_;
};

class CSlideShowPlayer {
 public:
  static constexpr size_t kTrimEntries = 5;
  static constexpr SIZE_T kTrimMemory = 0x300000;

  explicit CSlideShowPlayer(CDravView* view) : view_(view) {}
  ~CSlideShowPlayer();
  CSlideShowPlayer(const CSlideShowPlayer&) = delete;
  CSlideShowPlayer& operator=(const CSlideShowPlayer&) = delete;

  // Shows the start page (the first normal page for one outside the normal
  // pages) full screen; the view's layout sub-mode.
  int Start(int startPage);
  void Stop();
  // The first page index for a page before it, the last page index for
  // one after it or for the current page (nothing changes then), 0 when a
  // bitmap cannot be rendered, else 1.
  int GoToPage(int page);
  int RenderPage(int page);
  HBITMAP FindPageBitmap(int page) const;
  void Resize(const RECT& rect);

  CEditPane* GetSlidePane() const;
  size_t GetCacheCount() const { return cache_.size(); }
  // The cached pages, oldest first.
  std::list<int16_t> GetCachedPages() const;
  // How many transitions ran (one per page change with an effect).
  int GetTransitionCount() const { return transitions_; }

 private:
  CDravDoc* Document() const;
  CEditPane* SlidePane();
  void TrimCache(int renderedPage);

  CDravView* view_;
  CEditPane* previousPane_ = nullptr;
  std::list<SlidePageBitmap> cache_;
  int32_t savedEmbeddedFlag_ = 0;
  HWND topWindow_ = nullptr;
  RECT savedWindowRect_{};
  int32_t enlarged_ = 0;
  // The page being left while a change is in progress; its bitmap stays.
  int keptPage_ = -1;
  int transitions_ = 0;
};
