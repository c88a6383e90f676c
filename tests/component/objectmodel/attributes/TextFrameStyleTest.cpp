/*
 * Checks how a text frame style takes over a block of settings and which values it refuses. A test
 * fills a Values block, hands it to TakeDefaults and reads the result from m_values; a value in
 * range is kept, and one outside is replaced by the field's own fallback. Zero is not treated
 * alike everywhere: column spacing keeps 0 but turns 1000 into 250, while character size turns 0
 * into 105. The alphabet font can also be a marker that is resolved to the kanji font during the
 * takeover.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "objectmodel/attributes/TextFrameStyle.h"

namespace {

struct ReleaseTextFrameStyle {
  // The style is given back through its own release call, which the default delete of unique_ptr
  // would bypass.
  void operator()(CTextFrameStyle* style) const { style->ExternalRelease(); }
};
using TextFrameStylePtr = std::unique_ptr<CTextFrameStyle, ReleaseTextFrameStyle>;

TEST(TextFrameStyleTest, AZeroSettingGivesEachFieldsFallback) {
  TextFrameStylePtr style(CreateTextFrameStyleObject(nullptr));
  // TakeDefaults is not called in this test, so these values come from the creation alone.
  const CTextFrameStyle::Values& v = style->m_values;
  EXPECT_EQ(v.kumi, 0);
  EXPECT_EQ(v.element3, 7);
  EXPECT_EQ(v.columnCount, 1);
  EXPECT_EQ(v.columnSpacing, 0);
  EXPECT_EQ(v.element7, 100);
  EXPECT_EQ(v.charSpacing, 0);
  EXPECT_EQ(v.lineSpacing, 0);
  EXPECT_EQ(v.charSize, 105);
  // A font setting is one string: the face name, a comma and the style name.
  EXPECT_EQ(v.kanjiFont, u"ＭＳ 明朝,標準");
  EXPECT_EQ(v.alphabetFont, u"Times New Roman,標準");
}

// One checked setting: the value given, and what the style keeps.
struct TextFrameCheck {
  const char* field;
  // The setters narrow the number to the field's type before the style sees it, so a given value
  // must fit that type: 360 fits int16_t and 17 fits uint8_t.
  std::function<void(CTextFrameStyle::Values&, int32_t)> put;
  std::function<int32_t(const CTextFrameStyle::Values&)> get;
  int32_t given;
  int32_t kept;
};

TEST(TextFrameStyleTest, SettingsOutsideTheirRangesGiveTheFallbacks) {
  using V = CTextFrameStyle::Values;
  // Fallbacks are fixed values, not the nearest limit: character spacing gives 10 for both -51 and
  // 201. Neighbouring rows mark the edges, such as 16 columns kept and 17 turned into 1.
  const TextFrameCheck checks[] = {
      {"kumi", [](V& v, int32_t x) { v.kumi = static_cast<uint8_t>(x); },
       [](const V& v) { return v.kumi; }, 7, 0},
      {"kumi", [](V& v, int32_t x) { v.kumi = static_cast<uint8_t>(x); },
       [](const V& v) { return v.kumi; }, 6, 6},
      {"element1", [](V& v, int32_t x) { v.element1 = x; }, [](const V& v) { return v.element1; },
       -3, 1},
      {"rotation", [](V& v, int32_t x) { v.rotation = static_cast<int16_t>(x); },
       [](const V& v) { return v.rotation; }, 360, 0},
      {"rotation", [](V& v, int32_t x) { v.rotation = static_cast<int16_t>(x); },
       [](const V& v) { return v.rotation; }, 359, 359},
      {"element3", [](V& v, int32_t x) { v.element3 = static_cast<uint8_t>(x); },
       [](const V& v) { return v.element3; }, 2, 2},
      {"columns", [](V& v, int32_t x) { v.columnCount = static_cast<uint8_t>(x); },
       [](const V& v) { return v.columnCount; }, 17, 1},
      {"columns", [](V& v, int32_t x) { v.columnCount = static_cast<uint8_t>(x); },
       [](const V& v) { return v.columnCount; }, 16, 16},
      {"column spacing", [](V& v, int32_t x) { v.columnSpacing = static_cast<int16_t>(x); },
       [](const V& v) { return v.columnSpacing; }, 1000, 250},
      {"column spacing", [](V& v, int32_t x) { v.columnSpacing = static_cast<int16_t>(x); },
       [](const V& v) { return v.columnSpacing; }, -1, 250},
      {"element6", [](V& v, int32_t x) { v.element6 = static_cast<uint8_t>(x); },
       [](const V& v) { return v.element6; }, 8, 0},
      {"element6", [](V& v, int32_t x) { v.element6 = static_cast<uint8_t>(x); },
       [](const V& v) { return v.element6; }, 7, 7},
      {"element7", [](V& v, int32_t x) { v.element7 = static_cast<int16_t>(x); },
       [](const V& v) { return v.element7; }, 9, 100},
      {"element7", [](V& v, int32_t x) { v.element7 = static_cast<int16_t>(x); },
       [](const V& v) { return v.element7; }, 150, 150},
      {"char spacing", [](V& v, int32_t x) { v.charSpacing = static_cast<int16_t>(x); },
       [](const V& v) { return v.charSpacing; }, -51, 10},
      {"char spacing", [](V& v, int32_t x) { v.charSpacing = static_cast<int16_t>(x); },
       [](const V& v) { return v.charSpacing; }, 201, 10},
      {"line spacing", [](V& v, int32_t x) { v.lineSpacing = x; },
       [](const V& v) { return v.lineSpacing; }, -3001, 80},
      {"line spacing", [](V& v, int32_t x) { v.lineSpacing = x; },
       [](const V& v) { return v.lineSpacing; }, -3000, -3000},
      {"char size", [](V& v, int32_t x) { v.charSize = x; }, [](const V& v) { return v.charSize; },
       5, 105},
      {"char size", [](V& v, int32_t x) { v.charSize = x; }, [](const V& v) { return v.charSize; },
       2501, 105},
      {"char size", [](V& v, int32_t x) { v.charSize = x; }, [](const V& v) { return v.charSize; },
       10, 10},
  };
  TextFrameStylePtr style(CreateTextFrameStyleObject(nullptr));
  for (const TextFrameCheck& check : checks) {
    // Fresh settings keep one row's value out of the next. The style itself is shared, so every
    // takeover must overwrite what the row before left.
    CTextFrameStyle::Values settings;
    check.put(settings, check.given);
    style->TakeDefaults(settings);
    EXPECT_EQ(check.get(style->m_values), check.kept) << check.field << " " << check.given;
  }
}

TEST(TextFrameStyleTest, AlphabetFontSettingForTheKanjiFontTakesIt) {
  TextFrameStylePtr style(CreateTextFrameStyleObject(nullptr));
  CTextFrameStyle::Values settings;
  // No kanji font is set yet, so the marker resolves to the kanji fallback. This needs the kanji
  // font to be settled before the alphabet font.
  settings.alphabetFont = CTextFrameStyle::kSameAsKanjiFont;
  style->TakeDefaults(settings);
  EXPECT_EQ(style->m_values.alphabetFont, u"ＭＳ 明朝,標準");
  // The resolved name went into the style only. The settings still hold the marker, so the next
  // takeover follows the new kanji font.
  settings.kanjiFont = u"IPAMincho,標準";
  style->TakeDefaults(settings);
  EXPECT_EQ(style->m_values.alphabetFont, u"IPAMincho,標準");
  settings.alphabetFont = u"DejaVu Sans,Bold";
  style->TakeDefaults(settings);
  EXPECT_EQ(style->m_values.alphabetFont, u"DejaVu Sans,Bold");
}

}  // namespace
