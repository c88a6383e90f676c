// Streams and lock bytes on global memory, and compound files on them.
#include <gtest/gtest.h>

#include <cstring>

#include "StorageTestSupport.h"
#include "com/Storage.h"

using namespace storagetest;

namespace {

TEST(HGlobalStreamTest, StreamGrowsItsBlockAndStartsAtTheBlocksSize) {
  // Moveable memory can change its address when it grows, so the test locks the handle afresh for
  // each look at the bytes.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(block), "WXYZ", 4);
  GlobalUnlock(block);
  Ref<IStream> stream;
  // TRUE hands the block to the stream, which frees it with its last reference, so the test does
  // not.
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(block, TRUE, stream.Out()));
  STATSTG stat{};
  ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
  EXPECT_EQ(4u, stat.cbSize.QuadPart);
  LARGE_INTEGER move{};
  move.QuadPart = 2;
  ASSERT_EQ(S_OK, stream->Seek(move, STREAM_SEEK_SET, nullptr));
  // Writing 10 bytes at offset 2 replaces "YZ" and runs past the end, so the block grows from 4 to
  // 12 bytes.
  ASSERT_EQ(S_OK, stream->Write("1234567890", 10, nullptr));
  HGLOBAL found = nullptr;
  ASSERT_EQ(S_OK, GetHGlobalFromStream(stream.get(), &found));
  // Growth must keep the same handle, since the caller still holds it.
  EXPECT_EQ(block, found);
  ASSERT_EQ(12u, GlobalSize(block));
  EXPECT_EQ(0, std::memcmp(GlobalLock(block), "WX1234567890", 12));
  GlobalUnlock(block);
  ULARGE_INTEGER size{};
  size.QuadPart = 5;
  ASSERT_EQ(S_OK, stream->SetSize(size));
  // SetSize shrinks the block itself, not just a length kept by the stream.
  EXPECT_EQ(5u, GlobalSize(block));

  Ref<IStream> clone;
  ASSERT_EQ(S_OK, stream->Clone(clone.Out()));
  // A clone shares the bytes but has its own position, which starts where the original stood;
  // hence the seek to the beginning.
  ASSERT_EQ(S_OK, clone->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
  char head[3] = {};
  ULONG read = 0;
  ASSERT_EQ(S_OK, clone->Read(head, 3, &read));
  EXPECT_EQ(std::string("WX1"), std::string(head, read));
}

TEST(HGlobalStreamTest, NullBlockMakesANewOne) {
  Ref<IStream> stream;
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()));
  HGLOBAL block = nullptr;
  // The way for a caller to reach a block that the stream allocated by itself.
  ASSERT_EQ(S_OK, GetHGlobalFromStream(stream.get(), &block));
  EXPECT_NE(nullptr, block);
  ULONG written = 0;
  ASSERT_EQ(S_OK, stream->Write("abc", 3, &written));
  EXPECT_EQ(3u, written);
}

TEST(HGlobalStreamTest, BlockOutlivesAStreamThatDoesNotOwnIt) {
  // An empty block is a valid start; the stream has to enlarge it on the first write.
  HGLOBAL block = GlobalAlloc(GHND, 0);
  {
    Ref<IStream> stream;
    // FALSE leaves ownership with the caller, so releasing the stream at the end of this scope
    // must not free the block.
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(block, FALSE, stream.Out()));
    ASSERT_EQ(S_OK, stream->Write("keep", 4, nullptr));
  }
  ASSERT_EQ(4u, GlobalSize(block));
  EXPECT_EQ(0, std::memcmp(GlobalLock(block), "keep", 4));
  GlobalUnlock(block);
  // GlobalFree returns null on success, which shows that the handle was still valid.
  EXPECT_EQ(nullptr, GlobalFree(block));
}

TEST(HGlobalStreamTest, TransactedCompoundFileOnGlobalMemory) {
  // The pattern of a private storage: lock bytes freed on release, a
  // transacted compound file on them, another compound file copied into it.
  Ref<ILockBytes> bytes;
  ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Out()));
  Ref<IStorage> storage;
  ASSERT_EQ(S_OK,
            StgCreateDocfileOnILockBytes(
                bytes.get(), STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE,
                0, storage.Out()));
  EXPECT_EQ(S_OK, StgIsStorageILockBytes(bytes.get()));
  // In transacted mode this write is held back from the lock bytes until Commit.
  WriteStream(storage.get(), u"Sub/Data", MakeContent(5000, 30));
  STATSTG stat{};
  ASSERT_EQ(S_OK, bytes->Stat(&stat, STATFLAG_NONAME));
  // Taken after the write but before the commit. Growth by more than 5000 bytes then shows that
  // the content arrived with the commit.
  uint64_t emptySize = stat.cbSize.QuadPart;
  ASSERT_EQ(S_OK, storage->Commit(STGC_DEFAULT));
  ASSERT_EQ(S_OK, bytes->Stat(&stat, STATFLAG_NONAME));
  EXPECT_GT(stat.cbSize.QuadPart, emptySize + 5000);

  Ref<ILockBytes> copyBytes;
  ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, copyBytes.Out()));
  Ref<IStorage> copy;
  ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(copyBytes.get(),
                                               STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                               0, copy.Out()));
  ASSERT_EQ(S_OK, storage->CopyTo(0, nullptr, nullptr, copy.get()));
  ASSERT_EQ(S_OK, copy->Commit(STGC_DEFAULT));
  // The exclusive storage must be released before its lock bytes can be opened again. copyBytes
  // stays referenced, so the memory survives.
  copy.Reset();
  storage.Reset();

  ASSERT_EQ(S_OK,
            StgOpenStorageOnILockBytes(copyBytes.get(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                       nullptr, 0, copy.Out()));
  Bytes data;
  ASSERT_EQ(S_OK, ReadStream(copy.get(), u"Sub/Data", &data));
  // The source is already released, so the data must have been fully copied.
  EXPECT_EQ(MakeContent(5000, 30), data);
}

}  // namespace
