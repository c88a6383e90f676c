/*
 * Steps the lightness of the targets' colours through HSL. Execute fills a LineChange with
 * callbacks for lines, fills and special figures, and ChangeTargetLines applies them to the
 * selection. The line and fill callbacks all end in StepLightness, which reads the amount,
 * percentage and direction of the command. The direction must be set before BeginUndoGroup,
 * because the undo record copies it there.
 */
#include "edit/BorderValueCommand.h"

#include <memory>

#include "edit/AttributeCommands.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/BorderValueUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "figures/SpecialFigure.h"
#include "objectmodel/attributes/Border.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/services/ColourModels.h"

namespace {

constexpr int32_t kPercentAmount = -1;
constexpr int32_t kHalfLightness = 128;
constexpr int32_t kPercent = 100;
constexpr int32_t kLightest = 254;
constexpr int32_t kWhite = 255;
constexpr uint32_t kColourBits = 0x00FFFFFF;
// The colour of a transition entry follows its 2-byte position.
constexpr int kTransitionColourAt = 2;
constexpr int kGradationEnds = 2;
constexpr int kGradationBlockLengthAt = 2;

void StepColourAt(uint8_t* at, const CApplyBorderValueCommand& command) {
  shared::PutU32LE(at, command.StepLightness(shared::ReadU32LE(at)));
}

// The step colours of a fill's gradation block, within the block.
void StepGradationColours(uint8_t* fill, const CApplyBorderValueCommand& command) {
  if (!(shared::ReadU16LE(fill + figures::kFillFlagsAt) & figures::kFillGradation)) return;
  uint8_t* block = CFillFigure::GetFirstAttachedBlock(fill);
  if (!block || shared::ReadU16LE(block) != figures::kGradationFormTransitions) return;
  const int length = shared::ReadU16LE(block + kGradationBlockLengthAt);
  // The colour count includes the two end colours, which have no transition entry: a count of 5
  // gives 3 entries, and a count of 2 or less skips the loop.
  const int entries = shared::ReadU16LE(block + figures::kGradationColourCountAt) - kGradationEnds;
  for (int k = 0; k < entries; ++k) {
    const int at = figures::kGradationTransitionsAt + figures::kTransitionEntryBytes * k;
    // An entry that would reach past the block's own length ends the walk, so a too large count
    // changes nothing behind the block.
    if (at + figures::kTransitionEntryBytes > length) return;
    StepColourAt(block + at + kTransitionColourAt, command);
  }
}

}  // namespace

// An amount_ of -1 only marks that the percentage counts; it is not used as a step.
CApplyBorderValueCommand::CApplyBorderValueCommand(CDravDoc* document, int32_t percentage)
    : CEditCommand(document),
      border_(document ? document->GetChangeBorder() : nullptr),
      amount_(percentage != 0 ? kPercentAmount : kDefaultAmount),
      percentage_(percentage) {
  if (document) document->ClearAttributeChangeWord();
}

uint32_t CApplyBorderValueCommand::StepLightness(uint32_t colour) const {
  HslColour hsl = RgbToHsl(colour & kColourBits);
  const int32_t was = hsl.lightness;
  int32_t lightness = was;
  // With a percentage the sign alone sets the direction and direction_ is not read: 50 adds 64,
  // -50 takes 64 away, and 7 adds 8 because the division truncates.
  if (amount_ == kPercentAmount) {
    lightness += percentage_ * kHalfLightness / kPercent;
  } else {
    lightness += direction_ == kDarken ? -amount_ : amount_;
  }
  // Only a colour already at 0 or 255 can end there, since at either end HSL loses the hue and a
  // later step could not bring it back. Darkening 3 by 5 gives -2 and is held at 1; lightening 252
  // by 5 gives 257 and is held at 254.
  if (lightness <= 0) lightness = was <= 0 ? 0 : 1;
  if (lightness > kLightest) lightness = was > kLightest ? kWhite : kLightest;
  hsl.lightness = static_cast<uint8_t>(lightness);
  return (colour & ~kColourBits) | (HslToRgb(hsl) & kColourBits);
}

void CApplyBorderValueCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) {
    undo->AddRecord(std::make_unique<CBorderValueUndo>(percentage_, direction_));
  }
}

int CApplyBorderValueCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) return 0;
  attribute_walk::LineChange change;
  change.line = [this](uint8_t* record) {
    StepColourAt(record + figures::kColourAt, *this);
    return true;
  };
  change.fill = [this](uint8_t* fill) {
    StepColourAt(fill + figures::kFillColourAt, *this);
    StepColourAt(fill + figures::kFillSecondColourAt, *this);
    StepGradationColours(fill, *this);
  };
  if (border_) {
    change.special = [this](CSpecialFigure& figure) { return figure.ChangeBorder(*border_, 1); };
    // Arrow heads get the border's colour as it is, not a stepped one, and a mixed colour leaves
    // arrowHeadColour unset.
    if (border_->m_color != CBorder::kMixedColor) change.arrowHeadColour = border_->m_color;
  }
  if (attribute_walk::ChangeTargetLines(document, target, change)) {
    document->AddAttributeChanges(attribute_change::kLine);
  }
  return 1;
}
