// The OLE data functions: the paste format chosen from the clipboard, a
// file moniker's display name, and clipboard data read through a data
// object or the OLE clipboard, with the blocks checked first.
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "OleDataAccess.h"
#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "com/OleClipboard.h"
#include "win/Windows.h"
#include "zidu/OleDataSource.h"

namespace {

HGLOBAL Block(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

class OleDataAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] {
      OleSetClipboard(nullptr);
      if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
      }
    });
    first_ = RegisterClipboardFormatW(u"Dravik test first");
    second_ = RegisterClipboardFormatW(u"Dravik test second");
  }
  // Puts the formats on the clipboard (each with a small block of its
  // own kind).
  void Offer(std::initializer_list<UINT> formats) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (UINT format : formats) {
      if (format == CF_BITMAP) {
        SetClipboardData(CF_BITMAP, CreateBitmap(2, 2, 1, 32, nullptr));
      } else if (format == CF_UNICODETEXT) {
        SetClipboardData(format, Block(u"図面", 6));
      } else {
        SetClipboardData(format, Block("data", 5));
      }
    }
    CloseClipboard();
  }

  testsupport::ProcessStateGuard guard_;
  UINT first_ = 0;
  UINT second_ = 0;
};

TEST_F(OleDataAccess, ThePasteFormatFollowsTheObjectsOrderThenPictures) {
  CBxOleDataAccess access;
  access.SetPreferredFormats(first_, second_);
  struct Case {
    const char* what;
    std::vector<UINT> offered;
    UINT chosen;
  };
  const Case cases[] = {
      {"only a bitmap", {CF_BITMAP}, CF_BITMAP},
      {"only Unicode text", {CF_UNICODETEXT}, 0},
      {"nothing", {}, 0},
      {"both of the object's formats", {CF_BITMAP, second_, first_}, first_},
      {"the second before pictures", {CF_BITMAP, CF_DIB, second_}, second_},
      {"a DIB before a bitmap", {CF_BITMAP, CF_DIB}, CF_DIB},
      {"a metafile picture before a DIB", {CF_DIB, CF_METAFILEPICT}, CF_METAFILEPICT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    for (UINT format : c.offered) {
      if (format == CF_BITMAP) {
        SetClipboardData(CF_BITMAP, CreateBitmap(2, 2, 1, 32, nullptr));
      } else if (format == CF_METAFILEPICT) {
        // Rendered on demand: only the format's presence counts here.
        SetClipboardData(format, nullptr);
      } else if (format == CF_UNICODETEXT) {
        SetClipboardData(format, Block(u"図面", 6));
      } else {
        SetClipboardData(format, Block("data", 5));
      }
    }
    CloseClipboard();
    EXPECT_EQ(access.ChoosePasteFormat(), c.chosen);
  }
}

TEST_F(OleDataAccess, NoPasteFormatWhileTheClipboardIsOpenElsewhere) {
  Offer({CF_BITMAP});
  CBxOleDataAccess access;
  std::promise<bool> opened;
  std::promise<void> checked;
  std::thread other([&] {
    const bool open = OpenClipboard(nullptr);
    opened.set_value(open);
    checked.get_future().wait();
    if (open) CloseClipboard();
  });
  const bool open = opened.get_future().get();
  const UINT chosen = access.ChoosePasteFormat();
  checked.set_value();
  other.join();
  ASSERT_TRUE(open);
  EXPECT_EQ(chosen, 0u);
  EXPECT_EQ(access.ChoosePasteFormat(), static_cast<UINT>(CF_BITMAP));
}

TEST_F(OleDataAccess, AFileMonikersDisplayNameIsItsPath) {
  IMoniker* moniker = nullptr;
  ASSERT_EQ(CreateFileMoniker(u"Z:\\図面\\plan.drv", &moniker), S_OK);
  CBxOleDataAccess access;
  ASSERT_TRUE(access.GetDisplayName(moniker));
  ASSERT_NE(access.DisplayName(), nullptr);
  EXPECT_EQ(std::u16string(access.DisplayName()), u"Z:\\図面\\plan.drv");
  moniker->Release();
  // A missing moniker drops the name kept before.
  EXPECT_FALSE(access.GetDisplayName(nullptr));
  EXPECT_EQ(access.DisplayName(), nullptr);
}

TEST_F(OleDataAccess, ClipboardDataNeedsWritableBlocks) {
  Offer({CF_UNICODETEXT});
  CBxOleDataAccess access;
  FORMATETC format{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  static const FORMATETC kReadOnlyFormat{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1,
                                         TYMED_HGLOBAL};
  EXPECT_FALSE(access.GetClipboardData(nullptr, &medium));
  EXPECT_FALSE(access.GetClipboardData(&format, nullptr));
  EXPECT_FALSE(access.GetClipboardData(const_cast<FORMATETC*>(&kReadOnlyFormat), &medium));
  ASSERT_TRUE(access.GetClipboardData(&format, &medium));
  ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GlobalLock(medium.hGlobal))), u"図面");
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  // A format the clipboard lacks.
  FORMATETC missing{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  EXPECT_FALSE(access.GetClipboardData(&missing, &medium));
}

// The text is on the clipboard, but the OLE clipboard cannot be had: no
// data, and the blocks are left for the caller.
TEST_F(OleDataAccess, ClipboardDataIsFalseWhenTheOleClipboardFails) {
  Offer({CF_UNICODETEXT});
  guard_.AtEnd([] { BwSetOleGetClipboardFailure(S_OK); });
  BwSetOleGetClipboardFailure(CLIPBRD_E_CANT_OPEN);
  CBxOleDataAccess access;
  FORMATETC format{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  EXPECT_FALSE(access.GetClipboardData(&format, &medium));
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
  EXPECT_EQ(medium.hGlobal, nullptr);
  // Readable again, the same call answers.
  BwSetOleGetClipboardFailure(S_OK);
  ASSERT_TRUE(access.GetClipboardData(&format, &medium));
  ReleaseStgMedium(&medium);
}

// With a data object of its own the object asks that one, not the
// clipboard; without it again, the clipboard answers.
TEST_F(OleDataAccess, AHeldDataObjectAnswersInsteadOfTheClipboard) {
  Offer({CF_UNICODETEXT});
  auto* source = new COleDataSource;
  source->CacheGlobalData(first_, Block("held", 5));
  CBxOleDataAccess access;
  access.SetDataObject(static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject)));
  source->InternalRelease();  // the access object holds it now
  FORMATETC held{static_cast<CLIPFORMAT>(first_), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_TRUE(access.GetClipboardData(&held, &medium));
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(medium.hGlobal)), "held");
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  EXPECT_FALSE(access.GetClipboardData(&text, &medium));
  access.SetDataObject(nullptr);
  ASSERT_TRUE(access.GetClipboardData(&text, &medium));
  ReleaseStgMedium(&medium);
  EXPECT_FALSE(access.GetClipboardData(&held, &medium));
}

}  // namespace
