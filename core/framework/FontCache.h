// A font made once and kept for later use: the application library and the
// common dialogs each keep the font of their controls this way, made from
// the system's user-interface font on first use. Dropping the cache (when
// the system's fonts or settings changed) deletes the font; the next use
// makes it anew from the settings that then hold.
#pragma once

#include "win/Font.h"
#include "win/Gdi.h"

class CFontCache {
 public:
  CFontCache() = default;
  ~CFontCache() { Drop(); }
  CFontCache(const CFontCache&) = delete;
  CFontCache& operator=(const CFontCache&) = delete;

  // The kept font, made from the system's user-interface font when none is
  // kept; null when it cannot be made.
  HFONT Get();
  // Deletes the kept font.
  void Drop();

 private:
  HFONT font_ = nullptr;
};
