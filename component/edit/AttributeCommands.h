// The edit commands that change the attributes of the selected figures:
// the change attribute objects applied, cap and join, transparency, and the
// steps of line weight, line style and lightness.
//
// Not built yet: waits for the attribute changes of the edit commands (with
// the deferred-update bits they set). Until then each is a
// CNotAvailableEditCommand that keeps its values.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"

class CBorder;

// Line attributes onto the selected figures: the document's ChangeBorder
// when no border is given, else the given one (not owned; it outlives the
// run). Values of -1 in the border are left unchanged on the figures.
class CApplyAttributesCommand : public CNotAvailableEditCommand {
 public:
  static constexpr int32_t kDefaultValue = 1;
  explicit CApplyAttributesCommand(CDravDoc* document, const CBorder* border = nullptr,
                                   int32_t value = kDefaultValue)
      : CNotAvailableEditCommand(document), border_(border), value_(value) {}
  const CBorder* GetBorder() const { return border_; }
  int32_t GetValue() const { return value_; }

 private:
  const CBorder* border_;
  int32_t value_;
};

// ChangeDotAppearance onto the selected figures.
class CApplyDotAppearanceCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// ChangeInterior onto the selected figures.
class CApplyInteriorCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// Dot appearance, line attributes and interior, figure by figure.
class CApplyAllAttributesCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// The edit setup's ChangeCap and ChangeJoin (-1 leaves one unchanged).
class CChangeCapJoinCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// The edit setup's Transparent: 2 sets, 1 clears the flag of fills and
// frames.
class CSetTransparencyCommand : public CNotAvailableEditCommand {
 public:
  using CNotAvailableEditCommand::CNotAvailableEditCommand;
};

// Adds step millimetres to the line weight of each selected figure.
class CLineWeightStepCommand : public CNotAvailableEditCommand {
 public:
  CLineWeightStepCommand(CDravDoc* document, double stepMillimetres)
      : CNotAvailableEditCommand(document), step_(stepMillimetres) {}
  double GetStep() const { return step_; }

 private:
  double step_;
};

// Steps the line style to the next (0) or previous (1) style.
class CLineStyleStepCommand : public CNotAvailableEditCommand {
 public:
  CLineStyleStepCommand(CDravDoc* document, int16_t direction)
      : CNotAvailableEditCommand(document), direction_(direction) {}
  int16_t GetDirection() const { return direction_; }

 private:
  int16_t direction_;
};

// Changes the lightness of the selected figures' colours: by step (of 255)
// lighter (direction 0) or darker (1), or by a percentage (value x 128 /
// 100).
class CLightnessStepCommand : public CNotAvailableEditCommand {
 public:
  // percentage true: value is a percentage and direction is not used.
  CLightnessStepCommand(CDravDoc* document, int32_t value, int16_t direction, bool percentage)
      : CNotAvailableEditCommand(document),
        value_(value),
        direction_(direction),
        percentage_(percentage) {}
  int32_t GetValue() const { return value_; }
  int16_t GetDirection() const { return direction_; }
  bool IsPercentage() const { return percentage_; }

 private:
  int32_t value_;
  int16_t direction_;
  bool percentage_;
};
