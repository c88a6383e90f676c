// CPasteFrameFigure (kind 13): the frame that shows one OLE item of the
// document (an embedded or linked object, a static picture, a compound
// document or a control) named by the item number at 84. It is edited as
// a rectangle: its handles are the corners of its bounding rectangle (30
// to 45), its snapping queries follow its frame rectangle (14 to 29), and
// a transform never leaves it narrower or lower than one pixel of the
// pane its item is shown in. Activating it opens its item.
#pragma once

#include <cstdint>
#include <string>

#include "figures/FigureClasses.h"
#include "figures/FrameRecord.h"
#include "figures/RectangleFigure.h"

class IFrameItem;

class CPasteFrameFigure
    : public CRectangleFigureOperations<CInlineRecordFigure<kSimpleRecordCapacity>,
                                        figures::kPasteFrameBoundsAt, figures::kPasteFrameRectAt> {
  DECLARE_DYNAMIC(CPasteFrameFigure)

 public:
  // Frame sub-kinds (EmbedType).
  static constexpr int16_t kNoSubKind = -1;
  static constexpr int16_t kObjectFrame = 1;
  static constexpr int16_t kPictureFrame = 2;
  static constexpr int16_t kChartFrame = 3;
  static constexpr int16_t kMarqueeFrame = 4;
  static constexpr int16_t kMovieFrame = 5;
  // Errors of activation.
  static constexpr uint32_t kErrNotActivatable = 0x2020B19;
  static constexpr uint32_t kErrNoPictureInterface = 0x20209BD;
  static constexpr uint32_t kErrActivationFailed = 0x2020B1A;
  // The operation the active view may prohibit.
  static constexpr uint32_t kActivateOperation = 0x202003F;
  // What answers for an application or file that cannot be named.
  static constexpr char16_t kNone[] = u"なし";

  CPasteFrameFigure();

  // The base transform; then, when the bounding rectangle's left and right
  // (top and bottom) edges fall on one pixel of the item's active pane,
  // the right (bottom) edges of both rectangles move out by one pixel.
  bool Transform(const FDMMATRIX* matrix) override;
  // Opens the item: a static item or a compound document raises
  // 0x2020B19; a view that prohibits activation or a locked link beeps; a
  // picture control opens only in its ready state (no interface: 0x20209BD);
  // during a slide show a picture, movie or marquee control is shown in
  // place (only while the view's embedded-controls word is 0) and nothing
  // else happens; otherwise the selection feedback is hidden and the item
  // activated (verb -1 for a chart, 0 else; failing or missing: 0x2020B1A).
  // Errors are raised through the run time.
  void Activate() override;
  // The base's information, then EmbedType, EmbedTypeName, EmbedAppName
  // (sub-kind 1 only), EmbedFileName (sub-kinds 1, 2 and 5) and
  // EmbedTransparent. Answers 1.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // The base's lock and plane; a changed box moves and scales the frame
  // (that result is the answer); otherwise EmbedTransparent becomes bit 0
  // at 50.
  bool ApplyInfo(const CShapeInfo& snapshot) override;

  // The sub-kind of the selected paste frame's item; -1 without one.
  int16_t GetFrameSubKind();
  // "なし" without an active view; else the user type name of the selected
  // frame's item, empty without one.
  std::u16string GetEmbedAppName();
  // The file name (with its extension, without drive and folder) of a
  // linked item's source; a picture control's "PICTURE" or a movie
  // control's "FileName"; else "なし".
  std::u16string GetEmbedFileName();
  // Writes the item's own size, in the user unit, to Width and Height of
  // the document's information; they stay when the item gives none.
  void SetNaturalSize();

 private:
  IFrameItem* Item();
};
