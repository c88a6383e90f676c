// An editor holding a frame's text without a document: a working record
// with a character size, a rectangle and the two default fonts, and the
// text put in through the storage's insertion.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"

namespace textengine {

inline constexpr int kSize = 100;
// In an empty table fonts get ascending ids from 0, so these two values hold as long as
// AddDefaultFonts adds the Japanese face first; it asserts both.
inline constexpr int kJapaneseId = 0;
inline constexpr int kLatinId = 1;

// A description of a face ("face,style").
inline std::array<uint8_t, kTexFontDescriptionBytes> Face(const char16_t* text) {
  std::array<uint8_t, kTexFontDescriptionBytes> d{};
  EXPECT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text), d.data()), 1) << "face";
  return d;
}

// Every field but the size stays zero, and the size is cut to 16 bits.
inline std::array<uint8_t, textstore::kAttributeBytes> Attributes(int size) {
  std::array<uint8_t, textstore::kAttributeBytes> a{};
  shared::PutU16LE(a.data() + textstore::kAttrSizeAt, static_cast<uint16_t>(size));
  return a;
}

}  // namespace textengine

class TextEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counted before the editor exists, so that TearDown, which destroys the editor first, can
    // expect exactly this number again; a block the editor keeps shows as a failure.
    blocksBefore_ = MiscBlockCount();
    editor = MakeEditor();
    uint8_t* r = editor->WorkRecord();
    shared::PutU16LE(r + 2, 0x6016);  // kind 22
    SetRect(0, 0, 1000, 10000);
    shared::PutU16LE(r + 52, textengine::kSize);
    shared::PutU16LE(r + 54, 1);
    shared::PutU16LE(r + 36, 1);  // horizontal writing
    // The ids -2 and -3 stand for the frame's Japanese and Latin fonts at +40 and +44, so these
    // two slots follow whatever AddDefaultFonts puts there.
    shared::PutI16LE(r + 42, -2);
    shared::PutI16LE(r + 46, -3);
    AddDefaultFonts();
    SetText(u"");
  }
  // The frame's Japanese font (id 0) and Latin font (id 1) into an empty
  // font table.
  void AddDefaultFonts() {
    uint8_t* r = editor->WorkRecord();
    int id = -1;
    auto japanese = textengine::Face(u"ＭＳ 明朝,標準");
    auto latin = textengine::Face(u"DejaVu Serif,標準");
    ASSERT_EQ(editor->AddFont(japanese.data(), &id), 1);
    ASSERT_EQ(id, textengine::kJapaneseId);
    ASSERT_EQ(editor->AddFont(latin.data(), &id), 1);
    ASSERT_EQ(id, textengine::kLatinId);
    shared::PutI16LE(r + 40, textengine::kJapaneseId);
    shared::PutI16LE(r + 44, textengine::kLatinId);
  }
  void TearDown() override {
    editor.reset();
    EXPECT_EQ(MiscBlockCount(), blocksBefore_);
  }

  // Called from SetUp and not from a constructor, so a derived fixture's override is the one that
  // runs.
  virtual std::unique_ptr<CTextFrameEditor> MakeEditor() {
    return std::make_unique<CTextFrameEditor>(nullptr);
  }
  void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    uint8_t* r = editor->WorkRecord() + 8;
    shared::PutI32LE(r, left);
    shared::PutI32LE(r + 4, top);
    shared::PutI32LE(r + 8, right);
    shared::PutI32LE(r + 12, bottom);
  }
  // i runs from 0 for left to 3 for bottom, in SetRect's order: 3 reads the four bytes at 8 + 12 =
  // 20.
  int32_t RectField(int i) const { return shared::ReadI32LE(editor->WorkRecord() + 8 + 4 * i); }

  // Replaces the text: every unit with attributes of size kSize and the
  // default font of its class.
  void SetText(std::u16string_view text, int size = textengine::kSize) {
    auto a = textengine::Attributes(size);
    uint8_t font[4] = {};
    editor->SetCurrentAttributes(a.data(), font);
    editor->ResetText();
    // ResetText leaves the closing paragraph end, which CharCount counts: an empty text has a
    // count of 1, "ab" one of 3.
    if (text.empty()) return;
    std::vector<uint8_t> attrs;
    std::vector<uint8_t> fonts;
    for (char16_t c : text) {
      attrs.insert(attrs.end(), a.begin(), a.end());
      uint8_t f[4] = {};
      shared::PutI16LE(f, static_cast<int16_t>(editor->DefaultFontForClass(c)));
      fonts.insert(fonts.end(), f, f + 4);
    }
    // Position 0 holds a paragraph end in front of the text, so the characters start at 1.
    ASSERT_EQ(editor->InsertRange(1, static_cast<int>(text.size()), text.data(), attrs.data(),
                                  fonts.data()),
              static_cast<int>(text.size()));
  }

  // Reads the text together with the unit at position 0 and the one behind the closing end: for
  // one character CharCount is 2 and four units come back, "\r", the character and "\r\r".
  std::u16string Units() {
    std::u16string units(static_cast<size_t>(editor->CharCount() + 2), u'\0');
    editor->ReadChars(0, static_cast<int>(units.size()), units.data());
    return units;
  }
  std::vector<uint8_t> AttributeOf(int pos) {
    std::vector<uint8_t> a(textstore::kAttributeBytes);
    editor->ReadRange(pos, 1, nullptr, a.data(), nullptr);
    return a;
  }
  int FontOf(int pos) {
    uint8_t f[4];
    editor->ReadRange(pos, 1, nullptr, nullptr, f);
    return shared::ReadI16LE(f);
  }

  std::unique_ptr<CTextFrameEditor> editor;

 private:
  uint32_t blocksBefore_ = 0;
};
