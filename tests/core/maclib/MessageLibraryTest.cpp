/*
 * Turns message codes into categories, error records and message boxes, first from records
 * installed by the test and then from a message module written to a folder. Responders stand in
 * for the user: one catches system message boxes and keeps what they showed, the other presses a
 * button in the message service's own dialog. An installed record wins over a module's message of
 * the same code. Records, responders and the automatic answer outlive a single call, so each has
 * to be undone before the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../core/commondialogs/MessageBoxes.h"
#include "../../../core/commondialogs/MessageDialogs.h"
#include "../commondialogs/MessageTestSupport.h"
#include "FakeScriptObject.h"
#include "MessageLibrary.h"
#include "ProcessStateGuard.h"
#include "SystemServices.h"
#include "win/MessageBox.h"
#include "win/Text.h"
#include "zidu/Dialog.h"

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
    // Every system box is answered with IDNO, which differs from the IDOK and IDYES that the
    // automatic answer gives, so a test can tell the two sources apart.
    BwSetMessageBoxResponder(
        [this](HWND, std::u16string_view text, std::u16string_view caption, UINT style) {
          boxes.push_back({std::u16string(text), std::u16string(caption), style});
          return IDNO;
        });
  }
  void TearDown() override {
    // The responder captures the fixture, so it must be gone before the fixture is destroyed.
    BwSetMessageBoxResponder(nullptr);
    core::RemoveMessageRecords();
  }

  // An information record with "PLACE01" = text.
  static void Info(shared::ScriptValue& record, const char16_t* text) {
    // The value must be a record before a slot can be assigned by key. The caller owns it, and
    // passes an OwnedScriptValue so that it is freed at the end of the test.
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
  // Only names that the information record holds are replaced, so %OTHER% stays in the text as it
  // stands.
  EXPECT_EQ(TextOf(*MemberOf(record, u"Message")), u"図面1 を保存しますか %OTHER%");
  // Code is the record's own fifth field, 0x101, not the message code 0x02030101 it was looked up
  // by.
  EXPECT_EQ(MemberOf(record, u"Code")->payload.i32, 0x101);
  EXPECT_EQ(MemberOf(record, u"BwCode")->payload.i32, 4);
  EXPECT_EQ(TextOf(*MemberOf(record, u"HelpFile")), u"core.hlp");
  EXPECT_EQ(MemberOf(record, u"TopicID")->payload.i32, 77);
  // Without an information record the placeholders stay; without a
  // message record the result is empty.
  core::BuildErrorRecord(&record, 0x02030101, nullptr);
  EXPECT_EQ(TextOf(*MemberOf(record, u"Message")), u"%PLACE01% を保存しますか %OTHER%");
  // The record still holds the result of the call before; an unknown code must empty it rather
  // than leave the old message in place.
  core::BuildErrorRecord(&record, 0x02030999, &info);
  EXPECT_EQ(record.tag, kSprEmptyTag);
}

TEST_F(MessageLibrary, MessageBoxesShowTheTextWithTheFlagsAsStyle) {
  shared::OwnedScriptValue info;
  Info(info, u"A");
  EXPECT_EQ(core::ShowMessageBox(0x02030101, &info, MB_YESNO, 1, 0, 0), IDNO);
  core::PresentErrorMessage(0x02030102, nullptr, 0x02020BC2);
  // Even a code without a record brings up a box, so three boxes are counted below.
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
  // Boxes not shown answer their default button: the first, or the second with MB_DEFBUTTON2,
  // which makes Yes/No/Cancel answer IDNO. The two shown ones answer IDNO because the responder
  // does, although neither has such a button.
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
  // The setting is not part of the fixture's clean-up, so it is switched off here; the box that
  // follows proves that boxes are shown again.
  core::SetMessageBoxAutoAnswer(0);
  boxes.clear();
  EXPECT_EQ(core::ShowMessageBox(0x02030102, nullptr, MB_YESNO, 1, 0, 0), IDNO);
  EXPECT_EQ(boxes.size(), 1u);
}

// A code without an installed record comes from the message modules of
// the message-box service: the module's kind is its category, its text
// fills the error record, and its box is the service's, answering the
// result codes of the module's buttons in the set the flags choose.
class ModuleMessages : public MessageLibrary {
 protected:
  static constexpr uint32_t kRestoreQuestion = 0x02030777;

  void SetUp() override {
    MessageLibrary::SetUp();
    // The dialog responder captures this fixture and the base TearDown does not clear it, so its
    // removal is handed to the guard.
    guard_.Reset(core::messages::FreeMessageModules).AtEnd([] { BwSetDialogResponder({}); });
    testsupport::TestModule module;
    module.header[8] = 1;
    // The upper half of a message code names the module's group and the lower half the message:
    // 0x02030777 is group 0x0203, number 0x0777.
    module.header[9] = 0x0203;
    module.group = 0x0203;
    testsupport::TestMessage question;
    question.number = 0x0777;
    question.kind = 3;
    question.text = u"「」を復元しますか？";
    // The 2 counts bytes of the ANSI text, where 「 takes two. The value therefore lands between
    // the brackets, as 「図面1」; counted in UTF-16 units, 2 would lie behind the closing bracket.
    question.placeholders = {{u"PLACE01", 2}};
    question.helpContext = 4100;
    question.helpFile = u"drav.hlp";
    module.messages.push_back(question);
    ASSERT_EQ(core::messages::RegisterMessageModule(
                  folder_.Write("core.ira", module.Resources()).c_str()),
              0);
    // The user presses the button press_ of each box shown (1-based).
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      // Dialogs of another class are cancelled, so an unexpected one cannot block the test.
      auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog);
      if (!box) return IDCANCEL;
      for (int i = 0; i < box->Info().lineCount; ++i)
        shown.push_back(win::AnsiToWideLenient(box->Info().lines[i]));
      // Button controls are numbered in sequence, so press_ 2 sends kFirstButtonControl + 1. The
      // IDOK returned below is not the answer of ShowMessageBox: the tests expect the result code
      // of the pressed button, such as 5 or 6.
      SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND,
                   static_cast<WPARAM>(core::messages::kFirstButtonControl + press_ - 1), 0);
      return IDOK;
    });
  }

  testsupport::ProcessStateGuard guard_;
  testsupport::ModuleFolder folder_;
  std::vector<std::u16string> shown;
  int press_ = 1;
};

TEST_F(ModuleMessages, TheCategoryIsTheModulesKind) {
  EXPECT_EQ(core::GetMessageCategory(kRestoreQuestion), 3);
  // The group is registered but has no message 0x0778, so a known module alone does not give a
  // category.
  EXPECT_EQ(core::GetMessageCategory(0x02030778), core::kNoMessageRecord);
}

TEST_F(ModuleMessages, TheErrorRecordHoldsTheModulesTextWithItsPlaceholderFilled) {
  shared::OwnedScriptValue info;
  Info(info, u"図面1");
  shared::OwnedScriptValue record;
  core::BuildErrorRecord(&record, kRestoreQuestion, &info);
  ASSERT_EQ(record.tag, kSprOwnedRecordTag);
  // The module stores only the kind 3, and the name is made from it; an installed record brings
  // its category name as text.
  EXPECT_EQ(TextOf(*MemberOf(record, u"Category")), u"Question");
  EXPECT_EQ(TextOf(*MemberOf(record, u"Message")), u"「図面1」を復元しますか？");
  // Code holds the number within the module, the lower half of 0x02030777.
  EXPECT_EQ(MemberOf(record, u"Code")->payload.i32, 0x0777);
  EXPECT_EQ(TextOf(*MemberOf(record, u"HelpFile")), u"drav.hlp");
  EXPECT_EQ(MemberOf(record, u"TopicID")->payload.i32, 4100);
}

TEST_F(ModuleMessages, TheBoxAnswersTheResultOfThePressedButtonOfTheChosenSet) {
  shared::OwnedScriptValue info;
  Info(info, u"図面1");
  // Set 2 of the module's table: はい (5) and いいえ (6); set 1: OK (1).
  const struct {
    UINT set;
    int press;
    int answer;
  } cases[] = {{2, 1, 5}, {2, 2, 6}, {1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press);
    shown.clear();
    press_ = c.press;
    EXPECT_EQ(core::ShowMessageBox(kRestoreQuestion, &info, c.set, 1, 0, 0), c.answer);
    EXPECT_EQ(shown, std::vector<std::u16string>{u"「図面1」を復元しますか？"});
  }
  EXPECT_TRUE(boxes.empty()) << "no system message box";
  // An installed record of the code comes first.
  const core::MessageRecord installed[] = {
      {kRestoreQuestion, 1, u"Question", u"installed", 0x777, 1, u"", 0}};
  // From here on the code has both a record and a module message. The record's text goes through
  // the system box, so the IDNO comes from the other responder and the module's dialog stays
  // unseen.
  core::InstallMessageRecords(installed);
  shown.clear();
  EXPECT_EQ(core::ShowMessageBox(kRestoreQuestion, nullptr, MB_YESNO, 1, 0, 0), IDNO);
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"installed");
}

}  // namespace
