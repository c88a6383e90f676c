// Dialog 403 "ｲﾝﾀｰﾈｯﾄﾃﾞｨｽｸ紹介": introduces the internet disk, the
// storage on the internet that buyers of the product get. The caller says
// whether the sign-up program was found and where; the dialog ends with 1
// (closed), 1004 (the user asked for the sign-up page) or a cancel, and
// holds whether the user started the sign-up program from it.
//
// Not built yet: waits for the dialog's template, its picture controls,
// the show-at-next-start toggle and the first-use dialog 405. Until then
// the user answers through the class library's dialog responder.
#pragma once

#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kInternetDiskIntroDialogId = 403;
// The button that asks for the sign-up page, and the end code it gives.
inline constexpr INT_PTR kSignUpPageButton = 1004;

class CInternetDiskIntroDialog : public CBxDialog {
 public:
  CInternetDiskIntroDialog() : CBxDialog(kInternetDiskIntroDialogId) {}

  // In: the sign-up program was found, and its path (up to 260 bytes).
  BOOL m_programFound = FALSE;
  std::u16string m_programPath;
  // Out: the user started the sign-up program from the dialog.
  BOOL m_joined = FALSE;
};

}  // namespace core
