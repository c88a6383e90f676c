/*
 * Carries a macro's answer to the document's events, either packed into a posted memory block or
 * fired directly. The block belongs to PostInputMacroResult until the post succeeds and to the
 * receiver afterwards, so each earlier failure frees it here.
 */
#include "shell/InputMacroResult.h"

#include "shared/ByteOrder.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "win/GlobalMemory.h"

int FireInputMacroResult(CDravDoc& document, const InputMacroResult& answer) {
  // Any nonzero result counts as TRUE.
  const BOOL result = answer.result != 0 ? TRUE : FALSE;
  const auto& c = answer.coords;
  switch (answer.type) {
    case InputMacroResult::kPoint:
      document.FireInputPoint(result, document.ToUserXReal(c[0]), document.ToUserYReal(c[1]));
      return 1;
    case InputMacroResult::kRegion:
      document.FireInputRegion(result, document.ToUserXReal(c[0]), document.ToUserYReal(c[1]),
                               document.ToUserXReal(c[2]), document.ToUserYReal(c[3]));
      return 1;
    case InputMacroResult::kBoxPoint:
      document.FireInputBoxPoint(result, document.ToUserXReal(c[0]), document.ToUserYReal(c[1]));
      return 1;
    case InputMacroResult::kRegionOnly:
      document.FireRegion(result);
      return 1;
    case InputMacroResult::kWaitButton:
      document.FireWaitMouseButton(result);
      return 1;
    default:
      return 0;
  }
}

void PostInputMacroResult(CDravDoc& document, const InputMacroResult& answer) {
  CDravView* view = document.GetActiveView();
  HWND window = view ? view->GetSafeHwnd() : nullptr;
  const UINT message = document.GetApp()->GetReturnInputMacroMessage();
  // The window is tested first because PostMessageW with a null window would post to the thread's
  // own queue instead of failing.
  HGLOBAL block =
      window && message ? GlobalAlloc(GMEM_MOVEABLE, InputMacroResult::kBytes) : nullptr;
  auto* bytes = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    // Unnamed members take their zero defaults, so a point event still fires, with 0 converted to
    // the user's unit.
    FireInputMacroResult(document, InputMacroResult{.type = answer.type});
    return;
  }
  shared::PutU32LE(bytes, answer.type);
  shared::PutU32LE(bytes + 4, answer.result);
  for (size_t i = 0; i < answer.coords.size(); ++i) {
    // The coordinates follow the two 4-byte heads: the last, i = 3, starts at byte 20 and fills
    // the 24-byte block exactly.
    shared::PutU32LE(bytes + 8 + 4 * i, static_cast<uint32_t>(answer.coords[i]));
  }
  GlobalUnlock(block);
  // A refused post would leave the block unowned and the macro waiting.
  if (!PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(block))) {
    GlobalFree(block);
    FireInputMacroResult(document, InputMacroResult{.type = answer.type});
  }
}
