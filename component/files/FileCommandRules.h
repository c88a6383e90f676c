// The rules the document file commands apply to their arguments and their
// failures, apart from the commands so that each can be checked alone: the
// page arguments of the inserts and page saves, the load mode, the
// password's length, the translation of a failure's code into the code the
// caller sees, and the size text of the transfer dialog.
#pragma once

#include <cstdint>
#include <string>

#include "shared/DocumentErrorCode.h"
#include "shared/ScriptValue.h"

namespace file_rules {

inline constexpr shared::DocumentErrorCode kErrBadArgument = 0x2020BE9;
inline constexpr shared::DocumentErrorCode kErrNoArguments = 0x2020BEC;
inline constexpr shared::DocumentErrorCode kErrLoadFailed = 0x2020CE7;
inline constexpr shared::DocumentErrorCode kErrSaveFailed = 0x2020CE8;
inline constexpr shared::DocumentErrorCode kErrOtherCommandFailed = 0x2020BC2;

// A normal page n is stored as n + 8, a background page n as n.
inline constexpr int32_t kBackgroundSlots = 8;
inline constexpr int32_t kFirstNormalSlot = 9;
inline constexpr int32_t kLastNormalSlot = 99 + kBackgroundSlots;
// The longest password kept with a document.
inline constexpr size_t kMostPasswordUnits = 15;
inline constexpr int32_t kMostLoadModes = 4;

// The slot a page argument names: a whole number (a normal page) or a text
// of an optional letter P (normal) or B (background) and digits. Raises
// 0x2020BE9 for any other value, a normal page of 100 or more and a
// background page above 8 (or 0 for either).
int32_t ParsePageArgument(const shared::ScriptValue& value);
// Puts the start slot into the end slot's kind (normal or background) and
// raises the end to the start when it lies below it.
void FitPageRange(int32_t& first, int32_t& last);

// The page range of an insert from its FileStartPage and FileEndPage
// arguments at the positions (0-based), each omitted one taking its
// default (first normal page, last normal page), fitted as FitPageRange
// does; the InputPage argument is checked too.
struct PageRange {
  int32_t first;
  int32_t last;
  int32_t input;
};
PageRange ParseInsertPages(const shared::ArgFrame* frame, uint32_t startAt, uint32_t endAt,
                           uint32_t inputAt);
// LoadFormat's three switches at the positions: 0x2020BE9 when none is on.
void CheckFormatParts(const shared::ArgFrame* frame, uint32_t firstSwitchAt);

// The code the caller sees for a failure with code inside a command of
// the kind (context flags decide some rows): the code itself when it
// passes on unchanged, else the translated one.
shared::DocumentErrorCode TranslateFileCommandError(uint32_t kind, uint32_t flags,
                                                    shared::DocumentErrorCode code);

// The size and unit a transfer dialog shows for a byte count: below 1000
// the count with no unit, below a million thousands with "K", else
// millions with "M".
struct TransferSize {
  uint32_t value;
  const char16_t* unit;
};
TransferSize ScaleTransferSize(uint64_t bytes);
// The dialog's line: "%u%sﾊﾞｲﾄ転送済み/%u%sﾊﾞｲﾄ" of the two sizes.
std::u16string TransferProgressText(uint64_t transferred, uint64_t total);

}  // namespace file_rules
