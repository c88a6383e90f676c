/*
 * Drives the clipboard through its usual round of open, empty, set, read and close, and checks
 * what each step keeps, converts or frees. Data goes in as global memory blocks or graphics
 * handles, which belong to the clipboard once they are set. Formats that were not set are answered
 * by converting a related one, and data set as null is fetched from the owner window by message
 * when it is first read. The clipboard is shared by the tests, so the fixture's cleanup empties it
 * and clears the viewer chain. Movable global memory is also tested by itself.
 */
#include <cstring>
#include <string>
#include <thread>

#include "WindowTestSupport.h"
#include "win/Text.h"

namespace {

using wintest::MakeTopLevel;

// Copies the bytes into a movable block, the kind the clipboard takes, and unlocks it before
// handing it on. For text the size must include the terminator, as in 4 for "abc". The tests do
// not free a block they have set, because the clipboard then owns it.
HGLOBAL Block(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

class Clipboard : public wintest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The clipboard can be emptied only while it is open, so the cleanup opens it first. Replacing
    // the head of the viewer chain with null drops the whole chain in one step, including viewers
    // further along.
    state_.Reset([] {
      if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
      }
      if (HWND viewer = GetClipboardViewer()) ChangeClipboardChain(viewer, nullptr);
    });
  }
};

TEST_F(Clipboard, RegisteredFormatsShareNumbersByName) {
  UINT a = RegisterClipboardFormatW(u"Dravikフォトレタッチ 1.0 画像");
  UINT b = RegisterClipboardFormatW(u"DRAVIKフォトレタッチ 1.0 画像");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(a, b);
  // Format names and window message names share one table of numbers, so the same name gives the
  // same number through either call.
  EXPECT_EQ(RegisterWindowMessageW(u"Dravikフォトレタッチ 1.0 画像"), a);
  WCHAR name[64];
  EXPECT_GT(GetClipboardFormatNameW(a, name, 64), 0);
  EXPECT_EQ(std::u16string(name), u"Dravikフォトレタッチ 1.0 画像");
  // Predefined formats have no registered name, so asking for one gives 0.
  EXPECT_EQ(GetClipboardFormatNameW(CF_TEXT, name, 64), 0);
  char ansi[64];
  const std::string expected = *win::WideToAnsi(u"Dravikフォトレタッチ 1.0 画像");
  // The length is in bytes without the terminator. The Japanese characters take two bytes each, so
  // it is larger than the number of UTF-16 units.
  EXPECT_EQ(GetClipboardFormatNameA(a, ansi, 64), static_cast<int>(expected.size()));
  EXPECT_EQ(std::string(ansi), expected);
  EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, ansi, 64), 0);
}

TEST_F(Clipboard, DataSetIsEnumeratedInOrderAndReadBack) {
  HWND owner = MakeTopLevel(0, 0, 10, 10);
  UINT own = RegisterClipboardFormatW(u"BwTestFormat");
  ASSERT_TRUE(OpenClipboard(owner));
  ASSERT_TRUE(EmptyClipboard());
  const char record[] = {1, 2, 3, 4};
  EXPECT_NE(SetClipboardData(own, Block(record, 4)), nullptr);
  EXPECT_NE(SetClipboardData(CF_TEXT, Block("abc", 4)), nullptr);
  EXPECT_EQ(EnumClipboardFormats(0), own);
  EXPECT_EQ(EnumClipboardFormats(own), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), CF_UNICODETEXT);  // stands in
  EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), 0u);
  HANDLE h = GetClipboardData(own);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 4u);
  EXPECT_EQ(std::memcmp(GlobalLock(h), record, 4), 0);
  GlobalUnlock(h);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), owner);
  EXPECT_TRUE(IsClipboardFormatAvailable(own));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(GetClipboardData(own), nullptr);  // closed
}

TEST_F(Clipboard, TextFormatsConvertThroughCodePage932) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::u16string text = u"図形";
  // Two characters and a terminator of two bytes each make 6 bytes. Read as CF_TEXT, the same two
  // characters become the four bytes 90 7D 8C 60.
  SetClipboardData(CF_UNICODETEXT, Block(text.c_str(), (text.size() + 1) * 2));
  HANDLE ansi = GetClipboardData(CF_TEXT);
  ASSERT_NE(ansi, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(ansi)), "\x90\x7D\x8C\x60");
  GlobalUnlock(ansi);
  CloseClipboard();
}

TEST_F(Clipboard, EmptyingFreesTheDataAndReplacingFreesTheOld) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL first = Block("x", 2);
  SetClipboardData(CF_TEXT, first);
  HGLOBAL second = Block("y", 2);
  SetClipboardData(CF_TEXT, second);
  EXPECT_EQ(GlobalLock(first), nullptr);  // freed
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  SetClipboardData(CF_BITMAP, bitmap);
  // The replaced text counts once and the bitmap once. The formats that can be converted from them
  // are available but not counted.
  EXPECT_EQ(CountClipboardFormats(), 2);
  EmptyClipboard();
  EXPECT_EQ(GlobalLock(second), nullptr);
  BITMAP bm;
  // A bitmap is a graphics object and not global memory, so its end shows in GetObjectW finding
  // nothing.
  EXPECT_EQ(GetObjectW(bitmap, sizeof bm, &bm), 0);
  EXPECT_EQ(CountClipboardFormats(), 0);
  CloseClipboard();
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(SetClipboardData(CF_TEXT, Block("z", 2)), nullptr);  // not open
}

TEST_F(Clipboard, NullDataIsRenderedByTheOwnerOnDemand) {
  HWND owner = MakeTopLevel(0, 0, 10, 10);
  wintest::SetHandler([](HWND, UINT m, WPARAM format, LPARAM, LRESULT* r) {
    if (m != WM_RENDERFORMAT) return false;
    // The clipboard is already open while the owner answers this message, so the handler sets the
    // data without opening or emptying it.
    SetClipboardData(static_cast<UINT>(format), Block("late", 5));
    *r = 0;
    return true;
  });
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // Null is a promise to deliver: the owner is asked only when the format is read.
  SetClipboardData(CF_TEXT, nullptr);
  HANDLE h = GetClipboardData(CF_TEXT);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), "late");
  GlobalUnlock(h);
  CloseClipboard();
}

TEST_F(Clipboard, DelayedTextIsRenderedForItsStandIn) {
  HWND owner = MakeTopLevel(0, 0, 10, 10);
  static int renders;
  // The static keeps its value between runs in one process, so it is set back before use.
  renders = 0;
  wintest::SetHandler([](HWND, UINT m, WPARAM format, LPARAM, LRESULT* r) {
    if (m != WM_RENDERFORMAT) return false;
    ++renders;
    const std::u16string text = u"図形";
    SetClipboardData(static_cast<UINT>(format), Block(text.c_str(), (text.size() + 1) * 2));
    *r = 0;
    return true;
  });
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, nullptr);
  // Only the Unicode text was promised, so the owner must render that first and the result is then
  // converted. The later read of CF_UNICODETEXT finds the rendered data, which is why renders
  // stays at 1.
  HANDLE ansi = GetClipboardData(CF_TEXT);
  ASSERT_NE(ansi, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(ansi)), "\x90\x7D\x8C\x60");
  GlobalUnlock(ansi);
  EXPECT_NE(GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_EQ(renders, 1);
  CloseClipboard();
}

TEST_F(Clipboard, BitmapAndDibStandInForEachOther) {
  // Two pixels per row, top row red then green, bottom row blue then white.
  const BYTE rows[] = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, rows);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, bitmap);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(dib));
  EXPECT_EQ(info->bmiHeader.biWidth, 2);
  EXPECT_EQ(info->bmiHeader.biHeight, 2);  // bottom-up
  EXPECT_EQ(info->bmiHeader.biBitCount, 32);
  // A 32-bit uncompressed DIB has no colour table, so its pixels follow the header directly.
  const BYTE* bits = reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER);
  EXPECT_EQ(bits[0], 0xFF);  // bottom-left pixel blue, bytes in the order B, G, R
  EXPECT_EQ(bits[2], 0x00);
  // A row is 2 pixels of 4 bytes, 8 in all. Rows run from the bottom up, so the top row starts at
  // byte 8 and its red byte is at 8 + 2.
  EXPECT_EQ(bits[8 + 2], 0xFF);  // top-left pixel red
  EXPECT_EQ(bits[8 + 0], 0x00);
  // The DIB alone gives a bitmap of the same pixels.
  HGLOBAL copy = Block(info, GlobalSize(dib));
  // The copy had to be made before the clipboard is emptied, since that frees dib and info points
  // into it.
  GlobalUnlock(dib);
  EmptyClipboard();
  SetClipboardData(CF_DIB, copy);
  HBITMAP back = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(back, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, back);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xFF, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0xFF, 0));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 0xFF));
  // The bitmap still belongs to the clipboard, so it is taken out of the device context but not
  // deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  CloseClipboard();
}

TEST_F(Clipboard, MetafileDataIsFreedWithTheClipboard) {
  const BYTE bytes[] = {1, 2, 3};
  HENHMETAFILE emf = SetEnhMetaFileBits(3, bytes);
  HMETAFILE wmf = SetMetaFileBitsEx(3, bytes);
  // This block holds the handle of another object. Emptying must free both the block and the
  // metafile named in it, which the last checks ask for separately.
  HGLOBAL pict = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  *static_cast<METAFILEPICT*>(GlobalLock(pict)) = {MM_ANISOTROPIC, 100, 200, wmf};
  GlobalUnlock(pict);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_ENHMETAFILE, emf);
  SetClipboardData(CF_METAFILEPICT, pict);
  EXPECT_EQ(GetEnhMetaFileBits(emf, 0, nullptr), 3u);
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(GetEnhMetaFileBits(emf, 0, nullptr), 0u);
  EXPECT_EQ(GetMetaFileBitsEx(wmf, 0, nullptr), 0u);
  EXPECT_EQ(GlobalSize(pict), 0u);
}

TEST_F(Clipboard, OpenElsewhereRefusesAnotherThread) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Starts true, so the false below must come from the thread. Joining it first makes the read
  // free of a race.
  bool otherOpened = true;
  std::thread other([&] { otherOpened = OpenClipboard(nullptr); });
  other.join();
  EXPECT_FALSE(otherOpened);
  CloseClipboard();
}

TEST(GlobalMemory, LockCountsAndResizing) {
  HGLOBAL h = GlobalAlloc(GHND, 3);
  auto* p = static_cast<BYTE*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[2], 0);
  p[0] = 7;
  // With flags of 0 the block may grow only in place. The refusal leaves it as it was, and the
  // later resize keeps its first byte, 7.
  EXPECT_EQ(GlobalReAlloc(h, 10, 0), nullptr);  // locked, and not allowed to move
  // FALSE here means that the lock count has reached 0, not that unlocking failed.
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE), h);
  EXPECT_EQ(GlobalSize(h), 10u);
  EXPECT_EQ(static_cast<BYTE*>(GlobalLock(h))[0], 7);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
  // GlobalFree answers null on success and the handle itself on failure, so the second call
  // reports a handle already dead.
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalSize(h), 0u);
}

TEST_F(Clipboard, ViewersHearOfEachChangeAndPassItOnAlongTheChain) {
  HWND first = MakeTopLevel(0, 0, 10, 10);
  HWND second = MakeTopLevel(0, 0, 10, 10);
  // Each viewer passes the news on to the next one it was given.
  static HWND nextOfSecond;
  nextOfSecond = nullptr;
  // Messages to the first window are not handled here; the log shows that they arrived. The second
  // window keeps its own link, since the chain works only if each viewer forwards the news and
  // mends its link when its neighbour leaves.
  wintest::SetHandler([second](HWND hwnd, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (hwnd != second) return false;
    if (m == WM_DRAWCLIPBOARD && nextOfSecond) SendMessageW(nextOfSecond, m, w, l);
    if (m == WM_CHANGECBCHAIN && reinterpret_cast<HWND>(w) == nextOfSecond) {
      nextOfSecond = reinterpret_cast<HWND>(l);
    }
    *r = 0;
    return true;
  });
  EXPECT_EQ(SetClipboardViewer(first), nullptr);
  EXPECT_EQ(wintest::LogOf(WM_DRAWCLIPBOARD).size(), 1u);  // at once
  // The new viewer is told at once too, while nextOfSecond is still null, so that message goes no
  // further. The former head returned here becomes its next.
  nextOfSecond = SetClipboardViewer(second);
  EXPECT_EQ(nextOfSecond, first);
  EXPECT_EQ(GetClipboardViewer(), second);
  wintest::Log().clear();

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Block("abc", 4));
  EXPECT_TRUE(wintest::LogOf(WM_DRAWCLIPBOARD).empty());  // not while it is open
  CloseClipboard();
  auto draws = wintest::LogOf(WM_DRAWCLIPBOARD);
  // The clipboard tells only the head of the chain. The first window hears of it through the
  // second one's handler, hence two messages in this order.
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].hwnd, second);
  EXPECT_EQ(draws[1].hwnd, first);

  // Reading changes nothing a viewer sees.
  wintest::Log().clear();
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Text set as CF_TEXT is converted for this read, and even that does not count as a change.
  EXPECT_NE(GetClipboardData(CF_UNICODETEXT), nullptr);
  CloseClipboard();
  EXPECT_TRUE(wintest::LogOf(WM_DRAWCLIPBOARD).empty());

  // The first viewer leaving: the second hears of it and drops it.
  EXPECT_TRUE(ChangeClipboardChain(first, nullptr));
  // The message names the leaving window and its successor, here null. It matches nextOfSecond,
  // which takes over the null, so the next change reaches one viewer only.
  ASSERT_EQ(wintest::LogOf(WM_CHANGECBCHAIN).size(), 1u);
  EXPECT_EQ(nextOfSecond, nullptr);
  wintest::Log().clear();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  draws = wintest::LogOf(WM_DRAWCLIPBOARD);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].hwnd, second);

  // A viewer that is destroyed leaves the chain.
  DestroyWindow(second);
  EXPECT_EQ(GetClipboardViewer(), nullptr);
  // The window has already left the chain by being destroyed, so there is nothing to remove.
  EXPECT_FALSE(ChangeClipboardChain(second, nullptr));
}

}  // namespace
