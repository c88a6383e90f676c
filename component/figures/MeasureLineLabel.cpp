// The labels of a measure line: numbers and angles written as the settings
// ask, the label composed of symbol, value, exponent, unit and tolerances,
// its size and its text frames.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "figures/MeasureLabelBuilder.h"
#include "figures/MeasureLineFigure.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "bwmisc32/MiscString.h"
#include "shared/ByteOrder.h"

using namespace figures;

namespace {

// Half a unit of the last decimal shown, for 0 to 7 decimals.
constexpr double kRoundingTerms[] = {0.5,     0.05,     0.005,     0.0005,
                                     0.00005, 0.000005, 0.0000005, 0.00000005};
// Must stay the last index of kRoundingTerms, which FormatNumber reads with the clamped count.
constexpr int kMaxDecimals = 7;
// Lifts a decimal that binary storage holds slightly too low, such as 1.005, so that it still
// rounds up.
constexpr double kRepresentationNudge = 1e-9;
constexpr char kZeroDigit = '0';
// Limit for the label once the unit is appended; the other parts may run to the end of the buffer.
constexpr int kLabelLimitBytes = 30;
constexpr int kNumberBufferBytes = 64;

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kMinutesPerDegree = 60.0;
// Half a minute and, below, half a second, both in degrees.
constexpr double kOneMinuteRounding = 1.0 / 120.0;
constexpr double kOneSecondRounding = 1.0 / 7200.0;

// Label suffixes in code page 932.
constexpr char kDegreeMark[] = "\xDF";  // the half-width degree mark
constexpr char kDegreeKanji[] = "\x93\x78";
constexpr char kMinuteKanji[] = "\x95\xAA";
constexpr char kSecondKanji[] = "\x95\x62";
constexpr char kMinuteMark[] = "'";
constexpr char kSecondMark[] = "\"";
constexpr char kRadianSuffix[] = "rad";

constexpr int kUnitMillimetre = 0;
constexpr int kUnitInch = 1;
constexpr int kUnitCustom = 2;
constexpr int32_t kUnitsPerMillimetre = 40;
// 25.4 millimetres of 40 units.
constexpr int32_t kUnitsPerInch = 1016;
// Exponents up to this size are worked into the number itself; larger ones are written after it.
constexpr int kShownExponentLimit = 3;

// Fixed layout values of label frames.
constexpr uint16_t kLabelLayoutValueA = 205;
constexpr uint16_t kLabelLayoutValueB = 84;
constexpr int kLabelRecordCapacity = 6500;
constexpr int kAngleUnitsPerDegree = 64;

constexpr int kLimitLayout = 3;
constexpr int kAsOneLayout = 0;
constexpr int kSameLineLayout = 1;
constexpr int kStackedLayout = 2;

// Appends text to a label buffer of kMeasureLabelBytes, cut at a whole
// character so that it stays within limit bytes.
void AppendCut(char* buffer, const char* text, int limit) {
  int used = static_cast<int>(std::strlen(buffer));
  for (int i = 0; text[i];) {
    // A lead byte right before the terminator counts as a single byte, so the copy does not step
    // over the end of the text.
    int length = (MiscIsLeadByte(static_cast<BYTE>(text[i])) && text[i + 1]) ? 2 : 1;
    // The limit leaves out the terminator, so the buffer must have at least one byte more.
    if (used + length > limit) break;
    std::memcpy(buffer + used, text + i, length);
    used += length;
    i += length;
  }
  buffer[used] = 0;
}

void AppendExponent(char* buffer, int exponent) {
  char text[16];
  std::snprintf(text, sizeof text, "E%d", exponent);
  AppendCut(buffer, text, kMeasureLabelBytes - 1);
}

struct SystemFontRow {
  const char16_t* system;
  const char16_t* installed;
};
constexpr SystemFontRow kSystemFonts[] = {
    {u"ｼｽﾃﾑ明朝,標準", u"ＭＳ 明朝,標準"},     {u"ｼｽﾃﾑｺﾞｼｯｸ,標準", u"ＭＳ ゴシック,標準"},
    {u"ｼｽﾃﾑ欧文,標準", u"CenturyOldst,Roman"}, {u"ｼｽﾃﾑ欧文,斜体", u"CenturyOldst,斜体"},
    {u"ｼｽﾃﾑ欧文,太字", u"CenturyOldst,太字"},
};
constexpr size_t kFontNameUnits = 66;
// A character takes at most two bytes in code page 932.
constexpr size_t kFontNameBytes = 2 * kFontNameUnits;

}  // namespace

// Reads digits, a point and more digits, and stops at the first other character: "12.5mm" gives
// 12.5. A leading sign gives 0, so callers step over it.
double CMeasureLineFigure::ParseDecimal(const char* text) {
  double value = 0;
  int i = 0;
  for (; text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - kZeroDigit);
  if (text[i] != '.') return value;
  double weight = 0.1;
  for (++i; text[i] >= '0' && text[i] <= '9'; ++i, weight /= 10) {
    value += (text[i] - kZeroDigit) * weight;
  }
  return value;
}

char* CMeasureLineFigure::FormatNumber(double value, char* buffer, int decimals) {
  // Labels show at most seven decimals; more would run past a label.
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  if (value < 0) value = 0;
  // Rounding before the digits are counted lets a carry add one: 9.96 with one decimal becomes
  // 10.01 and prints as 10.0.
  value += kRoundingTerms[decimals] + kRepresentationNudge;
  int k = 0;
  while (value >= std::pow(10.0, k + 1)) ++k;
  char* out = buffer;
  for (int j = k; j >= 0; --j) {
    *out++ = static_cast<char>(std::fmod(value / std::pow(10.0, j), 10.0) + kZeroDigit);
  }
  if (decimals > 0) {
    *out++ = '.';
    for (int d = 0; d < decimals; ++d) {
      // Drops the digit just written and brings the next one before the point.
      value = std::fmod(value, 1.0) * 10;
      *out++ = static_cast<char>(value + kZeroDigit);
    }
  }
  *out = 0;
  return buffer;
}

// A signed tolerance is applied to the value: "12.0" with "+0.5" gives "12.5" at one decimal. An
// unsigned one is returned as it stands, so the result may point to the tolerance and not to
// buffer.
const char* CMeasureLineFigure::ApplyToleranceText(const char* valueText, const char* tolerance,
                                                   char* buffer, int decimals) {
  if (tolerance[0] == '-') {
    return FormatNumber(ParseDecimal(valueText) - ParseDecimal(tolerance + 1), buffer, decimals);
  }
  if (tolerance[0] == '+') {
    return FormatNumber(ParseDecimal(valueText) + ParseDecimal(tolerance + 1), buffer, decimals);
  }
  return tolerance;
}

void CMeasureLineFigure::FormatLength(int32_t length, char* buffer) {
  IFigureDocument::LabelUnit unit =
      Document() ? Document()->GetLabelUnit() : IFigureDocument::LabelUnit{};
  // The fraction of a custom scale is dropped, so a scale below 1 becomes 0, which is caught
  // before the division.
  double divisor = unit.mode == kUnitMillimetre ? kUnitsPerMillimetre
                   : unit.mode == kUnitInch     ? kUnitsPerInch
                                                : std::trunc(unit.customScale);
  const int e = unit.exponent;
  double multiplier = 1;
  if (unit.mode == kUnitCustom && e != 0 && std::abs(e) <= kShownExponentLimit) {
    multiplier = std::pow(10.0, e);
  }
  // At 40 units to the millimetre, a length of 4000 gives 100. The field valid holds the number of
  // decimals.
  double value = (length == 0 || divisor == 0) ? 0 : length * multiplier / divisor;
  FormatNumber(value, buffer, data_.valid);
  if (unit.mode == kUnitCustom && e != 0 && std::abs(e) > kShownExponentLimit &&
      data_.autoValue == 0) {
    AppendExponent(buffer, e);
  }
}

void CMeasureLineFigure::FormatValue(int segment, int32_t length) {
  char text[kNumberBufferBytes] = {};
  FormatLength(length, text);
  SetLabelText(segment, text);
}

void CMeasureLineFigure::FormatAngle(double radians) {
  // Settings 0 and 1 both mean decimal degrees; they differ in that 0 shows no mark.
  int u = data_.angleUnit == 0 ? 0 : data_.angleUnit - 1;
  const char* suffix = u == 4 ? kRadianSuffix : (u == 2 || u == 3) ? kDegreeKanji : kDegreeMark;
  // Without decimals the minute forms fall back to whole degrees. The suffix was chosen before,
  // and each minute form steps down to the degree form with the same mark.
  if (data_.valid == 0 && (u == 1 || u == 3)) --u;
  double angle = u == 4 ? radians : radians * kDegreesPerRadian;
  char text[kNumberBufferBytes] = {};
  if (u == 0 || u == 2 || u == 4) {
    FormatNumber(angle, text, data_.valid);
    if (data_.angleUnit != 0) AppendCut(text, suffix, kNumberBufferBytes - 1);
  } else {
    // Half of the smallest part shown is added first, so a carry passes through seconds, minutes
    // and degrees: 29.9999 with seconds shows 30 degrees, 0 minutes, 0 seconds.
    angle += data_.valid == 1 ? kOneMinuteRounding : kOneSecondRounding;
    // The floor is needed because FormatNumber rounds: 30.7 would otherwise show as 31 degrees,
    // with its minutes still to follow.
    FormatNumber(std::floor(std::max(angle, 0.0)), text, 0);
    AppendCut(text, suffix, kNumberBufferBytes - 1);
    double minutes = std::fmod(angle, 1.0) * kMinutesPerDegree;
    char part[kNumberBufferBytes];
    std::snprintf(part, sizeof part, "%d%s", static_cast<int>(minutes),
                  u == 1 ? kMinuteMark : kMinuteKanji);
    AppendCut(text, part, kNumberBufferBytes - 1);
    if (data_.valid >= 2) {
      std::snprintf(part, sizeof part, "%d%s",
                    static_cast<int>(std::fmod(minutes, 1.0) * kMinutesPerDegree),
                    u == 1 ? kSecondMark : kSecondKanji);
      AppendCut(text, part, kNumberBufferBytes - 1);
    }
  }
  SetLabelText(0, text);
}

// Clearing the label first gives AppendCut an empty start and leaves no old bytes behind the text.
// The text must therefore not be the label of the same segment, and segment is not checked here.
void CMeasureLineFigure::SetLabelText(int segment, const char* text) {
  auto& label = data_.labelText[segment];
  label.fill(0);
  AppendCut(label.data(), text, kMeasureLabelBytes - 1);
}

const char* CMeasureLineFigure::SymbolText() const {
  switch (data_.kind) {
    case kMeasureDiameter:
      return data_.symbols[kSymbolDiameter].text.data();
    case kMeasureRadius:
      return data_.symbols[kSymbolRadius].text.data();
    case kMeasureChamfer:
      return data_.symbols[kSymbolChamfering].text.data();
    case kMeasureAngle:
    case kMeasureGuidePost:
      return "";
    default:
      return data_.symbols[kSymbolLength].text.data();
  }
}

// The cases must match those of SymbolText, as the two are used in pairs. Mode 1 puts the symbol
// before the value and mode 2 after it.
int CMeasureLineFigure::SymbolMode() const {
  switch (data_.kind) {
    case kMeasureDiameter:
      return data_.symbols[kSymbolDiameter].mode;
    case kMeasureRadius:
      return data_.symbols[kSymbolRadius].mode;
    case kMeasureChamfer:
      return data_.symbols[kSymbolChamfering].mode;
    case kMeasureAngle:
    case kMeasureGuidePost:
      return 0;
    default:
      return data_.symbols[kSymbolLength].mode;
  }
}

// With asIs the value text is taken as finished. Otherwise it is a tolerance to be applied to
// labelText, and the exponent or angle mark is added again, since ParseDecimal drops whatever
// follows the number.
char* CMeasureLineFigure::BuildLabelText(const char* labelText, const char* valueText, char* buffer,
                                         bool asIs) {
  buffer[0] = 0;
  const int limit = kMeasureLabelBytes - 1;
  if (SymbolMode() == 1) AppendCut(buffer, SymbolText(), limit);
  const bool angle = data_.kind == kMeasureAngle;
  if (asIs) {
    AppendCut(buffer, valueText, limit);
  } else {
    char number[kNumberBufferBytes];
    AppendCut(buffer, ApplyToleranceText(labelText, valueText, number, data_.valid), limit);
    IFigureDocument::LabelUnit unit =
        Document() ? Document()->GetLabelUnit() : IFigureDocument::LabelUnit{};
    if (unit.mode == kUnitCustom && unit.exponent != 0 &&
        std::abs(unit.exponent) > kShownExponentLimit && !angle) {
      AppendExponent(buffer, unit.exponent);
    }
  }
  if (SymbolMode() == 2) AppendCut(buffer, SymbolText(), limit);
  if (angle && !asIs) {
    // Indexed by angleUnit itself, not by the lowered number that FormatAngle uses.
    static constexpr const char* kAngleSuffixes[] = {"",           kDegreeMark,  kDegreeMark,
                                                     kDegreeKanji, kDegreeKanji, kRadianSuffix};
    if (data_.angleUnit < std::size(kAngleSuffixes)) {
      AppendCut(buffer, kAngleSuffixes[data_.angleUnit], limit);
    }
  }
  if (data_.unit != 0 && !angle && data_.kind != kMeasureGuidePost) {
    AppendCut(buffer, data_.unitChar.data(), kLabelLimitBytes);
  }
  return buffer;
}

// One builder is made on first use and then shared, so its settings last from one call to the
// next.
CMeasureLabelBuilder& CMeasureLineFigure::TextStyle() {
  if (!textStyle_) textStyle_ = std::make_unique<CMeasureLabelBuilder>(Document());
  return *textStyle_;
}

// Leaves size, bold and italic in the shared style. Doubled width and height are applied to the
// results afterwards, and width may be null.
int32_t CMeasureLineFigure::MeasureText(int32_t size, const char* text, int32_t* width) {
  CMeasureLabelBuilder& style = TextStyle();
  PackedCharStyle& chars = style.CharStyle();
  const int32_t height = TenthPointToInternal(size);
  chars.charSize = static_cast<uint16_t>(height);
  chars.bold = data_.charBold;
  chars.italicCode = PackedCharStyle::ItalicCode(data_.charItalic);
  int32_t w = style.MeasureText(text);
  if (data_.charHDouble) w *= 2;
  if (width) *width = w;
  return data_.charVDouble ? 2 * height : height;
}

// Gives the size of the whole label with its tolerances, which PlaceAxis needs to keep the line
// clear of it. Unlike in MeasureText, width must not be null.
int32_t CMeasureLineFigure::MeasureLabel(int32_t* width, int segment) {
  char text[kMeasureLabelBytes];
  const char* label = data_.labelText[segment].data();
  // The limit layout shows the two limits in place of the value; an empty one takes up no room.
  if (data_.permissible == kLimitLayout) {
    char first[kMeasureLabelBytes], second[kMeasureLabelBytes];
    BuildLabelText(label, data_.tolerance1.data(), first, false);
    BuildLabelText(label, data_.tolerance2.data(), second, false);
    int32_t w1 = 0, w2 = 0, h1 = 0, h2 = 0;
    if (first[0]) h1 = MeasureText(data_.permissibleCharSize, first, &w1);
    if (second[0]) h2 = MeasureText(data_.permissibleCharSize, second, &w2);
    if (first[0] && second[0]) {
      *width = std::max(w1, w2);
      return data_.charLinesSpace + 2 * h2;
    }
    *width = first[0] ? w1 : w2;
    return first[0] ? h1 : h2;
  }
  BuildLabelText(label, label, text, true);
  int32_t w = 0;
  int32_t h = text[0] ? MeasureText(data_.charSize, text, &w) : 0;
  int32_t toleranceHeight = 0;
  // A tolerance on the same line adds to the width, and the taller of the two sets the height.
  if (data_.permissible == kSameLineLayout) {
    int32_t tw = 0;
    toleranceHeight = MeasureText(data_.permissibleCharSize, data_.tolerance1.data(), &tw);
    w += data_.charLinesSpace + tw;
  } else if (data_.permissible == kStackedLayout) {
    int32_t w1 = 0, w2 = 0;
    int32_t h1 = MeasureText(data_.permissibleCharSize, data_.tolerance1.data(), &w1);
    MeasureText(data_.permissibleCharSize, data_.tolerance2.data(), &w2);
    w += data_.charLinesSpace + std::max(w1, w2);
    // Two lines with a gap: height 100 and space 20 give 220.
    toleranceHeight = data_.charLinesSpace + 2 * h1;
  }
  *width = w;
  return std::max(h, toleranceHeight);
}

// Does not set the character size: it uses the one left by the last MeasureText call, so the same
// text must be measured just before. AddLabel takes a result of 0 as no record.
int CMeasureLineFigure::MakeLabelTextRecord(FDMPOINT position, const char* text, uint8_t* record) {
  CMeasureLabelBuilder& style = TextStyle();
  PackedCharStyle& chars = style.CharStyle();
  chars.bold = data_.charBold;
  chars.italicCode = PackedCharStyle::ItalicCode(data_.charItalic);
  chars.underline = data_.charUnderLine;
  chars.strikeThrough = data_.charStrikeThrough;
  chars.charBorder = data_.charBorder;
  chars.charColor = data_.charColor;
  chars.decoColor = data_.charDecoColor;
  chars.charSpacing = kLabelLayoutValueA;
  std::array<uint8_t, CMeasureLabelBuilder::kHeadBytes>& head = style.Head();
  shared::PutU16LE(head.data() + kTextFrameLineSpacingAt, kLabelLayoutValueB);
  // The frame takes whole degrees: 17280 becomes 270.
  shared::PutU16LE(head.data() + kTextFrameRotationAt,
                   static_cast<uint16_t>(data_.textAngle / kAngleUnitsPerDegree));
  return style.BuildLabelRecord(text, position.x, position.y, record, kLabelRecordCapacity);
}

// Adds a text frame for the value and for each tolerance present, in that order.
// SegmentOfLabelFrame counts on this number of frames per segment, so the two must change
// together.
void CMeasureLineFigure::AddLabel(FDMPOINT position, int segment) {
  const uint32_t savedAngle = data_.textAngle;
  const bool ownAngle =
      data_.kind == kMeasureSerialOblique || data_.kind == kMeasureParallelOblique;
  // Segments of these kinds may differ in direction. The angle is put into data_ because
  // MakeLabelTextRecord reads it there, and is restored at the end.
  if (ownAngle) data_.textAngle = data_.charDirection == 1 ? 0 : data_.segmentAngle[segment];
  const int angle = static_cast<int>(data_.textAngle % kFullArc);
  const int32_t cosA = FdmCos(angle), sinA = FdmSin(angle);
  // Moves a point along the text direction. Sine and cosine carry 14 fraction bits, so at angle 0
  // the cosine is 16384 and the distance comes through unchanged.
  auto along = [&](FDMPOINT p, int32_t d) {
    return FDMPOINT{p.x + static_cast<int32_t>((static_cast<int64_t>(d) * cosA) >> 14),
                    p.y + static_cast<int32_t>((static_cast<int64_t>(d) * sinA) >> 14)};
  };
  // Moves square to the text; at angle 0 a positive distance lowers y.
  auto across = [&](FDMPOINT p, int32_t d) {
    return FDMPOINT{p.x + static_cast<int32_t>((static_cast<int64_t>(d) * sinA) >> 14),
                    p.y - static_cast<int32_t>((static_cast<int64_t>(d) * cosA) >> 14)};
  };
  std::vector<uint8_t> record(kLabelRecordCapacity);
  const char* label = data_.labelText[segment].data();
  char value[kMeasureLabelBytes];
  BuildLabelText(label, label, value, true);
  int32_t valueWidth = 0, valueHeight = 0;
  if (data_.permissible != kLimitLayout && value[0]) {
    valueHeight = MeasureText(data_.charSize, value, &valueWidth);
    if (MakeLabelTextRecord(position, value, record.data())) {
      AddChild(record.data(), 0, 0, 1);
    }
  }
  if (data_.permissible != kAsOneLayout) {
    char first[kMeasureLabelBytes], second[kMeasureLabelBytes];
    if (data_.permissible == kLimitLayout) {
      BuildLabelText(label, data_.tolerance1.data(), first, false);
      BuildLabelText(label, data_.tolerance2.data(), second, false);
    } else {
      std::memcpy(first, data_.tolerance1.data(), kMeasureToleranceBytes);
      std::memcpy(second, data_.tolerance2.data(), kMeasureToleranceBytes);
      if (data_.permissible == kSameLineLayout) second[0] = 0;
    }
    const bool two = first[0] && second[0];
    for (int which = 0; which < 2; ++which) {
      const char* text = which == 0 ? first : second;
      if (!text[0]) continue;
      int32_t w = 0;
      int32_t h = MeasureText(data_.permissibleCharSize, text, &w);
      // For a tolerance beside the value this is the distance between their middles: widths 300
      // and 100 with space 20 give 220.
      int32_t shift = data_.permissible == kLimitLayout
                          ? (valueWidth - w) / 2
                          : (valueWidth + w) / 2 + data_.charLinesSpace;
      FDMPOINT p = along(position, shift);
      // Half of height plus space either way leaves the gap between the two lines: 100 and 20
      // shift them by 60 each, 120 apart.
      if (two) p = across(p, (which == 0 ? 1 : -1) * (h + data_.charLinesSpace) / 2);
      // Turns the distance between middles into one between frame corners. In the example 220 +
      // 100 is 320, the value's width plus the gap.
      p.x += (valueWidth - w) / 2;
      p.y += (valueHeight - h) / 2;
      if (MakeLabelTextRecord(p, text, record.data())) AddChild(record.data(), 0, 0, 1);
    }
  }
  data_.textAngle = savedAngle;
}

// Compares whole names, style included, in their multibyte form. A name that cannot be converted
// or is not in the table comes back unchanged.
std::u16string CMeasureLineFigure::SystemFontMap(const std::u16string& name) {
  // The extra zero byte keeps the text terminated even when the conversion fills the rest.
  char bytes[kFontNameBytes + 1] = {};
  if (MiscWideToMultiByte(reinterpret_cast<LPCWSTR>(name.c_str()), -1, bytes, kFontNameBytes) <=
      0) {
    return name;
  }
  for (const SystemFontRow& row : kSystemFonts) {
    char system[kFontNameBytes + 1] = {};
    MiscWideToMultiByte(reinterpret_cast<LPCWSTR>(row.system), -1, system, kFontNameBytes);
    if (std::strcmp(bytes, system) == 0) {
      std::u16string installed(row.installed);
      if (installed.size() > kFontNameUnits) installed.resize(kFontNameUnits);
      return installed;
    }
  }
  return name;
}

// Finds the segment by counting the frames that AddLabel made for each one. Returns -1 for a child
// before the first text frame or past the last label.
int CMeasureLineFigure::SegmentOfLabelFrame(int childIndex) {
  const int count = ChildCount();
  int first = -1;
  for (int i = 0; i < count; ++i) {
    if (shared::KindOfWord(shared::ReadU16LE(GetChild(static_cast<int16_t>(i)) + kKindWordAt)) ==
        shared::FigureKind::LargeTextFrame) {
      first = i;
      break;
    }
  }
  if (first < 0 || childIndex < first) return -1;
  // Value alone, value and one tolerance, value and two tolerances, two limits.
  static constexpr int kFramesOfLayout[] = {1, 2, 3, 2};
  const int frames = data_.permissible < 4 ? kFramesOfLayout[data_.permissible] : 1;
  const bool single = (data_.kind >= kMeasureDiameter && data_.kind <= kMeasureLeader) ||
                      data_.kind == kMeasureDistance;
  const int segments = single ? 1 : data_.pointCount - 1;
  // True when neither unit nor symbol would put text into an empty label; such a label has no
  // value frame, so the loop counts one less.
  const bool noComposed =
      data_.kind == kMeasureAngle || data_.kind == kMeasureGuidePost ||
      !((data_.unit && data_.unitChar[0]) || (SymbolMode() != 0 && SymbolText()[0]));
  int reach = first;
  for (int s = 0; s < segments; ++s) {
    int c = frames;
    if (data_.permissible != kLimitLayout && data_.labelText[s][0] == 0 && noComposed) --c;
    // The running end of each segment's frames. With the first frame at 4 and three per segment,
    // the ends are 7 and 10, so child 8 belongs to segment 1.
    reach += c;
    if (childIndex < reach) return s;
  }
  return -1;
}
