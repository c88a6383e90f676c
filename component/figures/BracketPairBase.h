// CBracketPairBase: what the bracket pairs (special-figure kinds 44-55:
// parenthesis, brace and square-bracket pairs, with and without text)
// share. A pair is two brackets facing each other across a frame; the
// kinds with text keep a text frame between them as their last child.
//
// Outline form: child 0 and child 1 are the two brackets (joined curves,
// or polylines for square brackets), then the text frame.
// Filled form: child 0 is one fill (kind 10) whose outlines are the two
// brackets and a closing quadrilateral through their four ends, then the
// text frame. Fill and line changes switch between the two forms; taking
// a fill apart gives back the two brackets without the quadrilateral.
//
// Odd kinds (45, 47, 49, 51, 53, 55) are the pairs turned a quarter turn,
// one bracket above the other. The block of every pair keeps the text
// margin as its first parameter.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "objectmodel/attributes/Interior.h"
#include "figures/TextSpecialFigure.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"

class CInputSetup;

class CBracketPairBase : public CTextSpecialFigure {
  DECLARE_DYNAMIC(CBracketPairBase)

 public:
  // A handle drag cannot refit the text frame into its new rectangle.
  static constexpr shared::DocumentErrorCode kRefitFailedError = 0x20209B9;
  // BracketType 2 turns a pair a quarter turn.
  static constexpr int kTurnedBracketType = 2;
  // Kinds without text are the kinds with text plus this.
  static constexpr int kPlainKindOffset = 6;
  static constexpr int kFirstPlainKind = 50;
  // The smallest side of a text rectangle.
  static constexpr int32_t kMinTextSide = 160;

  // Children made at start, the kind, ratios and text settings read from
  // the input setup.
  int BeginShape(FDMPOINT start) override;
  // The curved pairs set their handles off the brackets (OffsetPairHandles).
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override {
    return OffsetPairHandles(out, count, offset);
  }
  // The curved pairs are laid out again (MovePairHandle).
  void MoveShapeHandle(FDMPOINT point, int index) override { MovePairHandle(point, index); }

  int GetKind() const { return kind_; }
  // The pair turned a quarter turn (brackets above and below).
  bool IsTurned() const { return kind_ % 2 != 0; }

  // The line attributes of the first bracket (the first outline of a
  // fill): colour, weight, style or user style; present 1.
  bool GetBorder(CBorder* border, int* present) override;
  // A line style change on the filled form takes the fill apart, applies
  // the border to the brackets and fills again.
  int ApplyLineAttributes(const CBorder& border) override;
  // Two brackets become one fill of three outlines (the brackets and the
  // closing quadrilateral); one child takes the base's fill; more than
  // two are not filled (0). A last text frame stays last.
  int ApplyFillAttributes(const CInterior& interior) override;
  // Fill mode -1: 1. Fill on: the outline form is filled (1), else 0. Fill
  // off: the filled form goes back to its outlines (1), else 0.
  int ChangeInterior(const CInterior& interior) override;
  // Only the filled form: taken apart, the border applied, filled again.
  int ChangeBorder(const CBorder& border, int flag) override;
  // A pair drawn as a kind with text and stored without it takes the kind
  // without text; with text a missing text frame is made (raising
  // kNoTextFrameError when it cannot be). The block is written; 1.
  int StoreParameters() override;
  // A transform without a rotation places a last text frame in the text
  // rectangle of the new frame, unless the pair is turned obliquely or is
  // stored without text.
  int TransformParametric(const FDMMATRIX* matrix) override;

  // Replaces a fill child 0 by its outlines (a fill of three outlines by
  // its first two: the quadrilateral is dropped); a last text frame stays
  // last. 1 when done.
  int TakeFillApart();

  // The text rectangle of a frame with insets ix, iy and margin, its
  // corners turned by angle: on each axis the frame less margin and inset
  // when at least kMinTextSide remains, else kMinTextSide centred. out is
  // always set; false when the turned frame is under kMinTextSide either
  // way.
  static bool InsetTextRect(const FDMRECT& frame, int64_t ix, int64_t iy, int32_t margin,
                            int32_t angle, FDMRECT* out);
  // InsetTextRect with the same share k (1/10000) of the frame's width and
  // height as insets, the axes exchanged when a turned pair is not turned
  // a quarter more (or an unturned one is).
  static bool ShareInsetTextRect(const FDMRECT& frame, int64_t k, int32_t margin, int32_t angle,
                                 bool turned, FDMRECT* out);
  // Ratios read from a document are held to what the input setup can give
  // (ten frames either way) before a text rectangle or a handle's limit
  // is worked out from them.
  static int32_t TextRatio(int32_t ratio) {
    return std::clamp(ratio, -kMostPercent * kRatioPerPercent, kMostPercent * kRatioPerPercent);
  }
  // The angle lies a quarter or three quarters round.
  static bool IsQuarterTurn(int32_t angle) {
    return angle == shared::kQuarterTurn || angle == shared::kThreeQuarterTurn;
  }

 protected:
  // kind as drawn or read; textKind the unturned kind with text; handles
  // the count the block keeps.
  CBracketPairBase(int kind, int textKind, int handles)
      : kind_(kind), textKind_(textKind), handles_(handles) {}

  // The kind of child 0 in the outline form.
  virtual shared::FigureKind BracketKind() const { return shared::FigureKind::Bezier; }
  // The pairs stored without text (kinds 50-55): they never have a text
  // frame, their fill is not marked and a transform leaves the block alone.
  virtual bool StoredWithoutText() const { return false; }
  // The flags the pair's fill takes (the curved pairs with text mark it
  // with the second fill style).
  uint16_t PairFillFlags() const;
  // The new children of BeginShape, and the pair's ratios from the input
  // setup.
  virtual bool AppendPairPieces(FDMPOINT start) = 0;
  virtual void ReadPairSetup(const CInputSetup& setup) = 0;
  // The text rectangle of frame with the block's values at angle; false
  // when it is unusable. The kinds without text have none.
  virtual bool PairTextRect(const FDMRECT& /*frame*/, int32_t /*angle*/, FDMRECT* /*out*/) {
    return false;
  }
  // The pair's own operations. ClampPairHandle keeps a dragged handle
  // within its range of frame (corners a and b absolute; by default
  // ClampToStartHalf); FillPairHandles writes the handles into a block,
  // LoadPairHandles takes them back.
  int PairHandleCount() const { return handles_; }
  virtual void ClampPairHandle(FDMPOINT a, FDMPOINT b, const FDMRECT& frame, FDMPOINT* point,
                               int index) {
    ClampToStartHalf(a, b, frame, point, index);
  }
  virtual void FillPairHandles(figures::SpecialFigureParameterBlock* block) = 0;
  virtual void LoadPairHandles(const figures::SpecialFigureParameterBlock& block) = 0;
  // Kind, margin, handle count and handles into a block, and back.
  void FillPairBlock(figures::SpecialFigureParameterBlock* block);
  void LoadPairBlock(const figures::SpecialFigureParameterBlock& block);
  // The curved pairs' rebuild for a handle drag: the ratio a handle at
  // ratio (1/10000 of the frame from corner A, with the flip signs) gives,
  // and a new pair of pieces begun at start, laid out from a to b with the
  // figure's ratios keeping the drag's signs, whose handle values the
  // figure takes; null when it cannot be laid out.
  virtual void TakeHandleRatio(int /*index*/, FDMPOINT /*ratio*/) {}
  virtual std::unique_ptr<CBracketPairBase> LayOutTwin(FDMPOINT /*start*/, FDMPOINT /*a*/,
                                                       FDMPOINT /*b*/) {
    return nullptr;
  }
  // An arc of a curved pair: its child, its centre and the points it runs
  // between.
  struct PairArc {
    int16_t child;
    FDMPOINT centre, first, second;
  };
  // The end of a curved pair's layout: the arcs laid out with the radii
  // from a hook's end to its stem's end (measured on the turned points, so
  // a turned pair has them exchanged), then the bounds refreshed.
  bool FinishCurvedLayout(std::initializer_list<PairArc> arcs, FDMPOINT hookEnd, FDMPOINT stemEnd);
  // The handle drag of the curved pairs: the handle held to its range sets
  // its ratio, the pieces are laid out again and joined, and take the place
  // of the brackets with their line attributes; a text frame is refitted
  // into the new text rectangle. A filled pair is filled again whether the
  // rebuild succeeds or not.
  void MovePairHandle(FDMPOINT point, int index);
  // The length of a block of n handles.
  static constexpr int PairBlockBytes(int handles) {
    return figures::SpecialFigureParameterBlock::kHandlesAt +
           figures::SpecialFigureParameterBlock::kHandleBytes * (handles + 1);
  }
  // A new block of the pair: its length, kind, margin and handles.
  figures::SpecialFigureParameterBlock NewPairBlock();

  // Child 0 is a fill.
  bool IsFilled();
  // The interior of the fill child 0; false when there is none.
  bool ReadFill(CInterior* interior);
  // Before a handle drag: a filled pair keeps its interior and goes back
  // to its outline form (true when it was filled). After it, done or not,
  // the fill is put back, so the pair never loses it.
  bool OpenFill(CInterior* saved);
  void RestoreFill(bool wasFilled, const CInterior& saved);
  // The join of the pieces into the brackets' curves; true when it leaves
  // fewer than three children.
  bool JoinPair();
  // After the base's offsets: the first handle set off across the
  // brackets, the second along them, by offset with the flip signs.
  int OffsetPairHandles(FDMPOINT** out, int16_t* count, int32_t offset);
  // The refit of a last text frame into rect after a handle drag; raises
  // kRefitFailedError when it fails.
  void RefitTextFrame(const FDMRECT& rect);
  // The parenthesis and square-bracket pairs' handle limits: the handle
  // that runs along y (index 0 unturned, index 1 turned) keeps its y, the
  // other its x, in the half of the frame at corner a.
  void ClampToStartHalf(FDMPOINT a, FDMPOINT b, const FDMRECT& frame, FDMPOINT* point,
                        int index) const;
  // The block; false when missing, shorter than the pair's or with fewer
  // handles.
  bool ReadPairBlock(figures::SpecialFigureParameterBlock* block) const {
    return ReadWholeBlock(block, PairBlockBytes(PairHandleCount())) && block->HasValidHandles() &&
           block->HandleCount() >= PairHandleCount();
  }
  // The text frame of a pair with text: without a usable rectangle, or
  // when none can be made, kNoTextFrameError.
  void CreatePairTextFrame();

  int kind_;

 private:
  int textKind_;
  int handles_;
};
