/*
 * Parses an RTF stream into the characters, attributes, font slots and fonts of a text frame.
 * Parse splits the bytes into braces, control words and runs of text; Translate looks up each word
 * and changes the current state, and HandleText passes a run on by the state's destination. An
 * opening brace saves that state and the closing one restores it, so settings end with their
 * group. Body text needs a font table before it. Units gather in memory until ParseRtf calls
 * Flush, and the fonts in use are written only after a parse without error.
 */
#include "text/convert/RtfReader.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bwtex/TexAttributes.h"
#include "bwtex/TexConvert.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "shell/services/StreamUtilities.h"
#include "shell/services/UnitConversions.h"
#include "text/convert/RtfKeywords.h"
#include "text/convert/TextConverter.h"

namespace textconv {
namespace {

constexpr ULONG kInputBytes = 1000;
// The keyword and parameter buffers hold 49 characters; longer input is
// read to its end but cut to that size.
constexpr int kWordLetters = 49;
// The longest name gathered from the font table. What goes into a font record is cut further, to
// kFaceUnits.
constexpr int kNameUnits = 99;
constexpr int kFaceUnits = 31;
// In half points, as the size word counts: 24 is 12 points. It holds after "plain" and for a size
// word without a number.
constexpr int kDefaultSize = 24;
constexpr int kMaxSizeHalfPoints = 500;
// This and the next two are byte offsets into the frame record, read by WriteFormatRun.
constexpr int kSpacingModeAt = 36;
constexpr int kIndentUnitAt = 52;
constexpr int kLineSpacingAt = 56;
constexpr uint16_t kMaxFonts = 32768;
constexpr uint64_t kReservedUnits = 1u << 20;

// Where the text of a group goes. It is part of the saved state, so the closing brace of a skipped
// group brings back the destination around it.
enum class Dest { kNormal, kSkip, kFontTable, kFontAlt, kColourTable, kStylesheet, kFieldInst };

// What a property word changes.
enum class Prop {
  kNone, kPlain, kPard, kSectd, kPar, kLine, kSect, kDeff, kIntbl, kStyle, kCharStyle,
  kParaBorder, kCharBorder, kSkipText,
  kBold, kItalic, kOutline, kCaps, kSmallCaps, kHidden, kStrike, kStrikeDouble,
  kUnderline, kUnderlineNone, kUnderlineWord, kUnderlineHair, kUnderlineThick,
  kUnderlineDotted, kUnderlineDouble, kUnderlineDash, kUnderlineDashDot, kUnderlineDashDotDot,
  kUnderlineWave, kColour, kSize, kFont, kScale, kExpand, kExpandTwips, kShading, kPattern,
  kPatternColour, kLeft, kRight, kFirst, kSpaceBefore, kLineSpacing, kLineMultiple,
  kAlignLeft, kAlignCentre, kAlignRight, kAlignDistributed, kAlignBoth, kParagraphStart
};

// The map is built on the first call and kept. Translate ignores a property word of the keyword
// table that has no entry here, so a new word needs both.
const std::unordered_map<std::string_view, Prop>& PropertyWords() {
  static const std::unordered_map<std::string_view, Prop> words = {
      {"plain", Prop::kPlain}, {"pard", Prop::kPard}, {"sectd", Prop::kSectd},
      {"par", Prop::kPar}, {"line", Prop::kLine}, {"sect", Prop::kSect}, {"deff", Prop::kDeff},
      {"intbl", Prop::kIntbl}, {"s", Prop::kStyle}, {"cs", Prop::kCharStyle},
      {"brdrt", Prop::kParaBorder}, {"brdrb", Prop::kParaBorder}, {"brdrl", Prop::kParaBorder},
      {"brdrr", Prop::kParaBorder}, {"brdrbtw", Prop::kParaBorder},
      {"brdrbar", Prop::kParaBorder}, {"box", Prop::kParaBorder}, {"chbrdr", Prop::kCharBorder},
      {"nextfile", Prop::kSkipText}, {"template", Prop::kSkipText},
      {"fchars", Prop::kSkipText}, {"lchars", Prop::kSkipText},
      {"b", Prop::kBold}, {"i", Prop::kItalic}, {"outl", Prop::kOutline},
      {"caps", Prop::kCaps}, {"scaps", Prop::kSmallCaps}, {"v", Prop::kHidden},
      {"strike", Prop::kStrike}, {"striked", Prop::kStrikeDouble}, {"ul", Prop::kUnderline},
      {"ulnone", Prop::kUnderlineNone}, {"ulw", Prop::kUnderlineWord},
      {"ulhair", Prop::kUnderlineHair}, {"ulth", Prop::kUnderlineThick},
      {"uld", Prop::kUnderlineDotted}, {"uldb", Prop::kUnderlineDouble},
      {"uldash", Prop::kUnderlineDash}, {"uldashd", Prop::kUnderlineDashDot},
      {"uldashdd", Prop::kUnderlineDashDotDot}, {"ulwave", Prop::kUnderlineWave},
      {"cf", Prop::kColour}, {"fs", Prop::kSize}, {"f", Prop::kFont},
      {"charscalex", Prop::kScale}, {"expnd", Prop::kExpand}, {"expndtw", Prop::kExpandTwips},
      {"chshdng", Prop::kShading}, {"chcfpat", Prop::kPatternColour}, {"li", Prop::kLeft},
      {"ri", Prop::kRight}, {"fi", Prop::kFirst}, {"sb", Prop::kSpaceBefore},
      {"sl", Prop::kLineSpacing}, {"slmult", Prop::kLineMultiple}, {"ql", Prop::kAlignLeft},
      {"qc", Prop::kAlignCentre}, {"qr", Prop::kAlignRight}, {"qd", Prop::kAlignDistributed},
      {"qj", Prop::kAlignBoth}, {"trowd", Prop::kParagraphStart},
      {"chbgdcross", Prop::kPattern}, {"chbgcross", Prop::kPattern},
      {"chbgdkdcross", Prop::kPattern}, {"chbgbdiag", Prop::kPattern},
      {"chbgfdiag", Prop::kPattern}, {"chbgdkfdiag", Prop::kPattern},
      {"chbgdkcross", Prop::kPattern}, {"chbgdkbdiag", Prop::kPattern},
      {"chbgdkhoriz", Prop::kPattern}, {"chbgdkvert", Prop::kPattern},
      {"chbghoriz", Prop::kPattern}, {"chbgvert", Prop::kPattern}};
  return words;
}

// The pattern number of a "chbg" word: the seven the writer writes first.
int PatternOf(std::string_view word) {
  static constexpr std::string_view kOrder[] = {
      "chbgdcross", "chbgcross",   "chbgdkdcross", "chbgbdiag", "chbgfdiag",  "chbgdkfdiag",
      "chbgdkcross", "chbgdkbdiag", "chbgdkhoriz", "chbgdkvert", "chbghoriz", "chbgvert"};
  for (int i = 0; i < 12; ++i) {
    // The number is the place in the list counted from 1: "chbgbdiag" is fourth and gives 4. The
    // order of the list therefore matters.
    if (kOrder[i] == word) return i + 1;
  }
  return 0;
}

// Border style values of the group-22 style words.
int BorderStyleOf(std::string_view word) {
  static const std::map<std::string_view, int> styles = {
      {"brdrs", 1},       {"brdrdot", 1},      {"brdrhair", 1},       {"brdrth", 2},
      {"brdrsh", 3},      {"brdrdash", 4},     {"brdrdashsm", 4},     {"brdrdb", 7},
      {"brdrtriple", 7},  {"brdrtnthsg", 7},   {"brdrthtnsg", 7},     {"brdrtnthtnsg", 7},
      {"brdrtnthmg", 7},  {"brdrthtnmg", 7},   {"brdrtnthtnmg", 7},   {"brdrtnthlg", 7},
      {"brdrthtnlg", 7},  {"brdrtnthtnlg", 7}, {"brdrdashd", 8},      {"brdrdashdd", 10},
      {"brdrwavy", 12},   {"brdrwavydb", 14},  {"brdrdashdotstr", 15}, {"brdremboss", 15},
      {"brdrengrave", 15}};
  const auto found = styles.find(word);
  // -1 tells StartGroup that the word names no style, and the border then keeps the one it has.
  return found == styles.end() ? -1 : found->second;
}

struct RtfBorder {
  int style = 0;
  int width = 0;
  int colour = 0;
};

// Must hold nothing but int members, the border included: ApplyStyle compares and copies it as an
// array of int. The defaults are what "plain" returns to, and what an additive style is compared
// with.
struct RtfCharProps {
  int size = kDefaultSize;
  int bold = 0, italic = 0, outline = 0, caps = 0, smallCaps = 0, hidden = 0;
  int strike = 0, strikeDouble = 0, underline = 0;
  int colour = 0, font = 0, scale = 0, expand = 0, expandTwips = 0;
  int shading = 0, pattern = 0, patternColour = 0;
  RtfBorder border;
};

struct RtfParaProps {
  int alignment = 0;
  int first = 0, left = 0, right = 0, spaceBefore = 0, lineSpacing = 0, lineMultiple = 0;
  int inTable = 0;
};

// All that a brace saves and restores. The field is an index and not a pointer because the list of
// fields grows while its groups are open.
struct RtfState {
  RtfCharProps chp;
  RtfParaProps pap;
  Dest dest = Dest::kNormal;
  bool charBorder = false;  // border words go to the character border
  int field = -1;           // the field whose parts this group holds
  bool fieldResult = false;
  bool styleEntry = false;  // a stylesheet entry is being collected
};

struct RtfStyle {
  int kind = 0;  // 0 paragraph, 1 character
  int number = 0;
  bool additive = false;
  RtfCharProps chp;
  RtfParaProps pap;
};

// The number is the document's own, used by the font word; the id is the one the text stores. Two
// entries with the same face share an id.
struct RtfFont {
  int number = 0;
  int family = 0;
  int charset = 0;
  int pitch = 0;
  std::u16string face;
  std::u16string alternative;
  uint16_t id = kNoFontId;
  uint8_t record[kFontRecordBytes] = {};
};

// The code stays -1 until DecideField knows the name. The two marks let the text of a symbol or an
// overlay go in once, even if the result word comes again.
struct RtfField {
  std::string instruction;
  int code = -1;
  bool symbolDone = false;
  bool overlayDone = false;
};

// The field code of EQ, whose overlay form the reader follows.
constexpr int kFieldEq = 2;

// The fonts of the text being built, by id; a font is found again by its
// "face,style" key.
class TextFontList {
 public:
  // The id of the font, registered when new; false when no id is left.
  bool Register(uint8_t* record, uint16_t* id) {
    const std::u16string key = TexFontFaceName(record) + u"," + StyleOf(record);
    for (const auto& [existing, entry] : fonts_) {
      if (entry.key == key) {
        *id = existing;
        // A known font gives back the record of its first registration up to the style name, so
        // the caller's own values there are lost. EndFontTable saves the character set for this
        // reason.
        std::memcpy(record, entry.record, kTexFontStyleNameAt);
        return true;
      }
    }
    if (fonts_.size() >= kMaxFonts) return false;
    // Takes the lowest id not in use. Entries are not removed, so ids run 0, 1, 2 in the order of
    // registration.
    uint16_t free = 0;
    while (fonts_.count(free)) ++free;
    Entry entry{key, {}, false};
    std::memcpy(entry.record, record, kFontRecordBytes);
    // The text library completes what it knows of the face; the record
    // stays as given when it does not.
    const std::u16string face = TexFontFaceName(record);
    uint8_t completed[kFontRecordBytes];
    std::memcpy(completed, record, kFontRecordBytes);
    if (TexGetFontDescription(reinterpret_cast<LPCWSTR>(face.c_str()), kTexStyleAsNamed,
                              completed)) {
      // Only the part before the style name is taken over, since the key was made with the style
      // as given.
      std::memcpy(entry.record, completed, kTexFontStyleNameAt);
    }
    fonts_.emplace(free, entry);
    *id = free;
    std::memcpy(record, entry.record, kTexFontStyleNameAt);
    return true;
  }
  void MarkUsed(uint16_t id) {
    auto found = fonts_.find(id);
    if (found != fonts_.end()) found->second.used = true;
  }
  void ClearUsed() {
    for (auto& [id, entry] : fonts_) entry.used = false;
  }
  // Goes through the fonts by rising id and leaves out those no text asked for. False when an
  // entry cannot be appended.
  bool WriteUsed(MISCBLOCK fonts) const {
    for (const auto& [id, entry] : fonts_) {
      if (entry.used && !AppendFontEntry(fonts, id, entry.record)) return false;
    }
    return true;
  }

 private:
  static std::u16string StyleOf(const uint8_t* record) {
    const std::u16string style = TexFontStyleName(record);
    return style.empty() ? u"標準" : style;
  }
  struct Entry {
    std::u16string key;
    uint8_t record[kFontRecordBytes];
    bool used;
  };
  std::map<uint16_t, Entry> fonts_;
};

void PutUtf16Field(uint8_t* record, int at, std::u16string_view text, int units) {
  // A longer text is cut and no closing 0 is written, so the record must be zeroed beforehand.
  const size_t n = std::min<size_t>(text.size(), static_cast<size_t>(units));
  for (size_t i = 0; i < n; ++i) shared::PutU16LE(record + at + 2 * i, text[i]);
}

// Rounds a value that is not negative to the nearest multiple of 5: 97 gives 95 and 98 gives 100.
int RoundToFive(int x) { return (x + 2) / 5 * 5; }

// Clamps a parameter's digits into an int (the digits may be many).
long ParseNumber(const char* digits, bool negative) {
  long value = 0;
  for (const char* p = digits; *p; ++p) {
    value = std::min<long>(value * 10 + (*p - '0'), 1L << 40);
  }
  value = std::min<long>(value, 0x7FFFFFFF);
  return negative ? -value : value;
}

// Parses one stream, once: Parse first, then Flush, then WriteFonts. It keeps a reference to the
// buffers and a bare pointer to the stream, so both must outlive it, while the frame record is
// copied.
class RtfParser {
 public:
  RtfParser(IStream* stream, const TextBuffers& buffers, const uint8_t* frameRecord)
      : stream_(stream), buffers_(buffers) {
    std::memcpy(frame_, frameRecord, kFrameRecordBytes);
    // The text holds fewer units than the stream bytes: room for that many
    // (up to a bound) spares growing the gathered units step by step.
    STATSTG stat{};
    // Only a reservation depends on the size, so a stream that cannot tell it is parsed all the
    // same.
    if (SUCCEEDED(stream_->Stat(&stat, STATFLAG_NONAME))) {
      const size_t units = static_cast<size_t>(std::min<uint64_t>(stat.cbSize.QuadPart, kReservedUnits));
      units_.reserve(units);
      attrs_.reserve(units * kAttrBytes);
      slots_.reserve(units * kSlotBytes);
    }
  }

  int Parse();
  bool WriteFonts() const { return fontList_.WriteUsed(buffers_.fonts); }
  // Moves what was inserted into the buffers; false when a block could not
  // take it.
  bool Flush();

 private:
  // Input.
  int Next();
  // The byte given back last is read first, so two bytes must be given back in reverse order.
  void PushBack(int byte) { pushBack_.push_back(static_cast<uint8_t>(byte)); }
  int ReadControlWord();
  int Translate();
  int ReadText();
  int HandleText(const std::string& bytes);
  // Actions.
  int ApplyProperty(Prop prop, long value, bool hasValue);
  int StartGroup(int group);
  int InsertUnits(const std::u16string& text);
  int InsertBytes(const std::string& bytes);
  int InsertQuote(int which);
  int InsertOverlay(const std::string& instruction);
  int EndFontTable();
  void EndFontEntry();
  void StoreColour();
  void StoreStyle();
  int ApplyStyle(int number, int kind);
  void DecideField(RtfField* field);
  void WriteFormatRun();
  // Inserted units are gathered here and moved into the buffers at the end,
  // as one insertion per block.
  void Append(char16_t unit, const CharAttr& attr, uint16_t font) {
    // The three lists grow together, one unit with one attribute and one slot, and Flush relies on
    // their equal count. The slot holds the font id with its low byte first.
    units_.push_back(unit);
    attrs_.insert(attrs_.end(), attr.bytes, attr.bytes + kAttrBytes);
    const uint8_t slot[kSlotBytes] = {static_cast<uint8_t>(font), static_cast<uint8_t>(font >> 8),
                                      0, 0};
    slots_.insert(slots_.end(), slot, slot + kSlotBytes);
  }
  CharAttr BuildAttr(bool plain) const;
  uint16_t FontIdOf(int number);
  // From here on an unknown or ignored word no longer hides the text after it. The mark stays set
  // to the end of the parse.
  void StartBody() { bodyStarted_ = true; }

  IStream* stream_;
  const TextBuffers& buffers_;
  uint8_t frame_[kFrameRecordBytes];
  uint8_t input_[kInputBytes];
  ULONG fill_ = 0;
  ULONG at_ = 0;
  bool end_ = false;
  std::vector<uint8_t> pushBack_;

  char keyword_[kWordLetters + 1] = {};
  char param_[kWordLetters + 1] = {};
  bool hasParam_ = false;
  long value_ = 0;

  RtfState state_;
  std::vector<RtfState> stack_;
  int depth_ = 0;
  // Bytes of "bin" data that Parse still has to pass over.
  long binaryLeft_ = 0;
  // Drops text until the next brace or control word, whereas the skip destination lasts for the
  // whole group.
  bool skipText_ = false;
  // Set by "*" and good for the next word only: if that word is unknown, its group is skipped.
  bool skippable_ = false;
  bool bodyStarted_ = false;
  int defaultFont_ = 0;

  std::vector<RtfFont> fonts_;
  RtfFont pendingFont_;
  // Whether the pending entry has had a font word; without one a semicolon or closing brace
  // completes nothing.
  bool fontWordSeen_ = false;
  bool fontTableRead_ = false;
  std::vector<uint32_t> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  std::vector<RtfStyle> styles_;
  bool stylesheetRead_ = false;
  RtfStyle pendingStyle_;
  std::vector<RtfField> fields_;

  TextFontList fontList_;
  // The next unit inserted must have a format run before it. It starts out true for the first
  // paragraph.
  bool paragraphPending_ = true;
  std::u16string units_;
  std::vector<uint8_t> attrs_;
  std::vector<uint8_t> slots_;
};

bool RtfParser::Flush() {
  const auto count = static_cast<uint32_t>(units_.size());
  // Each block is extended at its current end, the characters counted in bytes and the others in
  // entries. The first block that refuses stops the rest, and the gathered units are dropped
  // either way.
  const bool moved = count == 0 ||
                     (MiscBlockInsert(buffers_.characters, MiscBlockSize(buffers_.characters),
                                      count * 2, units_.data()) == count * 2 &&
                      MiscBlockInsert(buffers_.attributes, MiscBlockSize(buffers_.attributes),
                                      count, attrs_.data()) == count &&
                      MiscBlockInsert(buffers_.fontSlots, MiscBlockSize(buffers_.fontSlots), count,
                                      slots_.data()) == count);
  units_.clear();
  attrs_.clear();
  slots_.clear();
  return moved;
}

int RtfParser::Next() {
  if (!pushBack_.empty()) {
    const int byte = pushBack_.back();
    pushBack_.pop_back();
    return byte;
  }
  if (at_ >= fill_) {
    if (end_) return -1;
    ULONG got = 0;
    // A failed read counts as the end of the data. Parse then judges by the open groups whether
    // the text was complete.
    if (FAILED(StreamRead(stream_, input_, kInputBytes, &got)) || got == 0) {
      end_ = true;
      return -1;
    }
    fill_ = std::min(got, kInputBytes);
    at_ = 0;
  }
  return input_[at_++];
}

// Reads the word after "\" into the keyword and parameter buffers; 0, or
// -1 when the data ended inside it.
int RtfParser::ReadControlWord() {
  keyword_[0] = param_[0] = '\0';
  hasParam_ = false;
  value_ = 0;
  int c = Next();
  if (c < 0) return -1;
  // A sign such as "*" is a word of one character and takes neither a parameter nor a space after
  // it.
  if (!std::isalpha(c)) {
    keyword_[0] = static_cast<char>(c);
    keyword_[1] = '\0';
    return 0;
  }
  int letters = 0;
  while (c >= 0 && std::isalpha(c)) {
    if (letters < kWordLetters) keyword_[letters++] = static_cast<char>(c);
    c = Next();
  }
  keyword_[letters] = '\0';
  bool negative = false;
  if (c == '-') {
    negative = true;
    c = Next();
  }
  int digits = 0;
  while (c >= 0 && std::isdigit(c)) {
    if (digits < kWordLetters) param_[digits++] = static_cast<char>(c);
    c = Next();
  }
  param_[digits] = '\0';
  if (digits > 0) {
    hasParam_ = true;
    value_ = ParseNumber(param_, negative);
  } else if (negative) {
    // A lone "-" is no parameter: it is given back.
    PushBack('-');
  }
  // One space after a word belongs to the word and is swallowed; any other byte is given back. So
  // "\b0 x" gives the word "b", the parameter 0 and the text "x".
  if (c >= 0 && c != ' ') PushBack(c);
  return 0;
}

// Runs until the outermost group closes, and leaves what follows it unread. Data that ends earlier
// gives kRtfOpenGroups when a group is still open.
int RtfParser::Parse() {
  for (;;) {
    const int c = Next();
    if (c < 0) break;
    if (depth_ < 0) return kRtfUnmatchedClose;
    // Comes before all other tests because binary data may hold braces and backslashes that mean
    // nothing.
    if (binaryLeft_ > 0) {
      --binaryLeft_;
      continue;
    }
    // Line breaks in the source only lay it out; paragraphs come from words such as "par".
    if (c == '\r' || c == '\n') continue;
    if (c == '{') {
      skipText_ = false;
      try {
        // The inner group starts with a copy of the settings around it.
        stack_.push_back(state_);
      } catch (const std::bad_alloc&) {
        return kRtfNoMemory;
      }
      ++depth_;
      // The group of the stylesheet itself opens before its word is read, so only groups inside it
      // count as entries.
      state_.styleEntry = state_.dest == Dest::kStylesheet;
      if (state_.styleEntry) pendingStyle_ = RtfStyle{};
      continue;
    }
    if (c == '}') {
      skipText_ = false;
      if (stack_.empty()) return kRtfUnmatchedClose;
      // What has to be finished depends on the destination of the group that ends, so its state is
      // kept before the outer one replaces it.
      const RtfState closing = state_;
      state_ = stack_.back();
      stack_.pop_back();
      --depth_;
      // The font table is over when the state outside it has another destination. A group closing
      // within the table only finishes an entry that had no semicolon; closing an alternative name
      // leaves the entry around it open.
      if (closing.dest == Dest::kFontTable && state_.dest != Dest::kFontTable) {
        if (const int code = EndFontTable()) return code;
      } else if (closing.dest == Dest::kFontTable || closing.dest == Dest::kFontAlt) {
        if (fontWordSeen_ && closing.dest == Dest::kFontTable) EndFontEntry();
      }
      if (closing.dest == Dest::kFieldInst && closing.field >= 0) {
        // The instruction is complete here. A name not recognised leaves the code at -1, so a
        // later call can try again with more text.
        DecideField(&fields_[closing.field]);
      }
      if (depth_ == 0) break;
      continue;
    }
    if (c == '\\') {
      const int next = Next();
      if (next < 0) break;
      if (next != '\'') {
        PushBack(next);
        if (ReadControlWord() < 0) break;
        if (const int code = Translate()) return code;
        continue;
      }
      // A hex escape is text, not a word. The quote goes back first and the backslash second, so
      // ReadText meets them in their order.
      PushBack(next);
      PushBack('\\');
    } else {
      PushBack(c);
    }
    if (const int code = ReadText()) return code;
  }
  if (depth_ < 0) return kRtfUnmatchedClose;
  return depth_ > 0 ? kRtfOpenGroups : kRtfOk;
}

// Collects a run of text bytes up to a control word or a brace and hands
// it to the destination.
int RtfParser::ReadText() {
  // The run is gathered whole before conversion because a double-byte character may come as two
  // escapes: \'82\'a0 must reach the converter as the pair 82 A0.
  std::string bytes;
  for (;;) {
    int c = Next();
    if (c < 0) break;
    if (c == '\r' || c == '\n') continue;
    if (c == '{' || c == '}') {
      PushBack(c);
      break;
    }
    if (c == '\\') {
      const int s = Next();
      if (s < 0) break;
      if (s == '\'') {
        int digits[2];
        for (int& d : digits) {
          const int h = Next();
          if (h >= '0' && h <= '9') {
            d = h - '0';
          } else if (h >= 'a' && h <= 'f') {
            d = h - 'a' + 10;
          } else if (h >= 'A' && h <= 'F') {
            d = h - 'A' + 10;
          } else {
            return kRtfBadHex;
          }
        }
        const int byte = digits[0] << 4 | digits[1];
        // Escaped line breaks are dropped just as plain ones are.
        if (byte != 10 && byte != 13) bytes.push_back(static_cast<char>(byte));
        continue;
      }
      if (s == '\\' || s == '{' || s == '}') {
        bytes.push_back(static_cast<char>(s));
        continue;
      }
      if (s == '~' || s == '_') {
        // The non-breaking space and hyphen become ordinary ones.
        bytes.push_back(s == '~' ? ' ' : '-');
        continue;
      }
      // Any other word ends the run. Both bytes go back so that Parse reads the word from its
      // backslash.
      PushBack(s);
      PushBack('\\');
      break;
    }
    bytes.push_back(static_cast<char>(c));
    // After a lead byte the next byte is taken unseen, since a trail byte may equal a backslash or
    // a brace. In 83 5C the second byte is half of a character and starts no word.
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      const int trail = Next();
      if (trail >= 0) bytes.push_back(static_cast<char>(trail));
    }
  }
  return HandleText(bytes);
}

// Converts code page 932 bytes to UTF-16. Empty input is fine and gives an empty text; a failed
// conversion also gives one but clears the flag.
std::u16string Convert(const std::string& bytes, bool* ok) {
  std::u16string wide(bytes.size() + 1, u'\0');
  const int units = bytes.empty() ? 0
                                  : TexConvertText(kTexConvertMultiByteToWide, bytes.data(),
                                                   static_cast<int>(bytes.size()),
                                                   reinterpret_cast<LPWSTR>(wide.data()),
                                                   static_cast<int>(wide.size()));
  *ok = units >= 0;
  wide.resize(units > 0 ? static_cast<size_t>(units) : 0);
  return wide;
}

int RtfParser::HandleText(const std::string& bytes) {
  if (bytes.empty() || skipText_) return kRtfOk;
  bool ok = true;
  switch (state_.dest) {
    case Dest::kSkip:
      return kRtfOk;
    case Dest::kFieldInst:
      // The instruction may arrive in several runs, split by words or groups, so each is added to
      // what is there.
      if (state_.field >= 0) fields_[state_.field].instruction += bytes;
      return kRtfOk;
    case Dest::kColourTable:
      for (char c : bytes) {
        // Each semicolon stores the colour set by the words before it. A table that starts with a
        // bare semicolon thus gets black, value 0, as colour 0.
        if (c == ';') {
          StoreColour();
        } else if (c != ' ') {
          return kRtfBadText;
        }
      }
      return kRtfOk;
    case Dest::kFontTable:
    case Dest::kFontAlt: {
      size_t from = 0;
      while (from <= bytes.size()) {
        // A run may hold part of an entry or several entries. The text before each semicolon goes
        // to the name, and the semicolon completes the entry; without one the name stays open for
        // the next run.
        const size_t semicolon = bytes.find(';', from);
        const std::string piece = bytes.substr(from, semicolon - from);
        const std::u16string text = Convert(piece, &ok);
        std::u16string& name =
            state_.dest == Dest::kFontAlt ? pendingFont_.alternative : pendingFont_.face;
        // Takes only as many units as the name still has room for.
        name += text.substr(0, kNameUnits - std::min<size_t>(name.size(), kNameUnits));
        if (semicolon == std::string::npos) break;
        if (fontWordSeen_) EndFontEntry();
        from = semicolon + 1;
      }
      return kRtfOk;
    }
    case Dest::kStylesheet:
      // The semicolon ends the style's name, which is not kept. The settings in force at this
      // point become the style.
      if (state_.styleEntry && bytes.find(';') != std::string::npos) StoreStyle();
      return kRtfOk;
    case Dest::kNormal:
      break;
  }
  // Body text before a font table ends the parse, since no font id could be given to it.
  if (!fontTableRead_) return kRtfBadStructure;
  StartBody();
  return InsertBytes(bytes);
}

int RtfParser::Translate() {
  const std::string_view word(keyword_);
  // Taken and cleared at once, so that "*" acts on this word alone.
  const bool skippable = skippable_;
  skippable_ = false;
  if (state_.dest == Dest::kSkip) {
    // Binary data must be counted in a skipped group too, or a brace inside the data would end the
    // group early.
    if (word == "bin" && hasParam_) binaryLeft_ = std::max(0L, value_);
    return kRtfOk;
  }
  // The entries of the word's first letter (the symbols before "a").
  static const std::array<std::pair<int, int>, 27> kByLetter = [] {
    // Notes for each first letter where its words begin and end, with everything else at 0; "b" is
    // at 2. This needs the keyword table grouped by first letter, and the search below needs each
    // group sorted in strcmp order.
    std::array<std::pair<int, int>, 27> ranges{};
    for (int i = 0; i < kRtfKeywordCount; ++i) {
      const char first = kRtfKeywords[i].word[0];
      const int letter = first >= 'a' && first <= 'z' ? first - 'a' + 1 : 0;
      if (ranges[letter].second == 0) ranges[letter].first = i;
      ranges[letter].second = i + 1;
    }
    return ranges;
  }();
  const char first = keyword_[0];
  const auto& range = kByLetter[first >= 'a' && first <= 'z' ? first - 'a' + 1 : 0];
  const auto* begin = kRtfKeywords + range.first;
  const auto* end = kRtfKeywords + range.second;
  const auto* found = std::lower_bound(begin, end, keyword_, [](const RtfKeyword& k, const char* w) {
    return std::strcmp(k.word, w) < 0;
  });
  const bool letter = std::isalpha(static_cast<unsigned char>(word[0]));
  // A word that starts with a capital letter ends the parse with an error, unlike an unknown word
  // in small letters.
  if (letter && !(word[0] >= 'a' && word[0] <= 'z')) return kRtfBadControlWord;
  skipText_ = false;
  if (found == end || std::strcmp(found->word, keyword_) != 0) {
    // An unknown word hides its whole group after "*". Without it, only the text that follows is
    // dropped, and that only before the body has started.
    if (skippable) state_.dest = Dest::kSkip;
    if (!bodyStarted_) skipText_ = true;
    return kRtfOk;
  }
  const long value = hasParam_ ? value_ : 0;
  switch (found->kind) {
    case kRtfCharacter:
      if (found->index == 0) return kRtfOk;
      // An escaped backslash or brace is part of a field's instruction.
      if (state_.dest == Dest::kFieldInst) {
        if (state_.field >= 0 && found->index < 128) {
          fields_[state_.field].instruction += static_cast<char>(found->index);
        }
        return kRtfOk;
      }
      if (state_.dest != Dest::kNormal) return kRtfOk;
      // Within a table the characters 11 and 12 are left out.
      if (state_.pap.inTable && (found->index == 11 || found->index == 12)) return kRtfOk;
      if (!fontTableRead_) return kRtfBadStructure;
      StartBody();
      return InsertUnits(std::u16string(1, static_cast<char16_t>(found->index)));
    case kRtfQuoteMark:
      if (state_.dest != Dest::kNormal) return kRtfOk;
      return InsertQuote(found->index);
    case kRtfGroup:
      return StartGroup(found->index);
    case kRtfProperty: {
      const auto& words = PropertyWords();
      const auto prop = words.find(word);
      if (prop == words.end()) return kRtfOk;
      if (prop->second == Prop::kPattern) {
        state_.chp.pattern = PatternOf(word) & 7;
        return kRtfOk;
      }
      return ApplyProperty(prop->second, value, hasParam_);
    }
    case kRtfSpecial:
      // The space or other end of the word is already read, so the count starts with the first
      // byte of the data. A negative count is taken as 0.
      if (word == "bin") binaryLeft_ = std::max(0L, value);
      if (word == "*") skippable_ = true;
      return kRtfOk;
    case kRtfIgnored:
      if (!bodyStarted_) skipText_ = true;
      return kRtfOk;
    case kRtfFieldPart:
      if (state_.field < 0) return kRtfOk;
      // Index 0 is the instruction and any other the result. Once a result begins, the field's
      // code decides whether its text is kept.
      if (found->index == 0) {
        state_.dest = Dest::kFieldInst;
      } else {
        RtfField& field = fields_[state_.field];
        DecideField(&field);
        state_.fieldResult = true;
        if (field.code == 8) {
          if (!field.symbolDone) {
            field.symbolDone = true;
            // The symbol's code after the field name, in its font.
            const std::string& text = field.instruction;
            // For SYMBOL 183 \f "Symbol" the search finds 183 and then the name between the
            // quotes. Base 0 lets strtol read a hexadecimal code as well.
            const size_t at = text.find_first_of("0123456789-", text.find_first_not_of(' '));
            long code = 0;
            if (at != std::string::npos) code = std::strtol(text.c_str() + at, nullptr, 0);
            int font = defaultFont_;
            const size_t f = text.find("\\f");
            bool known = true;
            if (f != std::string::npos) {
              const size_t open = text.find('"', f);
              const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
              if (close != std::string::npos) {
                bool ok = true;
                const std::u16string name = Convert(text.substr(open + 1, close - open - 1), &ok);
                // A font that is named must be in the font table, or the symbol is left out.
                // Without a quoted name the default font is used.
                known = false;
                for (const RtfFont& candidate : fonts_) {
                  if (candidate.face == name) {
                    font = candidate.number;
                    known = true;
                  }
                }
              }
            }
            if (known) {
              state_.chp.font = font;
              if (const int code6 = InsertBytes(std::string(1, static_cast<char>(code & 0xFF)))) {
                return code6;
              }
            }
          }
          // The symbol was made from the instruction, so the result text must not go in a second
          // time.
          state_.dest = Dest::kSkip;
        } else if (field.code == kFieldEq) {
          if (!field.overlayDone) {
            field.overlayDone = true;
            if (const int code = InsertOverlay(field.instruction)) return code;
          }
          state_.dest = Dest::kSkip;
        } else if (field.code == 0 || field.code < 0) {
          // The results of an index, an empty instruction and an unknown field are dropped. With
          // the remaining codes the destination stays as it is and the result becomes text.
          state_.dest = Dest::kSkip;
        }
      }
      return kRtfOk;
    default:
      return kRtfBadStructure;
  }
}

int RtfParser::StartGroup(int group) {
  const std::string_view word(keyword_);
  const long value = hasParam_ ? value_ : 0;
  // The number from the keyword table only picks the group of words; within a group the word
  // itself decides. Groups without a case here change nothing.
  switch (group) {
    case 0:
    case 26:
      skipText_ = true;
      return kRtfOk;
    case 1:
      if (word == "fonttbl") {
        state_.dest = Dest::kFontTable;
        // A new table starts with a blank entry. Its fonts are registered later, when its group
        // closes.
        pendingFont_ = RtfFont{};
        fontWordSeen_ = false;
        return kRtfOk;
      }
      if (state_.dest != Dest::kFontTable && state_.dest != Dest::kFontAlt) return kRtfOk;
      fontWordSeen_ = true;
      if (word == "fcharset") pendingFont_.charset = static_cast<int>(value);
      if (word == "fprq") pendingFont_.pitch = static_cast<int>(value);
      // Lasts until the group of the alternative name closes, after which text goes to the face
      // again.
      if (word == "falt") state_.dest = Dest::kFontAlt;
      if (word == "fname") skipText_ = true;
      if (word == "fontemb" || word == "fontfile") state_.dest = Dest::kSkip;
      static const std::map<std::string_view, int> families = {
          {"fnil", 0}, {"froman", 1}, {"fswiss", 2}, {"fmodern", 3},
          {"fscript", 4}, {"fdecor", 5}, {"ftech", 6}, {"fbidi", 7}};
      if (const auto f = families.find(word); f != families.end()) pendingFont_.family = f->second;
      return kRtfOk;
    case 2:
      if (word == "colortbl") {
        state_.dest = Dest::kColourTable;
        red_ = green_ = blue_ = 0;
      } else if (word == "red") {
        red_ = static_cast<int>(value);
      } else if (word == "green") {
        green_ = static_cast<int>(value);
      } else if (word == "blue") {
        blue_ = static_cast<int>(value);
      }
      return kRtfOk;
    case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 12:
    case 16: case 17: case 27: case 28: case 30:
      state_.dest = Dest::kSkip;
      return kRtfOk;
    case 11:
      if (word == "stylesheet") {
        state_.dest = Dest::kStylesheet;
        // Set when the stylesheet begins, not when it ends. Without it ApplyStyle reports an
        // error.
        stylesheetRead_ = true;
      } else if (word == "additive" && state_.styleEntry) {
        pendingStyle_.additive = true;
      }
      return kRtfOk;
    case 14:
      // A nested field gets an entry of its own, and the closing brace brings back the index of
      // the outer one.
      fields_.push_back({});
      state_.field = static_cast<int>(fields_.size()) - 1;
      return kRtfOk;
    case 15:
      if (word == "row") {
        state_.pap.inTable = 0;
        if (state_.dest != Dest::kNormal) return kRtfOk;
        if (!fontTableRead_) return kRtfBadStructure;
        // A row ends with a paragraph end, but no new format run is asked for as "par" does.
        return InsertUnits(u"\r");
      }
      if (word == "trowd") StartBody();
      return kRtfOk;
    case 22:
      // These words describe whichever border was named last, and only a character border is kept.
      // Paragraph border words clear the mark, so their widths and colours do not end up on the
      // characters.
      if (!state_.charBorder) return kRtfOk;
      if (word == "brdrw") {
        state_.chp.border.width = static_cast<int>(value);
      } else if (word == "brdrcf") {
        state_.chp.border.colour = static_cast<int>(value);
      } else if (const int style = BorderStyleOf(word); style >= 0) {
        state_.chp.border.style = style;
      }
      return kRtfOk;
    default:
      return kRtfOk;
  }
}

int RtfParser::ApplyProperty(Prop prop, long value, bool hasValue) {
  RtfCharProps& c = state_.chp;
  RtfParaProps& p = state_.pap;
  const int v = static_cast<int>(value);
  // A switch without a number means on: "b" gives 1 and "b0" gives 0.
  const int flag = hasValue ? v : 1;
  if (state_.dest == Dest::kFontTable || state_.dest == Dest::kFontAlt) {
    // Inside the font table "f" numbers the entry.
    if (prop == Prop::kFont) {
      pendingFont_.number = v;
      fontWordSeen_ = true;
    }
    return kRtfOk;
  }
  switch (prop) {
    case Prop::kPlain:
      c = RtfCharProps{};
      // The reset sets the font to number 0, so the document's default font has to be put back.
      c.font = defaultFont_;
      StartBody();
      break;
    case Prop::kPard:
      p = RtfParaProps{};
      StartBody();
      break;
    case Prop::kSectd:
    case Prop::kParagraphStart:
      StartBody();
      break;
    case Prop::kPar:
    case Prop::kLine:
      if (state_.dest != Dest::kNormal) break;
      if (!fontTableRead_) return kRtfBadStructure;
      if (const int code = InsertUnits(u"\r")) return code;
      // Set after the insertion, or the format run would land before the end of the old paragraph.
      // "line" ends the line with the same character but keeps the paragraph's format.
      if (prop == Prop::kPar) paragraphPending_ = true;
      break;
    case Prop::kDeff:
      defaultFont_ = v;
      break;
    case Prop::kIntbl:
      p.inTable = flag;
      break;
    case Prop::kStyle:
    case Prop::kCharStyle:
      // In a stylesheet entry the word numbers the style being defined; elsewhere it applies a
      // style already stored.
      if (state_.styleEntry) {
        pendingStyle_.number = v;
        pendingStyle_.kind = prop == Prop::kCharStyle ? 1 : 0;
        break;
      }
      return ApplyStyle(v, prop == Prop::kCharStyle ? 1 : 0);
    case Prop::kParaBorder:
      state_.charBorder = false;
      break;
    case Prop::kCharBorder:
      state_.charBorder = true;
      break;
    case Prop::kSkipText:
      skipText_ = true;
      break;
    case Prop::kBold: c.bold = flag; break;
    case Prop::kItalic: c.italic = flag; break;
    case Prop::kOutline: c.outline = flag; break;
    case Prop::kCaps: c.caps = flag; break;
    case Prop::kSmallCaps: c.smallCaps = flag; break;
    case Prop::kHidden: c.hidden = flag; break;
    case Prop::kStrike: c.strike = flag; break;
    case Prop::kStrikeDouble: c.strikeDouble = flag; break;
    case Prop::kUnderline: c.underline = flag ? 1 : 0; break;
    case Prop::kUnderlineNone: c.underline = 0; break;
    case Prop::kUnderlineWord: c.underline = 1; break;
    case Prop::kUnderlineHair: c.underline = 2; break;
    case Prop::kUnderlineThick: c.underline = 3; break;
    case Prop::kUnderlineDotted: c.underline = 4; break;
    case Prop::kUnderlineDouble: c.underline = 7; break;
    case Prop::kUnderlineDash:
    case Prop::kUnderlineDashDot: c.underline = 8; break;
    case Prop::kUnderlineDashDotDot: c.underline = 10; break;
    case Prop::kUnderlineWave: c.underline = 12; break;
    case Prop::kColour: c.colour = v; break;
    case Prop::kSize: c.size = hasValue ? v : kDefaultSize; break;
    case Prop::kFont: c.font = v; break;
    case Prop::kScale: c.scale = v; break;
    case Prop::kExpand: c.expand = v; break;
    case Prop::kExpandTwips: c.expandTwips = v; break;
    case Prop::kShading: c.shading = v; break;
    case Prop::kPatternColour: c.patternColour = v; break;
    case Prop::kLeft: p.left = v; break;
    case Prop::kRight: p.right = v; break;
    case Prop::kFirst: p.first = v; break;
    case Prop::kSpaceBefore: p.spaceBefore = v; break;
    case Prop::kLineSpacing: p.lineSpacing = v; break;
    case Prop::kLineMultiple: p.lineMultiple = flag; break;
    case Prop::kAlignLeft: p.alignment = 0; break;
    case Prop::kAlignCentre: p.alignment = 1; break;
    case Prop::kAlignRight: p.alignment = 2; break;
    case Prop::kAlignDistributed: p.alignment = 3; break;
    case Prop::kAlignBoth: p.alignment = 4; break;
    default:
      break;
  }
  return kRtfOk;
}

void RtfParser::EndFontEntry() {
  fonts_.push_back(pendingFont_);
  // Starts the next entry blank, so a value it does not name is 0 and not the last font's.
  pendingFont_ = RtfFont{};
  fontWordSeen_ = false;
}

int RtfParser::EndFontTable() {
  if (fontWordSeen_) EndFontEntry();
  // A font table without a single entry ends the parse.
  if (fonts_.empty()) return kRtfBadStructure;
  for (RtfFont& font : fonts_) {
    std::memset(font.record, 0, kFontRecordBytes);
    font.record[kTexFontCharSetAt] = static_cast<uint8_t>(font.charset);
    // The pitch takes the low two bits and the family the high four: pitch 2 with family 1 gives
    // 0x12.
    font.record[kTexFontPitchAt] = static_cast<uint8_t>((font.pitch & 3) | (font.family & 0xF) << 4);
    PutUtf16Field(font.record, kTexFontFaceAt, font.face, kFaceUnits);
    PutUtf16Field(font.record, kTexFontStyleNameAt, u"標準", kFaceUnits);
    uint8_t registered[kFontRecordBytes];
    // Register rewrites the record it is given, so it works on a copy. The result is then copied
    // back, except that a character set the document names, other than 0, is kept.
    std::memcpy(registered, font.record, kFontRecordBytes);
    if (!fontList_.Register(registered, &font.id)) return kRtfBadStructure;
    const uint8_t charset = font.record[kTexFontCharSetAt];
    std::memcpy(font.record, registered, kTexFontStyleNameAt);
    if (charset != 0) font.record[kTexFontCharSetAt] = charset;
  }
  // Being in the table does not make a font used; only FontIdOf marks it, when text needs it.
  fontList_.ClearUsed();
  fontTableRead_ = true;
  return kRtfOk;
}

void RtfParser::StoreColour() {
  // Red is the lowest byte: 255, 128, 0 gives 0x0080FF.
  colours_.push_back(static_cast<uint32_t>((red_ & 0xFF) | (green_ & 0xFF) << 8 |
                                           (blue_ & 0xFF) << 16));
  red_ = green_ = blue_ = 0;
}

void RtfParser::StoreStyle() {
  pendingStyle_.chp = state_.chp;
  pendingStyle_.pap = state_.pap;
  styles_.push_back(pendingStyle_);
  pendingStyle_ = RtfStyle{};
}

int RtfParser::ApplyStyle(int number, int kind) {
  // A style word without a stylesheet ends the parse, and so does a number that no stored style of
  // this kind has.
  if (!stylesheetRead_) return kRtfBadStructure;
  for (const RtfStyle& style : styles_) {
    if (style.number != number || style.kind != kind) continue;
    if (kind == 0) {
      // A paragraph style replaces the character settings as well as the paragraph's.
      state_.chp = style.chp;
      state_.pap = style.pap;
    } else if (style.additive) {
      // Each field the style sets replaces the current one.
      const RtfCharProps base;
      const auto* from = reinterpret_cast<const int*>(&style.chp);
      const auto* def = reinterpret_cast<const int*>(&base);
      auto* to = reinterpret_cast<int*>(&state_.chp);
      for (size_t i = 0; i < sizeof(RtfCharProps) / sizeof(int); ++i) {
        // A value counts as set when it differs from the default. An additive style that only
        // turns bold on thus leaves the current size, font and colour alone.
        if (from[i] != def[i]) to[i] = from[i];
      }
    } else {
      state_.chp = style.chp;
    }
    return kRtfOk;
  }
  return kRtfBadStructure;
}

// The field's code from the first word of its instruction.
void RtfParser::DecideField(RtfField* field) {
  // A code once found is final; -1 is tried again.
  if (field->code >= 0) return;
  static const std::map<std::string_view, int> codes = {
      {"eq", 2}, {"hyperlink", 3}, {"if", 4}, {"pageref", 5}, {"ref", 6}, {"seq", 7},
      {"symbol", 8}, {"time", 9}, {"toc", 10}, {"index", 0}, {"noteref", 11}, {"page", 11},
      {"section", 11}, {"styleref", 11}, {"autonum", 11}, {"autonumlgl", 11},
      {"autonumout", 11}, {"listnum", 11}, {"revnum", 11}, {"sectionpages", 11},
      {"useraddress", 11}, {"userinitials", 11}, {"username", 11}, {"autotext", 11},
      {"autotextlist", 11}, {"includepicture", 11}, {"includetext", 11}, {"link", 11},
      {"quote", 11}, {"rd", 11}, {"tc", 11}, {"xe", 11}, {"advance", 11}, {"createdate", 11},
      {"date", 11}, {"edittime", 11}, {"printdate", 11}, {"savedate", 11}, {"compare", 11},
      {"docvariable", 11}, {"gotobutton", 11}, {"macrobutton", 11}, {"print", 11},
      {"author", 11}, {"comments", 11}, {"docproperty", 11}, {"filename", 11},
      {"filesize", 11}, {"info", 11}, {"keywords", 11}, {"lastsavedby", 11}, {"numchars", 11},
      {"numpages", 11}, {"numwords", 11}, {"subject", 11}, {"template", 11}, {"title", 11},
      {"ask", 11}, {"database", 11}, {"fillin", 11}, {"mergefield", 11}, {"mergerec", 11},
      {"mergeseq", 11}, {"next", 11}, {"nextif", 11}, {"set", 11}, {"skipif", 11}};
  const std::string& text = field->instruction;
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    // An empty instruction gets the same code as an index, so Translate drops its result.
    field->code = 0;
    return;
  }
  if (text[start] == '=') {
    field->code = 1;
    return;
  }
  const size_t stop = text.find(' ', start);
  std::string word = text.substr(start, stop == std::string::npos ? stop : stop - start);
  // The table holds each name in lower case and in capitals only.
  std::string lower = word;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::string upper = word;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const auto found = codes.find(lower);
  // "SYMBOL" and "symbol" are found, but "Symbol" stays at -1, and Translate then drops the
  // field's result.
  field->code = found != codes.end() && (word == lower || word == upper) ? found->second : -1;
}

uint16_t RtfParser::FontIdOf(int number) {
  for (const RtfFont& font : fonts_) {
    if (font.number == number) {
      // The mark makes WriteFonts write this font. A number missing from the font table gives
      // kNoFontId and marks nothing.
      fontList_.MarkUsed(font.id);
      return font.id;
    }
  }
  return kNoFontId;
}

// The plain form carries only the size and the spacing flag; control characters and quote marks
// get it. In the full form underline, strike, border, shading and pattern share one pattern
// colour, so the one set last in the order below wins.
CharAttr RtfParser::BuildAttr(bool plain) const {
  const RtfCharProps& c = state_.chp;
  CharAttr a;
  const auto colourOf = [this](int index) -> uint32_t {
    // An index outside the table falls back to colour 0, and an empty table gives the value 0.
    if (index < 0 || index >= static_cast<int>(colours_.size())) index = 0;
    return colours_.empty() ? 0 : colours_[index];
  };
  // Half points times ten are twice the size in tenths of a point, which the final halving makes
  // good: 24 goes in as 240 and comes out as 12 points.
  int size = TenthPointToInternal(std::min(c.size, kMaxSizeHalfPoints) * 10) / 2;
  a.SetSpacingInForce(true);
  if (plain) {
    a.SetSize(static_cast<unsigned>(std::max(size, 0)));
    return a;
  }
  const uint32_t text = colourOf(c.colour);
  if (c.underline) {
    a.SetUnderline(c.underline == 2 ? 1 : c.underline);
    a.SetPatternColour(text);
  }
  if (c.strike == 1) {
    a.SetStrike(1);
    a.SetPatternColour(text);
  } else if (c.strikeDouble == 1) {
    a.SetStrike(3);
    a.SetPatternColour(text);
  }
  if (c.border.style) {
    const int s = c.border.style;
    const int w = c.border.width;
    // The width picks the variant within a style: style 1 with a width of 30 gives 1 + 1 = 2, and
    // style 4 with the same width gives 5.
    const int byWidth = w <= 20 ? 0 : w <= 37 ? 1 : 2;
    int kind = 0;
    if (s >= 1 && s <= 3) kind = 1 + byWidth;
    else if (s == 4) kind = 4 + byWidth;
    else if (s == 7) kind = 7;
    else if (s == 8) kind = w <= 20 ? 8 : 9;
    else if (s == 10) kind = w <= 20 ? 10 : 11;
    else if (s == 12) kind = w <= 20 ? 12 : 13;
    else if (s == 14 || s == 15) kind = s;
    a.SetBorder(static_cast<unsigned>(kind));
    a.SetPatternColour(colourOf(c.border.colour));
  }
  if (c.shading) {
    // The shading word counts in hundredths of a percent, so the steps lie at 33 and 67 percent.
    a.SetShading(c.shading <= 3300 ? 1 : c.shading <= 6700 ? 2 : 3);
    a.SetPatternColour(colourOf(c.patternColour));
  }
  if (c.pattern) {
    a.SetShading(static_cast<unsigned>(c.pattern & 7));
    a.SetPatternColour(colourOf(c.patternColour));
  }
  if (c.italic == 1) a.SetSlant(13);
  if (c.outline == 1) a.SetOutline(2);
  if (c.bold == 1) a.SetWeight(4);
  const int m = c.scale;
  // The horizontal value goes in steps of five percent, percent / 5 - 9: 50 gives 1, 100 gives 11
  // and 200 gives 31. Outside that range the size is halved or doubled and the percentage adjusted
  // to match: 40 becomes 80 at half size and gives 7, and 300 becomes 150 at double size and gives
  // 21. Below 25 and above 400 the end values 1 and 31 are used.
  if (m != 0) {
    if (m <= 24) {
      a.SetHorizontalScale(1);
      a.SetVerticalScale(31);
      size /= 2;
    } else if (m <= 49) {
      a.SetHorizontalScale(static_cast<unsigned>(RoundToFive(2 * m) / 5 - 9));
      a.SetVerticalScale(31);
      size /= 2;
    } else if (m <= 200) {
      a.SetHorizontalScale(static_cast<unsigned>(RoundToFive(m) / 5 - 9));
    } else if (m <= 400) {
      a.SetHorizontalScale(static_cast<unsigned>(RoundToFive(m / 2) / 5 - 9));
      a.SetVerticalScale(1);
      size = std::min(size * 2, 0x1FFF);
    } else {
      a.SetHorizontalScale(31);
      a.SetVerticalScale(1);
      size = std::min(size * 2, 0x1FFF);
    }
  }
  a.SetSize(static_cast<unsigned>(std::max(size, 0)));
  // At least 1, because the spacing is divided by it.
  const int halfPoints = std::max(std::min(c.size, kMaxSizeHalfPoints), 1);
  long spacing = 0;
  if (c.expandTwips) {
    // Spacing is stored in 1/1024 of the character size. At 24 half points, which are 240 twips,
    // 24 twips give 24 * 1024 / 240 = 102. The twip word goes before the other, which counts
    // quarter points: there 12 gives 12 * 1024 / 48 = 256.
    spacing = static_cast<long>(c.expandTwips) * 1024 / (halfPoints * 10);
  } else if (c.expand) {
    spacing = static_cast<long>(c.expand) * 1024 / (halfPoints * 2);
  }
  // Limited to twice the character size either way.
  a.SetSpacing(static_cast<int16_t>(std::clamp<long>(spacing, -2048, 2048)));
  a.SetTextColour(text);
  return a;
}

// The paragraph-format run of the paragraph that starts now.
void RtfParser::WriteFormatRun() {
  const RtfParaProps& p = state_.pap;
  // Two bits of the frame record decide which spacing is taken: none for 0, all but line multiples
  // for 1, only line multiples for 2, and both for 3.
  const int mode = (shared::ReadU16LE(frame_ + kSpacingModeAt) >> 4) & 3;
  const auto spacingTaken = [&](int value) {
    return value != 0 && mode != 0 && !(mode == 1 && p.lineMultiple == 1) &&
           !(mode == 2 && p.lineMultiple == 0);
  };
  std::u16string items;
  bool spacing = false;
  bool space = false;
  if (spacingTaken(p.lineSpacing)) {
    // The number joined to an item's code is the item's length in units, the code included: 2 here
    // and 3 for the indents.
    items += static_cast<char16_t>(kItemLineSpacing | 2);
    // Twips become tenths of a point and lose their sign: 240 gives 120, which is 12 points.
    items += static_cast<char16_t>(TenthPointToInternal(std::abs(p.lineSpacing) * 10 / 20));
    spacing = true;
  }
  if (spacingTaken(p.spaceBefore)) {
    items += static_cast<char16_t>(kItemSpaceBefore | 2);
    items += static_cast<char16_t>(TenthPointToInternal(std::abs(p.spaceBefore) * 10 / 20));
    space = true;
  }
  items += static_cast<char16_t>(kItemAlignment | 2);
  // Justified text, 4, is written as 0, the same as left-aligned.
  items += static_cast<char16_t>(p.alignment == 4 ? 0 : p.alignment);
  // The first-line indent is relative to the left one, so the sum is the real start of the first
  // line.
  if (p.left != 0 || p.right != 0 || p.left + p.first != 0) {
    // A record without an indent unit takes 1 rather than divide by 0.
    int unit = shared::ReadI16LE(frame_ + kIndentUnitAt);
    if (unit == 0) unit = 1;
    const int right = TenthPointToInternal(p.right) / unit & 0xFF;
    items += static_cast<char16_t>(kItemIndents | 3);
    // Each unit holds a left indent in its high byte and the right indent in its low byte. This
    // one is for the first line, the next for the lines after it.
    items += static_cast<char16_t>((TenthPointToInternal(p.left + p.first) / unit) << 8 | right);
    items += static_cast<char16_t>((TenthPointToInternal(p.left) / unit) << 8 | right);
  }
  // When only the space before is given, the frame's own line spacing is written along with it.
  if (space && !spacing) {
    items += static_cast<char16_t>(kItemLineSpacing | 2);
    items += static_cast<char16_t>(shared::ReadU16LE(frame_ + kLineSpacingAt));
  }
  // The length counts the whole run and stands at both ends. FlattenForPlainText removes a run by
  // the one at the front.
  const auto length = static_cast<char16_t>(items.size() + kFormatRunFrameUnits);
  const std::u16string run = std::u16string{kFormatRun, length} + items + std::u16string{length, kFormatRun};
  const CharAttr zero;
  for (char16_t unit : run) {
    Append(unit, zero, 0);
  }
}

int RtfParser::InsertUnits(const std::u16string& text) {
  // Hidden text returns before the format run is written, so the run waits for the first visible
  // unit of the paragraph.
  if (state_.chp.hidden == 1 || text.empty()) return kRtfOk;
  if (paragraphPending_) {
    paragraphPending_ = false;
    WriteFormatRun();
  }
  const bool upper = state_.chp.caps == 1 || state_.chp.smallCaps == 1;
  const CharAttr attr = BuildAttr(false);
  const uint16_t font = FontIdOf(state_.chp.font);
  const CharAttr plain = BuildAttr(true);
  for (char16_t u : text) {
    if (upper && ((u >= u'a' && u <= u'z') || (u >= u'ａ' && u <= u'ｚ'))) {
      // Both the ASCII and the full-width small letters lie 32 above their capitals. Small
      // capitals are treated as full ones.
      u = static_cast<char16_t>(u - 32);
    }
    // The units 10 to 13 and 16 get the plain attribute, so no underline, border or colour is set
    // on them.
    const bool control = (u >= 10 && u <= 13) || u == 16;
    Append(u, control ? plain : attr, font);
  }
  return kRtfOk;
}

int RtfParser::InsertBytes(const std::string& bytes) {
  bool ok = true;
  const std::u16string text = Convert(bytes, &ok);
  if (!ok) return kRtfBadText;
  return InsertUnits(text);
}

namespace {

// Reads an EQ field's instruction: words, numbers and texts up to a mark.
// The marks (",", ")", '"') lie below the second bytes of double-byte
// characters, so a text is cut at a whole character.
class EqInstruction {
 public:
  // Steps over the field name, so reading starts after "EQ". The text is held by reference and
  // must outlive the object.
  explicit EqInstruction(const std::string& text) : text_(text) {
    SkipSpaces();
    while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  void SkipNumber() {
    SkipSpaces();
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    SkipSpaces();
  }
  // Steps over the word when it comes next.
  bool Take(std::string_view word) {
    // Compares only the length of the given word, so "\d" would also match the start of "\do". The
    // order in which callers try words therefore matters.
    if (text_.compare(pos_, word.size(), word) != 0) return false;
    pos_ += word.size();
    return true;
  }
  bool At(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  // The text up to the first of the marks; false when none comes.
  bool TextUpTo(std::string_view marks, std::string* out) {
    const size_t start = pos_;
    const size_t end = text_.find_first_of(marks, start);
    if (end == std::string::npos) return false;
    *out = text_.substr(start, end - start);
    // Stops on the mark and not behind it, so the caller can tell which one came and step over it.
    pos_ = end;
    return true;
  }

 private:
  const std::string& text_;
  size_t pos_ = 0;
};

}  // namespace

// The overlay form of an EQ field, "\o" with an optional alignment ("\ac",
// "\al", "\ar", "\ad") and its parts in parentheses separated by commas:
// the base text (plain or quoted) and the parts placed below ("\s\do n(...)")
// go into the text; a part placed above ("\s\up n(...)", a reading set over
// its base) has no place in a frame's text and is left out, and so are
// displacements ("\d", "\fo"). Any other form ends the interpretation with
// what was inserted so far.
int RtfParser::InsertOverlay(const std::string& instruction) {
  EqInstruction eq(instruction);
  eq.SkipSpaces();
  if (!eq.Take("\\o")) return kRtfOk;
  for (const char* alignment : {"\\ac", "\\al", "\\ar", "\\ad"}) {
    if (eq.Take(alignment)) break;
  }
  eq.SkipSpaces();
  if (!eq.Take("(")) return kRtfOk;
  for (;;) {
    eq.SkipSpaces();
    std::string text;
    bool kept = true;
    if (eq.Take("\\s")) {
      eq.SkipSpaces();
      if (eq.Take("\\up")) {
        // The part is still read to its end, so that the next one is found.
        kept = false;
      } else if (!eq.Take("\\do")) {
        return kRtfOk;
      }
      eq.SkipNumber();
      if (!eq.Take("(") || !eq.TextUpTo(")", &text)) return kRtfOk;
      eq.Take(")");
    } else if (eq.Take("\\d") || eq.Take("\\fo")) {
      kept = false;
      // The distance may follow "\d" directly or after "\fo"; both are passed over, with the
      // number and an optional pair of parentheses.
      eq.Take("\\fo");
      eq.SkipNumber();
      if (eq.Take("(") && (!eq.TextUpTo(")", &text) || !eq.Take(")"))) return kRtfOk;
    } else if (eq.Take("\"")) {
      if (!eq.TextUpTo("\"", &text)) return kRtfOk;
      eq.Take("\"");
    } else if (!eq.TextUpTo(",)", &text)) {
      return kRtfOk;
    }
    if (kept && !text.empty()) {
      if (!fontTableRead_) return kRtfBadStructure;
      StartBody();
      if (const int code = InsertBytes(text)) return code;
    }
    eq.SkipSpaces();
    if (!eq.Take(",")) return kRtfOk;
  }
}

// The full-width marks of "bullet", "ldblquote", "lquote", "rdblquote" and
// "rquote", with a plain attribute of the current size and no font.
int RtfParser::InsertQuote(int which) {
  // Each mark is a two-byte character of code page 932, in the order of the indexes the keyword
  // table gives.
  static const char* const kMarks[] = {"\x81\x45", "\x81\x67", "\x81\x65", "\x81\x68", "\x81\x66"};
  if (which < 0 || which > 4) return kRtfOk;
  if (!fontTableRead_) return kRtfBadStructure;
  StartBody();
  bool ok = true;
  const std::u16string text = Convert(kMarks[which], &ok);
  // The marks are appended here and not through InsertUnits, so the pending format run has to be
  // written here as well.
  if (paragraphPending_) {
    paragraphPending_ = false;
    WriteFormatRun();
  }
  const CharAttr plain = BuildAttr(true);
  for (char16_t u : text) {
    Append(u, plain, kNoFontId);
  }
  return kRtfOk;
}

}  // namespace

int ParseRtf(IStream* stream, const TextBuffers& buffers, const uint8_t* frameRecord) {
  RtfParser parser(stream, buffers, frameRecord);
  const int code = parser.Parse();
  // What was inserted before an error stays in the buffers.
  if (!parser.Flush() || (code == kRtfOk && !parser.WriteFonts())) return kRtfNoMemory;
  return code;
}

}  // namespace textconv

int TextConverter::ReadRtf(IStream* stream, const textconv::TextBuffers& buffers) {
  // Set beforehand, so that a missing frame record or a failed allocation leaves this code behind.
  lastParseCode_ = textconv::kRtfNoMemory;
  if (!frameRecord_) return 0;
  try {
    lastParseCode_ = textconv::ParseRtf(stream, buffers, frameRecord_->data());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return lastParseCode_ == textconv::kRtfOk ? 1 : 0;
}
