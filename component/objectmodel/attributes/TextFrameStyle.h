// CTextFrameStyle: the style of a text frame as a whole (composition
// direction, rotation, columns, sizes, spacings, fonts, even spacing,
// indents, superscript texts, line-spacing and indent states, input kind),
// with an unset flag for each element of its attribute array. The
// application keeps two and lends them to the document that asks:
// TextFrameStyle, which new frames take, and ChangeTextFrameStyle, which
// the text-frame engine fills and applies (15 members by name). Some
// members work on the text being edited or on the one selected frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "objectmodel/attributes/SetupDocument.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

inline constexpr IID IID_ITextFrameStyle = com::MakeGuid("205228DB-F42D-11D3-BBF9-00E0290F0CA4");

class CTextFrameStyle : public CCmdTarget {
  DECLARE_DYNCREATE(CTextFrameStyle)

 public:
  // The settings of a frame as a whole, in the order of the attribute
  // array. Elements whose meaning belongs to the text-frame engine keep
  // their element number as their name. Lengths and sizes are in tenths of
  // a point, spacings in percent.
  struct Values {
    uint8_t kumi = 0;  // composition direction 0-6; 1 and 6 are vertical
    int32_t element1 = 0;
    int16_t rotation = 0;  // degrees
    uint8_t element3 = 0;
    uint8_t columnCount = 0;
    int16_t columnSpacing = 0;
    uint8_t element6 = 0;
    int16_t element7 = 0;
    int16_t charSpacing = 0;
    uint8_t element9 = 0;
    int32_t lineSpacing = 0;
    uint8_t element11 = 0;
    uint8_t element12 = 0;
    uint8_t element13 = 0;
    int32_t element14 = 0;
    int32_t element15 = 0;
    int32_t element16 = 0;
    std::u16string kanjiFont;     // "face,style"
    std::u16string alphabetFont;  // "face,style"
    int32_t charSize = 0;
    uint8_t element20 = 0;
    std::u16string element21;
    uint8_t element22 = 0;
  };

  // The font texts a style falls back on, and the alphabet font setting
  // that stands for the Kanji font.
  static constexpr char16_t kDefaultKanjiFont[] = u"ＭＳ 明朝,標準";
  static constexpr char16_t kDefaultAlphabetFont[] = u"Times New Roman,標準";
  static constexpr char16_t kSameAsKanjiFont[] = u"和文フォント";

  // Constructed with the values an all-zero default setting gives.
  CTextFrameStyle();
  ~CTextFrameStyle() override;

  // Takes the component's text-frame default settings, each checked: a
  // value outside its field's range gives that field's fallback. A font
  // setting is taken when it is not empty (whether the text library knows
  // the face is not asked here); "和文フォント" as the alphabet font means
  // the Kanji font.
  void TakeDefaults(const Values& settings);

  // The composition direction as a text-frame record holds it.
  int GetKumiForRecord() const { return m_values.kumi; }
  // The frame's anchor and default paragraph alignment as a record holds
  // it in bits 10-11 of its composition word: 2 when element 12 is set,
  // else 1.
  static constexpr int kAlignmentShift = 10;
  int GetAlignmentForRecord() const { return m_values.element12 ? 2 : 1; }

  // The attribute array's elements 0-22 (and the set-only element 23).
  static constexpr size_t kElementCount = 24;
  // The component methods that apply a font or a size to the selected
  // frames or to the edited text.
  static constexpr int kApplyKanjiFontCommand = 5251;
  static constexpr int kApplyAlphabetFontCommand = 5252;
  static constexpr int kApplyFrameKanjiFontCommand = 5255;
  static constexpr int kApplyFrameAlphabetFontCommand = 5256;
  static constexpr int kApplyEditedSizeCommand = 5301;
  static constexpr int kApplyFrameSizeCommand = 5303;

  bool IsUnset(size_t element) const { return m_unset[element] != 0; }
  // The width and height (internal units) of a text of a characters and b
  // lines (both in tenths) set in this style; swapped for the vertical
  // compositions 1 and 6.
  void FrameExtent(int32_t a, int32_t b, int32_t* width, int32_t* height) const;

  // The elements whose places in a text-frame record the style reads and
  // writes.
  static constexpr size_t kKumiElement = 0;
  static constexpr size_t kRotationElement = 2;
  static constexpr size_t kFitElement = 3;
  static constexpr size_t kColumnCountElement = 4;
  static constexpr size_t kColumnSpacingElement = 5;
  static constexpr size_t kRuleKindElement = 6;
  static constexpr size_t kRuleLengthElement = 7;
  static constexpr size_t kCharSpacingElement = 8;
  static constexpr size_t kLineSpacingElement = 10;
  static constexpr size_t kAlignmentElement = 12;
  static constexpr size_t kKanjiFontElement = 17;
  static constexpr size_t kAlphabetFontElement = 18;
  static constexpr size_t kCharSizeElement = 19;
  static constexpr size_t kNameElement = 21;
  static constexpr size_t kTransparentElement = 22;
  // The fit value (element 3) is one bit per fit mode of the record: modes
  // 0 (fixed size), 1 (the height follows the text) and 2 (both follow)
  // are the values 1, 2 and 4. Reading and writing use this one pair, so a
  // frame read into the style and applied back keeps its mode. A value of
  // several bits (frames of different modes) writes its lowest mode.
  static int FitValueOfMode(int mode);
  static int FitModeOfValue(int value);
  // The composition direction between the style (0 horizontal, 1
  // vertical) and the record (0 and 1 swapped; others as they are).
  static int KumiFromRecord(int mode) { return mode < 2 ? 1 - mode : mode; }
  static int KumiToRecord(int kumi) { return kumi < 2 ? 1 - kumi : kumi; }

  // Reads a stored text-frame record's settings into the style: the
  // writing mode, fit value, rotation, columns, rules, spacings, size,
  // alignment and transparency (a simple frame, i16 at 32 negative, has
  // one column, rules of length 100 and its own size and spacing fields).
  // Without merge every item read is set; with merge an item that differs
  // from the style's is marked unset, and the fit bits are or-ed in. The
  // fonts and the name are the caller's, who reads them from the frame.
  void ReadRecordIntoStyle(const uint8_t* record, bool merge);

  // Refreshes the style from text-frame records (the selected frames, in
  // order): every unset flag is cleared, the first frame gives the values
  // and each further one is merged. Records that are no text frames (kind
  // 22) are skipped.
  void RefreshFromFrames(const std::vector<std::vector<uint8_t>>& records);

  ISetupDocument* m_pDocument = nullptr;
  uint16_t m_changeBits = 0;
  Values m_values;
  std::array<int32_t, kElementCount> m_unset{};
  // The line-spacing and indent check states (-1 unknown).
  std::array<int16_t, 2> m_checkStates{-1, -1};
  int32_t m_lineSpace = 100;
  uint8_t m_textEvenSpaceColumn = 0;
  std::array<int16_t, 4> m_absIndentPosition{};
  std::u16string m_textEvenSpaceString;
  std::array<std::u16string, 3> m_superScriptString;
  std::u16string m_textRange;
  int32_t m_textInput = 1;

  shared::DeziInterfacePart m_xScript;

  // Handlers of the members by name.
  void GetTextEvenSpaceString(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutTextEvenSpaceString(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetLineSpace(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutLineSpace(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetAbsIndentPosition(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutAbsIndentPosition(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetSuperScriptString(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutSuperScriptString(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetTextFrameAttr(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetTextFrameAttr(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetFontFaceName(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutFontFaceName(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetCharSize(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutCharSize(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetTextFrameKumi(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutTextFrameKumi(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetCheckStatus(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutCheckStatus(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetTextRange(shared::ArgFrame* frame, shared::ScriptValue* result);

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CTextFrameStyle* CreateTextFrameStyleObject(ISetupDocument* document);

// Tenths from a value: the integer part of value x 100, then its last digit
// rounds the tenths half away from zero (-0.25 gives -3).
int32_t TenthsRoundedFromHundredths(double value);
