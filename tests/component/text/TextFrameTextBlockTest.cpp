// Text frames too long for a figure record: written back by the text input
// mode into the page set's text block, read again, undone and redone, and
// copied so that the copy keeps its text when the original goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DocumentMemberCalls.h"
#include "MacroEngines.h"
#include "TestSupport.h"
#include "UndoFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "edit/OrderCommand.h"
#include "edit/PageCopyCommands.h"
#include "figures/FigureRecordTool.h"
#include "files/DocumentFileCommands.h"
#include "geometry/PlaneMasks.h"
#include "interaction/TextEditMode.h"
#include "shared/ByteOrder.h"
#include "shell/DravControlApp.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"
#include "win/Paths.h"
#include "zemalib/Zema.h"

namespace {

constexpr int kSizeTenths = 50;
// The most units the frame holds: the input method result takes the rest
// of the text in results of at most this many units.
constexpr size_t kFrameUnits = 20000;
constexpr size_t kResultUnits = 900;

std::array<uint8_t, kTexFontDescriptionBytes> Face(const char16_t* text) {
  std::array<uint8_t, kTexFontDescriptionBytes> d{};
  EXPECT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text), d.data()), 1);
  return d;
}

// Mixed Japanese and Latin text with a paragraph end now and then.
std::u16string LongText(size_t units) {
  const std::u16string pieces[] = {u"文字組みの", u"Layout ", u"テキスト", u"frames\r"};
  std::u16string text;
  for (size_t i = 0; text.size() < units; ++i) text += pieces[i % 4];
  text.resize(units);
  return text;
}

class TextFrameTextBlockTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    BwZemaReset();
  }
  void TearDown() override {
    doc->SetInputMode(1);
    BwZemaReset();
    UndoViewTest::TearDown();
  }

  // A frame of the text appended to a page through the editor's own write.
  int AddFrame(int16_t onPage, const std::u16string& text) {
    CTextFrameEditor maker(doc);
    uint8_t* r = maker.WorkRecord();
    r[0] = 1;
    shared::PutU16LE(r + 2, 0x6016);
    const int32_t rect[4] = {-16000, -16000, -16000 + 30000, -16000 + 30000};
    for (int i = 0; i < 4; ++i) shared::PutI32LE(r + 8 + 4 * i, rect[i]);
    shared::PutU16LE(r + 36, 1);
    shared::PutI16LE(r + 42, -2);
    shared::PutI16LE(r + 46, -3);
    shared::PutU16LE(r + 52, static_cast<uint16_t>(TenthPointToInternal(kSizeTenths)));
    shared::PutU16LE(r + 54, 1);
    int id = -1;
    auto japanese = Face(u"ＭＳ 明朝,標準");
    auto latin = Face(u"DejaVu Serif,標準");
    EXPECT_EQ(maker.AddFont(japanese.data(), &id), 1);
    EXPECT_EQ(maker.AddFont(latin.data(), &id), 1);
    shared::PutI16LE(r + 40, 0);
    shared::PutI16LE(r + 44, 1);
    std::array<uint8_t, textstore::kAttributeBytes> a{};
    shared::PutU16LE(a.data() + textstore::kAttrSizeAt,
                     static_cast<uint16_t>(TenthPointToInternal(kSizeTenths)));
    uint8_t font[4] = {};
    maker.SetCurrentAttributes(a.data(), font);
    maker.ResetText();
    std::vector<uint8_t> attrs;
    std::vector<uint8_t> fonts;
    for (char16_t c : text) {
      attrs.insert(attrs.end(), a.begin(), a.end());
      uint8_t f[4] = {};
      shared::PutI16LE(f, static_cast<int16_t>(maker.DefaultFontForClass(c)));
      fonts.insert(fonts.end(), f, f + 4);
    }
    EXPECT_EQ(maker.InsertRange(1, static_cast<int>(text.size()), text.data(), attrs.data(),
                                fonts.data()),
              static_cast<int>(text.size()));
    maker.SetPageSlot(onPage);
    const int index = doc->GetFigureCount(onPage);
    EXPECT_EQ(maker.StoreFrameText(index), 0);
    return index;
  }

  CTextEditMode* StartMode(int frame) {
    SelectCurrent({frame});
    EXPECT_EQ(doc->SetInputMode(50), 1);
    auto* mode = dynamic_cast<CTextEditMode*>(doc->GetCurrentMode());
    EXPECT_NE(mode, nullptr);
    return mode;
  }

  // Types the text at the caret as input method results.
  void Commit(CTextEditMode* mode, const std::u16string& text) {
    for (size_t at = 0; at < text.size(); at += kResultUnits) {
      const std::u16string piece = text.substr(at, kResultUnits);
      BwZemaQueueResult(activePane->m_hWnd, piece.c_str(), static_cast<int>(piece.size()));
      MSG message{};
      ASSERT_TRUE(PeekMessageW(&message, activePane->m_hWnd, kZemaCompositionMessage,
                               kZemaCompositionMessage, PM_REMOVE));
      mode->OnInputMethodMessage(message.message, message.wParam, message.lParam);
    }
  }

  // The text of a stored frame, read from the store into an editor's
  // blocks.
  std::u16string StoredText(int16_t onPage, int frame) {
    CTextFrameEditor reader(doc);
    reader.SetPageSlot(onPage);
    if (!reader.ReadFrameRecord(frame) || reader.LoadFrameText() != 0) return u"(unreadable)";
    std::u16string units(static_cast<size_t>(std::max(reader.CharCount() - 1, 0)), u'\0');
    reader.ReadChars(1, static_cast<int>(units.size()), units.data());
    return units;
  }
};

}  // namespace

TEST_F(TextFrameTextBlockTest, AnEditedFrameOf20000UnitsIsWrittenBackReadAgainUndoneAndRedone) {
  const int frame = AddFrame(page, u"abc");
  const auto before = PageRecords(page);
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 4);
  const std::u16string typed = LongText(kFrameUnits - 3);
  Commit(mode, typed);
  ASSERT_EQ(mode->CharCount() - 1, static_cast<int>(kFrameUnits));
  ASSERT_EQ(doc->SetInputMode(1), 1);

  // The texts are compared whole, not printed.
  EXPECT_TRUE(StoredText(page, frame) == u"abc" + typed);
  EXPECT_EQ(doc->GetFigureCount(page), frame + 1);
  Manager()->Undo(0);
  EXPECT_TRUE(PageRecords(page) == before);
  EXPECT_EQ(StoredText(page, frame), u"abc");
  Manager()->Redo();
  EXPECT_TRUE(StoredText(page, frame) == u"abc" + typed);
}

TEST_F(TextFrameTextBlockTest, AFrameLongerThanARecordIsSavedAndLoadedWhole) {
  const testsupport::InstalledMacroEngines engines;
  CDocumentFileCommands::Install();
  const int before = AddFrame(page, u"before");
  const int frame = AddFrame(page, u"abc");
  CTextEditMode* mode = StartMode(frame);
  mode->SetCaret(1, 4);
  const std::u16string typed = LongText(kFrameUnits - 3);
  Commit(mode, typed);
  ASSERT_EQ(doc->SetInputMode(1), 1);
  const int after = AddFrame(page, u"after");
  ASSERT_TRUE(StoredText(page, frame) == u"abc" + typed);

  ASSERT_TRUE(testsupport::MakeTempRoot());
  const std::string path = testsupport::TempRoot() + "/long-frame.bdd";
  std::filesystem::remove(path);
  const std::u16string name = win::WindowsPathFromLinux(path);
  SprValue result{};
  ASSERT_EQ(membercalls::Call(doc, u"xbwSaveAs", kSprInvokeMethod, {membercalls::T(name.c_str())},
                              &result),
            0);
  ASSERT_EQ(
      membercalls::Call(doc, u"xbwLoad", kSprInvokeMethod, {membercalls::T(name.c_str())}, &result),
      0);
  std::filesystem::remove(path);
  // The frames keep their order and each its own text.
  ASSERT_EQ(doc->GetFigureCount(page), after + 1);
  EXPECT_EQ(StoredText(page, before), u"before");
  EXPECT_TRUE(StoredText(page, frame) == u"abc" + typed);
  EXPECT_EQ(StoredText(page, after), u"after");
}

TEST_F(TextFrameTextBlockTest, ACopyKeepsItsTextWhenTheOriginalGoes) {
  const std::u16string text = LongText(kFrameUnits);
  const int frame = AddFrame(page, text);
  const auto other = static_cast<int16_t>(page + 1);
  ASSERT_GE(doc->GetFigureCount(other), 0);
  const int copyAt = doc->GetFigureCount(other);
  SelectCurrent({frame});
  CCopyToPagesCommand command(doc, other, other, 1);
  ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
  ASSERT_EQ(doc->GetFigureCount(other), copyAt + 1);
  // A second frame behind the original, whose text moves up when the
  // original's goes.
  const int behind = AddFrame(page, u"behind");
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  ASSERT_EQ(doc->DeleteFigure(page, frame), 1);
  EXPECT_TRUE(StoredText(other, copyAt) == text);
  EXPECT_EQ(StoredText(page, behind - 1), u"behind");
}

// The document written to the clipboard in the native form, its frame cut
// and another frame of the same length written in its place before the
// paste: the pasted frame holds the text it was copied with, not the text
// its copy's old place now holds.
TEST_F(TextFrameTextBlockTest, APastedFrameBringsTheTextItWasCopiedWith) {
  const std::u16string text = LongText(kFrameUnits);
  std::u16string other = text;
  for (char16_t& c : other) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  const int frame = AddFrame(page, text);
  HGLOBAL block = nullptr;
  ASSERT_EQ(FigureRecordTool(doc->GetStore())
                .WriteFiguresToGlobal(ToStorePageSet(doc->GetPageSet()), &block),
            1);
  ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(TheDravApp().GetClipboardFormat(DravClipboardFormat::NativeDocument), block);
  CloseClipboard();
  ASSERT_EQ(doc->DeleteFigure(page, frame), 1);
  ASSERT_EQ(AddFrame(page, other), frame);
  shared::OwnedScriptValue ignored;
  ASSERT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(2023)}, &ignored), 0);
  ASSERT_EQ(doc->GetFigureCount(page), frame + 2);
  EXPECT_TRUE(StoredText(page, frame + 1) == text);
  EXPECT_TRUE(StoredText(page, frame) == other);
}

// Frames too long for a record grouped by the macro command (6071): the
// composite's members keep their texts in the text block, through
// ungrouping (6072), undo and redo of both, and a save and load; a frame
// behind them keeps its text while their areas come and go.
TEST_F(TextFrameTextBlockTest, FramesLongerThanARecordAreGroupedAndUngroupedWithTheirTexts) {
  constexpr int16_t kGroup = 6071;
  constexpr int16_t kUngroup = 6072;
  const testsupport::InstalledMacroEngines engines;
  CDocumentFileCommands::Install();
  const std::u16string first = LongText(kFrameUnits);
  std::u16string second = first;
  for (char16_t& c : second) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  const int a = AddFrame(page, first);
  const int b = AddFrame(page, second);
  const int behind = AddFrame(page, u"behind");
  ASSERT_TRUE(StoredText(page, a) == first);
  auto ec = [&](int16_t number) {
    shared::OwnedScriptValue ignored;
    return membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored);
  };
  // The texts of the two frames standing at at and at + 1, compared whole.
  auto framesHold = [&](int at) {
    return StoredText(page, at) == first && StoredText(page, at + 1) == second;
  };

  SelectCurrent({a, b});
  ASSERT_EQ(ec(kGroup), 0);
  const int group = b + 1 - 2;
  ASSERT_EQ(doc->GetFigureCount(page), behind);
  int kind = 0;
  int size = 0;
  const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
  ASSERT_EQ(FdmGetFigureInfo(doc->GetStore(), &set, page, group, &kind, &size), 1);
  EXPECT_EQ(kind, 11);
  EXPECT_EQ(StoredText(page, behind - 1), u"behind");

  SelectCurrent({group});
  ASSERT_EQ(ec(kUngroup), 0);
  ASSERT_EQ(doc->GetFigureCount(page), behind + 1);
  EXPECT_TRUE(framesHold(group));
  EXPECT_EQ(StoredText(page, behind), u"behind");

  Manager()->Undo(0);  // the ungrouping
  ASSERT_EQ(doc->GetFigureCount(page), behind);
  Manager()->Undo(0);  // the grouping
  ASSERT_EQ(doc->GetFigureCount(page), behind + 1);
  EXPECT_TRUE(framesHold(a));
  Manager()->Redo();  // grouped again
  ASSERT_EQ(doc->GetFigureCount(page), behind);
  EXPECT_EQ(StoredText(page, behind - 1), u"behind");

  ASSERT_TRUE(testsupport::MakeTempRoot());
  const std::string path = testsupport::TempRoot() + "/grouped-long-frames.bdd";
  std::filesystem::remove(path);
  const std::u16string name = win::WindowsPathFromLinux(path);
  SprValue result{};
  ASSERT_EQ(membercalls::Call(doc, u"xbwSaveAs", kSprInvokeMethod, {membercalls::T(name.c_str())},
                              &result),
            0);
  ASSERT_EQ(
      membercalls::Call(doc, u"xbwLoad", kSprInvokeMethod, {membercalls::T(name.c_str())}, &result),
      0);
  std::filesystem::remove(path);
  ASSERT_EQ(doc->GetFigureCount(page), behind);
  SelectCurrent({group});
  ASSERT_EQ(ec(kUngroup), 0);
  EXPECT_TRUE(framesHold(group));
  EXPECT_EQ(StoredText(page, behind), u"behind");
}

// Undoing a move to the front takes the frame out of its new place and
// puts it back in its old one: its text goes along.
TEST_F(TextFrameTextBlockTest, UndoingAMoveToTheFrontKeepsTheFramesText) {
  const std::u16string text = LongText(kFrameUnits);
  const int frame = AddFrame(page, text);
  const int behind = AddFrame(page, u"behind");
  SelectCurrent({frame});
  COrderCommand command(doc, COrderCommand::kToFront);
  ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
  EXPECT_EQ(StoredText(page, behind - 1), u"behind");
  EXPECT_TRUE(StoredText(page, behind) == text);
  Manager()->Undo(0);
  ASSERT_EQ(doc->GetFigureCount(page), behind + 1);
  EXPECT_TRUE(StoredText(page, frame) == text);
  EXPECT_EQ(StoredText(page, behind), u"behind");
}
