// CTextSpecialFigure: the base of the special figures that can hold text
// (the callouts, kinds 23 to 25, and the bracket pairs, 44 to 55). Their
// text frame, when they have one, is a simple text frame (kind 22) and
// always their last child; code that rebuilds the shape removes every
// child but that one and inserts the new children in front of it. This
// class gives what they share for it: making the frame when the figure is
// stored, replacing it, fitting it and its text into a new rectangle, and
// opening its text for editing.
#pragma once

#include <cstdint>

#include "figures/SpecialFigure.h"
#include "shared/DocumentErrorCode.h"

class CTextSpecialFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CTextSpecialFigure)

 public:
  // The error raised when no text frame can be made for a figure.
  static constexpr shared::DocumentErrorCode kNoTextFrameError = 0x2021280;
  // SpFigIsText: 1 gives the figure a text frame.
  static constexpr int32_t kWithText = 1;

  // 1 when record is a text frame (kind 22) and the last child is one: the
  // last child is replaced by record. 0 otherwise, nothing changed.
  int ReplaceTextFrame(const uint8_t* record) override;
  // Opens the text of the figure for editing through the document (the
  // double click); the document does it as one undo step.
  void Activate() override;
  bool LastChildIsTextFrame();
  // Fits the text frame child (of this figure's record) and its text into
  // rect: the frame is scaled by the percentages (TextFramePercentages) of
  // its old rectangle, given rect, and laid out again in the document's
  // text scaling mode. 0 when the document starts no text-frame editor,
  // the rectangles cannot be collected, or the scaling or re-layout fails.
  int FitTextFrame(int16_t childIndex, const FDMRECT& rect);

  // The percentages a frame of rectangle from is scaled by into rectangle
  // to: width and height, truncated; unless the text scaling mode is 2 the
  // horizontal one is lowered to the vertical one when that is smaller.
  // Both 100 for a rectangle without width or height.
  struct Percentages {
    int x;
    int y;
  };
  static Percentages TextFramePercentages(const FDMRECT& from, const FDMRECT& to, int mode);

 protected:
  // Where the callouts' blocks keep the text margin and the text flag.
  static constexpr int kTextMarginAt = 72;
  static constexpr int kTextFlagAt = 76;

  CTextSpecialFigure() = default;

  // The text frame step of StoreParameters: when the figure holds text and
  // its last child is no text frame, a new frame over rect (the document's
  // current text settings) becomes the last child; error is raised when
  // none can be made.
  void CreateTextFrame(const FDMRECT& rect, shared::DocumentErrorCode error);
  // Sets the rectangle fields of the last child, a text frame, without
  // scaling its text; nothing when the last child is no text frame.
  void PlaceTextFrame(const FDMRECT& rect);
  // The children of rebuilt take the place of every child but a last text
  // frame, as they are.
  void PutShapeChildren(CCompositeFigure& rebuilt);
  // The children of rebuilt take the place of every child but a last text
  // frame, and are joined into one curve; the shape keeps the line
  // attributes it had, and its fill when its first child was a fill.
  void ReplaceShapeChildren(CCompositeFigure& rebuilt);
  // Reads the parameter block; false when it is missing or shorter than
  // bytes (a damaged document), which the shape cannot be rebuilt from.
  bool ReadWholeBlock(figures::SpecialFigureParameterBlock* block, int bytes) const;

  int32_t textFlag_ = 0;
  int32_t textMargin_ = 0;
};
