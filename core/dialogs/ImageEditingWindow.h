// Window 297 "ｲﾒｰｼﾞ編集": shown modeless while a picture is being edited in
// the outside image editor. Its button "解除(&K)" asks the user whether to
// stop waiting; while that question is shown the window's asking flag is
// set. When the editing ends meanwhile, the flag is cleared instead of
// closing the window under the question: the window closes itself once
// the question is answered and then does not act on the answer.
//
// Not built yet: waits for the window's page (its text, the button and the
// question's message box); BeginAsking marks the question as shown.
#pragma once

#include <cstdint>

#include "FactoryDialogs.h"

namespace core {

inline constexpr uint32_t kImageEditingWindowId = 297;

class CImageEditingWindow : public CFactoryDialog {
 public:
  CImageEditingWindow() : CFactoryDialog(kImageEditingWindowId) {}
  void BeginAsking() { asking_ = true; }
  bool IsAsking() const { return asking_; }
  void ClearAsking() { asking_ = false; }

 private:
  bool asking_ = false;
};

}  // namespace core
