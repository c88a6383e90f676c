// The square-bracket pair (special-figure kinds 48 and 49, with text; 54
// and 55 without): an opening and a closing square bracket facing each
// other across the frame, each an open polyline of four points. Kind 49
// (BracketType 2) turns the pair a quarter turn, one bracket above the
// other.
//
// In the unit square 0..10000 the first bracket runs (w, 0), (0, s),
// (0, 10000 - s), (w, 10000): s, the slant ratio (BracketRatio x 50), is
// where the arms meet the stroke (0 gives square corners), w, the arm
// ratio (BracketWidth x 50), how far the arms reach. The second bracket is
// the first turned a half turn about the middle; kind 49 turns the first
// a quarter turn and the second three quarters.
//
// Block (56 bytes): kind; rotation 0; text margin; two handles: kinds 48
// and 54 handle 0 = (0, s) and handle 1 = (w, 0), kinds 49 and 55 the axes
// exchanged. A pair stored without text takes kind 54 or 55 and is edited
// by CPlainBracketPairFigure from then on.
#pragma once

#include "figures/BracketPairBase.h"

class CBracketPairFigure : public CBracketPairBase {
  DECLARE_DYNAMIC(CBracketPairFigure)

 public:
  static constexpr int kKind = 48;
  static constexpr int kTurnedKind = 49;
  static constexpr int kHandles = 2;
  static constexpr int kBracketPoints = 4;
  enum Handle { kSlantHandle = 0, kArmHandle = 1 };

  explicit CBracketPairFigure(int kind = kKind) : CBracketPairBase(kind, kKind, kHandles) {}

  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // Fitted; with text the frame must hold a text rectangle.
  int FinishShape(FDMPOINT corner1, FDMPOINT corner2) override;
  // The dragged handle, held to its half of the frame, moves the arms'
  // ends or the corners of both brackets in place; a text frame is
  // refitted. Nothing changes unless both brackets are four-point
  // polylines; a filled pair stays filled.
  void MoveShapeHandle(FDMPOINT point, int index) override;

  // The unit layout of the ratios mapped into rect; false when the
  // children are not the two brackets.
  bool PairLayout(const FDMRECT& rect, int32_t slant, int32_t arm);
  // The text rectangle of a frame for slant ratio e and arm ratio f.
  static bool TextRect(const FDMRECT& frame, int32_t e, int32_t f, int32_t margin, int32_t angle,
                       bool turned, FDMRECT* out);

 protected:
  shared::FigureKind BracketKind() const override { return shared::FigureKind::Polyline; }
  bool AppendPairPieces(FDMPOINT start) override;
  void ReadPairSetup(const CInputSetup& setup) override;
  void FillPairHandles(figures::SpecialFigureParameterBlock* block) override;
  void LoadPairHandles(const figures::SpecialFigureParameterBlock& block) override;
  bool PairTextRect(const FDMRECT& frame, int32_t angle, FDMRECT* out) override {
    return TextRect(frame, slantRatio_, armRatio_, textMargin_, angle, IsTurned(), out);
  }

  int32_t slantRatio_ = 0;
  int32_t armRatio_ = 0;
};

// Kinds 54 and 55: the square-bracket pair stored without text; it never
// has a text frame.
class CPlainBracketPairFigure : public CBracketPairFigure {
  DECLARE_DYNAMIC(CPlainBracketPairFigure)

 public:
  static constexpr int kPlainKind = kKind + kPlainKindOffset;

  explicit CPlainBracketPairFigure(int kind = kPlainKind) : CBracketPairFigure(kind) {}

 protected:
  bool StoredWithoutText() const override { return true; }
};
