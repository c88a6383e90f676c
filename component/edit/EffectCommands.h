// The edit commands that draw a road, a railway or a private railway along
// each selected line-like figure (component methods 6100-6102 and the
// range's EffectRoad, EffectRail and EffectPrivateRail). Each figure that
// passes the guide-figure test is replaced at its number by the special
// figure the builder lays out along it; the run is one undo group headed
// by the command's record, whose redo builds the same command again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "edit/EditCommand.h"

class CFigureObject;
class DrawnSpecialFigureBuilder;

// The user line pattern a road drawn with line style 0 takes: the 6-byte
// value {u16 size, u32 pattern bits}.
struct RoadPattern {
  uint16_t size = 0;
  uint32_t bits = 0;
};

// The base: the targets, the walk and the writing of each built figure.
// The result word is a result code: 0x20209B9 until a run succeeds,
// 0x202126F when no target qualified, a failure's code, 0 after success.
class CGuideFigureCommand : public CEditCommand {
 public:
  static constexpr shared::DocumentErrorCode kNotBuiltCode = 0x20209B9;
  static constexpr shared::DocumentErrorCode kNoGuideFigureCode = 0x202126F;

  CGuideFigureCommand(CDravDoc* document, double width, int32_t colour)
      : CEditCommand(document), width_(width), colour_(colour) {}

  double GetWidth() const { return width_; }
  int32_t GetColour() const { return colour_; }

  int GetResult() override { return resultCode_; }
  // Builds on every target in figure order; a failure's code is raised.
  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // A run that ends with a code rolls its group back.
  int CancelsAfterExecute() override { return resultCode_ != 0 ? 1 : 0; }
  // Drops the targets that fail the guide-figure test (a composite of
  // several children is tested with its children joined into chains);
  // none left sets 0x202126F and fails the run.
  int PrepareTargets() override;
  // Lays record (figure n of the target's page, read whole) out through
  // the builder and writes the result in its place: 0 or a code.
  virtual shared::DocumentErrorCode BuildOnFigure(const std::vector<uint8_t>& record, int n);

 protected:
  // The command's builder call on a leaf record.
  virtual shared::DocumentErrorCode Build(DrawnSpecialFigureBuilder& builder,
                                          const uint8_t* leaf) = 0;

 private:
  // Figure n read whole, a composite that is no road or railway and has
  // several children joined into chains; false when it cannot be read.
  bool LoadJoined(int n, std::vector<uint8_t>* record);
  // The figure the road follows: the figure, a fill's first outline, a
  // composite's first child (recursively), on the figure's plane.
  bool LeafOf(const std::vector<uint8_t>& record, std::vector<uint8_t>* leaf);

  double width_;
  int32_t colour_;
  int32_t resultCode_ = kNotBuiltCode;
};

// Width in millimetres, colour, line style (0 takes the user pattern).
class CRoadEffectCommand : public CGuideFigureCommand {
 public:
  CRoadEffectCommand(CDravDoc* document, double width, int32_t colour, int16_t lineStyle,
                     RoadPattern pattern = {})
      : CGuideFigureCommand(document, width, colour), lineStyle_(lineStyle), pattern_(pattern) {}
  int16_t GetLineStyle() const { return lineStyle_; }
  RoadPattern GetPattern() const { return pattern_; }
  void BeginUndoGroup(void* argument) override;

 protected:
  shared::DocumentErrorCode Build(DrawnSpecialFigureBuilder& builder, const uint8_t* leaf) override;

 private:
  int16_t lineStyle_;
  RoadPattern pattern_;
};

// Width in millimetres, colour and the tie ratio (the dash interval 1-5).
class CRailEffectCommand : public CGuideFigureCommand {
 public:
  CRailEffectCommand(CDravDoc* document, double width, int32_t colour, int16_t tieRatio)
      : CGuideFigureCommand(document, width, colour), tieRatio_(tieRatio) {}
  int16_t GetTieRatio() const { return tieRatio_; }
  void BeginUndoGroup(void* argument) override;

 protected:
  shared::DocumentErrorCode Build(DrawnSpecialFigureBuilder& builder, const uint8_t* leaf) override;

 private:
  int16_t tieRatio_;
};

// The tick length in millimetres (width), the path's width in millimetres
// (railWidth), colour and the tick spacing factor (tieRatio).
class CPrivateRailEffectCommand : public CGuideFigureCommand {
 public:
  CPrivateRailEffectCommand(CDravDoc* document, double width, double railWidth, int32_t colour,
                            double tieRatio)
      : CGuideFigureCommand(document, width, colour), railWidth_(railWidth), tieRatio_(tieRatio) {}
  double GetRailWidth() const { return railWidth_; }
  double GetTieRatio() const { return tieRatio_; }
  void BeginUndoGroup(void* argument) override;

 protected:
  shared::DocumentErrorCode Build(DrawnSpecialFigureBuilder& builder, const uint8_t* leaf) override;

 private:
  double railWidth_;
  double tieRatio_;
};
