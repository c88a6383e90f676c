// The label of a measure line: a simple text frame record (kind 22) held
// as a child of the measure line's composite, which carries its text, its
// Japanese and Latin fonts and its character attributes inside itself.
// CMeasureLabelBuilder keeps a record head, a character style and the two
// font entries, fills them from the document's styles, measures texts as
// the label lays them out and writes finished label records; it also reads
// the fonts back out of a label record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "figures/PackedCharStyle.h"
#include "bwtex/TexFont.h"
#include "win/Windows.h"

class IFigureDocument;

class CMeasureLabelBuilder {
 public:
  static constexpr int kHeadBytes = 72;
  static constexpr int kFontEntryBytes = 2 + kTexFontDescriptionBytes;
  static constexpr int kFrameNameBytes = 64;
  // Label texts: at most 64 units of text (64 bytes of multibyte text).
  static constexpr int kMaxTextUnits = 64;
  // The smallest buffer a label record is written into.
  static constexpr int kMinRecordBytes = 482;

  using FontEntry = std::array<uint8_t, kFontEntryBytes>;

  explicit CMeasureLabelBuilder(IFigureDocument* document);

  // Zeroes the head, the selector, the frame name and both font entries,
  // then takes the style defaults.
  void Reset();
  // The defaults of the document's measure-line setup, text-frame style and
  // change character style; nothing without the document or one of them.
  void LoadStyleDefaults();

  // Font entry 1 (number 0) from a font's "face,style" text; null takes
  // the measure-line setup's Kanji font. A text that does not
  // resolve gives the default text attributes. 0 without a document, or
  // for null without a measure-line setup.
  int SetJapaneseFont(LPCWSTR fontText);
  // Font entry 2 (number 1) likewise, from the setup's alphabet font.
  int SetLatinFont(LPCWSTR fontText);

  // Writes the label record of text at (x, y) into buffer; 1 when written,
  // 0 when the buffer is too small or the text does not convert.
  int BuildLabelRecord(LPCSTR text, int32_t x, int32_t y, uint8_t* buffer, int bufferBytes);

  // Widths in document units as the label lays the text out; 0 when the
  // text does not convert.
  int16_t MeasureText(LPCSTR text) const;
  int16_t TextWidth(LPCWSTR text) const;
  int16_t CharWidth(WCHAR code, const PackedCharStyle& style, int16_t selector) const;

  // The "face,style" text of font entry 0 or 1 of a label record of
  // recordBytes bytes; null when the record is no label or its font table
  // does not lie within it.
  static std::unique_ptr<char16_t[]> GetLabelFontSpec(const uint8_t* record, size_t recordBytes,
                                                      int entry);
  // The font code of entry 0 or 1 of a label record, or, with no record,
  // of the measure-line setup's Kanji (0) or alphabet font; nonzero when
  // out was set.
  int GetLabelFontCode(const uint8_t* record, size_t recordBytes, uint16_t* out, int entry) const;

  // What the measure line writes before building: the record head (frame,
  // transparency, composition bits, rotation, line spacing) and the
  // character style.
  std::array<uint8_t, kHeadBytes>& Head() { return head_; }
  PackedCharStyle& CharStyle() { return charStyle_; }
  const FontEntry& FontEntry1() const { return font1_; }
  const FontEntry& FontEntry2() const { return font2_; }
  std::array<uint8_t, kFrameNameBytes>& FrameName() { return frameName_; }

  // The line height of the character style.
  int32_t LineHeight() const;

 private:
  int SetFont(LPCWSTR fontText, bool japanese);
  const FontEntry& FontOfSelector(int16_t selector) const;

  IFigureDocument* document_;
  std::array<uint8_t, kHeadBytes> head_{};
  PackedCharStyle charStyle_{};
  int16_t selector_ = 0;
  FontEntry font1_{};
  FontEntry font2_{};
  std::array<uint8_t, kFrameNameBytes> frameName_{};
};
