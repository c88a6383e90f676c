// The edit commands that change the attributes of the selected figures:
// the change attribute objects applied, cap and join, transparency, and the
// steps of line weight, line style and lightness.
//
// Least forms (CLeastEditCommand): each keeps its values; the changes and
// the deferred-update bits they set come with the edit commands.
#pragma once

#include <cstdint>

#include "edit/LeastEditCommand.h"

class CBorder;

// Line attributes onto the selected figures: the document's ChangeBorder
// when no border is given, else the given one (not owned; it outlives the
// run). Values of -1 in the border are left unchanged on the figures.
class CApplyAttributesCommand : public CLeastEditCommand {
 public:
  static constexpr int32_t kDefaultValue = 1;
  explicit CApplyAttributesCommand(CDravDoc* document, const CBorder* border = nullptr,
                                   int32_t value = kDefaultValue)
      : CLeastEditCommand(document), border_(border), value_(value) {}
  const CBorder* GetBorder() const { return border_; }
  int32_t GetValue() const { return value_; }

 private:
  const CBorder* border_;
  int32_t value_;
};

// ChangeDotAppearance onto the selected figures.
class CApplyDotAppearanceCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

// ChangeInterior onto the selected figures.
class CApplyInteriorCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

// Dot appearance, line attributes and interior, figure by figure.
class CApplyAllAttributesCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

// ChangeArrowStyle onto the selected figures; the router gives kind 58.
class CApplyArrowStyleCommand : public CLeastEditCommand {
 public:
  static constexpr int16_t kArrowStyleKind = 58;
  CApplyArrowStyleCommand(CDravDoc* document, int16_t kind)
      : CLeastEditCommand(document), kind_(kind) {}
  int16_t GetKind() const { return kind_; }

 private:
  int16_t kind_;
};

// The edit setup's ChangeCap and ChangeJoin (-1 leaves one unchanged).
class CChangeCapJoinCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

// The edit setup's Transparent: 2 sets, 1 clears the flag of fills and
// frames.
class CSetTransparencyCommand : public CLeastEditCommand {
 public:
  using CLeastEditCommand::CLeastEditCommand;
};

// Adds step millimetres to the line weight of each selected figure.
class CLineWeightStepCommand : public CLeastEditCommand {
 public:
  CLineWeightStepCommand(CDravDoc* document, double stepMillimetres)
      : CLeastEditCommand(document), step_(stepMillimetres) {}
  double GetStep() const { return step_; }

 private:
  double step_;
};

// Steps the line style to the next (0) or previous (1) style.
class CLineStyleStepCommand : public CLeastEditCommand {
 public:
  CLineStyleStepCommand(CDravDoc* document, int16_t direction)
      : CLeastEditCommand(document), direction_(direction) {}
  int16_t GetDirection() const { return direction_; }

 private:
  int16_t direction_;
};

// Changes the lightness of the selected figures' colours: by step (of 255)
// lighter (direction 0) or darker (1), or by a percentage (value x 128 /
// 100).
class CLightnessStepCommand : public CLeastEditCommand {
 public:
  // percentage true: value is a percentage and direction is not used.
  CLightnessStepCommand(CDravDoc* document, int32_t value, int16_t direction, bool percentage)
      : CLeastEditCommand(document),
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
