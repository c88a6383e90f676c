// Attribute changes of the selected figures: the macro fills the
// document's change objects (line, fill, dot appearance, arrow style) and
// runs the document command or edit command that applies them. A value the
// macro leaves out is written as -1, "leave unchanged". Also the command
// set's own gradation, which a later fill change may take.
#include <algorithm>

#include "edit/ArrowCommand.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "edit/AttributeCommands.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravDoc.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "interaction/SelectionManager.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/DocumentUnit.h"

namespace {

// The document commands that apply the change objects.
constexpr int kApplyLineCommand = 6022;
constexpr int kApplyDotCommand = 6023;
constexpr int kApplyFillCommand = 6025;
constexpr int kFillAtIntersectionsCommand = 2034;
// 403's code that fills at the intersections of the selected outlines.
constexpr int16_t kIntersectionFill = 3;

// -1 marks an argument the macro left out, and can stand for that because the accepted values of
// these arguments start at 0 or 1.
constexpr int16_t kNotGiven = -1;
constexpr uint32_t kColourNotGiven = 0xFFFFFFFF;
constexpr int16_t kLastBuiltInPattern = 90;
constexpr int16_t kFirstUserPattern = 1000;
// User patterns are numbered from 1 in their own list, so pattern 1000 is entry 1. The same holds
// for line styles, where 100 is entry 1.
constexpr int16_t kUserPatternOffset = 999;
constexpr int16_t kLastBuiltInStyle = 5;
constexpr int16_t kFirstUserStyle = 100;
constexpr int16_t kUserStyleOffset = 99;
constexpr int16_t kMostTransitionColours = 99;
constexpr int16_t kArrayArgument = 99;
constexpr double kMostMillimetres = 100.0;
// Weight arguments 1 to 4 pick from this table, so 3 gives 0.4; kWeightGiven, 5, means that a
// further argument holds the weight.
constexpr double kLineWeights[] = {0.0, 0.2, 0.4, 0.8};
constexpr int16_t kWeightGiven = 5;
constexpr int32_t kMostVertex = 701;
constexpr double kDotTenths = 10.0;
constexpr double kStraightHead = 180.0;
constexpr double kMostOpenHead = 150.0;
constexpr double kLeastHead = 10.0;
constexpr uint8_t kInvisibleLine[6] = {1, 0, 0, 0, 0, 0};

// An invisible line is no style of its own but a user line style whose first bytes match the
// table, so both parts must be compared.
bool IsInvisibleLine(const CBorder& border) {
  return border.m_lineStyle == CBorder::kUserLineStyle &&
         std::equal(std::begin(kInvisibleLine), std::end(kInvisibleLine), border.m_userLineStyle);
}

// Colour and weight get the mixed markers, the same ones ChangeLine takes as "not given"; only the
// style carries the invisible line.
void MakeInvisibleLine(CBorder* border) {
  border->m_lineStyle = CBorder::kUserLineStyle;
  std::copy(std::begin(kInvisibleLine), std::end(kInvisibleLine), border->m_userLineStyle);
  border->m_color = CBorder::kMixedColor;
  border->m_weight = CBorder::kMixedWeight;
}

// Accepts -1 (not given), 0 (no fill), 1 to 90 and 1000 upwards. The gap from 91 to 999 is
// refused, as is anything below -1.
bool IsValidPatternNumber(int16_t pattern) {
  return pattern == kNotGiven || (pattern >= 0 && pattern <= kLastBuiltInPattern) ||
         pattern >= kFirstUserPattern;
}

}  // namespace

// The fill changes of 56 (change) and 403; every range failure raises
// 0x2020BE9 before a change object is touched.
void CMacroCommandSet::ApplyFillArguments(bool change) {
  // The two commands share the arguments from pattern to background, which start at d. The pattern
  // is argument 1 for 56 and 3 for 403, and the background, at d + 6, is 7 or 9.
  const int16_t d = change ? 1 : 3;
  // An omitted code leaves the fill style unchanged for 56 but means 1 for 403. Code 3, filling at
  // intersections, is accepted for 403 only.
  int16_t code = change ? kNotGiven : 1;
  if (!args_->IsMissing(0) &&
      !args_->GetShortInRange(0, &code, 1, change ? 2 : kIntersectionFill)) {
    Raise(kErrBadArgument);
  }
  CInterior* input = document_->GetInterior();
  CInputSetup* setup = document_->GetInputSetup();
  int32_t gap = setup->m_hatchWidth;
  int16_t mode = input->m_arcFillMode;
  // The gap counts only with code 3 and is otherwise ignored. Gap and mode fall back to the
  // document's input settings.
  if (!change) {
    double millimetres = 0;
    if (code == kIntersectionFill && !args_->IsMissing(1)) {
      if (!args_->GetDoubleInRange(1, &millimetres, 0, kMostMillimetres)) Raise(kErrBadArgument);
      gap = static_cast<int32_t>(millimetres * shared::kUnitsPerMillimetre);
    }
    if (!args_->IsMissing(2) && !args_->GetShortInRange(2, &mode, 1, 2)) Raise(kErrBadArgument);
  }
  const int16_t pattern = args_->IsMissing(d) ? kNotGiven : args_->GetShort(d);
  if (!IsValidPatternNumber(pattern)) Raise(kErrBadArgument);
  const bool colourGiven = !args_->IsMissing(d + 1);
  const uint32_t colour = colourGiven ? static_cast<uint32_t>(args_->GetColor(d + 1)) : 0;
  int16_t transparent = kNotGiven;
  if (!args_->IsMissing(d + 2)) {
    if (!args_->GetShortInRange(d + 2, &transparent, 1, 2)) Raise(kErrBadArgument);
    // The macro's 1 and 2 become the stored 0 and 1, while an omitted argument stays -1.
    --transparent;
  }
  int16_t frame = kNotGiven;
  if (!args_->IsMissing(d + 3) && !args_->GetShortInRange(d + 3, &frame, 0, 1)) {
    Raise(kErrBadArgument);
  }
  int16_t kind = kNotGiven;
  if (!args_->IsMissing(d + 4) && !args_->GetShortInRange(d + 4, &kind, 0, 1)) {
    Raise(kErrBadArgument);
  }
  // 0 is a valid choice meaning a gradation without a number, so a negative value is refused
  // rather than confused with "not given".
  int32_t gradation = kNotGiven;
  if (!args_->IsMissing(d + 5)) {
    gradation = args_->GetLong(d + 5);
    if (gradation < 0) Raise(kErrBadArgument);
  }
  const bool backgroundGiven = !args_->IsMissing(d + 6);
  const uint32_t background = backgroundGiven ? static_cast<uint32_t>(args_->GetColor(d + 6)) : 0;

  // The frame line: hiding it gives the selection the invisible line,
  // showing it gives an invisible frame a visible line.
  const CBorder* inputBorder = document_->GetBorder(1);
  // With 403 an omitted frame follows the current input line, so from here on frame is 0 or 1 for
  // that command; only 56 can still carry -1.
  if (!change && frame == kNotGiven) frame = IsInvisibleLine(*inputBorder) ? 0 : 1;
  CBorder* changeBorder = document_->GetChangeBorder();
  // Hiding the frame is done through the line, in a command of its own that runs before the fill.
  // Frame then becomes 1, so the fill change displays a frame whose line is invisible.
  if (frame == 0) {
    MakeInvisibleLine(changeBorder);
    document_->RunCommandGroup6000(kApplyLineCommand, nullptr);
    frame = 1;
  } else if (frame == 1 && IsInvisibleLine(*changeBorder)) {
    // The change border may still hold the invisible line from an earlier call, and showing the
    // frame has to replace it. 56 takes the default style with colour and weight left as mixed;
    // 403 takes the document's input line as a whole.
    if (change) {
      changeBorder->m_lineStyle = CBorder::kDefaultLineStyle;
      changeBorder->m_color = CBorder::kMixedColor;
      changeBorder->m_weight = CBorder::kMixedWeight;
    } else {
      changeBorder->CopyFrom(*inputBorder);
    }
    document_->RunCommandGroup6000(kApplyLineCommand, nullptr);
  }

  const bool intersections = !change && code == kIntersectionFill;
  // The command is run without an argument, so the gap has to be in the input setup before it
  // starts.
  if (intersections) setup->m_hatchWidth = gap;
  // Filling at intersections works from the input interior itself, not from the change object. In
  // that case the fallbacks to input below read the target's own values.
  CInterior* target = intersections ? input : document_->GetChangeInterior();
  CPattern& targetPattern = target->Pattern();
  // Read before anything is assigned, because the test for figures without a fill needs the type
  // as it was.
  const int16_t typeBefore = target->m_interiorType;
  if (change) {
    target->m_fillStyle = code;
    if (kind != kNotGiven) {
      target->m_interiorType =
          kind == 1 ? CInterior::kGradationInterior : CInterior::kPatternInterior;
    } else if (pattern > 0 && typeBefore == 0) {
      // A pattern given to figures without a fill fills them with it.
      target->m_interiorType = CInterior::kPatternInterior;
    }
    // Cleared first so that a pattern from an earlier change is not applied again; a given pattern
    // number sets it further down.
    targetPattern.m_patternStyle = kNotGiven;
    targetPattern.m_color = colourGiven ? colour : kColourNotGiven;
    targetPattern.m_backgroundColor = backgroundGiven ? background : kColourNotGiven;
    targetPattern.m_transparent = transparent;
    target->m_displayFrame = frame;
  } else {
    // Code 3 selects the command to run and is not a fill style, so it is not stored.
    if (!intersections) target->m_fillStyle = code;
    target->m_arcFillMode = mode;
    target->m_interiorType = kind == 1   ? CInterior::kGradationInterior
                             : kind == 0 ? CInterior::kPatternInterior
                                         : input->m_interiorType;
    // A given pattern number is stored further down; without one the whole input pattern is taken
    // over. The given colours and transparency are put on top afterwards, so this copy has to come
    // first.
    if (pattern == kNotGiven) targetPattern.CopyFrom(input->Pattern());
    targetPattern.m_color = colourGiven ? colour : input->Pattern().m_color;
    targetPattern.m_backgroundColor =
        backgroundGiven ? background : input->Pattern().m_backgroundColor;
    targetPattern.m_transparent =
        transparent != kNotGiven ? transparent : input->Pattern().m_transparent;
    target->m_displayFrame = frame != kNotGiven ? frame : input->m_displayFrame;
    target->Gradation().CopyFrom(&input->Gradation());
  }
  // Runs after the kind was applied, so pattern 0 wins and removes the fill even when a gradation
  // was asked for.
  if (pattern == 0) {
    target->m_interiorType = 0;
  } else if (pattern > 0 && pattern <= kLastBuiltInPattern) {
    targetPattern.m_patternStyle = pattern;
  } else if (pattern >= kFirstUserPattern) {
    targetPattern.m_patternStyle = CPattern::kUserPatternStyle;
    ScriptObjectRef object(
        args_->GetUserPattern(static_cast<int16_t>(pattern - kUserPatternOffset)));
    if (!object) Raise(kErrBadArgument);
    const UserPatternBitmaps bitmaps = ReadUserPatternBitmaps(object.get());
    CUserPattern& user = targetPattern.UserPattern();
    // The flags are rebuilt from 0 and a bit is set for each size the user pattern supplies. A
    // mask of 1 copies only size 0 and gives flags 1; the bitmaps of other sizes keep their old
    // bytes but are not marked.
    user.m_flags = 0;
    for (int k = 0; k < CUserPattern::kSizeCount; ++k) {
      if (!(bitmaps.mask & (1 << k))) continue;
      std::copy(bitmaps.bitmaps[k].begin(), bitmaps.bitmaps[k].end(), user.Bitmap(k).begin());
      user.m_flags = static_cast<uint16_t>(user.m_flags | (1 << k));
    }
  }
  CGradation& targetGradation = target->Gradation();
  // For 56, number 0 takes the gradation defined by DefineGradation, or the document's input
  // gradation if none has been defined. For 403, number 0 adds nothing to the input gradation
  // copied above.
  if (gradation == 0 && change) {
    targetGradation.CopyFrom(gradation_ ? gradation_.get() : &input->Gradation());
  } else if (gradation > 0) {
    // A numbered gradation supplies type, centre and slant in this order; the target's colours
    // stay as they are.
    int16_t values[4] = {};
    if (!ReadUserGradation(gradation, values)) Raise(kErrBadArgument);
    targetGradation.m_gradationType = values[0];
    targetGradation.m_centerX = values[1];
    targetGradation.m_centerY = values[2];
    targetGradation.m_slantAngle = values[3];
  }

  // The change or input objects must be complete by now, as neither command is given any values.
  if (intersections) {
    document_->RunCommandGroup2000(kFillAtIntersectionsCommand, nullptr);
  } else {
    document_->RunCommandGroup6000(kApplyFillCommand, nullptr);
  }
}

// 56.
void CMacroCommandSet::ChangeFill() { ApplyFillArguments(true); }

// 403.
void CMacroCommandSet::FillWithAttributes() { ApplyFillArguments(false); }

// 55: the command set's gradation; nothing is drawn.
void CMacroCommandSet::DefineGradation() {
  // Created on first use and kept for the later calls, which overwrite its fields.
  if (!gradation_) gradation_.reset(CreateGradationObject(document_));
  for (int16_t i = 0; i <= 5; ++i) {
    if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  }
  int16_t type = 0;
  int16_t centreX = 0;
  int16_t centreY = 0;
  double slant = 0;
  // The slant is read as a real but stored as a whole number, so 45.7 becomes 45.
  if (!args_->GetShortInRange(0, &type, 1, 5) || !args_->GetShortInRange(1, &centreX, 0, 100) ||
      !args_->GetShortInRange(2, &centreY, 0, 100) || !args_->GetDoubleInRange(3, &slant, 0, 359)) {
    Raise(kErrBadArgument);
  }
  const uint32_t centreColour = static_cast<uint32_t>(args_->GetColor(4));
  const uint32_t borderColour = static_cast<uint32_t>(args_->GetColor(5));
  const bool positionsGiven = !args_->IsMissing(6);
  // Positions and colours go together: giving just one of the two arrays counts as a missing
  // argument.
  if (positionsGiven != !args_->IsMissing(7)) Raise(kErrMissingArgument);
  TransitionColorList stops;
  if (positionsGiven) {
    const int16_t count = args_->GetCount(6);
    // Both arguments must be arrays of equal length with at most 99 entries, so 100 is refused.
    // Two empty arrays pass and give no transition colours.
    if (args_->GetType(6) != kArrayArgument || args_->GetType(7) != kArrayArgument ||
        count != args_->GetCount(7) || count >= kMostTransitionColours + 1) {
      Raise(kErrBadArgument);
    }
    // Element k of one array belongs to element k of the other. The stops are collected in a local
    // list, so a bad position leaves the stored gradation's fields as they were.
    for (int16_t k = 0; k < count; ++k) {
      int16_t position = 0;
      if (!args_->GetShortElementInRange(6, k, &position, 1, kMostTransitionColours)) {
        Raise(kErrBadArgument);
      }
      stops.push_back({position, static_cast<uint32_t>(args_->GetColorElement(7, k))});
    }
  }
  CGradation& g = *gradation_;
  // Fields are assigned only after all the arguments have passed. Without positions the list is
  // empty, which also removes the stops of an earlier definition.
  g.m_colorList = std::move(stops);
  g.m_gradationType = type;
  g.m_centerX = centreX;
  g.m_centerY = centreY;
  g.m_slantAngle = static_cast<int16_t>(slant);
  g.m_centerColor = centreColour;
  g.m_borderColor = borderColour;
}

// 58.
void CMacroCommandSet::ChangeLine() {
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) Raise(kErrNoTarget);
  const int16_t style = args_->IsMissing(0) ? kNotGiven : args_->GetShort(0);
  // Starts as the invisible line; for a style of 100 or more, ReadUserLineStyle gets the buffer to
  // fill.
  uint8_t item[CUserLineStyle::kStyleBytes] = {};
  std::copy(std::begin(kInvisibleLine), std::end(kInvisibleLine), item);
  int16_t storedStyle = style;
  // Styles from 100 are user styles and are stored as kUserLineStyle plus their bytes. Below that,
  // -1 to 5 pass as they are and 6 to 99 are refused.
  if (style >= kFirstUserStyle) {
    ReadUserLineStyle(style - kUserStyleOffset, item);
    storedStyle = CBorder::kUserLineStyle;
  } else if (style < kNotGiven || style > kLastBuiltInStyle) {
    Raise(kErrBadArgument);
  }
  double weight = CBorder::kMixedWeight;
  if (!args_->IsMissing(1)) {
    int16_t index = 0;
    if (!args_->GetShortInRange(1, &index, 1, kWeightGiven)) Raise(kErrBadArgument);
    // Argument 2 is looked at only when the weight index is 5; without it the command set's custom
    // weight is used.
    if (index < kWeightGiven) {
      weight = kLineWeights[index - 1];
    } else if (args_->IsMissing(2)) {
      weight = DefaultCustomWeight();
    } else if (!args_->GetDoubleInRange(2, &weight, 0, kMostMillimetres)) {
      Raise(kErrBadArgument);
    }
  }
  const uint32_t colour =
      args_->IsMissing(3) ? CBorder::kMixedColor : static_cast<uint32_t>(args_->GetColor(3));
  CBorder* border = document_->GetChangeBorder();
  border->m_lineStyle = storedStyle;
  // An omitted weight or colour leaves the value already in the change border, whereas the style
  // is written even when it is -1.
  if (weight != CBorder::kMixedWeight) border->m_weight = weight;
  if (colour != CBorder::kMixedColor) border->m_color = colour;
  if (storedStyle == CBorder::kUserLineStyle) {
    std::copy(std::begin(item), std::end(item), border->m_userLineStyle);
  }
  CApplyAttributesCommand command(document_);
  selection->ExecuteCommand(command, nullptr);
}

// 53.
void CMacroCommandSet::ChangeDotAppearance() {
  int16_t style = kNotGiven;
  int16_t weight = kNotGiven;
  if ((!args_->IsMissing(0) && !args_->GetShortInRange(0, &style, 1, 9)) ||
      (!args_->IsMissing(1) && !args_->GetShortInRange(1, &weight, 1, 4))) {
    Raise(kErrBadArgument);
  }
  CDotAppearance* dot = document_->GetChangeDotAppearance();
  // All three fields are written on each call, so values from an earlier change cannot carry over
  // into this one.
  dot->m_dotStyle = style;
  dot->m_weight = weight;
  dot->m_color = args_->IsMissing(2) ? kColourNotGiven : static_cast<uint32_t>(args_->GetColor(2));
  document_->RunCommandGroup6000(kApplyDotCommand, nullptr);
}

// 5: an arrowhead at a vertex or a point of the one selected figure.
void CMacroCommandSet::PutArrows() {
  // The side is remembered across calls: a valid argument becomes the default for later calls
  // without one. It is stored at once, so it stays even if a later argument is refused.
  int16_t side = arrowSide_;
  if (!args_->IsMissing(0)) {
    if (!args_->GetShortInRange(0, &side, 1, 4)) Raise(kErrBadArgument);
    arrowSide_ = side;
  }
  // 0 stands for "no vertex", which is free because given vertices start at 1.
  int32_t vertex = 0;
  if (!args_->IsMissing(1) && !args_->GetLongInRange(1, &vertex, 1, kMostVertex)) {
    Raise(kErrBadArgument);
  }
  FDMPOINT point{};
  const bool pointGiven = !args_->IsMissing(2);
  if (pointGiven && !ReadPointArgument(2, &point)) Raise(kErrBadArgument);
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) Raise(kErrNoTarget);
  CArrowCommand command(document_);
  // The place must come from a vertex or a point, and the command has to accept it for the
  // selection. This is settled before the change arrow style is touched.
  if ((vertex == 0 && !pointGiven) ||
      !command.PrepareFromSelection(side, vertex, pointGiven ? &point : nullptr)) {
    Raise(kErrBadArgument);
  }
  // In the five values below 0 means "not given", which works because the lower limits of their
  // ranges all lie above 0.
  int16_t headStyle = 0;
  int16_t headSide = 0;
  double headLength = 0;
  double dotSize = 0;
  double angle1 = 0;
  if ((!args_->IsMissing(3) && !args_->GetShortInRange(3, &headStyle, 1, 5)) ||
      (!args_->IsMissing(4) && !args_->GetShortInRange(4, &headSide, 1, 3)) ||
      (!args_->IsMissing(5) && !args_->GetDoubleInRange(5, &headLength, 0.5, kMostMillimetres)) ||
      (!args_->IsMissing(6) && !args_->GetDoubleInRange(6, &dotSize, 0.5, kDotTenths)) ||
      (!args_->IsMissing(7) && !args_->GetDoubleInRange(7, &angle1, kLeastHead, kStraightHead))) {
    Raise(kErrBadArgument);
  }
  CArrowStyle* style = document_->GetChangeArrowStyle();
  double angle2 = 0;
  if (!args_->IsMissing(8)) {
    angle2 = args_->GetDouble(8);
    // The second angle is checked against the style and first angle that will apply, taken from
    // the arguments or else from the change style. With style 1 and a first angle of 180 it may be
    // from 1 to below 180; otherwise a first angle of 60 allows 31 to 150.
    const int16_t checkedStyle = headStyle ? headStyle : style->m_headStyle;
    const double checkedAngle = angle1 != 0 ? angle1 : style->m_headAngle1;
    const bool fits = checkedStyle == 1 && checkedAngle == kStraightHead
                          ? angle2 >= 1 && angle2 < kStraightHead
                          : angle2 >= checkedAngle / 2 + 1 && angle2 <= kMostOpenHead;
    if (!fits) Raise(kErrBadArgument);
  }
  // Only given values are written, so the others keep what an earlier call left in the change
  // style.
  if (headStyle) style->m_headStyle = headStyle;
  if (headSide) style->m_headSide = headSide;
  if (headLength != 0) style->m_headLength = headLength;
  // The dot size is kept in tenths as a whole number: 2.5 is stored as 25.
  if (dotSize != 0) style->m_dotSize = static_cast<int16_t>(dotSize * kDotTenths);
  if (angle1 != 0) style->m_headAngle1 = angle1;
  if (angle2 != 0) style->m_headAngle2 = angle2;
  selection->ExecuteCommand(command, nullptr);
}
