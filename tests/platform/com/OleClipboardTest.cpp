/*
 * Exercises the OLE clipboard from both sides: a data object set with OleSetClipboard is read
 * through the Win32 calls, and Win32 data is read through the object OleGetClipboard hands out.
 * The clipboard is shared by the whole process, so the fixture registers its clean-up before a
 * test touches it. Two counters of the test data objects carry much of the proof: the reference
 * count tells whether the clipboard still holds a source, and the render count tells when its data
 * was really asked for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DataObjectTestSupport.h"
#include "ProcessStateGuard.h"
#include "com/OleClipboard.h"
#include "win/Windows.h"

namespace {

using comtest::BlockText;
using comtest::StorageText;
using comtest::StreamText;
using comtest::TestDataObject;

class OleClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.Reset(BwResetWindows);
    state_.AtEnd([] { OleSetClipboard(nullptr); });
  }
  // Runs before the fixture's members are destroyed, so the clipboard lets go of source and next
  // while both still exist. Left to the destructor of state_ it would come too late, as state_ is
  // declared first and destroyed last.
  void TearDown() override { state_.Release(); }

  testsupport::ProcessStateGuard state_;

  // Members, so that they outlive the clipboard's hold on them.
  TestDataObject source;
  TestDataObject next;

  // The terminating zero is counted too: u"abc" gives (3 + 1) * 2 = 8 bytes.
  static std::string Utf16Bytes(const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2);
  }
};

TEST_F(OleClipboard, UnicodeTextSetHereIsCodePage932TextForWin32Readers) {
  source.Offer(CF_UNICODETEXT, TYMED_HGLOBAL, Utf16Bytes(u"図形"));
  ASSERT_EQ(OleSetClipboard(&source), S_OK);
  EXPECT_EQ(OleIsCurrentClipboard(&source), S_OK);
  EXPECT_EQ(source.Renders(CF_UNICODETEXT), 0);  // rendered when asked for

  ASSERT_TRUE(OpenClipboard(nullptr));
  // Only CF_UNICODETEXT was offered; CF_TEXT is derived from it.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  HANDLE text = GetClipboardData(CF_TEXT);
  ASSERT_NE(text, nullptr);
  // Each character becomes two bytes in code page 932: 90 7D and 8C 60. The handle stays the
  // clipboard's, so it is unlocked but not freed.
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "\x90\x7D\x8C\x60");
  GlobalUnlock(text);
  CloseClipboard();
  EXPECT_EQ(source.Renders(CF_UNICODETEXT), 1);
}

// A failure set for tests is answered with no data object until it is
// cleared; then the clipboard reads again.
TEST_F(OleClipboard, ASetFailureIsAnsweredUntilCleared) {
  // Registered before the failure is set, so that a test that stops early does not leave it on for
  // the next one.
  state_.AtEnd([] { BwSetOleGetClipboardFailure(S_OK); });
  BwSetOleGetClipboardFailure(CLIPBRD_E_CANT_OPEN);
  // A non-null start value, never called through, so that the null check below proves the failing
  // call cleared it.
  IDataObject* clipboard = reinterpret_cast<IDataObject*>(&source);
  EXPECT_EQ(OleGetClipboard(&clipboard), CLIPBRD_E_CANT_OPEN);
  EXPECT_EQ(clipboard, nullptr);
  BwSetOleGetClipboardFailure(S_OK);
  ASSERT_EQ(OleGetClipboard(&clipboard), S_OK);
  ASSERT_NE(clipboard, nullptr);
  clipboard->Release();
}

TEST_F(OleClipboard, Win32TextIsReadThroughTheOleClipboardInEveryMemoryMedium) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(block), "abc", 4);
  GlobalUnlock(block);
  // From here the block belongs to the clipboard and must not be freed by the test.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();

  IDataObject* clipboard = nullptr;
  ASSERT_EQ(OleGetClipboard(&clipboard), S_OK);
  // No data object was set with OleSetClipboard, and the reader handed out here does not count as
  // one.
  EXPECT_EQ(OleIsCurrentClipboard(clipboard), S_FALSE);
  FORMATETC unicode{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(clipboard->QueryGetData(&unicode), S_OK);
  STGMEDIUM medium{};
  ASSERT_EQ(clipboard->GetData(&unicode, &medium), S_OK);
  EXPECT_EQ(BlockText(medium.hGlobal), Utf16Bytes(u"abc"));
  ReleaseStgMedium(&medium);
  FORMATETC asStream{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
  ASSERT_EQ(clipboard->GetData(&asStream, &medium), S_OK);
  EXPECT_EQ(medium.tymed, TYMED_ISTREAM);
  EXPECT_EQ(StreamText(medium.pstm), std::string("abc", 4));
  ReleaseStgMedium(&medium);
  FORMATETC bitmap{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  EXPECT_EQ(clipboard->GetData(&bitmap, &medium), DV_E_FORMATETC);

  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(clipboard->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  // Room for four, so that a count of 2 shows the list really ended: the format that was set, then
  // the one derived from it.
  FORMATETC listed[4];
  ULONG count = 0;
  formats->Next(4, listed, &count);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(listed[0].cfFormat, CF_TEXT);
  EXPECT_EQ(listed[1].cfFormat, CF_UNICODETEXT);
  formats->Release();
  EXPECT_EQ(clipboard->Release(), 0u);
}

TEST_F(OleClipboard, StorageOfferOutlivesItsSourceWhenFlushed) {
  const UINT embedSource = RegisterClipboardFormatW(u"Embed Source");
  source.Offer(static_cast<CLIPFORMAT>(embedSource), TYMED_ISTORAGE, "figures");
  ASSERT_EQ(OleSetClipboard(&source), S_OK);
  // One reference is the object's own, the other the clipboard's.
  EXPECT_EQ(source.References(), 2u);

  IDataObject* clipboard = nullptr;
  ASSERT_EQ(OleGetClipboard(&clipboard), S_OK);
  FORMATETC request{static_cast<CLIPFORMAT>(embedSource), nullptr, DVASPECT_CONTENT, -1,
                    TYMED_ISTORAGE};
  STGMEDIUM medium{};
  ASSERT_EQ(clipboard->GetData(&request, &medium), S_OK);
  EXPECT_EQ(StorageText(medium.pstg), "figures");
  ReleaseStgMedium(&medium);
  EXPECT_EQ(source.Renders(static_cast<CLIPFORMAT>(embedSource)), 1);

  // Flushing renders the offer once more into a copy the clipboard keeps, then releases the
  // source. The reader obtained before the flush must go on working from that copy.
  ASSERT_EQ(OleFlushClipboard(), S_OK);
  EXPECT_EQ(source.References(), 1u);  // let go
  EXPECT_EQ(OleIsCurrentClipboard(&source), S_FALSE);
  EXPECT_EQ(source.Renders(static_cast<CLIPFORMAT>(embedSource)), 2);  // once for the flush
  ASSERT_EQ(clipboard->GetData(&request, &medium), S_OK);
  EXPECT_EQ(medium.tymed, TYMED_ISTORAGE);
  EXPECT_EQ(StorageText(medium.pstg), "figures");
  ReleaseStgMedium(&medium);

  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(clipboard->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC listed{};
  ASSERT_EQ(formats->Next(1, &listed, nullptr), S_OK);
  EXPECT_EQ(listed.cfFormat, embedSource);
  EXPECT_EQ(listed.tymed, TYMED_ISTORAGE);
  formats->Release();
  clipboard->Release();
}

TEST_F(OleClipboard, SourceIsLetGoWhenTheClipboardChangesHands) {
  source.Offer(CF_TEXT, TYMED_HGLOBAL, std::string("x", 2));
  ASSERT_EQ(OleSetClipboard(&source), S_OK);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();  // another owner takes the clipboard
  CloseClipboard();
  EXPECT_EQ(source.References(), 1u);
  EXPECT_EQ(OleIsCurrentClipboard(&source), S_FALSE);
  // Losing the clipboard is no reason to render: nobody asked for the text.
  EXPECT_EQ(source.Renders(CF_TEXT), 0);

  ASSERT_EQ(OleSetClipboard(&source), S_OK);
  ASSERT_EQ(OleSetClipboard(&source), S_OK);  // again: still held once
  EXPECT_EQ(source.References(), 2u);
  next.Offer(CF_TEXT, TYMED_HGLOBAL, std::string("y", 2));
  ASSERT_EQ(OleSetClipboard(&next), S_OK);
  EXPECT_EQ(source.References(), 1u);
  EXPECT_EQ(OleIsCurrentClipboard(&next), S_OK);
  ASSERT_EQ(OleSetClipboard(nullptr), S_OK);
  EXPECT_EQ(next.References(), 1u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace
