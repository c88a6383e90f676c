// The class library's context-help hit test message: lParam holds the
// point in client coordinates; the answer is a help context id, 0 for none.
#pragma once

#include "win/WinTypes.h"

inline constexpr UINT WM_HELPHITTEST = 0x0366;
