// CTextFrameStyle: the style of text frames (frame shape, spacing, direction) that new frames take
// or that a change applies to the selected frames. The application keeps two: the input one and the
// change one.
//
// So far the object is bound to its document and holds the settings of a
// frame as a whole (elements 0 to 22 of its attribute array) with the
// values it takes at construction; the unset flags, the live members and
// the members by name come with the object model and the text-frame
// engine.
#pragma once

#include <cstdint>
#include <string>

#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class CDravDoc;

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

  CDravDoc* m_pDocument = nullptr;
  Values m_values;

 public:
  // The object by name. Least form: its members come with the object's
  // own by-name work; until then it answers none.
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CTextFrameStyle* CreateTextFrameStyleObject(CDravDoc* document);
