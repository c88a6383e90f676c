// Page slots, plane numbers and plane masks, their text forms, and page
// designators.
//
// Planes are numbered 1-14 and shown as the letters "A" to "N"; a plane mask
// has bit n - 1 for plane n, bit 14 for the letter "S" and bit 15 for "V". A
// background-page mask has bit n - 1 for background page n ("1" to "9"). A
// page designator names a slot: "P" and a page number (kind 0, 1-99), "B" and
// a background page number (kind 1, 1-8) or "R" alone (kind 2, the special
// slot, value 1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/PageSetRecord.h"
#include "shared/ScriptValue.h"

inline constexpr int kNoPlane = 15;
inline constexpr uint16_t kPlaneMaskS = 0x4000;
inline constexpr uint16_t kPlaneMaskV = 0x8000;

enum DesignatorKind : int { kDesignatorPage = 0, kDesignatorBackPage = 1, kDesignatorSpecial = 2 };

// Results of ParseDesignatorValue.
inline constexpr int kDesignatorAbsent = 1;
inline constexpr int kDesignatorParsed = 0;
inline constexpr int kDesignatorRefused = -1;
inline constexpr int kDesignatorWrongType = 255;

// The store's form of a page-set record.
inline FDMPAGESET ToStorePageSet(const shared::PageSetRecord& record) {
  return {{record.blocks[0], record.blocks[1], record.blocks[2], record.blocks[3]}};
}

// The normal form of text typed by users: full-width letters and digits as
// ASCII (the memory library's conversion mode 8), cut at a NUL, upper case.
std::u16string NormalizeScriptText(std::u16string_view text);

int PlaneNumberFromMask(uint16_t mask);
uint16_t PlaneMaskFromNumber(int plane);
int ParsePlaneLetters(uint16_t* mask, std::u16string_view text);
int FormatPlaneLetters(uint16_t mask, std::u16string* text);
int ParsePlaneList(std::u16string_view text, std::vector<int>* planes);
// Characters other than "1" to "9" are skipped.
int ParseBackPageDigits(uint16_t* mask, std::u16string_view text);
int FormatBackPageDigits(uint16_t mask, std::u16string* text);

// Figures of a slot counted from index 0 while the store's information block
// shows a stored figure; a failed read raises the store's error.
int CountSlotFigures(HFDM store, const shared::PageSetRecord& pageSet, int slot);

bool IsValidDesignator(int value, int kind);
// The kind of a designator letter; -1 for any other character.
int ParseDesignatorLetter(char16_t letter);
int ParseDesignatorText(std::u16string_view text, int* value, int* kind);
// A designator given as a macro value: kDesignatorAbsent for the empty value,
// kDesignatorParsed for a number (kind 0) or a string ParseDesignatorText
// accepts, kDesignatorRefused for one it refuses, kDesignatorWrongType for
// any other type. A string value's payload points to its text block.
int ParseDesignatorValue(const shared::ScriptValue& value, int* kind, int* number);
