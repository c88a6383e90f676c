// The fonts of the open text frame: the frame's font table, the style
// variants of a font, the default font class of a character, the font a
// typed character takes, font changes over a range and the full-width and
// half-width conversion of a range.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bwmisc32/MiscString.h"
#include "bwmisc32/MiscWidth.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "objectmodel/attributes/CharStyle.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "text/TextFrameEditor.h"
#include "view/errors/LibraryErrors.h"

using namespace textstore;

namespace {

constexpr int kJapaneseFontAt = 40;
constexpr int kSecondFontAt = 42;
constexpr int kAlphabetFontAt = 44;
constexpr int kFourthFontAt = 46;
constexpr int kFontCountAt = 60;
// Negative ids that refer to another font of the record instead of a table entry. ResolveFontId
// turns them into the id that the record holds there.
constexpr int kSameAsJapanese = -2;
constexpr int kSameAsAlphabet = -3;
// Lies outside the ids AddFont hands out, which start at 0, so no table entry matches it.
constexpr int kNoCachedFont = -1000;
constexpr int kBoldWeight = 700;
// Byte 98 bit 1 of a description: the face serves every character class.
constexpr uint8_t kServesAllClasses = 0x02;
constexpr uint16_t kSingleByteTestBits = 0x4C;
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr int kFontChunk = 300;
constexpr int kWidthChunk = 75;
constexpr uint8_t kHScaleMask = 0x1F;
constexpr uint8_t kHScaleHalfForm = 1;
// The half-width katakana that may join with a sound mark behind them. The marks themselves,
// U+FF9E and U+FF9F, lie just past the end of the range.
constexpr char16_t kFirstHalfKanaBase = 0xFF67;
constexpr char16_t kLastHalfKanaBase = 0xFF9D;

// Characters that take the frame's Japanese font whatever font is typed or applied.
bool IsFrameSpace(char16_t c) { return c == kParagraphEnd || c == kSpace || c == kTab; }

// Only a weight of exactly 700 counts as bold; 600 or 800 does not.
bool IsBold(const uint8_t* d) { return shared::ReadI32LE(d + kTexFontWeightAt) == kBoldWeight; }
bool IsItalic(const uint8_t* d) { return d[kTexFontItalicAt] != 0; }

}  // namespace

int CTextFrameEditor::JapaneseFont() const {
  return shared::ReadI16LE(record_.data() + kJapaneseFontAt);
}

int CTextFrameEditor::AlphabetFont() const {
  return shared::ReadI16LE(record_.data() + kAlphabetFontAt);
}

int CTextFrameEditor::FontCount() const { return shared::ReadU16LE(record_.data() + kFontCountAt); }

int CTextFrameEditor::ResolveFontId(int id) const {
  if (id == kSameAsJapanese) return JapaneseFont();
  if (id == kSameAsAlphabet) return AlphabetFont();
  return id;
}

// Fills out in either case: with the table's description and result 1, or with the default
// attributes and result 0 when no entry has the id. Callers that ignore the result therefore still
// work with a filled description. The last font found is kept, because runs of characters tend to
// ask for the same one.
int CTextFrameEditor::FontDescriptionOf(int id, uint8_t* out) {
  id = ResolveFontId(id);
  if (id == cachedFontId_) {
    std::memcpy(out, cachedFont_.data(), kFontDescriptionBytes);
    return 1;
  }
  const uint32_t bytes = MiscBlockSize(fontTableBlock_);
  uint8_t entry[kFontEntryBytes];
  // An entry is a 16-bit id followed by the description. The bound leaves out an incomplete entry
  // at the end of the block.
  for (uint32_t at = 0; at + kFontEntryBytes <= bytes; at += kFontEntryBytes) {
    if (MiscBlockRead(fontTableBlock_, at, kFontEntryBytes, entry) != kFontEntryBytes) break;
    if (shared::ReadU16LE(entry) != id) continue;
    std::memcpy(out, entry + 2, kFontDescriptionBytes);
    cachedFontId_ = id;
    std::memcpy(cachedFont_.data(), entry + 2, kFontDescriptionBytes);
    return 1;
  }
  GetDefaultTextAttributes(out);
  return 0;
}

// Two descriptions are the same font when face and style names agree; their other fields are not
// compared. Without a match the id is left as the caller set it.
int CTextFrameEditor::FindFont(const uint8_t* description, int* id) {
  const std::u16string face = TexFontFaceName(description);
  const std::u16string style = TexFontStyleName(description);
  const uint32_t bytes = MiscBlockSize(fontTableBlock_);
  uint8_t entry[kFontEntryBytes];
  for (uint32_t at = 0; at + kFontEntryBytes <= bytes; at += kFontEntryBytes) {
    if (MiscBlockRead(fontTableBlock_, at, kFontEntryBytes, entry) != kFontEntryBytes) break;
    if (TexFontFaceName(entry + 2) == face && TexFontStyleName(entry + 2) == style) {
      *id = shared::ReadU16LE(entry);
      return 1;
    }
  }
  return 0;
}

// Gives the font the lowest free id and inserts it at that index, which keeps the table sorted by
// id. With ids 0, 1 and 3 present, the loop stops at index 2, and the new entry gets id 2 and goes
// in front of 3. The search for a gap relies on this order, so entries must not be appended or
// moved in any other way.
int CTextFrameEditor::AddFont(const uint8_t* description, int* id) {
  const int count = static_cast<int>(MiscBlockSize(fontTableBlock_) / kFontEntryBytes);
  int index = 0;
  for (; index < count; ++index) {
    uint8_t idBytes[2];
    if (MiscBlockRead(fontTableBlock_, index * kFontEntryBytes, 2, idBytes) != 2) break;
    if (shared::ReadU16LE(idBytes) != index) break;
  }
  uint8_t entry[kFontEntryBytes];
  shared::PutU16LE(entry, static_cast<uint16_t>(index));
  std::memcpy(entry + 2, description, kFontDescriptionBytes);
  // The count in the record is raised only after the entry is in. On failure the caller gets the
  // Japanese font's id together with result 0.
  if (MiscBlockInsert(fontTableBlock_, index * kFontEntryBytes, kFontEntryBytes, entry) !=
      kFontEntryBytes) {
    *id = JapaneseFont();
    return 0;
  }
  shared::PutU16LE(record_.data() + kFontCountAt, static_cast<uint16_t>(FontCount() + 1));
  // Whatever was kept by font id is dropped whenever the table changes, since an id freed by
  // RemoveUnusedFonts can come back here for another font.
  cachedFontId_ = kNoCachedFont;
  advances_.clear();
  *id = index;
  return 1;
}

int CTextFrameEditor::FindOrAddFont(const uint8_t* description, int* id) {
  if (FindFont(description, id)) return 1;
  return AddFont(description, id);
}

// Turns a style's font name into a table id, adding the font if needed. The reserved Japanese name
// means the frame's own Japanese font and adds nothing.
int CTextFrameEditor::FontIdFromName(std::u16string_view name, int* id) {
  if (name == kJapaneseFontName) {
    *id = JapaneseFont();
    return 1;
  }
  uint8_t description[kFontDescriptionBytes];
  // A string_view need not end in a null, which the library call expects, hence the copy.
  const std::u16string text(name);
  if (!TexGetFontDescription(reinterpret_cast<LPCWSTR>(text.c_str()), kTexStyleAsNamed,
                             description)) {
    // A name the library can't describe ends up as the default font, so it still yields a usable
    // id.
    GetDefaultTextAttributes(description);
  }
  return FindOrAddFont(description, id);
}

std::u16string CTextFrameEditor::FontNameOf(int id) {
  if (!IsOpen()) return {};
  uint8_t description[kFontDescriptionBytes];
  FontDescriptionOf(id, description);
  return TexFontText(description);
}

// Deletes the entries whose id is not marked in used, an array of count flags indexed by id; ids
// from count upward are deleted too. The remaining fonts keep their ids, so font records in the
// text stay valid. From ids 0, 1, 2 with only 1 unused, 0 and 2 remain, and the next AddFont hands
// out 1.
void CTextFrameEditor::RemoveUnusedFonts(const uint8_t* used, int count) {
  uint32_t at = 0;
  while (at + kFontEntryBytes <= MiscBlockSize(fontTableBlock_)) {
    uint8_t idBytes[2];
    MiscBlockRead(fontTableBlock_, at, 2, idBytes);
    const int id = shared::ReadU16LE(idBytes);
    if (id < count && used[id]) {
      at += kFontEntryBytes;
      continue;
    }
    // The next entry moves up into this place, so the position stays and the block size is read
    // again by the loop condition.
    MiscBlockDelete(fontTableBlock_, at, kFontEntryBytes);
  }
  shared::PutU16LE(record_.data() + kFontCountAt,
                   static_cast<uint16_t>(MiscBlockSize(fontTableBlock_) / kFontEntryBytes));
  cachedFontId_ = kNoCachedFont;
  advances_.clear();
}

// Finds the same face in another style and adds it to the table when it is new. If the library has
// no such style, or the table can't take it, the character keeps its font.
int CTextFrameEditor::StyleVariant(int id, uint32_t style) {
  uint8_t description[kFontDescriptionBytes];
  FontDescriptionOf(id, description);
  const std::u16string face = TexFontFaceName(description);
  uint8_t variant[kFontDescriptionBytes];
  if (!TexGetFontDescription(reinterpret_cast<LPCWSTR>(face.c_str()), style, variant)) return id;
  int found = id;
  // A failed AddFont leaves the Japanese font in found; that value is discarded in favour of the
  // old id.
  return FindOrAddFont(variant, &found) ? found : id;
}

// The four style methods each change one property and carry the other over from the current
// description: italic on a bold font asks for bold italic, not plain italic.
int CTextFrameEditor::WithItalic(int id) {
  uint8_t d[kFontDescriptionBytes];
  FontDescriptionOf(id, d);
  return StyleVariant(id, IsBold(d) ? kTexStyleBoldItalic : kTexStyleItalic);
}

int CTextFrameEditor::WithoutItalic(int id) {
  uint8_t d[kFontDescriptionBytes];
  FontDescriptionOf(id, d);
  return StyleVariant(id, IsBold(d) ? kTexStyleBold : kTexStyleRegular);
}

int CTextFrameEditor::WithBold(int id) {
  uint8_t d[kFontDescriptionBytes];
  FontDescriptionOf(id, d);
  return StyleVariant(id, IsItalic(d) ? kTexStyleBoldItalic : kTexStyleBold);
}

int CTextFrameEditor::WithoutBold(int id) {
  uint8_t d[kFontDescriptionBytes];
  FontDescriptionOf(id, d);
  return StyleVariant(id, IsItalic(d) ? kTexStyleItalic : kTexStyleRegular);
}

// Sorts a character as 1 Japanese, 2 Latin, Greek or Cyrillic, 3 digit, or 0 for none. The upper
// half of the property word decides which class is tested, and the same bit in the lower half must
// confirm it; otherwise the result is 0. Digits are tested first, so they don't fall into the
// Latin class.
int CTextFrameEditor::CharFontClass(char16_t code, const uint8_t* description) {
  if (code == kSpace) return 0;
  uint8_t japanese[kFontDescriptionBytes];
  FontDescriptionOf(JapaneseFont(), japanese);
  const uint32_t p = TexGetCharProperty(code, description, japanese);
  const uint32_t h = p >> 16;
  if (h & kTexClassDigit) return (p & kTexClassDigit) ? 3 : 0;
  constexpr uint32_t kLatinClasses =
      kTexClassLatin | kTexClassLatinExtended | kTexClassGreekCyrillic;
  if (h & kLatinClasses) {
    return (p & kLatinClasses) && (TexCharFontFlags(code, description) & 0x44) ? 2 : 0;
  }
  if (h & kTexClassJapanese) return (p & kTexClassJapanese) ? 1 : 0;
  return 0;
}

int CTextFrameEditor::DefaultFontForClass(char16_t code) {
  uint8_t d[kFontDescriptionBytes];
  FontDescriptionOf(JapaneseFont(), d);
  switch (CharFontClass(code, d)) {
    case 2:
      return AlphabetFont();
    case 3:
      return ResolveFontId(shared::ReadI16LE(record_.data() + kFourthFontAt));
    default:
      return JapaneseFont();
  }
}

// The fonts array is ordered as in the record: 0 Japanese, 1 second, 2 alphabet, 3 digits. The
// class comes from the current font's description, or from the character code alone when
// classByCode_ is set or the font is not in the table.
int CTextFrameEditor::TypedCharFont(char16_t code, int current, const std::array<int, 4>& fonts) {
  if (IsFrameSpace(code)) return JapaneseFont();
  int font = fonts[0];
  uint8_t d[kFontDescriptionBytes];
  if (!classByCode_ && FontDescriptionOf(current, d)) {
    const int c = CharFontClass(code, d);
    font = c == 2 ? fonts[2] : c == 3 ? fonts[3] : fonts[0];
  } else if (!MiscIsHalfWidth89(code)) {
    font = fonts[0];
  } else if (MiscIsDigit99(code)) {
    // Reached only by half-width characters, so full-width digits take the Japanese font on this
    // path.
    font = fonts[3];
  } else {
    font = MiscIsJapanese79(code) ? fonts[0] : fonts[2];
  }
  // A forced font of 0 means none. Spaces, tabs and paragraph ends have already returned and are
  // not affected by it.
  return forcedFont_ ? forcedFont_ : font;
}

// Picks the font for one character of a range and reports its class, which ChangeFontsOfRange uses
// to decide whether the character is changed at all. Modes 6 and 7 set one font group and go by
// the character properties; the other modes go through CharFontClass.
int CTextFrameEditor::ChooseFontForChar(char16_t code, int current, const std::array<int, 4>& fonts,
                                        int* fontClass, int mode, const std::array<bool, 4>& use) {
  *fontClass = 0;
  if (IsFrameSpace(code)) return JapaneseFont();
  // The descriptions of the range's Japanese and alphabet fonts were taken
  // when the change began; others are looked up.
  uint8_t d[kFontDescriptionBytes];
  bool known = false;
  // The use flags are set only in modes 6 and 7, so in other modes the description is looked up by
  // id.
  if (current == fonts[0] && use[0]) {
    std::memcpy(d, defaultDescriptions_[0].data(), kFontDescriptionBytes);
    known = true;
  } else if (current == fonts[2] && use[2]) {
    std::memcpy(d, defaultDescriptions_[2].data(), kFontDescriptionBytes);
    known = true;
  } else {
    known = FontDescriptionOf(current, d) != 0;
  }
  if (mode == 6 || mode == 7) {
    uint8_t japanese[kFontDescriptionBytes];
    FontDescriptionOf(JapaneseFont(), japanese);
    const uint32_t p = TexGetCharProperty(code, known ? d : nullptr, japanese);
    const uint32_t h = p >> 16;
    constexpr uint32_t kLatinClasses = 0x54;
    if (h & kTexClassDigit) {
      // The comma expression stores the class first and then returns the font.
      if (use[3] && (p & kTexClassDigit)) return *fontClass = 3, fonts[3];
    } else if (h & kLatinClasses) {
      if (use[2] && (p & kLatinClasses)) return *fontClass = 2, fonts[2];
    } else if (h & kTexClassJapanese) {
      if (use[1] && (p & kTexClassJapanese)) return *fontClass = 1, fonts[1];
    }
    // The class is still 0 here. Mode 7 relies on that: its caller then puts the current font
    // back.
    return fonts[0];
  }
  if (known && (d[kTexFontScriptsAt] & kServesAllClasses)) return fonts[0];
  switch (CharFontClass(code, known ? d : nullptr)) {
    case 1:
      *fontClass = 1;
      // A Japanese character moves to the new font only if that font can show it as a double-byte
      // character; otherwise it keeps the font it has.
      return current == fonts[0] || JapaneseFontCovers(code, fonts[0]) ? fonts[0] : current;
    case 3:
      *fontClass = 3;
      return fonts[3];
    // Characters of class 0 are treated as alphabet characters here and reported as class 2.
    default:
      *fontClass = 2;
      return fonts[2];
  }
}

bool CTextFrameEditor::FontIsSingleByteFor(char16_t code, const uint8_t* description) {
  if (description[kTexFontCharSetAt] == 0) return true;
  return (description[kTexFontPitchAt] & 0x02) &&
         (TexCharFontFlags(code, description) & kSingleByteTestBits);
}

// An id missing from the table is judged by the default attributes, which FontDescriptionOf fills
// in.
bool CTextFrameEditor::JapaneseFontCovers(char16_t code, int id) {
  uint8_t d[kFontDescriptionBytes];
  FontDescriptionOf(id, d);
  return !FontIsSingleByteFor(code, d);
}

// Mode 0 applies the fonts given in the change style, 2 and 3 add italic and bold, 4 and 5 remove
// them, 6 sets the Japanese font for the whole range, 7 sets the alphabet font on alphabet
// characters and digits only, and 8 applies the description passed in. Only the font records are
// rewritten; the text units stay.
void CTextFrameEditor::ChangeFontsOfRange(const TextRange& range, int mode,
                                          const uint8_t* description) {
  std::array<int, 4> fonts = {
      JapaneseFont(), ResolveFontId(shared::ReadI16LE(record_.data() + kSecondFontAt)),
      AlphabetFont(), ResolveFontId(shared::ReadI16LE(record_.data() + kFourthFontAt))};
  std::array<bool, 4> use{};
  CCharStyle* style = document_ ? document_->GetChangeCharStyle() : nullptr;
  const bool kanjiGiven = style && !style->m_unset[CCharStyle::kKanjiFont];
  const bool alphabetGiven = style && !style->m_unset[CCharStyle::kAlphabetFont];
  if ((mode == 0 || mode == 6) && kanjiGiven) {
    int id = JapaneseFont();
    if (!FontIdFromName(style->m_kanjiFont, &id)) id = JapaneseFont();
    fonts[0] = fonts[1] = id;
    if (mode == 6) fonts = {id, id, id, id};
  }
  if ((mode == 0 || mode == 7) && alphabetGiven) {
    if (style->m_alphabetFont == kJapaneseFontName) {
      // Means the Japanese font as just chosen above, not the one in the record, so the Japanese
      // font must be settled before this block.
      fonts[2] = fonts[3] = fonts[0];
    } else {
      int id = AlphabetFont();
      if (!FontIdFromName(style->m_alphabetFont, &id)) id = AlphabetFont();
      fonts[2] = fonts[3] = id;
    }
  }
  if (mode == 8 && description) {
    int id = JapaneseFont();
    FindOrAddFont(description, &id);
    fonts[2] = fonts[3] = id;
    // A font that is single-byte for the ideographic space has no use for Japanese text, so it
    // replaces only the alphabet and digit fonts.
    if (!FontIsSingleByteFor(kIdeographicSpace, description)) fonts[0] = fonts[1] = id;
  }
  for (int i = 0; i < 4; ++i) {
    const bool exists = FontDescriptionOf(fonts[i], defaultDescriptions_[i].data()) != 0;
    use[i] = exists && ((mode == 6 && i < 2) || (mode == 7 && i >= 2));
  }
  const int first = std::max(range.start, 0);
  const int last = std::min(range.end, CharCount() + 1);
  // Both ends are inclusive and clamped to the text: 5 to 9 makes 5 records, with the new ones
  // collected from position 10.
  const int total = last - first + 1;
  if (total <= 0) return;
  const int behind = last + 1;
  int written = 0;
  for (int at = first; at <= last; at += kFontChunk) {
    const int n = std::min(kFontChunk, last - at + 1);
    std::vector<char16_t> units(n);
    std::vector<uint8_t> records(static_cast<size_t>(n) * kFontRecordBytes);
    // The chunks inserted so far lie behind last, so the positions still to be read have not
    // moved.
    ReadRange(at, n, units.data(), nullptr, records.data());
    for (int i = 0; i < n; ++i) {
      uint8_t* record = records.data() + i * kFontRecordBytes;
      const int current = shared::ReadI16LE(record);
      int font = current;
      int fontClass = 0;
      // Spaces, tabs and paragraph ends stay in the Japanese font whatever
      // the change.
      switch (IsFrameSpace(units[i]) ? 1 : mode) {
        case 2:
          font = WithItalic(current);
          break;
        case 3:
          font = WithBold(current);
          break;
        case 4:
          font = WithoutItalic(current);
          break;
        case 5:
          font = WithoutBold(current);
          break;
        default:
          // Spaces arrive here as case 1, which has no label of its own, and ChooseFontForChar
          // answers them before looking at the mode.
          font = ChooseFontForChar(units[i], current, fonts, &fontClass, mode, use);
          // If the style gives only one of the two fonts, characters of the other group keep
          // theirs: classes 0 and 1 belong to the Japanese font, 2 and 3 to the alphabet font.
          if (mode == 0 && !IsFrameSpace(units[i]) &&
              ((fontClass < 2 && !kanjiGiven) || (fontClass >= 2 && !alphabetGiven))) {
            font = current;
          }
          if (mode == 7 && fontClass < 2 && !IsFrameSpace(units[i])) font = current;
          break;
      }
      shared::PutI16LE(record, static_cast<int16_t>(font));
    }
    // The new records go behind the range; the old ones are deleted once
    // every chunk is in, so a failed insert leaves the old fonts.
    const auto count = static_cast<uint32_t>(n);
    const uint32_t in = MiscBlockInsert(fontRecBlock_, behind + written, count, records.data());
    if (in != count) {
      // Takes out the earlier chunks together with the part of this one that got in.
      MiscBlockDelete(fontRecBlock_, behind, written + in);
      blockFailed_ = true;
      EmptyWindows();
      return;
    }
    written += n;
  }
  // Removing the old records lets the new ones slide into place: with 5 to 9 replaced, those at 10
  // to 14 become 5 to 9.
  MiscBlockDelete(fontRecBlock_, first, total);
  // In a simple frame the record's own fonts follow the change.
  if (simpleForm_) {
    shared::PutI16LE(record_.data() + kJapaneseFontAt, static_cast<int16_t>(fonts[0]));
    shared::PutI16LE(record_.data() + kSecondFontAt, static_cast<int16_t>(fonts[1]));
    shared::PutI16LE(record_.data() + kAlphabetFontAt, static_cast<int16_t>(fonts[2]));
    shared::PutI16LE(record_.data() + kFourthFontAt, static_cast<int16_t>(fonts[3]));
  }
  EmptyWindows();
  textChanged_ = true;
  UpdateSuperscriptsIn(first, last);
  Reflow(std::max(range.startLine, 1), first, last, 0);
}

// Throws when the converted text would exceed kMaxTextUnits; reaching it exactly is allowed. It
// must run before the converting pass, which changes the text piece by piece.
void CTextFrameEditor::RefuseWidthGrowthPastLimit(const TextRange& range, bool toFull) {
  // A pass over the pieces that only counts the growth.
  int growth = 0;
  ConvertWidthPieces(range, std::max(range.start, 1), toFull, false, &growth);
  if (CharCount() + growth > kMaxTextUnits) {
    EmptyWindows();
    ThrowDocumentError(kErrTextFull);
  }
}

void CTextFrameEditor::ConvertWidthOfRange(const TextRange& range, bool toFull) {
  const int first = std::max(range.start, 1);
  // Two passes over the same pieces: the first only counts the growth, so
  // that a conversion that would pass the unit limit is refused before any
  // piece changes; the second converts.
  RefuseWidthGrowthPastLimit(range, toFull);
  int growth = 0;
  // The returned end already includes the growth, so the layout below covers the whole converted
  // text.
  const int last = ConvertWidthPieces(range, first, toFull, true, &growth);
  // The groups stay unconverted, but their layout values follow the frame
  // as it is now.
  UpdateSuperscriptsIn(range.start, last);
  Reflow(std::max(range.startLine, 1), range.start, last, 0);
}

// Walks the range in pieces of at most 75 units that contain no paragraph end or group header.
// Without apply the text stays as it is and only growth is computed, by the same conversion, so
// both passes agree on the count. Returns the end of the range as it stands afterwards.
int CTextFrameEditor::ConvertWidthPieces(const TextRange& range, int first, bool toFull, bool apply,
                                         int* growth) {
  *growth = 0;
  int p = first;
  int last = std::min(range.end, CharCount() + 1);
  while (p <= last) {
    const char16_t c = GetChar(p);
    // Groups stay unconverted.
    if (c == kParagraphEnd) {
      p += 1 + PropertyGroupLength(p);
      continue;
    }
    if (c == kGroupHeader) {
      const int header = GetChar(p + 1);
      // The unit behind the header start holds the header's length, and the third unit from the
      // header's end the length of the group's content. With 8 and 5, the step is 13 plus the
      // trailer.
      p += header + (GetChar(p + header - 3) & kGroupByteMask) + kTrailerUnits;
      continue;
    }
    int end = p;
    // The first unit is neither kind of break, having been tested above, so a piece holds at least
    // one unit and the loop advances.
    while (end <= last && end - p < kWidthChunk) {
      const char16_t u = GetChar(end);
      if (u == kParagraphEnd || u == kGroupHeader) break;
      ++end;
    }
    const int n = end - p;
    std::vector<char16_t> units(n);
    std::vector<uint8_t> attrs(static_cast<size_t>(n) * kAttributeBytes);
    std::vector<uint8_t> fonts(static_cast<size_t>(n) * kFontRecordBytes);
    ReadRange(p, n, units.data(), attrs.data(), fonts.data());
    std::vector<char16_t> outUnits;
    std::vector<uint8_t> outAttrs;
    std::vector<uint8_t> outFonts;
    // Adds one converted unit with copies of the attribute and font records of source unit from.
    // The counting pass needs only the unit.
    auto put = [&](char16_t unit, int from, bool convertible) {
      outUnits.push_back(unit);
      if (!apply) return;
      std::vector<uint8_t> attr(attrs.begin() + from * kAttributeBytes,
                                attrs.begin() + (from + 1) * kAttributeBytes);
      std::vector<uint8_t> font(fonts.begin() + from * kFontRecordBytes,
                                fonts.begin() + (from + 1) * kFontRecordBytes);
      // A character without a half-width form is kept and narrowed by its horizontal scale
      // instead. Only the low five bits change: 0xA7 becomes 0xA1.
      if (!toFull && !convertible) {
        attr[kAttrHScaleAt] =
            static_cast<uint8_t>((attr[kAttrHScaleAt] & ~kHScaleMask) | kHScaleHalfForm);
      }
      uint8_t d[kFontDescriptionBytes];
      const bool known = FontDescriptionOf(shared::ReadI16LE(font.data()), d) != 0;
      // The test looks at the converted unit: one that is neither Latin nor half-width kana goes
      // to the Japanese font, unless its present font serves every class.
      if (!(TexCharFontFlags(unit, nullptr) & (kTexCharLatin | kTexCharHalfKana)) &&
          !(known && (d[kTexFontScriptsAt] & kServesAllClasses))) {
        shared::PutI16LE(font.data(), static_cast<int16_t>(JapaneseFont()));
      }
      outAttrs.insert(outAttrs.end(), attr.begin(), attr.end());
      outFonts.insert(outFonts.end(), font.begin(), font.end());
    };
    for (int i = 0; i < n; ++i) {
      const char16_t u = units[i];
      if (u == kTab || u == kGroupTrailer || u == kPropertyGroup) {
        outUnits.push_back(u);
        outAttrs.insert(outAttrs.end(), attrs.begin() + i * kAttributeBytes,
                        attrs.begin() + (i + 1) * kAttributeBytes);
        outFonts.insert(outFonts.end(), fonts.begin() + i * kFontRecordBytes,
                        fonts.begin() + (i + 1) * kFontRecordBytes);
        continue;
      }
      if (toFull) {
        // Kana and sound mark become one full-width unit, which shortens the text by one. If they
        // don't combine, each is converted by itself.
        if (u >= kFirstHalfKanaBase && u <= kLastHalfKanaBase && i + 1 < n &&
            MiscIsVoicedMark135(units[i + 1])) {
          if (const char16_t combined = MiscCombineVoiced67(u, units[i + 1])) {
            put(combined, i, true);
            ++i;
            continue;
          }
        }
        put(MiscConvertChar40(u), i, true);
        continue;
      }
      WCHAR mark = 0;
      const char16_t half = MiscConvertChar339(u, &mark);
      // A character that is already half-width comes back unchanged but must not be narrowed as
      // well.
      const bool hasHalfForm = half != u || MiscIsHalfWidth89(u);
      put(half, i, hasHalfForm);
      // The sound mark takes copies of its character's records.
      if (mark) put(mark, i, true);
    }
    const int out = static_cast<int>(outUnits.size());
    *growth += out - n;
    if (!apply) {
      p = end;
      continue;
    }
    // The new units go in front of the old ones, which are deleted after,
    // so a failed insert leaves the piece as it was.
    const int inserted =
        InsertBeforeDeleting(p, out, outUnits.data(), outAttrs.data(), outFonts.data(), n);
    // Nothing was inserted, so the conversion stops here; the pieces before this one stay
    // converted.
    if (inserted == 0) return last;
    DeleteRange(p + inserted, n);
    // Lines behind the piece start later or earlier by the difference. With 10 units at 20
    // replaced by 12, the old ones are deleted from 32, later lines and the range end move by 2,
    // and the walk goes on at 32.
    ShiftFollowingLines(LineOfPosition(range.startLine, p), inserted - n);
    last += inserted - n;
    p += inserted;
  }
  return last;
}
