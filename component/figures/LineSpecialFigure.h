// The base of the special figures laid out along a drawn path (kinds 27
// railway, 57 road line, 58 private railway): the path is the figure's
// child 0, the rest is built from it. They keep their parameters through
// every edit but a mode-0 drop, transform through TransformParametric on
// either transform, and take no fill.
#pragma once

#include "figures/SpecialFigure.h"

class CLineSpecialFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CLineSpecialFigure)

 public:
  // Error codes the layouts answer (0: success).
  static constexpr shared::DocumentErrorCode kLayoutFailed = 0x20209B9;
  static constexpr shared::DocumentErrorCode kNoPathObject = 0x20209BD;
  static constexpr shared::DocumentErrorCode kRecordTooLong = 0x2020B3D;
  static constexpr shared::DocumentErrorCode kChildrenFull = 0x202125B;
  static constexpr shared::DocumentErrorCode kLineTooLong = 0x2020BB0;
  // The attached blocks a rebuild carries over: keys 1-4 and 6 (name,
  // information, macros), not the parameters.
  static constexpr uint16_t kCarriedBlocks = 0x2F;
  static constexpr uint32_t kFirstUnsetColour = 0x1000000;
  static constexpr int32_t kWeightPerMm = 40;
  static constexpr double kMmPerWeight = 0.025;

  bool TransformEx(const FDMMATRIX* matrix) override { return TransformParametric(matrix) != 0; }
  // Mode 0 drops the parameters as for any special figure; every other
  // mode keeps them.
  bool DropSpecialFigureParameters(int16_t mode, int unwrap) override;
  bool DropSpecialFigureParametersForPointEdit(CSelectionItem* item, int16_t mode) override;
  int ChangeInterior(const CInterior&) override { return 1; }

 protected:
  CLineSpecialFigure() = default;

  // The record becomes a special figure on the path's plane.
  void BeginLayout(const uint8_t* path);
  // A copy of path, a line figure (kinds 1, 4, 6, 8, 9) of at most 6500
  // bytes, in a buffer of 6500, whose weight becomes trunc(mm x 40) for
  // mm >= 0 (at most 100 mm) and whose colour becomes colour when below
  // 0x1000000; empty for any other record.
  static std::vector<uint8_t> PathCopy(const uint8_t* path, double widthMm, uint32_t colour);
  // Style bits cleared and a user line style taken out with its 6 bytes.
  static void MakePlainStyle(uint8_t* record);
  // Child 0 when it is a line; its ends.
  const uint8_t* PathLine();
  FDMPOINT PathEnd(int end);
  // Child 0 with the record's plane byte, for rebuilding from it; empty
  // when it is no line figure PathCopy takes.
  std::vector<uint8_t> PathOfRecord();
  // Child 0 as the record that stands for the figure in record-level
  // operations: plane 255, kind-word bit 8 cleared and bit 9 set.
  uint8_t* PathAsRecordData();
  // The whole record, to carry blocks over from after a rebuild.
  std::vector<uint8_t> SavedRecord();
};
