// The copy command: what a copy of figures, of one paste frame and of an
// open frame's text offers, protected figures, the rendering of a data
// source a later copy replaced, and a copy pasted back.
#include <gtest/gtest.h>

#include "ClipboardFixture.h"
#include "RecordBuilders.h"
#include "com/DataObject.h"
#include "com/OleClipboard.h"
#include "edit/ClipboardCommands.h"
#include "interaction/FigureDataSource.h"
#include "figures/FigureRecord.h"
#include "interaction/TextEditMode.h"
#include "text/TextCaretTypes.h"
#include "text/TextFrameEditor.h"
#include "win/Input.h"

namespace {

using edittest::Bytes;

constexpr int kCopyTextMode = 50;

class CopyCommandTest : public cliptest::ClipboardTest {
 protected:
  void TearDown() override {
    doc->SetInputMode(1);
    ClipboardTest::TearDown();
  }
  static bool Offered(UINT format) { return IsClipboardFormatAvailable(format) != 0; }
  Bytes Locked(Bytes record) {
    shared::PutU16LE(record.data(),
                     static_cast<uint16_t>(shared::ReadU16LE(record.data()) | figures::kFlagLocked));
    return record;
  }
  // A frame holding text, open in the text mode with characters from..to
  // (1-based positions) selected.
  CTextEditMode* OpenFrameWithSelection(std::u16string_view text, int from, int count) {
    CTextFrameEditor maker(doc);
    Bytes record = maker.CreateFrameRecord({-15000, -15000, -11000, -13000}, 0);
    doc->StampInputPlaneOfActivePane(record.data());
    EXPECT_EQ(doc->AppendFigure(page, record.data()), 1);
    Select({Count() - 1});
    EXPECT_EQ(doc->SetInputMode(kCopyTextMode), 1);
    auto* mode = dynamic_cast<CTextEditMode*>(doc->GetCurrentMode());
    if (!mode || !mode->IsOpen()) return nullptr;
    for (char16_t c : text) mode->TypeChar(c);
    mode->SetCaret(1, from);
    for (int i = 0; i < count; ++i) mode->MoveCaretExtend(textcaret::kMoveForward);
    return mode;
  }
  // What the clipboard's data object renders in format (global memory).
  static std::string Rendered(IDataObject* data, CLIPFORMAT format) {
    FORMATETC request{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&request, &medium))) return "<none>";
    std::string bytes = BytesOf(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return bytes;
  }
};

TEST_F(CopyCommandTest, OnlyProtectedFiguresBeepAndLeaveTheClipboard) {
  ASSERT_EQ(doc->AppendFigure(page, Locked(figtest::Line(0, 0, 100, 0)).data()), 1);
  ASSERT_EQ(doc->AppendFigure(page, Locked(figtest::Line(0, 50, 100, 50)).data()), 1);
  ASSERT_EQ(doc->AppendFigure(page, figtest::Line(0, 90, 100, 90).data()), 1);
  Put({{CF_TEXT, std::string("keep", 5)}});
  Select({0, 1});
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(EC(2022), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(Get(CF_TEXT), std::string("keep", 5));
  EXPECT_FALSE(Offered(Format(DravClipboardFormat::NativeDocumentCurrent)));
  // One figure that is not protected is enough.
  Select({0, 2});
  EXPECT_EQ(EC(2022), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_TRUE(Offered(Format(DravClipboardFormat::NativeDocumentCurrent)));
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

TEST_F(CopyCommandTest, CopiedFiguresAreOfferedAsStorageAndMemoryAndPasteBack) {
  ASSERT_EQ(doc->AppendFigure(page, figtest::Line(-1000, -800, 1000, 600).data()), 1);
  ASSERT_EQ(doc->AppendFigure(page, figtest::Line(0, 0, 500, 500).data()), 1);
  Manager()->ClearAll();
  Select({0, 1});
  ASSERT_EQ(EC(2022), 0);
  EXPECT_TRUE(Offered(Format(DravClipboardFormat::NativeDocumentCurrent)));
  EXPECT_TRUE(Offered(Format(DravClipboardFormat::NativeDocument)));
  EXPECT_FALSE(Offered(Format(DravClipboardFormat::FrameData)));
  EXPECT_FALSE(Offered(Format(DravClipboardFormat::NativeText)));
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  // The memory block is rendered on request: a u32 length and the
  // document behind it.
  const std::string memory = Get(Format(DravClipboardFormat::NativeDocument));
  ASSERT_GE(memory.size(), 4u);
  EXPECT_GE(memory.size(), shared::ReadU32LE(reinterpret_cast<const uint8_t*>(memory.data())) + 4);
  Select({1});
  ASSERT_EQ(EC(2028), 0);
  ASSERT_EQ(Count(), 4);
  // Pasted in front of figure 1, centred on the selection's centre, the
  // two lines keep their shapes and order.
  const Bytes first = RecordAt(2);
  const Bytes second = RecordAt(3);
  EXPECT_EQ(shared::ReadI32LE(first.data() + 24) - shared::ReadI32LE(first.data() + 16), 2000);
  EXPECT_EQ(shared::ReadI32LE(second.data() + 16) - shared::ReadI32LE(first.data() + 16), 1000);
  EXPECT_EQ(shared::ReadI32LE(second.data() + 20) - shared::ReadI32LE(first.data() + 20), 800);
}

TEST_F(CopyCommandTest, OnePasteFrameIsOfferedAsFrameData) {
  Bytes frame = undotest::PasteFrameRecord(0);
  doc->StampInputPlaneOfActivePane(frame.data());
  ASSERT_EQ(doc->AppendFigure(page, frame.data()), 1);
  Select({0});
  ASSERT_EQ(EC(2022), 0);
  EXPECT_TRUE(Offered(Format(DravClipboardFormat::FrameData)));
  EXPECT_FALSE(Offered(Format(DravClipboardFormat::NativeDocumentCurrent)));
}

TEST_F(CopyCommandTest, AnOpenFramesSelectedTextIsOfferedInTheOwnFormat) {
  CTextEditMode* mode = OpenFrameWithSelection(u"abcd", 2, 2);
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(mode->HasTextSelection());
  ASSERT_EQ(EC(2022), 0);
  EXPECT_TRUE(mode->IsOpen());
  EXPECT_FALSE(Offered(Format(DravClipboardFormat::NativeDocumentCurrent)));
  const std::string own = Get(Format(DravClipboardFormat::NativeText));
  ASSERT_GE(own.size(), 24u);
  const auto* bytes = reinterpret_cast<const uint8_t*>(own.data());
  EXPECT_EQ(shared::ReadU32LE(bytes), own.size());
  EXPECT_EQ(shared::ReadU16LE(bytes + 4), 2);
  EXPECT_EQ(shared::ReadU16LE(bytes + 20), u'b');
  EXPECT_EQ(shared::ReadU16LE(bytes + 22), u'c');
  EXPECT_EQ(Get(CF_UNICODETEXT), Utf16(u"bc"));
  EXPECT_EQ(Get(CF_TEXT), std::string("bc", 3));
  const std::string rtf = Get(Format(DravClipboardFormat::RichText));
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  EXPECT_NE(rtf.find("bc"), std::string::npos);
}

// Cutting while a frame is edited copies the selected text and deletes it
// from the frame, which stays open.
TEST_F(CopyCommandTest, CutInAnOpenFrameTakesTheSelectedText) {
  CTextEditMode* mode = OpenFrameWithSelection(u"abcd", 2, 2);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(EC(2021), 0);
  EXPECT_TRUE(mode->IsOpen());
  std::u16string units(static_cast<size_t>(mode->CharCount() - 1), u'\0');
  mode->ReadChars(1, static_cast<int>(units.size()), units.data());
  EXPECT_EQ(units, u"ad");
  EXPECT_EQ(Get(CF_UNICODETEXT), Utf16(u"bc"));
}

// The data source a copy put on the clipboard renders its delayed formats
// until a later copy replaces it; kept alive after that, it renders none.
TEST_F(CopyCommandTest, ADataSourceALaterCopyReplacedRendersNothing) {
  CTextEditMode* mode = OpenFrameWithSelection(u"abcd", 2, 2);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(EC(2022), 0);
  CFigureDataSource* first = CCopyCommand::GetPendingSource();
  ASSERT_NE(first, nullptr);
  first->InternalAddRef();
  FORMATETC request{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_TRUE(first->RenderData(&request, &medium));
  EXPECT_EQ(BytesOf(medium.hGlobal), Utf16(u"bc"));
  ReleaseStgMedium(&medium);
  mode->ClearTextSelection();
  mode->SetCaret(1, 1);
  mode->MoveCaretExtend(textcaret::kMoveForward);
  ASSERT_EQ(EC(2022), 0);
  EXPECT_NE(CCopyCommand::GetPendingSource(), first);
  EXPECT_FALSE(first->RenderData(&request, &medium));
  first->InternalRelease();
  EXPECT_EQ(Get(CF_UNICODETEXT), Utf16(u"a"));
}

}  // namespace
