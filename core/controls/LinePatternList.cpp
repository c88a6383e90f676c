/*
 * Converts line patterns between a 32-bit word, macro text and a small binary file, and keeps the
 * user's patterns as an ordered list. Text parsing and comparison both go through the same two bit
 * helpers, so the bit order is fixed in one place. Load fills the list and Save writes it back,
 * while Add relies on Find, and Find on Equal, to refuse duplicates and bad lengths.
 */
#include "LinePatternList.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "shared/ByteOrder.h"
#include "win/FileReplacement.h"
#include "win/Paths.h"

namespace core {

namespace {

constexpr int kLinePatternBitsPerByte = 8;
constexpr uint8_t kLinePatternFirstBit = 0x80;

bool ValidLinePatternLength(uint16_t length) { return length >= 1 && length <= LinePatternList::kMaxLength; }

// The stock file's path is a Windows path (the settings record's).
std::string LinePatternFilePath(const std::u16string& path) {
  return win::LinuxPathFromWindows(path).value_or(std::string());
}

}  // namespace

// Byte 0 is the lowest byte of the word and position 0 its top bit. Position 10 falls in byte 10 /
// 8 = 1 with mask 0x80 >> 2 = 0x20, which is 0x2000 in the word.
bool LinePatternBit(uint32_t word, int position) {
  const uint8_t byte = static_cast<uint8_t>(word >> (kLinePatternBitsPerByte * (position / kLinePatternBitsPerByte)));
  return (byte & (kLinePatternFirstBit >> (position % kLinePatternBitsPerByte))) != 0;
}

uint32_t WithLinePatternBit(uint32_t word, int position) {
  return word | static_cast<uint32_t>(kLinePatternFirstBit >> (position % kLinePatternBitsPerByte))
                    << (kLinePatternBitsPerByte * (position / kLinePatternBitsPerByte));
}

std::optional<LinePattern> LinePatternFromText(std::u16string_view text) {
  // The cut comes before the check, so characters past the 32nd are dropped unread, whatever they
  // are.
  text = text.substr(0, LinePatternList::kMaxLength);
  if (text.empty()) return std::nullopt;
  LinePattern pattern{static_cast<uint16_t>(text.size()), 0};
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'0' && text[i] != u'1') return std::nullopt;
    if (text[i] == u'1') pattern.word = WithLinePatternBit(pattern.word, static_cast<int>(i));
  }
  return pattern;
}

bool LinePatternList::Equal(const LinePattern& a, const LinePattern& b) {
  if (a.length != b.length) return false;
  const int length = std::min<int>(a.length, kMaxLength);
  for (int i = 0; i < length; ++i) {
    if (LinePatternBit(a.word, i) != LinePatternBit(b.word, i)) return false;
  }
  return true;
}

bool LinePatternList::Load(const std::u16string& path) {
  std::ifstream file(LinePatternFilePath(path), std::ios::binary);
  if (!file) return false;
  uint8_t header[kHeaderBytes];
  if (!file.read(reinterpret_cast<char*>(header), kHeaderBytes)) return false;
  const uint16_t count = shared::ReadU16LE(header);
  // The old list goes only once a header has been read; from here on a failure leaves a partly
  // filled list.
  patterns_.clear();
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t record[kRecordBytes];
    if (!file.read(reinterpret_cast<char*>(record), kRecordBytes)) return false;
    patterns_.push_back({shared::ReadU16LE(record), shared::ReadU32LE(record + 2)});
  }
  return true;
}

bool LinePatternList::Save(const std::u16string& path) const {
  std::vector<uint8_t> bytes(kHeaderBytes + kRecordBytes * patterns_.size(), 0);
  // The cast loses nothing: Add stops at kMaxPatterns and Load takes its count from 16 bits.
  shared::PutU16LE(bytes.data(), static_cast<uint16_t>(patterns_.size()));
  uint8_t* at = bytes.data() + kHeaderBytes;
  for (const LinePattern& pattern : patterns_) {
    shared::PutU16LE(at, pattern.length);
    shared::PutU32LE(at + 2, pattern.word);
    at += kRecordBytes;
  }
  // Written whole or not at all: a failed save leaves the old file.
  return win::ReplaceFileContents(LinePatternFilePath(path), bytes) == 0;
}

int LinePatternList::Find(const LinePattern& pattern) const {
  if (!ValidLinePatternLength(pattern.length)) return -1;
  for (size_t i = 0; i < patterns_.size(); ++i) {
    if (Equal(patterns_[i], pattern)) return static_cast<int>(i + 1);
  }
  return 0;
}

bool LinePatternList::Add(const LinePattern& pattern) {
  // Find gives a position for a duplicate and -1 for a bad length, so one test against 0 refuses
  // both.
  if (patterns_.size() >= kMaxPatterns || Find(pattern) != 0) return false;
  patterns_.push_back(pattern);
  return true;
}

}  // namespace core
