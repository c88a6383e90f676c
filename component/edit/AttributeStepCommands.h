// The attribute steps: the line weight by a step in millimetres, the line
// style to the next or previous style, and the transparency flag from the
// edit setup. Unlike the attribute commands they never change the
// document's current attribute sets. (The lightness step is
// CApplyBorderValueCommand, the plane change CChangePlaneCommand.)
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CBorder;

// Adds the step (millimetres) to the line weight of every target figure,
// held to 0..100 mm, through fill outlines and composite children; frames
// and reference figures are left alone. Undone by the generic group's
// copies.
class CStepLineWeightCommand : public CEditCommand {
 public:
  // A figure that cannot be read.
  static constexpr shared::DocumentErrorCode kReadFailed = 0x20209BD;

  CStepLineWeightCommand(CDravDoc* document, double stepMillimetres)
      : CEditCommand(document), step_(stepMillimetres) {}
  double GetStep() const { return step_; }

  int Execute(void* argument) override;
  int CheckTargetsExist() override { return 1; }
  int GetRedrawMode() override { return kRedrawBoth; }

 private:
  double step_;
};

// Steps the line style of every target line to the next (direction 0) or
// the previous (1) style: the built-in styles 1 to 5 in order, then the
// solid user pattern. Special figures are given the document's
// ChangeBorder instead.
class CStepAttributeCommand : public CEditCommand {
 public:
  static constexpr int32_t kUp = 0;
  static constexpr int32_t kDown = 1;

  CStepAttributeCommand(CDravDoc* document, int32_t direction);
  int32_t GetDirection() const { return direction_; }

  int Execute(void* argument) override;
  int CheckTargetsExist() override { return 1; }
  int GetRedrawMode() override { return kRedrawBoth; }
  // Category 12, whose undo steps the other way, when every target steps
  // back exactly; otherwise (a user pattern other than the solid one, a
  // composite) the generic group, which keeps copies of the figures.
  void BeginUndoGroup(void* argument) override;

 private:
  const CBorder* border_;
  int32_t direction_;
};

// The edit setup's Transparent (1 clears, 2 sets, -1 changes nothing) onto
// fills, paste and image frames and text frames, also inside composites.
class CSetTransparentCommand : public CEditCommand {
 public:
  static constexpr int16_t kUnchanged = -1;

  explicit CSetTransparentCommand(CDravDoc* document);
  int16_t GetTransparent() const { return transparent_; }

  int Execute(void* argument) override;
  int GetRedrawMode() override { return kRedrawBefore; }

 private:
  int16_t transparent_;
};

namespace attribute_step {
// One line record's style stepped (direction 0 up, 1 down); false when a
// user pattern does not fit into the record.
bool StepLineStyle(uint8_t* record, int32_t direction);
// One figure's transparency flag (v 0 or 1) by its kind; composites child
// by child. True when the record changed.
bool SetTransparency(uint8_t* record, int v);
}  // namespace attribute_step
