// Names of planes and background pages, page designations, plane values and
// the location texts of link sources.
#include <algorithm>
#include <array>
#include <optional>

#include "shell/DravDoc.h"
#include "geometry/PlaneMasks.h"
#include "shell/PlaneValues.h"
#include "shared/ScriptString.h"

namespace {

// A page designation counts its first four characters; a link location
// ends in a designator of four and four fields of a separator and five
// hexadecimal digits.
constexpr size_t kDesignatorUnits = 4;
// Four fields of six units after the four-unit designator make kLocationUnits 4 + 4 * 6 = 28.
constexpr size_t kLocationFields = 4;
constexpr size_t kLocationFieldUnits = 6;
constexpr size_t kLocationUnits = kDesignatorUnits + kLocationFields * kLocationFieldUnits;
// Values above this are negative 20-bit numbers.
constexpr int32_t kLargestPositiveField = 0x7FFFF;
// Two to the 20th, subtracted from a field above kLargestPositiveField to give its negative value:
// 0xFFFFF becomes -1 and 0x80000 becomes -524288.
constexpr int32_t kFieldRange = 0x100000;
// One below 'A', so that subtracting it numbers the letters from 1: 'A' gives 1 and 'P' gives 16.
constexpr char16_t kPlaneNumberOfLetterBase = u'A' - 1;

// Takes unsigned decimal digits only; a sign, a space or an empty text gives no value. There is no
// overflow check, because the callers here pass at most four characters, so the largest result is
// 9999, which also fits an int16_t.
std::optional<int32_t> ParseDigits(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// Accepts upper-case hexadecimal digits only. The caller passes exactly five, so the raw value is
// at most 0xFFFFF before the sign is applied. An empty text would give 0 here, unlike in
// ParseDigits.
std::optional<int32_t> ParseHexField(std::u16string_view text) {
  int32_t value = 0;
  for (char16_t c : text) {
    int digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
  }
  return value > kLargestPositiveField ? value - kFieldRange : value;
}

bool IsInteger(const shared::ScriptValue& value) {
  const shared::ScriptType type = value.Type();
  return type == shared::ScriptType::Byte || type == shared::ScriptType::Short ||
         type == shared::ScriptType::Long;
}

// Copies the characters out, since holder and the text it owns end with this function. A null text
// becomes an empty string, so callers need to test only for emptiness.
std::u16string TextOf(const shared::ScriptValue& value) {
  shared::CScriptString holder;
  value.ToScriptString(holder);
  const char16_t* text = holder.Text();
  return text ? std::u16string(text) : std::u16string();
}

// Never more than the slot holds, whatever limit a caller gives.
std::u16string Kept(std::u16string_view text, size_t limit) {
  return std::u16string(text.substr(0, std::min(limit, DravDocMemberState::kNameSlotUnits)));
}

}  // namespace

// Pages come out as 1 to pages, and background pages as numbers up to 0, the last of them being 0.
// With backPages 3, "B1" gives 1 - 3 = -2, "B3" gives 0 and "P2" gives 2. Returns 0 when the value
// designates nothing.
int CDravDoc::ParsePageDesignation(const shared::ScriptValue& value, int pages, int backPages,
                                   int16_t* out) {
  if (!out) return 0;
  // A number is taken as it stands and is not compared with pages or backPages; only the lettered
  // forms below are checked against the counts.
  if (IsInteger(value)) {
    *out = value.ToShortChecked();
    return 1;
  }
  if (value.Type() != shared::ScriptType::String) return 0;
  // The cut comes before parsing, so later characters are ignored: "P0012" is read as "P001", page
  // 1.
  const std::u16string text = TextOf(value).substr(0, kDesignatorUnits);
  if (text.empty()) return 0;
  const char16_t letter = text[0];
  if (letter == u'P' || letter == u'B') {
    const std::optional<int32_t> n = ParseDigits(std::u16string_view(text).substr(1));
    const int count = letter == u'P' ? pages : backPages;
    // A letter without digits fails here as well, because ParseDigits rejects the empty rest.
    if (!n || *n < 1 || *n > count) return 0;
    *out = static_cast<int16_t>(letter == u'P' ? *n : *n - backPages);
    return 1;
  }
  // Text without a leading P or B must be digits throughout and, like an integer value, is not
  // checked against the page counts.
  const std::optional<int32_t> digits = ParseDigits(text);
  if (!digits) return 0;
  *out = static_cast<int16_t>(*digits);
  return 1;
}

// An integer passes through unchanged, while a string counts by its first character alone and an
// empty string gives 0. The result is not limited to existing planes, so a TRUE return does not
// mean the number is in range; SetPlaneName and GetPlaneName do their own range check.
BOOL CDravDoc::ValueToPlaneNumber(const shared::ScriptValue& value, int* out) {
  if (!out) return FALSE;
  if (IsInteger(value)) {
    *out = value.ToLong();
    return TRUE;
  }
  if (value.Type() != shared::ScriptType::String) return FALSE;
  const std::u16string text = TextOf(value);
  *out = text.empty() ? 0 : text[0] - kPlaneNumberOfLetterBase;
  return TRUE;
}

// Reads the location from the last 28 units, so whatever precedes it in the text is ignored. The
// page number differs from that of ParsePageDesignation: background pages come first, from 1, and
// pages follow. With backPages_ 3, "B001" gives 1 and "P001" gives 4. Page and rect are written
// only once every part has parsed.
bool CDravDoc::ParseLinkLocation(std::u16string_view text, int* page, RECT* rect) const {
  if (text.size() < kLocationUnits || !page || !rect) return false;
  const std::u16string_view location = text.substr(text.size() - kLocationUnits);
  const char16_t letter = location[0];
  // Three digits are required here, so the number is padded with zeros, as in "P001".
  const std::optional<int32_t> n = ParseDigits(location.substr(1, kDesignatorUnits - 1));
  if (!n || (letter != u'P' && letter != u'B')) return false;
  const int count = letter == u'P' ? pages_ : backPages_;
  if (*n < 1 || *n > count) return false;
  std::array<int32_t, kLocationFields> fields{};
  for (size_t i = 0; i < kLocationFields; ++i) {
    // Fields start at units 4, 10, 16 and 22; the + 1 steps over the separator, whose character is
    // not examined.
    const std::optional<int32_t> field = ParseHexField(
        location.substr(kDesignatorUnits + i * kLocationFieldUnits + 1, kLocationFieldUnits - 1));
    if (!field) return false;
    fields[i] = *field;
  }
  *page = letter == u'P' ? *n + backPages_ : *n;
  *rect = RECT{fields[0], fields[1], fields[2], fields[3]};
  return true;
}

BOOL CDravDoc::SetBackPageName(int n, std::u16string_view text, size_t limit) {
  if (n < 1 || n > backPages_) return FALSE;
  auto& names = memberState_.backPageNames;
  // The list is brought to the page count only when a name is written, so it may be shorter than
  // backPages_ until then. Growing adds empty names; if the count has fallen, the surplus names
  // are dropped.
  names.resize(backPages_);
  names[static_cast<size_t>(n - 1)] = Kept(text, limit);
  return TRUE;
}

BOOL CDravDoc::GetBackPageName(int n, std::u16string* text) const {
  if (n < 1 || n > backPages_ || !text) return FALSE;
  const auto& names = memberState_.backPageNames;
  // A page the list does not reach yet reads as an empty name, and the call still succeeds.
  const size_t k = static_cast<size_t>(n - 1);
  *text = k < names.size() ? names[k] : std::u16string();
  return TRUE;
}

BOOL CDravDoc::SetPlaneName(int n, std::u16string_view text, size_t limit) {
  if (n < shared::kFirstPlane || n > shared::kLastPlane) return FALSE;
  memberState_.planeNames[static_cast<size_t>(n - 1)] = Kept(text, limit);
  return TRUE;
}

BOOL CDravDoc::GetPlaneName(int n, std::u16string* text) const {
  if (n < shared::kFirstPlane || n > shared::kLastPlane || !text) return FALSE;
  *text = memberState_.planeNames[static_cast<size_t>(n - 1)];
  return TRUE;
}

// Opens an empty name at n while the list keeps its length of backPages_, so the last name drops
// off: A, B, C with n = 2 becomes A, empty, B.
void CDravDoc::InsertBackPageName(int n) {
  if (n < 1 || n > backPages_) return;
  auto& names = memberState_.backPageNames;
  names.resize(backPages_);
  names.insert(names.begin() + (n - 1), std::u16string());
  names.pop_back();
}

void CDravDoc::DeleteBackPageName(int n, int shift) {
  if (n < 1 || n > backPages_) return;
  auto& names = memberState_.backPageNames;
  names.resize(backPages_);
  // Without shift only the name is cleared and the others keep their pages. With shift the later
  // names move down and an empty one fills the end: deleting 1 from A, B, C leaves B, C, empty.
  if (!shift) {
    names[static_cast<size_t>(n - 1)].clear();
    return;
  }
  names.erase(names.begin() + (n - 1));
  names.emplace_back();
}

// The bounds may come in either order. A target inside the block, or any number out of range,
// leaves the names as they are.
void CDravDoc::MoveBackPageNames(int to, int first, int last) {
  if (last < first) std::swap(first, last);
  if (first < 1 || last > backPages_ || to < 1 || to > backPages_ || (first <= to && to <= last)) {
    return;
  }
  const int count = last - first + 1;
  // When moving up, the whole block must fit from to onwards: with five names, a block of two can
  // start at 4 but not at 5.
  if (to > last && to + count - 1 > backPages_) return;
  auto& names = memberState_.backPageNames;
  names.resize(backPages_);
  // The block first..last then starts at to.
  auto begin = names.begin();
  // Rotating exchanges the block with the names between it and the target, so none is lost. For A
  // to E, moving 3..4 to 1 gives C, D, A, B, E, and moving 1..2 to 4 gives C, D, E, A, B.
  if (to < first) {
    std::rotate(begin + (to - 1), begin + (first - 1), begin + last);
  } else {
    std::rotate(begin + (first - 1), begin + last, begin + (to - 1 + count));
  }
}

void CDravDoc::CopyBackPageNames(int to, int first, int last, int insert) {
  if (last < first) std::swap(first, last);
  if (first < 1 || last > backPages_ || to < 1 || to > backPages_) return;
  auto& names = memberState_.backPageNames;
  names.resize(backPages_);
  // The block is copied first because inserting, or an overlapping target, would change the source
  // names before they were read.
  const std::vector<std::u16string> copied(names.begin() + (first - 1), names.begin() + last);
  if (insert) {
    // Each call opens one more empty name at to. Copying 1..2 to 2 in A, B, C, D first gives A,
    // empty, empty, B and then A, A, B, B; C and D fall off the end.
    for (size_t i = 0; i < copied.size(); ++i) InsertBackPageName(to);
  }
  // Names that would land beyond the last background page are left out.
  for (size_t i = 0; i < copied.size() && to - 1 + i < names.size(); ++i) {
    names[static_cast<size_t>(to - 1) + i] = copied[i];
  }
}

BOOL ValueToPlaneMask(const shared::ScriptValue& value, uint16_t* mask) {
  constexpr int32_t kLastMaskBit = 16;
  if (!mask) return FALSE;
  if (IsInteger(value)) {
    const int32_t n = value.ToLong();
    // Zero is the empty mask; 1 to 16 name a single plane, one for each bit of the 16-bit mask.
    if (n < 0 || n > kLastMaskBit) return FALSE;
    *mask = n == 0 ? uint16_t{0} : PlaneMaskFromNumber(n);
    return TRUE;
  }
  if (value.Type() != shared::ScriptType::String) return FALSE;
  // Parsed into a local so that the caller's mask stays unchanged when the letters are rejected.
  uint16_t parsed = 0;
  if (!ParsePlaneLetters(&parsed, TextOf(value))) return FALSE;
  *mask = parsed;
  return TRUE;
}
