// Macros carried by parts: the part named before a paste brings its figure
// and edit macros into the document and runs its paste macro when the
// component's paste event arrives, read from a parts file through the
// parts control's stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../app/MacroHostingTestSupport.h"
#include "CoreErrors.h"
#include "PartsFileHelpers.h"
#include "PartsMacros.h"
#include "outside/PartsControl.h"
#include "outside/PartsFile.h"
#include "win/MessageBox.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using frametest::AnswerObject;
using shared::ScriptArg;

constexpr uint32_t kReplaceFigureMacro = 0x0203114F;
constexpr uint32_t kReplaceEditMacro = 0x02031150;
constexpr uint32_t kRunning = 0x02020096;

class PartsMacrosTest : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    const core::MessageRecord records[] = {
        {kReplaceFigureMacro, 1, u"Question", u"replace figure macro", 0x14F, 1, u"", 0},
        {kReplaceEditMacro, 1, u"Question", u"replace edit macro", 0x150, 2, u"", 0},
        {core::kPasteMacroRefused, 4, u"Error", u"paste macro refused", 0xF8A, 3, u"", 0},
        {core::kPartsFileNotFoundMessage, 4, u"Error", u"no parts file", 0xE9D, 4, u"", 0},
        {core::kPartsFileUnreadable, 4, u"Error", u"parts file unreadable", 0xE9C, 5, u"", 0},
    };
    core::InstallMessageRecords(records);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd(CoUninitialize);
    partsClass_ = std::make_unique<outside::PartsControlClass>();
    state_.AtEnd([this] { partsClass_.reset(); });
    // Whatever a test leaves pending is forgotten before the next.
    state_.AtEnd(core::OnPasteParts);

    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"PartsMacrosMain";
    RegisterClassW(&wc);
    main_ = CreateWindowExW(0, u"PartsMacrosMain", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
    state_.AtEnd([this] { DestroyWindow(main_); });
    root.Property(u"hWnd", LongValue(static_cast<int32_t>(BwHandleValue(main_))));
    root.Property(u"Active", coretest::BooleanValue(false));

    document = &OpenDocument();
    document->Property(u"xbwInplaceServer", coretest::BooleanValue(false));
    document->On(u"GetEditMode", [this](const auto&, SprValue* result) {
      frametest::AnswerLong(result, editMode);
    });
    macros = &Object();
    document->ObjectProperty(u"DocumentMacros", macros);
    macros->On(u"Item", [this](const auto& args, SprValue* result) {
      auto it = stored.find(TextOf(*args.at(0)));
      if (it != stored.end()) AnswerObject(result, it->second);
    });
    macros->On(u"Add", [this](const auto& args, SprValue* result) {
      const std::u16string name = TextOf(*args.at(0));
      FakeScriptObject& macro = Macro(name, u"");
      stored[name] = &macro;
      added.push_back(name);
      AnswerObject(result, &macro);
    });
    onLibrary[u"MACLIB_RunStatement"] = [this](const auto& args, SprValue*) {
      statements.push_back({TextOf(*args.at(0)), SprToInteger(args.at(1)), grayout});
    };
    folder_ = testsupport::TempRoot() + "/parts_macros";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    core::RemoveMessageRecords();
    MacroHostingTest::TearDown();
  }

  FakeScriptObject& Macro(const std::u16string& name, const char16_t* script) {
    FakeScriptObject& macro = Object();
    macro.Property(u"Script", TextValue(script));
    macro.On(u"Delete", [this, name](const auto&, SprValue*) {
      stored.erase(name);
      deleted.push_back(name);
    });
    return macro;
  }
  std::u16string ScriptOf(const std::u16string& name) {
    return TextOf(stored.at(name)->Get(u"Script"));
  }

  // A parts file whose part 1 carries figure macro M1, edit macro E1 and
  // a paste macro; flags are the paste macro's.
  std::u16string WritePartsFile(uint16_t pasteFlags = outside::kPastePresent,
                                const char* pasteText = "Paste statement") {
    outside::PartsFile file;
    file.title = "Office";
    outside::PartRecord part;
    part.name = "Arrow";
    part.macros = {{outside::kFigureMacroKind, "M1", "Beep"},
                   {outside::kEditMacroKind, "E1", "Edit text"}};
    part.pasteFlags = pasteFlags;
    part.pasteText = pasteText;
    file.parts = {part};
    const std::string path = folder_ + "/office.ptm";
    const std::vector<uint8_t> bytes = outside::WritePartsFile(file).value();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return win::WindowsPathFromLinux(path);
  }

  std::vector<std::u16string> BoxTexts() const { return Texts(); }

  struct Statement {
    std::u16string text;
    int32_t flag;
    std::vector<std::pair<std::u16string, uint32_t>> grayoutBefore;
  };

  std::unique_ptr<outside::PartsControlClass> partsClass_;
  HWND main_ = nullptr;
  std::string folder_;
  FakeScriptObject* document = nullptr;
  FakeScriptObject* macros = nullptr;
  std::map<std::u16string, FakeScriptObject*> stored;
  std::vector<std::u16string> added;
  std::vector<std::u16string> deleted;
  std::vector<Statement> statements;
  int32_t editMode = 0;
};

TEST_F(PartsMacrosTest, APastedPartBringsItsMacrosAndRunsItsPasteMacroUnderTheGrayout) {
  ASSERT_TRUE(core::SetPendingPartsMacroSource(WritePartsFile().c_str(), 1));
  core::OnPasteParts();
  EXPECT_EQ(added, (std::vector<std::u16string>{u"M1", u"E1"}));
  EXPECT_EQ(ScriptOf(u"M1"), u"Beep");
  EXPECT_EQ(ScriptOf(u"E1"), u"Edit text");
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0].text, u"Paste statement");
  EXPECT_EQ(statements[0].flag, 1);
  // Set just before the statement, reset just after it.
  ASSERT_FALSE(statements[0].grayoutBefore.empty());
  EXPECT_EQ(statements[0].grayoutBefore.back(),
            std::make_pair(std::u16string(u"SetGrayoutMode"), kRunning));
  EXPECT_EQ(grayout.back(), std::make_pair(std::u16string(u"ResetGrayoutMode"), kRunning));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_FALSE(core::HasPendingPartsMacroSource());
  // The control was made and let go again.
  ASSERT_EQ(partsClass_->Made().size(), 1u);
  EXPECT_EQ(partsClass_->Made()[0]->ShortProperty(14), 2);
}

// The component's paste event, passed on as the host passes events, with
// the macro engine's stand-ins behind the execution library: the figure
// macro is stored and read back by name, the statement reaches the
// engine's log, and nothing stays pending.
TEST_F(PartsMacrosTest, ThePasteEventRunsThePartThroughTheEngineStandIn) {
  UseClassRegistry();
  ASSERT_TRUE(core::SetPendingPartsMacroSource(WritePartsFile().c_str(), 1));
  recorder.Clear();
  Dispatch(document, u"xbwMacroByPasteParts", 2,
           &EventArguments({TextValue(u"ignored"), TextValue(u"ignored")}));
  shared::OwnedScriptValue macro;
  ASSERT_EQ(core::TryCallWith(macros, u"Item", {ScriptArg::InitWideString(u"M1")}, &macro),
            core::kCallDone);
  IScriptObject* m1 = macro.GetObject();
  ASSERT_NE(m1, nullptr);
  shared::CScriptString script;
  core::TryReadText(m1, u"Script", script);
  m1->Release();
  EXPECT_EQ(script.View(), u"Beep");
  EXPECT_NE(recorder.Log().find(u"MACLIB_RunStatement(\"Paste statement\", 1)"),
            std::u16string::npos)
      << std::string(recorder.Log().begin(), recorder.Log().end());
  EXPECT_FALSE(core::HasPendingPartsMacroSource());
}

// A figure macro (M1) asks 0x0203114F, an edit macro (E1) 0x02031150.
TEST_F(PartsMacrosTest, ASameNamedMacroIsKeptOrReplacedByItsTextAndTheAnswer) {
  struct Case {
    const char16_t* name;
    const char16_t* storedScript;
    int answer;
    const char16_t* question;  // null: not asked
    const char16_t* after;
  };
  const Case cases[] = {
      // same text in other letter case: left alone
      {u"M1", u"BEEP", IDOK, nullptr, u"BEEP"},
      {u"E1", u"EDIT TEXT", IDOK, nullptr, u"EDIT TEXT"},
      // another text, not answered 5: skipped
      {u"M1", u"Other", IDOK, u"replace figure macro", u"Other"},
      {u"E1", u"Other", IDOK, u"replace edit macro", u"Other"},
      // answer 5: deleted, then added
      {u"M1", u"Other", 5, u"replace figure macro", u"Beep"},
      {u"E1", u"Other", 5, u"replace edit macro", u"Edit text"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    boxes.clear();
    added.clear();
    deleted.clear();
    stored.clear();
    stored[c.name] = &Macro(c.name, c.storedScript);
    answer = c.answer;
    ASSERT_TRUE(core::SetPendingPartsMacroSource(WritePartsFile(0).c_str(), 1));
    core::OnPasteParts();
    EXPECT_EQ(BoxTexts(),
              c.question ? std::vector<std::u16string>{c.question} : std::vector<std::u16string>{});
    EXPECT_EQ(ScriptOf(c.name), c.after);
    EXPECT_EQ(deleted,
              c.answer == 5 ? std::vector<std::u16string>{c.name} : std::vector<std::u16string>{});
    EXPECT_EQ(ScriptOf(u"M1"), std::u16string(c.name) == u"M1" ? c.after : u"Beep");
    EXPECT_EQ(ScriptOf(u"E1"), std::u16string(c.name) == u"E1" ? c.after : u"Edit text");
  }
}

TEST_F(PartsMacrosTest, AnInPlaceServerCopiesNothingButRunsThePasteMacro) {
  document->Property(u"xbwInplaceServer", coretest::BooleanValue(true));
  ASSERT_TRUE(core::SetPendingPartsMacroSource(WritePartsFile().c_str(), 1));
  core::OnPasteParts();
  EXPECT_TRUE(added.empty());
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0].text, u"Paste statement");
}

TEST_F(PartsMacrosTest, WithoutAPendingPartThePasteDoesNothing) {
  EXPECT_FALSE(core::SetPendingPartsMacroSource(nullptr, 1));
  EXPECT_FALSE(core::SetPendingPartsMacroSource(WritePartsFile().c_str(), 0));
  core::OnPasteParts();
  EXPECT_TRUE(partsClass_->Made().empty());
  EXPECT_TRUE(added.empty());
  EXPECT_TRUE(statements.empty());
}

TEST_F(PartsMacrosTest, ARefusedPasteMacroIsReportedAndNothingRuns) {
  ASSERT_TRUE(core::SetPendingPartsMacroSource(
      WritePartsFile(outside::kPastePresent | outside::kPasteRefused).c_str(), 1));
  core::OnPasteParts();
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"paste macro refused"}));
  EXPECT_TRUE(statements.empty());
  EXPECT_EQ(added.size(), 2u);
}

TEST_F(PartsMacrosTest, ThePasteMacroWaitsOutTheBlockingStates) {
  std::set<uint32_t> activeModes;
  status->On(u"CheckGrayoutMode", [&activeModes](const auto& args, SprValue* result) {
    static_cast<shared::ScriptValue*>(result)->SetBoolean(
        activeModes.count(static_cast<uint32_t>(SprToInteger(args.at(0)))) != 0);
  });
  struct Case {
    uint32_t mode;
    int32_t editMode;
  };
  for (const Case& c : {Case{0x0203002A, 0}, Case{0x0202008C, 0}, Case{0, 1010}}) {
    SCOPED_TRACE(c.mode);
    activeModes = {c.mode};
    editMode = c.editMode;
    ASSERT_TRUE(core::SetPendingPartsMacroSource(WritePartsFile().c_str(), 1));
    core::OnPasteParts();
    EXPECT_TRUE(statements.empty());
  }
  activeModes.clear();
  editMode = 0;
  ASSERT_TRUE(core::SetPendingPartsMacroSource(WritePartsFile().c_str(), 1));
  core::OnPasteParts();
  EXPECT_EQ(statements.size(), 1u);
}

TEST_F(PartsMacrosTest, ATruncatedPartsFileIsReportedAndChangesNothing) {
  const std::u16string path = WritePartsFile();
  std::filesystem::resize_file(folder_ + "/office.ptm", 30);
  ASSERT_TRUE(core::SetPendingPartsMacroSource(path.c_str(), 1));
  core::OnPasteParts();
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"parts file unreadable"}));
  EXPECT_TRUE(added.empty());
  EXPECT_TRUE(statements.empty());
  EXPECT_FALSE(core::HasPendingPartsMacroSource());
}

// A pending part holds at most 255 bytes of path: a longer path is refused
// with the missing-file message instead of being cut to another file's
// name, and the part pending before stays.
TEST_F(PartsMacrosTest, APathOver255BytesIsRefusedNotCut) {
  const std::u16string good = WritePartsFile();
  ASSERT_TRUE(core::SetPendingPartsMacroSource(good.c_str(), 1));
  // "Z:\" and 252 more bytes make 255; one more is too long.
  const std::u16string fits = u"Z:\\" + std::u16string(252, u'a');
  const std::u16string tooLong = fits + u"b";
  EXPECT_FALSE(core::SetPendingPartsMacroSource(tooLong.c_str(), 2));
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"no parts file"}));
  core::OnPasteParts();  // still the good part
  EXPECT_EQ(added.size(), 2u);
  // Two-byte characters count as two bytes each.
  boxes.clear();
  const std::u16string wide = u"Z:\\" + std::u16string(126, u'あ');
  EXPECT_TRUE(core::SetPendingPartsMacroSource(wide.c_str(), 1));
  EXPECT_FALSE(core::SetPendingPartsMacroSource((wide + u"あ").c_str(), 1));
  EXPECT_TRUE(core::SetPendingPartsMacroSource(fits.c_str(), 1));
  EXPECT_EQ(BoxTexts().size(), 1u);
}

// A paste macro in the old dialect (dispatch 47 answers 0) runs as the
// old-macro converter gives it back (its lines ended with carriage return
// and line feed); without the converter it runs as it is. The converter,
// once found, stays loaded, so it is looked for in a process of its own.
TEST_F(PartsMacrosTest, AnOldFormatPasteMacroRunsAsTheConverterGivesItBack) {
  const std::u16string path =
      WritePartsFile(outside::kPastePresent | outside::kPasteOldFormat, "a = 1\nb = 2");
  ASSERT_TRUE(core::SetPendingPartsMacroSource(path.c_str(), 1));
  core::OnPasteParts();
  ASSERT_EQ(statements.size(), 1u);
  EXPECT_EQ(statements[0].text, u"a = 1\nb = 2");

  statements.clear();
  const auto convertAndCheck = [this, &path] {
    EXPECT_EQ(setenv("BW_LIBRARY_PATH", BW_OUTSIDE_LIBRARY_DIR, 1), 0);
    EXPECT_TRUE(core::SetPendingPartsMacroSource(path.c_str(), 1));
    core::OnPasteParts();
    EXPECT_EQ(statements.size(), 1u);
    if (statements.size() == 1) {
      EXPECT_EQ(statements[0].text, u"a = 1\r\nb = 2");
    }
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(convertAndCheck(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
