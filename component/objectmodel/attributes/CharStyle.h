// CCharStyle: the character attributes of text-frame text (underline,
// overline, strike-through, border, pattern, size, scaling, rotation,
// outline, reverse, colours, base shift, spacing, bold, italic, Kanji and
// alphabet fonts), each of which may be unset (no value: the selection
// mixes values, or a macro leaves the attribute alone). The application
// keeps two and lends them to the document that asks: CharStyle for macros
// and ChangeCharStyle, which the text-frame engine fills from the text at
// the caret and applies when a character command runs (26 members by
// name).
//
// Sizes and base shift are kept in tenths of a point, spacing in percent; a
// font is a font text "face,style".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "objectmodel/attributes/SetupDocument.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

inline constexpr IID IID_ICharStyle = com::MakeGuid("205228D9-F42D-11D3-BBF9-00E0290F0CA4");

class CCharStyle : public CCmdTarget {
  DECLARE_DYNCREATE(CCharStyle)

 public:
  // The attributes with an unset flag, in the order of the flags.
  enum Attribute {
    kKanjiFont,
    kAlphabetFont,
    kCharSize,
    kVScaling,
    kHScaling,
    kCharAdjustment,
    kCharColor,
    kRotation,
    kReverse,
    kOutline,
    kItalic,
    kBold,
    kUnderline,
    kStrikeThrough,
    kOverline,
    kCharBorder,
    kPattern,
    kDecoColor,
    kCharSpacing,
    kRelCharSpacing,
    kBaseShift,
    kAttributeCount
  };

  static constexpr char16_t kDefaultKanjiFont[] = u"ＭＳ 明朝,標準";
  static constexpr char16_t kDefaultAlphabetFont[] = u"Times New Roman,標準";
  // The alphabet font text that stands for the Kanji font.
  static constexpr char16_t kSameAsKanjiFont[] = u"和文フォント";
  // The component method that refreshes the change styles from the text at
  // the caret.
  static constexpr int kRefreshFromCaretCommand = 5611;

  CCharStyle();
  ~CCharStyle() override;

  bool IsUnset(Attribute a) const { return m_unset[a] != 0; }
  void SetUnset(Attribute a, bool unset) { m_unset[a] = unset ? 1 : 0; }
  // The font-text rule: a text that begins with a comma replaces only the
  // style part of font (the default font's face takes the place of a font
  // without a comma, and the new style is dropped); any other text
  // replaces the whole font text.
  static void ApplyFontText(std::u16string* font, std::u16string_view text);

  // The members as the text holds them (the codes of their fields in a
  // character's attribute record): italic 2v - 1 (0 for 0 and 4), scaling
  // 5v - 4 (0 for 0 and 3), rotation 9v, sizes and base shift in internal
  // size units (the shift in 12 bits), spacing in 1/1024, the two
  // truth-valued bits inverted (set: no adjustment, absolute spacing).
  int32_t TextValueOf(Attribute a) const;
  // A member from the text's value: the converted members (underline,
  // upper line, italic, strike-through, rotation, reverse, both scalings,
  // size, spacing, base shift, relative spacing) through their setters,
  // which mark them set; the others stored as they are, their marks left.
  void SetFromTextValue(Attribute a, int32_t value);
  // Whether a member is stored through a setter that marks it set.
  static bool IsConvertedMember(Attribute a);

  ISetupDocument* m_pDocument = nullptr;
  // The text-frame engine's change bits.
  uint16_t m_changeBits = 0;
  int16_t m_underLine = 0;
  int16_t m_upperLine = 0;
  int16_t m_strikeThrough = 0;
  int16_t m_charBorder = 0;
  int16_t m_pattern = 0;
  // Tenths of a point.
  int32_t m_charSize = 100;
  // Steps: horizontal and vertical scaling, rotation (of 45 degrees).
  int16_t m_vScaling = 0;
  int16_t m_hScaling = 0;
  int16_t m_rotateAngle = 0;
  int16_t m_openFace = 0;
  int16_t m_reverse = 0;
  // 0x00BBGGRR.
  uint32_t m_charColor = 0;
  // Tenths of a point.
  int32_t m_baseShift = 0;
  // Percent.
  int16_t m_charSpacing = 0;
  uint32_t m_decoColor = 0;
  int16_t m_bold = 0;
  int16_t m_italic = 0;
  int32_t m_relCharSpacing = 1;
  int32_t m_charAdjustment = 1;
  std::u16string m_kanjiFont = kDefaultKanjiFont;
  std::u16string m_alphabetFont = kDefaultAlphabetFont;
  // Mode flags: the fonts refer to the text frame; individual size and
  // spacing; a base shift is given.
  int32_t m_kanjiFontRefers = 0;
  int32_t m_alphabetFontRefers = 0;
  int32_t m_individualSize = 0;
  int32_t m_individualSpacing = 0;
  int32_t m_baseShiftGiven = 0;
  std::array<int32_t, kAttributeCount> m_unset{};

  shared::DeziInterfacePart m_xScript;

  // Handlers of the members by name.
  void GetAttribute(Attribute a, shared::ScriptValue* result);
  void PutAttribute(Attribute a, shared::ArgFrame* frame);
  void GetModeMember(Attribute a, shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutModeMember(Attribute a, shared::ArgFrame* frame);
  void GetCharAttr(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetCharAttr(shared::ArgFrame* frame, shared::ScriptValue* result);
  void IsCaretOnInfoChar(shared::ArgFrame* frame, shared::ScriptValue* result);

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  // The font of a font attribute as macros read it: unset (empty) when the
  // text library does not know it.
  const std::u16string* KnownFont(Attribute a);
  // A font element of SetCharAttr: refer (from the editor), empty (unset)
  // or a text by the font-text rule.
  void TakeFontElement(Attribute a, bool refer, const shared::ScriptValue& value);
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CCharStyle* CreateCharStyleObject(ISetupDocument* document);

// Tenths from a value in points: the integer part of (x x 10 + 0.00000005).
// Both raise the run time's overflow error past the 32-bit range.
int32_t PointsToTenths(double points);
int32_t TruncateToInt32Checked(double value);
