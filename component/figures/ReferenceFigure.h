// CReferenceFigure (kind 12): shows a composite kept on page 0 of the
// document's page set at a point of its own, with its own scales and
// rotation, without copying it. Its record holds the source's number, the
// offset, the scales (1024 = 100 %, at most 30720), the rotation and the
// bounding rectangle at 26 (ReferenceRecord.h). It is edited as that
// rectangle: its handles are the rectangle's corners, any point operation
// moves the whole figure and the snapping queries follow the rectangle's
// rules.
#pragma once

#include <cstdint>

#include "figures/FigureClasses.h"
#include "figures/RectangleFigure.h"
#include "figures/ReferenceRecord.h"

class CReferenceFigure
    : public CRectangleFigureOperations<CInlineRecordFigure<kSimpleRecordCapacity>,
                                        figures::kReferenceBoundsAt, figures::kReferenceBoundsAt> {
  DECLARE_DYNAMIC(CReferenceFigure)

 public:
  // The page the shown figures are kept on.
  static constexpr int kSourcePage = 0;

  // A new reference: the kind-12 head, then InitReferenceRecord.
  CReferenceFigure();

  // Length, number, offsets, rotation and bounds 0, both scales 1024.
  void InitReferenceRecord();
  // Makes the record show figure number of page 0 at target, scaled by
  // scaleX and scaleY percent and turned by angle (1/64 degree): the plane
  // becomes the active pane's input plane, the length 42. Centred, the
  // offset is target less the centre of the source's box; otherwise
  // target less the source's origin point scaled and turned about its
  // base point. Each scale is percent x 0.01 x 1024 truncated, at most
  // 30720. The bounding rectangle is the placed source's. 0, the record
  // unchanged, when number names no composite of page 0.
  int SetReference(int number, FDMPOINT target, int centred, double scaleX, double scaleY,
                   int32_t angle);

  // The base's information, then ReferOriginNo, ReferFigZoom (scale x in
  // whole percent, halves up), ReferFigAngle and, when the source can be
  // read, the source's box, centre, data size and figure count.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // The base's lock and plane; a changed box moves and scales the figure
  // (that result is the answer); otherwise a changed ReferFigZoom gives
  // both scales (50 + zoom x 1024) x 0.01, truncated and capped at 30720,
  // and a changed ReferFigAngle the rotation.
  bool ApplyInfo(const CShapeInfo& snapshot) override;

 private:
  // The source composite of a number; false when page 0 has none.
  bool ReadSource(int number, std::vector<uint8_t>* source);
};
