/*
 * Checks the order in which a COleUtlDataSource answers a request for data: first its cache, then
 * the class library's global-data hook, then whatever a derived class adds. ChainingSource
 * supplies the last two with distinct texts, so the text received tells which step answered.
 * Requests come directly or through an attached COleDataObject, and the test frees each block it
 * receives.
 */
#include "bwoleutl/OleUtlDataSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ProcessStateGuard.h"
#include "win/Windows.h"
#include "zidu/OleDataObject.h"

namespace {

// The block holds exactly the given bytes without a NUL, so its size is the text's length. The
// caller owns it.
HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Takes the whole block by its size, not up to a NUL. A block that cannot be locked gives an empty
// text, and the block stays the caller's to free.
std::string TextOf(HGLOBAL block) {
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  std::string text(bytes ? bytes : "", bytes ? GlobalSize(block) : 0);
  GlobalUnlock(block);
  return text;
}

// Renders a second format itself and counts what reaches it.
class ChainingSource : public COleUtlDataSource {
 public:
  CLIPFORMAT own = 0;
  // Counts each request on entry, also those that the base class answers or that fail.
  int calls = 0;

  BOOL RenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) override {
    ++calls;
    // The base class goes first, so cached data and the hook below win over this class's own
    // rendering.
    if (COleUtlDataSource::RenderData(formatEtc, medium)) return TRUE;
    if (formatEtc->cfFormat != own) return FALSE;
    *medium = STGMEDIUM{TYMED_HGLOBAL, {}, nullptr};
    medium->hGlobal = BlockOf("rendered");
    return TRUE;
  }
  BOOL OnRenderGlobalData(LPFORMATETC formatEtc, HGLOBAL* block) override {
    if (formatEtc->cfFormat != CF_TEXT) return FALSE;
    *block = BlockOf("global");
    return TRUE;
  }
};

class OleUtlDataSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { state_.Reset(BwResetWindows); }
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;
  const CLIPFORMAT own = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"BwOleUtlTestFormat"));
};

TEST_F(OleUtlDataSourceTest, RenderDataAnswersFromTheCacheFirst) {
  auto* source = new ChainingSource;
  source->own = own;
  // This source could also render the same format as "rendered", so receiving "cached" proves that
  // the cache was asked first.
  source->CacheGlobalData(own, BlockOf("cached"));
  FORMATETC request = zidu::DefaultFormatEtc(own);
  STGMEDIUM medium{};
  ASSERT_TRUE(source->RenderData(&request, &medium));
  EXPECT_EQ(TextOf(medium.hGlobal), "cached");
  ReleaseStgMedium(&medium);
  source->InternalRelease();
}

TEST_F(OleUtlDataSourceTest, DelayedFormatsReachTheRenderDataOfTheDerivedSource) {
  auto* source = new ChainingSource;
  source->own = own;
  // These formats are promised without data, so nothing is in the cache and each request has to be
  // rendered.
  source->DelayRenderData(own);
  source->DelayRenderData(CF_TEXT);
  source->DelayRenderData(CF_UNICODETEXT);
  COleDataObject receiver;
  // FALSE leaves the receiver without ownership of the source, so the receiver lets go first and
  // the source is released last.
  receiver.Attach(static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject)), FALSE);

  HGLOBAL rendered = receiver.GetGlobalData(own);
  EXPECT_EQ(TextOf(rendered), "rendered");
  GlobalFree(rendered);
  // The class library's own rendering follows the cache.
  HGLOBAL global = receiver.GetGlobalData(CF_TEXT);
  EXPECT_EQ(TextOf(global), "global");
  GlobalFree(global);
  // Promised, but neither the hook nor the derived class renders it, so the receiver gets null.
  // The request still counts as the third call.
  EXPECT_EQ(receiver.GetGlobalData(CF_UNICODETEXT), nullptr);
  EXPECT_EQ(source->calls, 3);
  receiver.Release();
  source->InternalRelease();
}

TEST_F(OleUtlDataSourceTest, RenderDataRefusesMissingArguments) {
  auto* source = new ChainingSource;
  FORMATETC request = zidu::DefaultFormatEtc(CF_TEXT);
  STGMEDIUM medium{};
  // The qualified name calls the base class directly. The override would go on to read the request
  // after the base has refused it, which a null one does not allow.
  EXPECT_FALSE(source->COleUtlDataSource::RenderData(nullptr, &medium));
  EXPECT_FALSE(source->COleUtlDataSource::RenderData(&request, nullptr));
  source->InternalRelease();
}

}  // namespace
