// The special figures' text relayout: what a composite that carries text
// (the callouts and bracket pairs among the special figures) asks of the
// text frames when it is placed anew. The document starts it with a
// text-frame editor prepared for the one call (IFigureDocument::
// StartTextRelayout) and ends it when the object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"

class SpecialFigureTextRelayout {
 public:
  // The kinds of text part a record holds: a text frame, a simple text
  // frame, or a composite (not a measure line) holding text frames.
  static constexpr int kNoTextPart = -1;
  static constexpr int kTextFramePart = 2;
  static constexpr int kSimpleTextFramePart = 3;
  static constexpr int kCompositeTextPart = 4;

  virtual ~SpecialFigureTextRelayout() = default;
  // The kind of the record's text part; kNoTextPart without one.
  virtual int FindTextPart(const uint8_t* record) = 0;
  // The record's new top-left corner, counted from the page's corner;
  // false when refused.
  virtual bool TakeTopLeft(int32_t x, int32_t y) = 0;
  // Lays the text of a composite text part out again at a size
  // percentage; percentY is the vertical scale.
  virtual void RelayoutText(int percent, int percentY) = 0;

  // The text-frame editor's services the text-capable special figures use
  // (their text frame made, and fitted into a new rectangle).
  // A new simple text-frame record for rect with the document's current
  // text settings; empty when none can be made.
  virtual std::vector<uint8_t> CreateFrameRecord(const FDMRECT& rect) = 0;
  // The buffer of old frame rectangles (raises when it cannot be made).
  virtual int AllocRectBuffer() = 0;
  virtual int FreeRectBuffer() = 0;
  // A record's frame rectangles into the buffer; the last in out. 2 or 3
  // for a text frame, 4 for a composite holding some, 0 for none, -1 when
  // no working copy can be had.
  virtual int16_t CollectTextFrameRects(const uint8_t* record, FDMRECT* out) = 0;
  // Lays the record's text frames out again at sx, sy percent in the text
  // scaling mode; record (room bytes) takes the result. 0 failed, 1 the
  // same size, 2 a frame's size changed.
  virtual int16_t RelayoutTextFrames(uint8_t* record, size_t room, int mode, int sx, int sy,
                                     const FDMRECT& rect) = 0;
};
