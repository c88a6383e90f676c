// A graphics context shared by every control of one class: the first
// control of the class makes it, the last one frees it.
#pragma once

#include "bwgci/GciContext.h"
#include "win/Geometry.h"
#include "win/WinTypes.h"

// A graphics context as the controls draw with it: default attributes, map
// mode 1 (device pixels) and the font record 1, 1, 1, 1, 1, 0, 0, 0. Null
// when the library cannot make one.
HGCI BxCreateControlContext();

// Limits the context's drawing to the rectangle (right and bottom
// outside) through a clipping region selected into it; GciSetClipBox
// (context, null) lifts the limit. FALSE when the region cannot be made.
BOOL BxClipContextTo(HGCI context, const RECT& rect);

class CBxSharedGciContext {
 public:
  // One more control uses the context (made on the first, as
  // BxCreateControlContext makes it).
  void Enter();
  // One control less; the last frees the context.
  void Leave();
  HGCI Context() const { return context_; }
  int Users() const { return users_; }
  // The context drawing on the device context: attached when it has none;
  // null without the context or while it draws on another device context.
  HGCI For(HDC dc) const;

 private:
  HGCI context_ = nullptr;
  int users_ = 0;
};
