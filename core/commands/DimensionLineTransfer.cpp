/*
 * Carries the values of the settings dialog into one attribute set of the component, page by page.
 * An opened page sends its own fields; an unopened one is copied from the picked set, sent as no
 * change for a selected guidepost, or not sent. Along the way the dialog's record is rewritten in
 * place: lengths are scaled, and items left unchanged return to their opening values. That is why
 * the pages may run only once per dialog result and why a change form's record is saved after the
 * last page.
 */
#include "DimensionLineTransfer.h"

#include <string>
#include <string_view>

#include "../proxies/MLineSetupProxy.h"
#include "DocumentCommands.h"

namespace core {

namespace {

// Tells the component to leave an attribute as it is. Numbers use -1; texts mostly use the missing
// argument instead.
constexpr int16_t kNoChange = -1;
constexpr double kNoChangeReal = -1.0;
// The font lists' entry for leaving a font as it is.
constexpr char16_t kKeepFontText[] = u"変更しない";
// Lengths the dialog gives in tenths of a millimetre.
constexpr double kTenths = 0.1;

// The arrow type whose second angle applies only with a first angle of
// 180 degrees, and the dot, which has no angles.
constexpr int16_t kAngledArrowType = 1;
constexpr int16_t kDotArrowType = 5;
constexpr double kStraightAngle = 180.0;

// Type 1 with a first angle of 90 has no second angle, with 180 it has one; type 5 has none at any
// angle, and other types have one at every angle. The comparison with 180 is exact.
bool SecondAngleApplies(int16_t type, double firstAngle) {
  return type != kDotArrowType && (type != kAngledArrowType || firstAngle == kStraightAngle);
}

// The line width choice n (1-9) and the custom width: choices 5-8 are
// fixed widths of "LineSize" 5, every other choice keeps n with the custom
// width.
struct LineWidth {
  int16_t size;
  double value;
};
LineWidth LineWidthOf(int16_t choice, double customTenths) {
  constexpr int16_t kFixedWidthSize = 5;
  constexpr struct {
    int16_t choice;
    double millimetres;
  } kFixedWidths[] = {{5, 1.0}, {6, 1.5}, {7, 2.0}, {8, 2.5}};
  // Choice 6 finds its row and gives size 5 with 1.5 mm; the custom width is ignored.
  for (const auto& fixed : kFixedWidths) {
    if (fixed.choice == choice) return {kFixedWidthSize, fixed.millimetres};
  }
  // The custom choice is sent as size 5 too, with the entered width: 35 tenths give size 5 and 3.5
  // mm. Choice 3 falls through to the next line and stays size 3.
  if (choice == 9) return {kFixedWidthSize, customTenths * kTenths};
  return {choice, customTenths * kTenths};
}

// Copies the characters into a string of its own, because the view ends with the local script
// string.
std::u16string SetupText(const shared::ScriptValue& value) {
  shared::CScriptString text;
  value.ToScriptString(text);
  return std::u16string(text.View());
}

// The twelve items of 規格, the first eight lengths with an availability
// flag, then the tolerance size and the precision (reals) and the text
// position and direction (integers).
struct StandardLength {
  // Names the record field, so that one loop can treat the current and the opening record alike.
  double DimensionLineFields::*field;
  // Factor from the dialog's unit to the component's. It applies to dialog and opening values;
  // what get reads is stored without it.
  double scale;
  void (*put)(const CMLineSetupProxy&, double);
  double (*get)(const CMLineSetupProxy&);
};
// Builds both accessors from one property name. The lambdas capture nothing, which lets them
// convert to the plain function pointers of the struct.
#define BW_STANDARD_LENGTH(Field, Member, Scale)                            \
  StandardLength {                                                          \
    &DimensionLineFields::Field, Scale,                                     \
        [](const CMLineSetupProxy& s, double v) { s.Set##Member(v); },      \
        [](const CMLineSetupProxy& s) -> double { return s.Get##Member(); } \
  }
// The order is fixed: the row number also indexes the change flags and, for rows 0-7, the
// availability flags. These ten rows are items 0-9, followed by the text position as 10 and the
// text direction as 11, so a row added or moved here shifts the flags of the others.
const StandardLength kStandardLengths[] = {
    BW_STANDARD_LENGTH(additionalLineSpace, AdditionalLineSpace, kTenths),
    BW_STANDARD_LENGTH(measureLineHeight, MeasureLineHeight, 1.0),
    BW_STANDARD_LENGTH(measureLineSpace, MeasureLineSpace, 1.0),
    BW_STANDARD_LENGTH(charSpace, CharSpace, kTenths),
    BW_STANDARD_LENGTH(extendAdditionalLine, ExtendAdditionalLine, kTenths),
    BW_STANDARD_LENGTH(outerLine, OuterLine, kTenths),
    BW_STANDARD_LENGTH(dragLine, DragLine, kTenths),
    BW_STANDARD_LENGTH(charLinesSpace, CharLinesSpace, kTenths),
    BW_STANDARD_LENGTH(permissibleCharSize, PermissibleCharSize, kTenths),
    BW_STANDARD_LENGTH(valid, Valid, 1.0),
};
#undef BW_STANDARD_LENGTH
constexpr size_t kAvailabilityItems = 8;
constexpr size_t kCharPositionItem = 10;
constexpr size_t kCharDirectionItem = 11;

// Writes under the "SP" name when the transfer sets guidepost defaults.
#define BW_PUT(Name, value) (sp_ ? target_.Set##Name##SP(value) : target_.Set##Name(value))

class Transfer {
 public:
  // Keeps references into the caller's values, which must outlive this object. The flags at the
  // end are derived from the mode, the guidepost mark and the target; in the picked-change mode
  // change_ and picked_ are both true.
  Transfer(DimensionLineDialogValues& values, int targetKind)
      : values_(values),
        f_(values.record.fields),
        o_(values.opening),
        c_(values.changed),
        target_(targetKind),
        source_(kPickedAttributeSet),
        mode_(values.mode),
        change_(mode_ == kDimensionLineChange || mode_ == kDimensionLinePickedChange),
        picked_(mode_ == kDimensionLinePickedDefaults || mode_ == kDimensionLinePickedChange),
        sp_(values.guidepost != 0 && targetKind == kCurrentAttributeSet),
        nc_(values.guidepost != 0 && mode_ == kDimensionLineChange) {}

  bool ChangeForm() const { return change_; }

  void Settings() {
    // An opened page wins over a picked figure: once the user has seen a page, its fields count
    // and the picked set is not read for it.
    if (Opened(kSettingsPage)) {
      if (!change_) {
        // The style is sent for new lines only. The dialog's index counts from 0 and the
        // component's styles from 1, so index 2 becomes style 3.
        target_.SetStyle(static_cast<int16_t>(values_.styleIndex + 1));
        target_.SetAutoValue(f_.autoValue);
      } else if (c_.value) {
        target_.SetAutoValue(f_.autoValue);
        target_.SetAutoValueChar(f_.autoValueChar.Text().c_str());
      } else {
        // With the change flag off the record returns to its opening values. The text's no-change
        // value is an empty string here, not the missing argument.
        f_.autoValue = o_.autoValue;
        f_.autoValueChar = o_.autoValueChar;
        target_.SetAutoValue(kNoChange);
        target_.SetAutoValueChar(u"");
      }
      Rule(c_.additionalLinePresence, f_.additionalLinePresence, o_.additionalLinePresence,
           [&](int16_t v) { target_.SetAdditionalLinePresence(v); });
      Rule(c_.dragLinePresence, f_.dragLinePresence, o_.dragLinePresence,
           [&](int16_t v) { target_.SetDragLinePresence(v); });
    } else if (picked_) {
      // Style and text exclude each other: a picked line hands on its style when it serves as
      // defaults and its value text when it is to be changed.
      if (mode_ == kDimensionLinePickedDefaults) target_.SetStyle(source_.GetStyle());
      f_.autoValue = source_.GetAutoValue();
      target_.SetAutoValue(f_.autoValue);
      if (mode_ == kDimensionLinePickedChange) {
        const shared::CScriptString text = source_.GetAutoValueChar();
        f_.autoValueChar.Assign(text.View());
        target_.SetAutoValueChar(text.Text());
      }
      f_.additionalLinePresence = source_.GetAdditionalLinePresence();
      target_.SetAdditionalLinePresence(f_.additionalLinePresence);
      f_.dragLinePresence = source_.GetDragLinePresence();
      target_.SetDragLinePresence(f_.dragLinePresence);
    }
  }

  void Tolerance() {
    if (Opened(kTolerancePage)) {
      if (Written(c_.tolerance)) {
        // The list index counts from 0 and the stored choice from 1: index 0 is kept and sent as
        // 1. The shifted number stays in the record.
        f_.permissible = static_cast<int16_t>(f_.permissible + 1);
        target_.SetPermissible(f_.permissible);
        PutText(f_.permissibleChar,
                [&](const shared::ScriptArg& a) { target_.SetPermissibleChar(a); });
        PutText(f_.permissibleChar1,
                [&](const shared::ScriptArg& a) { target_.SetPermissibleChar1(a); });
        PutText(f_.permissibleChar2,
                [&](const shared::ScriptArg& a) { target_.SetPermissibleChar2(a); });
      } else {
        // All four items hang on the one tolerance flag, so they go back and are sent as no change
        // together.
        f_.permissible = o_.permissible;
        f_.permissibleChar = o_.permissibleChar;
        f_.permissibleChar1 = o_.permissibleChar1;
        f_.permissibleChar2 = o_.permissibleChar2;
        target_.SetPermissible(kNoChange);
        target_.SetPermissibleChar(shared::GetMissingArg());
        target_.SetPermissibleChar1(shared::GetMissingArg());
        target_.SetPermissibleChar2(shared::GetMissingArg());
      }
    } else if (picked_) {
      // The picked number is taken over without the shift by one, since it comes from the
      // component and not from the dialog's list.
      f_.permissible = source_.GetPermissible();
      target_.SetPermissible(f_.permissible);
      CopyText(
          f_.permissibleChar, [&](shared::ScriptValue& v) { source_.GetPermissibleChar(v); },
          [&](const shared::ScriptArg& a) { target_.SetPermissibleChar(a); });
      CopyText(
          f_.permissibleChar1, [&](shared::ScriptValue& v) { source_.GetPermissibleChar1(v); },
          [&](const shared::ScriptArg& a) { target_.SetPermissibleChar1(a); });
      CopyText(
          f_.permissibleChar2, [&](shared::ScriptValue& v) { source_.GetPermissibleChar2(v); },
          [&](const shared::ScriptArg& a) { target_.SetPermissibleChar2(a); });
    }
  }

  void Symbols() {
    if (Opened(kSymbolPage)) {
      // Each symbol is a position and a text under one change flag. The two booleans say which of
      // them the record takes back when the flag is off.
      SymbolPair(
          c_.unit, f_.unit, o_.unit, f_.unitChar, o_.unitChar, true, true,
          [&](int16_t v) { target_.SetUnit(v); },
          [&](const shared::ScriptArg& a) { target_.SetUnitChar(a); });
      Rule(c_.angleUnit, f_.angleUnit, o_.angleUnit, [&](int16_t v) { target_.SetAngleUnit(v); });
      SymbolPair(
          c_.symbolLength, f_.symbolLength, o_.symbolLength, f_.symbolLengthChar,
          o_.symbolLengthChar, true, true, [&](int16_t v) { target_.SetSymbolLength(v); },
          [&](const shared::ScriptArg& a) { target_.SetSymbolLengthChar(a); });
      SymbolPair(
          c_.symbolDiameter, f_.symbolDiameter, o_.symbolDiameter, f_.symbolDiameterChar,
          o_.symbolDiameterChar, true, true, [&](int16_t v) { target_.SetSymbolDiameter(v); },
          [&](const shared::ScriptArg& a) { target_.SetSymbolDiameterChar(a); });
      // The radius sets back only its position, the chamfering only its
      // text.
      SymbolPair(
          c_.symbolRadius, f_.symbolRadius, o_.symbolRadius, f_.symbolRadiusChar,
          o_.symbolRadiusChar, true, false, [&](int16_t v) { target_.SetSymbolRadius(v); },
          [&](const shared::ScriptArg& a) { target_.SetSymbolRadiusChar(a); });
      SymbolPair(
          c_.symbolChamfering, f_.symbolChamfering, o_.symbolChamfering, f_.symbolChamferingChar,
          o_.symbolChamferingChar, false, true, [&](int16_t v) { target_.SetSymbolChamfering(v); },
          [&](const shared::ScriptArg& a) { target_.SetSymbolChamferingChar(a); });
    } else if (picked_) {
      // Takes one symbol from the picked set: the position, then the text, each stored in the
      // record and sent on to the target. The getters and setters are passed in because each
      // symbol has its own properties.
      auto copyPair = [&](int16_t& position, auto& text, auto get, auto put, auto getText,
                          auto putText) {
        position = get();
        put(position);
        CopyText(text, getText, putText);
      };
      copyPair(
          f_.unit, f_.unitChar, [&] { return source_.GetUnit(); },
          [&](int16_t v) { target_.SetUnit(v); },
          [&](shared::ScriptValue& v) { source_.GetUnitChar(v); },
          [&](const shared::ScriptArg& a) { target_.SetUnitChar(a); });
      // The angle unit has no text of its own, so it is copied outside the pair helper.
      f_.angleUnit = source_.GetAngleUnit();
      target_.SetAngleUnit(f_.angleUnit);
      copyPair(
          f_.symbolLength, f_.symbolLengthChar, [&] { return source_.GetSymbolLength(); },
          [&](int16_t v) { target_.SetSymbolLength(v); },
          [&](shared::ScriptValue& v) { source_.GetSymbolLengthChar(v); },
          [&](const shared::ScriptArg& a) { target_.SetSymbolLengthChar(a); });
      copyPair(
          f_.symbolDiameter, f_.symbolDiameterChar, [&] { return source_.GetSymbolDiameter(); },
          [&](int16_t v) { target_.SetSymbolDiameter(v); },
          [&](shared::ScriptValue& v) { source_.GetSymbolDiameterChar(v); },
          [&](const shared::ScriptArg& a) { target_.SetSymbolDiameterChar(a); });
      copyPair(
          f_.symbolRadius, f_.symbolRadiusChar, [&] { return source_.GetSymbolRadius(); },
          [&](int16_t v) { target_.SetSymbolRadius(v); },
          [&](shared::ScriptValue& v) { source_.GetSymbolRadiusChar(v); },
          [&](const shared::ScriptArg& a) { target_.SetSymbolRadiusChar(a); });
      copyPair(
          f_.symbolChamfering, f_.symbolChamferingChar,
          [&] { return source_.GetSymbolChamfering(); },
          [&](int16_t v) { target_.SetSymbolChamfering(v); },
          [&](shared::ScriptValue& v) { source_.GetSymbolChamferingChar(v); },
          [&](const shared::ScriptArg& a) { target_.SetSymbolChamferingChar(a); });
    }
  }

  void Font() {
    if (Opened(kFontPage)) {
      // The fonts have no change flag; the list entry "変更しない" stands for it and is recognised
      // inside the helper.
      Font(f_.kanjiFont, o_.kanjiFont, [&](const shared::ScriptArg& a) { BW_PUT(KanjiFont, a); });
      Font(f_.alphabetFont, o_.alphabetFont,
           [&](const shared::ScriptArg& a) { BW_PUT(AlphabetFont, a); });
      if (Written(c_.charSize)) {
        BW_PUT(CharSize, f_.charSize);
      } else {
        // The opening size is scaled on its way back: 35 becomes 3.5. A written size goes out as
        // the record holds it.
        f_.charSize = o_.charSize * kTenths;
        // No-change values use the plain name without the "SP" choice. They arise only in the
        // change form, whose callers pass the change set, and there sp_ is false.
        target_.SetCharSize(kNoChangeReal);
      }
    } else if (nc_) {
      // The dialog's record is left alone here; only the target is told to keep the fonts and the
      // size.
      target_.SetKanjiFont(shared::GetMissingArg());
      target_.SetAlphabetFont(shared::GetMissingArg());
      target_.SetCharSize(kNoChangeReal);
    } else if (picked_) {
      CopyText(
          f_.kanjiFont, [&](shared::ScriptValue& v) { source_.GetKanjiFont(v); },
          [&](const shared::ScriptArg& a) { BW_PUT(KanjiFont, a); });
      CopyText(
          f_.alphabetFont, [&](shared::ScriptValue& v) { source_.GetAlphabetFont(v); },
          [&](const shared::ScriptArg& a) { BW_PUT(AlphabetFont, a); });
      f_.charSize = source_.GetCharSize();
      BW_PUT(CharSize, f_.charSize);
    } else {
      // Nothing is sent for an unopened page without a picked figure. The record alone takes back
      // its opening values, with the size scaled as above.
      f_.kanjiFont = o_.kanjiFont;
      f_.alphabetFont = o_.alphabetFont;
      f_.charSize = o_.charSize * kTenths;
    }
  }

  void Standard() {
    if (Opened(kStandardPage)) {
      for (size_t i = 0; i < std::size(kStandardLengths); ++i) {
        const StandardLength& item = kStandardLengths[i];
        double& value = f_.*item.field;
        // An unavailable length is not sent at all, not even as no change. In the change form its
        // record value still returns to the opening one, since the record is saved later. After a
        // pick the availability flags are not consulted, and rows 8 and 9 have none.
        if (i < kAvailabilityItems && !values_.available[i] && !picked_) {
          if (change_) value = o_.*item.field * item.scale;
          continue;
        }
        if (Written(c_.standard[i])) {
          // Scaled in the record itself, so the record and the target end up with the same number:
          // a charSpace of 5 becomes 0.5, while a measureLineHeight of 10 stays 10.
          value *= item.scale;
          item.put(target_, value);
        } else {
          // The record needs the opening value in the component's unit as well, hence the same
          // factor; the target gets -1 unscaled.
          value = o_.*item.field * item.scale;
          item.put(target_, kNoChangeReal);
        }
      }
      Rule(c_.standard[kCharPositionItem], f_.charPosition, o_.charPosition,
           [&](int16_t v) { target_.SetCharPosition(v); });
      Rule(c_.standard[kCharDirectionItem], f_.charDirection, o_.charDirection,
           [&](int16_t v) { target_.SetCharDirection(v); });
    } else if (picked_) {
      for (const StandardLength& item : kStandardLengths) {
        // Read from the component and therefore already in its unit; applying the scale here would
        // make the tenths items ten times too small.
        f_.*item.field = item.get(source_);
        item.put(target_, f_.*item.field);
      }
      f_.charPosition = source_.GetCharPosition();
      target_.SetCharPosition(f_.charPosition);
      f_.charDirection = source_.GetCharDirection();
      target_.SetCharDirection(f_.charDirection);
    }
  }

  void Arrows() {
    if (Opened(kArrowPage)) {
      Rule(c_.arrowMode, f_.arrowMode, o_.arrowMode, [&](int16_t v) { BW_PUT(ArrowMode, v); });
      Rule(c_.arrowType, f_.arrowType, o_.arrowType, [&](int16_t v) { BW_PUT(ArrowType, v); });
      // The lengths set back to their opening value as it is.
      ArrowLength(c_.arrowLength, f_.arrowLength, o_.arrowLength,
                  [&](double v) { BW_PUT(ArrowLength, v); });
      ArrowLength(c_.dotSize, f_.dotSize, o_.dotSize, [&](double v) { BW_PUT(DotSize, v); });
      Rule(c_.arrowAngle1, f_.arrowAngle1, o_.arrowAngle1,
           [&](double v) { BW_PUT(ArrowAngle1, v); });
      // Must follow the rules for type and first angle, which may just have set both back to their
      // opening values. When the second angle does not apply, neither the record nor the target is
      // touched.
      if (SecondAngleApplies(f_.arrowType, f_.arrowAngle1)) {
        Rule(c_.arrowAngle2, f_.arrowAngle2, o_.arrowAngle2,
             [&](double v) { BW_PUT(ArrowAngle2, v); });
      }
    } else if (nc_) {
      // Both angles are sent without asking whether the second applies: no type is known to the
      // target at this point, and -1 changes nothing.
      target_.SetArrowMode(kNoChange);
      target_.SetArrowType(kNoChange);
      target_.SetArrowLength(kNoChangeReal);
      target_.SetDotSize(kNoChangeReal);
      target_.SetArrowAngle1(kNoChangeReal);
      target_.SetArrowAngle2(kNoChangeReal);
    } else if (picked_) {
      f_.arrowMode = source_.GetArrowMode();
      BW_PUT(ArrowMode, f_.arrowMode);
      f_.arrowType = source_.GetArrowType();
      BW_PUT(ArrowType, f_.arrowType);
      f_.arrowLength = source_.GetArrowLength();
      BW_PUT(ArrowLength, f_.arrowLength);
      f_.dotSize = source_.GetDotSize();
      BW_PUT(DotSize, f_.dotSize);
      f_.arrowAngle1 = source_.GetArrowAngle1();
      BW_PUT(ArrowAngle1, f_.arrowAngle1);
      // Uses the type and first angle copied just above, so the second angle is read only for an
      // arrow that has one.
      if (SecondAngleApplies(f_.arrowType, f_.arrowAngle1)) {
        f_.arrowAngle2 = source_.GetArrowAngle2();
        BW_PUT(ArrowAngle2, f_.arrowAngle2);
      }
    }
  }

  void Line() {
    if (Opened(kLinePage)) {
      Rule(c_.lineKind, f_.lineKind, o_.lineKind, [&](int16_t v) { BW_PUT(LineKind, v); });
      if (Written(c_.lineSize)) {
        // The list index counts from 0 and the choices from 1: index 5 is choice 6, sent as size 5
        // with 1.5 mm. The conversion goes to the target alone; the record keeps the index and the
        // width as entered.
        const LineWidth width = LineWidthOf(static_cast<int16_t>(f_.lineSize + 1), f_.lineWidth);
        BW_PUT(LineSize, width.size);
        BW_PUT(LineSizeValue, width.value);
      } else {
        // Size and width share one flag and go back together, because the width has a meaning only
        // along with its choice.
        f_.lineSize = o_.lineSize;
        f_.lineWidth = o_.lineWidth;
        target_.SetLineSize(kNoChange);
        target_.SetLineSizeValue(kNoChangeReal);
      }
      Rule(c_.lineColor, f_.lineColor, o_.lineColor, [&](int32_t v) { BW_PUT(LineColor, v); });
    } else if (nc_) {
      target_.SetLineKind(kNoChange);
      target_.SetLineSize(kNoChange);
      target_.SetLineColor(int32_t{kNoChange});
    } else if (picked_) {
      f_.lineKind = source_.GetLineKind();
      BW_PUT(LineKind, f_.lineKind);
      f_.lineSize = source_.GetLineSize();
      BW_PUT(LineSize, f_.lineSize);
      f_.lineWidth = source_.GetLineSizeValue();
      BW_PUT(LineSizeValue, f_.lineWidth);
      f_.lineColor = source_.GetLineColor();
      BW_PUT(LineColor, f_.lineColor);
    }
  }

  void Characters() {
    if (Opened(kCharacterPage)) {
      // This page has no change flags: a value of -1 in the field itself means no change, for
      // colours and yes/no attributes alike.
      CharColor(f_.charColor, o_.charColor, [&](int32_t v) { BW_PUT(CharColor, v); });
      // The number is the attribute's place in charFlags, from 0 for permeate to 7 for border. The
      // copying from a picked figure below uses the same places, so the two lists must stay in
      // step.
      CharFlag(0, [&](int16_t v) { BW_PUT(CharPermeate, v); });
      CharFlag(1, [&](int16_t v) { BW_PUT(CharHDouble, v); });
      CharFlag(2, [&](int16_t v) { BW_PUT(CharVDouble, v); });
      CharFlag(3, [&](int16_t v) { BW_PUT(CharItalic, v); });
      CharFlag(4, [&](int16_t v) { BW_PUT(CharBold, v); });
      CharColor(f_.charDecoColor, o_.charDecoColor, [&](int32_t v) { BW_PUT(CharDecoColor, v); });
      CharFlag(5, [&](int16_t v) { BW_PUT(CharUnderLine, v); });
      CharFlag(6, [&](int16_t v) { BW_PUT(CharStrikeThrough, v); });
      CharFlag(7, [&](int16_t v) { BW_PUT(CharBorder, v); });
    } else if (nc_) {
      target_.SetCharColor(int32_t{kNoChange});
      target_.SetCharPermeate(kNoChange);
      target_.SetCharHDouble(kNoChange);
      target_.SetCharVDouble(kNoChange);
      target_.SetCharItalic(kNoChange);
      target_.SetCharBold(kNoChange);
      target_.SetCharDecoColor(int32_t{kNoChange});
      target_.SetCharUnderLine(kNoChange);
      target_.SetCharStrikeThrough(kNoChange);
      target_.SetCharBorder(kNoChange);
    } else if (picked_) {
      auto& flags = f_.charFlags;
      // Picked flags are stored as the component gives them, without the recoding to 1 and 2 that
      // an opened page applies.
      f_.charColor = source_.GetCharColor();
      BW_PUT(CharColor, f_.charColor);
      flags[0] = source_.GetCharPermeate();
      BW_PUT(CharPermeate, flags[0]);
      flags[1] = source_.GetCharHDouble();
      BW_PUT(CharHDouble, flags[1]);
      flags[2] = source_.GetCharVDouble();
      BW_PUT(CharVDouble, flags[2]);
      flags[3] = source_.GetCharItalic();
      BW_PUT(CharItalic, flags[3]);
      flags[4] = source_.GetCharBold();
      BW_PUT(CharBold, flags[4]);
      f_.charDecoColor = source_.GetCharDecoColor();
      BW_PUT(CharDecoColor, f_.charDecoColor);
      flags[5] = source_.GetCharUnderLine();
      BW_PUT(CharUnderLine, flags[5]);
      flags[6] = source_.GetCharStrikeThrough();
      BW_PUT(CharStrikeThrough, flags[6]);
      flags[7] = source_.GetCharBorder();
      BW_PUT(CharBorder, flags[7]);
    } else {
      // As with the fonts, only the record is set back and the target receives nothing.
      f_.charColor = o_.charColor;
      f_.charDecoColor = o_.charDecoColor;
      f_.charFlags = o_.charFlags;
    }
  }

 private:
  bool Opened(DimensionLinePage page) const { return values_.pageFlags[page] != 0; }
  // Whether an item with a change flag is written: always outside the
  // change form.
  bool Written(bool changed) const { return !change_ || changed; }

  // The rule of an item with a change flag, unscaled.
  template <typename T, typename Put>
  void Rule(bool changed, T& value, const T& opening, Put put) {
    // Outside the change form the flag is ignored and the value always goes out. In the change
    // form an unchanged item gives the record its opening value and the target -1, cast to the
    // item's type, so an angle gets -1.0.
    if (Written(changed)) {
      put(value);
    } else {
      value = opening;
      put(static_cast<T>(kNoChange));
    }
  }

  template <typename Put>
  void ArrowLength(bool changed, double& value, double opening, Put put) {
    if (Written(changed)) {
      // The record keeps the scaled length, so 35 is stored and sent as 3.5. The opening value
      // below goes back without the factor.
      value *= kTenths;
      put(value);
    } else {
      value = opening;
      put(kNoChangeReal);
    }
  }

  template <size_t N, typename Put>
  void PutText(const MultibyteText<N>& text, Put put) {
    // The string must be a named local: the script argument is built from its character pointer,
    // which has to stay valid until put returns.
    const std::u16string wide = text.Text();
    put(shared::ScriptArg::InitWideString(wide.c_str()));
  }

  template <size_t N, typename Get, typename Put>
  void CopyText(MultibyteText<N>& text, Get get, Put put) {
    // Owns the value that get fills in and releases it when the function ends.
    shared::OwnedScriptValue value;
    get(value);
    const std::u16string wide = SetupText(value);
    // The record takes the text into its buffer of size N, while the target is given the text as
    // it was read and not by way of that buffer.
    text.Assign(wide);
    put(shared::ScriptArg::InitWideString(wide.c_str()));
  }

  template <size_t N, typename PutPosition, typename PutChars>
  void SymbolPair(bool changed, int16_t& position, int16_t opening, MultibyteText<N>& text,
                  const MultibyteText<N>& openingText, bool resetPosition, bool resetText,
                  PutPosition putPosition, PutChars putText) {
    // A written symbol sends position and text together; there is no way to change just one of
    // them through this helper.
    if (Written(changed)) {
      putPosition(position);
      PutText(text, putText);
      return;
    }
    // The two switches concern the record alone. Whatever they say, the target gets no change for
    // both halves.
    if (resetPosition) position = opening;
    if (resetText) text = openingText;
    putPosition(kNoChange);
    putText(shared::GetMissingArg());
  }

  template <size_t N, typename Put>
  void Font(MultibyteText<N>& font, const MultibyteText<N>& opening, Put put) {
    if (font.Text() == kKeepFontText) {
      // The opening font replaces the list entry, so that "変更しない" is never saved as if it were a
      // font name.
      font = opening;
      put(shared::GetMissingArg());
    } else {
      PutText(font, put);
    }
  }

  template <typename Put>
  void CharColor(int32_t& value, int32_t opening, Put put) {
    // Colours use -1 as their no-change mark, so the test works without a flag; the record then
    // takes back the opening colour.
    if (value == kNoChange) {
      value = opening;
      put(int32_t{kNoChange});
    } else {
      put(value);
    }
  }

  // A yes/no attribute: the record keeps the change form's choice, 1 yes
  // and 2 no.
  template <typename Put>
  void CharFlag(size_t i, Put put) {
    constexpr int16_t kYesChoice = 1;
    constexpr int16_t kNoChoice = 2;
    int16_t& value = f_.charFlags[i];
    // Tested before the recoding below, which would turn -1 into a yes because it is not 0.
    if (value == kNoChange) {
      value = o_.charFlags[i];
      put(kNoChange);
      return;
    }
    // The target gets the raw value first and the record is recoded after that. In the other order
    // a no would go out as 2 instead of 0; this way 0 is sent and 2 stays in the record, and 1 is
    // sent and kept as 1.
    put(value);
    value = value != 0 ? kYesChoice : kNoChoice;
  }

  // Members are initialised in the order of these declarations, not in that of the constructor's
  // list. mode_ has to stay ahead of change_ and picked_, which are computed from it.
  DimensionLineDialogValues& values_;
  DimensionLineFields& f_;
  const DimensionLineFields& o_;
  const DimensionLineChangeFlags& c_;
  const CMLineSetupProxy target_;
  // The picked figure's attributes. They are read only when picked_ is true and never written.
  const CMLineSetupProxy source_;
  const int16_t mode_;
  const bool change_;
  const bool picked_;
  // True for a guidepost's defaults, that is with the guidepost mark and the current set as
  // target; the put macro then chooses the "SP" setters.
  const bool sp_;
  // True for the change of a selected guidepost, not of a picked one. It makes unopened font,
  // arrow, line and character pages go out as no change, and those pages test it before picked_.
  const bool nc_;
};

#undef BW_PUT

}  // namespace

// Rewrites values as it goes: a second call with the same object would scale the lengths again and
// raise the tolerance choice once more.
void ApplyDimensionLineSettings(DimensionLineDialogValues& values, int targetKind) {
  Transfer transfer(values, targetKind);
  transfer.Settings();
  transfer.Tolerance();
  transfer.Symbols();
  transfer.Font();
  transfer.Standard();
  transfer.Arrows();
  transfer.Line();
  transfer.Characters();
  // Settings for new figures end here, without a save of the record and without a change method.
  if (!transfer.ChangeForm()) return;
  // Saved after all pages, when the unchanged items hold their opening values again and not the
  // no-change marks.
  values.record.Save();
  // A guidepost's caller still has to add the fixed geometry and then runs its own method, so the
  // change is not started here.
  if (values.guidepost == 0) ExecuteCommandNumber(kApplyDimensionLineChangeMethod);
}

}  // namespace core
