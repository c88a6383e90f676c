// A storage's class identifier, its "\1CompObj" format and user type, and
// its convert flag.
#include <gtest/gtest.h>

#include "win/Clipboard.h"

#include "StorageTestSupport.h"
#include "com/ComApi.h"
#include "com/Storage.h"

using namespace storagetest;

namespace {

// Checks a storage's identity data on a compound file kept wholly in memory: the fixture lays a
// new storage over a byte array on a global memory handle, so each test starts from an empty one.
// The tests write through the helper functions, read back through the matching ones, and where the
// layout matters also compare the raw bytes of the stream behind them.
constexpr CLSID kClass = com::MakeGuid("9B3C1E2A-4D5F-4A6B-8C7D-0E1F2A3B4C5D");

class StorageClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null handle asks for new memory, and TRUE has it freed with the last reference to the byte
    // array.
    ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, bytes_.Out()));
    ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(
                        bytes_.get(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                        storage_.Out()));
  }
  Ref<ILockBytes> bytes_;
  // Declared after bytes_, so it is destroyed first and the storage lets go while its bytes still
  // exist.
  Ref<IStorage> storage_;
};

TEST_F(StorageClassTest, ClassIdentifierRoundTrips) {
  CLSID read{};
  ASSERT_EQ(S_OK, ReadClassStg(storage_.get(), &read));
  EXPECT_TRUE(read == GUID_NULL);
  ASSERT_EQ(S_OK, WriteClassStg(storage_.get(), kClass));
  ASSERT_EQ(S_OK, ReadClassStg(storage_.get(), &read));
  EXPECT_TRUE(read == kClass);
}

TEST_F(StorageClassTest, RegisteredFormatIsStoredByNameAndReadAsItsNumber) {
  UINT registered = RegisterClipboardFormatW(u"DRAV.Document.3");
  ASSERT_GE(registered, 0xC000u);
  ASSERT_EQ(S_OK, WriteFmtUserTypeStg(storage_.get(), static_cast<CLIPFORMAT>(registered), u"図面"));
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(storage_.get(), u"\u0001CompObj", &bytes));
  const std::string stored(bytes.begin(), bytes.end());
  // The explicit length keeps the terminating NUL in the searched text: 15 characters and the NUL
  // make 16.
  EXPECT_NE(stored.find(std::string("DRAV.Document.3\0", 16)), std::string::npos);
  CLIPFORMAT format = 0;
  ASSERT_EQ(S_OK, ReadFmtUserTypeStg(storage_.get(), &format, nullptr));
  EXPECT_EQ(registered, format);
}

TEST_F(StorageClassTest, FormatAndUserTypeRoundTripWithTheDocumentedLayout) {
  ASSERT_EQ(S_OK, WriteClassStg(storage_.get(), kClass));
  ASSERT_EQ(S_OK, WriteFmtUserTypeStg(storage_.get(), 3, u"図形 Document"));
  CLIPFORMAT format = 0;
  LPOLESTR userType = nullptr;
  ASSERT_EQ(S_OK, ReadFmtUserTypeStg(storage_.get(), &format, &userType));
  EXPECT_EQ(3, format);
  ASSERT_NE(nullptr, userType);
  EXPECT_EQ(std::u16string(u"図形 Document"), userType);
  CoTaskMemFree(userType);

  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(storage_.get(), u"\u0001CompObj", &bytes));
  // Header: 01 00 FE FF 03 0A 00 00 FF FF FF FF, then the class identifier.
  const Bytes header = {0x01, 0x00, 0xFE, 0xFF, 0x03, 0x0A, 0x00, 0x00, 0xFF, 0xFF,
                        0xFF, 0xFF, 0x2A, 0x1E, 0x3C, 0x9B, 0x5F, 0x4D, 0x6B, 0x4A};
  // Guards the iterator arithmetic below. The 20 expected bytes are 12 fixed ones and the first 8
  // of the identifier, whose leading fields are little-endian: 9B3C1E2A is stored as 2A 1E 3C 9B.
  ASSERT_GT(bytes.size(), header.size());
  EXPECT_EQ(header, Bytes(bytes.begin(), bytes.begin() + header.size()));
  // The code page 932 user type: "図形 Document" is 2 double-byte
  // characters, 9 single bytes and the NUL.
  EXPECT_EQ(14u, bytes[28]);
  EXPECT_EQ(0x90, bytes[32]);  // 図 is 0x907D
  EXPECT_EQ(0x7D, bytes[33]);
  // The clipboard format follows as a marker and the number.
  const size_t formatAt = 32 + 14;
  // The text starts at 32, after 12 header bytes, 16 of identifier and a 4-byte length, so 14
  // bytes of text put the marker at 46.
  EXPECT_EQ((Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00}),
            Bytes(bytes.begin() + formatAt, bytes.begin() + formatAt + 8));
}

TEST_F(StorageClassTest, MissingCompObjStreamFails) {
  CLIPFORMAT format = 0;
  EXPECT_EQ(STG_E_FILENOTFOUND, ReadFmtUserTypeStg(storage_.get(), &format, nullptr));
}

TEST_F(StorageClassTest, ConvertFlagSetsAndClears) {
  EXPECT_EQ(S_FALSE, GetConvertStg(storage_.get()));
  ASSERT_EQ(S_OK, SetConvertStg(storage_.get(), TRUE));
  EXPECT_EQ(S_OK, GetConvertStg(storage_.get()));
  Bytes bytes;
  ASSERT_EQ(S_OK, ReadStream(storage_.get(), u"\u0001Ole", &bytes));
  // Compares the leading eight bytes; of the rest, just the total length is checked.
  EXPECT_EQ((Bytes{0x01, 0x00, 0x00, 0x02, 0x04, 0x00, 0x00, 0x00}),
            Bytes(bytes.begin(), bytes.begin() + 8));
  EXPECT_EQ(20u, bytes.size());
  ASSERT_EQ(S_OK, SetConvertStg(storage_.get(), FALSE));
  EXPECT_EQ(S_FALSE, GetConvertStg(storage_.get()));
}

}  // namespace
