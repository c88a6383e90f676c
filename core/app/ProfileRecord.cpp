/*
 * Moves a record's fields between members and registry values, led by a descriptor resource.
 * Exchange builds the key path, finds the descriptor, opens the key and walks the descriptor
 * words, handing each index and type to ExchangeField. An override answers with one typed
 * exchange, which measures the default at the shared cursor, loads or saves the member, and then
 * moves the cursor past that default. The cursor, the descriptor view and the open key are shared
 * state that is set up only inside Exchange, so the typed exchanges work only when called from
 * there.
 */
#include "ProfileRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "../framework/ResourceModules.h"
#include "shared/ByteOrder.h"
#include "win/Text.h"

namespace core {

namespace {

// The 16-bit tag in front of every binary value of a field.
constexpr uint32_t kTagBytes = 2;
constexpr double kDecimalStep = 10.0;
// The rounding of a scaled decimal when it is saved: 0.49, not 0.5.
constexpr double kScaledRounding = 0.49;

// Decimal digits without padding, so index 12 gives "12". The digits are ASCII, so widening them
// char by char is exact. It names both the registry values and the last part of the key path.
std::u16string ValueName(uint16_t index) {
  const std::string digits = std::to_string(index);
  return std::u16string(digits.begin(), digits.end());
}

// Fixes the byte order of saved values to little-endian, which the ReadU16LE and ReadI16LE calls
// of the loads rely on.
void AppendU16(std::vector<uint8_t>& bytes, uint16_t v) {
  uint8_t word[2];
  shared::PutU16LE(word, v);
  bytes.insert(bytes.end(), word, word + 2);
}

void AppendI32(std::vector<uint8_t>& bytes, int32_t v) {
  uint8_t word[4];
  shared::PutI32LE(word, v);
  bytes.insert(bytes.end(), word, word + 4);
}

// The items of a list value {u16 tag, u16 count, items}, when it holds
// them all.
std::optional<uint16_t> ListCount(const std::vector<uint8_t>& bytes, uint32_t itemBytes) {
  // The tag and the count are both two bytes, hence 2 * kTagBytes for the header. With 4-byte
  // items and a count of 3 the value needs at least 16 bytes; a shorter one gives nullopt, and the
  // caller falls back to the default. Extra bytes at the end are accepted.
  if (bytes.size() < 2 * kTagBytes) return std::nullopt;
  const uint16_t count = shared::ReadU16LE(&bytes[kTagBytes]);
  if (bytes.size() < 2 * kTagBytes + size_t{count} * itemBytes) return std::nullopt;
  return count;
}

// A scaled decimal of a value with d decimals: the value times ten d times,
// rounded by 0.49 away from zero and cut toward zero, kept in 32 bits.
int32_t ScaledValue(double value, uint16_t decimals) {
  // With 2 decimals 1.25 becomes 125, then 125.49, and is cut to 125. An exact half goes toward
  // zero: 2.5 with 0 decimals becomes 2.99 and gives 2, while 2.6 becomes 3.09 and gives 3.
  for (uint16_t i = 0; i < decimals; ++i) value *= kDecimalStep;
  value += value >= 0 ? kScaledRounding : -kScaledRounding;
  const double truncated = std::trunc(value);
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  // The range is checked before the cast, because casting a double outside the int32_t range is
  // undefined. The negated comparison also catches NaN, which compares false with everything and
  // so ends as the lowest value.
  if (!(truncated >= kLowest)) return std::numeric_limits<int32_t>::min();
  if (truncated > kHighest) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(truncated);
}

double UnscaledValue(int32_t scaled, uint16_t decimals) {
  double value = scaled;
  for (uint16_t i = 0; i < decimals; ++i) value *= 1.0 / kDecimalStep;
  return value;
}

}  // namespace

CBxProfileRecord::CBxProfileRecord(uint16_t id) : id_(id) {}

// Leaves the cursor where it is, by which Exchange sees that the field was not mapped.
void CBxProfileRecord::ExchangeField(uint16_t, uint16_t, int) {}

// Runs one full pass over the descriptor in either direction. The order matters: the descriptor
// and the cursor must be set and the key opened before the first ExchangeField, since the typed
// exchanges use all three.
void CBxProfileRecord::Exchange(int direction) {
  // The path is built once and then kept, so a base path set after the first exchange has no
  // effect.
  if (keyPath_.empty()) {
    if (basePath_.empty()) {
      keyPath_ = kDefaultProfileBasePath;
    } else {
      keyPath_ = basePath_.front() == u'\\' ? basePath_.substr(1) : basePath_;
    }
    // The id is appended without a separator, so a base path must end in a backslash for the id to
    // become a subkey of its own. Base "\A\" with id 7 gives "A\7", but "\A" gives "A7".
    keyPath_ += ValueName(id_);
  }
  // A record without descriptor resource has no fields.
  descriptor_ = {};
  // The view points straight into the module's resource memory; nothing is copied and nothing has
  // to be freed. If the resource cannot be found or loaded, LockResource answers null and the
  // descriptor stays empty, so the loop below does nothing.
  if (HMODULE module = FindResourceModule(kProfileRecordResourceType, id_)) {
    HRSRC resource =
        FindResourceW(module, MAKEINTRESOURCEW(id_), MAKEINTRESOURCEW(kProfileRecordResourceType));
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, resource)));
    if (data) descriptor_ = {data, SizeofResource(module, resource)};
  }
  cursor_ = 0;
  key_.Open(keyPath_.c_str(), kKeyWrite);
  // Two bytes must be left for each word read, so a descriptor without an end mark, or one cut off
  // after an index, simply ends the walk.
  while (cursor_ + 2 <= descriptor_.size()) {
    const uint16_t index = shared::ReadU16LE(&descriptor_[cursor_]);
    cursor_ += 2;
    if (index == kDescriptorEnd) break;
    if (index == kDescriptorSkip) continue;
    if (cursor_ + 2 > descriptor_.size()) break;
    const uint16_t type = shared::ReadU16LE(&descriptor_[cursor_]);
    cursor_ += 2;
    // The cursor position shows whether ExchangeField consumed the default. An override must
    // therefore call exactly one typed exchange per field: a second call would measure and skip
    // bytes that belong to the next field.
    const size_t before = cursor_;
    ExchangeField(index, type, direction);
    // A field the class does not map still has its default passed over, so
    // the next word read is the next field's index.
    if (cursor_ == before) Advance(DefaultSize(type));
  }
  key_.Close();
  // Drops the view, so that no pointer into the module's memory outlives the exchange.
  descriptor_ = {};
}

// Measures the default at the cursor without moving it. The answer never exceeds the bytes left in
// the descriptor, so the callers compare it with the size they need before they read a value.
uint32_t CBxProfileRecord::DefaultSize(uint16_t type) const {
  // The cursor is capped at the descriptor's size first, because the subtraction is unsigned and
  // would wrap if the cursor stood past the end.
  const size_t left = descriptor_.size() - std::min(cursor_, descriptor_.size());
  // A word that does not lie wholly inside the descriptor reads as 0, so a missing count means an
  // empty list or block.
  auto word = [&](size_t offset) -> uint32_t {
    return cursor_ + offset + 2 <= descriptor_.size()
               ? shared::ReadU16LE(&descriptor_[cursor_ + offset])
               : 0;
  };
  // The bytes of a UTF-16 text with its 0 unit from offset.
  auto textBytes = [&](size_t offset) -> size_t {
    size_t bytes = 0;
    // The text "AB" takes 6 bytes with its 0 unit. A text without a 0 unit is measured up to the
    // last whole unit of the descriptor.
    while (offset + bytes + 2 <= left) {
      bytes += 2;
      if (word(offset + bytes - 2) == 0) break;
    }
    return bytes;
  };
  size_t size = 0;
  switch (type) {
    case kFieldShort:
      size = 2;
      break;
    case kFieldLong:
      size = 4;
      break;
    case kFieldText:
    case kFieldWideText:
      size = textBytes(0);
      break;
    // Adding 1 and clearing the lowest bit rounds up to even: n = 3 gives 6 bytes, and n = 4 gives
    // 6 as well. This keeps the next index on a word boundary.
    case kFieldBlock:
      // {u16 n, n bytes}, padded to an even length.
      size = (2 + size_t{word(0)} + 1) & ~size_t{1};
      break;
    case kFieldScaled:
      size = 6;
      break;
    case kFieldLongList:
      size = 2 + size_t{word(0)} * 4;
      break;
    case kFieldTextList: {
      size = 2;
      // Each text is measured from the end of the one before. The texts "A" and "BC" give 2 + 4 +
      // 6 = 12 bytes. The test against left stops the loop when the count promises more texts than
      // there are.
      for (uint32_t i = word(0); i > 0 && size < left; --i) size += textBytes(size);
      break;
    }
    // Any type code without a case of its own is measured as a 16-bit integer list, as
    // ExchangeShortList reads it: a count of 3 gives 8 bytes.
    default:
      size = 2 + size_t{word(0)} * 2;
      break;
  }
  // A default that claims more than the descriptor holds is cut to what is left, which then ends
  // the walk in Exchange.
  return static_cast<uint32_t>(std::min(size, left));
}

uint32_t CBxProfileRecord::Advance(uint32_t size) {
  cursor_ += size;
  return size;
}

// Reads from the cursor up to the 0 unit or the descriptor's end, and leaves the cursor in place.
// ExchangeTextList relies on this and moves the cursor itself from text to text.
std::u16string CBxProfileRecord::DefaultText() const {
  std::u16string text;
  for (size_t at = cursor_; at + 2 <= descriptor_.size(); at += 2) {
    const char16_t unit = shared::ReadU16LE(&descriptor_[at]);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

// The tag check keeps a value that was saved under another field type from being read with the
// wrong layout; such a value counts as missing. The length is tested first, so that the tag word
// exists when it is read.
std::optional<std::vector<uint8_t>> CBxProfileRecord::ReadTagged(uint16_t index, uint16_t tag) {
  std::optional<std::vector<uint8_t>> bytes = key_.ReadBinary(ValueName(index).c_str());
  if (!bytes || bytes->size() < kTagBytes || shared::ReadU16LE(bytes->data()) != tag) {
    return std::nullopt;
  }
  return bytes;
}

// The size is taken before the transfer, because the cursor must still stand at the default both
// for the fallback and for the final Advance. The other typed exchanges follow the same pattern.
uint32_t CBxProfileRecord::ExchangeShort(uint16_t index, int16_t* member, uint16_t type,
                                         int direction) {
  const uint32_t size = DefaultSize(type);
  const std::u16string name = ValueName(index);
  if (Loading(direction)) {
    const int16_t fallback = size >= 2 ? shared::ReadI16LE(&descriptor_[cursor_]) : 0;
    // The registry holds 32 bits and only the low 16 are kept, so a stored 70000 loads as 4464.
    const std::optional<int32_t> stored =
        UseRegistry(direction) ? key_.ReadLong(name.c_str()) : std::nullopt;
    *member = stored ? static_cast<int16_t>(*stored) : fallback;
  } else {
    key_.WriteLong(name.c_str(), *member);
  }
  return Advance(size);
}

uint32_t CBxProfileRecord::ExchangeLong(uint16_t index, int32_t* member, uint16_t type,
                                        int direction) {
  const uint32_t size = DefaultSize(type);
  const std::u16string name = ValueName(index);
  if (Loading(direction)) {
    const int32_t fallback = size >= 4 ? shared::ReadI32LE(&descriptor_[cursor_]) : 0;
    const std::optional<int32_t> stored =
        UseRegistry(direction) ? key_.ReadLong(name.c_str()) : std::nullopt;
    *member = stored.value_or(fallback);
  } else {
    key_.WriteLong(name.c_str(), *member);
  }
  return Advance(size);
}

// A stored empty text still counts as stored and wins over the default; only an absent optional
// leads to DefaultText.
uint32_t CBxProfileRecord::ExchangeText(uint16_t index, CString* member, uint16_t type,
                                        int direction) {
  const uint32_t size = DefaultSize(type);
  const std::u16string name = ValueName(index);
  if (Loading(direction)) {
    std::optional<std::u16string> stored =
        UseRegistry(direction) ? key_.ReadText(name.c_str()) : std::nullopt;
    *member = CString((stored ? *stored : DefaultText()).c_str());
  } else {
    key_.WriteText(name.c_str(), member->str());
  }
  return Advance(size);
}

// Goes through a temporary wide string, so the value has the same registry form as that of
// ExchangeWideText. The member is written back only on a load; a save leaves it untouched.
uint32_t CBxProfileRecord::ExchangeTextAsWide(uint16_t index, CString* member, uint16_t type,
                                              int direction) {
  shared::CScriptString text(member->str().c_str());
  const uint32_t size = ExchangeWideText(index, &text, type, direction);
  if (Loading(direction)) *member = CString(text.Text());
  return size;
}

uint32_t CBxProfileRecord::ExchangeWideText(uint16_t index, shared::CScriptString* member,
                                            uint16_t type, int direction) {
  const uint32_t size = DefaultSize(type);
  if (Loading(direction)) {
    std::optional<std::vector<uint8_t>> stored =
        UseRegistry(direction) ? ReadTagged(index, kFieldWideText) : std::nullopt;
    if (stored) {
      std::u16string text;
      // The units start after the tag and carry no count, so the value's length alone decides
      // where the text ends. An odd last byte is ignored.
      for (size_t at = kTagBytes; at + 2 <= stored->size(); at += 2) {
        text.push_back(shared::ReadU16LE(&(*stored)[at]));
      }
      member->SetText(text.c_str());
    } else {
      member->SetText(DefaultText().c_str());
    }
  } else {
    std::vector<uint8_t> bytes;
    // No 0 unit is saved: "AB" becomes 6 bytes, the tag and two units.
    AppendU16(bytes, kFieldWideText);
    for (char16_t unit : member->View()) AppendU16(bytes, unit);
    key_.WriteBinary(ValueName(index).c_str(), bytes);
  }
  return Advance(size);
}

uint32_t CBxProfileRecord::ExchangeBlock(uint16_t index, std::vector<uint8_t>* member,
                                         uint16_t type, int direction) {
  const uint32_t size = DefaultSize(type);
  if (Loading(direction)) {
    std::optional<std::vector<uint8_t>> stored =
        UseRegistry(direction) ? ReadTagged(index, kFieldBlock) : std::nullopt;
    // The count must fit the stored bytes, otherwise the block comes from the descriptor. Bytes
    // beyond the count are ignored.
    const std::optional<uint16_t> count = stored ? ListCount(*stored, 1) : std::nullopt;
    if (count) {
      member->assign(stored->begin() + 2 * kTagBytes, stored->begin() + 2 * kTagBytes + *count);
    } else {
      const uint16_t n = size >= 2 ? shared::ReadU16LE(&descriptor_[cursor_]) : 0;
      const size_t available = std::min<size_t>(n, size >= 2 ? size - 2 : 0);
      member->assign(descriptor_.begin() + static_cast<ptrdiff_t>(cursor_ + 2),
                     descriptor_.begin() + static_cast<ptrdiff_t>(cursor_ + 2 + available));
    }
  } else if (member->size() <= std::numeric_limits<uint16_t>::max()) {
    // Reached only when the size fits the 16-bit count; a larger block is not written, and the
    // value in the registry stays as it was. The even padding belongs to the descriptor only, so 3
    // bytes are saved as 7.
    std::vector<uint8_t> bytes;
    AppendU16(bytes, kFieldBlock);
    AppendU16(bytes, static_cast<uint16_t>(member->size()));
    bytes.insert(bytes.end(), member->begin(), member->end());
    key_.WriteBinary(ValueName(index).c_str(), bytes);
  }
  return Advance(size);
}

uint32_t CBxProfileRecord::ExchangeScaled(uint16_t index, double* member, uint16_t type,
                                          int direction) {
  const uint32_t size = DefaultSize(type);
  const uint16_t decimals = size >= 6 ? shared::ReadU16LE(&descriptor_[cursor_]) : 0;
  if (Loading(direction)) {
    std::optional<std::vector<uint8_t>> stored =
        UseRegistry(direction) ? ReadTagged(index, kFieldScaled) : std::nullopt;
    // The stored value carries its own number of decimals and is unscaled with that one, so it
    // still loads correctly after the descriptor's number has changed. Any length other than 8
    // bytes leads to the default.
    if (stored && stored->size() == 2 * kTagBytes + 4) {
      *member = UnscaledValue(shared::ReadI32LE(&(*stored)[2 * kTagBytes]),
                              shared::ReadU16LE(&(*stored)[kTagBytes]));
    } else {
      *member =
          UnscaledValue(size >= 6 ? shared::ReadI32LE(&descriptor_[cursor_ + 2]) : 0, decimals);
    }
  } else {
    std::vector<uint8_t> bytes;
    AppendU16(bytes, kFieldScaled);
    AppendU16(bytes, decimals);
    // A save always uses the descriptor's decimals: 1.25 with 2 decimals is stored as 2 and 125.
    // Digits beyond them are lost.
    AppendI32(bytes, ScaledValue(*member, decimals));
    key_.WriteBinary(ValueName(index).c_str(), bytes);
  }
  return Advance(size);
}

// The member is not cleared first, so a caller that loads twice into the same list gets the items
// twice.
uint32_t CBxProfileRecord::ExchangeLongList(uint16_t index, std::vector<int32_t>* member,
                                            uint16_t type, int direction) {
  const uint32_t size = DefaultSize(type);
  if (Loading(direction)) {
    std::optional<std::vector<uint8_t>> stored =
        UseRegistry(direction) ? ReadTagged(index, kFieldLongList) : std::nullopt;
    const std::optional<uint16_t> count = stored ? ListCount(*stored, 4) : std::nullopt;
    if (count) {
      for (uint16_t i = 0; i < *count; ++i) {
        member->push_back(shared::ReadI32LE(&(*stored)[2 * kTagBytes + 4 * size_t{i}]));
      }
    } else {
      // Bounded by the measured size instead of the count, so a list cut off by the descriptor's
      // end gives only its whole items.
      for (size_t at = cursor_ + 2; at + 4 <= cursor_ + size; at += 4) {
        member->push_back(shared::ReadI32LE(&descriptor_[at]));
      }
    }
  } else {
    // The count has 16 bits, so only the first 65535 items are saved.
    const auto count = static_cast<uint16_t>(
        std::min<size_t>(member->size(), std::numeric_limits<uint16_t>::max()));
    std::vector<uint8_t> bytes;
    AppendU16(bytes, kFieldLongList);
    AppendU16(bytes, count);
    for (uint16_t i = 0; i < count; ++i) AppendI32(bytes, (*member)[i]);
    key_.WriteBinary(ValueName(index).c_str(), bytes);
  }
  return Advance(size);
}

// Serves every type code without a layout of its own. The type itself is the tag, so a list saved
// under one code is not taken for a field of another code.
uint32_t CBxProfileRecord::ExchangeShortList(uint16_t index, std::vector<int16_t>* member,
                                             uint16_t type, int direction) {
  const uint32_t size = DefaultSize(type);
  if (Loading(direction)) {
    std::optional<std::vector<uint8_t>> stored =
        UseRegistry(direction) ? ReadTagged(index, type) : std::nullopt;
    const std::optional<uint16_t> count = stored ? ListCount(*stored, 2) : std::nullopt;
    if (count) {
      for (uint16_t i = 0; i < *count; ++i) {
        member->push_back(shared::ReadI16LE(&(*stored)[2 * kTagBytes + 2 * size_t{i}]));
      }
    } else {
      for (size_t at = cursor_ + 2; at + 2 <= cursor_ + size; at += 2) {
        member->push_back(shared::ReadI16LE(&descriptor_[at]));
      }
    }
  } else {
    const auto count = static_cast<uint16_t>(
        std::min<size_t>(member->size(), std::numeric_limits<uint16_t>::max()));
    std::vector<uint8_t> bytes;
    AppendU16(bytes, type);
    AppendU16(bytes, count);
    for (uint16_t i = 0; i < count; ++i) AppendU16(bytes, static_cast<uint16_t>((*member)[i]));
    key_.WriteBinary(ValueName(index).c_str(), bytes);
  }
  return Advance(size);
}

uint32_t CBxProfileRecord::ExchangeTextList(uint16_t index, std::vector<CString>* member,
                                            uint16_t type, int direction) {
  const uint32_t size = DefaultSize(type);
  if (Loading(direction)) {
    std::optional<std::vector<uint8_t>> stored =
        UseRegistry(direction) ? ReadTagged(index, kFieldTextList) : std::nullopt;
    // The item size is 0 because the texts vary in length: only the header is checked here, and
    // the loop below checks each text.
    const std::optional<uint16_t> count = stored ? ListCount(*stored, 0) : std::nullopt;
    if (count) {
      // Texts of the system code page, each ended by a 0 byte; a text that
      // runs past the value's end is not taken.
      size_t at = 2 * kTagBytes;
      for (uint16_t i = 0; i < *count; ++i) {
        const auto end = std::find(stored->begin() + static_cast<ptrdiff_t>(at), stored->end(), 0);
        if (end == stored->end()) break;
        const std::string ansi(stored->begin() + static_cast<ptrdiff_t>(at), end);
        member->push_back(CString(win::AnsiToWide(ansi).value_or(u"").c_str()));
        at = static_cast<size_t>(end - stored->begin()) + 1;
      }
    } else {
      // DefaultText reads at the cursor, so the cursor walks through the texts here and is put
      // back afterwards. Without that, the closing Advance would count the default twice and the
      // next index would be read from the wrong place.
      const size_t saved = cursor_;
      const uint16_t n = size >= 2 ? shared::ReadU16LE(&descriptor_[cursor_]) : 0;
      cursor_ += 2;
      for (uint16_t i = 0; i < n && cursor_ < saved + size; ++i) {
        const std::u16string text = DefaultText();
        member->push_back(CString(text.c_str()));
        cursor_ += (text.size() + 1) * 2;
      }
      cursor_ = saved;
    }
  } else {
    const auto count = static_cast<uint16_t>(
        std::min<size_t>(member->size(), std::numeric_limits<uint16_t>::max()));
    std::vector<uint8_t> bytes;
    AppendU16(bytes, kFieldTextList);
    AppendU16(bytes, count);
    for (uint16_t i = 0; i < count; ++i) {
      // A text that cannot be converted is saved as an empty one, so the number of texts still
      // matches the count written before them.
      const std::string ansi = win::WideToAnsi((*member)[i].str()).value_or("");
      bytes.insert(bytes.end(), ansi.begin(), ansi.end());
      bytes.push_back(0);
    }
    key_.WriteBinary(ValueName(index).c_str(), bytes);
  }
  return Advance(size);
}

}  // namespace core
