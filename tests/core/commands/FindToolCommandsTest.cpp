// The file-find tool hand-off: the tool started by its bare name with the
// receiver's handle, the results it sends to the receiver (WM_COPYDATA from
// a window of its process), the found files opened when it has finished,
// and what the receiver refuses: messages of any other process, reads past
// a block's byte count, and found files that are programs.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommandLayer.h"
#include "FindResultWindow.h"
#include "FindToolCommands.h"
#include "FrameTestSupport.h"
#include "MessageLibrary.h"
#include "bwpre/Errors.h"
#include "win/Handles.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace {

using Start = std::pair<std::u16string, std::vector<std::u16string>>;
using Bytes = std::vector<uint8_t>;

// A 2003 block: the folder, the count and the names, each text with its
// NUL.
Bytes ResultBlock(const std::string& folder, uint32_t count,
                  const std::vector<std::string>& names) {
  // The count goes in low byte first, so 3 becomes the bytes 03 00 00 00. It is independent of the
  // number of names, which lets a test announce more names than the block holds.
  Bytes block(folder.begin(), folder.end());
  block.push_back(0);
  for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<uint8_t>(count >> shift));
  for (const std::string& name : names) {
    block.insert(block.end(), name.begin(), name.end());
    block.push_back(0);
  }
  return block;
}

// Widens the digits one by one, which is enough because std::to_string gives plain ASCII for a
// number.
std::u16string Decimal(DWORD value) {
  std::u16string text;
  for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
  return text;
}

// Stands in for everything around the hand-off: a main window, a responder that records process
// starts instead of making them, and a file type with a viewer. A test starts the tool with
// StartTool, plays the tool's part with Send, then compares the recorded starts, the message boxes
// and the receiver's list.
class FindToolCommands : public frametest::FrameTest {
 protected:
  // The process id that the responder gives for a started tool and that Send uses by default, so a
  // plain Send comes from the process that was started.
  static constexpr DWORD kToolProcess = 6100;

  void SetUp() override {
    FrameTest::SetUp();
    // The two texts differ so that the tests can tell a tool that failed to start from a found
    // file that was not opened.
    const core::MessageRecord records[] = {
        {core::kFindToolFailedCode, 4, u"Error", u"find tool failed", 0xBC1, 1, u"", 0},
        {core::kFoundFileNotOpenedCode, 4, u"Error", u"file not opened", 0xCC5, 2, u"", 0},
    };
    core::InstallMessageRecords(records);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BwFindToolMain";
    RegisterClassW(&wc);
    main = CreateWindowExW(0, u"BwFindToolMain", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                           nullptr, nullptr, nullptr, nullptr);
    // The window handle is published as a signed 32-bit Long. The tests expect this same window as
    // the receiver's parent and in the quick search's argument.
    root.Property(u"hWnd", coretest::LongValue(static_cast<int32_t>(BwHandleValue(main))));
    BwSetProcessStartResponder(
        [this](const std::u16string& program, const std::vector<std::u16string>& arguments) {
          // Records the start before answering, so a start that is made to fail is listed as well.
          starts.emplace_back(program, arguments);
          return startAnswer;
        });
    // Documents of the type ".bwfound" open with a viewer.
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u".bwfound", nullptr, u"BwFoundFile"));
    // The extension leads to the class BwFoundFile and from there to this command. The quotes
    // around %1 keep a path with spaces together as one argument.
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u"BwFoundFile\\shell\\open\\command",
                                    nullptr, u"\"C:\\Viewer\\view.exe\" \"%1\""));
  }
  void TearDown() override {
    // The responder holds a pointer to this fixture, so it has to be gone before the fixture is.
    BwSetProcessStartResponder(nullptr);
    // Comes before DestroyWindow(main) because the receiver has main as its parent, and destroying
    // a window also destroys the windows that belong to it.
    core::CommandLayerCleanup();
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u".bwfound");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u"BwFoundFile");
    DestroyWindow(main);
    FrameTest::TearDown();
  }

  // Runs 2952; the receiver it leaves.
  core::CFindResultWindow* StartTool() {
    EXPECT_EQ(core::RunCommand(2952), shared::kCommandDone);
    return core::FindResultWindow();
  }

  // A message of the tool's (or another process's) window to the receiver.
  LRESULT Send(uintptr_t message, const Bytes& block, DWORD process = kToolProcess,
               std::optional<DWORD> byteCount = std::nullopt) {
    // Needs a live receiver, since the result of FindResultWindow is used unchecked: call
    // StartTool first, and do not send again after a finish that was accepted. A byteCount below
    // the block's size announces fewer bytes than really lie in memory.
    HWND sender = BwCreateOutsideWindow(process);
    COPYDATASTRUCT data{message, byteCount.value_or(static_cast<DWORD>(block.size())),
                        const_cast<uint8_t*>(block.data())};
    // SendMessageW returns after the receiver has handled the message, so the block and the sender
    // window are still there while it reads them.
    const LRESULT answer =
        SendMessageW(core::FindResultWindow()->GetSafeHwnd(), WM_COPYDATA,
                     reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data));
    DestroyWindow(sender);
    return answer;
  }

  HWND main = nullptr;
  std::vector<Start> starts;
  // Read at the moment of each start, so a test sets it before running the command. No value means
  // that the start fails.
  std::optional<DWORD> startAnswer = kToolProcess;
};

TEST_F(FindToolCommands, TheToolStartsByItsBareNameWithTheReceiversHandle) {
  core::CFindResultWindow* receiver = StartTool();
  ASSERT_NE(receiver, nullptr);
  const HWND hwnd = receiver->GetSafeHwnd();
  EXPECT_EQ(GetParent(hwnd), main);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  const std::u16string argument = u"/XAPLI" + Decimal(BwHandleValue(hwnd)) + u":DRAVIK.Document.9";
  EXPECT_EQ(starts, (std::vector<Start>{{u"ZOZIZO.EXE", {argument}}}));
  // A second start reuses the receiver and hands the same handle over.
  EXPECT_EQ(StartTool(), receiver);
  // An assertion rather than an expectation, because the next line indexes the second start.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1], starts[0]);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FindToolCommands, TheQuickSearchGetsTheMainWindowAndNoReceiver) {
  EXPECT_EQ(core::RunCommand(2953), shared::kCommandDone);
  EXPECT_EQ(core::FindResultWindow(), nullptr);
  EXPECT_EQ(starts,
            (std::vector<Start>{{u"ZOZIZO.EXE", {u"/XQSFL" + Decimal(BwHandleValue(main))}}}));
}

TEST_F(FindToolCommands, ResultsReplaceTheListAndANewSearchEmptiesIt) {
  core::CFindResultWindow* receiver = StartTool();
  ASSERT_NE(receiver, nullptr);
  struct Step {
    uintptr_t message;
    Bytes block;
    std::string folder;
    std::vector<std::string> files;
  };
  // The steps share one receiver and depend on their order. The fourth fills the list again after
  // the empty result, so that the last step has a folder and a file to clear. Its number 0x10000 +
  // 2001 keeps 2001 in the low 16 bits.
  const std::vector<Step> steps = {
      {2003,
       ResultBlock("C:\\Docs", 2, {"C:\\Docs\\a.bwfound", "C:\\Docs\\b.bwfound"}),
       "C:\\Docs",
       {"C:\\Docs\\a.bwfound", "C:\\Docs\\b.bwfound"}},
      // The second results replace the first.
      {2003,
       ResultBlock("C:\\Other", 1, {"C:\\Other\\c.bwfound"}),
       "C:\\Other",
       {"C:\\Other\\c.bwfound"}},
      {2003, ResultBlock("C:\\Empty", 0, {}), "C:\\Empty", {}},
      {2003,
       ResultBlock("C:\\Docs", 1, {"C:\\Docs\\a.bwfound"}),
       "C:\\Docs",
       {"C:\\Docs\\a.bwfound"}},
      // Only the low 16 bits select the message.
      {0x10000 + 2001, {}, "", {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.folder);
    EXPECT_EQ(Send(step.message, step.block), 0);
    EXPECT_EQ(receiver->Folder(), step.folder);
    EXPECT_EQ(receiver->Files(), step.files);
  }
}

TEST_F(FindToolCommands, TheFinishOpensTheFilesInOrderAndRemovesTheReceiver) {
  core::CFindResultWindow* receiver = StartTool();
  ASSERT_NE(receiver, nullptr);
  // The handle is copied now because the receiver object must not be used once the finish has
  // removed it.
  const HWND first = receiver->GetSafeHwnd();
  Send(2003,
       ResultBlock("C:\\Docs", 3,
                   {"C:\\Docs\\a.bwfound", "C:\\Docs\\nothing.opens", "C:\\Docs\\b.bwfound"}));
  // Drops the start of the tool itself, so that the comparison below sees just the viewers.
  starts.clear();
  EXPECT_EQ(Send(2002, {}), 0);
  // The file that no program opens is reported and the next one follows.
  EXPECT_EQ(starts, (std::vector<Start>{{u"C:\\Viewer\\view.exe", {u"C:\\Docs\\a.bwfound"}},
                                        {u"C:\\Viewer\\view.exe", {u"C:\\Docs\\b.bwfound"}}}));
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"file not opened"});
  EXPECT_EQ(core::FindResultWindow(), nullptr);
  EXPECT_FALSE(IsWindow(first));
  // The next search makes a new receiver.
  starts.clear();
  core::CFindResultWindow* next = StartTool();
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].second.at(0),
            u"/XAPLI" + Decimal(BwHandleValue(next->GetSafeHwnd())) + u":DRAVIK.Document.9");
}

TEST_F(FindToolCommands, AnEmptyResultOpensNothingAndStillRemovesTheReceiver) {
  StartTool();
  Send(2003, ResultBlock("C:\\Docs", 0, {}));
  starts.clear();
  Send(2002, {});
  EXPECT_TRUE(starts.empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(core::FindResultWindow(), nullptr);
}

TEST_F(FindToolCommands, MessagesFromAnyOtherProcessChangeNothing) {
  core::CFindResultWindow* receiver = StartTool();
  ASSERT_NE(receiver, nullptr);
  Send(2003, ResultBlock("C:\\Docs", 1, {"C:\\Docs\\a.bwfound"}));
  // This program's own windows are not the tool's either.
  const DWORD self = static_cast<DWORD>(getpid());
  // Each of the three messages would show if it were accepted: 2003 would change the folder and
  // the file, 2001 would empty them, and 2002 would start the viewer and remove the receiver.
  for (DWORD other : {kToolProcess + 1, self}) {
    SCOPED_TRACE(other);
    Send(2003, ResultBlock("C:\\Evil", 1, {"C:\\Evil\\x.bwfound"}), other);
    Send(2001, {}, other);
    starts.clear();
    Send(2002, {}, other);
    // Stops here if the receiver is gone, because the lines below use the pointer.
    ASSERT_EQ(core::FindResultWindow(), receiver);
    EXPECT_EQ(receiver->Folder(), "C:\\Docs");
    EXPECT_EQ(receiver->Files(), std::vector<std::string>{"C:\\Docs\\a.bwfound"});
    EXPECT_TRUE(starts.empty());
  }
  // A second tool started for the receiver is heard too.
  startAnswer = kToolProcess + 7;
  StartTool();
  Send(2001, {}, kToolProcess + 7);
  EXPECT_TRUE(receiver->Files().empty());
}

TEST_F(FindToolCommands, EveryReadOfAResultBlockStaysWithinItsByteCount) {
  core::CFindResultWindow* receiver = StartTool();
  ASSERT_NE(receiver, nullptr);
  const Bytes full = ResultBlock("C:\\D", 3, {"C:\\D\\a.bwfound", "C:\\D\\b.bwfound", "C:\\D\\c"});
  // The folder's 4 characters, its NUL and the 4 count bytes make 9. The two long names take 15
  // bytes each with their NUL and the last takes 7, so the full block has 46 bytes.
  const size_t countEnd = std::strlen("C:\\D") + 1 + 4;
  struct Case {
    const char* what;
    size_t bytes;
    std::vector<std::string> files;
  };
  // Cutting 2 bytes removes the last NUL and the "c" before it, and the unfinished name is
  // dropped. Cutting 7 ends the block right after the second name. At 8 bytes one count byte is
  // missing, so no names are read, yet the folder still counts.
  const Case cases[] = {
      {"the whole block", full.size(), {"C:\\D\\a.bwfound", "C:\\D\\b.bwfound", "C:\\D\\c"}},
      {"the last name cut off", full.size() - 2, {"C:\\D\\a.bwfound", "C:\\D\\b.bwfound"}},
      {"the third name left out", full.size() - 7, {"C:\\D\\a.bwfound", "C:\\D\\b.bwfound"}},
      {"the count cut off", countEnd - 1, {}},
      {"the folder alone", 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bytes past the count stay in memory: nothing may read them.
    Send(2003, full, kToolProcess, static_cast<DWORD>(c.bytes));
    EXPECT_EQ(receiver->Folder(), "C:\\D");
    EXPECT_EQ(receiver->Files(), c.files);
  }
  // A folder without its NUL is the whole block.
  Send(2003, full, kToolProcess, 3);
  // Three bytes hold just "C:\", with no NUL to end it.
  EXPECT_EQ(receiver->Folder(), "C:\\");
  EXPECT_TRUE(receiver->Files().empty());
  // A count far above the names present takes the names there are.
  Send(2003, ResultBlock("C:\\D", 0xFFFFFFFF, {"C:\\D\\a.bwfound"}));
  EXPECT_EQ(receiver->Files(), std::vector<std::string>{"C:\\D\\a.bwfound"});
}

TEST_F(FindToolCommands, AFoundProgramIsNeverStarted) {
  StartTool();
  // The document stands between two programs, so the test also shows that a refusal does not stop
  // the files after it. The name without an extension is refused just like the .exe.
  Send(2003, ResultBlock("C:\\D", 3, {"C:\\D\\setup.exe", "C:\\D\\a.bwfound", "Z:\\bin\\sh"}));
  starts.clear();
  Send(2002, {});
  EXPECT_EQ(starts, (std::vector<Start>{{u"C:\\Viewer\\view.exe", {u"C:\\D\\a.bwfound"}}}));
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"file not opened", u"file not opened"}));
}

TEST_F(FindToolCommands, AToolThatCannotStartIsReported) {
  startAnswer = std::nullopt;
  // Both commands still answer kCommandDone; the failure shows in the message box.
  EXPECT_EQ(core::RunCommand(2952), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(2953), shared::kCommandDone);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"find tool failed", u"find tool failed"}));
}

TEST_F(FindToolCommands, ACommandLineAbove1024CharactersRaisesAndStartsNothing) {
  // "TOOL.EXE " has 9 characters, so 1015 more reach exactly 1024, which is still accepted. One
  // further character makes 1025 and raises the error.
  const std::u16string atLimit = u"TOOL.EXE " + std::u16string(1024 - 9, u'x');
  EXPECT_EQ(core::RunCommandLine(shared::CScriptString(atLimit.c_str())), kToolProcess);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].second.at(0).size(), 1024u - 9);
  const std::u16string over = atLimit + u"x";
  try {
    core::RunCommandLine(shared::CScriptString(over.c_str()));
    ADD_FAILURE() << "no error";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrIllegalCall);
  }
  SprClearErrorState();
  // The one start is that of the command line at the limit.
  EXPECT_EQ(starts.size(), 1u);
}

}  // namespace
