// The RTF writer: one set of TextBuffers as an RTF document with a font
// table, a colour table, an optional title, a fixed page block and one group
// per run of equally formatted characters.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/services/UnitConversions.h"
#include "text/convert/RtfOutput.h"
#include "text/convert/TextConverter.h"

using namespace textconv;

namespace {

// Twips per unit of the indent bytes that WriteFormat scales: a left indent of 2 becomes \li210.
constexpr int kIndentTwips = 105;

// The page block: A4 portrait with margins of 30 mm, in twips.
int PaperTwips(int hundredthsMm) { return ((hundredthsMm * 720 + 1270) / 2540) * 2; }
// Page sizes are in hundredths of a millimetre. PaperTwips rounds to whole 1/720 inch and doubles,
// so its results are even: 21000 gives 5953 * 2 = 11906 twips, 29700 gives 16838 and 3000 gives
// 1700.
constexpr int kPaperWidth = 21000;
constexpr int kPaperHeight = 29700;
constexpr int kPaperMargin = 3000;

struct RtfFontEntry {
  int number;
  uint16_t id;
  uint8_t record[kFontRecordBytes];
};

// Characters that share all 20 attribute bytes and the same font slot; written as one RTF group.
struct RtfTextRun {
  CharAttr attr;
  uint16_t fontId = 0;
  std::u16string text;
};

// Zero in lineSpacing or spaceBefore means "not given" and writes no keyword. The indents are
// counts of kIndentTwips, with first relative to left.
struct RtfParagraphFormat {
  uint8_t alignment = 0;
  int lineSpacing = 0;
  int spaceBefore = 0;
  int16_t left = 0;
  int16_t right = 0;
  int16_t first = 0;
};

// kind tells which member counts: run for kText, format for kFormat, neither for kParagraphEnd.
struct RtfSegment {
  enum Kind { kText = 0, kFormat = 1, kParagraphEnd = 5 } kind;
  RtfTextRun run;
  RtfParagraphFormat format;
};

// Reads little-endian units at byte offset at, stopping at the first zero unit or after
// kTexFontNameUnits, so a completely filled field needs no terminator.
std::u16string Utf16Field(const uint8_t* record, int at) {
  std::u16string text;
  for (int i = 0; i < kTexFontNameUnits; ++i) {
    const char16_t u = static_cast<char16_t>(record[at + 2 * i] | record[at + 2 * i + 1] << 8);
    if (!u) break;
    text.push_back(u);
  }
  return text;
}

// Works in two passes, because RTF wants its font and colour tables ahead of the text: the blocks
// are first read into fonts_, colours_ and segments_, then header and segments are written. The
// buffers are held by reference and must outlive the writer.
class RtfWriter {
 public:
  RtfWriter(const TextBuffers& buffers, IStream* stream) : buffers_(buffers), out_(stream) {}

  int Run(const TextConverter::RtfTitle* title);

 private:
  bool ReadFonts();
  bool ReadSegments();
  int ColourIndex(uint32_t colour);
  const RtfFontEntry* FontOf(uint16_t id) const;
  void WriteHeader(const TextConverter::RtfTitle* title);
  void WriteRun(const RtfTextRun& run);
  void WriteFormat(const RtfParagraphFormat& format);
  void Keyword(const char* word) { out_.Write(word); }
  void Keyword(const char* word, long n) {
    out_.Write(word);
    out_.WriteNumber(n);
  }

  const TextBuffers& buffers_;
  RtfOutput out_;
  std::vector<RtfFontEntry> fonts_;
  std::vector<uint32_t> colours_;
  std::vector<RtfSegment> segments_;
};

bool RtfWriter::ReadFonts() {
  const uint32_t bytes = MiscBlockSize(buffers_.fonts);
  // Entry k becomes RTF font number k. Trailing bytes too few for a whole entry are ignored.
  for (uint32_t at = 0; at + kFontEntryBytes <= bytes; at += kFontEntryBytes) {
    uint8_t entry[kFontEntryBytes];
    if (MiscBlockRead(buffers_.fonts, at, kFontEntryBytes, entry) != kFontEntryBytes) return false;
    RtfFontEntry font{static_cast<int>(fonts_.size()), static_cast<uint16_t>(entry[0] | entry[1] << 8),
                      {}};
    std::memcpy(font.record, entry + 2, kFontRecordBytes);
    fonts_.push_back(font);
  }
  // A table without fonts could not be read again: the text library's
  // default font stands in as font 0, which runs without a font entry take.
  if (fonts_.empty()) {
    RtfFontEntry font{0, kNoFontId, {}};
    TexInitFontDesc(font.record);
    fonts_.push_back(font);
  }
  return true;
}

// Answers a 1-based index, since entry 0 of the written table is the empty automatic colour. An
// unseen colour is appended, which only helps before WriteHeader has written the table;
// ReadSegments therefore registers the colours of each run in advance.
int RtfWriter::ColourIndex(uint32_t colour) {
  for (size_t i = 0; i < colours_.size(); ++i) {
    if (colours_[i] == colour) return static_cast<int>(i) + 1;
  }
  colours_.push_back(colour);
  return static_cast<int>(colours_.size());
}

// The first entry wins if an id occurs twice; null means the table lacks the id.
const RtfFontEntry* RtfWriter::FontOf(uint16_t id) const {
  for (const RtfFontEntry& font : fonts_) {
    if (font.id == id) return &font;
  }
  return nullptr;
}

bool RtfWriter::ReadSegments() {
  const uint32_t units = buffers_.Units();
  // These two blocks count in elements, one per text unit, while the characters block counts
  // bytes. A mismatch would make the indexing below run past a block, so it fails the whole
  // conversion.
  if (MiscBlockSize(buffers_.attributes) != units || MiscBlockSize(buffers_.fontSlots) != units) {
    return false;
  }
  // The blocks are read where they lie, locked while the segments are made.
  struct Locked {
    // Unlocks on every way out, including the return taken when only some of the three locks
    // succeeded.
    MISCBLOCK block;
    const void* data;
    explicit Locked(MISCBLOCK b) : block(b), data(MiscBlockLock(b)) {}
    ~Locked() {
      if (data) MiscBlockUnlock(block);
    }
  };
  const Locked chars(buffers_.characters);
  const Locked attrBlock(buffers_.attributes);
  const Locked slotBlock(buffers_.fontSlots);
  if (!chars.data || !attrBlock.data || !slotBlock.data) return false;
  const auto* text = static_cast<const char16_t*>(chars.data);
  const auto* attrs = static_cast<const uint8_t*>(attrBlock.data);
  const auto* slots = static_cast<const uint8_t*>(slotBlock.data);
  // Reads past the end answer 0, so a structure cut off by the end of the text yields zero lengths
  // and data instead of stray memory.
  auto at = [&](uint32_t i) -> uint32_t { return i < units ? text[i] : 0; };
  for (uint32_t i = 0; i < units;) {
    const char16_t unit = text[i];
    if (unit == kParagraphEnd) {
      segments_.push_back({RtfSegment::kParagraphEnd, {}, {}});
      ++i;
    } else if (unit == kSpanHead) {
      // Skips only the head, so the base characters after it are read as ordinary text and the
      // annotation is dropped. The minimum of 1 keeps the loop moving when the length is 0.
      i += std::max<uint32_t>(at(i + 1), 1);
    } else if (unit == kSpanCloser) {
      i += kSpanCloserUnits;
    } else if (unit == kFormatRun) {
      // A run has at least its four frame units [30, L, L, 30], so a smaller length is raised to
      // 4.
      const uint32_t length = std::max<uint32_t>(at(i + 1), kFormatRunFrameUnits);
      RtfParagraphFormat format;
      bool spaceGiven = false;
      bool spacingGiven = false;
      // Items lie between the two leading and two trailing frame units: with L = 8 at i = 0 they
      // may start at units 2 to 5.
      for (uint32_t item = i + 2; item + 2 < i + length && item < units;) {
        const uint16_t header = static_cast<uint16_t>(text[item]);
        const uint32_t itemUnits = std::max<uint32_t>(header & 0xFF, 1);
        const auto data = [&](uint32_t k) { return static_cast<int16_t>(at(item + 1 + k)); };
        switch (header & 0xFF00) {
          case kItemLineSpacing:
            // A given 0 is stored as 1, because 0 would read as "not given" in WriteFormat.
            format.lineSpacing = data(0) ? data(0) : 1;
            spacingGiven = true;
            break;
          case kItemAlignment:
            format.alignment = static_cast<uint8_t>(data(0) & 0xFF);
            break;
          case kItemIndents: {
            // The high byte of u0 is the first-line indent measured from the margin, but \fi
            // counts from the left indent, hence the subtraction. With u0 = 0 and u1 = 0x0201,
            // left is 2, right is 1 and first is -2, a hanging indent of \fi-210.
            const auto u0 = static_cast<uint16_t>(data(0));
            const auto u1 = static_cast<uint16_t>(data(1));
            format.left = static_cast<int16_t>(u1 >> 8);
            format.right = static_cast<int16_t>(u1 & 0xFF);
            format.first = static_cast<int16_t>((u0 >> 8) - (u1 >> 8));
            break;
          }
          case kItemSpaceBefore:
            format.spaceBefore = data(0) ? data(0) : 1;
            spaceGiven = true;
            break;
          default:
            break;
        }
        // Unknown items are stepped over by their own length; a length of 0 counts as 1 so that
        // the loop ends.
        item += itemUnits;
      }
      // Space before without a line spacing item also sets the line spacing, so both \sb and \sl
      // are written.
      if (spaceGiven && !spacingGiven) format.lineSpacing = format.spaceBefore;
      segments_.push_back({RtfSegment::kFormat, {}, format});
      i += length;
    } else {
      RtfSegment segment{RtfSegment::kText, {}, {}};
      RtfTextRun& run = segment.run;
      std::memcpy(run.attr.bytes, &attrs[i * kAttrBytes], kAttrBytes);
      run.fontId = static_cast<uint16_t>(slots[i * kSlotBytes] | slots[i * kSlotBytes + 1] << 8);
      // The unit at i is no structure unit and matches itself, so the run holds at least one unit
      // and i advances.
      uint32_t end = i;
      while (end < units && text[end] != kParagraphEnd && text[end] != kSpanHead &&
             text[end] != kSpanCloser && text[end] != kFormatRun &&
             std::memcmp(&attrs[end * kAttrBytes], run.attr.bytes, kAttrBytes) == 0 &&
             std::memcmp(&slots[end * kSlotBytes], &slots[i * kSlotBytes], kSlotBytes) == 0) {
        ++end;
      }
      // Registered now so that the colour table is complete before WriteHeader writes it.
      ColourIndex(run.attr.TextColour());
      ColourIndex(run.attr.PatternColour());
      run.text.assign(text + i, text + end);
      segments_.push_back(std::move(segment));
      i = end;
    }
  }
  return true;
}

void RtfWriter::WriteHeader(const TextConverter::RtfTitle* title) {
  Keyword("{\\rtf1\\ansi\\deff0{\\fonttbl");
  for (const RtfFontEntry& font : fonts_) {
    Keyword("{\\f", font.number);
    static const char* const kFamilies[] = {"\\fnil",    "\\froman",  "\\fswiss",
                                            "\\fmodern", "\\fscript", "\\fdecor"};
    // The high four bits give the family and the low two the pitch: 0x31 writes \fmodern and
    // \fprq1. Families outside 1 to 5 fall back to \fnil.
    const int family = (font.record[kTexFontPitchAt] & 0xF0) >> 4;
    Keyword(family >= 1 && family <= 5 ? kFamilies[family] : kFamilies[0]);
    Keyword("\\fprq", font.record[kTexFontPitchAt] & 3);
    Keyword("\\fcharset", font.record[kTexFontCharSetAt]);
    Keyword(" ");
    const std::u16string face = Utf16Field(font.record, kTexFontFaceAt);
    out_.WriteText(face.data(), static_cast<int>(face.size()), 0);
    Keyword(";}");
  }
  out_.Write("}", RtfOutput::kLineEnd);
  // The lone semicolon is entry 0, the automatic colour, which is why ColourIndex starts at 1.
  Keyword("{\\colortbl;");
  for (uint32_t colour : colours_) {
    // Red is in the lowest byte: 0x000000FF gives \red255\green0\blue0. The top byte is not
    // written.
    Keyword("\\red", colour & 0xFF);
    Keyword("\\green", (colour >> 8) & 0xFF);
    Keyword("\\blue", (colour >> 16) & 0xFF);
    Keyword(";");
  }
  out_.Write("}", RtfOutput::kLineEnd);
  if (title) {
    Keyword("{\\info{\\title");
    if (title->length != 0) {
      Keyword(" ");
      out_.WriteText(title->text, title->length, RtfOutput::kEscape);
    }
    out_.Write("}}", RtfOutput::kLineEnd);
  }
  Keyword("\\paperw", PaperTwips(kPaperWidth));
  Keyword("\\paperh", PaperTwips(kPaperHeight));
  Keyword("\\margt", PaperTwips(kPaperMargin));
  Keyword("\\margb", PaperTwips(kPaperMargin));
  Keyword("\\margl", PaperTwips(kPaperMargin));
  Keyword("\\margr", PaperTwips(kPaperMargin));
  out_.Write("\\horzdoc", RtfOutput::kLineEnd);
  out_.Write("\\sectd\\pard", RtfOutput::kLineEnd);
}

void RtfWriter::WriteRun(const RtfTextRun& run) {
  // Indexed directly by attribute fields: the 4-bit underline and border codes need 16 entries,
  // the 3-bit shading code needs 8. Keep these sizes if an entry changes.
  static const char* const kUnderlines[] = {
      "",        "\\ul",     "\\ulth",     "\\ulth",     "\\uld",      "\\uld",
      "\\uld",   "\\uldb",   "\\uldashd",  "\\uldashd",  "\\uldashdd", "\\uldashdd",
      "\\ulwave", "\\ulwave", "\\ulwave",  "\\uld"};
  static const char* const kPatterns[] = {"",           "\\chbgdcross", "\\chbgcross",
                                          "\\chbgdkdcross", "\\chbgbdiag", "\\chbgfdiag",
                                          "\\chbgdkfdiag", "\\chbgdkcross"};
  struct BorderStyle {
    const char* style;
    int width;
  };
  static const BorderStyle kBorders[] = {
      {"", 0},            {"\\brdrs", 10},      {"\\brdrs", 30},      {"\\brdrs", 45},
      {"\\brdrdash", 10}, {"\\brdrdash", 30},   {"\\brdrdash", 45},   {"\\brdrdb", 10},
      {"\\brdrdashd", 10}, {"\\brdrdashd", 30}, {"\\brdrdashdd", 10}, {"\\brdrdashdd", 30},
      {"\\brdrwavy", 10}, {"\\brdrwavy", 30},   {"\\brdrwavydb", 10}, {"\\brdrdashdotstr", 10}};
  const CharAttr& a = run.attr;
  // A scale code of 0 means 100 %; others step by 5 %: 1 is 50 %, 11 is 100 % and 31 is 200 %.
  int h = a.HorizontalScale() ? (a.HorizontalScale() + 9) * 5 : 100;
  const int v = a.VerticalScale() ? (a.VerticalScale() + 9) * 5 : 100;
  long size = a.Size();
  // \charscalex scales width only, so vertical scale goes into the font size and the width is
  // corrected for it. At v = 200 and h = 100, a size of 400 becomes 800 with h = 50.
  if (v != 100) {
    size = size * v / 100;
    h = h * 100 / v;
  }
  const RtfFontEntry* font = FontOf(run.fontId);
  // The group and \plain keep one run's character formatting from reaching the next.
  Keyword("{\\plain");
  // A run whose font has no entry takes the default font.
  Keyword("\\f", font ? font->number : 0);
  // \fs counts half points, so tenths of a point are divided by 5: 105 gives \fs21.
  if (size != 0) Keyword("\\fs", InternalToTenthPoint(static_cast<int32_t>(size)) / 5);
  Keyword("\\charscalex", h);
  Keyword("\\cf", ColourIndex(a.TextColour()));
  const std::u16string style = font ? Utf16Field(font->record, kTexFontStyleNameAt) : u"";
  const int32_t weight = font ? static_cast<int32_t>(font->record[kTexFontWeightAt] |
                                                     font->record[kTexFontWeightAt + 1] << 8)
                              : 0;
  // Bold and italic can also come from the font itself, but only if its style name (Japanese for
  // bold, italic or both) and the matching record field agree.
  const bool boldStyle = style == u"太字" || style == u"太字 斜体";
  const bool italicStyle = style == u"斜体" || style == u"太字 斜体";
  if (a.Weight() != 0 || (boldStyle && weight >= 700)) Keyword("\\b");
  // Slants 0 and 7 add no \i by themselves. Without a font entry style is empty and italicStyle
  // false, so font is not dereferenced when null.
  if ((a.Slant() != 0 && a.Slant() != 7) ||
      (italicStyle && font->record[kTexFontItalicAt] != 0)) {
    Keyword("\\i");
  }
  if (a.Underline() != 0) {
    Keyword("\\ul");
    Keyword(kUnderlines[a.Underline()]);
  }
  if (a.Strike() == 3) {
    Keyword("\\striked", 1);
  } else if (a.Strike() != 0) {
    Keyword("\\strike");
  }
  if (a.Outline() != 0) Keyword("\\outl");
  if (a.Shading() != 0) {
    Keyword(kPatterns[a.Shading()]);
    Keyword("\\chcfpat", ColourIndex(a.PatternColour()));
  }
  if (a.Border() != 0) {
    Keyword("\\chbrdr");
    Keyword(kBorders[a.Border()].style);
    Keyword("\\brdrw", kBorders[a.Border()].width);
    Keyword("\\brdrcf", ColourIndex(a.PatternColour()));
  }
  if (a.SpacingInForce() && a.Spacing() != 0) {
    // Spacing is in 1024ths of the character size, and e is in tenths of a quarter point. With t =
    // 120 (12 points) and a spacing of 64, e is 30, which gives \expnd3 in quarter points and
    // \expndtw15 in twips, the same distance.
    const long t = InternalToTenthPoint(static_cast<int32_t>(a.Size()));
    const long e = t * a.Spacing() * 4 / 1024;
    Keyword("\\expnd", e / 10);
    Keyword("\\expndtw", e * 5 / 10);
  }
  // This space ends the last control word and is swallowed by the reader; without it, leading
  // digits or letters of the text would join the word.
  Keyword(" ");
  out_.WriteText(run.text.data(), static_cast<int>(run.text.size()), RtfOutput::kEscape);
  Keyword("}");
}

void RtfWriter::WriteFormat(const RtfParagraphFormat& format) {
  static const char* const kAlignments[] = {"\\ql", "\\qc", "\\qr"};
  // Alignment codes of 3 and above write no keyword, leaving the default set by \pard.
  if (format.alignment < 3) Keyword(kAlignments[format.alignment]);
  Keyword("\\fi", format.first * kIndentTwips);
  Keyword("\\li", format.left * kIndentTwips);
  Keyword("\\ri", format.right * kIndentTwips);
  // A negative value writes an explicit \sb0, whereas 0 writes nothing.
  if (format.spaceBefore > 0) {
    Keyword("\\sb", InternalToTenthPoint(format.spaceBefore * 20) / 10);
  } else if (format.spaceBefore < 0) {
    Keyword("\\sb", 0);
  }
  if (format.lineSpacing != 0) {
    Keyword("\\sl", format.lineSpacing > 0 ? InternalToTenthPoint(format.lineSpacing * 20) / 10 : 0);
    Keyword("\\slmult", 1);
  }
}

int RtfWriter::Run(const TextConverter::RtfTitle* title) {
  // Both reads come before any output, so unreadable buffers leave the stream untouched.
  if (!ReadFonts() || !ReadSegments()) return 0;
  WriteHeader(title);
  for (const RtfSegment& segment : segments_) {
    if (out_.Failed()) break;
    switch (segment.kind) {
      case RtfSegment::kText:
        WriteRun(segment.run);
        break;
      case RtfSegment::kFormat:
        WriteFormat(segment.format);
        break;
      case RtfSegment::kParagraphEnd:
        out_.Write("\\par", RtfOutput::kLineEnd);
        // \pard resets the paragraph properties, so a format lasts for one paragraph unless the
        // next brings its own format run.
        Keyword("\\pard");
        break;
    }
  }
  // Closes the group that WriteHeader opened with {\rtf1.
  out_.Write("}", RtfOutput::kLineEnd);
  return out_.Detach() ? 1 : 0;
}

}  // namespace

int TextConverter::WriteRtf(const TextBuffers& buffers, IStream* stream, const RtfTitle* title) {
  // The temporary writer is gone when this statement ends, before the NUL goes straight to the
  // stream. After a failure, whatever was already written stays there.
  if (!RtfWriter(buffers, stream).Run(title)) return 0;
  // The stream's one NUL ends the text for readers of the clipboard form.
  const char end = '\0';
  ULONG written = 0;
  return SUCCEEDED(stream->Write(&end, 1, &written)) && written == 1 ? 1 : 0;
}
