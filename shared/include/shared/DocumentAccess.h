// IDocumentAccess: the interface of the drawing component's document access
// object "BW.DravikCustomInterface.3", through which the application core
// hands over its command server, exchanges settings records by code, runs
// picture and edit operations by code and replaces the selection.
//
// Results are HRESULT-style: 0 or E_FAIL for the code exchanges, 1 from
// ExecuteByCode, 0 from the replace operations; errors of the execute and
// replace operations are raised into the macro run time and do not return.
#pragma once

#include <cstdint>

#include "com/Guid.h"
#include "com/Unknown.h"

inline constexpr IID IID_IDocumentAccess = com::MakeGuid("FAF88BB0-C512-11D1-9090-00805F1D7456");

// ExecuteByCode 37 to 39 draw the active document's current page. The first
// argument is a 28-byte little-endian record: u32 request flags (what the
// size means and which side follows the page's aspect), i32 width and
// height, then the rectangle of the page to draw in document units (i32
// left, top, right, bottom; an empty one draws the whole page). The second
// argument receives the picture: 37 GIF bytes and 38 a packed DIB, each a
// block the caller frees with free(); 39 the page picture itself, a bitmap
// of the graphics library (HGCI) that the caller frees with GciFreeBitmap,
// and the size of its 32-bit handle.
inline constexpr uint32_t kPictureRequestRecordBytes = 28;
struct PictureOut {
  void* data;
  uint32_t size;
};

struct IDocumentAccess : IUnknown {
  virtual HRESULT GetByCode(LONG code, void* out) = 0;
  virtual HRESULT SetByCode(LONG code, void* in) = 0;
  virtual HRESULT ExecuteByCode(LONG code, void* first, void* second) = 0;
  virtual HRESULT ReplaceWithImage(LONG first, LONG second) = 0;
  virtual HRESULT ReplaceWithReference(LONG number, LONG option) = 0;
  virtual HRESULT ReplaceWithText(void* record) = 0;
  virtual HRESULT ReplaceWithFigure(LONG first, LONG kind) = 0;
  virtual HRESULT ReplaceWithPart(LONG first, LONG option) = 0;
};
