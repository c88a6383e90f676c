// The open frame's settings and the document's change text-frame style:
// reading the frame into the style, and the style into the frame with the
// characters that follow its base size and fonts, the writing mode, the
// columns and a new layout.
#include <algorithm>
#include <array>
#include <vector>

#include "figures/FrameRecord.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"

using namespace textstore;
using namespace figures;
using Style = CTextFrameStyle;

namespace {

// Character records are changed in runs of this length, so the buffers stay small for long texts:
// 450 positions take runs of 200, 200 and 50.
constexpr int kChunkUnits = 200;
// Writing modes from this value up are one-line: they have a single column and a fixed size, and
// their rectangle is not turned. Modes 0 and 1 can swap width and height.
constexpr int kOneLineModes = 2;
constexpr int kMaxNameUnits = 32;

// The writing mode shares its word with other settings, the alignment among them, so reading masks
// it out and SetWritingMode leaves the remaining bits alone.
int WritingModeOf(const uint8_t* record) {
  return shared::ReadU16LE(record + kTextFrameNameFlagsAt) & kTextFrameWritingModeMask;
}

void SetWritingMode(uint8_t* record, int mode) {
  const uint16_t word = shared::ReadU16LE(record + kTextFrameNameFlagsAt);
  shared::PutU16LE(record + kTextFrameNameFlagsAt,
                   static_cast<uint16_t>((word & ~kTextFrameWritingModeMask) |
                                         (mode & kTextFrameWritingModeMask)));
}

// Replaces the fit bits and keeps the rest of the word.
void SetFitMode(uint8_t* record, int mode) {
  const uint16_t word = shared::ReadU16LE(record + kTextFrameFitAt);
  shared::PutU16LE(record + kTextFrameFitAt,
                   static_cast<uint16_t>((word & ~kTextFrameFitMask) | (mode & kTextFrameFitMask)));
}

// The rectangle is stored as four 32-bit little-endian values in the order left, top, right,
// bottom; PutRect must keep the same order.
FDMRECT RectOf(const uint8_t* record) {
  const uint8_t* r = record + kTextFrameRectAt;
  return {shared::ReadI32LE(r), shared::ReadI32LE(r + 4), shared::ReadI32LE(r + 8),
          shared::ReadI32LE(r + 12)};
}

void PutRect(uint8_t* record, const FDMRECT& rect) {
  uint8_t* r = record + kTextFrameRectAt;
  shared::PutI32LE(r, rect.left);
  shared::PutI32LE(r + 4, rect.top);
  shared::PutI32LE(r + 8, rect.right);
  shared::PutI32LE(r + 12, rect.bottom);
}

}  // namespace

void CTextFrameEditor::ReadFrameIntoStyle() {
  Style* style = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  if (!style || !IsOpen()) return;
  style->ReadRecordIntoStyle(record_.data(), false);
  // The record holds fonts as ids and the style holds them as names, so both are translated here
  // after the record has been read.
  style->m_values.kanjiFont = FontNameOf(JapaneseFont());
  style->m_values.alphabetFont = FontNameOf(AlphabetFont());
  style->m_values.element21 = FrameNameText();
  for (size_t element :
       {Style::kKanjiFontElement, Style::kAlphabetFontElement, Style::kNameElement}) {
    // These three items were filled by hand, so they are marked as set.
    style->m_unset[element] = 0;
  }
}

void CTextFrameEditor::CopyStyleItems(bool* reset) {
  CopyItemsOf(document_ ? document_->GetChangeTextFrameStyle() : nullptr, false, reset);
}

// Writes the style's items into the frame record alone. Characters and layout are not touched
// here; ApplyStyleToFrame compares the record before and after to find out what must follow.
void CTextFrameEditor::CopyItemsOf(const CTextFrameStyle* style, bool all, bool* reset) {
  *reset = false;
  if (!style) return;
  const Style::Values& v = style->m_values;
  uint8_t* r = record_.data();
  // An item left unset in the style keeps the frame's value, unless all is set.
  auto given = [style, all](size_t element) { return all || !style->IsUnset(element); };
  // The writing mode goes first because the fit mode and the column count below depend on the mode
  // now in the record.
  if (given(Style::kKumiElement)) SetWritingMode(r, Style::KumiToRecord(v.kumi));
  const int mode = WritingModeOf(r);
  const int columns = shared::ReadU16LE(r + kTextFrameColumnCountAt);
  if (given(Style::kFitElement)) {
    // One-line and multi-column frames keep a fixed size.
    const bool fixed = mode >= kOneLineModes || columns > 1;
    SetFitMode(r, fixed ? 0 : Style::FitModeOfValue(v.element3));
  }
  if (given(Style::kColumnCountElement)) {
    // One-line modes get one column whatever the style says, and a count of 0 or less becomes 1.
    shared::PutU16LE(
        r + kTextFrameColumnCountAt,
        static_cast<uint16_t>(mode >= kOneLineModes ? 1 : std::max<int>(v.columnCount, 1)));
  }
  if (given(Style::kRuleLengthElement))
    r[kTextFrameRuleLengthAt] = static_cast<uint8_t>(v.element7);
  if (given(Style::kRuleKindElement)) {
    r[kTextFrameRuleKindAt] =
        static_cast<uint8_t>((r[kTextFrameRuleKindAt] & ~kTextFrameRuleKindMask) |
                             (v.element6 & kTextFrameRuleKindMask));
  }
  if (given(Style::kColumnSpacingElement)) {
    shared::PutI16LE(r + kTextFrameColumnGapAt,
                     static_cast<int16_t>(TenthPointToInternal(v.columnSpacing)));
  }
  if (given(Style::kCharSpacingElement)) {
    shared::PutI16LE(r + kTextFrameCharSpacingAt,
                     static_cast<int16_t>(PercentToFixed1024(v.charSpacing)));
  }
  if (given(Style::kLineSpacingElement)) {
    shared::PutI16LE(r + kTextFrameLineSpacingAt,
                     static_cast<int16_t>(TenthPointToInternal(v.lineSpacing)));
  }
  if (given(Style::kAlignmentElement)) {
    const uint16_t word = shared::ReadU16LE(r + kTextFrameNameFlagsAt);
    // The alignment takes two bits of the word that also holds the writing mode, so those two are
    // cleared before the new value goes in.
    shared::PutU16LE(
        r + kTextFrameNameFlagsAt,
        static_cast<uint16_t>((word & ~(3u << kTextFrameAlignmentShift)) |
                              (style->GetAlignmentForRecord() << kTextFrameAlignmentShift)));
  }
  int id = 0;
  // An empty name or one without a font id leaves the frame's font as it was.
  if (given(Style::kKanjiFontElement) && !v.kanjiFont.empty() && FontIdFromName(v.kanjiFont, &id)) {
    shared::PutI16LE(r + kTextFrameKanjiFontAt, static_cast<int16_t>(id));
  }
  if (given(Style::kAlphabetFontElement) && !v.alphabetFont.empty() &&
      FontIdFromName(v.alphabetFont, &id)) {
    shared::PutI16LE(r + kTextFrameAlphabetFontAt, static_cast<int16_t>(id));
  }
  if (given(Style::kCharSizeElement)) {
    const uint16_t word = shared::ReadU16LE(r + kTextFrameCharSizeAt);
    // The size fills just the masked bits; the others in the word are kept.
    shared::PutU16LE(r + kTextFrameCharSizeAt,
                     static_cast<uint16_t>((word & ~kAttrSizeMask) |
                                           (TenthPointToInternal(v.charSize) & kAttrSizeMask)));
  }
  if (given(Style::kTransparentElement)) {
    shared::PutU16LE(r + kTextFrameTransparencyAt, v.element22 ? kTextFrameTransparent : 0);
  }
  if (given(Style::kNameElement)) {
    // Names longer than 32 units are cut.
    SetFrameNameText(std::u16string_view(v.element21)
                         .substr(0, std::min<size_t>(v.element21.size(), kMaxNameUnits)));
  }
}

// Carries a new base size or fonts from the frame record to the characters. Without all, just the
// characters still at the old base value follow, so sizes and fonts set by hand survive: when the
// base goes from 140 to 200, a character at 140 becomes 200 and one at 300 stays. False reports a
// failed text block, and callers then put their saved record back.
bool CTextFrameEditor::PropagateBaseChange(const uint8_t* oldRecord, const uint8_t* newRecord,
                                           int what, bool all) {
  const int oldSize = shared::ReadU16LE(oldRecord + kTextFrameCharSizeAt) & kAttrSizeMask;
  const int newSize = shared::ReadU16LE(newRecord + kTextFrameCharSizeAt) & kAttrSizeMask;
  const int oldJapanese = shared::ReadI16LE(oldRecord + kTextFrameKanjiFontAt);
  const int oldLatin = shared::ReadI16LE(oldRecord + kTextFrameAlphabetFontAt);
  const int newJapanese = shared::ReadI16LE(newRecord + kTextFrameKanjiFontAt);
  const int newLatin = shared::ReadI16LE(newRecord + kTextFrameAlphabetFontAt);
  // The chunks cover every position with the two closing paragraph ends,
  // whose records give the empty last line its height.
  const int total = CharCount() + 2;
  std::vector<uint8_t> attrs(static_cast<size_t>(kChunkUnits) * kAttributeBytes);
  std::vector<uint8_t> fonts(static_cast<size_t>(kChunkUnits) * kFontRecordBytes);
  for (int start = 0; start < total; start += kChunkUnits) {
    const int n = std::min(kChunkUnits, total - start);
    ReadRange(start, n, nullptr, attrs.data(), fonts.data());
    bool changed = false;
    for (int i = 0; i < n; ++i) {
      uint8_t* a = attrs.data() + static_cast<size_t>(i) * kAttributeBytes;
      uint8_t* f = fonts.data() + static_cast<size_t>(i) * kFontRecordBytes;
      if (what & kBaseSize) {
        const uint16_t word = shared::ReadU16LE(a + kAttrSizeAt);
        // The comparison leaves out the bits outside the size mask, and the write below preserves
        // them.
        if (all || (word & kAttrSizeMask) == oldSize) {
          shared::PutU16LE(a + kAttrSizeAt,
                           static_cast<uint16_t>((word & ~kAttrSizeMask) | newSize));
          changed = true;
        }
      }
      if (what & kBaseFont) {
        const int font = shared::ReadI16LE(f);
        int to = font;
        // With old fonts 3 and 5 and new ones 7 and 9, a character in 3 gets 7 and one in 5 gets
        // 9. A character in 8 stays, or gets 7 when all is set.
        if (all || font == oldJapanese) to = newJapanese;
        // This test comes second so that it overrides the line above for Latin characters when all
        // is set. If both old fonts were the same, the two kinds cannot be told apart and the
        // Japanese font applies.
        if (font == oldLatin && oldLatin != oldJapanese) to = newLatin;
        if (to != font) {
          shared::PutI16LE(f, static_cast<int16_t>(to));
          changed = true;
        }
      }
    }
    // A run without changes is not written back.
    if (changed) OverwriteRecords(start, n, attrs.data(), fonts.data());
    if (blockFailed_) return false;
  }
  return true;
}

// Expects the new mode in record_ already and takes the former one from oldRecord.
void CTextFrameEditor::SwitchWritingMode(const uint8_t* oldRecord) {
  uint8_t* r = record_.data();
  const int from = Style::KumiFromRecord(WritingModeOf(oldRecord));
  const int to = Style::KumiFromRecord(WritingModeOf(r));
  if (from != to && from < kOneLineModes && to < kOneLineModes) {
    // The rectangle turns about its centre: its width becomes the height.
    const FDMRECT old = RectOf(r);
    const int32_t cx = old.left + (old.right - old.left) / 2;
    const int32_t cy = old.top + (old.bottom - old.top) / 2;
    const int32_t w = old.right - old.left;
    const int32_t h = old.bottom - old.top;
    // Right and bottom are built from left and top plus the full side, so an odd side loses
    // nothing to the halving. A frame 0, 0, 100, 40 has its centre at 50, 20 and becomes 30, -30,
    // 70, 70: 40 wide and 100 high.
    PutRect(r, {cx - h / 2, cy - w / 2, cx - h / 2 + h, cy - w / 2 + w});
  }
  // A changed writing mode gives the frame a fixed size, also where the style has just set another
  // fit mode.
  if (from != to) SetFitMode(r, 0);
}

void CTextFrameEditor::FitColumns(int count) {
  uint8_t* r = record_.data();
  int n = shared::ReadU16LE(r + kTextFrameColumnCountAt);
  if (count < n) return;
  const FDMRECT rect = RectOf(r);
  const int32_t width = rect.right - rect.left;
  // The gaps lie between columns, so n columns need n times column and gap, less one gap. With
  // width 100, gap 10 and characters of 30, three columns need 110 and two need 70, so two remain.
  const int32_t gap = shared::ReadI16LE(r + kTextFrameColumnGapAt);
  // Each column at least one character wide.
  const int32_t column = shared::ReadU16LE(r + kTextFrameCharSizeAt) & kAttrSizeMask;
  while (n > 1 && (column + gap) * n - gap > width) --n;
  shared::PutU16LE(r + kTextFrameColumnCountAt, static_cast<uint16_t>(n));
}

// The order matters: the record changes first, then the characters follow it, then the rectangle
// and columns are settled, and the layout comes last because it reads all of these.
void CTextFrameEditor::ApplyStyleToFrame() {
  if (!IsOpen()) return;
  // The copy serves twice: it shows what the style changed, and it restores the record when the
  // characters cannot follow.
  std::array<uint8_t, kRecordBytes> saved = record_;
  const int savedColumns = shared::ReadU16LE(saved.data() + kTextFrameColumnCountAt);
  bool reset = false;
  CopyStyleItems(&reset);
  // An unchanged record needs no new layout.
  if (!reset && saved == record_) return;
  int what = 0;
  if ((shared::ReadU16LE(saved.data() + kTextFrameCharSizeAt) & kAttrSizeMask) !=
      (shared::ReadU16LE(record_.data() + kTextFrameCharSizeAt) & kAttrSizeMask)) {
    what |= kBaseSize;
  }
  if (shared::ReadI16LE(saved.data() + kTextFrameKanjiFontAt) !=
          shared::ReadI16LE(record_.data() + kTextFrameKanjiFontAt) ||
      shared::ReadI16LE(saved.data() + kTextFrameAlphabetFontAt) !=
          shared::ReadI16LE(record_.data() + kTextFrameAlphabetFontAt)) {
    what |= kBaseFont;
  }
  if (reset) what = kBaseSize | kBaseFont;
  if (what && !PropagateBaseChange(saved.data(), record_.data(), what, reset)) {
    record_ = saved;
    return;
  }
  // The style report: Font (the first item) and Point (the second).
  if (what && styleReports_ && document_) {
    // Bit 1 reports the fonts and bit 2 the size, so a change of both is reported as 3.
    document_->NotifyInputStyleChanged((what & kBaseFont ? 1u : 0u) | (what & kBaseSize ? 2u : 0u));
  }
  SwitchWritingMode(saved.data());
  // Columns are fitted after the turn, since turning the frame changes the width they must share.
  FitColumns(savedColumns);
  InitLayoutValues();
  // The superscript groups' widths, sizes and part offsets follow the new
  // base size and fonts.
  UpdateSuperscriptsIn(1, CharCount() + 1);
  // The flag is held for this one layout and then put back, so that a caller which had already set
  // it finds it unchanged.
  const bool measuring = layoutOnly_;
  layoutOnly_ = true;
  Reflow(1, 0, CharCount() + 1, 0);
  layoutOnly_ = measuring;
}

// Gives the frame new text, fonts, size and alignment in one edit step. Settings left empty, a
// size of 0 or less, or an alignment outside 0 to 2 keep the frame's values; empty text keeps the
// present characters and restyles them.
bool CTextFrameEditor::ReplaceWholeText(std::u16string_view text,
                                        const WholeTextSettings& settings) {
  if (!IsOpen()) return false;
  const std::array<uint8_t, kRecordBytes> saved = record_;
  uint8_t* r = record_.data();
  int id = 0;
  if (!settings.japaneseFont.empty()) {
    // Nothing has been written yet, so there is no record to restore here, unlike after the second
    // font.
    if (!FontIdFromName(settings.japaneseFont, &id)) return false;
    shared::PutI16LE(r + kTextFrameKanjiFontAt, static_cast<int16_t>(id));
  }
  if (!settings.latinFont.empty()) {
    if (!FontIdFromName(settings.latinFont, &id)) {
      record_ = saved;
      return false;
    }
    shared::PutI16LE(r + kTextFrameAlphabetFontAt, static_cast<int16_t>(id));
  }
  if (settings.sizeTenths > 0) {
    const uint16_t word = shared::ReadU16LE(r + kTextFrameCharSizeAt);
    shared::PutU16LE(
        r + kTextFrameCharSizeAt,
        static_cast<uint16_t>((word & ~kAttrSizeMask) |
                              (TenthPointToInternal(settings.sizeTenths) & kAttrSizeMask)));
  }
  const bool aligned = settings.alignment >= 0 && settings.alignment <= 2;
  if (aligned) {
    const uint16_t word = shared::ReadU16LE(r + kTextFrameNameFlagsAt);
    shared::PutU16LE(r + kTextFrameNameFlagsAt,
                     static_cast<uint16_t>((word & ~(3u << kTextFrameAlignmentShift)) |
                                           (settings.alignment << kTextFrameAlignmentShift)));
  }
  // The step begins after the font names are resolved, so an unknown name leaves without having
  // opened one.
  BeginEditStep();
  // The old characters go first, so that the paragraph ends left carry the
  // new size and fonts into the text typed after them.
  if (!text.empty()) ClearText();
  // Every character left takes the new base values, not just those that matched the old ones.
  if (!PropagateBaseChange(saved.data(), r, kBaseSize | kBaseFont, true)) {
    record_ = saved;
    return false;
  }
  if (!text.empty()) {
    size_t at = 0;
    // Each pass inserts one line, with 1 when a break follows it and 0 for the last. The text ab,
    // CR, LF, cd gives ab with 1 and cd with 0. Allowing at to equal the size lets a text that
    // ends in a break finish through the last branch.
    while (at <= text.size()) {
      size_t end = text.find_first_of(u"\r\n", at);
      const bool last = end == std::u16string_view::npos;
      if (last) end = text.size();
      // An empty line between two breaks is still inserted for its break; an empty remainder at
      // the end is not.
      if (end > at || !last) InsertText(text.substr(at, end - at), last ? 0 : 1);
      if (last) break;
      // CR followed by LF counts as one break and is skipped by 2; a lone CR or LF by 1.
      at = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
  }
  // The frame's alignment holds for every paragraph.
  if (aligned) SetAlignment(1, CharCount(), settings.alignment);
  textChanged_ = true;
  InitLayoutValues();
  const bool measuring = layoutOnly_;
  layoutOnly_ = true;
  Reflow(1, 0, CharCount() + 1, 0);
  layoutOnly_ = measuring;
  return true;
}
