// Dialog 290 ("任意線幅"): the user enters any line width from 0.1 to
// 100 mm. The caller gives the width to start from (-1 for none) and a mode
// (1 from the width commands and the road-width lists, 0 from the line-width
// lists); after OK the dialog holds the entered width.
//
// Not built yet: waits for the dialog's template and its edit field. Until
// then the width is entered through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kLineWidthDialogId = 290;

class CLineWidthDialog : public CBxDialog {
 public:
  CLineWidthDialog(double startWidth, int32_t mode)
      : CBxDialog(kLineWidthDialogId), startWidth_(startWidth), mode_(mode), width_(startWidth) {}

  double StartWidth() const { return startWidth_; }
  int32_t Mode() const { return mode_; }
  // The width the user entered.
  void Enter(double width) { width_ = width; }
  double Width() const { return width_; }

 private:
  double startWidth_;
  int32_t mode_;
  double width_;
};

}  // namespace core
