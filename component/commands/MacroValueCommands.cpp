// The commands that turn colour, page and plane selectors into the strings
// other commands take.
#include <string>

#include "commands/MacroCommandSet.h"
#include "geometry/PlaneMasks.h"
#include "bwpre/MacroCommandObjects.h"

namespace {

constexpr int16_t kColourComponentMax = 255;
constexpr int16_t kFirstPageStringKind = 1;
constexpr int16_t kLastPageStringKind = 3;
constexpr int32_t kLargestPlaneMask = 0xFFFF;

// Widening char by char is enough, as the text holds only ASCII digits and perhaps a minus sign.
std::u16string Decimal(int32_t value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// A non-zero argument 0 is looked up as a colour index; 0 means the colour is given as three
// components in arguments 1 to 3.
void CMacroCommandSet::MakeColorString() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int16_t index = args_->GetShort(0);
  int32_t colour = 0;
  if (index != 0) {
    colour = args_->ColorFromIndex(index);
  } else {
    if (args_->IsMissing(1) || args_->IsMissing(2) || args_->IsMissing(3)) {
      Raise(kErrMissingArgument);
    }
    int16_t part[3] = {};
    for (int16_t i = 0; i < 3; ++i) {
      if (!args_->GetShortInRange(i + 1, &part[i], 0, kColourComponentMax)) Raise(kErrBadArgument);
    }
    // Red is the lowest byte: 255, 128 and 0 give 33023, which is written below as R255G128B0.
    colour = part[0] + part[1] * 0x100 + part[2] * 0x10000;
  }
  result_->SetString(u"R" + Decimal(colour & 0xFF) + u"G" + Decimal((colour >> 8) & 0xFF) + u"B" +
                     Decimal((colour >> 16) & 0xFF));
}

// The number in argument 1 is required, while the kind in argument 0 may be omitted and then
// counts as 1.
void CMacroCommandSet::MakePageString() {
  if (args_->IsMissing(1)) Raise(kErrMissingArgument);
  int16_t kind = kFirstPageStringKind;
  if (!args_->IsMissing(0) &&
      !args_->GetShortInRange(0, &kind, kFirstPageStringKind, kLastPageStringKind)) {
    Raise(kErrBadArgument);
  }
  const int32_t number = args_->GetLong(1);
  // Kinds 1 to 3 become designators 0 to 2, the index into the letters of FormatPageString. Kind 1
  // with number 12 gives P12.
  const int designator = kind - kFirstPageStringKind;
  if (!IsValidDesignator(number, designator)) Raise(kErrBadArgument);
  result_->SetString(FormatPageString({number, designator}));
}

// The kind must be 0 to 2, as it indexes the table unchecked. The special designator yields its
// letter without a number.
std::u16string CMacroCommandSet::FormatPageString(PageNumber page) {
  static constexpr char16_t kLetters[] = {u'P', u'B', u'R'};
  std::u16string text(1, kLetters[page.kind]);
  if (page.kind != kDesignatorSpecial) text += Decimal(page.number);
  return text;
}

void CMacroCommandSet::MakePlaneString() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  int32_t mask = 0;
  // Zero is refused, so at least one plane is set, and the upper limit means the 16-bit cast below
  // loses nothing.
  if (!args_->GetLongInRange(0, &mask, 1, kLargestPlaneMask)) Raise(kErrBadArgument);
  std::u16string text;
  FormatPlaneLetters(static_cast<uint16_t>(mask), &text);
  result_->SetString(text);
}

void CMacroCommandSet::SetDrawMode() {
  constexpr int16_t kLastDrawModeArgument = 3;
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int16_t mode = args_->GetShort(0);
  if (mode < 1 || mode > kLastDrawModeArgument) Raise(kErrBadArgument);
  // Arguments 1 to 3 are stored as 0 to 2.
  drawMode_ = mode - 1;
}

void CMacroCommandSet::BeginDrawOnly() { drawOnly_ = 1; }

// Leaves drawMode_ as it was, unlike EndDrawOnly.
void CMacroCommandSet::EndMacroRun() {
  drawOnly_ = 0;
  HideTurtleIfShown();
}

void CMacroCommandSet::EndDrawOnly() {
  drawOnly_ = 0;
  // Back to the mode that SetDrawMode stores for argument 1.
  drawMode_ = 0;
}
