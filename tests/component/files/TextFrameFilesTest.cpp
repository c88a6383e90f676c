// Text files of a text frame: SaveText while the frame is being edited
// writes the frame's current text as multibyte text, UTF-16 text or RTF.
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

TEST_F(TextFrameFilesTest, WithoutAFrameBeingEditedNothingIsWritten) {
  EXPECT_EQ(SaveText("empty.txt", u"Text"), "");
  EXPECT_TRUE(fs::exists(folder_ + "/empty.txt"));
}

}  // namespace text_frame_files_test
