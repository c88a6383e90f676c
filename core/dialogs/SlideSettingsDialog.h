// Dialog 201 "ｽﾗｲﾄﾞの設定", tabbed: the slide show's input and marker (the
// show page), its background (colour, gradation with its colour stops, or
// a bitmap; the background page) and its page transition effect (the
// effect page). The dialog reports which pages the user opened; only
// their values are written back.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>
#include <vector>

#include "../framework/BxDialog.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr UINT kSlideSettingsDialogId = 201;

class CSlideSettingsDialog : public CBxDialog {
 public:
  CSlideSettingsDialog() : CBxDialog(kSlideSettingsDialogId) {}

  // Whether the show runs while the dialog is open.
  bool m_showRunning = false;

  // The show page.
  int32_t m_inputMode = 0;
  int32_t m_displayType = 0;
  int32_t m_markerType = 0;
  int32_t m_markerSize = 0;
  int32_t m_markerColor = 0;
  bool m_runAnimation = false;

  // The effect page: the effect's index from 0.
  int32_t m_effectIndex = 0;
  int32_t m_effectFrames = 0;
  int32_t m_effectTime = 0;
  int32_t m_effectCount = 0;

  // The background page.
  int32_t m_backgroundType = 0;
  int32_t m_backgroundColor = 0;
  bool m_baseColorWhite = false;
  int32_t m_bitmapArrangeType = 0;
  shared::CScriptString m_bitmapPath;
  int16_t m_gradationType = 0;
  int16_t m_slantAngle = 0;
  int16_t m_centerX = 0;
  int16_t m_centerY = 0;
  // The gradation's colour stops, at least two: the centre colour at 0,
  // the transition colours, the border colour at 100.
  std::vector<int32_t> m_stopColors;
  std::vector<int16_t> m_stopPositions;

  // The pages the user opened.
  bool m_showPageOpened = false;
  bool m_backgroundPageOpened = false;
  bool m_effectPageOpened = false;
};

}  // namespace core
