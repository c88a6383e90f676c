// The edit-mark font taken from the component's resources into the
// process's fonts once.
#include "text/EditMarkFont.h"

#include <algorithm>
#include <iterator>

#include "win/Modules.h"
#include "win/Resources.h"

namespace editmark {

bool RegisterFont() {
  // A static local runs its initializer once, even with several threads calling, so a failure is
  // remembered as well and not tried again.
  static const bool registered = [] {
    HMODULE module = BwModuleFromAddress(reinterpret_cast<const void*>(&RegisterFont));
    HRSRC found = FindResourceW(module, kFontFace, RT_RCDATA);
    HGLOBAL data = found ? LoadResource(module, found) : nullptr;
    LPVOID bytes = data ? LockResource(data) : nullptr;
    DWORD count = 0;
    // The handle is only tested and not kept, so the font stays with the process until it ends.
    return bytes &&
           AddFontMemResourceEx(bytes, SizeofResource(module, found), nullptr, &count) != nullptr;
  }();
  return registered;
}

LOGFONTW FontDescription() {
  LOGFONTW font{};
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = kFontCharSet;
  // The copy takes the terminating zero along: 13 units, within the 32 of lfFaceName.
  std::copy(std::begin(kFontFace), std::end(kFontFace), font.lfFaceName);
  return font;
}

}  // namespace editmark
