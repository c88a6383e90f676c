// CSlideEffect: the transition a slide show runs between pages. It keeps
// the parameter block the effects library takes (first word, effect code,
// frame count, completion time), the code's position in the table of the
// 77 effect codes, and the last code other than 0 (the effect to use when
// effects are switched back on).
//
// Codes: the high byte is the family (0 none, 1 wipe, ... 18 dissolve),
// the low byte the direction. Names are the family's name, followed by the
// direction's in brackets when the direction is not 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zidu/CmdTarget.h"

class CSlideEffect : public CCmdTarget {
  DECLARE_DYNCREATE(CSlideEffect)

 public:
  static constexpr int32_t kCodeCount = 77;
  static constexpr int32_t kDefaultFirstWord = 16;
  static constexpr int32_t kDefaultFrames = 30;
  static constexpr int32_t kDefaultCompleteTime = 1000;
  // The document record: its length and the bytes it takes.
  static constexpr uint32_t kRecordBytes = 24;

  CSlideEffect();
  ~CSlideEffect() override;

  // False, nothing changed, for a code outside the table.
  bool SetCode(uint32_t code);
  // False outside 1..count.
  bool SetIndex(int32_t index);
  int32_t GetIndex() const { return index_; }
  uint32_t GetCode() const { return static_cast<uint32_t>(parameters_[1]); }
  int32_t GetCount() const { return count_; }
  uint32_t GetLastCode() const { return lastCode_; }
  // Stored as given.
  bool SetFramesCount(int32_t frames);
  bool SetCompleteTime(int32_t milliseconds);
  int32_t GetFramesCount() const { return parameters_[2]; }
  int32_t GetCompleteTime() const { return parameters_[3]; }
  const std::array<int32_t, 4>& GetParameters() const { return parameters_; }

  // The name of the code at a 1-based index; null outside 1..count or for
  // a family or direction without a name. The text lives until the next
  // call.
  const char16_t* GetName(int32_t index);
  // The code of an effect's family name and direction name (the empty
  // direction for a family without one), as the effect names show them;
  // -1 for names the effects do not have.
  static int32_t CodeOfNames(std::u16string_view family, std::u16string_view direction);
  // The code at a 1-based index; 0 outside 1..77.
  static uint32_t CodeOfIndex(int32_t index);
  // The 1-based index of a code; 0 when it is not in the table.
  static int32_t IndexOfCode(uint32_t code);

  // Through the effects library (0x2020BC1 when it or the entry is
  // missing). DrawTransition runs the effect from oldBitmap to newBitmap in
  // rect on dc.
  int32_t DrawTransition(HDC dc, const RECT& rect, HBITMAP newBitmap, HBITMAP oldBitmap) const;
  int32_t GetEffectType(int32_t a, int32_t b) const;
  // Takes the block the library makes of an old effect number; false, and
  // nothing changed, when the library refuses it.
  bool ConvertFromOld(int32_t oldNumber);
  int32_t ConvertToOld(int32_t* out) const;

  // The document record, most significant byte first: length 24, the four
  // parameter words, the index.
  std::vector<uint8_t> Write() const;
  // Takes a record of length 24 (the last code becomes its code): 24; any
  // other length, or fewer bytes than it says: 0, nothing changed.
  uint32_t Read(const uint8_t* bytes, size_t available);

 private:
  std::array<int32_t, 4> parameters_{kDefaultFirstWord, 0, kDefaultFrames, kDefaultCompleteTime};
  int32_t count_ = kCodeCount;
  int32_t index_ = 0;
  uint32_t lastCode_ = 0;
  std::u16string name_;
};
