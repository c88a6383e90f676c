/*
 * Builds the text-frame record of a measurement label and computes the size of its text. The
 * document's settings are loaded into a head, a character style and two font entries, which
 * measuring and building then share, so a label's box agrees with what MeasureText answers.
 * BuildLabelRecord lays the text and fonts behind the head, then completes the head and copies it
 * in last. The font queries work the other way, finding the entries by counting back from a
 * record's end.
 */
#include "figures/MeasureLabelBuilder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "objectmodel/attributes/CharStyle.h"
#include "figures/FigureDocument.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shell/services/UnitConversions.h"
#include "bwmisc32/MiscString.h"
#include "bwtex/TexAttributes.h"
#include "shared/ByteOrder.h"

namespace {

using figures::kKindWordAt;
using figures::kTextFrameCharCountAt;
using figures::kTextFrameNameFlagsAt;
using figures::kTextFramePlaceAt;
using figures::kTextFrameRectAt;
using figures::kTextFrameSimpleAt;

constexpr uint8_t kInsideComposite = 255;
constexpr uint16_t kKindWordKeptBits = 0x03E0;
constexpr uint16_t kLabelKindWord = 0x6016;
constexpr int kTextDataAtField = 30;
// The text area begins with a paragraph mark at 72, so the label's first character stands at 74.
constexpr uint16_t kTextDataAt = 72;
constexpr int kTextAt = 74;
constexpr uint16_t kParagraphMark = 13;
constexpr uint32_t kTextInRecord = 0xFFFFFFFF;
constexpr uint16_t kSimpleFrameBit = 0x8000;
constexpr uint16_t kCharCountMask = 0x7FFF;
constexpr int kCharStyleAt = 50;
constexpr int kRecordLengthAt = 4;
// The record's length without the text: head, text marks and two fonts.
constexpr uint32_t kLengthWithoutText = 418;
// The 418 bytes above are 72 of head, three 2-byte paragraph marks and 340 of fonts. A label of 3
// characters is thus 424 bytes long, with its fonts from byte 84.
constexpr uint32_t kFontTableBytes = 2 * CMeasureLabelBuilder::kFontEntryBytes;

// The u16 at 36: composition direction, layout bits, frame name present.
constexpr uint16_t kKumiMask = 0x0007;
constexpr uint16_t kLayoutBitsSet = 0x1100;    // bits 8 and 12
constexpr uint16_t kLayoutBitsClear = 0x2200;  // bits 9 and 13
constexpr uint16_t kAlignmentBits = 0x0C00;    // bits 10-11
constexpr uint16_t kFrameNamePresent = 0x8000;
constexpr int kFirstRecordKumi = 2;
constexpr int kLastRecordKumi = 6;

constexpr int kRotationAt = 38;
constexpr int kLineSpacingAt = 48;
constexpr int kJapaneseFontFields[] = {figures::kTextFrameKanjiFontAt,
                                       figures::kTextFrameKanaFontAt};
constexpr int kLatinFontFields[] = {figures::kTextFrameAlphabetFontAt,
                                    figures::kTextFrameNumericFontAt};
constexpr int16_t kJapaneseFontNumber = 0;
constexpr int16_t kLatinFontNumber = 1;

constexpr int kLabelCharSpacingPercent = 20;
constexpr int kOpenFaceExtraPercent = 12;
constexpr int kDecoratedHeightFactor = 3;
constexpr int kLineGapDivisor = 20;
constexpr int kPercent = 100;
constexpr int kAdvanceShift = 10;  // advances are in 1/1024 of the size
// A font's "face,style" text handed out: two names of 32 units, the
// separator and the terminator.
constexpr int kFontTextUnits = 66;

// The label's text as UTF-16 into out (kMaxTextUnits + 1 units, zeroed
// first): whole characters of at most kMaxTextUnits bytes of the source,
// so that the count comes from what was converted. 0 or less when the text
// does not convert.
int ConvertLabelText(LPCSTR text, WCHAR* out) {
  std::fill(out, out + CMeasureLabelBuilder::kMaxTextUnits + 1, WCHAR{0});
  if (!text) return 0;
  int bytes = 0;
  while (text[bytes]) {
    // A lead byte directly before the terminator counts as a single byte, so the scan cannot step
    // over the end of the string.
    int length = (MiscIsLeadByte(static_cast<BYTE>(text[bytes])) && text[bytes + 1]) ? 2 : 1;
    // Stopping before a character that would not fit whole keeps a two-byte character from being
    // cut in half at the limit.
    if (bytes + length > CMeasureLabelBuilder::kMaxTextUnits) break;
    bytes += length;
  }
  if (bytes == 0) return 0;
  // The capacity passed leaves out the last unit of the buffer, which stays zero from the fill and
  // ends the text for TextWidth.
  return MiscMultiByteToWide(text, bytes, out, CMeasureLabelBuilder::kMaxTextUnits);
}

// The description of font entry e (0 or 1) of a label record, when the
// record is a label whose font table lies within its recordBytes.
const uint8_t* LabelFontDescription(const uint8_t* record, size_t recordBytes, int entry) {
  if (!record || recordBytes < static_cast<size_t>(CMeasureLabelBuilder::kHeadBytes)) {
    return nullptr;
  }
  if (entry != 0 && entry != 1) return nullptr;
  if (shared::ReadU32LE(record + kTextFramePlaceAt) != kTextInRecord) return nullptr;
  uint32_t length = shared::ReadU32LE(record + kRecordLengthAt);
  // A frame name lies behind the fonts and is counted in the record's length, so it is taken off
  // before counting back to the font table. The test first keeps the unsigned subtraction from
  // wrapping.
  if (shared::ReadU16LE(record + kTextFrameNameFlagsAt) & kFrameNamePresent) {
    if (length < CMeasureLabelBuilder::kFrameNameBytes) return nullptr;
    length -= CMeasureLabelBuilder::kFrameNameBytes;
  }
  if (length < kFontTableBytes || length > recordBytes) return nullptr;
  // The extra 2 steps over the font number that opens each entry, to the description itself.
  return record + length - kFontTableBytes + CMeasureLabelBuilder::kFontEntryBytes * entry + 2;
}

// A font's text resolved as the label's fonts are: the default text
// attributes when it does not resolve.
void ResolveFont(LPCWSTR fontText, uint8_t* description) {
  if (!TexAnalyzeText(0, fontText, description)) GetDefaultTextAttributes(description);
}

}  // namespace

CMeasureLabelBuilder::CMeasureLabelBuilder(IFigureDocument* document) : document_(document) {
  Reset();
}

// Everything is zeroed before the defaults are loaded, because LoadStyleDefaults merges its bits
// into the head and returns early when the document or one of its settings is absent. In that case
// the label state stays all zero.
void CMeasureLabelBuilder::Reset() {
  head_.fill(0);
  charStyle_ = PackedCharStyle{};
  selector_ = 0;
  frameName_.fill(0);
  font1_.fill(0);
  font2_.fill(0);
  LoadStyleDefaults();
}

void CMeasureLabelBuilder::LoadStyleDefaults() {
  if (!document_) return;
  CMLineSetup* setup = document_->GetMLineSetup();
  CTextFrameStyle* frameStyle = document_->GetTextFrameStyle();
  CCharStyle* chars = document_->GetChangeCharStyle();
  if (!setup || !frameStyle || !chars) return;

  PackedCharStyle& s = charStyle_;
  s.TakeAttributes(*chars);
  // Size and spacing are set after TakeAttributes so that they replace whatever it took over: the
  // size is converted to internal units and the spacing is fixed at 20 percent for labels.
  s.charSize = static_cast<uint16_t>(TenthPointToInternal(chars->m_charSize));
  s.charSpacing = static_cast<uint16_t>(PercentToFixed1024(kLabelCharSpacingPercent));

  int kumi = frameStyle->GetKumiForRecord();
  // A composition direction outside 2 to 6 falls back to 2, so the three direction bits are not
  // zero once the defaults are loaded. BuildLabelRecord depends on this when it orients the box.
  if (kumi < kFirstRecordKumi || kumi > kLastRecordKumi) kumi = kFirstRecordKumi;
  uint16_t bits = shared::ReadU16LE(head_.data() + kTextFrameNameFlagsAt);
  // The old direction and alignment are cleared before the new ones are merged in, or bits of both
  // would mix. From an empty head and direction 2 this gives 0x1102, to which the alignment is
  // then added.
  bits = static_cast<uint16_t>(
      ((bits & ~kKumiMask & ~kLayoutBitsClear & ~kAlignmentBits) | kLayoutBitsSet) | kumi);
  bits = static_cast<uint16_t>(
      bits | (frameStyle->GetAlignmentForRecord() << CTextFrameStyle::kAlignmentShift));
  shared::PutU16LE(head_.data() + kTextFrameNameFlagsAt, bits);
  shared::PutU16LE(head_.data() + kRotationAt,
                   static_cast<uint16_t>(frameStyle->m_values.rotation));
  shared::PutU16LE(head_.data() + kLineSpacingAt,
                   static_cast<uint16_t>(frameStyle->m_values.lineSpacing));

  // A null text makes SetFont take the font named in the document's line setup.
  SetFont(nullptr, true);
  SetFont(nullptr, false);
}

int CMeasureLabelBuilder::SetJapaneseFont(LPCWSTR fontText) { return SetFont(fontText, true); }

int CMeasureLabelBuilder::SetLatinFont(LPCWSTR fontText) { return SetFont(fontText, false); }

// Fills one font entry and points the two head fields of that script at it by number. It answers 0
// and changes nothing when there is no document, or when a null text needs a line setup that is
// absent. A text that does not resolve still succeeds, with the default text attributes.
int CMeasureLabelBuilder::SetFont(LPCWSTR fontText, bool japanese) {
  if (!document_) return 0;
  if (!fontText) {
    CMLineSetup* setup = document_->GetMLineSetup();
    if (!setup) return 0;
    fontText = japanese ? setup->m_kanjiFont.Text() : setup->m_alphabetFont.Text();
  }
  FontEntry& entry = japanese ? font1_ : font2_;
  int16_t number = japanese ? kJapaneseFontNumber : kLatinFontNumber;
  entry.fill(0);
  shared::PutI16LE(entry.data(), number);
  ResolveFont(fontText, entry.data() + 2);
  // The same number goes into the entry and the head fields, since the fields refer to a font by
  // that number: 0 for kanji and kana, 1 for alphabet and numerals.
  for (int field : japanese ? kJapaneseFontFields : kLatinFontFields) {
    shared::PutI16LE(head_.data() + field, number);
  }
  return 1;
}

// Matches a selector by font number or by one of the two "same as" values. An unknown selector
// gets the first font, so the caller always has an entry to measure with.
const CMeasureLabelBuilder::FontEntry& CMeasureLabelBuilder::FontOfSelector(
    int16_t selector) const {
  if (selector == shared::ReadI16LE(font1_.data()) || selector == figures::kSameAsKanjiFont) {
    return font1_;
  }
  if (selector == shared::ReadI16LE(font2_.data()) || selector == figures::kSameAsAlphabetFont) {
    return font2_;
  }
  return font1_;
}

// A full-width character is as wide as the character size. Others start at half of it, and the
// font's own advance replaces that for characters other than the space whose font flags ask for
// it. At size 200 an advance of 512 gives 512 x 200 / 1024 = 100.
int16_t CMeasureLabelBuilder::CharWidth(WCHAR code, const PackedCharStyle& style,
                                        int16_t selector) const {
  int32_t size = style.charSize;
  int32_t width = size;
  if (!TexIsFullWidthChar(code, nullptr)) {
    width = size / 2;
    if (code != u' ' && (TexCharFontFlags(code, font2_.data() + 2) & kTexCharFontWidthFlags)) {
      int32_t advance = TexGetCharAdvance(FontOfSelector(selector).data() + 2, code);
      width = (advance * size) >> kAdvanceShift;
    }
  }
  // Code 0 leaves the width unscaled. Scaling comes last so that it applies equally to full, half
  // and font-given widths: 100 at 80 percent becomes 80.
  if (style.hScalingCode != 0) {
    width = width * PackedCharStyle::ScalingPercent(style.hScalingCode) / kPercent;
  }
  return static_cast<int16_t>(width);
}

int16_t CMeasureLabelBuilder::TextWidth(LPCWSTR text) const {
  int32_t spacingPercent = Fixed1024ToPercent(charStyle_.charSpacing);
  int count = MiscStrLenW(text);
  int16_t width = 0;
  for (int i = 0; i < count; ++i) {
    int16_t w = CharWidth(text[i], charStyle_, selector_);
    width = static_cast<int16_t>(width + w);
    // Spacing is a share of the character's own width and follows every character but the last.
    // Three characters of width 100 at 20 percent take 100 + 20 + 100 + 20 + 100 = 340.
    if (i + 1 < count) width = static_cast<int16_t>(width + w * spacingPercent / kPercent);
  }
  return width;
}

int16_t CMeasureLabelBuilder::MeasureText(LPCSTR text) const {
  WCHAR wide[kMaxTextUnits + 1];
  // Text that is null, empty or not convertible measures 0. The conversion is the one
  // BuildLabelRecord uses, so both cut a long text at the same character.
  if (ConvertLabelText(text, wide) <= 0) return 0;
  return TextWidth(wide);
}

// Scaled character height plus a gap of a twentieth. Size 200 at 100 percent gives 200 + 10 = 210;
// with a decoration the gap is taken from three times the height, giving 200 + 30 = 230. Open face
// first raises the height by 12 percent, here to 224, so the gap grows with it.
int32_t CMeasureLabelBuilder::LineHeight() const {
  int32_t height = PackedCharStyle::ScalingPercent(charStyle_.vScalingCode) *
                   static_cast<int32_t>(charStyle_.charSize) / kPercent;
  if (charStyle_.openFace) height += height * kOpenFaceExtraPercent / kPercent;
  bool decorated =
      charStyle_.reverse || charStyle_.pattern || charStyle_.underline || charStyle_.charBorder;
  int32_t extent = decorated ? kDecoratedHeightFactor * height : height;
  return height + extent / kLineGapDivisor;
}

// Writes a complete label with one corner of its box at x, y, and answers 1. It answers 0 for a
// missing or too small buffer and for text that does not convert; the head is untouched in those
// cases, though the first paragraph mark may already be in the buffer.
int CMeasureLabelBuilder::BuildLabelRecord(LPCSTR text, int32_t x, int32_t y, uint8_t* buffer,
                                           int bufferBytes) {
  if (!buffer || bufferBytes < kMinRecordBytes) return 0;
  int32_t lineHeight = LineHeight();
  shared::PutU16LE(buffer + kTextDataAt, kParagraphMark);
  WCHAR wide[kMaxTextUnits + 1];
  int n = ConvertLabelText(text, wide);
  // The needed size depends on the converted count, so the buffer is tested again before any of
  // the text is written.
  if (n <= 0 || bufferBytes < kMinRecordBytes + 2 * n) return 0;

  for (int i = 0; i < n; ++i) shared::PutU16LE(buffer + kTextAt + 2 * i, wide[i]);
  shared::PutU16LE(buffer + kTextAt + 2 * n, kParagraphMark);
  shared::PutU16LE(buffer + kTextAt + 2 * n + 2, kParagraphMark);
  uint8_t* fonts = buffer + kTextAt + 2 * n + 4;
  std::copy(font1_.begin(), font1_.end(), fonts);
  std::copy(font2_.begin(), font2_.end(), fonts + kFontEntryBytes);

  uint8_t* h = head_.data();
  h[0] = kInsideComposite;
  uint16_t kind = shared::ReadU16LE(h + kKindWordAt);
  // Bits 5 to 9 of the kind word survive from the head; the rest is replaced by the label's fixed
  // value.
  shared::PutU16LE(h + kKindWordAt,
                   static_cast<uint16_t>((kind & kKindWordKeptBits) | kLabelKindWord));
  uint16_t bits = shared::ReadU16LE(h + kTextFrameNameFlagsAt);
  bits = static_cast<uint16_t>((bits & ~kLayoutBitsClear) | kLayoutBitsSet);
  shared::PutU16LE(h + kTextFrameNameFlagsAt, bits);
  bool named = (bits & kFrameNamePresent) != 0;
  shared::PutU32LE(h + kTextFramePlaceAt, kTextInRecord);
  // The length includes the frame name when there is one; LabelFontDescription subtracts it again
  // to find the fonts.
  uint32_t length = kLengthWithoutText + 2 * n + (named ? kFrameNameBytes : 0);
  shared::PutU32LE(h + kRecordLengthAt, length);
  // This count is one more than the number of converted units, while the simple-frame field below
  // holds the number itself under its top bit: 3 units give 4 here and 0x8003 there.
  shared::PutU16LE(h + kTextFrameCharCountAt, static_cast<uint16_t>(n + 1));
  shared::PutU16LE(h + kTextDataAtField, kTextDataAt);
  shared::PutU16LE(h + kTextFrameSimpleAt,
                   static_cast<uint16_t>(kSimpleFrameBit | (n & kCharCountMask)));
  charStyle_.Write(h + kCharStyleAt);

  int32_t width = TextWidth(wide);
  int32_t right = x, bottom = y;
  // A nonzero direction puts the text's width across and the line height down; zero swaps them. At
  // 100, 50 with width 340 and line height 210 the box ends at 440, 260, or at 310, 390 when
  // swapped.
  if (bits & kKumiMask) {
    right += width;
    bottom += lineHeight;
  } else {
    right += lineHeight;
    bottom += width;
  }
  shared::PutI32LE(h + kTextFrameRectAt, x);
  shared::PutI32LE(h + kTextFrameRectAt + 4, y);
  shared::PutI32LE(h + kTextFrameRectAt + 8, right);
  shared::PutI32LE(h + kTextFrameRectAt + 12, bottom);

  // The head goes in only now, when its length, counts, style and rectangle are complete. It fills
  // the space before the text area, so what was written there stays.
  std::copy(head_.begin(), head_.end(), buffer);
  if (named) {
    std::copy(frameName_.begin(), frameName_.end(), buffer + kLengthWithoutText + 2 * n);
  }
  return 1;
}

std::unique_ptr<char16_t[]> CMeasureLabelBuilder::GetLabelFontSpec(const uint8_t* record,
                                                                   size_t recordBytes, int entry) {
  const uint8_t* description = LabelFontDescription(record, recordBytes, entry);
  if (!description) return nullptr;
  std::u16string text = TexFontText(description);
  auto result = std::make_unique<char16_t[]>(kFontTextUnits);
  // At most 65 units are copied into the zeroed array, so a longer font text is cut and still ends
  // with a terminator.
  std::copy_n(text.begin(), std::min<size_t>(text.size(), kFontTextUnits - 1), result.get());
  return result;
}

int CMeasureLabelBuilder::GetLabelFontCode(const uint8_t* record, size_t recordBytes, uint16_t* out,
                                           int entry) const {
  CMLineSetup* setup = document_ ? document_->GetMLineSetup() : nullptr;
  std::u16string text;
  // A null record asks for the document's own fonts. If the line setup is absent too, the lookup
  // receives the null record and the answer is 0.
  if (record || !setup) {
    const uint8_t* description = LabelFontDescription(record, recordBytes, entry);
    if (!description) return 0;
    text = TexFontText(description);
  } else {
    text = entry == 0 ? setup->m_kanjiFont.Text() : setup->m_alphabetFont.Text();
  }
  std::array<uint8_t, kTexFontDescriptionBytes> description{};
  // Both sources go through the font text and are resolved anew, so a font that does not resolve
  // yields the code of the default attributes.
  ResolveFont(text.c_str(), description.data());
  return TexGetFontCode(description.data(), out);
}
