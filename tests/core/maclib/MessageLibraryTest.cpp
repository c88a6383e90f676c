#include <gtest/gtest.h>

#include <string>

#include "FakeScriptObject.h"
#include "MessageLibrary.h"
#include "SystemServices.h"
#include "win/MessageBox.h"

namespace {

using coretest::MemberOf;
using coretest::TextOf;

struct ShownBox {
  std::u16string text;
  std::u16string caption;
  UINT style = 0;
};

class MessageLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    const core::MessageRecord records[] = {
        {0x02030101, 3, u"Warning", u"%PLACE01% を保存しますか %OTHER%", 0x101, 4, u"core.hlp", 77},
        {0x02030102, 5, u"Error", u"failed", 0x102, 5, u"", 0},
    };
    core::InstallMessageRecords(records);
    BwSetMessageBoxResponder(
        [this](HWND, std::u16string_view text, std::u16string_view caption, UINT style) {
          boxes.push_back({std::u16string(text), std::u16string(caption), style});
          return IDNO;
        });
  }
  void TearDown() override {
    BwSetMessageBoxResponder(nullptr);
    core::RemoveMessageRecords();
  }

  // An information record with "PLACE01" = text.
  static void Info(shared::ScriptValue& record, const char16_t* text) {
    record.InitRecord();
    shared::OwnedScriptValue key;
    key.InitFromScriptString(shared::CScriptString(u"PLACE01"));
    shared::ScriptValue value = coretest::TextValue(text);
    shared::AssignRuntimeSlot(record, key, value);
  }

  std::vector<ShownBox> boxes;
};

TEST_F(MessageLibrary, CategoriesOfInstalledCodesElseMinusOne) {
  EXPECT_EQ(core::GetMessageCategory(0x02030101), 3);
  EXPECT_EQ(core::GetMessageCategory(0x02030102), core::kErrorFormCategory);
  EXPECT_EQ(core::GetMessageCategory(0x02030103), core::kNoMessageRecord);
}

TEST_F(MessageLibrary, TheErrorRecordHoldsTheMessageWithItsPlaceholdersFilled) {
  shared::OwnedScriptValue info;
  Info(info, u"図面1");
  shared::OwnedScriptValue record;
  core::BuildErrorRecord(&record, 0x02030101, &info);
  ASSERT_EQ(record.tag, kSprOwnedRecordTag);
  EXPECT_EQ(TextOf(*MemberOf(record, u"Category")), u"Warning");
  EXPECT_EQ(TextOf(*MemberOf(record, u"Message")), u"図面1 を保存しますか %OTHER%");
  EXPECT_EQ(MemberOf(record, u"Code")->payload.i32, 0x101);
  EXPECT_EQ(MemberOf(record, u"BwCode")->payload.i32, 4);
  EXPECT_EQ(TextOf(*MemberOf(record, u"HelpFile")), u"core.hlp");
  EXPECT_EQ(MemberOf(record, u"TopicID")->payload.i32, 77);
  // Without an information record the placeholders stay; without a
  // message record the result is empty.
  core::BuildErrorRecord(&record, 0x02030101, nullptr);
  EXPECT_EQ(TextOf(*MemberOf(record, u"Message")), u"%PLACE01% を保存しますか %OTHER%");
  core::BuildErrorRecord(&record, 0x02030999, &info);
  EXPECT_EQ(record.tag, kSprEmptyTag);
}

TEST_F(MessageLibrary, MessageBoxesShowTheTextWithTheFlagsAsStyle) {
  shared::OwnedScriptValue info;
  Info(info, u"A");
  EXPECT_EQ(core::ShowMessageBox(0x02030101, &info, MB_YESNO, 1, 0, 0), IDNO);
  core::PresentErrorMessage(0x02030102, nullptr, 0x02020BC2);
  EXPECT_EQ(core::ShowMessageBox(0x02030999, nullptr, MB_OK, 1, 0, 0), IDNO);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, u"A を保存しますか %OTHER%");
  EXPECT_EQ(boxes[0].caption, u"Warning");
  EXPECT_EQ(boxes[0].style, MB_YESNO);
  EXPECT_EQ(boxes[1].text, u"failed");
  EXPECT_EQ(boxes[1].style, MB_OK | MB_ICONSTOP);
  // A code without record shows its number.
  EXPECT_EQ(boxes[2].text, u"0x02030999");
}

TEST_F(MessageLibrary, WithTheAutomaticAnswerOnlyOkCancelAndAbortRetryIgnoreBoxesAreShown) {
  struct Case {
    UINT style;
    bool shown;
    int answer;
  };
  const Case cases[] = {{MB_OK, false, IDOK},
                        {MB_YESNO, false, IDYES},
                        {MB_YESNOCANCEL | MB_DEFBUTTON2, false, IDNO},
                        {MB_OKCANCEL, true, IDNO},
                        {MB_ABORTRETRYIGNORE, true, IDNO}};
  core::SetMessageBoxAutoAnswer(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    boxes.clear();
    EXPECT_EQ(core::ShowMessageBox(0x02030102, nullptr, c.style, 1, 0, 0), c.answer);
    EXPECT_EQ(boxes.size(), c.shown ? 1u : 0u);
  }
  core::SetMessageBoxAutoAnswer(0);
  boxes.clear();
  EXPECT_EQ(core::ShowMessageBox(0x02030102, nullptr, MB_YESNO, 1, 0, 0), IDNO);
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
