// Dialog 155 "寸法線設定（入力）", the dimension-line settings: a tabbed
// dialog of eight pages (設定, 許容差, ｼﾝﾎﾞﾙ, ﾌｫﾝﾄ, 規格, 矢印, 線種, 文字; for
// guideposts only ﾌｫﾝﾄ, 矢印, 線種 and 文字) whose button "取得(&G)" ends it
// with 100 to pick the attributes from a figure. The caller sets the mode
// and the guidepost flag; at OK the dialog has filled its values: which
// pages were opened, each item's value and opening value, the change
// flags of the change form and the availability of the first eight
// items of 規格. The values live in the dialog's persisted record 55,
// which the run loads.
//
// The texts are multibyte (code page 932) in fields of a fixed size, as
// the dialog's edits limit them; a text longer than its field is cut to
// the field when it is stored, and is read back within the field only.
//
// Not built yet: waits for the dialog's template and its pages. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "../app/DialogValueRecord.h"
#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kDimensionLineDialogId = 155;
inline constexpr uint16_t kDimensionLineRecordId = 55;
// The end code of "取得(&G)".
inline constexpr int kDimensionLinePickResult = 100;

// The dialog's modes.
inline constexpr int16_t kDimensionLineDefaults = 0;
inline constexpr int16_t kDimensionLineChange = 1;
inline constexpr int16_t kDimensionLinePickedDefaults = 2;
inline constexpr int16_t kDimensionLinePickedChange = 3;

// The pages in page order, as the page flags are indexed.
enum DimensionLinePage : size_t {
  kSettingsPage,
  kTolerancePage,
  kSymbolPage,
  kFontPage,
  kStandardPage,
  kArrowPage,
  kLinePage,
  kCharacterPage,
  kDimensionLinePageCount
};

// Multibyte text converted into a field of field.size() bytes, the last
// kept for the terminating 0: a text that does not fit is cut at the
// field's end, even inside a double-byte character. A character code page
// 932 cannot hold becomes its default character.
void StoreMultibyteText(std::u16string_view text, std::span<char> field);
// The UTF-16 form of a multibyte field: up to its first 0 byte, never past
// its end; a double-byte character cut by the field's end (a lone lead
// byte) is left out.
std::u16string MultibyteFieldText(std::span<const char> field);

// A multibyte text of at most N bytes.
template <size_t N>
struct MultibyteText {
  std::array<char, N + 1> bytes{};

  void Assign(std::u16string_view text) { StoreMultibyteText(text, bytes); }
  std::u16string Text() const { return MultibyteFieldText(bytes); }
};

// The byte limits of the dialog's edits; a font text is a face name (32
// bytes at most), a comma and a style name.
inline constexpr size_t kValueTextBytes = 24;
inline constexpr size_t kToleranceTextBytes = 10;
inline constexpr size_t kUnitTextBytes = 14;
inline constexpr size_t kSymbolTextBytes = 4;
inline constexpr size_t kFontTextBytes = 64;

// The items as the dialog delivers them and as record 55 keeps them, in
// the record's field order (the field number in the comment). Lengths of
// 規格 and 矢印 and the custom line width are tenths of a millimetre while
// the dialog runs; indexes are the dialog's (0-based) radio choices.
struct DimensionLineFields {
  int32_t unused = 0;                                    // 1
  int16_t autoValue = 0;                                 // 2: 0 automatic, 1 manual
  MultibyteText<kValueTextBytes> autoValueChar;          // 3
  int16_t additionalLinePresence = 0;                    // 4
  int16_t dragLinePresence = 1;                          // 5
  int16_t permissible = 1;                               // 6: tolerance kind
  MultibyteText<kToleranceTextBytes> permissibleChar;    // 7: "±" text
  MultibyteText<kToleranceTextBytes> permissibleChar1;   // 8: "+" text
  MultibyteText<kToleranceTextBytes> permissibleChar2;   // 9: "−" text
  int16_t unit = 0;                                      // 10
  MultibyteText<kUnitTextBytes> unitChar;                // 11
  int16_t angleUnit = 1;                                 // 12
  int16_t symbolLength = 0;                              // 13
  MultibyteText<kSymbolTextBytes> symbolLengthChar;      // 14
  int16_t symbolDiameter = 0;                            // 15
  MultibyteText<kSymbolTextBytes> symbolDiameterChar;    // 16
  int16_t symbolRadius = 0;                              // 17
  MultibyteText<kSymbolTextBytes> symbolRadiusChar;      // 18
  int16_t symbolChamfering = 1;                          // 19
  MultibyteText<kSymbolTextBytes> symbolChamferingChar;  // 20
  MultibyteText<kFontTextBytes> kanjiFont;               // 21
  MultibyteText<kFontTextBytes> alphabetFont;            // 22
  double charSize = 10.0;                                // 23: points
  double additionalLineSpace = 1.0;                      // 24
  double measureLineHeight = 15.0;                       // 25
  double measureLineSpace = 6.0;                         // 26
  double charSpace = 0.5;                                // 27
  double extendAdditionalLine = 2.0;                     // 28
  double outerLine = 6.0;                                // 29
  double dragLine = 3.0;                                 // 30
  double charLinesSpace = 0.0;                           // 31
  double permissibleCharSize = 10.0;                     // 32
  int16_t charPosition = 1;                              // 33
  int16_t charDirection = 1;                             // 34
  double valid = 0.0;                                    // 35: decimal places
  int16_t arrowMode = 1;                                 // 36
  int16_t arrowType = 1;                                 // 37
  double arrowLength = 2.0;                              // 38
  double dotSize = 1.0;                                  // 39
  double arrowAngle1 = 30.0;                             // 40
  double arrowAngle2 = 90.0;                             // 41
  int16_t lineKind = 0;                                  // 42
  int16_t lineSize = 1;                                  // 43: width choice 0-8
  double lineWidth = 1.0;                                // 44: custom width
  int32_t lineColor = 0;                                 // 45
  // 46-53: transparent, double width, double height, italic, bold,
  // underline, strike-through, border.
  std::array<int16_t, 8> charFlags{1, 2, 2, 2, 2, 2, 2, 2};
  int32_t charColor = 0;      // 54
  int32_t charDecoColor = 0;  // 55
};

// The change flags of the change form: one per check box of the pages.
struct DimensionLineChangeFlags {
  bool value = false;  // the value entry with its text
  bool additionalLinePresence = false;
  bool dragLinePresence = false;
  bool tolerance = false;
  bool unit = false;
  bool angleUnit = false;
  bool symbolLength = false;
  bool symbolDiameter = false;
  bool symbolRadius = false;
  bool symbolChamfering = false;
  bool charSize = false;
  std::array<bool, 12> standard{};  // the twelve items of 規格
  bool arrowMode = false;
  bool arrowType = false;
  bool arrowLength = false;
  bool dotSize = false;
  bool arrowAngle1 = false;
  bool arrowAngle2 = false;
  bool lineKind = false;
  bool lineSize = false;
  bool lineColor = false;
};

// Record 55, exchanged field by field with the registry.
class DimensionLineRecord : public DialogValueRecord {
 public:
  DimensionLineRecord() : DialogValueRecord(kDimensionLineRecordId) {}
  DimensionLineFields fields;

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override;

 private:
  template <size_t N>
  void ExchangeMultibyte(uint16_t index, MultibyteText<N>& text, uint16_t type, int direction);
};

struct DimensionLineDialogValues {
  int16_t mode = kDimensionLineDefaults;
  int32_t guidepost = 0;
  // Set for each page the user opened before OK.
  std::array<int16_t, kDimensionLinePageCount> pageFlags{};
  // The style choice of 設定 (0 "１辺", 1 "２辺", 2 "任意").
  int16_t styleIndex = 0;
  DimensionLineRecord record;
  // The values shown when the dialog opened.
  DimensionLineFields opening;
  DimensionLineChangeFlags changed;
  // Items 1-8 of 規格.
  std::array<bool, 8> available{};
};

class CDimensionLineDialog : public CBxDialog {
 public:
  CDimensionLineDialog() : CBxDialog(kDimensionLineDialogId) {}

  DimensionLineDialogValues m_values;

 protected:
  // Loads the record, whose values the dialog opens with.
  BOOL OnInitDialog() override;
};

}  // namespace core
