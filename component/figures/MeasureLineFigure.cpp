/*
 * Moves a measure line's settings and points between three places: a CMLineSetup, the figure's own
 * data_, and the composite record whose children hold the drawn parts. ApplySetup and
 * CopySettingsTo cover the setup side, and ReadDefinitionPoints reads the record's children back
 * into data_. An edit writes moved coordinates straight into the children, then Remeasure reads
 * them, works out offsets, angles and label texts again, and has Build write the record anew. The
 * kind and point count in data_ decide what each child index means, so LoadSettings has to run
 * before the children are read.
 */
#include "figures/MeasureLineFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "figures/MeasureLabelBuilder.h"
#include "figures/MeasureLineGeometry.h"
#include "interaction/items/SelectionItem.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "win/Input.h"

using namespace figures;
using figures::measure::kArcRadiusXAt;
using figures::measure::kArcRadiusYAt;
using shared::kFullTurn;
using shared::kHalfTurn;
using shared::kQuarterTurn;
using shared::kThreeQuarterTurn;

IMPLEMENT_DYNAMIC(CMeasureLineFigure, CCompositeFigure)

namespace {

// Page limits of a stored measure line.
constexpr int32_t kPageMinimum = -16384;
constexpr int32_t kPageMaximum = 17256;
// MovePointRanges caps a dragged radius at this before narrowing it to the arc child's 16-bit
// field.
constexpr int32_t kMaxCircleRadius = CMeasureLineFigure::kMaxRadius;
// The segment angles that hold a measured circle's drawn arc.
constexpr int kArcStartSlot = 7;
constexpr int kArcEndSlot = 8;

// The setup's one-byte settings are signed: a negative value is unset.
bool ValidByte(uint8_t v) { return static_cast<int8_t>(v) >= 0; }

// Merges one setup byte into the figure. A byte of 255 reads as -1 and so is unset: with force the
// target becomes the fallback, without it the target keeps its value.
template <typename T, typename S>
void TakeByte(T& target, S value, bool force, T fallback) {
  if (ValidByte(static_cast<uint8_t>(value))) {
    target = static_cast<T>(value);
  } else if (force) {
    target = fallback;
  }
}

// A value below the minimum counts as unset and is not raised to the minimum. An arrow length of
// 3, with minimum 5 and default 20, gives 20 when forced and otherwise leaves the old length.
void TakeAtLeast(int32_t& target, int32_t value, int32_t minimum, bool force, int32_t fallback) {
  if (value >= minimum) {
    target = value;
  } else if (force) {
    target = fallback;
  }
}

// Just -1 means unset here. Other negative values are taken as colours with the high bit set, so
// the signed test of ValidByte would not do.
void TakeColour(uint32_t& target, int32_t value, bool force) {
  if (value != -1) {
    target = static_cast<uint32_t>(value);
  } else if (force) {
    target = 0;
  }
}

// Clearing the target first and copying at most N - 1 characters keeps the result terminated, even
// when the text is cut. The source needs no terminator, since M bounds the loop as well.
template <size_t N, size_t M>
void CopyText(std::array<char, N>& target, const std::array<uint8_t, M>& source) {
  target.fill(0);
  size_t n = std::min(N - 1, M);
  for (size_t i = 0; i < n && source[i]; ++i) target[i] = static_cast<char>(source[i]);
}

// The same copy in the other direction, from the figure's text to a setup's bytes, with the same
// guarantee of a final zero.
template <size_t N, size_t M>
void CopyText(std::array<uint8_t, N>& target, const std::array<char, M>& source) {
  target.fill(0);
  size_t n = std::min(N - 1, M);
  for (size_t i = 0; i < n && source[i]; ++i) target[i] = static_cast<uint8_t>(source[i]);
}

// Defaults of the setting table.
constexpr int32_t kDefaultAdditionalLineSpace = 40;
constexpr int32_t kDefaultMeasureLineHeight = 600;
constexpr int32_t kDefaultMeasureLineSpace = 240;
constexpr int32_t kDefaultCharSpace = 20;
constexpr int32_t kDefaultExtendAdditionalLine = 80;
constexpr int32_t kDefaultOuterLine = 240;
constexpr int32_t kMinOuterLine = 40;
constexpr int32_t kDefaultDragLine = 120;
constexpr int32_t kDefaultPermissibleCharSize = 100;
constexpr int32_t kMinCharSize = 10;
constexpr int32_t kDefaultArrowLength = 20;
constexpr int32_t kMinArrowLength = 5;
constexpr int32_t kDefaultDotSize = 10;
constexpr int32_t kMinDotSize = 5;
constexpr int32_t kDefaultArrowAngle1 = 30;
constexpr int32_t kMinArrowAngle1 = 10;
constexpr int32_t kDefaultArrowAngle2 = 90;
constexpr int32_t kMinArrowAngle2 = 1;
constexpr int32_t kDefaultLineSizeValue = 10;
constexpr int32_t kDefaultCharSize = 100;
constexpr uint8_t kGuidePostArrowType = 2;
// The further character flags are compared with exactly this value, so unlike the settings that go
// through ValidByte, 128 to 254 are taken as real flags.
constexpr uint8_t kUnsetFurtherFlag = 255;

// The arrow, line and character settings of a setup: its own, or the
// guide post's (SP) ones.
template <typename Setup>
struct DrawingSettings {
  // A const setup yields const references and a writable one plain references, so one struct
  // serves both ApplySetup and CopySettingsTo. The references point into the setup, which must
  // outlive this object.
  template <typename T>
  using Ref = std::conditional_t<std::is_const_v<Setup>, const T&, T&>;
  Ref<uint8_t> arrowMode, arrowType;
  Ref<int32_t> arrowLength, dotSize, arrowAngle1, arrowAngle2;
  Ref<uint8_t> lineKind, lineSize;
  Ref<int32_t> lineSizeValue, lineColor, charSize;
  Ref<uint8_t> charBold, charItalic, charHDouble, charVDouble, charUnderLine, charStrikeThrough,
      charBorder, charPermeate;
  Ref<int32_t> charColor, charDecoColor;
  bool guidePost;
};

// Picks one of the two setting groups field by field. The initialisers are matched to the struct
// by position, and many neighbours share a type, so a swapped pair would still compile; keep the
// order equal to the field order.
template <typename Setup>
DrawingSettings<Setup> DrawingOf(Setup& s, bool sp) {
  return {sp ? s.m_arrowModeSP : s.m_arrowMode,
          sp ? s.m_arrowTypeSP : s.m_arrowType,
          sp ? s.m_arrowLengthSP : s.m_arrowLength,
          sp ? s.m_dotSizeSP : s.m_dotSize,
          sp ? s.m_arrowAngle1SP : s.m_arrowAngle1,
          sp ? s.m_arrowAngle2SP : s.m_arrowAngle2,
          sp ? s.m_lineKindSP : s.m_lineKind,
          sp ? s.m_lineSizeSP : s.m_lineSize,
          sp ? s.m_lineSizeValueSP : s.m_lineSizeValue,
          sp ? s.m_lineColorSP : s.m_lineColor,
          sp ? s.m_charSizeSP : s.m_charSize,
          sp ? s.m_charBoldSP : s.m_charBold,
          sp ? s.m_charItalicSP : s.m_charItalic,
          sp ? s.m_charHDoubleSP : s.m_charHDouble,
          sp ? s.m_charVDoubleSP : s.m_charVDouble,
          sp ? s.m_charUnderLineSP : s.m_charUnderLine,
          sp ? s.m_charStrikeThroughSP : s.m_charStrikeThrough,
          sp ? s.m_charBorderSP : s.m_charBorder,
          sp ? s.m_charPermeateSP : s.m_charPermeate,
          sp ? s.m_charColorSP : s.m_charColor,
          sp ? s.m_charDecoColorSP : s.m_charDecoColor,
          sp};
}

// Merges the chosen drawing group under the same force rule for each field. The fallbacks are
// shared by both groups except for the arrow type, which falls back to 2 for a guide post and to 0
// otherwise.
void TakeDrawing(MeasureLineData& d, const DrawingSettings<const CMLineSetup>& s, bool force) {
  TakeByte(d.arrowMode, s.arrowMode, force, uint8_t{0});
  TakeByte(d.arrowType, s.arrowType, force, s.guidePost ? kGuidePostArrowType : uint8_t{0});
  TakeAtLeast(d.arrowLength, s.arrowLength, kMinArrowLength, force, kDefaultArrowLength);
  TakeAtLeast(d.dotSize, s.dotSize, kMinDotSize, force, kDefaultDotSize);
  TakeAtLeast(d.arrowAngle1, s.arrowAngle1, kMinArrowAngle1, force, kDefaultArrowAngle1);
  TakeAtLeast(d.arrowAngle2, s.arrowAngle2, kMinArrowAngle2, force, kDefaultArrowAngle2);
  TakeByte(d.lineKind, s.lineKind, force, uint8_t{0});
  TakeByte(d.lineSize, s.lineSize, force, uint8_t{0});
  TakeAtLeast(d.lineSizeValue, s.lineSizeValue, 1, force, kDefaultLineSizeValue);
  TakeColour(d.lineColor, s.lineColor, force);
  TakeAtLeast(d.charSize, s.charSize, kMinCharSize, force, kDefaultCharSize);
  // Each pair holds a pointer to the figure's field and a copy of the setup's value, so writing
  // through target changes d itself.
  for (auto [target, value] : {std::pair{&d.charBold, s.charBold},
                               {&d.charItalic, s.charItalic},
                               {&d.charHDouble, s.charHDouble},
                               {&d.charVDouble, s.charVDouble},
                               {&d.charUnderLine, s.charUnderLine},
                               {&d.charStrikeThrough, s.charStrikeThrough},
                               {&d.charBorder, s.charBorder},
                               {&d.charPermeate, s.charPermeate}}) {
    TakeByte(*target, value, force, uint8_t{0});
  }
  TakeColour(d.charColor, s.charColor, force);
  TakeColour(d.charDecoColor, s.charDecoColor, force);
}

}  // namespace

CMeasureLineFigure::CMeasureLineFigure() = default;
CMeasureLineFigure::~CMeasureLineFigure() = default;

// An index out of range is ignored. The bound is the array size, not the current point count, so
// slots past the count can be filled too; the angle and distance kinds use slots 6 and 7 that way.
void CMeasureLineFigure::SetPoint(int index, FDMPOINT point) {
  if (index < 0 || index >= kMeasureMaxPoints) return;
  data_.x[index] = point.x;
  data_.y[index] = point.y;
}

void CMeasureLineFigure::SetLabelPosition(int segment, FDMPOINT point) {
  if (segment < 0 || segment >= kMeasureMaxSegments) return;
  data_.labelX[segment] = point.x;
  data_.labelY[segment] = point.y;
}

void CMeasureLineFigure::SetSegmentAngle(int segment, uint16_t angle) {
  if (segment < 0 || segment >= kMeasureMaxSegments) return;
  data_.segmentAngle[segment] = angle;
}

// Fills the same three fields that ReadDefinitionPoints takes from the arc child: its start, its
// end and its slant, the last of which is kept in firstAngle.
void CMeasureLineFigure::SetMeasuredArc(uint16_t start, uint16_t end, uint16_t baseAngle) {
  data_.segmentAngle[kArcStartSlot] = start;
  data_.segmentAngle[kArcEndSlot] = end;
  data_.firstAngle = baseAngle;
}

// Clamping before the cast keeps a negative or large count from wrapping in the byte; 0 becomes 1.
void CMeasureLineFigure::SetPointCount(int count) {
  data_.pointCount = static_cast<uint8_t>(std::clamp(count, 1, kMeasureMaxPoints));
}

// Gives at least 1, so a figure with a single point still reports one segment, whereas LabelCount
// can return 0 for it.
int CMeasureLineFigure::SegmentCount() const {
  return data_.pointCount > 1 ? data_.pointCount - 1 : 1;
}

// The kinds from diameter to leader, the distance and the guide post carry one label however many
// points they have. The others have one per segment, so 4 points give 3 labels. The range test
// depends on the order of the kind values.
int CMeasureLineFigure::LabelCount() const {
  const uint8_t k = data_.kind;
  if ((k >= kMeasureDiameter && k <= kMeasureLeader) || k == kMeasureDistance ||
      k == kMeasureGuidePost) {
    return 1;
  }
  return std::max(data_.pointCount - 1, 0);
}

// Tests two ranges of kind values, so a new kind inserted inside either range would be treated as
// linear by RestoreFromRecord and Remeasure.
bool CMeasureLineFigure::IsLinear() const {
  return data_.kind <= kMeasureOblique ||
         (data_.kind >= kMeasureSerialHorizontal && data_.kind <= kMeasureParallelOblique);
}

// Merges a setup into data_. With force, unset numeric settings fall back to their defaults;
// without it they leave the figure's values alone, so a partly filled setup changes just what it
// sets. Texts and fonts do not follow force: an unset mark keeps the figure's own.
void CMeasureLineFigure::ApplySetup(const CMLineSetup& s, bool force) {
  MeasureLineData& d = data_;
  const bool guidePost = s.m_measureLineType == kMeasureGuidePost;
  if (guidePost) {
    // A guide post takes fixed values for its layout whether or not force is given. From the setup
    // it gets the SP drawing group, the further character flags, the fonts and valueAutoChange.
    d.kind = kMeasureGuidePost;
    d.style = 2;
    d.autoValue = 1;
    d.additionalLinePresence = 0;
    d.dragLinePresence = 1;
    d.permissible = 0;
    d.unit = 0;
    d.angleUnit = 0;
    for (MeasureLineSymbolSetting& symbol : d.symbols) symbol.mode = 0;
    d.additionalLineSpace = kDefaultAdditionalLineSpace;
    d.measureLineHeight = kDefaultMeasureLineHeight;
    d.measureLineSpace = kDefaultMeasureLineSpace;
    d.charSpace = kDefaultCharSpace;
    d.extendAdditionalLine = kDefaultExtendAdditionalLine;
    d.outerLine = kDefaultOuterLine;
    d.dragLine = kDefaultDragLine;
    d.charLinesSpace = 0;
    d.permissibleCharSize = kDefaultPermissibleCharSize;
    d.charPosition = 0;
    d.charDirection = 1;
    d.valid = 0;
    TakeDrawing(d, DrawingOf<const CMLineSetup>(s, true), force);
  } else {
    // An unforced setup cannot change the kind of an existing figure, as the points and labels
    // already in data_ are arranged for that kind. When forced, an unset type becomes kind 0.
    if (force) d.kind = ValidByte(s.m_measureLineType) ? s.m_measureLineType : 0;
    TakeByte(d.style, s.m_style, force, uint8_t{0});
    TakeByte(d.autoValue, s.m_autoValue, force, uint8_t{0});
    TakeByte(d.additionalLinePresence, s.m_additionalLinePresence, force, uint8_t{0});
    TakeByte(d.dragLinePresence, s.m_dragLinePresence, force, uint8_t{0});
    TakeByte(d.permissible, s.m_permissible, force, uint8_t{0});
    TakeByte(d.unit, s.m_unit, force, uint8_t{1});
    TakeByte(d.angleUnit, s.m_angleUnit, force, uint8_t{1});
    TakeByte(d.symbols[kSymbolLength].mode, s.m_symbolLength, force, uint8_t{0});
    TakeByte(d.symbols[kSymbolDiameter].mode, s.m_symbolDiameter, force, uint8_t{0});
    TakeByte(d.symbols[kSymbolRadius].mode, s.m_symbolRadius, force, uint8_t{0});
    TakeByte(d.symbols[kSymbolChamfering].mode, s.m_symbolChamfering, force, uint8_t{1});
    TakeAtLeast(d.additionalLineSpace, s.m_additionalLineSpace, 0, force,
                kDefaultAdditionalLineSpace);
    TakeAtLeast(d.measureLineHeight, s.m_measureLineHeight, 0, force, kDefaultMeasureLineHeight);
    TakeAtLeast(d.measureLineSpace, s.m_measureLineSpace, 0, force, kDefaultMeasureLineSpace);
    TakeAtLeast(d.charSpace, s.m_charSpace, 0, force, kDefaultCharSpace);
    TakeAtLeast(d.extendAdditionalLine, s.m_extendAdditionalLine, 0, force,
                kDefaultExtendAdditionalLine);
    TakeAtLeast(d.outerLine, s.m_outerLine, kMinOuterLine, force, kDefaultOuterLine);
    TakeAtLeast(d.dragLine, s.m_dragLine, 0, force, kDefaultDragLine);
    TakeAtLeast(d.charLinesSpace, s.m_charLinesSpace, 0, force, 0);
    TakeAtLeast(d.permissibleCharSize, s.m_permissibleCharSize, kMinCharSize, force,
                kDefaultPermissibleCharSize);
    TakeByte(d.charPosition, s.m_charPosition, force, uint8_t{0});
    TakeByte(d.charDirection, s.m_charDirection, force, uint8_t{0});
    TakeByte(d.valid, s.m_valid, force, uint8_t{0});
    TakeDrawing(d, DrawingOf<const CMLineSetup>(s, false), force);

    // Looks at the unset mark alone, so even a forced setup leaves the figure's text in place when
    // the mark is on.
    auto takeText = [&](auto& field, const auto& text, CMLineSetup::UnsetText mark) {
      if (!s.IsTextUnset(mark)) CopyText(field, text);
    };
    takeText(d.unitChar, s.m_unitChar, CMLineSetup::kUnsetUnitChar);
    takeText(d.symbols[kSymbolLength].text, s.m_symbolLengthChar,
             CMLineSetup::kUnsetSymbolLengthChar);
    takeText(d.symbols[kSymbolDiameter].text, s.m_symbolDiameterChar,
             CMLineSetup::kUnsetSymbolDiameterChar);
    takeText(d.symbols[kSymbolRadius].text, s.m_symbolRadiusChar,
             CMLineSetup::kUnsetSymbolRadiusChar);
    takeText(d.symbols[kSymbolChamfering].text, s.m_symbolChamferingChar,
             CMLineSetup::kUnsetSymbolChamferingChar);
    // Uses d.permissible after the merge above, not the setup's raw byte, which may be unset. Mode
    // 1 has a single tolerance text, so the second is cleared to keep an earlier one from
    // lingering.
    if (d.permissible == 1) {
      CopyText(d.tolerance1, s.m_permissibleChar);
      d.tolerance2.fill(0);
    } else {
      CopyText(d.tolerance1, s.m_permissibleChar1);
      CopyText(d.tolerance2, s.m_permissibleChar2);
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (s.m_furtherCharFlags[i] != kUnsetFurtherFlag)
      d.furtherCharFlags[i] = s.m_furtherCharFlags[i];
  }

  // Fonts marked as not set leave the figure's own.
  const shared::CScriptString& kanji = guidePost ? s.m_kanjiFontSP : s.m_kanjiFont;
  const shared::CScriptString& alphabet = guidePost ? s.m_alphabetFontSP : s.m_alphabetFont;
  const auto kanjiMark = guidePost ? CMLineSetup::kUnsetKanjiFontSP : CMLineSetup::kUnsetKanjiFont;
  const auto alphabetMark =
      guidePost ? CMLineSetup::kUnsetAlphabetFontSP : CMLineSetup::kUnsetAlphabetFont;
  if (!s.IsTextUnset(kanjiMark)) {
    // The name is stored in data_ first, and the text style then gets a pointer to that terminated
    // copy. Without a document there is no text style to update, and data_ alone takes the font.
    d.kanjiFont = std::u16string(kanji.View());
    if (Document()) TextStyle().SetJapaneseFont(reinterpret_cast<LPCWSTR>(d.kanjiFont.c_str()));
  }
  if (!s.IsTextUnset(CMLineSetup::kUnsetKanaFont)) {
    d.kanaFont = std::u16string(s.m_kanaFont.View());
  }
  if (!s.IsTextUnset(alphabetMark)) {
    d.alphabetFont = std::u16string(alphabet.View());
    if (Document()) TextStyle().SetLatinFont(reinterpret_cast<LPCWSTR>(d.alphabetFont.c_str()));
  }
  if (!s.IsTextUnset(CMLineSetup::kUnsetNumericFont)) {
    d.numericFont = std::u16string(s.m_numericFont.View());
  }
  // Copied without an unset test, so each applied setup decides this setting, forced or not.
  d.valueAutoChange = s.m_valueAutoChange;
}

// The reverse of ApplySetup; a null setup is ignored. The drawing settings and the kanji and
// alphabet fonts go to the SP group for a guide post and to the normal group otherwise, and the
// group not in use keeps what it held.
void CMeasureLineFigure::CopySettingsTo(CMLineSetup* setup) {
  if (!setup) return;
  CMLineSetup& s = *setup;
  const MeasureLineData& d = data_;
  const bool guidePost = d.kind == kMeasureGuidePost;
  s.m_measureLineType = d.kind;
  s.m_style = d.style;
  s.m_autoValue = d.autoValue;
  s.m_additionalLinePresence = d.additionalLinePresence;
  s.m_dragLinePresence = d.dragLinePresence;
  s.m_permissible = d.permissible;
  s.m_unit = d.unit;
  s.m_angleUnit = d.angleUnit;
  s.m_symbolLength = d.symbols[kSymbolLength].mode;
  s.m_symbolDiameter = d.symbols[kSymbolDiameter].mode;
  s.m_symbolRadius = d.symbols[kSymbolRadius].mode;
  s.m_symbolChamfering = d.symbols[kSymbolChamfering].mode;
  s.m_additionalLineSpace = d.additionalLineSpace;
  s.m_measureLineHeight = d.measureLineHeight;
  s.m_measureLineSpace = d.measureLineSpace;
  s.m_charSpace = d.charSpace;
  s.m_extendAdditionalLine = d.extendAdditionalLine;
  s.m_outerLine = d.outerLine;
  s.m_dragLine = d.dragLine;
  s.m_charLinesSpace = d.charLinesSpace;
  s.m_permissibleCharSize = d.permissibleCharSize;
  s.m_charPosition = d.charPosition;
  s.m_charDirection = d.charDirection;
  s.m_valid = d.valid;
  s.m_valueAutoChange = d.valueAutoChange;
  s.m_furtherCharFlags = d.furtherCharFlags;
  // The members of out are references into s, so the assignments below write the setup directly.
  auto out = DrawingOf<CMLineSetup>(s, guidePost);
  out.arrowMode = d.arrowMode;
  out.arrowType = d.arrowType;
  out.arrowLength = d.arrowLength;
  out.dotSize = d.dotSize;
  out.arrowAngle1 = d.arrowAngle1;
  out.arrowAngle2 = d.arrowAngle2;
  out.lineKind = d.lineKind;
  out.lineSize = d.lineSize;
  out.lineSizeValue = d.lineSizeValue;
  out.lineColor = static_cast<int32_t>(d.lineColor);
  out.charSize = d.charSize;
  out.charBold = d.charBold;
  out.charItalic = d.charItalic;
  out.charHDouble = d.charHDouble;
  out.charVDouble = d.charVDouble;
  out.charUnderLine = d.charUnderLine;
  out.charStrikeThrough = d.charStrikeThrough;
  out.charBorder = d.charBorder;
  out.charPermeate = d.charPermeate;
  out.charColor = static_cast<int32_t>(d.charColor);
  out.charDecoColor = static_cast<int32_t>(d.charDecoColor);
  // The setup has room for one value text, so just the first segment's label is handed over, cut
  // to the field if needed.
  CopyText(s.m_autoValueChar, d.labelText[0]);
  // Every text written is set from now on.
  auto giveText = [&](auto& field, const auto& text, CMLineSetup::UnsetText mark) {
    CopyText(field, text);
    s.SetTextUnset(mark, false);
  };
  // Writes the tolerance form in use. The texts of the other form and their unset marks stay as
  // they were in the setup.
  if (d.permissible == 1) {
    giveText(s.m_permissibleChar, d.tolerance1, CMLineSetup::kUnsetPermissibleChar);
  } else {
    giveText(s.m_permissibleChar1, d.tolerance1, CMLineSetup::kUnsetPermissibleChar1);
    giveText(s.m_permissibleChar2, d.tolerance2, CMLineSetup::kUnsetPermissibleChar2);
  }
  giveText(s.m_unitChar, d.unitChar, CMLineSetup::kUnsetUnitChar);
  giveText(s.m_symbolLengthChar, d.symbols[kSymbolLength].text,
           CMLineSetup::kUnsetSymbolLengthChar);
  giveText(s.m_symbolDiameterChar, d.symbols[kSymbolDiameter].text,
           CMLineSetup::kUnsetSymbolDiameterChar);
  giveText(s.m_symbolRadiusChar, d.symbols[kSymbolRadius].text,
           CMLineSetup::kUnsetSymbolRadiusChar);
  giveText(s.m_symbolChamferingChar, d.symbols[kSymbolChamfering].text,
           CMLineSetup::kUnsetSymbolChamferingChar);

  // The names in data_ are the starting values, and the first label's text frame replaces them
  // where it yields a font spec. This way the setup reports the fonts held by the label rather
  // than the ones last applied.
  std::u16string japanese = d.kanjiFont, latin = d.alphabetFont;
  for (int i = 0, n = ChildCount(); i < n; ++i) {
    const uint8_t* child = GetChild(static_cast<int16_t>(i));
    if (shared::KindOfWord(shared::ReadU16LE(child + kKindWordAt)) !=
        shared::FigureKind::LargeTextFrame) {
      continue;
    }
    const size_t bytes = LabelFrameBytes(GetRecord(), child);
    if (auto spec = CMeasureLabelBuilder::GetLabelFontSpec(child, bytes, 0)) {
      japanese = SystemFontMap(spec.get());
    }
    if (auto spec = CMeasureLabelBuilder::GetLabelFontSpec(child, bytes, 1)) {
      latin = SystemFontMap(spec.get());
    }
    // One text frame is enough: the search ends at the first, even if it gave no font spec.
    break;
  }
  (guidePost ? s.m_kanjiFontSP : s.m_kanjiFont).SetText(japanese.c_str());
  (guidePost ? s.m_alphabetFontSP : s.m_alphabetFont).SetText(latin.c_str());
  s.m_kanaFont.SetText(d.kanaFont.c_str());
  s.m_numericFont.SetText(d.numericFont.c_str());
  for (CMLineSetup::UnsetText font :
       {guidePost ? CMLineSetup::kUnsetKanjiFontSP : CMLineSetup::kUnsetKanjiFont,
        guidePost ? CMLineSetup::kUnsetAlphabetFontSP : CMLineSetup::kUnsetAlphabetFont,
        CMLineSetup::kUnsetKanaFont, CMLineSetup::kUnsetNumericFont}) {
    // Clearing the marks matters because ApplySetup skips a marked font, whatever name is stored
    // beside the mark.
    s.SetTextUnset(font, false);
  }
}

// Gives the bytes that may be read from a child: its stated length, cut at the end of the
// composite. With a composite of 500 bytes and a child at 460 that claims 100, the result is 40; a
// child starting at 500 or later gives 0 without its length being read.
size_t CMeasureLineFigure::LabelFrameBytes(const uint8_t* composite, const uint8_t* child) {
  const size_t end = shared::ReadU16LE(composite + kLengthAt);
  const size_t at = static_cast<size_t>(child - composite);
  return at >= end ? 0 : std::min<size_t>(shared::ReadU32LE(child + kLengthAt), end - at);
}

// Builds the record, and while it is too long drops the last point and starts over. The loop ends
// because each retry lowers the count and none happens below 3 points: a 5-point line can shrink
// to 4, 3 and then 2. The lowered count stays in data_, and at 2 points the result is returned
// whatever its length.
int CMeasureLineFigure::Build() {
  for (;;) {
    ResetRecord();
    const int result = BuildKind();
    const uint32_t length = shared::ReadU16LE(GetRecord() + kLengthAt);
    if (data_.pointCount >= 3 && length > kMaxBuiltBytes) {
      --data_.pointCount;
      MessageBeep(MB_OK);  // the default system beep
      continue;
    }
    shared::PutI32LE(GetRecord() + kCompositeWidthAt, 0);
    shared::PutI32LE(GetRecord() + kCompositeHeightAt, 0);
    return result;
  }
}

// Takes the points from the children, laid out as the definition points followed by the label
// positions. data_.kind and data_.pointCount must already be those of the record. Returns false
// when a child is absent or of the wrong kind.
bool CMeasureLineFigure::ReadDefinitionPoints(const uint8_t* record) {
  const int count = shared::ReadI16LE(record + kCompositeCountAt);
  auto pointOf = [&](int i, int32_t* x, int32_t* y) {
    if (i >= count) return false;
    const uint8_t* child = CompositeChildAt(record, i);
    if (shared::KindOfWord(shared::ReadU16LE(child + kKindWordAt)) != shared::FigureKind::Point) {
      return false;
    }
    *x = shared::ReadI32LE(child + kPointXAt);
    *y = shared::ReadI32LE(child + kPointYAt);
    return true;
  };
  // The points are read into a copy and taken only when every child they
  // come from is there, so a damaged record changes nothing.
  MeasureLineData d = data_;
  // A measured circle stores its label as child 0 and its arc as child 1. Slot 0 takes the centre,
  // while slot 1 holds the two radii and not a position.
  if (d.kind == kMeasureDiameter || d.kind == kMeasureRadius) {
    if (count < 2 || !pointOf(0, &d.labelX[0], &d.labelY[0])) return false;
    const uint8_t* arc = CompositeChildAt(record, 1);
    if (shared::KindOfWord(shared::ReadU16LE(arc + kKindWordAt)) != shared::FigureKind::Circle) {
      return false;
    }
    d.x[0] = shared::ReadI32LE(arc + kPointXAt);
    d.y[0] = shared::ReadI32LE(arc + kPointYAt);
    d.x[1] = shared::ReadU16LE(arc + kArcRadiusXAt);
    d.y[1] = shared::ReadU16LE(arc + kArcRadiusYAt);
    d.segmentAngle[kArcStartSlot] = shared::ReadU16LE(arc + kArcStartAt);
    d.segmentAngle[kArcEndSlot] = shared::ReadU16LE(arc + kArcEndAt);
    d.firstAngle = shared::ReadU16LE(arc + kSlantAt);
    data_ = std::move(d);
    return true;
  }
  const int n = d.pointCount;
  for (int i = 0; i < n; ++i) {
    if (!pointOf(i, &d.x[i], &d.y[i])) return false;
  }
  if (d.kind == kMeasureAngle || d.kind == kMeasureDistance) {
    if (!pointOf(n, &d.labelX[0], &d.labelY[0])) return false;
    // Slots 6 and 7 repeat one end of each of the two lines. data_ still has the points from
    // before the move, which shows the end each slot followed. If slot 6 and point 0 were both (0,
    // 0) and point 0 is now (50, 0), slot 6 becomes (50, 0); without a match it follows point 1.
    const bool onFirst = d.x[6] == data_.x[0] && d.y[6] == data_.y[0];
    d.x[6] = onFirst ? d.x[0] : d.x[1];
    d.y[6] = onFirst ? d.y[0] : d.y[1];
    const bool onThird = d.x[7] == data_.x[2] && d.y[7] == data_.y[2];
    d.x[7] = onThird ? d.x[2] : d.x[3];
    d.y[7] = onThird ? d.y[2] : d.y[3];
  } else if (d.kind == kMeasureChamfer || d.kind == kMeasureLeader || d.kind == kMeasureGuidePost) {
    if (!pointOf(n, &d.labelX[0], &d.labelY[0])) return false;
  } else if (d.kind == kMeasureArc) {
    // Here the child after the points is the position given to the calls below. They are members
    // working on the figure, so the new points are moved into data_ before them.
    FDMPOINT pointer{};
    if (!pointOf(n, &pointer.x, &pointer.y)) return false;
    data_ = std::move(d);
    ComputeValue(pointer);
    SetInputPoint(1, 0, pointer.x, pointer.y);
    SetInputPoint(2, 0, pointer.x, pointer.y);
    return true;
  } else {
    // One label per segment follows the points: with 3 points, children 0 to 2 are points and
    // children 3 and 4 are labels.
    for (int i = 0; i < n - 1; ++i) {
      if (!pointOf(n + i, &d.labelX[i], &d.labelY[i])) return false;
    }
  }
  data_ = std::move(d);
  return true;
}

// Brings data_ back to the state it had while the line was being drawn, by repeating the input
// steps on the stored points. A record that cannot be read leaves the figure as it is.
void CMeasureLineFigure::RestoreFromRecord(const uint8_t* record) {
  if (!ReadDefinitionPoints(record)) return;
  MeasureLineData& d = data_;
  if (IsLinear()) {
    const bool vertical = d.kind == kMeasureVertical || d.kind == kMeasureSerialVertical ||
                          d.kind == kMeasureParallelVertical;
    const bool oblique = d.kind == kMeasureOblique || d.kind == kMeasureSerialOblique ||
                         d.kind == kMeasureParallelOblique;
    // The first label's text is formatted again from the points. A vertical line counts the y
    // difference alone, so y values of 100 and 400 give 300; an oblique one takes the length
    // between both points.
    if (d.autoValue == 0 && d.charDirection != 0 && (vertical || oblique)) {
      char text[kMeasureLabelBytes];
      FormatLength(
          vertical ? std::abs(d.y[0] - d.y[1]) : FdmVectorLength(d.x[1] - d.x[0], d.y[1] - d.y[0]),
          text);
      SetLabelText(0, text);
    }
    // The segments are added one by one, so each call sees the count it would have had during
    // input: a line of 4 points makes calls at 2, 3 and 4.
    const uint8_t count = d.pointCount;
    d.pointCount = 2;
    AddSegmentPoint(false);
    while (d.pointCount < count) {
      ++d.pointCount;
      AddSegmentPoint(false);
    }
    // Needed for a stored count of 1, where the steps above leave the count at 2.
    d.pointCount = count;
  } else if ((d.kind == kMeasureAngle && d.firstAngle == d.secondAngle) ||
             d.kind == kMeasureDistance) {
    SetInputPoint(1, 0, d.labelX[0], d.labelY[0]);
  }
}

// Rebuilds the record from the positions its children now have. Returns 1 when the new record is
// in place, and 0 when nothing was built, in which case the record has its old bytes.
// reloadSettings reads the settings from the record first; keepValues stops the setup from
// suppressing new value texts.
int CMeasureLineFigure::Remeasure(bool reloadSettings, bool keepValues) {
  uint8_t* record = GetRecord();
  if (shared::ReadI32LE(record + kCompositeSpareAt) >= 0) return 0;
  const uint16_t length = shared::ReadU16LE(record + kLengthAt);
  // Build resets the record in place, so the old bytes are saved here. They serve as the source of
  // the points, as the way back on failure, and as the origin of the blocks and flags carried over
  // at the end.
  std::vector<uint8_t> copy(record, record + length);

  IFigureDocument* document = Document();
  // The points are placed again without the application's angle snapping,
  // which is back on however the measuring ends.
  struct SnapPause {
    IFigureDocument* document;
    ~SnapPause() {
      if (document) document->SetAngleSnapOn(true);
    }
  };
  const bool snapping = document && document->IsAngleSnapOn();
  if (snapping) document->SetAngleSnapOn(false);
  // Holds the document just when snapping was on, so a document that had it off is not switched on
  // by the destructor.
  const SnapPause pause{snapping ? document : nullptr};
  if (reloadSettings) LoadSettings(record);

  MeasureLineData& d = data_;
  const uint8_t autoValue = d.autoValue;
  CMLineSetup* setup = document ? document->GetMLineSetup() : nullptr;
  // Length texts are formatted again below when autoValue is 0. Setting it to 1 for the time of
  // this call keeps the present texts if the setup asks for no automatic change.
  if (setup && setup->m_valueAutoChange == 0 && !keepValues) d.autoValue = 1;

  bool read = ReadDefinitionPoints(copy.data());
  if (read) {
    const bool horizontal = d.kind == kMeasureHorizontal || d.kind == kMeasureSerialHorizontal ||
                            d.kind == kMeasureParallelHorizontal;
    const bool vertical = d.kind == kMeasureVertical || d.kind == kMeasureSerialVertical ||
                          d.kind == kMeasureParallelVertical;
    const bool parallel = d.kind >= kMeasureParallelHorizontal && d.kind <= kMeasureParallelOblique;
    if (horizontal || vertical) {
      // For these kinds the distance of the measure line is taken across the measured axis: x for
      // vertical lines, y for horizontal ones. With points at y 100 and 300 and a label at y 500,
      // the middle is 200 and the offset 300. The clamp comes before the narrowing to 16 bits.
      auto& along = vertical ? d.x : d.y;
      auto& labels = vertical ? d.labelX : d.labelY;
      const int32_t middle = (along[0] + along[1]) / 2;
      d.offset = static_cast<int16_t>(std::clamp(labels[0] - middle, -kMaxOffset, kMaxOffset));
      if (parallel && d.pointCount > 2) {
        // Parallel lines lie one spacing apart, which the first two labels give; this needs a
        // second segment, hence more than 2 points.
        d.spacing =
            static_cast<int16_t>(std::clamp(labels[1] - labels[0], -kMaxSpacing, kMaxSpacing));
      }
      if (vertical) d.textAngle = d.charDirection == 1 ? 0 : shared::kThreeQuarterTurn;
      for (int i = 0; i + 1 < d.pointCount; ++i) {
        // Parallel values count from the first point, serial ones from the point before. With x at
        // 0, 100 and 250, serial gives 100 and 150, parallel 100 and 250.
        const int from = parallel ? 0 : i;
        const int32_t value =
            vertical ? std::abs(d.y[i + 1] - d.y[from]) : std::abs(d.x[i + 1] - d.x[from]);
        if (d.autoValue == 0) {
          char text[kMeasureLabelBytes];
          FormatLength(value, text);
          SetLabelText(i, text);
        }
      }
    } else if (IsLinear()) {
      // Kept from before ComputeValue, which works on the moved points; the difference tells how
      // far the segment has turned.
      const uint16_t oldSegment = d.segmentAngle[0];
      const bool leftBefore = ((static_cast<int>(d.firstAngle) - oldSegment + shared::kFullTurn) %
                               shared::kFullTurn) < shared::kHalfTurn;
      ComputeValue({d.labelX[0], d.labelY[0]});
      const int turn = d.segmentAngle[0] - oldSegment;
      // Turns the stored direction along with the segment. The remainder can be negative in C++,
      // so a full turn is added and taken off again: from seven eighths of a turn to one eighth
      // the difference is minus three quarters, which comes out as a quarter turn forward.
      d.firstAngle = static_cast<uint16_t>(
          ((d.firstAngle + turn) % shared::kFullTurn + shared::kFullTurn) % shared::kFullTurn);
      const FDMPOINT p0{d.x[0], d.y[0]}, p1{d.x[1], d.y[1]};
      // The sign tells on which side of the line from p0 to p1 the label lies. For p0 (0, 0), p1
      // (10, 0) and a label at (5, 4) it is 10 * 4 - 0 * 5 = 40, so positive. The products are
      // formed in 64 bits to avoid overflow.
      const int64_t cross = static_cast<int64_t>(p1.x - p0.x) * (d.labelY[0] - p0.y) -
                            static_cast<int64_t>(p1.y - p0.y) * (d.labelX[0] - p0.x);
      const bool leftNow = cross > 0;
      // If the label has changed sides, the direction is reversed by half a turn. A cross product
      // of 0 puts the label on the line itself, which names no side, so nothing is turned.
      if (leftNow != leftBefore && cross != 0) {
        d.firstAngle =
            static_cast<uint16_t>((d.firstAngle + shared::kHalfTurn) % shared::kFullTurn);
      }
      const uint8_t count = d.pointCount;
      for (int b = 0; b + 1 < count; ++b) {
        // SetInputPoint is repeated for each segment with the count that makes it the last one:
        // label 0 with 2 points, label 1 with 3. The full count is put back afterwards.
        d.pointCount = static_cast<uint8_t>(b + 2);
        SetInputPoint(2, 0, d.labelX[b], d.labelY[b]);
      }
      d.pointCount = count;
    } else if (d.kind == kMeasureDiameter || d.kind == kMeasureRadius) {
      SetInputPoint(1, 0, d.labelX[0], d.labelY[0]);
    } else if (d.kind == kMeasureAngle || d.kind == kMeasureDistance) {
      // Copied first so that the three calls get the same position even if one of them changes the
      // label in d.
      const FDMPOINT label{d.labelX[0], d.labelY[0]};
      ComputeValue(label);
      SetInputPoint(1, 0, label.x, label.y);
      SetInputPoint(2, 0, label.x, label.y);
    } else if (d.kind == kMeasureChamfer || d.kind == kMeasureLeader ||
               d.kind == kMeasureGuidePost) {
      // Holds for this rebuild alone, since autoValue is put back after Build.
      if (d.style == 2) d.autoValue = 1;
      const FDMPOINT label{d.labelX[0], d.labelY[0]};
      ComputeValue({d.x[2], d.y[2]});
      SetInputPoint(1, 0, label.x, label.y);
    }
  }
  const int built = read ? Build() : 0;
  // Has to come before StoreSettings, or the temporary 1 would be stored as the figure's own
  // setting. It also covers the failure path.
  d.autoValue = autoValue;
  if (!built) {
    // The saved bytes include the length field, so the record is whole again whatever Build had
    // written.
    std::copy(copy.begin(), copy.end(), record);
    return 0;
  }
  // These steps complete the new record and must follow Build, which resets it. The old copy
  // supplies what Build does not know from data_: attached blocks, plane, lock flag and container
  // bits.
  StoreSettings();
  MergeAttachedBlocks(copy.data());
  record[kCompositeSubtypeAt] = kMeasureLine;
  record[kPlaneAt] = copy[kPlaneAt];
  const uint16_t word = shared::ReadU16LE(record);
  // Just the lock bit comes from the old word; the remaining bits are those of the new record. The
  // kind word below is merged in the same way for its container bits.
  shared::PutU16LE(record, static_cast<uint16_t>((word & ~kFlagLocked) |
                                                 (shared::ReadU16LE(copy.data()) & kFlagLocked)));
  const uint16_t kind = shared::ReadU16LE(record + kKindWordAt);
  shared::PutU16LE(
      record + kKindWordAt,
      static_cast<uint16_t>((kind & ~kContainerKindBits) |
                            (shared::ReadU16LE(copy.data() + kKindWordAt) & kContainerKindBits)));
  return 1;
}

// Checks a record against the page limits, both ends included. Records other than measure lines
// pass, and so do diameter and radius lines. Without a document or bounds the answer is false.
bool CMeasureLineFigure::IsWithinPageLimits(const uint8_t* record) {
  if (shared::KindOfWord(shared::ReadU16LE(record + kKindWordAt)) !=
          shared::FigureKind::Composite ||
      record[kCompositeSubtypeAt] != kMeasureLine) {
    return true;
  }
  // The kind is read through data_, so this check replaces the figure's settings with those of the
  // given record.
  LoadSettings(record);
  if (data_.kind == kMeasureDiameter || data_.kind == kMeasureRadius) return true;
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!Document() || !FdmGetFigureBounds(Document()->FigureStore(), record, bounds, 0)) {
    return false;
  }
  return shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT) >= kPageMinimum &&
         shared::ReadI32LE(bounds + FDM_BOUNDS_TOP) >= kPageMinimum &&
         shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT) <= kPageMaximum &&
         shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM) <= kPageMaximum;
}

// Hands out a pointer into editPoints_, which the figure owns and the next call overwrites. The
// order of the points is the index order MovePointRanges expects, so the two must change together.
bool CMeasureLineFigure::GetEditPoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  const uint8_t* record = GetRecord();
  const int children = ChildCount();
  int n = 0;
  if (data_.kind == kMeasureDiameter || data_.kind == kMeasureRadius) {
    if (children < 2) return false;
    const uint8_t* label = CompositeChildAt(record, 0);
    editPoints_[n++] = {shared::ReadI32LE(label + kPointXAt), shared::ReadI32LE(label + kPointYAt)};
    const uint8_t* arc = CompositeChildAt(record, 1);
    // The label is point 0 and the arc's four axis ends are points 1 to 4, a quarter turn apart,
    // starting at angle 0.
    for (int angle : {0, shared::kQuarterTurn, shared::kHalfTurn, shared::kThreeQuarterTurn}) {
      FdmArcPointAt(Document() ? Document()->FigureStore() : nullptr, &editPoints_[n++], arc,
                    angle);
    }
  } else {
    const bool fewer = (data_.kind >= kMeasureAngle && data_.kind <= kMeasureArc) ||
                       data_.kind == kMeasureDistance;
    // The first form is the definition points plus one label; the second adds one label per
    // segment, so 3 points give 2 * 3 - 1 = 5. The loop also stops at the number of children.
    const int wanted = fewer ? data_.pointCount + 1 : 2 * data_.pointCount - 1;
    for (int i = 0; i < wanted && i < children; ++i) {
      const uint8_t* child = CompositeChildAt(record, i);
      editPoints_[n++] = {shared::ReadI32LE(child + kPointXAt),
                          shared::ReadI32LE(child + kPointYAt)};
    }
  }
  *points = editPoints_.data();
  *count = static_cast<int16_t>(n);
  return true;
}

bool CMeasureLineFigure::Transform(const FDMMATRIX* matrix) {
  LoadSettings(GetRecord());
  // Read before the base class moves the children, so data_ has the old positions. Remeasure reads
  // again afterwards, and for angle and distance lines compares the two to see which end slots 6
  // and 7 belong to.
  if (!ReadDefinitionPoints(GetRecord())) return false;
  if (!CCompositeFigure::Transform(matrix)) return false;
  return Remeasure(false, false) == 1;
}

bool CMeasureLineFigure::TransformEx(const FDMMATRIX* matrix) { return Transform(matrix); }

void CMeasureLineFigure::RefreshPointSelection(CSelectionItem* item, int reason) {
  // The selection is refreshed from data_ brought in line with the record; if the points cannot be
  // read, the refresh is skipped.
  LoadSettings(GetRecord());
  if (!ReadDefinitionPoints(GetRecord())) return;
  CFigureObject::RefreshPointSelection(item, reason);
}

// Moves the selected edit points by delta inside the record and then measures again. Null ranges
// or an unreadable record return false before a child is touched. The early read also keeps the
// old points in data_ for the comparison in ReadDefinitionPoints.
bool CMeasureLineFigure::MovePointRanges(FDMPOINT delta, const PointRangeList* ranges) {
  if (!ranges) return false;
  uint8_t* record = GetRecord();
  LoadSettings(record);
  if (!ReadDefinitionPoints(record)) return false;
  const int children = ChildCount();
  // Ignores an index without a child and children that are not points, so a range may reach past
  // the points.
  auto movePointChild = [&](int i) {
    if (i < 0 || i >= children) return;
    uint8_t* child = CompositeChildAt(record, i);
    if (shared::KindOfWord(shared::ReadU16LE(child + kKindWordAt)) != shared::FigureKind::Point) {
      return;
    }
    shared::PutI32LE(child + kPointXAt, shared::ReadI32LE(child + kPointXAt) + delta.x);
    shared::PutI32LE(child + kPointYAt, shared::ReadI32LE(child + kPointYAt) + delta.y);
  };
  if (data_.kind == kMeasureDiameter || data_.kind == kMeasureRadius) {
    if (children < 2) return false;
    uint8_t* arc = CompositeChildAt(record, 1);
    for (const PointRange* range : *ranges) {
      if (!range || range->count < 1) continue;
      if (range->first == 0) movePointChild(0);
      // Index 0 is the label and was handled above, so the handles start at 1. A range of 0 with
      // count 1 ends here, while 0 with count 5 moves the label and then the whole arc.
      const int first = std::max<int>(range->first, 1);
      const int last = range->first + range->count - 1;
      if (last < 1) continue;
      // With two or more handles in the range the arc is shifted as a whole, and its radii and
      // slant stay.
      if (last > first) {
        shared::PutI32LE(arc + kPointXAt, shared::ReadI32LE(arc + kPointXAt) + delta.x);
        shared::PutI32LE(arc + kPointYAt, shared::ReadI32LE(arc + kPointYAt) + delta.y);
        continue;
      }
      // One axis handle: the opposite handle stays, the centre moves by half.
      FDMPOINT handles[4];
      for (int h = 0; h < 4; ++h) {
        FdmArcPointAt(Document() ? Document()->FigureStore() : nullptr, &handles[h], arc,
                      h * shared::kQuarterTurn);
      }
      FDMPOINT moved = handles[first - 1];
      moved.x += delta.x;
      moved.y += delta.y;
      // Steps two handles on from index first - 1, wrapping at 4: handle 1 faces index 2, and
      // handle 4 faces index 1.
      const FDMPOINT opposite = handles[(first + 1) % 4];
      const FDMPOINT centre{(moved.x + opposite.x) / 2, (moved.y + opposite.y) / 2};
      // The distance between the two handles is the full axis, so half of it is the radius. With
      // the moved handle at x 140 and the opposite one at -100, the centre is 20 and the radius
      // 120.
      const int32_t radius = std::min(
          FdmVectorLength(moved.x - opposite.x, moved.y - opposite.y) / 2, kMaxCircleRadius);
      const bool firstAxis = first == 1 || first == 3;
      // Whichever end is dragged, the vector runs from handle 3 to 1 or from handle 4 to 2.
      // Otherwise dragging the far end would turn the slant by half a turn.
      const FDMPOINT from =
          firstAxis ? (first == 1 ? opposite : moved) : (first == 2 ? opposite : moved);
      const FDMPOINT to =
          firstAxis ? (first == 1 ? moved : opposite) : (first == 2 ? moved : opposite);
      int direction = FdmVectorAngle(&from, &to);
      // The second axis lies a quarter turn ahead of the first, and the slant belongs to the
      // first, so a quarter is taken off. Adding a full turn keeps the remainder from going
      // negative.
      if (!firstAxis)
        direction = (direction - shared::kQuarterTurn + shared::kFullTurn) % shared::kFullTurn;
      shared::PutI32LE(arc + kPointXAt, centre.x);
      shared::PutI32LE(arc + kPointYAt, centre.y);
      // Just the dragged axis changes its radius; the other keeps its length and turns with the
      // new slant.
      shared::PutU16LE(arc + (firstAxis ? kArcRadiusXAt : kArcRadiusYAt),
                       static_cast<uint16_t>(radius));
      shared::PutU16LE(arc + kSlantAt, static_cast<uint16_t>(direction));
    }
  } else {
    for (const PointRange* range : *ranges) {
      if (!range) continue;
      // For the other kinds an edit point's index is the child's index, so the range needs no
      // conversion.
      for (int i = range->first; i < range->first + range->count; ++i) movePointChild(i);
    }
  }
  return Remeasure(false, false) == 1;
}
