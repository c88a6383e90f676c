/*
 * Implements a reference-counted UTF-16 string whose text pointer stands just behind a header with
 * count, length and capacity, plus two readers that turn binary text items into strings. Copies
 * share one block until a writer needs it: writing methods first pass through PrepareWrite,
 * GetBuffer or CopyBeforeWrite, which leave a shared block to its other holders. GetBuffer sets
 * the count to -1, which locks the block against sharing until ReleaseBuffer sets it back to 1.
 * Empty strings point at one static representation that must never be written or counted.
 */
#include "WideString.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "ResourceModules.h"
#include "win/ByteOrder.h"
#include "win/Resources.h"
#include "win/Text.h"

namespace {

// The empty representation: count -1 so that it is never shared by count
// nor freed, length and capacity 0, and its NUL.
struct EmptyRepresentation {
  int32_t refs = -1;
  int32_t length = 0;
  int32_t capacity = 0;
  // Must directly follow the three counters, as the text follows the header in an allocated block,
  // so that header reads also work on an empty string.
  WCHAR nul = 0;
};
EmptyRepresentation emptyRepresentation;

WCHAR* EmptyText() { return &emptyRepresentation.nul; }

int TextLength(LPCWSTR text) {
  if (!text) return 0;
  int length = 0;
  while (text[length]) ++length;
  return length;
}

// fetch_add returns the old value, so the 1 is added again to give callers the new count.
int32_t Increment(int32_t& count) { return std::atomic_ref<int32_t>(count).fetch_add(1) + 1; }
int32_t Decrement(int32_t& count) { return std::atomic_ref<int32_t>(count).fetch_sub(1) - 1; }

// The string resource's block: strings are kept sixteen to a block.
WORD StringBlockOf(UINT id) { return static_cast<WORD>((id >> 4) + 1); }

constexpr int kLoadStep = 256;  // bytes

}  // namespace

bool CBxWString::IsEmptyRepresentation() const { return text_ == EmptyText(); }

CBxWString::CBxWString() : text_(EmptyText()) {}

CBxWString::CBxWString(const CBxWString& other) : text_(EmptyText()) { ShareOrCopy(other); }

CBxWString::CBxWString(LPCWSTR textOrId) : text_(EmptyText()) {
  // A pointer value below 65536 is a string resource id; null is excluded here and becomes an
  // empty string through Assign.
  if (textOrId && IS_INTRESOURCE(textOrId)) {
    LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(textOrId)));
    return;
  }
  Assign(textOrId);
}

CBxWString::CBxWString(const char* text) : text_(EmptyText()) { AssignAnsi(text); }

CBxWString::CBxWString(WCHAR ch, int count) : text_(EmptyText()) {
  if (count <= 0) return;
  AllocBuffer(count);
  std::fill_n(text_, count, ch);
}

CBxWString::~CBxWString() { Release(); }

CBxWString& CBxWString::operator=(const CBxWString& other) {
  // Equal pointers mean the block is already shared or this is self-assignment, where Release
  // would drop the text before it could be taken.
  if (text_ != other.text_) ShareOrCopy(other);
  return *this;
}

void CBxWString::ShareOrCopy(const CBxWString& other) {
  // A negative count means locked or empty. A locked target keeps its own block if it is large
  // enough, because a caller may hold its raw pointer; a locked or empty source is copied, since
  // its count must not be raised.
  const bool thisLocked = Data()->refs < 0 && !IsEmptyRepresentation();
  const bool otherLocked = other.Data()->refs < 0;
  if (thisLocked || otherLocked) {
    AssignCopy(other.GetLength(), other.text_);
    return;
  }
  Release();
  text_ = other.text_;
  Increment(Data()->refs);
}

// Overwrites the text pointer without releasing it, so callers release or swap out the old block
// first. The length is set to the full capacity while the units are still unset; callers fill them
// or correct the length.
void CBxWString::AllocBuffer(int units) {
  if (units <= 0) {
    text_ = EmptyText();
    return;
  }
  // The extra unit holds the terminating NUL, which capacity does not count.
  void* block = ::operator new(sizeof(Header) + (static_cast<size_t>(units) + 1) * sizeof(WCHAR));
  auto* header = static_cast<Header*>(block);
  header->refs = 1;
  header->length = units;
  header->capacity = units;
  text_ = reinterpret_cast<WCHAR*>(header + 1);
  text_[units] = 0;
}

void CBxWString::Release() {
  if (IsEmptyRepresentation()) return;
  Header* header = Data();
  // Below 1 covers both the last holder (1 to 0) and a locked block (-1 to -2), so each is freed.
  if (Decrement(header->refs) < 1) ::operator delete(header);
  text_ = EmptyText();
}

// Makes the block writable for the given units but does not keep the old text; GetBuffer is the
// variant that does.
void CBxWString::PrepareWrite(int units) {
  if (Data()->refs > 1 || Data()->capacity < units) {
    Release();
    AllocBuffer(units);
  }
}

void CBxWString::AssignCopy(int units, LPCWSTR text) {
  PrepareWrite(units);
  // The source may overlap this string's own text, hence memmove.
  if (units > 0) std::memmove(text_, text, static_cast<size_t>(units) * sizeof(WCHAR));
  // With zero units the string may still be on the static empty text, which must not be written.
  if (IsEmptyRepresentation()) return;
  Data()->length = units;
  text_[units] = 0;
}

// Copies count units from start and leaves room for extra more. The length already includes the
// extra units, so the caller must fill them.
void CBxWString::AllocCopy(CBxWString& destination, int count, int start, int extra) const {
  destination.Release();
  if (count + extra == 0) return;
  destination.AllocBuffer(count + extra);
  std::memcpy(destination.text_, text_ + start, static_cast<size_t>(count) * sizeof(WCHAR));
}

void CBxWString::Assign(LPCWSTR text) { AssignCopy(TextLength(text), text); }

void CBxWString::AssignAnsi(const char* text) {
  const int bytes = text ? static_cast<int>(std::strlen(text)) : 0;
  if (bytes == 0) {
    AssignCopy(0, nullptr);
    return;
  }
  // A multibyte text never has more characters than bytes.
  LPWSTR buffer = GetBuffer(bytes);
  // Passing bytes + 1 converts the NUL too, and it fits because the buffer has a unit beyond its
  // capacity. A failed conversion gives an empty string.
  if (MultiByteToWideChar(CP_ACP, 0, text, bytes + 1, buffer, bytes + 1) == 0) buffer[0] = 0;
  ReleaseBuffer(-1);
}

BOOL CBxWString::LoadString(UINT id) {
  HMODULE module = core::FindResourceModule(kResourceTypeString, StringBlockOf(id));
  // A buffer that the text fills to its last two bytes may have cut it: the
  // load is repeated with a larger one until the text leaves room.
  for (int bytes = kLoadStep;; bytes += kLoadStep) {
    std::vector<WCHAR> buffer(static_cast<size_t>(bytes) / sizeof(WCHAR), 0);
    const int units =
        module ? LoadStringW(module, id, buffer.data(), static_cast<int>(buffer.size())) : 0;
    // The first pass has 128 units, so at most 127 characters: 127 leave 256 - 254 = 2 bytes and
    // cause a retry with 512, while 126 leave 4 and are accepted. A missing module or string gives
    // 0 units, which empties the string and returns false.
    if (bytes - units * static_cast<int>(sizeof(WCHAR)) > 2) {
      AssignCopy(units, buffer.data());
      return units > 0;
    }
  }
}

LPWSTR CBxWString::GetBuffer(int minimum) {
  minimum = std::max(minimum, 0);
  // A new block is needed when others share this one or it is too small. The old one moves into
  // previous, which gives up its share at the end of the scope, after the text was copied.
  if (Data()->refs > 1 || Data()->capacity < minimum) {
    const int length = GetLength();
    CBxWString previous;
    std::swap(previous.text_, text_);
    AllocBuffer(std::max(minimum, length));
    if (!IsEmptyRepresentation()) {
      std::memcpy(text_, previous.text_, (static_cast<size_t>(length) + 1) * sizeof(WCHAR));
      // AllocBuffer set the length to the capacity, so the real text length is put back.
      Data()->length = length;
    }
  }
  if (!IsEmptyRepresentation()) Data()->refs = -1;
  return text_;
}

// Locked blocks pass unchanged, since their count is below 2 and they have a single holder.
void CBxWString::CopyBeforeWrite() {
  if (IsEmptyRepresentation() || Data()->refs < 2) return;
  const int length = GetLength();
  CBxWString previous;
  std::swap(previous.text_, text_);
  AllocBuffer(length);
  std::memcpy(text_, previous.text_, (static_cast<size_t>(length) + 1) * sizeof(WCHAR));
}

void CBxWString::ConcatCopy(int count1, LPCWSTR text1, int count2, LPCWSTR text2) {
  count1 = std::max(count1, 0);
  count2 = std::max(count2, 0);
  if (count1 + count2 == 0) return;
  // Joining in a separate string lets either source point into this string's text; the old block
  // is released only after the swap.
  CBxWString joined;
  joined.AllocBuffer(count1 + count2);
  if (count1 > 0) std::memcpy(joined.text_, text1, static_cast<size_t>(count1) * sizeof(WCHAR));
  if (count2 > 0) {
    std::memcpy(joined.text_ + count1, text2, static_cast<size_t>(count2) * sizeof(WCHAR));
  }
  std::swap(joined.text_, text_);
}

void CBxWString::ReleaseBuffer(int length) {
  if (IsEmptyRepresentation()) return;
  // Writing the NUL below would otherwise shorten the text of other holders.
  CopyBeforeWrite();
  Header* header = Data();
  // A negative length asks for the text to be measured up to its NUL, stopping at the capacity if
  // there is none.
  if (length < 0) {
    length = 0;
    while (length < header->capacity && text_[length]) ++length;
  }
  header->length = std::min(length, header->capacity);
  text_[header->length] = 0;
  if (header->refs < 0) header->refs = 1;
}

CBxWString CBxWString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  CBxWString result;
  AllocCopy(result, count, 0, 0);
  return result;
}

CBxWString operator+(const CBxWString& string, LPCWSTR text) {
  const int first = string.GetLength();
  const int second = TextLength(text);
  CBxWString result;
  // For "ab" + "cde" this allocates 5 units and copies 2; the other 3 are filled in from offset 2.
  string.AllocCopy(result, first, 0, second);
  if (second > 0) {
    std::memcpy(result.text_ + first, text, static_cast<size_t>(second) * sizeof(WCHAR));
  }
  return result;
}

CBxWString operator+(LPCWSTR text, const CBxWString& string) {
  CBxWString result;
  result.ConcatCopy(TextLength(text), text, string.GetLength(), string.text_);
  return result;
}

// Compares unit by unit without regard to locale, so case matters; null counts as empty. The first
// difference or the common NUL ends the loop.
int CBxWString::Compare(const char* text) const {
  const int bytes = text ? static_cast<int>(std::strlen(text)) : 0;
  std::vector<WCHAR> wide(static_cast<size_t>(bytes) + 1, 0);
  if (bytes > 0) MultiByteToWideChar(CP_ACP, 0, text, bytes + 1, wide.data(), bytes + 1);
  for (size_t i = 0;; ++i) {
    const WCHAR a = text_[i];
    const WCHAR b = wide[i];
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

namespace {

constexpr uint16_t kResourceReference = 0xFFFF;

// The index counts 16-bit units, so index 3 reads at byte offset 6.
uint16_t UnitAt(const uint8_t* bytes, int index) {
  return win::ReadU16LE(bytes + static_cast<size_t>(index) * 2);
}

}  // namespace

// A negative length means no text, 0 means the text runs to its NUL, and a positive length bounds
// the item and is returned unchanged.
int ReadTextItemW(const void* item, int byteLength, CBxWString& out) {
  if (byteLength < 0) {
    out = CBxWString();
    return 0;
  }
  const auto* bytes = static_cast<const uint8_t*>(item);
  // A resource reference takes two units; a shorter item cannot hold one.
  if ((byteLength == 0 || byteLength >= 4) && UnitAt(bytes, 0) == kResourceReference) {
    out.LoadString(UnitAt(bytes, 1));
    return byteLength;
  }
  const int units = byteLength / 2;
  // Without a closing NUL the whole units are copied to a terminated buffer first; an odd last
  // byte is ignored, so 5 bytes give 2 units.
  if (byteLength != 0 && (units == 0 || UnitAt(bytes, units - 1) != 0)) {
    std::u16string text(static_cast<size_t>(units), u'\0');
    for (int i = 0; i < units; ++i) text[static_cast<size_t>(i)] = UnitAt(bytes, i);
    out = text.c_str();
    return byteLength;
  }
  std::u16string text;
  for (int i = 0; (byteLength == 0 || i < units) && UnitAt(bytes, i) != 0; ++i) {
    text.push_back(UnitAt(bytes, i));
  }
  out = text.c_str();
  // The measured size includes the NUL: "OK" gives 2 * 2 + 2 = 6 bytes.
  return byteLength == 0 ? static_cast<int>(text.size()) * 2 + 2 : byteLength;
}

// Follows the length rules of ReadTextItemW with single-byte units, but a resource reference still
// takes two 16-bit units.
int ReadTextItemA(const void* item, int byteLength, std::string& out) {
  if (byteLength < 0) {
    out.clear();
    return 0;
  }
  const auto* bytes = static_cast<const uint8_t*>(item);
  if ((byteLength == 0 || byteLength >= 4) && UnitAt(bytes, 0) == kResourceReference) {
    CBxWString text;
    text.LoadString(UnitAt(bytes, 1));
    // The first call only measures. As the length is passed without the NUL, the result holds none
    // either.
    const int size =
        WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    out.assign(static_cast<size_t>(std::max(size, 0)), '\0');
    if (size > 0) {
      WideCharToMultiByte(CP_ACP, 0, text, text.GetLength(), out.data(), size, nullptr, nullptr);
    }
    return byteLength;
  }
  const auto* text = reinterpret_cast<const char*>(bytes);
  // Without a closing NUL all bytes are taken, embedded NULs included; otherwise the text ends at
  // the first NUL.
  if (byteLength != 0 && text[byteLength - 1] != 0) {
    out.assign(text, static_cast<size_t>(byteLength));
    return byteLength;
  }
  out = byteLength == 0 ? std::string(text) : std::string(text, strnlen(text, byteLength));
  return byteLength == 0 ? static_cast<int>(out.size()) + 1 : byteLength;
}
