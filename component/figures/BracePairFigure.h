// The brace pair (special-figure kinds 46 and 47, with text; 52 and 53
// without): two braces facing each other across the frame, each two stems
// and four quarter arcs joined into one curve when drawn. The opening
// brace has its tip on the left edge, the closing one on the right; kind
// 47 (BracketType 2) turns the pair a quarter turn, braces above and
// below.
//
// Ratios: the arc ratio (BraceRatio x 25) gives the arcs' vertical radius
// r in 1/10000 of the height, the breath ratio (BraceBreath x 100; the
// kinds without text take BraceBreath as it is) the tips' height o, the
// depth ratio (BracketWidth x 50) the reach e in 1/20000 of the width. r
// and e are held to 20..4000, o is at least 2 r, and a frame lower than
// 2 r + o or narrower than 4 e is laid out that large.
//
// Block (64 bytes): kind; rotation 0; text margin; three handles: the end
// of the top hook (depth value, 0), the start of the upper stem (depth
// value / 2, arc value) and the tip (0, breath value); kind 47 exchanges
// the axes.
#pragma once

#include "figures/BracketPairBase.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"

class CBracePairFigure : public CBracketPairBase {
  DECLARE_DYNAMIC(CBracePairFigure)

 public:
  static constexpr int kKind = 46;
  static constexpr int kTurnedKind = 47;
  static constexpr int kHandles = 3;
  // The depth ratio is in 1/20000 of the width.
  static constexpr int32_t kDepthRatioOne = 2 * kRatioOne;
  enum Handle { kReachHandle = 0, kArcHandle = 1, kBreathHandle = 2 };

  explicit CBracePairFigure(int kind = kKind) : CBracketPairBase(kind, kKind, kHandles) {}

  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // Fitted; with text the frame must hold a text rectangle; joined into
  // fewer than three curves.
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;
  // The reach handle set off above the hook, the others beside the brace.
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;

  // Lays the twelve pieces out for the frame of two corners with the
  // ratios; mirror keeps the signs of a frame drawn right to left or
  // upwards (else the frame moves to the other side of corner1). The
  // handle values follow. False when the children are not the pieces.
  bool PairLayout(FDMPOINT corner1, FDMPOINT corner2, int32_t arc, int32_t breath, int32_t depth,
                  bool mirror, int kind);
  // The text rectangle of a frame for arc ratio a and depth ratio b.
  static bool TextRect(const FDMRECT& frame, int32_t a, int32_t b, int32_t margin, int32_t angle,
                       bool turned, FDMRECT* out);

  int32_t ArcHandleValue() const { return arcHandle_; }
  int32_t BreathHandleValue() const { return breathHandle_; }
  int32_t DepthHandleValue() const { return depthHandle_; }

 protected:
  bool AppendPairPieces(FDMPOINT start) override;
  void ReadPairSetup(const CInputSetup& setup) override;
  void ClampPairHandle(FDMPOINT a, FDMPOINT b, const FDMRECT& frame, FDMPOINT* point,
                       int index) override;
  void FillPairHandles(figures::SpecialFigureParameterBlock* block) override;
  void LoadPairHandles(const figures::SpecialFigureParameterBlock& block) override;
  bool PairTextRect(const FDMRECT& frame, int32_t angle, FDMRECT* out) override {
    return TextRect(frame, arcHandle_, depthHandle_, textMargin_, angle, IsTurned(), out);
  }
  void TakeHandleRatio(int index, FDMPOINT ratio) override;
  std::unique_ptr<CBracketPairBase> LayOutTwin(FDMPOINT start, FDMPOINT a, FDMPOINT b) override;

  int32_t breathRatio_ = 0;
  int32_t arcRatio_ = 0;
  int32_t depthRatio_ = 0;
  int32_t breathHandle_ = 0;
  int32_t arcHandle_ = 0;
  int32_t depthHandle_ = 0;
};

// Kinds 52 and 53: the brace pair stored without text. It takes
// BraceBreath as a ratio as it stands, and a drawn pair must join into
// exactly two curves; everything else is its twin's.
class CPlainBracePairFigure : public CBracePairFigure {
  DECLARE_DYNAMIC(CPlainBracePairFigure)

 public:
  static constexpr int kPlainKind = kKind + kPlainKindOffset;

  explicit CPlainBracePairFigure(int kind = kPlainKind) : CBracePairFigure(kind) {}

  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;

 protected:
  bool StoredWithoutText() const override { return true; }
  void ReadPairSetup(const CInputSetup& setup) override;
};
