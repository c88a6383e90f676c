/*
 * Turns raw text-frame settings into ones that keep each checked field's range, and creates the
 * object that holds them. Construction sends an all-zero set through the same check, so a new
 * style starts with a fallback wherever zero is out of range. The document is attached only after
 * construction, so the check works without it.
 */
#include "TextFrameStyle.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CTextFrameStyle, CCmdTarget)

using TextFrameStyleTables = shared::DeziObjectClass<IID_ITextFrameStyle>;

BEGIN_INTERFACE_MAP(CTextFrameStyle, CCmdTarget)
INTERFACE_PART(CTextFrameStyle, IID_IScriptObject, Script)
END_INTERFACE_MAP()

namespace text_frame_checks {

// A setting inside [low, high], else the field's fallback.
template <typename T>
T TextFrameSettingInRange(T value, int32_t low, int32_t high, T fallback) {
  // Both bounds are inclusive. The narrower types widen to int32_t for the comparison, so a
  // negative bound such as -50 works with a 16-bit value.
  return value >= low && value <= high ? value : fallback;
}

// The ranges of the checked settings and the values outside them give.
constexpr int32_t kMaxKumi = 6;
constexpr int32_t kMaxRotation = 359;
constexpr uint8_t kElement3WhenZero = 7;
constexpr int32_t kMaxColumns = 16;
constexpr uint8_t kFallbackColumns = 1;
constexpr int32_t kMaxColumnSpacing = 999;
constexpr int16_t kFallbackColumnSpacing = 250;
constexpr int32_t kMaxElement6 = 7;
constexpr int32_t kMinElement7 = 10;
constexpr int32_t kMaxElement7 = 150;
constexpr int16_t kFallbackElement7 = 100;
constexpr int32_t kMinCharSpacing = -50;
constexpr int32_t kMaxCharSpacing = 200;
constexpr int16_t kFallbackCharSpacing = 10;
constexpr int32_t kLineSpacingLimit = 3000;
constexpr int32_t kFallbackLineSpacing = 80;
constexpr int32_t kMinCharSize = 10;
constexpr int32_t kMaxCharSize = 2500;
constexpr int32_t kFallbackCharSize = 105;

}  // namespace text_frame_checks

CTextFrameStyle::CTextFrameStyle() : m_xScript(this, &TextFrameStyleTables::descriptor) {
  // From all zeros the column count becomes 1, element 7 becomes 100 and the character size 105,
  // which is 10.5 points; the column, character and line spacings stay 0, because zero lies inside
  // their ranges.
  TakeDefaults(Values{});
}
CTextFrameStyle::~CTextFrameStyle() = default;

void CTextFrameStyle::TakeDefaults(const Values& settings) {
  using namespace text_frame_checks;
  Values& v = m_values;
  // The whole copy carries over the fields that have no rule below, such as element 9 and elements
  // 11 to 16.
  v = settings;
  v.kumi = TextFrameSettingInRange<uint8_t>(settings.kumi, 0, kMaxKumi, 0);
  v.element1 = settings.element1 != 0 ? 1 : 0;
  v.rotation = TextFrameSettingInRange<int16_t>(settings.rotation, 0, kMaxRotation, 0);
  if (settings.element3 == 0) v.element3 = kElement3WhenZero;
  v.columnCount =
      TextFrameSettingInRange<uint8_t>(settings.columnCount, 1, kMaxColumns, kFallbackColumns);
  v.columnSpacing = TextFrameSettingInRange<int16_t>(settings.columnSpacing, 0, kMaxColumnSpacing,
                                                     kFallbackColumnSpacing);
  // The fallback lies outside the accepted range of 1 to 7, so 0 stays 0 and 8 also becomes 0.
  v.element6 = TextFrameSettingInRange<uint8_t>(settings.element6, 1, kMaxElement6, 0);
  v.element7 = TextFrameSettingInRange<int16_t>(settings.element7, kMinElement7, kMaxElement7,
                                                kFallbackElement7);
  v.charSpacing = TextFrameSettingInRange<int16_t>(settings.charSpacing, kMinCharSpacing,
                                                   kMaxCharSpacing, kFallbackCharSpacing);
  v.lineSpacing = TextFrameSettingInRange<int32_t>(settings.lineSpacing, -kLineSpacingLimit,
                                                   kLineSpacingLimit, kFallbackLineSpacing);
  v.charSize = TextFrameSettingInRange<int32_t>(settings.charSize, kMinCharSize, kMaxCharSize,
                                                kFallbackCharSize);
  // The Kanji font is settled first because the alphabet font may copy it: an empty Kanji font
  // together with the same-as-Kanji setting gives the default Kanji font for both.
  if (v.kanjiFont.empty()) v.kanjiFont = kDefaultKanjiFont;
  if (v.alphabetFont == kSameAsKanjiFont) {
    v.alphabetFont = v.kanjiFont;
  } else if (v.alphabetFont.empty()) {
    v.alphabetFont = kDefaultAlphabetFont;
  }
}

CTextFrameStyle* CreateTextFrameStyleObject(CDravDoc* document) {
  CTextFrameStyle* object = shared::CreateBoundObject<CTextFrameStyle>();
  object->m_pDocument = document;
  return object;
}
