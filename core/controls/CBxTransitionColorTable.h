// The colours of a gradation as the gradation controls keep them: a first
// and a second colour and, between them, transition colours each with its
// position. A table may name a window it tells of its changes through five
// registered messages; the window is used only while it exists.
#pragma once

#include <vector>

#include "win/SystemInfo.h"
#include "win/Window.h"

namespace core {

struct CBxTransitionColor {
  COLORREF color = 0;
  LONG position = 0;
  bool operator==(const CBxTransitionColor&) const = default;
};

// The five messages a table sends to its window, registered once.
struct TransitionTableMessages {
  UINT colorInfoChanged, addColor, removeColor, copy, removeAll;
};
const TransitionTableMessages& TctMessages();

class CBxTransitionColorTable {
 public:
  COLORREF FirstColor() const { return first_; }
  COLORREF SecondColor() const { return second_; }
  void SetFirstColor(COLORREF color) { first_ = color; }
  void SetSecondColor(COLORREF color) { second_ = color; }
  const std::vector<CBxTransitionColor>& Colors() const { return colors_; }
  int Count() const { return static_cast<int>(colors_.size()); }
  void AppendColor(COLORREF color, LONG position) { colors_.push_back({color, position}); }
  // Changes the colour of the transition colour at a 0-based index; false
  // outside the list.
  bool SetColorAt(int index, COLORREF color);

  void SetNotifyWindow(HWND window) { notify_ = window; }
  // The window told of changes, null when it is gone.
  HWND GetNotifyWindow() const;

  // Takes the other table's colours; the notification window stays.
  void AssignColors(const CBxTransitionColorTable& other);

 private:
  COLORREF first_ = 0xFFFFFF;
  COLORREF second_ = 0;
  std::vector<CBxTransitionColor> colors_;
  HWND notify_ = nullptr;
};

}  // namespace core
