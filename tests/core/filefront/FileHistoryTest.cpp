// The file history's functions (opening an entry, pruning a path), the
// macros' save-type test, the default folder of the file dialogs and the
// component's password request.
#include <gtest/gtest.h>

#include "../../../core/app/ApplicationSettings.h"
#include "../../../core/app/FrameServices.h"
#include "../../../core/app/MacroDialogs.h"
#include "../../../core/filefront/DocumentPassword.h"
#include "../../../core/filefront/FileHistory.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "OpenPathTestSupport.h"

namespace {

using openpathtest::HistoryPaths;
using openpathtest::OpenPathTest;
using openpathtest::Shown;
using shared::ScriptArg;

// Runs the history and dialog functions directly or by macro name through Run, then reads back
// what they left behind. The inherited fixture supplies the recorded loads, message boxes and
// history paths that the tests compare. Add seeds the history and Entry builds the record a macro
// would pass in. State set early in a test, such as the seeded history or the folder options,
// decides what its later calls must answer, so the order of steps matters.
class FileHistory : public OpenPathTest {
 protected:
  // Each path goes in with the same trailing values false, false and 4, so entries made here
  // differ only in path and position.
  void Add(const std::u16string& path) {
    core::AddRecentFile(nullptr, shared::CScriptString(path.c_str()), false, false, 4);
  }
};

// A history entry {1 path, 2 Form, 3 Forced, 4 mode}.
shared::OwnedScriptValue* Entry(const std::u16string& path, bool form, bool forced, int32_t mode) {
  // The caller owns the returned record; the tests hold it in a unique_ptr because the script
  // argument is built from the bare pointer.
  auto* entry = new shared::OwnedScriptValue;
  entry->InitRecord();
  shared::OwnedScriptValue a, b, c, d;
  a.InitFromScriptString(shared::CScriptString(path.c_str()));
  b.SetBoolean(form);
  c.SetBoolean(forced);
  d.SetLong(mode);
  shared::AssignRuntimeSlot(*entry, 1, a);
  shared::AssignRuntimeSlot(*entry, 2, b);
  shared::AssignRuntimeSlot(*entry, 3, c);
  shared::AssignRuntimeSlot(*entry, 4, d);
  return entry;
}

// The expected list pins two rules: paths are compared with case, so c:\A.bdd survives the removal
// of C:\a.bdd, and the newest entry comes first, so the fourth path added stands before the
// second.
TEST_F(FileHistory, RemovingAPathDropsEveryEntryOfItAndOnlyThose) {
  Add(u"C:\\a.bdd");
  Add(u"C:\\b.bdd");
  Add(u"C:\\a.bdd");
  Add(u"c:\\A.bdd");
  Add(u"C:\\a.bdd");
  core::RemoveFromFileHistory(u"C:\\a.bdd");
  EXPECT_EQ(HistoryPaths(), (std::vector<std::u16string>{u"c:\\A.bdd", u"C:\\b.bdd"}));
}

TEST_F(FileHistory, AnEntryOpensWithItsOwnFormForcedAndMode) {
  const std::u16string path = File("plan.bdt");
  // Form true, Forced false and mode 3 differ from the values Add uses, so the load can only have
  // taken them from this record.
  std::unique_ptr<shared::OwnedScriptValue> entry(Entry(path, true, false, 3));
  shared::OwnedScriptValue result;
  // Run's own return tells whether the macro call went through; the function's answer arrives
  // separately in result, so both are checked.
  ASSERT_EQ(Run(u"DRAV_CB_EXECUTEFILEHISTORY", {ScriptArg::InitRecord(entry.get())}, &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
  ASSERT_EQ(Loads().size(), 1u);
  EXPECT_EQ(Loads()[0][0], path);
  EXPECT_NE(Loads()[0][4], u"0");  // Form
  EXPECT_EQ(Loads()[0][5], u"0");  // Forced
  EXPECT_EQ(Loads()[0][6], u"3");
  // Nothing was added beforehand, so the path is in the history because opening it put it there.
  EXPECT_EQ(HistoryPaths(), std::vector<std::u16string>{path});
}

// The path is seeded twice around another one, so the test shows that both of its entries go and
// the neighbour stays.
TEST_F(FileHistory, AVanishedEntryIsRemovedOnTheAnswerFive) {
  const std::u16string path = Path("gone.bdd");
  Add(path);
  Add(Path("other.bdd"));
  Add(path);
  // The open is made to fail with -103, which leads to the one message expected below; 5 is the
  // reply given to it.
  recorder.AnswerLong(outside::kMacroDocumentProgId, u"OpenFile", -103);
  answer = 5;
  std::unique_ptr<shared::OwnedScriptValue> entry(Entry(path, false, false, 4));
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_CB_EXECUTEFILEHISTORY", {ScriptArg::InitRecord(entry.get())}, &result), 0);
  EXPECT_EQ(static_cast<uint32_t>(result.ToLong()), 0x02030A1Eu);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x0203121F)});
  EXPECT_EQ(HistoryPaths(), std::vector<std::u16string>{Path("other.bdd")});
}

// A plain string in place of the record is tolerated: the call still succeeds and answers 0, with
// no load and no message.
TEST_F(FileHistory, AnEntryThatIsNoRecordOpensNothing) {
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_CB_EXECUTEFILEHISTORY", {ScriptArg::InitWideString(u"C:\\plan.bdd")},
                &result),
            0);
  EXPECT_EQ(result.ToLong(), 0);
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FileHistory, TheSaveTypeTestComparesTheFourthColumnWithCase) {
  // Two rows of a style list, the style name in column 4.
  shared::OwnedScriptValue list;
  list.InitRecord();
  const char16_t* styles[] = {u"DravikV9.0Compress", u"DravikV9.0"};
  for (int32_t row = 1; row <= 2; ++row) {
    for (int32_t column = 1; column <= 4; ++column) {
      // Columns 1 to 3 hold "x" in both rows, so the case searching for "x" must answer false; a
      // search over all columns would find it.
      const ScriptArg value = ScriptArg::InitWideString(column == 4 ? styles[row - 1] : u"x");
      const ScriptArg keys[] = {ScriptArg::InitLong(row), ScriptArg::InitLong(column)};
      // The two keys form one path, row first and then column, so the value for row 2, column 4 is
      // reached as member 4 of member 2.
      const ScriptArg* path[] = {&keys[0], &keys[1]};
      shared::SetRecordMember(&list, value, 2, path);
    }
  }
  struct Case {
    const char16_t* type;
    bool found;
  };
  for (const Case& c : {Case{u"DravikV9.0", true}, Case{u"dravikv9.0", false},
                        Case{u"DravikV9.0Compress", true}, Case{u"x", false}}) {
    shared::OwnedScriptValue result;
    ASSERT_EQ(Run(u"DRAV_FILECANUSESAVETYPE",
                  {ScriptArg::InitWideString(c.type), ScriptArg::InitRecord(&list)}, &result),
              0);
    EXPECT_EQ(result.ToBoolean(), c.found)
        << std::string(c.type, c.type + std::char_traits<char16_t>::length(c.type));
  }
  shared::OwnedScriptValue result;
  // Starting from true proves that the call itself writes False when the list argument is left
  // out.
  result.SetBoolean(true);
  ASSERT_EQ(Run(u"DRAV_FILECANUSESAVETYPE", {ScriptArg::InitWideString(u"DravikV9.0")}, &result),
            0);
  EXPECT_FALSE(result.ToBoolean());
}

TEST_F(FileHistory, TheDefaultFolderIsTheFixedOneWhileTheOptionsFixIt) {
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_GETAPLDEFAULTFILEPATH", {}, &result), 0);
  EXPECT_EQ(coretest::TextOf(result), u"");

  // The options fix the folder: the setter writes the options' folder, not
  // the file dialogs' last folder.
  core::SetFileOptionSettings(1, 1, shared::CScriptString(u"C:\\old"));
  // The setter runs while the first option is 1, so the text must land in the options' folder,
  // replacing C:\old, and the first option must stay 1.
  ASSERT_EQ(Run(u"DRAV_SETAPLDEFAULTFILEPATH", {ScriptArg::InitWideString(u"C:\\fixed")}), 0);
  int32_t first = 0, second = 0;
  shared::CScriptString folder;
  core::GetFileOptionSettings(first, second, folder);
  EXPECT_EQ(folder.View(), u"C:\\fixed");
  EXPECT_EQ(first, 1);
  shared::OwnedScriptValue data;
  core::LoadMacroDialogData(core::kFileCommonDialogRow, data);
  EXPECT_TRUE(data.IsMissing() || data.Type() != shared::ScriptType::String);
  shared::OwnedScriptValue member;
  const ScriptArg key = ScriptArg::InitLong(1);
  const ScriptArg* keys[] = {&key};
  // The dialogs' row must have no member 1 yet; otherwise the later check for C:\last could not
  // show which call wrote it.
  EXPECT_NE(shared::TryGetRecordMember(data, &member, 1, keys), shared::kRecordRead);

  // Not fixed: the file dialogs' last folder ("CMN_FileCommon" member 1).
  core::ForgetAppDefaultFilePath();
  // The options' folder keeps its text while the switch goes to 0, so finding C:\fixed unchanged
  // afterwards shows that the setter wrote elsewhere.
  core::SetFileOptionSettings(0, 0, shared::CScriptString(u"C:\\fixed"));
  ASSERT_EQ(Run(u"DRAV_SETAPLDEFAULTFILEPATH", {ScriptArg::InitWideString(u"C:\\last")}), 0);
  core::GetFileOptionSettings(first, second, folder);
  EXPECT_EQ(folder.View(), u"C:\\fixed");
  shared::OwnedScriptValue saved;
  core::LoadMacroDialogData(core::kFileCommonDialogRow, saved);
  shared::OwnedScriptValue last;
  ASSERT_EQ(shared::TryGetRecordMember(saved, &last, 1, keys), shared::kRecordRead);
  EXPECT_EQ(coretest::TextOf(last), u"C:\\last");
  // Read afresh, the getter finds it there.
  core::ForgetAppDefaultFilePath();
  shared::OwnedScriptValue read;
  ASSERT_EQ(Run(u"DRAV_GETAPLDEFAULTFILEPATH", {}, &read), 0);
  EXPECT_EQ(coretest::TextOf(read), u"C:\\last");
}

TEST_F(FileHistory, ThePasswordRequestAnswersTheSourceAndHandsThePasswordOn) {
  const std::u16string path = ProtectedDocument("locked.bdd", u"pw");
  coretest::FakeScriptObject& source = Object();
  // The start value -1 is neither of the two answers, so the 1 and the later 0 must both have been
  // written by the request.
  source.Property(u"xbwCheckPasswordResult", coretest::LongValue(-1));
  coretest::FakeScriptObject& file = Object();
  file.Property(u"FullName", coretest::TextValue(path.c_str()));
  // The handler does nothing; the test needs only the recorded call and its first argument.
  file.On(u"ChangePassword", [](const auto&, SprValue*) {});

  // The steps are queued before the request because its dialog is modal and the call does not
  // return until they have closed it.
  ASSERT_TRUE(testsupport::StartDialogSteps(
      {[](HWND) { dialogkeys::Type("pw"); }, [](HWND) { dialogkeys::Key(VK_RETURN); }}));
  core::OnInquirePassword(&source, &file);
  EXPECT_EQ(source.Get(u"xbwCheckPasswordResult").ToLong(), 1);
  ASSERT_EQ(file.CallsOf(u"ChangePassword").size(), 1u);
  EXPECT_EQ(coretest::TextOf(file.CallsOf(u"ChangePassword")[0]->args.at(0)), u"pw");

  // Cancelling overwrites the earlier 1 with 0 and hands no password on, so the count of
  // ChangePassword calls stays at the one from the first round.
  ASSERT_TRUE(testsupport::StartDialogSteps({[](HWND) { dialogkeys::Key(VK_ESCAPE); }}));
  core::OnInquirePassword(&source, &file);
  EXPECT_EQ(source.Get(u"xbwCheckPasswordResult").ToLong(), 0);
  EXPECT_EQ(file.CallsOf(u"ChangePassword").size(), 1u);
}

}  // namespace
