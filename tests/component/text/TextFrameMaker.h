// Full-form text frames appended to a page of a document through the
// editor's own write: a rectangle of 8000 x 6000 units at (-16000,
// -16000), a writing direction, rotation, fit mode and character size, and
// a Japanese and a Latin font unless fonts is false.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"

namespace textmaker {

inline constexpr int kSizeTenths = 120;
inline constexpr int32_t kFrameLeft = -16000;
inline constexpr int32_t kFrameTop = -16000;
inline constexpr int32_t kFrameWidth = 8000;
inline constexpr int32_t kFrameHeight = 6000;

inline std::array<uint8_t, kTexFontDescriptionBytes> Face(const char16_t* text) {
  std::array<uint8_t, kTexFontDescriptionBytes> d{};
  EXPECT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text), d.data()), 1);
  return d;
}

inline int Size(int tenths) { return TenthPointToInternal(tenths); }

struct FrameRecipe {
  std::u16string text;
  int rotation = 0;
  int fitMode = 0;
  int direction = 1;
  int sizeTenths = kSizeTenths;
  bool fonts = true;
  int32_t left = kFrameLeft;
  int32_t top = kFrameTop;
  uint32_t colour = 0;  // of every character
  // Where given, the colour of the unit at the same place instead.
  std::vector<uint32_t> colours;
  // Where given and not -1, the font id (0 Japanese, 1 Latin) of the unit
  // at the same place instead of its class's.
  std::vector<int> fontIds;
  uint16_t sizeWord = 0;  // when not 0, the record's size word as stored
};

// The frame appended as the last figure of page; its figure number.
inline int AddFrame(CDravDoc* doc, int page, const FrameRecipe& recipe) {
  CTextFrameEditor maker(doc);
  uint8_t* r = maker.WorkRecord();
  r[0] = 1;
  shared::PutU16LE(r + 2, 0x6016);
  const int32_t rect[4] = {recipe.left, recipe.top, recipe.left + kFrameWidth,
                           recipe.top + kFrameHeight};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r + 8 + 4 * i, rect[i]);
  shared::PutU16LE(r + 36, static_cast<uint16_t>(recipe.direction));
  shared::PutI16LE(r + 38, static_cast<int16_t>(recipe.rotation));
  shared::PutI16LE(r + 42, -2);
  shared::PutI16LE(r + 46, -3);
  shared::PutU16LE(
      r + 52, recipe.sizeWord ? recipe.sizeWord : static_cast<uint16_t>(Size(recipe.sizeTenths)));
  shared::PutU16LE(r + 54, 1);
  shared::PutU16LE(r + 62, static_cast<uint16_t>(recipe.fitMode));
  if (recipe.fonts) {
    int id = -1;
    auto japanese = Face(u"ＭＳ 明朝,標準");
    auto latin = Face(u"DejaVu Serif,標準");
    EXPECT_EQ(maker.AddFont(japanese.data(), &id), 1);
    EXPECT_EQ(maker.AddFont(latin.data(), &id), 1);
    shared::PutI16LE(r + 40, 0);
    shared::PutI16LE(r + 44, 1);
  }
  std::array<uint8_t, textstore::kAttributeBytes> a{};
  shared::PutU16LE(a.data() + textstore::kAttrSizeAt,
                   static_cast<uint16_t>(Size(recipe.sizeTenths)));
  shared::PutU32LE(a.data() + textstore::kAttrColourAt, recipe.colour);
  uint8_t font[4] = {};
  maker.SetCurrentAttributes(a.data(), font);
  maker.ResetText();
  if (!recipe.text.empty()) {
    std::vector<uint8_t> attrs;
    std::vector<uint8_t> fonts;
    for (size_t i = 0; i < recipe.text.size(); ++i) {
      const char16_t c = recipe.text[i];
      if (i < recipe.colours.size()) {
        shared::PutU32LE(a.data() + textstore::kAttrColourAt, recipe.colours[i]);
      }
      attrs.insert(attrs.end(), a.begin(), a.end());
      uint8_t f[4] = {};
      int id = recipe.fonts ? maker.DefaultFontForClass(c) : 0;
      if (i < recipe.fontIds.size() && recipe.fontIds[i] >= 0) id = recipe.fontIds[i];
      shared::PutI16LE(f, static_cast<int16_t>(id));
      fonts.insert(fonts.end(), f, f + 4);
    }
    EXPECT_EQ(maker.InsertRange(1, static_cast<int>(recipe.text.size()), recipe.text.data(),
                                attrs.data(), fonts.data()),
              static_cast<int>(recipe.text.size()));
  }
  maker.SetPageSlot(page);
  const int index = doc->GetFigureCount(page);
  EXPECT_EQ(maker.StoreFrameText(index), 0);
  return index;
}

// The open frame's units between its opening and closing paragraph ends.
inline std::u16string TextOf(CTextFrameEditor* editor) {
  std::u16string units(static_cast<size_t>(editor->CharCount() - 1), u'\0');
  editor->ReadChars(1, static_cast<int>(units.size()), units.data());
  return units;
}

}  // namespace textmaker
