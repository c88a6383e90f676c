// The numbered properties of the icon display (BWDispIcon10) and of the
// icon list that the OLE dialogs use.
#pragma once

#include "com/ComApi.h"

namespace core {

inline constexpr DISPID kDisplayLabel = 2;
// The icon file (the icon list: the file whose icons it lists).
inline constexpr DISPID kIconFileNumber = 3;
// The icon index (the icon list: the chosen icon, 1-based).
inline constexpr DISPID kIconIndexNumber = 4;
// 1 while the display shows its icon, 0 when it is switched off.
inline constexpr DISPID kDisplaySwitch = 6;

}  // namespace core
