// The parts file helpers: the history of parts files with its combo box,
// the parts control's errors as messages, the conversion of old parts
// files through the parts control's stand-in, and label texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreErrors.h"
#include "FrameTestSupport.h"
#include "PartsFileHelpers.h"
#include "TestSupport.h"
#include "com/ComApi.h"
#include "outside/PartsControl.h"
#include "outside/PartsFile.h"
#include "win/ListControls.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

using frametest::FrameTest;

// Has a message record of its own and is shown under it, unlike the core codes that
// ReportPartsError maps to a shared message.
constexpr uint32_t kOtherPartsCode = 0x02010EB9;

// Gives each test the message records, an empty combo box and an empty folder. The conversion
// tests derive from it and add the parts control.
class PartsFileHelpersTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The texts are short tags, so a test can tell from a box which record was used. E9B and F86
    // belong to codes that are reported under other records, so seeing either tag would mean the
    // mapping was lost.
    const core::MessageRecord records[] = {
        {core::kPartsFileNotFoundMessage, 4, u"Error", u"E9D", 0xE9D, 1, u"", 0},
        {core::kPartsFileUnreadable, 4, u"Error", u"E9C", 0xE9C, 2, u"", 0},
        {kOtherPartsCode, 4, u"Error", u"EB9", 0xEB9, 3, u"", 0},
        {core::kPartsFileNotFound, 4, u"Error", u"E9B", 0xE9B, 4, u"", 0},
        {core::kPartsFileNotWritten, 4, u"Error", u"F86", 0xF86, 5, u"", 0},
        {core::kConvertPartsFileQuestion, 1, u"Question", u"convert to %PLACE01%?", 0xCA1, 6, u"",
         0},
        {core::kOverwritePartsFileQuestion, 1, u"Question", u"overwrite?", 0xCA2, 7, u"", 0},
        {core::kDeleteOldPartsFileQuestion, 1, u"Question", u"delete old?", 0xCA3, 8, u"", 0},
    };
    core::InstallMessageRecords(records);
    combo = CreateWindowExW(0, WC_COMBOBOXW, u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                            nullptr, nullptr);
    folder = testsupport::TempRoot() + "/parts_files";
    // TearDown leaves the folder in place, so files from an earlier test are cleared here.
    // Otherwise an old.ptm left behind would bring up an overwrite question nobody expects.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    DestroyWindow(combo);
    core::RemoveMessageRecords();
    FrameTest::TearDown();
  }

  // CB_GETLBTEXTLEN counts without the ending null, while CB_GETLBTEXT writes it too. The string's
  // own terminator gives room for that one extra character.
  std::vector<std::u16string> ComboItems() const {
    std::vector<std::u16string> items;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::u16string text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), u'\0');
      SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      items.push_back(text);
    }
    return items;
  }
  // Empty slots are kept, so the result has ten items however few paths the history holds, and
  // expected lists must be padded to ten.
  static std::vector<std::u16string> Entries(const core::PartsFileTexts& history) {
    std::vector<std::u16string> entries;
    for (const shared::CScriptString& entry : history) entries.emplace_back(entry.View());
    return entries;
  }
  // Fills slots from the front and leaves the rest empty. There is no bounds check, so pass at
  // most ten entries.
  static core::PartsFileTexts History(std::vector<std::u16string> entries) {
    core::PartsFileTexts history;
    for (size_t i = 0; i < entries.size(); ++i) history[i].SetText(entries[i].c_str());
    return history;
  }
  // Reads the saved list back, which shows that a change reached the store and not just the
  // caller's copy.
  static core::PartsFileTexts Saved() {
    core::PartsFileTexts saved;
    core::GetPartsFileList(saved);
    return saved;
  }
  // The number becomes a single character, so i must be 0 to 9: Path(3) is C:\P\3.ptm.
  static std::u16string Path(int i) { return u"C:\\P\\" + std::u16string(1, u'0' + i) + u".ptm"; }

  HWND combo = nullptr;
  std::string folder;
};

TEST_F(PartsFileHelpersTest, AThirdPathMovesToTheFrontAndTheComboFollows) {
  core::PartsFileTexts history = History({Path(1), Path(2), Path(3), Path(4)});
  // The combo box is filled in the same order as the history, because the call is expected to move
  // the path in both.
  for (int i = 1; i <= 4; ++i) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Path(i).c_str()));
  }
  EXPECT_EQ(core::AddToPartsFileHistory(Path(3).c_str(), history, combo, nullptr, nullptr, true),
            1);
  const std::vector<std::u16string> expected = {Path(3), Path(1), Path(2), Path(4), u"",
                                                u"",     u"",     u"",     u"",     u""};
  EXPECT_EQ(Entries(history), expected);
  EXPECT_EQ(Entries(Saved()), expected);
  EXPECT_EQ(ComboItems(), (std::vector<std::u16string>{Path(3), Path(1), Path(2), Path(4)}));
  std::u16string shown(20, u'\0');
  shown.resize(static_cast<size_t>(GetWindowTextW(combo, shown.data(), 20)));
  // The list items carry full paths, but the combo box's own text is the bare file name.
  EXPECT_EQ(shown, u"3.ptm");
}

TEST_F(PartsFileHelpersTest, ANewPathDropsTheTenthOfAFullHistory) {
  std::vector<std::u16string> full;
  for (int i = 0; i < 10; ++i) full.push_back(Path(i));
  core::PartsFileTexts history = History(full);
  for (const std::u16string& path : full) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
  }
  core::AddToPartsFileHistory(u"C:\\New.ptm", history, combo, nullptr, nullptr, true);
  std::vector<std::u16string> expected = {u"C:\\New.ptm"};
  // Stopping one short of the end leaves out Path(9), the oldest entry. The nine others move down
  // one place behind the new path, in the combo box as well.
  expected.insert(expected.end(), full.begin(), full.end() - 1);
  EXPECT_EQ(Entries(history), expected);
  EXPECT_EQ(ComboItems(), expected);
}

TEST_F(PartsFileHelpersTest, PathsDifferingInCaseAreOneEntry) {
  core::PartsFileTexts history = History({Path(1), u"C:\\PARTS\\A.PTM"});
  // The old spelling in the second slot is replaced, not joined, and the new spelling is the one
  // kept. The combo box may be null, in which case the history alone changes.
  core::AddToPartsFileHistory(u"c:\\parts\\a.ptm", history, nullptr, nullptr, nullptr, true);
  EXPECT_EQ(Entries(history), (std::vector<std::u16string>{u"c:\\parts\\a.ptm", Path(1), u"", u"",
                                                           u"", u"", u"", u"", u"", u""}));
  // Removal ignores letter case too: this spelling matches neither earlier one exactly.
  core::RemovePathFromHistory(u"C:\\PARTS\\A.ptm", history);
  EXPECT_EQ(Entries(history)[0], Path(1));
  EXPECT_EQ(Entries(history)[1], u"");
}

TEST_F(PartsFileHelpersTest, RemovingTheSecondMovesTheRestUpAndEmptiesTheTenth) {
  std::vector<std::u16string> full;
  for (int i = 0; i < 10; ++i) full.push_back(Path(i));
  core::PartsFileTexts history = History(full);
  core::RemovePathFromHistory(Path(1).c_str(), history);
  std::vector<std::u16string> expected = full;
  expected.erase(expected.begin() + 1);
  expected.push_back(u"");
  EXPECT_EQ(Entries(history), expected);
  EXPECT_EQ(Entries(Saved()), expected);
}

TEST_F(PartsFileHelpersTest, ControlErrorsAreShownAsTheirMessages) {
  struct Case {
    uint32_t code;
    bool quiet;
    const char16_t* shown;  // null: nothing shown
  };
  // Both not-found codes share E9D, and the unreadable and not-written codes share E9C. Code 0
  // means no error and shows nothing, and quiet suppresses the box for a code that would otherwise
  // have one.
  const Case cases[] = {
      {core::kPartsFileNotFound, false, u"E9D"},
      {core::kPartsFileNotFoundMessage, false, u"E9D"},
      {core::kPartsFileUnreadable, false, u"E9C"},
      {core::kPartsFileNotWritten, false, u"E9C"},
      {kOtherPartsCode, false, u"EB9"},
      {0, false, nullptr},
      {core::kPartsFileNotFound, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    boxes.clear();
    // The code comes back unchanged even when it was shown under another code's message or not
    // shown at all, so callers can pass the result on.
    EXPECT_EQ(core::ReportPartsError(c.code, c.quiet), c.code);
    if (c.shown) {
      EXPECT_EQ(Texts(), (std::vector<std::u16string>{c.shown}));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

TEST_F(PartsFileHelpersTest, AComboOfAnEmptyHistoryStartsWithTheDefaultPartsFile) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Hides the fixture's folder within this test. This one is a Windows path for the registry, not
  // the directory on disk.
  const std::u16string folder = u"C:\\Parts";
  // The size of a REG_SZ value is in bytes and includes the ending null: eight characters and the
  // null make 18 bytes.
  RegSetValueExW(key, u"Parts", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  struct Case {
    bool map;
    const char16_t* first;
  };
  // The map flag picks which default file is tried, each in its own subfolder of the registered
  // Parts folder.
  for (const Case& c : {Case{false, u"C:\\Parts\\ｵﾌｨｽ\\ﾋﾞｼﾞﾈｽﾋﾟｸﾄ.ptm"},
                        Case{true, u"C:\\Parts\\地図\\地図ｲﾗｽﾄ2.ptm"}}) {
    SCOPED_TRACE(c.map);
    // The default is used when the saved history is empty. The first case saves its default there,
    // so without this reset the second would start from that path.
    core::SetPartsFileList(core::PartsFileTexts{});
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    boxes.clear();
    core::PartsFileTexts history;
    // The default file does not exist here: reported, the history keeps it.
    EXPECT_EQ(core::InitPartsFileCombo(history, combo, nullptr, nullptr, c.map), 0);
    EXPECT_EQ(Entries(history)[0], c.first);
    EXPECT_EQ(Entries(Saved())[0], c.first);
    EXPECT_EQ(ComboItems(), (std::vector<std::u16string>{c.first}));
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"E9D"}));
  }
}

// The conversion through the parts control's stand-in, which writes the
// ".ptm" file beside the old one.
class ConvertOldPartsFileTest : public PartsFileHelpersTest {
 protected:
  void SetUp() override {
    PartsFileHelpersTest::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    partsClass = std::make_unique<outside::PartsControlClass>();
    ASSERT_TRUE(holder.CreateEx(0, nullptr, u"", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
    ASSERT_TRUE(control.Create(nullptr, u"", WS_VISIBLE, CRect(), &holder, 1));
  }
  void TearDown() override {
    control.DestroyWindow();
    holder.DestroyWindow();
    partsClass.reset();
    CoUninitialize();
    PartsFileHelpersTest::TearDown();
  }
  // Writes a valid file with the title "Old" and one default part, and returns its path in Windows
  // form. The stream is a temporary, so the file is closed and complete before the path is handed
  // to the control.
  std::u16string WriteFile(const char* name) {
    outside::PartsFile file;
    file.title = "Old";
    file.parts.resize(1);
    const std::vector<uint8_t> bytes = outside::WritePartsFile(file).value();
    const std::string path = folder + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return win::WindowsPathFromLinux(path);
  }

  std::unique_ptr<outside::PartsControlClass> partsClass;
  CWnd holder;
  CBWparts control;
};

TEST_F(ConvertOldPartsFileTest, APrtFileWithAPtmTwinAsksTwiceAndARefusalConvertsNothing) {
  // The upper-case extension checks that an old file is recognised whatever its letter case.
  control.SetText1(WriteFile("old.PRT").c_str());
  WriteFile("old.ptm");
  std::filesystem::resize_file(folder + "/old.ptm", 0);  // the twin, told apart by its size
  int asked = 0;
  // Agrees to the first question with 5 and refuses the second. It fills boxes itself so that
  // Texts still works with this responder in place.
  BwSetMessageBoxResponder([&](HWND, std::u16string_view text, std::u16string_view, UINT) {
    boxes.push_back({std::u16string(text), u"", 0});
    return ++asked == 1 ? 5 : IDNO;
  });
  // Starts with a value so that the check below shows the refusal clearing it, not merely leaving
  // it alone.
  std::u16string newPath = u"unchanged";
  EXPECT_EQ(core::ConvertOldPartsFile(control, newPath), 0);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"convert to old.ptm?", u"overwrite?"}));
  EXPECT_EQ(newPath, u"");
  // Still empty, so the refused conversion did not touch the existing file.
  EXPECT_EQ(std::filesystem::file_size(folder + "/old.ptm"), 0u);
}

TEST_F(ConvertOldPartsFileTest, AgreedConversionWritesThePtmFile) {
  control.SetText1(WriteFile("old.prt").c_str());
  // The same answer goes to each question, so both the conversion and the deletion of the old file
  // are agreed to.
  answer = 5;
  std::u16string newPath;
  EXPECT_EQ(core::ConvertOldPartsFile(control, newPath), 1);
  EXPECT_EQ(newPath, win::WindowsPathFromLinux(folder + "/old.ptm"));
  EXPECT_GT(std::filesystem::file_size(folder + "/old.ptm"), 0u);
  // Asked to convert, then whether to delete the old file.
  EXPECT_EQ(Texts().front(), u"convert to old.ptm?");
  EXPECT_EQ(Texts().at(1), u"delete old?");
  // A current file needs no conversion.
  boxes.clear();
  control.SetText1(newPath.c_str());
  // Success with an empty new path means there was nothing to convert. Callers must not take 1 to
  // mean that newPath names a file.
  EXPECT_EQ(core::ConvertOldPartsFile(control, newPath), 1);
  EXPECT_EQ(newPath, u"");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ConvertOldPartsFileTest, ReadsTheFilesInformation) {
  control.SetText1(WriteFile("info.ptm").c_str());
  core::PartsFileInfo info;
  EXPECT_EQ(core::ReadPartsFileInfo(control, info), 1);
  EXPECT_EQ(info.title, u"Old");
  EXPECT_EQ(info.kind, 2u);  // format index 0
  // Nine bytes are too few for a parts file, so the next read fails.
  std::filesystem::resize_file(folder + "/info.ptm", 9);
  control.SetText1(win::WindowsPathFromLinux(folder + "/info.ptm").c_str());  // read again
  EXPECT_EQ(core::ReadPartsFileInfo(control, info), 0);
  // The title from the successful read is cleared, so a failed read does not leave old information
  // in the structure.
  EXPECT_EQ(info.title, u"");
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"E9C"}));
}

TEST_F(ConvertOldPartsFileTest, APartIsShownByNumberAndRenamedInItsFile) {
  outside::PartsFile file;
  file.parts.resize(2);
  // The ampersand shows whether the label text is escaped: it has to arrive there doubled.
  file.parts[1].name = "Box&Co";
  const std::vector<uint8_t> bytes = outside::WritePartsFile(file).value();
  std::ofstream(folder + "/two.ptm", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  control.SetText1(win::WindowsPathFromLinux(folder + "/two.ptm").c_str());
  CBWparts mirror;
  ASSERT_TRUE(mirror.Create(nullptr, u"", WS_VISIBLE, CRect(), &holder, 2));
  mirror.SetText1(win::WindowsPathFromLinux(folder + "/two.ptm").c_str());
  const HWND label = CreateWindowExW(0, WC_COMBOBOXW, u"", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr,
                                     nullptr, nullptr);
  const HWND edit = CreateWindowExW(0, WC_COMBOBOXW, u"", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr,
                                    nullptr, nullptr);
  // Reads up to 39 characters, as the buffer of 40 must also hold the ending null. The returned
  // length then trims the string.
  const auto textOf = [](HWND window) {
    std::u16string text(40, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), 40)));
    return text;
  };
  // One call updates three places: the edit box gets the number, the label the part's escaped
  // name, and the mirror control moves to the same part, which GetLong56 confirms below.
  EXPECT_EQ(core::ShowPartNumber(1, control, label, &mirror, edit, false, 2), 2);
  EXPECT_EQ(textOf(edit), u"2");
  EXPECT_EQ(textOf(label), u"Box&&Co");
  LONG error = 0;
  EXPECT_EQ(mirror.GetLong56(&error), 2);
  // The label, the mirror and the edit box may all be null.
  EXPECT_EQ(core::ShowPartNumber(1, control, nullptr, nullptr, nullptr, true, 0), 2);

  // A first argument of 1 names a part and 2 a reference figure. The new name is read back after
  // the file is loaded again, which shows that it was written to disk and not just held by the
  // control.
  EXPECT_EQ(core::RenamePartOrRefFigure(1, 2, u"Crate", control, true), 0);
  control.SetText1(win::WindowsPathFromLinux(folder + "/two.ptm").c_str());  // read again
  core::ShowPartNumber(1, control, label, nullptr, nullptr, false, 2);
  EXPECT_EQ(textOf(label), u"Crate");
  // Nothing has been reported so far, so the two boxes counted at the end belong to the two
  // failing calls.
  EXPECT_TRUE(boxes.empty());

  // A part the file does not have: the control's error, reported.
  EXPECT_EQ(core::ShowPartNumber(1, control, label, nullptr, edit, false, 3), -1);
  EXPECT_EQ(core::RenamePartOrRefFigure(1, 3, u"X", control, false),
            static_cast<int32_t>(outside::kNoSuchPart));
  EXPECT_EQ(boxes.size(), 2u);
  DestroyWindow(label);
  DestroyWindow(edit);
  // The mirror is a child of the fixture's holder, so it is destroyed here, before TearDown
  // destroys the holder.
  mirror.DestroyWindow();
}

// A reference figure is renamed through the edit setup and component
// method 2063; the component's refusal 0x02020D7F answers -2, another
// error -1.
TEST_F(PartsFileHelpersTest, AReferenceFigureIsRenamedThroughTheComponent) {
  coretest::FakeScriptObject& document = OpenDocument();
  coretest::FakeScriptObject& setup = Object();
  setup.Property(u"RefFigNo", coretest::LongValue(0));
  setup.Property(u"RefFigName", coretest::TextValue(u""));
  document.ObjectProperty(u"EditSetup", &setup);
  uint32_t raised = 0;
  std::vector<int32_t> methods;
  // Stands in for the component: it notes the method number and fails with the code in raised when
  // that is not 0. As raised is captured by reference, the test switches from success to failure
  // by assigning to it between calls.
  document.On(u"EC", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    methods.push_back(SprToInteger(args.at(0)));
    if (raised != 0) {
      SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(raised), u"", 0, 0);
      SprThrowPendingError();
    }
    frametest::AnswerLong(result, 1);
  });
  // Never created as a window: renaming a reference figure goes through the document, and the
  // control is passed because the signature asks for it.
  CBWparts unused;
  EXPECT_EQ(core::RenamePartOrRefFigure(2, 4, u"Gate", unused, false), 0);
  EXPECT_EQ(setup.Get(u"RefFigNo").ToLong(), 4);
  EXPECT_EQ(coretest::TextOf(setup.Get(u"RefFigName")), u"Gate");
  EXPECT_EQ(methods, (std::vector<int32_t>{2063}));
  raised = 0x02020D7F;
  EXPECT_EQ(core::RenamePartOrRefFigure(2, 4, u"Gate", unused, false), -2);
  raised = 0x02020BC2;
  EXPECT_EQ(core::RenamePartOrRefFigure(2, 4, u"Gate", unused, false), -1);
  // Three calls, two boxes: each of the two refusals is reported, whatever value it answers.
  EXPECT_EQ(boxes.size(), 2u);
}

// Label texts as code page 932 bytes.
std::string Bytes(const char16_t* text) { return win::WideToAnsi(text).value(); }

// Tests the shortening and escaping of label texts against a real window. Expected widths are
// measured with WidthOf instead of written down, so the tests do not depend on the font.
class LabelTextTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    window = CreateWindowExW(0, WC_COMBOBOXW, u"", WS_POPUP, 0, 0, 400, 40, nullptr, nullptr,
                             nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window);
    FrameTest::TearDown();
  }
  // The width the label font gives text (the helpers' own font).
  int WidthOf(const std::string& text) {
    std::string fitted = text;
    // A rectangle exactly as wide as text keeps it whole; one unit less cuts.
    for (int width = 0; width < 2000; ++width) {
      // The call changes its argument, so each try has to start from the full text again.
      fitted = text;
      core::AbbreviateLabelText(window, RECT{0, 0, width, 10}, fitted);
      if (fitted == text) return width;
    }
    return -1;
  }
  HWND window = nullptr;
};

TEST_F(LabelTextTest, ACutTextEndsInDotsAndKeepsTwoByteCharactersWhole) {
  const std::string text = Bytes(u"あいうえおかきくけこ");  // 20 bytes
  const int whole = WidthOf(text);
  ASSERT_GT(whole, 0);
  // Each width here is below the full one, so each must cut. Width 0 is included and still has to
  // leave the three dots.
  for (int width = 0; width < whole; width += 3) {
    SCOPED_TRACE(width);
    std::string fitted = text;
    core::AbbreviateLabelText(window, RECT{0, 0, width, 10}, fitted);
    ASSERT_GE(fitted.size(), 3u);
    EXPECT_EQ(fitted.substr(fitted.size() - 3), "...");
    const std::string kept = fitted.substr(0, fitted.size() - 3);
    // The text consists of two-byte characters alone, so an odd number of kept bytes means that
    // one was cut in half.
    EXPECT_EQ(kept.size() % 2, 0u) << "a two-byte character was split";
    EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
    EXPECT_TRUE(win::AnsiToWide(kept).has_value());
  }
}

TEST_F(LabelTextTest, TheCutFallsThreeBytesBeforeWhatFits) {
  const std::string text = "ABCDEFGHIJKL";
  const int eight = WidthOf("ABCDEFGH");
  ASSERT_GT(eight, 0);
  std::string fitted = text;
  core::AbbreviateLabelText(window, RECT{0, 0, eight, 10}, fitted);
  // Eight bytes fit, the dots take three of them, and five letters remain.
  EXPECT_EQ(fitted, "ABCDE...");
  // Nine bytes fit: the cut at six falls inside "あ" and moves past it.
  const std::string mixed = Bytes(u"ABCDEあGHIJ");
  fitted = mixed;
  core::AbbreviateLabelText(window, RECT{0, 0, WidthOf(Bytes(u"ABCDEあGH")), 10}, fitted);
  // The first five bytes are letters and "あ" is the sixth and seventh, so seven bytes are kept
  // instead of six. With the dots that makes ten bytes, one more than the nine that fit: keeping
  // the character whole comes before the width.
  EXPECT_EQ(fitted, Bytes(u"ABCDEあ..."));
}

TEST_F(LabelTextTest, AmpersandsAreDoubledAndALoneLeadByteIsKeptAsItIs) {
  std::string fitted = "A&B";
  // The rectangle is far wider than the text, so nothing is cut and the doubling can be seen by
  // itself.
  core::AbbreviateLabelText(window, RECT{0, 0, 1000, 10}, fitted);
  EXPECT_EQ(fitted, "A&&B");
  // A lead byte at the very end stands alone: nothing after it is read.
  std::string lone = "AB\x82";
  core::AbbreviateLabelText(window, RECT{0, 0, 1000, 10}, lone);
  EXPECT_EQ(lone, "AB\x82");
  // The ampersand stands between two-byte characters, so the doubling has to work while stepping
  // over both bytes of each.
  std::string mixed = Bytes(u"あ&い");
  core::AbbreviateLabelText(window, RECT{0, 0, 1000, 10}, mixed);
  EXPECT_EQ(mixed, Bytes(u"あ&&い"));
  // A label takes a single ampersand as the mark of a shortcut key, so it must be doubled to be
  // drawn as a character.
  core::SetLabelTextEscaped(window, "A&B");
  std::u16string shown(10, u'\0');
  shown.resize(static_cast<size_t>(GetWindowTextW(window, shown.data(), 10)));
  EXPECT_EQ(shown, u"A&&B");
}

}  // namespace
