// How the road tests answer the core's dialogs as a user would: keys fed
// into the focus, and the fed input handed to a dialog as its modal run
// would hand it (the dialog's own keys, such as Enter, first).
#pragma once

#include "../../core/framework/BxDialog.h"
#include "win/Input.h"
#include "win/Windows.h"

namespace hosttest {

inline void Key(BYTE key) {
  BwFeedKey(key, true);
  BwFeedKey(key, false);
}

inline void PumpTyped(CBxDialog& dialog) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (dialog.PreTranslateMessage(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace hosttest
