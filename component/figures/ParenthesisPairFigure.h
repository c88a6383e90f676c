// The parenthesis pair (special-figure kinds 44 and 45, with text; 50 and
// 51 without): two round brackets facing each other across the frame, each
// a straight stem with a quarter arc at either end, joined into one curve
// when drawn. Kind 45 (BracketType 2) turns the pair a quarter turn, the
// brackets above and below.
//
// The arcs' vertical radius r is the arc ratio a (ParenthesisRatio x 50,
// 1/10000 of the height), the brackets' depth d the depth ratio b
// (BracketWidth x 50, 1/10000 of the width), both held to 20..4000; a
// frame lower than 2 r or narrower than 2 d is laid out that large.
//
// Block (56 bytes): kind; rotation 0; text margin; two handles: kind 44
// handle 0 = (0, arc value) and handle 1 = (depth value, 0), kind 45 the
// axes exchanged. A pair stored without text takes kind 50 or 51 and is
// edited by CPlainParenthesisPairFigure from then on.
#pragma once

#include "figures/BracketPairBase.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"

class CParenthesisPairFigure : public CBracketPairBase {
  DECLARE_DYNAMIC(CParenthesisPairFigure)

 public:
  static constexpr int kKind = 44;
  static constexpr int kTurnedKind = 45;
  static constexpr int kHandles = 2;

  explicit CParenthesisPairFigure(int kind = kKind) : CBracketPairBase(kind, kKind, kHandles) {}

  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // Fitted; with text the frame must hold a text rectangle; joined into
  // two curves.
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;

  // Lays the six pieces out for the frame of two corners with ratios a and
  // b; mirror keeps the signs of a frame drawn right to left or upwards
  // (else the frame moves to the other side of corner1). The handle values
  // follow. False when the children are not the six pieces.
  bool PairLayout(FDMPOINT corner1, FDMPOINT corner2, int32_t a, int32_t b, bool mirror, int kind);
  // The text rectangle of a frame for ratios a and b, margin and angle.
  static bool TextRect(const FDMRECT& frame, int32_t a, int32_t b, int32_t margin, int32_t angle,
                       bool turned, FDMRECT* out);

  int32_t ArcHandleValue() const { return arcHandle_; }
  int32_t DepthHandleValue() const { return depthHandle_; }

 protected:
  bool AppendPairPieces(FDMPOINT start) override;
  void ReadPairSetup(const CInputSetup& setup) override;
  void FillPairHandles(figures::SpecialFigureParameterBlock* block) override;
  void LoadPairHandles(const figures::SpecialFigureParameterBlock& block) override;
  bool PairTextRect(const FDMRECT& frame, int32_t angle, FDMRECT* out) override {
    return TextRect(frame, arcRatio_, depthRatio_, textMargin_, angle, IsTurned(), out);
  }
  void TakeHandleRatio(int index, FDMPOINT ratio) override;
  std::unique_ptr<CBracketPairBase> LayOutTwin(FDMPOINT start, FDMPOINT a, FDMPOINT b) override;

  int32_t arcRatio_ = 0;
  int32_t arcHandle_ = 0;
  int32_t depthRatio_ = 0;
  int32_t depthHandle_ = 0;
};

// Kinds 50 and 51: the parenthesis pair stored without text; everything
// else is its twin's.
class CPlainParenthesisPairFigure : public CParenthesisPairFigure {
  DECLARE_DYNAMIC(CPlainParenthesisPairFigure)

 public:
  static constexpr int kPlainKind = kKind + kPlainKindOffset;

  explicit CPlainParenthesisPairFigure(int kind = kPlainKind) : CParenthesisPairFigure(kind) {}

 protected:
  bool StoredWithoutText() const override { return true; }
};
