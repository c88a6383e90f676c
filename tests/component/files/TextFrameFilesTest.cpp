// Text files of text frames: SaveText writes the text of the frame being
// edited, or of the selected frames, as multibyte text, UTF-16 text or RTF;
// InsertDocumentText reads a text or RTF file into a frame.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DocumentMemberCalls.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "edit/UndoManager.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"
#include "text/TextStorageTypes.h"
#include "win/Paths.h"

namespace text_frame_files_test {

namespace fs = std::filesystem;
using membercalls::T;
using membercalls::Value;

constexpr int kTextEditingMode = 50;

class TextFrameFilesTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc()->SetActiveView(view);
    folder_ = testsupport::TempRoot() + "/text-frame-files";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    doc()->SetInputMode(1);
    fs::remove_all(folder_);
    ActiveViewTest::TearDown();
  }
  CDravDoc* doc() const { return doc_->get(); }

  // A frame of the text on the first page, written by an editor.
  void AddFrame(const std::u16string& text) {
    CTextFrameEditor maker(doc());
    uint8_t* r = maker.WorkRecord();
    r[0] = 1;
    shared::PutU16LE(r + 2, 0x6016);
    const int32_t rect[4] = {-16000, -16000, -16000 + 8000, -16000 + 6000};
    for (int i = 0; i < 4; ++i) shared::PutI32LE(r + 8 + 4 * i, rect[i]);
    shared::PutU16LE(r + 36, 1);
    const auto size = static_cast<uint16_t>(TenthPointToInternal(120));
    shared::PutU16LE(r + 52, size);
    shared::PutU16LE(r + 54, 1);
    std::array<uint8_t, textstore::kAttributeBytes> a{};
    shared::PutU16LE(a.data() + textstore::kAttrSizeAt, size);
    uint8_t font[4] = {};
    maker.SetCurrentAttributes(a.data(), font);
    maker.ResetText();
    std::vector<uint8_t> attrs;
    for (size_t i = 0; i < text.size(); ++i) attrs.insert(attrs.end(), a.begin(), a.end());
    const std::vector<uint8_t> fonts(text.size() * 4, 0);
    ASSERT_EQ(maker.InsertRange(1, static_cast<int>(text.size()), text.data(), attrs.data(),
                                fonts.data()),
              static_cast<int>(text.size()));
    maker.SetPageSlot(9);
    ASSERT_EQ(maker.StoreFrameText(doc()->GetFigureCount(9)), 0);
  }

  std::string SaveText(const std::string& name, const char16_t* type) {
    const std::string path = folder_ + "/" + name;
    const std::u16string windows = win::WindowsPathFromLinux(path);
    shared::OwnedScriptValue result;
    EXPECT_EQ(membercalls::Call(doc(), u"SaveText", kSprInvokeMethod,
                                {T(windows.c_str()), Value{}, Value{}, T(type)}, &result),
              0);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // A file of the bytes in the test's folder; its Windows path.
  std::u16string FileOf(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return win::WindowsPathFromLinux(path);
  }
  int32_t InsertText(const std::u16string& path) {
    shared::OwnedScriptValue result;
    return membercalls::Call(doc(), u"InsertDocumentText", kSprInvokeMethod, {T(path.c_str())},
                             &result);
  }
  CTextFrameEditor* OpenFrame(int index = 0) {
    doc()->GetSelectionManager()->ToggleFigureAndCommit(1, kFirstPage, index, 0);
    EXPECT_EQ(doc()->SetInputMode(kTextEditingMode), 1);
    auto* editor = dynamic_cast<CTextFrameEditor*>(doc()->GetCurrentMode());
    return editor && editor->IsOpen() ? editor : nullptr;
  }
  // The UTF-16 file SaveText writes of the units.
  static std::string UnicodeFileOf(const std::u16string& units) {
    std::string bytes = "\xFF\xFE";
    for (char16_t u : units + u'\0') {
      bytes += static_cast<char>(u & 0xFF);
      bytes += static_cast<char>(u >> 8);
    }
    return bytes;
  }

  static constexpr int16_t kFirstPage = 9;
  std::string folder_;
};

TEST_F(TextFrameFilesTest, TheEditedFramesCurrentTextIsWritten) {
  AddFrame(u"ab");
  ASSERT_GT(doc()->GetSelectionManager()->SelectAll(), 0);
  ASSERT_EQ(doc()->SetInputMode(kTextEditingMode), 1);
  auto* editor = dynamic_cast<CTextFrameEditor*>(doc()->GetCurrentMode());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->IsOpen());
  // Typed into the open frame, not yet written back to the page.
  std::array<uint8_t, textstore::kAttributeBytes> a{};
  editor->ReadRange(1, 1, nullptr, a.data(), nullptr);
  const uint8_t font[4] = {};
  ASSERT_EQ(editor->InsertRange(3, 1, u"c", a.data(), font), 1);

  EXPECT_EQ(SaveText("frame.txt", u"UnicodeText"), std::string("\xFF\xFE"
                                                               "a\0b\0c\0\0\0",
                                                               10));
  // A file's UTF-16 text starts with its byte-order mark and ends in a unit
  // 0; its multibyte text ends in one space.
  EXPECT_EQ(SaveText("frame.txt", u"Text"), "abc ");
  const std::string rtf = SaveText("frame.rtf", u"RTFV1.0");
  EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");
  EXPECT_NE(rtf.find("abc"), std::string::npos);
  EXPECT_EQ(doc()->GetInputModeType(), kTextEditingMode) << "the frame stays open";
}

TEST_F(TextFrameFilesTest, WithoutAFrameNothingIsWritten) {
  EXPECT_EQ(SaveText("empty.txt", u"Text"), "");
  EXPECT_TRUE(fs::exists(folder_ + "/empty.txt"));
}

TEST_F(TextFrameFilesTest, TheOneSelectedFramesTextIsWrittenWithoutOpeningIt) {
  AddFrame(u"ab");
  AddFrame(u"xy");
  doc()->GetSelectionManager()->ToggleFigureAndCommit(1, kFirstPage, 1, 0);
  EXPECT_EQ(SaveText("one.txt", u"UnicodeText"), UnicodeFileOf(u"xy"));
  EXPECT_EQ(SaveText("one.txt", u"Text"), "xy ");
  const std::string rtf = SaveText("one.rtf", u"RTFV1.0");
  EXPECT_EQ(rtf.substr(0, 5), "{\\rtf");
  EXPECT_NE(rtf.find("xy"), std::string::npos);
  EXPECT_EQ(rtf.find("ab"), std::string::npos);
  EXPECT_NE(doc()->GetInputModeType(), kTextEditingMode);
}

// Several selected frames: the plain texts follow one another, each frame's
// text on a line of its own; RTF holds one frame, so nothing is written.
TEST_F(TextFrameFilesTest, TheTextsOfSeveralSelectedFramesAreJoinedInTheirOrder) {
  AddFrame(u"ab");
  AddFrame(u"c\u65E5");
  AddFrame(u"ef");
  ASSERT_EQ(doc()->GetSelectionManager()->SelectAll(), 3);
  EXPECT_EQ(SaveText("three.txt", u"UnicodeText"), UnicodeFileOf(u"ab\r\nc\u65E5\r\nef"));
  EXPECT_EQ(SaveText("three.txt", u"Text"), "ab\r\nc\x93\xFA\r\nef ");
  EXPECT_EQ(SaveText("three.rtf", u"RTFV1.0"), "");
}

// The file's text goes in at the caret of the frame being edited, whatever
// its form: multibyte (code page 932), UTF-16 after either byte-order mark,
// or RTF. (A line end read as a paragraph end is saved as 13 10 again.)
TEST_F(TextFrameFilesTest, AFilesTextGoesInAtTheCaretOfTheFrameBeingEdited) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"multibyte", "x\x93\xFA\r\ny", u"x\u65E5\r\ny"},
      {"UTF-16 little-endian", std::string("\xFF\xFEx\0\xE5\x65", 6), u"x\u65E5"},
      {"UTF-16 big-endian", std::string("\xFE\xFF\0x\x65\xE5", 6), u"x\u65E5"},
      {"RTF", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 x\\'93\\'fay}", u"x\u65E5y"},
  };
  int frame = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddFrame(u"ab");
    CTextFrameEditor* editor = OpenFrame(frame++);
    ASSERT_NE(editor, nullptr);
    editor->SetCaret(1, 2);
    EXPECT_EQ(InsertText(FileOf("in.txt", c.bytes)), 0);
    EXPECT_EQ(SaveText("out.txt", u"UnicodeText"), UnicodeFileOf(u"a" + c.text + u"b"));
    EXPECT_EQ(doc()->GetInputModeType(), kTextEditingMode) << "the frame stays open";
    doc()->SetInputMode(1);
  }
}

TEST_F(TextFrameFilesTest, WithoutAFrameBeingEditedTheTextGoesIntoTheSelectedFrameOrANewOne) {
  AddFrame(u"ab");
  AddFrame(u"cd");
  doc()->GetSelectionManager()->ToggleFigureAndCommit(1, kFirstPage, 1, 0);
  EXPECT_EQ(InsertText(FileOf("in.txt", "xy")), 0);
  EXPECT_EQ(doc()->GetFigureCount(kFirstPage), 2);
  EXPECT_NE(doc()->GetInputModeType(), kTextEditingMode);
  doc()->GetSelectionManager()->ToggleFigureAndCommit(1, kFirstPage, 1, 0);
  EXPECT_EQ(SaveText("selected.txt", u"Text"), "xycd ");
  EXPECT_TRUE(doc()->IsModified());

  doc()->GetSelectionManager()->ClearSlot(CSelectionManager::kCurrentSlot);
  EXPECT_EQ(InsertText(FileOf("in.txt", "new")), 0);
  ASSERT_EQ(doc()->GetFigureCount(kFirstPage), 3);
  doc()->GetSelectionManager()->ToggleFigureAndCommit(1, kFirstPage, 2, 0);
  EXPECT_EQ(SaveText("new.txt", u"Text"), "new ");
  // One undo takes the new frame back whole.
  doc()->GetUndoManager()->Undo(0);
  EXPECT_EQ(doc()->GetFigureCount(kFirstPage), 2);
}

// An HTML file is text only when it is named as text.
TEST_F(TextFrameFilesTest, AnHtmlFileIsReadAsTextOnlyUnderATextName) {
  struct Case {
    const char* name;
    int32_t code;
    int frames;
  };
  const Case cases[] = {
      {"page.htm", 0x2020CD9, 1},
      {"page.html", 0x2020CD9, 1},
      {"page.TXT", 0, 2},
  };
  AddFrame(u"ab");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InsertText(FileOf(c.name, "\r\n <!DOCTYPE HTML><p>hi")), c.code);
    EXPECT_EQ(doc()->GetFigureCount(kFirstPage), c.frames);
  }
  doc()->GetSelectionManager()->ToggleFigureAndCommit(1, kFirstPage, 1, 0);
  EXPECT_EQ(SaveText("saved.txt", u"Text"), "\r\n <!DOCTYPE HTML><p>hi ");
}

// A file whose text cannot be read changes nothing: no frame is left for
// it, and an open frame keeps its text.
TEST_F(TextFrameFilesTest, AFileThatCannotBeReadLeavesTheFramesAsTheyWere) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t code;
  };
  const Case cases[] = {
      {"RTF with a stray closing brace", "{\\rtf1 a}}", 0x2020CD1},
      {"RTF cut inside its group", "{\\rtf1{\\fonttbl{\\f0 A;}} a", 0x2020CD1},
      {"an empty file", "", 0x2020CD1},
  };
  AddFrame(u"ab");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(InsertText(FileOf("bad.rtf", c.bytes)), c.code);
    EXPECT_EQ(doc()->GetFigureCount(kFirstPage), 1) << "no new frame stays";
    CTextFrameEditor* editor = OpenFrame();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(InsertText(FileOf("bad.rtf", c.bytes)), c.code);
    EXPECT_EQ(SaveText("kept.txt", u"Text"), "ab ");
    doc()->SetInputMode(1);
    doc()->GetSelectionManager()->ClearSlot(CSelectionManager::kCurrentSlot);
  }
}

}  // namespace text_frame_files_test
