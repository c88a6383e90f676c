/*
 * Turns a text frame record and its data area into a FrameText, and looks up one default font's
 * description for the public call. ReadFrameText fetches the area through DataArea, skips its
 * 72-byte head and hands the rest to ReadSimple or ReadFull, which read the parts through one
 * Reader. The parts carry no offsets, so each begins where the one before ended and the order of
 * reads is the format. Any part that does not fit makes the result empty, never a partial text.
 */
#include "FdmTextData.h"

#include <algorithm>
#include <span>

#include "FdmBytes.h"
#include "FdmRecord.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmTextFrame.h"
#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexFont.h"

namespace fdm {

namespace {

// These two font ids name no table entry but one of the frame's own default fonts, so they must be
// resolved before a font table lookup.
constexpr int16_t kSameAsJapanese = -2;
constexpr int16_t kSameAsLatin = -3;
constexpr int kJapaneseFont = FDM_FONT_JAPANESE;
constexpr int kLatinFont = FDM_FONT_LATIN;
constexpr int kFourthFont = FDM_FONT_FOURTH;
// A u16 run and a 4-byte element, of which only the first two bytes, the font id, are used.
constexpr int kFontItemBytes = 6;
constexpr int kBaseShiftBits = 12;
constexpr uint16_t kBaseShiftMask = 0x0FFF;
constexpr uint16_t kAbsoluteSpacing = 0x2000;
constexpr int kLineRecordsBeyondCount = 2;
// The stored character count leaves out two positions: a count of 10 means 12 units, styles and
// fonts.
constexpr int kPositionsBeyondCount = 2;
constexpr char16_t kHalfWidthKanaFirst = 0xFF61;
constexpr char16_t kHalfWidthKanaLast = 0xFF9F;
constexpr char16_t kLastSingleByte = 0xFF;

// The bytes of the record's data area, where they can be read whole.
std::optional<std::vector<uint8_t>> DataArea(const uint8_t* r, const FDMPAGESET& pageSet) {
  uint32_t at = ReadU32LE(r + kTextAreaAt);
  // The whole record is copied, head included, so the text data starts at kTextDataAt here just as
  // in a block area. The caller must have made sure that WholeSize(r) bytes are readable.
  if (at == kTextInRecord) {
    uint32_t whole = WholeSize(r);
    return std::vector<uint8_t>(r, r + whole);
  }
  uint32_t length = ReadU32LE(r + kTextAreaLengthAt);
  uint32_t block = pageSet.blocks[kTextBlockIndex];
  uint32_t size = block ? MiscBlockSize(block) : 0;
  // Testing length first keeps size - length from wrapping. With no block, size is 0 and only an
  // empty area at 0 passes.
  if (length > size || at > size - length) return std::nullopt;
  std::vector<uint8_t> area(length);
  if (length && MiscBlockRead(block, at, length, area.data()) != length) return std::nullopt;
  return area;
}

// The four default fonts of the record, -2 and -3 resolved.
std::array<int, 4> DefaultFonts(const uint8_t* r) {
  std::array<int, 4> fonts{};
  // All four are loaded before any is resolved, since an entry may refer to a later one: {5, -2,
  // 7, -3} becomes {5, 5, 7, 7}.
  for (int i = 0; i < 4; ++i) fonts[i] = ReadI16LE(r + kTextFontsAt + 2 * i);
  for (int& f : fonts) {
    if (f == kSameAsJapanese) f = fonts[kJapaneseFont];
    if (f == kSameAsLatin) f = fonts[kLatinFont];
  }
  return fonts;
}

// Expects defaults from DefaultFonts, already resolved, so one step is enough.
int ResolveFont(int id, const std::array<int, 4>& defaults) {
  if (id == kSameAsJapanese) return defaults[kJapaneseFont];
  if (id == kSameAsLatin) return defaults[kLatinFont];
  return id;
}

// A cursor over the text data that refuses to read past its end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> data) : data_(data) {}
  // at_ stays within the data, so the subtraction cannot wrap, whereas at_ + n could. Take does
  // not check: callers must ask Has first for all the bytes they are about to take.
  bool Has(size_t n) const { return n <= data_.size() - at_; }
  const uint8_t* Take(size_t n) {
    const uint8_t* p = data_.data() + at_;
    at_ += n;
    return p;
  }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
};

// Run-length items {u16 run, element} expanded to count elements.
template <typename Element, typename Decode>
bool ReadRuns(Reader& in, size_t elementBytes, size_t count, std::vector<Element>& out,
              Decode decode) {
  while (out.size() < count) {
    if (!in.Has(2 + elementBytes)) return false;
    const uint8_t* item = in.Take(2 + elementBytes);
    uint16_t run = ReadU16LE(item);
    // An empty run is treated as broken data and fails the whole text.
    if (run == 0) return false;
    Element e = decode(item + 2);
    // A run reaching past count is cut: for 5 positions, runs of 3 and 4 give 3 and 2 elements.
    // Reading stops at that item, and the next part begins right behind it.
    out.insert(out.end(), std::min<size_t>(run, count - out.size()), e);
  }
  return true;
}

bool ReadUnits(Reader& in, size_t count, std::vector<char16_t>& units) {
  if (!in.Has(2 * count)) return false;
  const uint8_t* p = in.Take(2 * count);
  for (size_t i = 0; i < count; ++i) units.push_back(ReadU16LE(p + 2 * i));
  return true;
}

bool ReadFontTable(Reader& in, size_t entries, std::map<int, FontDescription>& table) {
  if (!in.Has(entries * kFontEntryBytes)) return false;
  for (size_t i = 0; i < entries; ++i) {
    const uint8_t* entry = in.Take(kFontEntryBytes);
    FontDescription d;
    std::copy(entry + 2, entry + kFontEntryBytes, d.begin());
    // An entry is a 2-byte id and the 168-byte description. When an id is repeated, emplace keeps
    // the first entry.
    table.emplace(ReadI16LE(entry), d);
  }
  return true;
}

FrameSettings SettingsOf(const uint8_t* r, bool simple) {
  FrameSettings s;
  uint16_t word = ReadU16LE(r + kTextCompositionAt);
  s.direction = word & kDirectionMask;
  s.noSpreading = word & kNoSpreading;
  s.pitchMode = (word >> kPitchModeShift) & 3;
  // Left unshifted, so the values are 0, 256 and 512, as FrameSettings lists them.
  s.charAlign = word & kCharAlignMask;
  s.paragraphAlign = (word >> kParagraphAlignShift) & 3;
  s.tabCode = (word >> kTabCodeShift) & 3;
  s.beingEdited = word & kBeingEdited;
  s.transparent = ReadU16LE(r + kTextTransparencyAt) & kTextTransparent;
  s.rotation = ReadU16LE(r + kTextFrameRotationAt);
  s.lineSpacing = ReadI16LE(r + kTextLineSpacingAt);
  // The two forms use the same bytes differently: +56 is the size here but the column gap in the
  // full form, and +58 the spacing here but the rule there. The simple form therefore returns
  // early with one column and no rule.
  if (simple) {
    s.size = ReadU16LE(r + kSimpleSizeAt) & kSizeMask;
    s.charSpacing = ReadI16LE(r + kSimpleSpacingAt);
    return s;
  }
  s.size = ReadU16LE(r + kTextCharSizeAt) & kSizeMask;
  s.charSpacing = ReadI16LE(r + kTextCharSpacingAt);
  s.columns = std::max<int>(1, ReadU16LE(r + kTextColumnCountAt));
  s.columnGap = ReadI16LE(r + kTextColumnGapAt);
  s.rulePercent = r[kTextRuleLengthAt];
  s.ruleKind = r[kTextRuleKindAt] & 0x0F;
  return s;
}

// The simple form's font of a character, as typing gives it: spaces, tabs
// and paragraph ends the Japanese font, digits the fourth font, other
// single-byte characters the Latin font, the rest the Japanese font.
int SimpleFontOf(char16_t code, const std::array<int, 4>& defaults) {
  // Spaces, tabs, paragraph ends and digits are single-byte codes too, so these tests must precede
  // the kLastSingleByte one.
  if (code == kSpace || code == kTab || code == kParagraphEnd) return defaults[kJapaneseFont];
  if (code >= u'0' && code <= u'9') return defaults[kFourthFont];
  if (code <= kLastSingleByte) return defaults[kLatinFont];
  return defaults[kJapaneseFont];
}

std::optional<FrameText> ReadSimple(const uint8_t* r, Reader& in) {
  FrameText text;
  text.simple = true;
  text.settings = SettingsOf(r, true);
  size_t positions = size_t{ReadU16LE(r + kTextCharCountAt)} + kPositionsBeyondCount;
  if (!ReadUnits(in, positions, text.units)) return std::nullopt;
  std::array<uint8_t, kCharAttributeBytes> shared;
  std::copy(r + kSimpleAttributesAt, r + kSimpleAttributesAt + kCharAttributeBytes, shared.begin());
  CharStyle style = DecodeCharAttributes(shared.data());
  // The attributes start at +50 and hold their spacing at byte 8, which is that same word;
  // SettingsOf has already taken it.
  style.spacing = 0;  // the frame's spacing stands at +58
  CharStyle end;
  end.size = text.settings.size;
  std::array<int, 4> defaults = DefaultFonts(r);
  for (size_t i = 0; i < positions; ++i) {
    // The last two positions get plain attributes with only the size set. With 3 characters there
    // are 5 positions: 0 to 2 take the shared style, 3 and 4 the plain one.
    bool closing = i + kPositionsBeyondCount >= positions;
    text.styles.push_back(closing ? end : style);
    text.fonts.push_back(SimpleFontOf(text.units[i], defaults));
  }
  if (!ReadFontTable(in, 2, text.fontTable)) return std::nullopt;
  return text;
}

std::optional<FrameText> ReadFull(const uint8_t* r, Reader& in) {
  FrameText text;
  text.settings = SettingsOf(r, false);
  int16_t lineCount = ReadI16LE(r + kTextLineCountAt);
  size_t records = size_t(std::max<int16_t>(lineCount, 0)) + kLineRecordsBeyondCount;
  if (!in.Has(records * kLineRecordBytes)) return std::nullopt;
  for (size_t i = 0; i < records; ++i) {
    const uint8_t* l = in.Take(kLineRecordBytes);
    // Bytes 2 to 5 and 20 to 21 of a line record are not kept.
    text.lines.push_back(StoredLine{ReadI16LE(l), ReadI16LE(l + 6), ReadU16LE(l + 8),
                                    ReadI16LE(l + 10), ReadI16LE(l + 12), ReadI16LE(l + 14),
                                    ReadI16LE(l + 16), ReadI16LE(l + 18), ReadI16LE(l + 22)});
  }
  size_t positions = size_t{ReadU16LE(r + kTextCharCountAt)} + kPositionsBeyondCount;
  std::array<int, 4> defaults = DefaultFonts(r);
  // The || chain runs left to right and stops at the first failure, which keeps the stored order:
  // attribute runs, font runs, units, font table.
  if (!ReadRuns(in, kCharAttributeBytes, positions, text.styles, DecodeCharAttributes) ||
      !ReadRuns(in, kFontItemBytes - 2, positions, text.fonts,
                [&](const uint8_t* f) { return ResolveFont(ReadI16LE(f), defaults); }) ||
      !ReadUnits(in, positions, text.units) ||
      !ReadFontTable(in, ReadU16LE(r + kTextFontCountAt), text.fontTable)) {
    return std::nullopt;
  }
  return text;
}

}  // namespace

CharStyle DecodeCharAttributes(const uint8_t* a) {
  CharStyle s;
  s.underline = a[0] & 0x0F;
  s.upperLine = a[0] >> 4;
  s.border = a[1] & 0x0F;
  s.italic = a[1] >> 4;
  s.strike = a[2] & 0x03;
  s.pattern = (a[2] >> 2) & 0x07;
  s.rotation = a[3] & 0x7F;
  s.reverse = a[3] & 0x80;
  s.hScale = a[4] & 0x1F;
  s.openFace = a[4] >> 5;
  s.vScale = a[5] & 0x1F;
  s.bold = a[5] >> 5;
  s.size = ReadU16LE(a + 6) & kSizeMask;
  s.spacing = ReadI16LE(a + 8);
  // The low 12 bits move up so that their sign bit becomes bit 15, then shift back with the sign:
  // 0x0FFF gives -1, 0x2005 gives 5 with absoluteSpacing set.
  uint16_t shift = ReadU16LE(a + 10);
  // A 12-bit two's complement number.
  s.baseShift = static_cast<int16_t>(
                    static_cast<uint16_t>((shift & kBaseShiftMask) << (16 - kBaseShiftBits))) >>
                (16 - kBaseShiftBits);
  s.absoluteSpacing = shift & kAbsoluteSpacing;
  s.colour = ReadU32LE(a + 12) & kColourMask;
  s.decorationColour = ReadU32LE(a + 16) & kColourMask;
  return s;
}

// The position must be below fonts.size(). The reference may point into fontTable, so it must not
// outlive this FrameText.
const FontDescription& FrameText::FontOf(int position) const {
  static const FontDescription kDefault = [] {
    FontDescription d;
    TexInitFontDesc(d.data());
    return d;
  }();
  auto it = fontTable.find(fonts[position]);
  return it == fontTable.end() ? kDefault : it->second;
}

std::optional<FrameText> ReadFrameText(const uint8_t* r, const FDMPAGESET& pageSet) {
  std::optional<std::vector<uint8_t>> area = DataArea(r, pageSet);
  // subspan needs at least kTextDataAt bytes to be there.
  if (!area || area->size() < kTextDataAt) return std::nullopt;
  Reader in(std::span<const uint8_t>(*area).subspan(kTextDataAt));
  bool simple = ReadU16LE(r + kTextLineCountAt) & kTextSimpleForm;
  return simple ? ReadSimple(r, in) : ReadFull(r, in);
}

bool IsHalfWidth(char16_t code) {
  return code <= kLastSingleByte || (code >= kHalfWidthKanaFirst && code <= kHalfWidthKanaLast);
}

}  // namespace fdm

int FdmGetTextFrameFont(HFDM store, const FDMPAGESET* pageSet, const void* record, int size,
                        int fontClass, void* description) {
  return fdm::Guarded(store, 0, [&] {
    if (!pageSet || !record || !description || fontClass < FDM_FONT_JAPANESE ||
        fontClass > FDM_FONT_FOURTH) {
      fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    }
    const auto* r = static_cast<const uint8_t*>(record);
    if (size < fdm::kTextFrameBytes || !fdm::IsTextFrame(fdm::KindOf(r))) return 0;
    // DataArea copies WholeSize(r) bytes of such a record, so they must all lie within the
    // caller's size.
    if (fdm::ReadU32LE(r + fdm::kTextAreaAt) == fdm::kTextInRecord &&
        fdm::WholeSize(r) > static_cast<uint32_t>(size)) {
      return 0;
    }
    // The font table stands last, behind parts of varying length, so the whole text is read to
    // reach it. A text that cannot be read gives 0 without setting an error here, unlike a bad
    // argument.
    std::optional<fdm::FrameText> text = fdm::ReadFrameText(r, *pageSet);
    if (!text) return 0;
    auto entry = text->fontTable.find(fdm::DefaultFonts(r)[fontClass]);
    if (entry == text->fontTable.end()) return 0;
    std::copy(entry->second.begin(), entry->second.end(), static_cast<uint8_t*>(description));
    return 1;
  });
}
