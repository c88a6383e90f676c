// Dialog 243 "画面表示の設定", the screen display settings: the zoom of the
// current pane (its zoom code and, for code 1, the percentage), draft
// display, rulers, margins and the desk top around the page, the
// function-key bar, the status bar, the cursor shape, full-screen display
// and the pane's background colour with whether it is used. The caller
// fills every field before the run and reads them all back after OK.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kScreenDisplayDialogId = 243;

class CScreenDisplayDialog : public CBxDialog {
 public:
  CScreenDisplayDialog() : CBxDialog(kScreenDisplayDialogId) {}

  int32_t m_zoomCode = 0;
  // A whole percentage, as the pane's zoom rounded.
  double m_zoom = 0.0;
  BOOL m_draftDisplay = FALSE;
  BOOL m_rulers = FALSE;
  BOOL m_margins = FALSE;
  BOOL m_deskTop = FALSE;
  BOOL m_functionKeyBar = FALSE;
  BOOL m_statusBar = FALSE;
  int32_t m_cursorShape = 0;
  BOOL m_fullScreen = FALSE;
  COLORREF m_backColor = 0;
  int16_t m_useBackColor = 0;
};

}  // namespace core
