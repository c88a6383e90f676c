// The simple paper setting dialog (349): the user picks one of fifteen
// common papers ("標準", the standard paper, changes nothing) for a new
// document. It only answers the index and the paper's name; the new
// document action sets the paper.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"
#include "NewDocument.h"

namespace core {

inline constexpr size_t kSimplePaperCount = 15;
// The papers in list order; the list shows each name on two lines, broken
// at "・".
inline constexpr std::array<const char16_t*, kSimplePaperCount> kSimplePaperNames = {
    u"標準",
    u"A3 単票・縦方向",
    u"A4 単票・縦方向",
    u"A3 単票・横方向",
    u"A4 単票・横方向",
    u"B3 単票・縦方向",
    u"B4 単票・縦方向",
    u"B5 単票・縦方向",
    u"B3 単票・横方向",
    u"B4 単票・横方向",
    u"B5 単票・横方向",
    u"ﾊｶﾞｷ 単票・縦方向",
    u"ﾊｶﾞｷ 単票・横方向",
    u"ﾚﾀｰ 単票・縦方向",
    u"ﾚﾀｰ 単票・横方向",
};

class CSimplePaperDialog : public CBxDialog {
 public:
  static constexpr UINT kPaperList = 1005;
  // Ends the dialog like OK but without taking the focused paper.
  static constexpr UINT kCancelButton = 1006;

  CSimplePaperDialog() : CBxDialog(kSimplePaperDialogId) {}

  // Out: the focused paper's index (-1 when none has the focus) and name
  // after OK, a double click or Enter in the list; index 0 otherwise.
  SimplePaperValues values;

 protected:
  // Not built yet: the list shows the papers' names without their
  // pictures, which wait for the paper bitmaps.
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND List() const;
};

}  // namespace core
