// Format records, sub-storage names and storage copies of OLE items.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/OleItemTransfer.h"
#include "win/Clipboard.h"

namespace {

// Exercises the building blocks for moving OLE items: the FORMATETC filled for a clipboard format,
// the hexadecimal sub-storage name and the in-memory copy of a storage. Each test calls the
// functions directly, with plain values or a temporary docfile, and needs no document. Null
// arguments belong to the tested behaviour and are answered with 0 or null, or ignored.
TEST(OleItemTransfer, FormatRecordsCarryTheMediumOfTheirFormat) {
  const auto format = [](const char16_t* name) {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
  };
  // Only the pointer value is compared, to see whether ptd was kept or cleared, so nothing may
  // read through it.
  auto* target = reinterpret_cast<DVTARGETDEVICE*>(0x1000);
  struct Case {
    CLIPFORMAT format;
    DWORD medium;
    bool keepsTarget;
  };
  const Case cases[] = {
      {format(u"Link Source"), TYMED_ISTREAM, false},
      {format(u"Embed Source"), TYMED_ISTORAGE, false},
      {format(u"Embedded Object"), TYMED_ISTORAGE, false},
      {3, TYMED_MFPICT, true},
      {2, TYMED_GDI, true},
      {9, TYMED_GDI, true},
      {14, TYMED_ENHMF, true},
      {8, TYMED_HGLOBAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    FORMATETC record{};
    EXPECT_EQ(BuildFormatEtc(&record, c.format, target, 4), c.format);
    EXPECT_EQ(record.cfFormat, c.format);
    EXPECT_EQ(record.tymed, c.medium);
    EXPECT_EQ(record.ptd, c.keepsTarget ? target : nullptr);
    EXPECT_EQ(record.dwAspect, 4u);
    EXPECT_EQ(record.lindex, -1);
  }
  EXPECT_EQ(BuildFormatEtc(nullptr, 3, nullptr, 1), 0);
}

TEST(OleItemTransfer, SubStorageNamesHaveFourHexFieldsInTwentyTwoCharacters) {
  char name[kSubStorageNameCapacity + 1] = {};
  BuildSubStorageName(name, 0x1A, 12, 1, 0);
  EXPECT_STREQ(name, "BWSG_001A000C00010");
  // Fields are padded to 4, 4, 4 and 1 digits: 0x10 becomes 0010, while 0xF stays a single F.
  BuildSubStorageName(name, 0xFFFF, 0xABCD, 0x10, 0xF);
  EXPECT_STREQ(name, "BWSG_FFFFABCD0010F");
  BuildSubStorageName(nullptr, 1, 2, 3, 4);
}

TEST(OleItemTransfer, MemoryCopyOfAStorageHoldsItsStreams) {
  IStorage* source = nullptr;
  ASSERT_EQ(StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                0, &source),
            S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(source->CreateStream(u"Data", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                 &stream),
            S_OK);
  ULONG written = 0;
  stream->Write("abc", 3, &written);
  // The stream was opened for exclusive use, so it is let go before the storage is copied.
  SafeRelease(&stream);

  IStorage* copy = CreateMemoryStorageCopy(source);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->OpenStream(u"Data", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream), S_OK);
  char read[4] = {};
  ULONG count = 0;
  stream->Read(read, 3, &count);
  EXPECT_EQ(count, 3u);
  EXPECT_STREQ(read, "abc");
  // SafeRelease answers the references left and clears the pointer, which is why the second call,
  // on null, is harmless and answers 0 too.
  EXPECT_EQ(SafeRelease(&stream), 0u);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(SafeRelease(&stream), 0u);

  EXPECT_EQ(CopyStorageTo(nullptr, copy), 0);
  EXPECT_EQ(CreateMemoryStorageCopy(nullptr), nullptr);
  SafeRelease(&copy);
  SafeRelease(&source);
}

}  // namespace
