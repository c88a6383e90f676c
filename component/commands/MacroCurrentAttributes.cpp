// The attributes new figures take: the current border and arrow style, the
// current interior with its pattern and gradation, and the current dot
// appearance, set and reported from macros. None of these commands changes
// a figure; each marks what it changed in the document's pending
// attribute-change word, and some tell the core's copy of the settings.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravDoc.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/Interior.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "shell/services/UnitConversions.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/FigureKind.h"
#include "win/Gdi.h"

namespace {

// Raised by the get commands when the user line style or pattern in use has no macro number to
// report.
constexpr int32_t kErrUnnumberedUserObject = 0x2020ECD;

// The core's old-macro settings codes.
constexpr int32_t kCoreDefaultWeight = 19;
constexpr int32_t kCoreSetDefaultWeight = 77;
constexpr int32_t kCoreGradationChanged = 80;

// Each get command looks up the parameters of its set command by these numbers, so the values it
// reports stand at the same argument positions that the set command reads.
constexpr int16_t kSetInputLineAttributes = 462;
constexpr int16_t kSetInputInterior = 406;
constexpr int16_t kSetInputGradation = 397;
constexpr int16_t kSetInputDotAppearance = 187;

// Macro numbers of user line styles and patterns start above these.
constexpr int16_t kUserLineStyleBase = 99;
// Macro number 100 is user line style 1, and 1000 is user pattern 1. The gaps below, 6 to 99 and
// 91 to 999, are rejected.
constexpr int16_t kUserPatternBase = 999;
constexpr int16_t kLastPresetLineStyle = 5;
constexpr int16_t kLastPattern = 90;

// Weight indexes 1 to 4 and their millimetres; 5 gives millimetres.
constexpr double kPresetWeights[] = {0.0, 0.2, 0.4, 0.8};
// Index 5 takes the weight from a further argument or, when that is missing, from the core's
// default.
constexpr int16_t kWeightInMillimetres = 5;
constexpr double kMostWeight = 100.0;

// Arrow sides as macros give them (0, 1, 2) and as the arrow style keeps
// them (1 no head, 2 or 3 one end, 4 both ends).
constexpr int16_t kArrowSideOfMacro[] = {1, 2, 4};
constexpr double kMostHeadLength = 100.0;
constexpr double kLeastHeadLength = 0.5;
constexpr double kMostDotSize = 10.0;
constexpr double kLeastDotSize = 0.5;
// The arrow style keeps the dot size as a whole number of tenths, so 2.5 is stored as 25.
constexpr double kDotSizeTenths = 10.0;
constexpr double kLeastHeadAngle = 10.0;
constexpr double kMostHeadAngle = 180.0;
constexpr double kMostSecondHeadAngle = 150.0;

// Gradation angles are kept in whole degrees, while the angle conversions work in these finer
// units.
constexpr int32_t kInternalPerDegree = 64;
constexpr int16_t kMostPosition = 99;

// The selected figure's record as far as its kind word.
constexpr uint32_t kTakenFigureBytes = 6500;
constexpr int32_t kErrKindCannotTake = 0x2020CF9;
// The event's type for a fill taken from the change set.
constexpr LONG kAppliedInterior = 4;

// The no-line item {1, 0}.
constexpr uint8_t kNoLineItem[CUserLineStyle::kStyleBytes] = {1, 0, 0, 0, 0, 0};

// Compares the whole item, so a style that starts with 1 but has a nonzero byte later counts as an
// ordinary user style.
bool IsNoLineItem(const uint8_t* item) {
  return std::equal(item, item + CUserLineStyle::kStyleBytes, kNoLineItem);
}

// The commands mark what they changed in the document's attribute notices,
// which the next selection summary reports as changed groups.
void MarkCurrentAttributeNotices(CDravDoc* document, uint16_t groups) {
  // The new groups are added to the word with OR, because groups marked by earlier commands may
  // still be waiting for the next summary.
  document->SetAttributeNotices(static_cast<uint16_t>(document->GetAttributeNotices() | groups));
}

bool TakesKind(std::initializer_list<shared::FigureKind> kinds, shared::FigureKind kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

// Gives null when there is no parameter object, so the get commands can pass the result on without
// testing for one at each argument.
const void* CMacroCommandSet::ParameterOf(IMacroCommandParameters* parameters, int16_t i) const {
  return parameters ? parameters->ParameterAt(i) : nullptr;
}

// Asks the core for the weight that index 5 means when no millimetres are given. A failed call
// raises, so no made-up weight reaches the border.
double CMacroCommandSet::DefaultCustomWeight() const {
  shared::OwnedScriptValue weight;
  if (!CallOldMacroInterface(kCoreDefaultWeight, &weight)) Raise(kErrNoTarget);
  return weight.ToReal();
}

// Shared by commands 466 and 462. It changes the current border but marks no notice; the caller
// does that once its own arguments are done. Style 0 means no line, 1 to 5 are presets, and
// numbers from 100 up are user styles.
void CMacroCommandSet::SetBorderStyleFromArg(int16_t i) {
  CBorder* border = document_->GetBorder(1);
  const int16_t style = args_->GetShort(i);
  if (style == 0) {
    // No line is kept as a user line style holding the no-line item, not as a style number of its
    // own. That is why the border must have a user style object even for style 0.
    if (!border->GetUserLineStyleObject()) Raise(kErrBadArgument);
    border->m_lineStyle = CBorder::kUserLineStyle;
    std::copy(std::begin(kNoLineItem), std::end(kNoLineItem), border->m_userLineStyle);
  } else if (style >= 1 && style <= kLastPresetLineStyle) {
    border->m_lineStyle = style;
  } else if (style > kUserLineStyleBase) {
    uint8_t item[CUserLineStyle::kStyleBytes] = {};
    // The item is read into a local buffer first, and the border changes after the read has
    // returned. Macro style 102 asks for user style 3.
    ReadUserLineStyle(style - kUserLineStyleBase, item);
    border->m_lineStyle = CBorder::kUserLineStyle;
    std::copy(std::begin(item), std::end(item), border->m_userLineStyle);
  } else {
    Raise(kErrBadArgument);
  }
}

// Argument i holds the weight index and j the optional millimetres. Index 3 stores
// kPresetWeights[2], which is 0.4, and j is then not looked at. As with the style, marking the
// notice is left to the caller.
void CMacroCommandSet::SetBorderWeightFromArg(int16_t i, int16_t j) {
  CBorder* border = document_->GetBorder(1);
  const int16_t index = args_->GetShort(i);
  if (index >= 1 && index < kWeightInMillimetres) {
    border->m_weight = kPresetWeights[index - 1];
    return;
  }
  if (index != kWeightInMillimetres) Raise(kErrBadArgument);
  if (args_->IsMissing(j)) {
    // This takes the weight last sent with code 77 or whatever else the core holds as its default;
    // nothing is sent back to the core here.
    border->m_weight = DefaultCustomWeight();
    return;
  }
  double millimetres = 0;
  if (!args_->GetDoubleInRange(j, &millimetres, 0, kMostWeight)) Raise(kErrBadArgument);
  border->m_weight = millimetres;
  // The core keeps the weight as the default for the next index 5.
  shared::OwnedScriptValue sent;
  // Sent after the border has its weight. The result of the call is not tested, so the border
  // keeps the new weight whether or not the core accepts it.
  sent.SetDouble(millimetres);
  CallOldMacroInterface(kCoreSetDefaultWeight, &sent);
}

// 466.
void CMacroCommandSet::SetInputLineStyle() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  SetBorderStyleFromArg(0);
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeLines);
}

// 467.
void CMacroCommandSet::SetInputLineWeight() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  // Argument 1 matters only for index 5. A rejected weight raises here, before the notice is
  // marked.
  SetBorderWeightFromArg(0, 1);
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeLines);
}

// 568.
void CMacroCommandSet::SetInputLineColor() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  document_->GetBorder(1)->m_color = static_cast<uint32_t>(args_->GetColor(0));
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeLines);
}

// 462: the current border and arrow style, each value only when given.
void CMacroCommandSet::SetInputLineAttributes() {
  // Arguments are checked and stored one after another, and the order counts: the test of the
  // second head angle uses the head style and first angle as they stand by then, including values
  // given in this same call.
  CBorder* border = document_->GetBorder(1);
  CArrowStyle* arrow = document_->GetArrowStyle();
  if (!args_->IsMissing(0)) SetBorderStyleFromArg(0);
  if (!args_->IsMissing(1)) SetBorderWeightFromArg(1, 2);
  if (!args_->IsMissing(3)) border->m_color = static_cast<uint32_t>(args_->GetColor(3));
  if (!args_->IsMissing(4)) {
    int16_t side = 0;
    if (!args_->GetShortInRange(4, &side, 0, 2)) Raise(kErrBadArgument);
    // Sides 0, 1 and 2 become 1, 2 and 4. The stored value 3 cannot be set from here, though the
    // get command accepts it.
    arrow->m_arrowSide = kArrowSideOfMacro[side];
  }
  if (!args_->IsMissing(5)) {
    int16_t style = 0;
    if (!args_->GetShortInRange(5, &style, 1, 5)) Raise(kErrBadArgument);
    arrow->m_headStyle = style;
  }
  double value = 0;
  if (!args_->IsMissing(6)) {
    if (!args_->GetDoubleInRange(6, &value, kLeastHeadLength, kMostHeadLength)) {
      Raise(kErrBadArgument);
    }
    arrow->m_headLength = value;
  }
  if (!args_->IsMissing(7)) {
    if (!args_->GetDoubleInRange(7, &value, kLeastDotSize, kMostDotSize)) Raise(kErrBadArgument);
    // The cast drops what is finer than a tenth: 2.57 gives 25.7 and is stored as 25.
    arrow->m_dotSize = static_cast<int16_t>(value * kDotSizeTenths);
  }
  if (!args_->IsMissing(8)) {
    if (!args_->GetDoubleInRange(8, &value, kLeastHeadAngle, kMostHeadAngle)) {
      Raise(kErrBadArgument);
    }
    arrow->m_headAngle1 = value;
  }
  if (!args_->IsMissing(9)) {
    // Read without a fixed range, because the limits depend on the head style and the first angle.
    value = args_->GetDouble(9);
    // A plain head opened to a straight line takes any narrower angle; any
    // other head must stay wider than half the first angle.
    const bool straight = arrow->m_headStyle == 1 && arrow->m_headAngle1 == kMostHeadAngle;
    // With a first angle of 60 the second may be 31 to 150. With 10, half plus one is only 6, so
    // the least angle of 10 applies. With 180 it is 91 to 150, or for head style 1 from 1 to just
    // below 180.
    const bool fits = straight
                          ? value >= 1 && value < kMostHeadAngle
                          : value <= kMostSecondHeadAngle &&
                                value >= std::max(kLeastHeadAngle, 1 + arrow->m_headAngle1 / 2);
    if (!fits) Raise(kErrBadArgument);
    arrow->m_headAngle2 = value;
  }
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeLines | CDravDoc::kNoticeArrowheads);
}

// 367.
void CMacroCommandSet::GetInputLineAttributes() {
  // The reverse of command 462. Stored values are turned into macro numbers first, and the checks
  // on them are finished before the first value is reported, so an unreportable style or arrow
  // side raises with no argument set.
  const CBorder* border = document_->GetBorder(1);
  const CArrowStyle* arrow = document_->GetArrowStyle();
  if (!border || !arrow) Raise(kErrNoTarget);
  int16_t style = border->m_lineStyle;
  if (style == CBorder::kUserLineStyle) {
    if (!border->GetUserLineStyleObject()) Raise(kErrNoTarget);
    // The no-line item has no number to look up and leaves the style as it is; other items must be
    // found by number. User style 3 is reported as 102.
    if (!IsNoLineItem(border->m_userLineStyle)) {
      const int16_t number = result_->UserLineStyleNumber(border->m_userLineStyle);
      if (number == 0) Raise(kErrUnnumberedUserObject);
      style = static_cast<int16_t>(number + kUserLineStyleBase);
    }
  }
  int16_t side = 0;
  switch (arrow->m_arrowSide) {
    case 1:
      side = 0;
      break;
    // Macros do not tell the two single ends apart, so reading the side and setting it again turns
    // a stored 3 into 2.
    case 2:
    case 3:
      side = 1;
      break;
    case 4:
      side = 2;
      break;
    default:
      Raise(kErrNoTarget);
  }
  // The match is exact. A weight of 0.4 is reported as index 3 even if it was given in
  // millimetres, and 0.3 as index 5. The millimetres are reported in either case.
  const auto preset =
      std::find(std::begin(kPresetWeights), std::end(kPresetWeights), border->m_weight);
  const int16_t weightIndex = preset == std::end(kPresetWeights)
                                  ? kWeightInMillimetres
                                  : static_cast<int16_t>(preset - std::begin(kPresetWeights) + 1);
  ParametersRef parameters(args_->GetParameters(kSetInputLineAttributes));
  auto at = [&](int16_t i) { return ParameterOf(parameters.get(), i); };
  result_->SetArgShort(style, 0, at(0));
  result_->SetArgShort(weightIndex, 1, at(1));
  result_->SetArgDouble(border->m_weight, 2, at(2));
  result_->SetArgColor(static_cast<int32_t>(border->m_color), 3, at(3));
  result_->SetArgShort(side, 4, at(4));
  result_->SetArgShort(arrow->m_headStyle, 5, at(5));
  result_->SetArgDouble(arrow->m_headLength, 6, at(6));
  // The divisor is a double, so tenths survive: 25 is reported as 2.5.
  result_->SetArgDouble(arrow->m_dotSize / kDotSizeTenths, 7, at(7));
  result_->SetArgDouble(arrow->m_headAngle1, 8, at(8));
  result_->SetArgDouble(arrow->m_headAngle2, 9, at(9));
}

// 406: the current interior; pattern 0 turns the fill off and ends there.
void CMacroCommandSet::SetInputInterior() {
  CInterior* interior = document_->GetInterior();
  if (!interior) Raise(kErrNoTarget);
  CPattern& pattern = interior->Pattern();
  // A fill that is off is switched on before any argument is read, so giving just a colour is
  // enough to turn it on. Pattern number 0 below switches it off again.
  if (interior->m_interiorType == 0) interior->m_interiorType = CInterior::kPatternInterior;
  if (!args_->IsMissing(0)) {
    const int16_t number = args_->GetShort(0);
    if (number == 0) {
      interior->m_interiorType = 0;
      MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeFills);
      return;
    }
    // Choosing a pattern does not change the interior type. A gradation interior stays one unless
    // argument 4 says otherwise.
    if (number >= 1 && number <= kLastPattern) {
      pattern.m_patternStyle = number;
    } else if (number > kUserPatternBase) {
      ScriptObjectRef object(
          args_->GetUserPattern(static_cast<int16_t>(number - kUserPatternBase)));
      if (!object) Raise(kErrBadArgument);
      const UserPatternBitmaps bitmaps = ReadUserPatternBitmaps(object.get());
      CUserPattern& user = pattern.UserPattern();
      for (int k = 0; k < CUserPattern::kSizeCount; ++k) {
        // Bit k of the mask says that the user pattern object supplied size k. A mask of 5
        // replaces sizes 0 and 2, and size 1 keeps the bitmap and flag it had.
        if (!(bitmaps.mask & (1 << k))) continue;
        std::copy(bitmaps.bitmaps[k].begin(), bitmaps.bitmaps[k].end(), user.Bitmap(k).begin());
        user.m_flags = static_cast<uint16_t>(user.m_flags | (1 << k));
      }
      pattern.m_patternStyle = CPattern::kUserPatternStyle;
    } else {
      Raise(kErrBadArgument);
    }
  }
  if (!args_->IsMissing(1)) pattern.m_color = static_cast<uint32_t>(args_->GetColor(1));
  int16_t value = 0;
  if (!args_->IsMissing(2)) {
    if (!args_->GetShortInRange(2, &value, 1, 2)) Raise(kErrBadArgument);
    // Macros count from 1 and the pattern from 0, so 1 is stored as 0 and 2 as 1. The get command
    // adds the 1 back.
    pattern.m_transparent = static_cast<int16_t>(value - 1);
  }
  if (!args_->IsMissing(3)) {
    if (!args_->GetShortInRange(3, &value, 0, 1)) Raise(kErrBadArgument);
    // Value 0 takes the line away from the current border in the same way as line style 0. Value 1
    // leaves the border as it is and does not bring back an earlier line.
    if (value == 0) {
      CBorder* border = document_->GetBorder(1);
      if (!border || !border->GetUserLineStyleObject()) Raise(kErrBadArgument);
      border->m_lineStyle = CBorder::kUserLineStyle;
      std::copy(std::begin(kNoLineItem), std::end(kNoLineItem), border->m_userLineStyle);
    }
  }
  if (!args_->IsMissing(4)) {
    if (!args_->GetShortInRange(4, &value, 0, 1)) Raise(kErrBadArgument);
    // Decides between gradation and pattern after the pattern has been stored, so both settings
    // can be given in one call and the unused one is kept.
    interior->m_interiorType =
        value == 1 ? CInterior::kGradationInterior : CInterior::kPatternInterior;
  }
  if (!args_->IsMissing(5)) {
    const int32_t n = args_->GetLong(5);
    if (n < 0) Raise(kErrBadArgument);
    // Number 0 is accepted and changes nothing. A user gradation supplies the type, centre and
    // angle; the gradation's colours and colour list stay as they were.
    if (n > 0) {
      int16_t values[4] = {};
      if (!ReadUserGradation(n, values)) Raise(kErrBadArgument);
      // The type is tested before the first of the four values is stored, so a bad user gradation
      // leaves the current one whole.
      if (values[0] < 1 || values[0] > 5) Raise(kErrNoTarget);
      CGradation& gradation = interior->Gradation();
      gradation.m_gradationType = values[0];
      gradation.m_centerX = values[1];
      gradation.m_centerY = values[2];
      gradation.m_slantAngle = values[3];
    }
  }
  if (!args_->IsMissing(6)) pattern.m_backgroundColor = static_cast<uint32_t>(args_->GetColor(6));
  if (!args_->IsMissing(7)) args_->GetLong(7);
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeFills);
}

// 361.
void CMacroCommandSet::GetInputInterior() {
  // The reverse of command 406. Pattern number 0 stands for a fill that is off, whatever pattern
  // style is still stored; user pattern 1 is reported as 1000.
  CInterior* interior = document_->GetInterior();
  const CBorder* border = document_->GetBorder(1);
  if (!interior || !border) Raise(kErrNoTarget);
  const CPattern& pattern = interior->Pattern();
  int16_t number = 0;
  if (interior->m_interiorType != 0) {
    number = pattern.m_patternStyle;
    if (number == CPattern::kUserPatternStyle) {
      const int16_t user = result_->UserPatternNumber(&pattern.UserPattern());
      if (user == 0) Raise(kErrUnnumberedUserObject);
      number = static_cast<int16_t>(user + kUserPatternBase);
    }
  }
  // Both tests are needed, since the item bytes can remain in the border after a preset style has
  // been chosen.
  const bool noLine =
      border->m_lineStyle == CBorder::kUserLineStyle && IsNoLineItem(border->m_userLineStyle);
  ParametersRef parameters(args_->GetParameters(kSetInputInterior));
  auto at = [&](int16_t i) { return ParameterOf(parameters.get(), i); };
  result_->SetArgShort(number, 0, at(0));
  result_->SetArgColor(static_cast<int32_t>(pattern.m_color), 1, at(1));
  result_->SetArgShort(static_cast<int16_t>(pattern.m_transparent + 1), 2, at(2));
  result_->SetArgShort(noLine ? 0 : 1, 3, at(3));
  result_->SetArgShort(interior->m_interiorType == CInterior::kGradationInterior ? 1 : 0, 4, at(4));
  // Setting by user gradation number copies its values and keeps no number, so there is none to
  // report here.
  result_->SetArgEmpty(5, at(5));
  result_->SetArgColor(static_cast<int32_t>(pattern.m_backgroundColor), 6, at(6));
  result_->SetArgEmpty(7, at(7));
}

// 397: the current gradation; the stops are all checked before anything
// is stored.
void CMacroCommandSet::SetInputGradation() {
  // Arguments 0 to 5 are required. The two stop arrays, 6 and 7, are optional, but one may not be
  // given without the other.
  for (int16_t i = 0; i <= 5; ++i) {
    if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  }
  CInterior* interior = document_->GetInterior();
  if (!interior) Raise(kErrNoTarget);
  CGradation& gradation = interior->Gradation();
  int16_t type = 0;
  if (!args_->GetShortInRange(0, &type, 1, 5)) Raise(kErrBadArgument);
  double centreX = 0;
  double centreY = 0;
  if (!args_->GetDoubleInRange(1, &centreX, 0, 100) ||
      !args_->GetDoubleInRange(2, &centreY, 0, 100)) {
    Raise(kErrBadArgument);
  }
  // The angle comes in the document's unit. It must lie from zero to just below a full turn; it is
  // not wrapped, so a negative angle or a full turn is an error.
  const int32_t slant = UserAngleToInternal(args_->GetDouble(3), document_->GetAngleUnit());
  if (slant < 0 || slant >= shared::kFullTurn) Raise(kErrBadArgument);
  const bool positionsGiven = !args_->IsMissing(6);
  const bool coloursGiven = !args_->IsMissing(7);
  if (positionsGiven != coloursGiven) Raise(kErrBadArgument);
  TransitionColorList stops;
  if (positionsGiven) {
    const int16_t count = args_->GetCount(6);
    // Position k belongs to colour k, so the arrays must be equally long.
    if (count != args_->GetCount(7)) Raise(kErrBadArgument);
    for (int16_t k = 0; k < count; ++k) {
      int16_t position = 0;
      // Positions run from 1 to 99, which leaves out 0 and 100.
      if (!args_->GetShortElementInRange(6, k, &position, 1, kMostPosition)) {
        Raise(kErrBadArgument);
      }
      stops.push_back({position, static_cast<uint32_t>(args_->GetColorElement(7, k))});
    }
  }
  gradation.m_gradationType = type;
  gradation.m_centerX = static_cast<int16_t>(RoundToInt32(centreX));
  gradation.m_centerY = static_cast<int16_t>(RoundToInt32(centreY));
  // Whole division keeps whole degrees: 2912 internal units are 45.5 degrees and are stored as 45.
  gradation.m_slantAngle = static_cast<int16_t>(slant / kInternalPerDegree);
  gradation.m_centerColor = static_cast<uint32_t>(args_->GetColor(4));
  gradation.m_borderColor = static_cast<uint32_t>(args_->GetColor(5));
  // Leaving the arrays out keeps the stops the gradation already has, while giving two arrays with
  // no elements clears them.
  if (positionsGiven) {
    // Kept in ascending order of position; a later stop at a position
    // replaces the earlier one.
    TransitionColorList sorted;
    for (const TransitionColorEntry& stop : stops) {
      // The search finds the first stop at or after the new position, which is either the one to
      // replace or the place to insert. It needs the list sorted at each step. Positions 50, 20,
      // 50 end as 20 and 50, with the colour of the last 50.
      auto place = std::lower_bound(
          sorted.begin(), sorted.end(), stop.position,
          [](const TransitionColorEntry& e, int16_t position) { return e.position < position; });
      if (place != sorted.end() && place->position == stop.position) {
        place->color = stop.color;
      } else {
        sorted.insert(place, stop);
      }
    }
    gradation.m_colorList = std::move(sorted);
  }
  shared::OwnedScriptValue none;
  // The core is told after the new values are in place. The call carries no value, and its result
  // is not tested.
  CallOldMacroInterface(kCoreGradationChanged, &none);
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeFills);
}

// 358.
void CMacroCommandSet::GetInputGradation() {
  CInterior* interior = document_->GetInterior();
  if (!interior) Raise(kErrNoTarget);
  const CGradation& gradation = interior->Gradation();
  ParametersRef parameters(args_->GetParameters(kSetInputGradation));
  auto at = [&](int16_t i) { return ParameterOf(parameters.get(), i); };
  result_->SetArgShort(gradation.m_gradationType, 0, at(0));
  result_->SetArgShort(gradation.m_centerX, 1, at(1));
  result_->SetArgShort(gradation.m_centerY, 2, at(2));
  // The stored degrees go back to internal units before the conversion to the document's unit: 45
  // becomes 2880. A fraction of a degree given when setting is therefore not reported.
  result_->SetArgDouble(
      InternalToUserAngle(gradation.m_slantAngle * kInternalPerDegree, document_->GetAngleUnit()),
      3, at(3));
  result_->SetArgColor(static_cast<int32_t>(gradation.m_centerColor), 4, at(4));
  result_->SetArgColor(static_cast<int32_t>(gradation.m_borderColor), 5, at(5));
  if (gradation.m_colorList.empty()) {
    result_->SetArgEmpty(6, at(6));
    result_->SetArgEmpty(7, at(7));
    return;
  }
  // Each stop is written into two arrays, addressed by argument number and then by a stop number
  // counted from 1. The colour of the third stop goes to 7, 3. The list is already sorted, so
  // positions come out ascending.
  int32_t subscript = 1;
  for (const TransitionColorEntry& stop : gradation.m_colorList) {
    const MacroSubscript positionAt[] = {int32_t{6}, subscript};
    const MacroSubscript colourAt[] = {int32_t{7}, subscript};
    result_->SetArrayShort(stop.position, 2, positionAt);
    result_->SetArrayColor(static_cast<int32_t>(stop.color), 2, colourAt);
    ++subscript;
  }
}

// 187.
void CMacroCommandSet::SetInputDotAppearance() {
  // Each argument is optional and a missing one leaves its setting alone. The style must be 1 to 9
  // and the weight 1 to 4, an index here and not millimetres.
  CDotAppearance* dot = document_->GetDotAppearance();
  int16_t value = 0;
  if (!args_->IsMissing(0)) {
    if (!args_->GetShortInRange(0, &value, 1, 9)) Raise(kErrBadArgument);
    dot->m_dotStyle = value;
  }
  if (!args_->IsMissing(1)) {
    if (!args_->GetShortInRange(1, &value, 1, 4)) Raise(kErrBadArgument);
    dot->m_weight = value;
  }
  if (!args_->IsMissing(2)) dot->m_color = static_cast<uint32_t>(args_->GetColor(2));
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeDots);
}

// 344.
void CMacroCommandSet::GetInputDotAppearance() {
  // The stored numbers are the ones macros use, so they are reported without conversion.
  const CDotAppearance* dot = document_->GetDotAppearance();
  ParametersRef parameters(args_->GetParameters(kSetInputDotAppearance));
  auto at = [&](int16_t i) { return ParameterOf(parameters.get(), i); };
  result_->SetArgShort(dot->m_dotStyle, 0, at(0));
  result_->SetArgShort(dot->m_weight, 1, at(1));
  result_->SetArgColor(static_cast<int32_t>(dot->m_color), 2, at(2));
}

// The three commands below call this first, so a selected figure of the wrong kind raises before
// the current attributes are touched.
void CMacroCommandSet::RequireSelectedFigureOfKind(
    std::initializer_list<shared::FigureKind> kinds) const {
  const std::vector<uint8_t> record = ReadSelectedFigure(kTakenFigureBytes);
  if (!TakesKind(kinds, figures::RecordKindOf(record.data()))) Raise(kErrKindCannotTake);
}

// 300: the current line attributes become those of the change set, for a
// selected figure that has a line.
void CMacroCommandSet::TakeLineAttributesFromChange() {
  using shared::FigureKind;
  RequireSelectedFigureOfKind({FigureKind::Line, FigureKind::Circle, FigureKind::Polyline,
                               FigureKind::FreeCurve, FigureKind::Bezier});
  CBorder* current = document_->GetBorder(1);
  const CBorder* change = document_->GetChangeBorder();
  if (!current || !change) Raise(kErrNoTarget);
  // The whole border is taken over from the change set, which itself stays unchanged. The arrow
  // style is not part of this, so just the line group is marked.
  current->CopyFrom(*change);
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeLines);
}

// 1336: the same for the fill of a selected fill figure.
void CMacroCommandSet::TakeInteriorFromChange() {
  RequireSelectedFigureOfKind({shared::FigureKind::Fill});
  CInterior* current = document_->GetInterior();
  const CInterior* change = document_->GetChangeInterior();
  if (!current || !change) Raise(kErrNoTarget);
  current->CopyFrom(*change);
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeFills);
  // Fired last, when the current interior already holds the new fill, so that a handler reading it
  // sees the result.
  document_->FireApplyFigProp(kAppliedInterior);
}

// 298: the same for the dot appearance of a selected point or point set.
void CMacroCommandSet::TakeDotAppearanceFromChange() {
  RequireSelectedFigureOfKind({shared::FigureKind::Point, shared::FigureKind::PointSet});
  CDotAppearance* current = document_->GetDotAppearance();
  // The change set may have no dot appearance; that raises here and leaves the current one as it
  // was.
  const CDotAppearance* change = document_->GetChangeDotAppearance();
  if (!current || !change) Raise(kErrNoTarget);
  current->CopyFrom(*change);
  MarkCurrentAttributeNotices(document_, CDravDoc::kNoticeDots);
}
