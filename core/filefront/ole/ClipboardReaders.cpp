/*
 * Turns raw clipboard data into typed values and back: object descriptors are read and built, link
 * texts are split into strings, and metafile comments are searched for a pasted icon's file, index
 * and label. The readers check sizes before they use the bytes and answer false for malformed
 * input. The header read by ReadDescriptorHeader holds the offsets that ReadDescriptorName takes.
 * For icons, EnumMetaFile passes each record through EnumComment to a single IconCommentReader,
 * whose state links one comment to the next.
 */
#include "ClipboardReaders.h"

#include <cstring>

#include "win/Text.h"

namespace core {

namespace {

constexpr size_t kHeaderBytes = sizeof(OBJECTDESCRIPTOR);
constexpr DWORD kStatus = 8;
constexpr size_t kMaxIndexDigits = 8;
// "アイコンで貼り付け" in the ANSI code page (932).
constexpr char kPasteAsIcon[] =
    "\x83\x41\x83\x43\x83\x52\x83\x93\x82\xC5\x93\x5C\x82\xE8\x95\x74\x82\xAF";
constexpr char kIconOnly[] = "Icononly";

// Writes the least significant byte first whatever the host's byte order: 64 becomes 40 00 00 00
// in hexadecimal.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Folds only the ASCII letters, so the result does not depend on the locale.
bool EqualFolded(const uint8_t* bytes, size_t count, std::string_view text) {
  if (count != text.size()) return false;
  for (size_t i = 0; i < count; ++i) {
    char a = static_cast<char>(bytes[i]);
    char b = text[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// The comment's text up to its first NUL (the count may include one).
std::string_view CommentText(const uint8_t* bytes, size_t count) {
  const auto* text = reinterpret_cast<const char*>(bytes);
  const void* nul = std::memchr(text, 0, count);
  return {text, nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : count};
}

// An answer of 0 ends the enumeration, so nothing is read after the label or after a damaged
// record.
int EnumComment(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) {
  return reinterpret_cast<IconCommentReader*>(data)->Take(record) ? 1 : 0;
}

}  // namespace

bool ReadDescriptorHeader(const void* block, size_t size, OBJECTDESCRIPTOR* header) {
  if (!block || size < kHeaderBytes) return false;
  std::memcpy(header, block, kHeaderBytes);
  return true;
}

bool ReadDescriptorName(const void* block, size_t size, DWORD offset, std::u16string* name) {
  // An offset of 0 means that there is no name, and one inside the fixed header cannot point to
  // text.
  if (!block || offset == 0 || offset < kHeaderBytes || offset >= size) return false;
  const auto* bytes = static_cast<const uint8_t*>(block);
  std::u16string text;
  // Only whole units are read: with 57 bytes and offset 52 the loop stops after the unit at 54.
  // Without a terminator the answer is false and *name keeps its old value.
  for (size_t at = offset; at + 2 <= size; at += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
    if (unit == 0) {
      *name = std::move(text);
      return true;
    }
    text.push_back(unit);
  }
  return false;
}

// The names follow the 52-byte header, each with a terminator. For the type "Doc" and the source
// "A" that is 52 + 8 + 4 = 64 bytes, with the names at 52 and 60.
std::vector<uint8_t> BuildObjectDescriptor(const CLSID& clsid, std::u16string_view userType,
                                           const std::u16string* source) {
  const size_t typeBytes = 2 * (userType.size() + 1);
  const size_t sourceBytes = source ? 2 * (source->size() + 1) : 0;
  // The zero fill supplies both terminators and the extent and point fields, which are not written
  // below.
  std::vector<uint8_t> out(kHeaderBytes + typeBytes + sourceBytes, 0);
  PutU32(out, 0, static_cast<uint32_t>(out.size()));
  std::memcpy(out.data() + 4, &clsid, sizeof clsid);
  PutU32(out, 20, DVASPECT_CONTENT);
  PutU32(out, 40, kStatus);
  // An empty type gets offset 0 but still takes up its two terminator bytes, so a source then
  // starts at 54.
  PutU32(out, 44, userType.empty() ? 0 : static_cast<uint32_t>(kHeaderBytes));
  PutU32(out, 48, source ? static_cast<uint32_t>(kHeaderBytes + typeBytes) : 0);
  auto putText = [&](size_t at, std::u16string_view text) {
    for (char16_t unit : text) {
      out[at++] = static_cast<uint8_t>(unit);
      out[at++] = static_cast<uint8_t>(unit >> 8);
    }
  };
  putText(kHeaderBytes, userType);
  if (source) putText(kHeaderBytes + typeBytes, *source);
  return out;
}

// Each of the three parts needs its own NUL, though it may be empty: "Cls", "a.txt" and "R1" start
// at 0, 4 and 10 and take 13 bytes. Parts read before a missing NUL stay changed when the answer
// is false.
bool ParseLinkText(const void* data, size_t size, LinkText* text) {
  if (!data) return false;
  const auto* bytes = static_cast<const char*>(data);
  std::string* parts[] = {&text->className, &text->document, &text->item};
  size_t at = 0;
  for (std::string* part : parts) {
    const void* nul = at < size ? std::memchr(bytes + at, 0, size - at) : nullptr;
    if (!nul) return false;
    const size_t end = static_cast<size_t>(static_cast<const char*>(nul) - bytes);
    part->assign(bytes + at, end - at);
    at = end + 1;
  }
  return true;
}

bool IconCommentReader::Take(const METARECORD* record) {
  if (done_ || damaged_) return false;
  // Five words are the least a comment can have: three of record header, the escape number and the
  // byte count.
  if (record->rdFunction != META_ESCAPE || record->rdSize < 5 || record->rdParm[0] != MFCOMMENT) {
    return true;
  }
  // rdSize counts 16-bit words, so a record of 8 words leaves 16 - 10 = 6 bytes for the comment.
  const size_t available = static_cast<size_t>(record->rdSize) * 2 - 10;
  const size_t count = record->rdParm[1];
  if (count > available) {
    damaged_ = true;
    return false;
  }
  TakeComment(reinterpret_cast<const uint8_t*>(&record->rdParm[2]), count);
  return !done_;
}

// The opening comment picks the path. kPasteAsIcon leads through states 1, 2 and 3 (file, binary
// index, label), kIconOnly through 5, 6 and 7 (file, index in digits, label). Other comments are
// skipped only in state 0; later ones are taken by their position.
void IconCommentReader::TakeComment(const uint8_t* bytes, size_t count) {
  const std::string_view text = CommentText(bytes, count);
  const auto* textBytes = reinterpret_cast<const uint8_t*>(text.data());
  switch (state_) {
    case 0:
      if (EqualFolded(textBytes, text.size(), kPasteAsIcon)) state_ = 1;
      if (EqualFolded(textBytes, text.size(), kIconOnly)) state_ = 5;
      break;
    case 1:
      if (EqualFolded(textBytes, text.size(), kIconOnly)) {
        state_ = 5;
        break;
      }
      result_.file.assign(text);
      result_.hasFile = true;
      state_ = 2;
      break;
    case 2:
      // Uses the raw bytes because text ends at the first NUL, and either half of the index may be
      // 0. The bytes 05 01 give 261.
      result_.index = count >= 2 ? (bytes[0] | (bytes[1] << 8)) : 0;
      result_.hasIndex = true;
      state_ = 3;
      break;
    case 5:
      result_.file.assign(text);
      result_.hasFile = true;
      state_ = 6;
      break;
    case 6: {
      int index = 0;
      // At most eight bytes, a NUL included, keep the value within an int; a longer comment gives
      // 0. "12x" gives 12.
      if (count <= kMaxIndexDigits) {
        for (char c : text) {
          if (c < '0' || c > '9') break;
          index = index * 10 + (c - '0');
        }
      }
      result_.index = index;
      result_.hasIndex = true;
      state_ = 7;
      break;
    }
    case 3:
    case 7:
      result_.label.assign(text);
      result_.hasLabel = true;
      done_ = true;
      break;
    default:
      break;
  }
}

bool ReadPasteIconComments(HMETAFILE metafile, PasteIconComments* comments) {
  IconCommentReader reader;
  // The return value is no test of success, as a normal stop after the label also makes it 0.
  EnumMetaFile(nullptr, metafile, EnumComment, reinterpret_cast<LPARAM>(&reader));
  // A metafile without icon comments is no failure: the result just has none of its has-flags set.
  if (reader.Damaged()) return false;
  *comments = reader.Result();
  return true;
}

}  // namespace core
