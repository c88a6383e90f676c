// Plain text in and out: multibyte (code page 932) and UTF-16 text of a
// text frame's characters.
#include <algorithm>
#include <cstring>
#include <vector>

#include "bwtex/TexConvert.h"
#include "shell/services/StreamUtilities.h"
#include "text/convert/TextConverter.h"
#include "win/Text.h"

using namespace textconv;

namespace {

// The text leaves in chunks of this many units. The byte buffer of WritePlainCharacters is twice
// as long because a unit of code page 932 text takes at most two bytes.
constexpr uint32_t kWriteChunkUnits = 512;
constexpr uint32_t kReadChunkUnits = 256;
constexpr ULONG kReadChunkBytes = 256;
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kFormFeed = 12;

char16_t UnitAt(MISCBLOCK chars, uint32_t unit) {
  uint8_t b[2] = {};
  // The offset is in bytes, hence the doubling. The buffer starts zeroed, so bytes the read does
  // not deliver count as 0.
  MiscBlockRead(chars, unit * 2, 2, b);
  return static_cast<char16_t>(b[0] | b[1] << 8);
}

// Paragraph ends become 13 10, annotated spans their base characters,
// format runs nothing. False when the block cannot grow.
bool FlattenForPlainText(MISCBLOCK chars) {
  uint32_t at = 0;
  // The size is asked for anew on each pass because the steps below insert and delete units. The
  // index moves on only past units that stay.
  while (at < MiscBlockSize(chars) / 2) {
    const char16_t unit = UnitAt(chars, at);
    const uint32_t units = MiscBlockSize(chars) / 2;
    if (unit == kParagraphEnd) {
      const uint8_t lf[2] = {kLineFeed, 0};
      if (MiscBlockInsert(chars, (at + 1) * 2, 2, lf) != 2) return false;
      // Steps over the inserted line feed as well, so it is not looked at again.
      at += 2;
    } else if (unit == kSpanHead && at + 1 < units) {
      const uint32_t head = UnitAt(chars, at + 1);
      // The unit after the span head gives the head's length, and the base length lies three units
      // before the head's end. With a length of 8 it is read at at + 5. A length below 3 or beyond
      // the block gives a base of 0.
      const uint32_t base = head >= 3 && at + head - 3 < units ? UnitAt(chars, at + head - 3) : 0;
      // At least one unit goes even when the length reads 0, or the loop would stand still. The
      // index stays, so the base characters are scanned next.
      MiscBlockDelete(chars, at * 2, std::max<uint32_t>(head, 1) * 2);
      // The head is gone by now, so the base starts at the index and the closer follows it
      // directly.
      MiscBlockDelete(chars, (at + base) * 2, kSpanCloserUnits * 2);
    } else if (unit == kFormatRun && at + 1 < units) {
      MiscBlockDelete(chars, at * 2, std::max<uint32_t>(UnitAt(chars, at + 1), 1) * 2);
    } else {
      ++at;
    }
  }
  return true;
}

bool WriteAll(IStream* stream, const void* data, ULONG bytes) {
  ULONG written = 0;
  // A short write counts as a failure even when the stream reports success.
  return SUCCEEDED(StreamWrite(stream, data, bytes, &written)) && written == bytes;
}

// Keeps what a frame's text may hold: 1-8, 10, 11 and 14-31 are dropped,
// a form feed ends a paragraph.
void FilterAppend(const char16_t* units, uint32_t count, std::vector<char16_t>* text) {
  for (uint32_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    if (u == kFormFeed) {
      // Since 10 is dropped, a 13 10 pair ends one paragraph, not two.
      text->push_back(kParagraphEnd);
    } else if (u == 0 || u == 9 || u == kParagraphEnd || u >= 32) {
      text->push_back(u);
    }
  }
}

// UTF-16 units in chunks; withMark: the first unit must be the mark, else
// nothing is read.
bool ReadUnits(IStream* stream, bool bigEndian, bool withMark, std::vector<char16_t>* text) {
  auto read = bigEndian ? StreamReadUtf16Be : StreamReadUtf16Le;
  if (withMark) {
    char16_t mark = 0;
    ULONG got = 0;
    if (FAILED(read(stream, &mark, 1, &got))) return false;
    // A missing mark is no error: the text stays empty and the caller goes on with it.
    if (got != 1 || mark != kByteOrderMark) return true;
  }
  char16_t chunk[kReadChunkUnits];
  for (;;) {
    ULONG got = 0;
    if (FAILED(read(stream, chunk, kReadChunkUnits, &got))) return false;
    FilterAppend(chunk, got, text);
    // A short chunk means the end of the stream. A text of exactly 256 units takes a second read
    // that gives none.
    if (got < kReadChunkUnits) return true;
  }
}

// Converts the bytes of a chunk; NUL bytes are kept as 0 units.
bool ConvertBytes(const char* bytes, uint32_t count, std::vector<char16_t>* text) {
  std::vector<char16_t> wide(count + 1);
  // Each piece between NUL bytes is converted by itself. For "ab", NUL, "c" the first pass
  // converts "ab" and adds a 0 unit, the second starts at 3 and converts "c", and the index 5 then
  // ends the loop.
  for (uint32_t at = 0; at <= count;) {
    const uint32_t end = static_cast<uint32_t>(std::find(bytes + at, bytes + count, '\0') - bytes);
    if (end > at) {
      const int units = TexConvertText(kTexConvertMultiByteToWide, bytes + at,
                                       static_cast<int>(end - at), wide.data(),
                                       static_cast<int>(wide.size()));
      if (units < 0) return false;
      FilterAppend(wide.data(), static_cast<uint32_t>(units), text);
    }
    if (end < count) {
      const char16_t nul = 0;
      FilterAppend(&nul, 1, text);
    }
    at = end + 1;
  }
  return true;
}

// Multibyte text in 256-byte chunks; a lead byte that ends a chunk starts
// the next one.
bool ReadMultiByte(IStream* stream, std::vector<char16_t>* text) {
  // One byte more than a read delivers, for the lead byte carried over from the chunk before.
  char chunk[kReadChunkBytes + 1];
  uint32_t carried = 0;
  for (;;) {
    ULONG got = 0;
    if (FAILED(StreamRead(stream, chunk + carried, kReadChunkBytes, &got))) return false;
    got = std::min<ULONG>(got, kReadChunkBytes);
    // The walk goes by whole characters, so it passes the end only when the last byte is a lead
    // byte. With 256 bytes and a lead byte at 255 it stops at 257, the count drops to 255, and
    // that byte moves to the front for the next read.
    uint32_t count = carried + got;
    uint32_t at = 0;
    while (at < count) at += IsDBCSLeadByte(static_cast<BYTE>(chunk[at])) ? 2 : 1;
    // A lead byte at the very end of the text has no character to make.
    const bool endsInLead = at > count;
    if (endsInLead) --count;
    if (!ConvertBytes(chunk, count, text)) return false;
    if (got < kReadChunkBytes) return true;
    carried = endsInLead ? 1 : 0;
    if (endsInLead) chunk[0] = chunk[count];
  }
}

// The first byte of the stream, which is read again after.
int PeekByte(IStream* stream) {
  uint8_t first = 0;
  ULONG got = 0;
  if (FAILED(StreamRead(stream, &first, 1, &got)) || got != 1) return -1;
  // Goes back one byte so that ReadUnits can check the whole mark, or ReadMultiByte gets the first
  // character.
  StreamSeek(stream, -1, STREAM_SEEK_CUR, nullptr);
  return first;
}

}  // namespace

// Uses up the characters: the block is flattened in place and then emptied from the front as its
// text is written. The kind is checked first, so an unknown one leaves the block as it was.
int WritePlainCharacters(MISCBLOCK characters, IStream* stream, int kind, bool toFile) {
  if (kind != TextConverter::kMultiByte && kind != TextConverter::kUnicode) return 0;
  if (!FlattenForPlainText(characters)) return 0;
  if (kind == TextConverter::kUnicode && toFile) {
    ULONG written = 0;
    if (FAILED(StreamWriteUtf16Le(stream, &kByteOrderMark, 1, &written)) || written != 1) return 0;
  }
  char16_t chunk[kWriteChunkUnits];
  char bytes[kWriteChunkUnits * 2];
  for (;;) {
    // Reading at 0 and deleting what was read keeps the next chunk at the front of the block.
    const uint32_t units = MiscBlockRead(characters, 0, kWriteChunkUnits * 2, chunk) / 2;
    MiscBlockDelete(characters, 0, units * 2);
    if (kind == TextConverter::kUnicode) {
      ULONG written = 0;
      if (FAILED(StreamWriteUtf16Le(stream, chunk, units, &written)) || written != units) return 0;
    } else if (units > 0) {
      const int n = TexConvertWideText(chunk, static_cast<int>(units), bytes, sizeof bytes);
      if (n < 0 || !WriteAll(stream, bytes, static_cast<ULONG>(n))) return 0;
    }
    if (units < kWriteChunkUnits) break;
  }
  if (kind == TextConverter::kUnicode) {
    const char16_t end = 0;
    ULONG written = 0;
    return SUCCEEDED(StreamWriteUtf16Le(stream, &end, 1, &written)) && written == 1 ? 1 : 0;
  }
  // Multibyte text closes with a space in a file and with a NUL otherwise, while UTF-16 text
  // closes with a 0 unit in both cases.
  const char end = toFile ? ' ' : '\0';
  return WriteAll(stream, &end, 1) ? 1 : 0;
}

int TextConverter::ReadPlainText(IStream* stream, int kind, bool fromGlobal,
                                 const TextBuffers& buffers) {
  if (!defaultAttr_ || !fontA_ || !fontB_) return 0;
  std::vector<char16_t> text;
  bool read = true;
  if (kind == kMultiByte) {
    read = ReadMultiByte(stream, &text);
  } else if (kind == kUnicode && fromGlobal) {
    read = ReadUnits(stream, false, false, &text);
  } else if (kind == kUnicode || kind == kDetected) {
    const int first = PeekByte(stream);
    // An empty stream fails only when the kind is to be detected. As UTF-16 it gives an empty
    // text.
    if (first < 0 && kind == kDetected) return 0;
    // The mark begins with FE in big-endian order and with FF in little-endian order. ReadUnits
    // checks its second byte.
    if (first == 0xFE || first == 0xFF) {
      read = ReadUnits(stream, first == 0xFE, true, &text);
    } else if (kind == kDetected) {
      read = ReadMultiByte(stream, &text);
    }
  } else {
    return 0;
  }
  if (!read) return 0;
  // Text from memory ends at its first NUL, whatever follows it in the block.
  if (fromGlobal) text.erase(std::find(text.begin(), text.end(), u'\0'), text.end());
  CharAttr base;
  std::memcpy(base.bytes, defaultAttr_->data(), kAttrBytes);
  CharAttr end;
  // A paragraph end takes over only the size of the default attribute.
  end.SetSize(base.Size());
  std::vector<uint8_t> attrs(text.size() * kAttrBytes);
  // Zeroed slots point all characters to font 0, the entry made from fontA_ below.
  std::vector<uint8_t> slots(text.size() * kSlotBytes, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    std::memcpy(attrs.data() + i * kAttrBytes,
                (text[i] == kParagraphEnd ? end : base).bytes, kAttrBytes);
  }
  const auto units = static_cast<uint32_t>(text.size());
  // The character block is counted in bytes, the other two in entries of one per unit.
  if (units && (MiscBlockInsert(buffers.characters, 0, units * 2, text.data()) != units * 2 ||
                MiscBlockInsert(buffers.attributes, 0, units, attrs.data()) != units ||
                MiscBlockInsert(buffers.fontSlots, 0, units, slots.data()) != units)) {
    return 0;
  }
  return AppendFontEntry(buffers.fonts, 0, fontA_->data()) &&
                 AppendFontEntry(buffers.fonts, 1, fontB_->data())
             ? 1
             : 0;
}
