// The image frames: CImageFrameFigure (kind 15, its record inline, the
// picture in a movable memory block the record names) and
// CLargeImageFrameFigure (kind 21, its record allocated apart, none until
// ReserveRecord). A frame is edited as a rectangle only: moving any handle
// moves the whole frame, its snap points are its corners and the middles
// of its edges, and activating it asks the view to open the picture unless
// the frame is locked.
#pragma once

#include <cstdint>

#include "figures/FigureClasses.h"
#include "figures/FrameRecord.h"
#include "figures/RectangleFigure.h"

// The operations the two frame classes share, over the record storage of
// Base: a rectangle's, and opening the picture.
template <typename Base>
class CImageFrameOperations
    : public CRectangleFigureOperations<Base, figures::kFrameRectAt, figures::kFrameRectAt> {
 public:
  // The view commands an activation posts: refresh the selection display,
  // then open the picture for editing.
  static constexpr uint16_t kRefreshSelectionCommand = 32782;
  static constexpr uint16_t kEditPictureCommand = 32786;
  // ImageType of a kind-15 frame.
  static constexpr int16_t kImageFrameType = 1;
  // The zoom, in tenths of a percent, at which a screen pixel is one pixel.
  static constexpr int64_t kFullSizeZoom = 1000;

  // Refreshes the selection display, then beeps for a locked frame or asks
  // the view to open the picture.
  void Activate() override;
  // The base's information, then the picture's: its transparency, type,
  // size in dots, colour type and data size. A kind-15 frame whose picture
  // is not held in a readable memory block reports its transparency and
  // type 1 only (dots 0, no colour type, the record's size as data size).
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // The base's lock and plane, the new box when it changed (0 when it
  // cannot be applied), then the document's ImageTransparent (a large
  // frame's mode of 2 or more is kept).
  bool ApplyInfo(const CShapeInfo& snapshot) override;
  // Sets the document's information Width and Height to the picture's size
  // at one dot per screen pixel: each dot count is converted from a screen
  // length to a document length by the pane the selection is shown in,
  // multiplied by that pane's zoom / 1000 (integer division) and taken into
  // the user unit. Answers the document's information; its Width and Height
  // stay when the picture's dots are unknown (a kind-15 picture not held in
  // a readable block) or no pane shows the selection. Null without a
  // document or record.
  CShapeInfo* SetInfoSizeToDotSize();
};

class CImageFrameFigure : public CImageFrameOperations<CInlineRecordFigure<kSimpleRecordCapacity>> {
  DECLARE_DYNAMIC(CImageFrameFigure)

 public:
  CImageFrameFigure();
};

class CLargeImageFrameFigure : public CImageFrameOperations<CAllocatedRecordFigure> {
  DECLARE_DYNAMIC(CLargeImageFrameFigure)

 public:
  static constexpr int32_t kHeadBytes = 48;

  // Holds a record of length bytes (bit 0 of exact: exactly that size,
  // else at least the 48-byte head and never less than length) and makes
  // it an empty record of kind 21; 0 for a negative length or one above
  // 28000 bytes.
  bool ReserveRecord(int32_t length, int exact) override;
};
