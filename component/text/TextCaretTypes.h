// The caret record of the open text frame, the ways the caret moves, and
// what hit testing a point answers.
#pragma once

#include <cstdint>

namespace textcaret {

struct TextCaret {
  int16_t line = 1;
  int16_t index = 1;
  // The caret cell in layout coordinates (document units).
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  // The column kept across up and down moves.
  int32_t desiredX = 0;
  // 1 when the position lies directly inside an information-character group.
  uint8_t inGroup = 0;
  // The spread bit of the caret line's record.
  uint8_t lineFlag = 0;
};

// Movement types.
inline constexpr int kMoveNone = 0;
inline constexpr int kMoveTextStart = 1;
inline constexpr int kMoveTextEnd = 2;
inline constexpr int kMoveLineStart = 5;
inline constexpr int kMoveLineEnd = 6;
inline constexpr int kMoveBack = 7;
inline constexpr int kMoveForward = 8;
inline constexpr int kMoveUp = 9;
inline constexpr int kMoveDown = 10;
inline constexpr int kMoveParagraphStart = 12;
inline constexpr int kMoveWordBack = 13;
inline constexpr int kMoveWordForward = 14;

// Arrow keys, in the order of the arrow table.
enum class Arrow { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

// Hit codes: the x lay on a character before the line's last one (1), ran
// past the line's end (2), or reached its last character (3).
inline constexpr int kHitOnCharacter = 1;
inline constexpr int kHitPastLine = 2;
inline constexpr int kHitLineEnd = 3;

// Input modes: 2 overwrites; 1, 3 and 4 insert; 5 marks a pending typing
// style.
inline constexpr int kInputOverwrite = 2;
inline constexpr int kInputInsertAtCaret = 1;
inline constexpr int kInputInsertBefore = 3;
inline constexpr int kInputInsertPlain = 4;
inline constexpr int kInputPendingStyle = 5;

// Character classes of the word rule.
inline constexpr int kClassOther = 3;
inline constexpr int kClassHiragana = 4;
inline constexpr int kClassHalfPunctuation = 5;
inline constexpr int kClassFullPunctuation = 6;
inline constexpr int kClassHalfLatin = 7;
inline constexpr int kClassFullLatin = 8;
inline constexpr int kClassHalfKatakana = 9;
inline constexpr int kClassKatakana = 10;
inline constexpr int kClassKanji = 11;
inline constexpr int kClassSymbol = 12;
inline constexpr int kClassLongVowel = 13;
inline constexpr int kClassHalfLongVowel = 14;
inline constexpr int kClassRightQuote = 15;
inline constexpr int kClassApostrophe = 16;
inline constexpr int kClassEvenSpacing = 17;
inline constexpr int kClassSuperscript = 18;
inline constexpr int kClassParagraphEnd = 19;
inline constexpr int kClassWhite = 2;

}  // namespace textcaret
