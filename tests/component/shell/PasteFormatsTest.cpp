// The formats the component chooses from what a data object or the clipboard
// offers.
#include <gtest/gtest.h>

#include <memory>

#include "AppFixture.h"
#include "shell/ComponentIds.h"
#include "shell/DravDoc.h"
#include "com/OleClipboard.h"
#include "com/Storage.h"
#include "win/Modules.h"
#include "zidu/OleDataSource.h"

namespace {

// Checks which format the application picks for a paste by offering placeholder data and comparing
// the answer. Offer puts one medium after another into a COleDataSource; Data wraps that source in
// a COleDataObject for the choosing calls, while PutOnClipboard hands it to the clipboard for
// CanPaste. The memory blocks hold nothing meaningful, so the answers rest on format, medium and
// the class written into a storage. A test makes its offers before PutOnClipboard, since the
// fixture gives up its source pointer there. The derived fixture repeats the choice with one
// format name unregistered.
class PasteFormatsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app.RegisterClipboardFormats());
    source_ = new COleDataSource;
  }
  void TearDown() override {
    // data_ holds a reference obtained from the source, so it lets go before the fixture drops its
    // own. source_ is null once the clipboard has taken it over, which keeps it from being
    // released twice.
    data_.Release();
    if (source_) source_->InternalRelease();
    app.SetActiveDocument(nullptr);
    // Empties the clipboard, so a source put there by one test cannot answer CanPaste in the next.
    OleSetClipboard(nullptr);
    AppTest::TearDown();
  }

  UINT Format(DravClipboardFormat f) { return app.GetClipboardFormat(f); }

  // Offers format in the given medium (a small memory block or a storage).
  void Offer(UINT format, DWORD medium, const CLSID& clsid = GUID_NULL) {
    FORMATETC etc{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, medium};
    STGMEDIUM m{};
    m.tymed = medium;
    if (medium == TYMED_ISTORAGE) {
      ILockBytes* bytes = nullptr;
      // TRUE ties the memory to the lock bytes: it is freed with their last reference. The storage
      // keeps its own reference, so the one held here can be released once the storage exists.
      ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
      ASSERT_EQ(StgCreateDocfileOnILockBytes(
                    bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &m.pstg),
                S_OK);
      bytes->Release();
      if (clsid != GUID_NULL) WriteClassStg(m.pstg, clsid);
    } else {
      m.tymed = TYMED_HGLOBAL;
      // The four bytes stay unset, because only the presence of the format in this medium counts.
      m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 4);
    }
    source_->CacheData(static_cast<CLIPFORMAT>(format), &m, &etc);
  }

  COleDataObject& Data() {
    IDataObject* object = nullptr;
    // The query adds a reference, and TRUE in Attach makes data_ responsible for releasing it.
    source_->ExternalQueryInterface(&IID_IDataObject, reinterpret_cast<void**>(&object));
    data_.Attach(object, TRUE);
    return data_;
  }

  // The clipboard takes the data source over.
  void PutOnClipboard() {
    ASSERT_EQ(source_->SetClipboard(), S_OK);
    // Reached only when SetClipboard succeeded; after a failure the pointer stays and TearDown
    // still releases the source.
    source_ = nullptr;
  }

  COleDataSource* source_ = nullptr;
  COleDataObject data_;
};

TEST_F(PasteFormatsTest, FrameDataComesBeforeTheNativeDocument) {
  // The losing format is offered first, so the answer shows the application's own order and not
  // the order of the offers.
  Offer(Format(DravClipboardFormat::NativeDocumentCurrent), TYMED_ISTORAGE);
  Offer(Format(DravClipboardFormat::FrameData), TYMED_ISTORAGE);
  EXPECT_EQ(app.ChoosePasteFormat(Data(), false), Format(DravClipboardFormat::FrameData));
}

TEST_F(PasteFormatsTest, PreferringImagesPutsThePhotoRetouchImageBeforeThePlainDocument) {
  Offer(Format(DravClipboardFormat::NativeDocument), TYMED_HGLOBAL);
  Offer(Format(DravClipboardFormat::PhotoRetouchImage), TYMED_ISTORAGE);
  EXPECT_EQ(app.ChoosePasteFormat(Data(), true), Format(DravClipboardFormat::PhotoRetouchImage));
  EXPECT_EQ(app.ChoosePasteFormat(Data(), false), Format(DravClipboardFormat::NativeDocument));
}

TEST_F(PasteFormatsTest, AFormatInTheWrongMediumIsNotChosen) {
  // Frame data must come as a storage; pictures follow the own formats.
  Offer(Format(DravClipboardFormat::FrameData), TYMED_HGLOBAL);
  // The unusable frame data must be passed over and the search must go on to the picture, not end
  // with 0.
  Offer(CF_DIB, TYMED_HGLOBAL);
  EXPECT_EQ(app.ChoosePasteFormat(Data(), false), static_cast<UINT>(CF_DIB));
}

TEST_F(PasteFormatsTest, NothingKnownGivesZero) {
  Offer(RegisterClipboardFormatW(u"Some Other Format"), TYMED_HGLOBAL);
  EXPECT_EQ(app.ChoosePasteFormat(Data(), false), 0u);
  EXPECT_EQ(app.ChooseTextPasteFormat(Data()), 0u);
}

TEST_F(PasteFormatsTest, TextFormatsInTheirOrder) {
  Offer(CF_TEXT, TYMED_HGLOBAL);
  Offer(CF_UNICODETEXT, TYMED_HGLOBAL);
  Offer(Format(DravClipboardFormat::RichText), TYMED_HGLOBAL);
  EXPECT_EQ(app.ChooseTextPasteFormat(Data()), Format(DravClipboardFormat::RichText));
  // The same source gains a format between two calls; Data attaches afresh, so the second choice
  // sees it.
  Offer(Format(DravClipboardFormat::Csv), TYMED_HGLOBAL);
  EXPECT_EQ(app.ChooseTextPasteFormat(Data()), Format(DravClipboardFormat::Csv));
}

TEST_F(PasteFormatsTest, TheActiveDocumentsOwnEmbeddedObjectIsRecognisedByItsClass) {
  CDravDoc doc;
  app.SetActiveDocument(&doc);
  Offer(doc.m_cfEmbedSource, TYMED_ISTORAGE, CLSID_DravStorage);
  EXPECT_TRUE(app.IsOwnEmbeddedObject(Data()));
  EXPECT_EQ(app.ChoosePasteFormat(Data(), false), doc.m_cfEmbedSource);
  // doc is local to the test, so the application must stop pointing at it before it goes out of
  // scope.
  app.SetActiveDocument(nullptr);
}

TEST_F(PasteFormatsTest, AnEmbeddedObjectOfAnotherClassIsNotOurs) {
  CDravDoc doc;
  app.SetActiveDocument(&doc);
  // Format and medium match the accepted case; only the class in the storage differs, and that
  // alone turns the answer to 0.
  Offer(doc.m_cfEmbedSource, TYMED_ISTORAGE, com::MakeGuid("01234567-89AB-CDEF-0123-456789ABCDEF"));
  EXPECT_FALSE(app.IsOwnEmbeddedObject(Data()));
  EXPECT_EQ(app.ChoosePasteFormat(Data(), false), 0u);
  app.SetActiveDocument(nullptr);
}

TEST_F(PasteFormatsTest, ClipboardWithOnlyTheEmbedSourceFormatAnswers2) {
  CDravDoc doc;
  app.SetActiveDocument(&doc);
  EXPECT_EQ(app.CanPaste(), 0);
  Offer(doc.m_cfEmbedSource, TYMED_ISTORAGE, CLSID_DravStorage);
  PutOnClipboard();
  EXPECT_EQ(app.CanPaste(), 2);
  app.SetActiveDocument(nullptr);
}

TEST_F(PasteFormatsTest, ClipboardWithTextAnswers1) {
  Offer(CF_UNICODETEXT, TYMED_HGLOBAL);
  PutOnClipboard();
  EXPECT_EQ(app.CanPaste(), 1);
}

// The component started from a module that lacks the word-processor
// object's format name: that one registration fails.
class PasteFormatsOneNameMissingTest : public PasteFormatsTest {
 protected:
  void SetUp() override {
    // Skips PasteFormatsTest::SetUp on purpose: that one asserts that every registration succeeds,
    // while here the test itself registers and expects a failure.
    AppTest::SetUp();
    names_ = LoadLibraryW(u"bwtestformatnames.dll");
    ASSERT_NE(names_, nullptr);
    component_ = app.m_hInstance;
    app.m_hInstance = names_;
    source_ = new COleDataSource;
  }
  void TearDown() override {
    // The component gets its own module back before the base teardown runs and before the
    // substitute library is unloaded, so m_hInstance never names a freed module.
    app.m_hInstance = component_;
    PasteFormatsTest::TearDown();
    if (names_) FreeLibrary(names_);
  }

  HMODULE names_ = nullptr;
  HINSTANCE component_ = nullptr;
};

TEST_F(PasteFormatsOneNameMissingTest, PicturesAndTextAreStillChosen) {
  EXPECT_FALSE(app.RegisterClipboardFormats());
  // The failed name leaves the id 0, and the later registrations must still have run.
  EXPECT_EQ(Format(DravClipboardFormat::WordProcessorObject), 0u);
  EXPECT_NE(Format(DravClipboardFormat::FrameData), 0u);
  Offer(CF_DIB, TYMED_HGLOBAL);
  Offer(CF_TEXT, TYMED_HGLOBAL);
  EXPECT_EQ(app.ChoosePasteFormat(Data(), false), static_cast<UINT>(CF_DIB));
  EXPECT_EQ(app.ChoosePasteFormat(Data(), true), static_cast<UINT>(CF_DIB));
  EXPECT_EQ(app.ChooseTextPasteFormat(Data()), static_cast<UINT>(CF_TEXT));
  // The formats that did register keep their place in the order.
  Offer(Format(DravClipboardFormat::Csv), TYMED_HGLOBAL);
  EXPECT_EQ(app.ChooseTextPasteFormat(Data()), Format(DravClipboardFormat::Csv));
  // Only the clipboard query answers nothing without every format.
  PutOnClipboard();
  EXPECT_EQ(app.CanPaste(), 0);
}

}  // namespace
