/*
 * Checks the UTF-16 stream helpers and the storage name wrappers against recording doubles, which
 * keep the request sizes, the bytes and the names they were handed. A transfer is asked for in
 * units but reaches the stream as requests of at most 128 bytes, so the tests compare both the
 * unit count given back and the sequence of request sizes. The last test passes narrow names and
 * looks at what arrives at the storage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingStream.h"
#include "shell/services/StreamUtilities.h"

namespace {

TEST(StreamUtilitiesTest, ReadingMoreUnitsThanTheStreamHoldsAnswersWhatWasThere) {
  std::string bytes;
  // Each pair is a low byte i and the high byte 0x30, so unit i is 0x3000 + i and the last one, i
  // = 74, is 0x304A.
  for (int i = 0; i < 75; ++i) bytes += std::string{static_cast<char>(i), 0x30};
  RecordingStream stream(bytes);
  std::vector<char16_t> units(100, 0xFFFF);
  ULONG read = 99;
  EXPECT_EQ(StreamReadUtf16Le(&stream, units.data(), 100, &read), S_OK);
  EXPECT_EQ(read, 75u);
  EXPECT_EQ(units[0], 0x3000);
  EXPECT_EQ(units[74], 0x304A);
  EXPECT_EQ(units[75], 0xFFFF);
  // Chunks of 128 bytes; the second came back short (22 bytes) and ended it.
  EXPECT_EQ(stream.reads, (std::vector<ULONG>{128, 72}));
}

TEST(StreamUtilitiesTest, BigEndianUnitsComeInHostOrder) {
  RecordingStream stream(std::string("\xFE\xFF\x30\x42", 4));
  char16_t units[2] = {};
  ULONG read = 0;
  StreamReadUtf16Be(&stream, units, 2, &read);
  EXPECT_EQ(read, 2u);
  // The byte order mark is handed over as an ordinary unit and counted.
  EXPECT_EQ(units[0], 0xFEFF);
  EXPECT_EQ(units[1], 0x3042);
}

TEST(StreamUtilitiesTest, UnitsAreWrittenLittleEndianSixtyFourAtATime) {
  RecordingStream stream;
  std::u16string text(130, u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(0x3000 + i);
  const std::u16string kept = text;
  ULONG written = 0;
  EXPECT_EQ(StreamWriteUtf16Le(&stream, text.data(), 130, &written), S_OK);
  EXPECT_EQ(written, 130u);
  EXPECT_EQ(stream.writes, (std::vector<ULONG>{128, 128, 4}));
  EXPECT_EQ(text, kept);  // the caller's buffer is not swapped in place
  const std::string bytes = stream.Bytes();
  ASSERT_EQ(bytes.size(), 260u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x00\x30", 2));
  EXPECT_EQ(bytes.substr(258, 2), std::string("\x81\x30", 2));
}

TEST(StreamUtilitiesTest, WritingStopsAtTheFirstFailingWrite) {
  RecordingStream stream;
  // Writes count from 0 here: the first 64 units get through, the second request is recorded but
  // fails, and the last 2 units are not tried.
  stream.failFromWrite = 1;
  const std::u16string text(130, u'a');
  ULONG written = 7;
  EXPECT_EQ(StreamWriteUtf16Le(&stream, text.data(), 130, &written), STG_E_MEDIUMFULL);
  EXPECT_EQ(written, 64u);
  EXPECT_EQ(stream.writes.size(), 2u);
}

TEST(StreamUtilitiesTest, NamesReachTheStorageInUtf16AndANullNameAsNull) {
  NameRecordingStorage storage;
  IStream* stream = nullptr;
  IStorage* sub = nullptr;
  StorageOpenStream(&storage, "Page", STGM_READ, &stream);
  StorageOpenStream(&storage, nullptr, STGM_READ, &stream);
  StorageCreateStorage(&storage, "\x95\x5c", STGM_CREATE, &sub);  // "表" in code page 932
  StorageOpenStorage(&storage, nullptr, nullptr, STGM_READ, nullptr, &sub);
  StorageDestroyElement(&storage, nullptr);
  ASSERT_EQ(storage.names.size(), 5u);
  EXPECT_EQ(storage.names[0], std::u16string(u"Page"));
  EXPECT_FALSE(storage.names[1].has_value());
  EXPECT_EQ(storage.names[2], std::u16string(u"表"));
  EXPECT_FALSE(storage.names[3].has_value());
  EXPECT_FALSE(storage.names[4].has_value());
}

}  // namespace
