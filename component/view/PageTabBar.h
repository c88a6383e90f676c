// The page tab bar of a view in layout 1 (the layout display), in the least
// form the document's pane services need: the first and second page the bar
// records for the panes that edit a pair of pages, and its refresh. The
// drawing view completes it (its window, tabs and page lists).
#pragma once

#include <cstdint>

class PageTabBar {
 public:
  static constexpr int32_t kNoPage = -1;

  int32_t GetFirstPage() const { return firstPage_; }
  int32_t GetSecondPage() const { return secondPage_; }
  void SetPages(int32_t first, int32_t second) {
    firstPage_ = first;
    secondPage_ = second;
  }
  // Reads the document's pages again; the count tells how often it did.
  void Refresh() { ++refreshCount_; }
  int GetRefreshCount() const { return refreshCount_; }

 private:
  int32_t firstPage_ = kNoPage;
  int32_t secondPage_ = kNoPage;
  int refreshCount_ = 0;
};
