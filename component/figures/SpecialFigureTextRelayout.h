// The special figures' text relayout: what a composite that carries text
// (the callouts and bracket pairs among the special figures) asks of the
// text frames when it is placed anew. The document starts it with a
// text-frame editor prepared for the one call (IFigureDocument::
// StartTextRelayout) and ends it when the object goes.
#pragma once

#include <cstdint>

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
};
