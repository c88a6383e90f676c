// The stored text of text frames (kinds 20 and 22), read for drawing: the
// characters, each with its attributes and font, the frame's font table,
// its line records and its settings, from either stored form and either
// place (the rules are in bwfdm/FdmView.h).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "win/Gdi.h"

namespace fdm {

// Text frame record fields.
inline constexpr int kTextAreaLengthAt = 4;
inline constexpr int kTextTransparencyAt = 24;
inline constexpr uint16_t kTextTransparent = 0x8000;
inline constexpr int kTextAreaAt = 26;
inline constexpr uint32_t kTextInRecord = 0xFFFFFFFF;
inline constexpr int kTextLineCountAt = 32;
inline constexpr uint16_t kTextSimpleForm = 0x8000;
inline constexpr int kTextCharCountAt = 34;
inline constexpr int kTextCompositionAt = 36;
inline constexpr int kTextFontsAt = 40;  // Japanese, second Japanese-class, Latin, fourth class
inline constexpr int kTextLineSpacingAt = 48;
inline constexpr int kTextCharSpacingAt = 50;
inline constexpr int kTextCharSizeAt = 52;
inline constexpr int kTextColumnCountAt = 54;
inline constexpr int kTextColumnGapAt = 56;
inline constexpr int kTextRuleLengthAt = 58;
inline constexpr int kTextRuleKindAt = 59;
inline constexpr int kTextFontCountAt = 60;
inline constexpr int kSimpleSizeAt = 56;
inline constexpr int kSimpleSpacingAt = 58;
inline constexpr int kSimpleAttributesAt = 50;
inline constexpr uint16_t kSizeMask = 0x1FFF;
inline constexpr int kTextDataAt = 72;     // the text data behind the store's 72 bytes
inline constexpr int kTextBlockIndex = 2;  // the page set's third block

// Composition word bits.
inline constexpr uint16_t kDirectionMask = 0x0007;
inline constexpr uint16_t kNoSpreading = 0x0008;
inline constexpr int kPitchModeShift = 4;
inline constexpr uint16_t kCharAlignMask = 0x0300;
inline constexpr int kParagraphAlignShift = 10;
inline constexpr int kTabCodeShift = 12;
inline constexpr uint16_t kBeingEdited = 0x4000;

inline constexpr int kCharAttributeBytes = 20;
inline constexpr int kFontEntryBytes = 170;
inline constexpr int kFontDescriptionBytes = 168;
inline constexpr int kLineRecordBytes = 24;

// The special units of the character stream.
inline constexpr char16_t kParagraphEnd = 13;
inline constexpr char16_t kTab = 9;
inline constexpr char16_t kSpace = 32;
inline constexpr char16_t kIdeographicSpace = 0x3000;
inline constexpr char16_t kGroupOpen = 28;
inline constexpr char16_t kGroupClose = 29;
inline constexpr char16_t kPropertyGroup = 30;

// A character's attributes.
struct CharStyle {
  int underline = 0;  // kinds 0-15
  int upperLine = 0;
  int border = 0;
  int italic = 0;
  int strike = 0;    // 0-3
  int pattern = 0;   // shading 0-7
  int rotation = 0;  // in 5-degree steps
  bool reverse = false;
  int hScale = 0;  // scale codes 0-31
  int openFace = 0;
  int vScale = 0;
  int bold = 0;
  int size = 0;  // document units
  int spacing = 0;
  int baseShift = 0;
  bool absoluteSpacing = false;
  COLORREF colour = 0;
  COLORREF decorationColour = 0;
};
CharStyle DecodeCharAttributes(const uint8_t* attributes);

// A stored line record.
struct StoredLine {
  int start = 0;
  int offset = 0;
  uint16_t flags = 0;
  int startX = 0;
  int limitX = 0;
  int ascent = 0;
  int height = 0;
  int pitch = 0;
  int endX = 0;
};
inline constexpr uint16_t kLineColumnMask = 0x001F;
inline constexpr uint16_t kLineSpread = 0x8000;

// What the frame's record says of its whole text, the same for both forms.
struct FrameSettings {
  int direction = 1;
  bool noSpreading = false;
  int pitchMode = 0;
  int charAlign = 0;       // 256 far side, 0 centred, 512 near side
  int paragraphAlign = 0;  // 0 start, 1 centre, 2 end
  int tabCode = 0;
  bool beingEdited = false;
  bool transparent = false;
  int rotation = 0;  // whole degrees, clockwise
  int lineSpacing = 0;
  int charSpacing = 0;  // 1/1024 of the size
  int size = 0;
  int columns = 1;
  int columnGap = 0;
  int ruleKind = 0;
  int rulePercent = 0;
};

using FontDescription = std::array<uint8_t, kFontDescriptionBytes>;

struct FrameText {
  bool simple = false;
  FrameSettings settings;
  std::vector<char16_t> units;  // every position, the starting paragraph end included
  std::vector<CharStyle> styles;
  std::vector<int> fonts;  // font ids, -2 and -3 resolved
  std::map<int, FontDescription> fontTable;
  std::vector<StoredLine> lines;  // full form: the records as stored, line 0 first

  // The font of a position: its entry in the table, else the default text
  // attributes.
  const FontDescription& FontOf(int position) const;
};

// None when the record's text cannot be read whole (its area, runs or
// parts reach past what holds them).
std::optional<FrameText> ReadFrameText(const uint8_t* record, const FDMPAGESET& pageSet);

// Characters of half width (Latin and half-width katakana); the others take
// a whole em.
bool IsHalfWidth(char16_t code);

}  // namespace fdm
