// What the four transformation dialogs (move, enlarge, rotate, skew) share:
// the selection's region and the selection they are filled from, and the
// choices that every one of them offers.
//
// Not built yet: waits for the dialogs' templates and their controls (the
// 3 x 3 picker of "中心位置" and the details part among them). Until then
// the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"
#include "bwpre/ScriptObject.h"

namespace core {

// The selection's extent in document coordinates.
struct SelectionRegion {
  double left = 0;
  double top = 0;
  double centerX = 0;
  double centerY = 0;
  double right = 0;
  double bottom = 0;
};

// How a continuous transformation spreads its copies.
inline constexpr int16_t kContinuousEqualParts = 0;  // "等分割(&V)"
inline constexpr int16_t kContinuousEqualSteps = 1;  // "等間隔(&D)"

class CTransformDialog : public CBxDialog {
 public:
  explicit CTransformDialog(UINT id) : CBxDialog(id) {}

  // In: the region (its centre is the centre offered first) and the
  // selection (not owned).
  void SetRegion(const SelectionRegion& region, IScriptObject* selection) {
    m_region = region;
    m_selection = selection;
    m_centerX = region.centerX;
    m_centerY = region.centerY;
  }

  SelectionRegion m_region;
  IScriptObject* m_selection = nullptr;
  // "元図を残す(&L)": 1 keeps the original figures.
  int16_t m_remain = 0;
  // "連続指定(&C)", its kind and "繰返回数(&U)".
  bool m_continuous = false;
  int16_t m_continuousKind = kContinuousEqualParts;
  int16_t m_repeatCount = 1;
  // "ﾏｳｽで指定(&E)": the user places the centre with the mouse.
  bool m_centerByMouse = false;
  // "数値で指定(&M)": the amounts below are given as numbers.
  bool m_byValue = false;
  double m_centerX = 0;
  double m_centerY = 0;
};

}  // namespace core
