// What a graphics context holds, shared by the library's sources.
#pragma once

#include <cstdint>
#include <memory>

#include "bwgci/GciContext.h"
#include "bwgci/GciDraw.h"
#include "win/Gdi.h"

// A drawing object made for a context (a pen: the colour it draws with).
struct GciObject {
  GciPenDescription pen;
};

struct GciContext {
  GciContext() = default;
  GciContext(const GciContext&) = delete;
  GciContext& operator=(const GciContext&) = delete;
  ~GciContext();

  // Where drawing goes: an attached device context, or the memory device
  // context of the context's own off-screen image.
  HDC dc = nullptr;
  HDC ownDc = nullptr;
  HBITMAP image = nullptr;
  HGDIOBJ imageBefore = nullptr;
  COLORREF lineColor = 0;
  int rop = GCI_ROP_COPY;
  // Closed shapes are filled in the fill colour while the fill mode is on.
  COLORREF fillColor = 0xFFFFFF;
  int fillMode = GCI_FILL_OFF;
  // Drawing stays inside this rectangle while it is set.
  bool clipped = false;
  RECT clip{};
  HGCIOBJ selected = nullptr;
  int32_t lastError = GCI_ERROR_NONE;
};

namespace gci {

// Keeps the context among the live ones and answers its handle.
HGCI Adopt(std::unique_ptr<GciContext> context);
bool IsLive(HGCI context);
// The library's error of the last call that made no context.
void SetLibraryError(int32_t code);
int32_t LibraryError();

}  // namespace gci
