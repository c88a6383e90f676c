/*
 * Checks the page and switch arguments of file commands, maps failure codes and words transfer
 * sizes, all in free functions that keep no state. Page arguments become slot numbers that put
 * background pages before normal ones, so a plain integer comparison orders a range. The code
 * raised for a bad argument is itself a row of the translation, where the command's kind decides
 * whether the caller sees it or a general load or save failure.
 */
#include "files/FileCommandRules.h"

#include "files/DocumentFileContext.h"
#include "shared/DocumentError.h"
#include "win/Text.h"

namespace file_rules {

namespace {

constexpr uint32_t kComponentCodeMask = 0xFFFF0000;
constexpr uint32_t kComponentCodeBase = 0x02020000;
constexpr uint32_t kFirstSaveKind = 16;
constexpr uint32_t kLastLoadKind = 6;
constexpr uint32_t kLastSaveKind = 22;
constexpr uint32_t kContextPartialSave = 0x10;
constexpr uint32_t kThousand = 1000;

// Command kinds the table names.
constexpr uint32_t kInsertText = 4;
constexpr uint32_t kSaveArea = 19;
constexpr uint32_t kSaveText = 21;
constexpr uint32_t kSaveReferFig = 22;

bool IsInsert(uint32_t kind) {
  return kind == file_command::kInsertDocumentOverlap || kind == file_command::kInsertDocumentPage;
}

// Other numeric types are not converted, so a page given as one of them is refused.
bool IsWholeNumberType(shared::ScriptType type) {
  using enum shared::ScriptType;
  return type == Byte || type == Short || type == Long;
}

bool InRange(int32_t code, int32_t first, int32_t last) { return code >= first && code <= last; }

// What one row of the translation gives: for the load family and the save
// family; 0 in a column means "kept".
struct Translation {
  int32_t load;
  int32_t save;
};

}  // namespace

// The letter is stripped first, then normal pages move up by 8: "P12", "12" and the number 12 give
// slot 20, while "B3" returns 3 before the shift.
int32_t ParsePageArgument(const shared::ScriptValue& value) {
  int32_t slot = 0;
  if (value.Type() == shared::ScriptType::String) {
    shared::CScriptString text;
    value.ToScriptString(text);
    std::u16string_view digits = text.View();
    bool background = false;
    if (!digits.empty() && (digits[0] == u'P' || digits[0] == u'p')) {
      digits.remove_prefix(1);
    } else if (!digits.empty() && (digits[0] == u'B' || digits[0] == u'b')) {
      background = true;
      digits.remove_prefix(1);
    }
    // Refuses a lone letter, and keeps the sum below at 999 or less, so it cannot overflow.
    if (digits.empty() || digits.size() > 3) ThrowDocumentError(kErrBadArgument);
    int32_t page = 0;
    for (char16_t c : digits) {
      if (c < u'0' || c > u'9') ThrowDocumentError(kErrBadArgument);
      page = page * 10 + (c - u'0');
    }
    if (page < 1) ThrowDocumentError(kErrBadArgument);
    if (background) {
      if (page > kBackgroundSlots) ThrowDocumentError(kErrBadArgument);
      return page;
    }
    slot = page + kBackgroundSlots;
  } else if (IsWholeNumberType(value.Type())) {
    const int32_t page = value.ToLong();
    // The bound comes before the addition so that a huge number cannot overflow; 100 to 107 pass
    // here and fail at the closing check.
    if (page < 1 || page > kLastNormalSlot) ThrowDocumentError(kErrBadArgument);
    slot = page + kBackgroundSlots;
  } else {
    ThrowDocumentError(kErrBadArgument);
  }
  if (slot > kLastNormalSlot) ThrowDocumentError(kErrBadArgument);
  return slot;
}

void FitPageRange(int32_t& first, int32_t& last) {
  const bool lastNormal = last > kBackgroundSlots;
  // The end decides the kind: start 3 with end 13 (normal page 5) becomes 11, normal page 3.
  if (lastNormal && first <= kBackgroundSlots) first += kBackgroundSlots;
  if (!lastNormal && first > kBackgroundSlots) first -= kBackgroundSlots;
  if (last < first) last = first;
}

PageRange ParseInsertPages(const shared::ArgFrame* frame, uint32_t startAt, uint32_t endAt,
                           uint32_t inputAt) {
  const auto page = [&](uint32_t at, int32_t omitted) {
    // An argument past the count is treated like one left out.
    if (at >= frame->count || frame->PeekArg(at).IsMissing()) return omitted;
    return ParsePageArgument(frame->GetArg(at));
  };
  PageRange range{page(startAt, kFirstNormalSlot), page(endAt, kLastNormalSlot),
                  page(inputAt, kFirstNormalSlot)};
  FitPageRange(range.first, range.last);
  return range;
}

void CheckFormatParts(const shared::ArgFrame* frame, uint32_t firstSwitchAt) {
  constexpr uint32_t kSwitches = 3;
  // Stops at the first switch that is on; one beyond the count is taken as off.
  for (uint32_t at = firstSwitchAt; at < firstSwitchAt + kSwitches; ++at) {
    if (at < frame->count && frame->GetBooleanArg(at)) return;
  }
  ThrowDocumentError(kErrBadArgument);
}

shared::DocumentErrorCode TranslateFileCommandError(uint32_t kind, uint32_t flags,
                                                    shared::DocumentErrorCode code) {
  const bool load = kind <= kLastLoadKind;
  const bool save = kind >= kFirstSaveKind && kind <= kLastSaveKind;
  // Kinds 7 to 15 and those above 22 belong to neither family, so the failure's own code is
  // dropped.
  if (!load && !save) return kErrOtherCommandFailed;
  const int32_t generic = load ? kErrLoadFailed : kErrSaveFailed;
  // Only codes with upper half 0x0202 have rows below; system results, for instance, become the
  // general failure at once.
  if ((static_cast<uint32_t>(code) & kComponentCodeMask) != kComponentCodeBase) return generic;
  // Picks the column by family, with 0 standing for the incoming code: 0x2020CF2 becomes 0x2020CDF
  // in a load and 0x2020CE0 in a save.
  const auto pick = [&](Translation row) {
    const int32_t chosen = load ? row.load : row.save;
    return chosen == 0 ? code : chosen;
  };
  constexpr int32_t kKept = 0;
  switch (code) {
    case 0x20209BD:
      return code;
    case 0x2020B21:
      return pick({generic, kind == kSaveArea ? kKept : generic});
    case 0x2020B45:
      return pick({generic, kind == kSaveText ? kKept : generic});
    case 0x2020BAF:
      return pick({IsInsert(kind) || kind == kInsertText ? kKept : generic, generic});
    case 0x2020BE9:
    case 0x2020CED:
    case 0x2020E05:
    case 0x20210F1:
      // A bad page argument (0x2020BE9) thus reaches the caller of an insert unchanged, but not
      // the caller of a save.
      return pick({IsInsert(kind) ? kKept : generic, generic});
    case 0x2020C12:
      return pick({generic, kind == kSaveReferFig ? kKept : generic});
    case 0x2020C4D:
      return pick({kind == file_command::kInsertReferFig ? kKept : generic, generic});
    case 0x2020DFF:
      return pick(
          {IsInsert(kind) || kind == file_command::kInsertReferFig ? kKept : generic, generic});
    case 0x2020CDF:
    case 0x2020CE0:
    case 0x2020CF2:
      return pick({0x2020CDF, 0x2020CE0});
    case 0x2020F83:
      // A save keeps this code only when the partial-save flag is set in the context.
      return pick({0x2020CDF, (flags & kContextPartialSave) ? kKept : generic});
    case 0x2020CE1:
    case 0x2020CE2:
    case 0x2020D01:
      return pick({0x2020CE1, 0x2020CE2});
    case 0x2020CE3:
    case 0x2020CE4:
    case 0x2020D02:
      return pick({0x2020CE3, 0x2020CE4});
    case 0x2020CE5:
    case 0x2020CE6:
      return pick({kKept, generic});
    case 0x2020F23:
    case 0x2021139:
      return pick({generic, kKept});
    default:
      break;
  }
  // These pass for both families; 0x2020CD5 lies between the two ranges and falls through to the
  // general failure.
  if (code == 0x2020C67 || code == 0x2020CE9 || InRange(code, 0x2020CC5, 0x2020CD4) ||
      InRange(code, 0x2020CD6, 0x2020CDE)) {
    return code;
  }
  return generic;
}

// Division cuts off and never rounds up: 999 stays 999, 1999 gives 1 "K", 999999 gives 999 "K" and
// 1000000 gives 1 "M".
TransferSize ScaleTransferSize(uint64_t bytes) {
  if (bytes < kThousand) return {static_cast<uint32_t>(bytes), u""};
  const uint64_t thousands = bytes / kThousand;
  if (thousands < kThousand) return {static_cast<uint32_t>(thousands), u"K"};
  return {static_cast<uint32_t>(thousands / kThousand), u"M"};
}

// Each size is scaled by itself, so the units may differ: 1500 of 2300000 reads 1K of 2M.
std::u16string TransferProgressText(uint64_t transferred, uint64_t total) {
  const TransferSize done = ScaleTransferSize(transferred);
  const TransferSize all = ScaleTransferSize(total);
  return win::Utf8ToWide(std::to_string(done.value)) + done.unit + u"ﾊﾞｲﾄ転送済み/" +
         win::Utf8ToWide(std::to_string(all.value)) + all.unit + u"ﾊﾞｲﾄ";
}

}  // namespace file_rules
