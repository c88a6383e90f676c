// The open road of document files: the helper's refusals as messages, the
// styles that open read-only, the load kinds, the load's arguments, remote
// paths, cancels inside the component and at the password prompt, the
// file history's questions and the running manager's hand-off.
#include <gtest/gtest.h>

#include <optional>

#include "../../../core/app/FrameServices.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "OpenPathTestSupport.h"
#include "win/Process.h"

namespace {

namespace fs = std::filesystem;
using coretest::BooleanValue;
using openpathtest::OpenPathTest;
using openpathtest::Shown;

// The tests script what the helper, the component, the dialogs and the user answer, call the
// core's open functions, and read back the message boxes, the recorded loads, the window calls and
// the file history. Those scripted answers stay in force until they are replaced, so a test with
// several rounds must set or clear them itself between rounds.
class DocumentOpenPath : public OpenPathTest {};

TEST_F(DocumentOpenPath, TheHelpersRefusalsBecomeTheirMessages) {
  const std::u16string path = File("plan.bdd");
  struct Case {
    LONG answer;
    uint32_t message;
  };
  // Each row pairs the helper's answer to OpenFile with the message code expected in error. A 0
  // means that the answer has no message: for -3 the error stays 0 and an open helper comes back.
  const Case cases[] = {{-105, 0x02030A20}, {-101, 0x02030D43}, {-106, 0x020309BF},
                        {-8, 0x02030A22},   {-112, 0x02030A25}, {-6, 0x02030A1D},
                        {-99, 0x02030A24},  {-3, 0}};
  for (const Case& c : cases) {
    recorder.AnswerLong(outside::kMacroDocumentProgId, u"OpenFile", c.answer);
    uint32_t error = 0;
    IScriptObject* helper = core::OpenWithHelper(path, &error, 0, 0);
    EXPECT_EQ(error, c.message) << c.answer;
    // A refusal the table does not name leaves the helper open for the
    // caller.
    EXPECT_EQ(helper != nullptr, c.message == 0) << c.answer;
    // The rows with a message arrive here with a null helper, so the release has to accept null.
    core::CloseAndReleaseHelper(helper);
  }
  // Taking the scripted answer away lets the helper look for the file itself. A file that is not
  // there must end in the same message as the -6 row, again without a helper.
  recorder.Answer(outside::kMacroDocumentProgId, u"OpenFile", nullptr);
  uint32_t error = 0;
  IScriptObject* helper = core::OpenWithHelper(Path("gone.bdd"), &error, 0, 0);
  EXPECT_EQ(helper, nullptr);
  EXPECT_EQ(error, 0x02030A1Du);
}

TEST_F(DocumentOpenPath, OldStylesForeignFilesAndBackupsOpenReadOnly) {
  struct Case {
    const char16_t* path;
    const char16_t* style;
    int32_t strict;
    BOOL readOnly;
  };
  // The backup extension outweighs a current style, and neither extension nor style depends on
  // letter case. The strict argument decides only the last pair: the same template path and style
  // is writable with 0 and read-only with 1.
  const Case cases[] = {
      {u"C:\\a.bad", u"DravikV3.0", 0, TRUE},
      {u"C:\\a.bsd", u"DravikV2.0", 0, TRUE},
      {u"C:\\a.dxf", u"DXF", 0, TRUE},
      {u"C:\\a.bak", u"DravikV9.0", 0, TRUE},
      {u"C:\\a.BAK", u"dravikv9.0", 0, TRUE},
      {u"C:\\a.bdd", u"DravikV9.0", 0, FALSE},
      {u"C:\\a.bbd", u"DravikV3.1", 0, FALSE},
      {u"C:\\a.btd", u"DravikV3.0Template", 0, FALSE},
      {u"C:\\a.btd", u"DravikV3.0Template", 1, TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::IsReadOnlyOpen(c.path, c.style, c.strict), c.readOnly)
        << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path));
  }
}

TEST_F(DocumentOpenPath, NativeReferenceFiguresRefuseAForeignDrawing) {
  const std::u16string dxf = File("site.dxf");
  uint32_t error = 0;
  IScriptObject* helper = core::OpenWithHelper(dxf, &error, 0, 0);
  ASSERT_NE(helper, nullptr);
  // The same open helper is judged by what the file is wanted for: 1 accepts it, a negative answer
  // refuses it. The drawing passes for kind 2 but gives -1 as a native reference figure.
  EXPECT_EQ(core::CheckTargetKind(helper, 2), 1);
  EXPECT_EQ(core::CheckTargetKind(helper, core::kLoadKindNativeReference), -1);
  core::CloseAndReleaseHelper(helper);

  helper = core::OpenWithHelper(File("notes.txt"), &error, 0, 0);
  ASSERT_NE(helper, nullptr);
  // The helper opened the text file without trouble, so the refusal has to come from this check.
  // Kind 3 still accepts the same file.
  EXPECT_EQ(core::CheckTargetKind(helper, core::kLoadKindOpen), -2);
  EXPECT_EQ(core::CheckTargetKind(helper, 3), 1);
  core::CloseAndReleaseHelper(helper);
}

TEST_F(DocumentOpenPath, AFileIsLoadedWithAllPlanesAndRecordedInTheHistory) {
  const std::u16string path = File("plan.bdd");
  EXPECT_EQ(core::OpenDocumentByPath(path, 0, 0, core::kLoadModeNormal, 0, 0, 0, 0, 0), 0u);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(Loads().size(), 1u);
  // The second value is the password, empty here, and the last is the load mode: 4 for this plain
  // open, against 3 for a read-only one and 1 for a remote one.
  EXPECT_EQ(Loads()[0], (std::vector<std::u16string>{path, u"", u"ABCDEFGHIJKLMN", u"(missing)",
                                                      u"0", u"0", u"4"}));
  // The one new document's window took the file.
  EXPECT_TRUE(documents->CallsOf(u"Add").empty());
  EXPECT_EQ(openpathtest::HistoryPaths(), std::vector<std::u16string>{path});
  EXPECT_FALSE(document->Get(u"xbwSaveTemplate").ToBoolean());
}

TEST_F(DocumentOpenPath, AnOldDocumentOpensReadOnlyAfterSayingSo) {
  const std::u16string path = File("old.bad");
  fs::permissions(dir_ / "old.bad", fs::perms::owner_read, fs::perm_options::replace);
  // The message is only a notice: the open still returns 0 and the load follows, with the
  // read-only mode 3 in place of the normal one that was asked for.
  EXPECT_EQ(core::OpenDocumentByPath(path, 0, 0, core::kLoadModeNormal, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x02030A68)});
  ASSERT_EQ(Loads().size(), 1u);
  EXPECT_EQ(Loads()[0].back(), u"3");
}

TEST_F(DocumentOpenPath, AChangedDocumentKeepsItsWindowAndTheFileGetsANewOne) {
  // Unsaved changes keep the window from being reused, which forces the call to Add that the plain
  // open does without.
  document->Property(u"Saved", BooleanValue(false));
  EXPECT_EQ(core::OpenDocumentByPath(File("plan.bdd"), 0, 0, 4, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(documents->CallsOf(u"Add").size(), 1u);
  // The hidden dialogs wait while the window is added.
  EXPECT_EQ(addedWhileFlagged, std::vector<bool>{true});
  // The flag must be down again once the window is there, or the hidden dialogs would go on
  // waiting.
  EXPECT_FALSE(core::FirstDocumentCreating());
  EXPECT_EQ(Loads().size(), 1u);
}

TEST_F(DocumentOpenPath, ARemotePathAsksNoPasswordAndLoadsInRemoteMode) {
  // The helper reaches the address (its answer scripted: the stand-in
  // reads local files only).
  recorder.AnswerLong(outside::kMacroDocumentProgId, u"OpenFile", 0);
  const std::u16string address = u"http://server/docs/plan.bdd";
  // The third argument asks for a forced open, and the mode asked for is the normal one; neither
  // may reach the load unchanged.
  EXPECT_EQ(core::OpenDocumentByPath(address, 0, 1, core::kLoadModeNormal, 0, 0, 0, 0, 0), 0u);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(Loads().size(), 1u);
  // Forced is dropped, the mode becomes the remote one.
  EXPECT_EQ(Loads()[0], (std::vector<std::u16string>{address, u"", u"ABCDEFGHIJKLMN",
                                                      u"(missing)", u"0", u"0", u"1"}));
  // The text searched for stops after the second argument, so the rest of the call can change
  // without failing this check.
  EXPECT_NE(recorder.Log().find(u"BW.Document.1.OpenFile(\"http://server/docs/plan.bdd\", 42"),
            std::u16string::npos)
      << std::string(recorder.Log().begin(), recorder.Log().end());
}

TEST_F(DocumentOpenPath, ACancelInsideTheComponentIsSilentAndTheAddedWindowCloses) {
  document->Property(u"Saved", BooleanValue(false));
  loadFails = core::kLoadCancelledInComponent;
  // A cancel returns 0 just as a success does, so the caller has nothing to report; only the
  // missing load and history entry tell the two apart.
  EXPECT_EQ(core::OpenDocumentByPath(File("plan.bdd"), 0, 0, 4, 0, 0, 0, 0, 0), 0u);
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(document->CallsOf(u"Close").size(), 1u);
  // Reason 3 is the one for which QueryCloseDocument lets even a changed document go unasked, so
  // closing the added window raises no question.
  EXPECT_EQ(document->CallsOf(u"Close")[0]->args.at(0).ToLong(), 3);
  EXPECT_TRUE(root.Get(u"IsQuitFromUI").ToBoolean());
  EXPECT_EQ(documents->Get(u"Count").ToLong(), 1);
  EXPECT_TRUE(openpathtest::HistoryPaths().empty());
}

TEST_F(DocumentOpenPath, BadFilesAreReportedAndLeaveNoWindow) {
  document->Property(u"Saved", BooleanValue(false));
  struct Case {
    const char* name;
    uint32_t loadFails;
    uint32_t shown;
  };
  const Case cases[] = {
      {"notes.txt", 0, 0x02030A31},          // no document at all
      {"damaged.bdd", 0x02020C01, 0x02020C01},  // the component's own refusal
  };
  for (const Case& c : cases) {
    boxes.clear();
    loadFails = c.loadFails;
    // The code returned is also the code shown. For the damaged file it is the component's own,
    // passed on unchanged.
    EXPECT_EQ(core::OpenDocumentByPath(File(c.name), 0, 0, 4, 0, 0, 0, 0, 0), c.shown) << c.name;
    EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(c.shown)}) << c.name;
    EXPECT_EQ(documents->Get(u"Count").ToLong(), 1) << c.name;
  }
  EXPECT_TRUE(openpathtest::HistoryPaths().empty());
}

TEST_F(DocumentOpenPath, ACancelledPasswordPromptEndsTheOpenSilently) {
  const std::u16string path = ProtectedDocument("locked.bdd", u"pw");
  ASSERT_TRUE(testsupport::StartDialogSteps({[](HWND) { dialogkeys::Key(VK_ESCAPE); }}));
  EXPECT_EQ(core::OpenDocumentByPath(path, 0, 0, 4, 0, 0, 0, 0, 0), 0u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Loads().empty());
  // The open returned 0 although nothing was loaded, so this flag is what tells a caller that the
  // prompt was cancelled.
  EXPECT_EQ(core::PasswordPromptCancelled(), 1);

  ASSERT_TRUE(testsupport::StartDialogSteps(
      {[](HWND) { dialogkeys::Type("pw"); }, [](HWND) { dialogkeys::Key(VK_RETURN); }}));
  EXPECT_EQ(core::OpenDocumentByPath(path, 0, 0, 4, 0, 0, 0, 0, 0), 0u);
  ASSERT_EQ(Loads().size(), 1u);
  EXPECT_EQ(Loads()[0][1], u"pw");
}

TEST_F(DocumentOpenPath, AVanishedHistoryFileIsDroppedOnTheUsersWord) {
  const std::u16string path = File("plan.bdd");
  core::AddRecentFile(nullptr, shared::CScriptString(path.c_str()), false, false, 4);
  recorder.AnswerLong(outside::kMacroDocumentProgId, u"OpenFile", -103);
  answer = 6;
  // The last argument marks an open from the history. The question then takes the place of the
  // plain failure message, and answer 6 keeps the entry. The failure code is returned whatever the
  // user answers.
  EXPECT_EQ(core::OpenDocumentByPath(path, 0, 0, 4, 0, 0, 0, 0, 1), 0x02030A1Eu);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x0203121F)});
  EXPECT_EQ(openpathtest::HistoryPaths().size(), 1u);

  boxes.clear();
  // Answer 5 drops the entry, but the file is still not opened.
  answer = 5;
  EXPECT_EQ(core::OpenDocumentByPath(path, 0, 0, 4, 0, 0, 0, 0, 1), 0x02030A1Eu);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x0203121F)});
  EXPECT_TRUE(openpathtest::HistoryPaths().empty());
  EXPECT_TRUE(Loads().empty());

  // Outside the history the same failure is only reported.
  boxes.clear();
  EXPECT_EQ(core::OpenDocumentByPath(path, 0, 0, 4, 0, 0, 0, 0, 0), 0x02030A1Eu);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x02030A1E)});
}

// The running manager opens the file itself: it is started with the path
// as an argument of its own, so that a double quote in the path cannot
// add command text.
TEST_F(DocumentOpenPath, TheRunningManagerGetsThePathAsOneArgument) {
  // This is arranged before the responder is set, so that an ASSERT leaving the test early still
  // has it removed; the responder refers to a local variable of this test.
  state_.AtEnd([] { BwSetProcessStartResponder(nullptr); });
  root.Property(u"IsStationaryManager", BooleanValue(true));
  // The answer to whether this is the running manager is remembered, so it must be forgotten after
  // the property changes or an earlier answer could still count.
  core::ForgetIsStationaryManager();
  std::optional<std::pair<std::u16string, std::vector<std::u16string>>> started;
  BwSetProcessStartResponder([&](const std::u16string& program,
                                 const std::vector<std::u16string>& arguments) {
    started = {program, arguments};
    return std::optional<DWORD>(4242);
  });
  core::filefront::DocumentRequest request(core::filefront::DocumentRequest::kOpen);
  request.path = u"C:\\a\" & del x & \".bdd";
  EXPECT_EQ(core::LoadDocument(request), 0u);
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(started->first, u"Drav");
  // The path has to arrive whole as the second element, with its quotes and ampersands untouched
  // and nothing split off into further arguments.
  EXPECT_EQ(started->second, (std::vector<std::u16string>{u"/Exist", request.path}));
  EXPECT_TRUE(Loads().empty());
}

// A running manager that cannot be started opened nothing: the open fails
// instead of reporting success.
TEST_F(DocumentOpenPath, AManagerThatCannotBeStartedFailsTheOpen) {
  state_.AtEnd([] { BwSetProcessStartResponder(nullptr); });
  root.Property(u"IsStationaryManager", BooleanValue(true));
  core::ForgetIsStationaryManager();
  // An empty result stands for a start that failed, where the test before returns a number for one
  // that worked.
  BwSetProcessStartResponder(
      [](const std::u16string&, const std::vector<std::u16string>&) { return std::optional<DWORD>(); });
  core::filefront::DocumentRequest request(core::filefront::DocumentRequest::kOpen);
  request.path = File("plan.bdd");
  EXPECT_EQ(core::LoadDocument(request), 0x02020BC2u);
  // The failed start must not fall back to loading the file here.
  EXPECT_TRUE(Loads().empty());
}

}  // namespace
