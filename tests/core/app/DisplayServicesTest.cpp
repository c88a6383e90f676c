// The display services: the display-information step, full-screen
// display with the toolbars it hides, quit refusals kept during a macro's
// quit and the command line of a local server.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "AxControlWrapper.h"
#include "DialogManager.h"
#include "DisplayServices.h"
#include "DocumentWindowEvents.h"
#include "FrameServices.h"
#include "FrameTestSupport.h"
#include "FullScreenToolbars.h"
#include "PaletteWindows.h"
#include "SystemServices.h"
#include "bwmisc32/MiscSystemInfo.h"
#include "outside/RecordingControl.h"
#include "win/Input.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace {

using coretest::BooleanValue;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using frametest::AnswerLong;
using frametest::AnswerObject;
using frametest::FakeScriptObject;

// The texts of a list record keyed 1, 2, ...
std::vector<std::u16string> ListTexts(const shared::ScriptValue& list) {
  // Keys are probed upward from 1 until the lookup answers null, so the first gap ends the list: a
  // record keyed 1, 2, 4 gives two texts, and one without key 1 gives none.
  std::vector<std::u16string> texts;
  for (int32_t key = 1;; ++key) {
    shared::OwnedScriptValue index;
    index.SetLong(key);
    const SprValue* member = SprArrayFind(&list, &index);
    if (!member) return texts;
    texts.push_back(TextOf(*member));
  }
}

// Fixture for tests that watch toolbars. Toolbars() fills order_ and byName_ with pointers to the
// same fake bars, so a bar hidden through an index is seen hidden through its name. Both members
// are empty until Toolbars() is called, and nothing here deletes the bars.
class DisplayServices : public frametest::FrameTest {
 protected:
  // The toolbars of the run time, reached by index (the root's walk) and
  // by name (the toolbar machinery); each with "Name" and "Visible".
  FakeScriptObject& Toolbars(std::vector<std::pair<std::u16string, bool>> bars) {
    // One fake collection answers both as the global "ToolBars" and as the root's property, so the
    // two routes cannot disagree about which bars are shown.
    FakeScriptObject& toolBars = Global(u"ToolBars");
    root.ObjectProperty(u"ToolBars", &toolBars);
    toolBars.Property(u"Count", LongValue(static_cast<int32_t>(bars.size())));
    for (const auto& [name, visible] : bars) {
      FakeScriptObject& bar = Object();
      bar.Property(u"Name", TextValue(name.c_str()));
      bar.Property(u"Visible", BooleanValue(visible));
      order_.push_back(&bar);
      byName_[name] = &bar;
    }
    // A string argument is looked up by name and anything else is taken as an index from 1. An
    // unknown name or an index out of range leaves the result as the caller passed it. The handler
    // captures this, so the collection may only be asked while the fixture lives.
    toolBars.On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (SprTypeOf(args.at(0)->tag) == kSprTypeString) {
        auto it = byName_.find(TextOf(*args.at(0)));
        if (it != byName_.end()) AnswerObject(result, it->second);
        return;
      }
      const int32_t i = SprToInteger(args.at(0));
      // Index 1 is order_[0]. The lower bound is tested before the cast to size_t, so 0 and
      // negative indexes are turned away and never reach order_[i - 1].
      if (i >= 1 && static_cast<size_t>(i) <= order_.size()) AnswerObject(result, order_[i - 1]);
    });
    return toolBars;
  }
  // at() throws for a name that was not given to Toolbars(), so a misspelt name fails the test and
  // does not pass as a hidden bar.
  bool Shown(const std::u16string& name) { return byName_.at(name)->Get(u"Visible").ToBoolean(); }

  std::vector<FakeScriptObject*> order_;
  std::map<std::u16string, FakeScriptObject*> byName_;
};

TEST_F(DisplayServices, DisplayInformationFillsTheListBoxes) {
  FakeScriptObject& lineWidth = ToolboxElement(1756);
  FakeScriptObject& pageKind = ToolboxElement(2018);
  // Both boxes start with an empty value under "List", so the texts read back below can only have
  // been put there by the run.
  for (FakeScriptObject* element : {&lineWidth, &pageKind}) {
    element->Property(u"List", shared::ScriptValue());
  }
  ASSERT_EQ(Run(u"DRAV_CB_DISPLAYINFORMATION", {}), 0);
  EXPECT_EQ(ListTexts(lineWidth.Get(u"List")),
            (std::vector<std::u16string>{u"1Dot：極細線", u"0.2mm：細線", u"0.4mm：太線",
                                         u"0.8mm：極太線", u"1.0mm", u"1.5mm", u"2.0mm", u"2.5mm",
                                         u"任意線幅"}));
  EXPECT_EQ(ListTexts(pageKind.Get(u"List")),
            (std::vector<std::u16string>{u"通常ﾍﾟｰｼﾞ", u"背景ﾍﾟｰｼﾞ"}));
  // Without a document the current values wait for the next load.
  EXPECT_TRUE(core::DisplayInformationPending());
}

TEST_F(DisplayServices, IsInplaceServerWithoutADocumentIsFalse) {
  FakeScriptObject& documents = Global(u"Documents");
  documents.Property(u"Count", LongValue(0));
  // The document claims to be an in-place server from the start. The first answer is False only
  // because the document count is 0, and raising the count to 1 is the single change before the
  // second answer.
  FakeScriptObject& document = Global(u"Document");
  document.Property(u"xbwInplaceServer", BooleanValue(true));
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_ISINPLACESERVER", {}, &result), 0);
  EXPECT_EQ(result.tag, kSprBooleanTag);
  EXPECT_FALSE(result.ToBoolean());
  documents.Property(u"Count", LongValue(1));
  ASSERT_EQ(Run(u"DRAV_ISINPLACESERVER", {}, &result), 0);
  EXPECT_TRUE(result.ToBoolean());
}

TEST_F(DisplayServices, FullScreenHidesTheShownToolbarsOnceAndShowsThemAgain) {
  // One of the three bars is hidden beforehand. It must stay out of the hidden list and must still
  // be hidden after full screen ends, which tells restoring the recorded bars from showing every
  // bar.
  Toolbars({{u"描画", true}, {u"文字", false}, {u"標準", true}});
  FakeScriptObject& status = Global(u"DravStatus");
  // Both grey-out methods write to one list, so the checks cover their order and number as well as
  // their codes.
  std::vector<std::pair<std::u16string, int32_t>> modes;
  for (const char16_t* method : {u"SetGrayoutMode", u"ResetGrayoutMode"}) {
    status.On(method, [&modes, method](const auto& args, SprValue*) {
      modes.emplace_back(method, SprToInteger(args.at(0)));
    });
  }
  FakeScriptObject& workPlace = Object();
  workPlace.On(u"Dispel", [](const auto&, SprValue*) {});
  root.ObjectProperty(u"WorkPlace", &workPlace);
  root.Property(u"DisplayFullScreen", BooleanValue(false));

  core::SetFullScreenDisplay(1);
  // The repeated call must change nothing. A second pass would find the bars already hidden, and
  // it would show up below as a second grey-out entry or a second "Dispel".
  core::SetFullScreenDisplay(1);
  EXPECT_EQ(core::HiddenToolBarList(), (std::vector<std::u16string>{u"描画", u"標準"}));
  EXPECT_FALSE(Shown(u"描画"));
  EXPECT_FALSE(Shown(u"標準"));
  EXPECT_TRUE(root.Get(u"DisplayFullScreen").ToBoolean());
  EXPECT_EQ(modes,
            (std::vector<std::pair<std::u16string, int32_t>>{{u"SetGrayoutMode", 0x0203002C}}));
  EXPECT_EQ(workPlace.CallsOf(u"Dispel").size(), 1u);

  // Leaving full screen shows the recorded bars, empties the record and resets the same grey-out
  // code that entering had set.
  core::SetFullScreenDisplay(0);
  EXPECT_TRUE(Shown(u"描画"));
  EXPECT_TRUE(Shown(u"標準"));
  EXPECT_FALSE(Shown(u"文字"));
  EXPECT_TRUE(core::HiddenToolBarList().empty());
  EXPECT_FALSE(root.Get(u"DisplayFullScreen").ToBoolean());
  EXPECT_EQ(modes.back(), std::make_pair(std::u16string(u"ResetGrayoutMode"), 0x0203002C));
}

TEST_F(DisplayServices, RestoringWithNothingHiddenOnlyHidesTheFigureSelectionToolbox) {
  Toolbars({{u"図形選択", true}, {u"図形編集", false}, {u"描画", false}});
  core::RestoreHiddenToolBars();
  EXPECT_FALSE(Shown(u"図形選択"));
  // The recorded puts are checked here because writing False to a bar that is already hidden would
  // leave "Visible" unchanged and go unnoticed.
  EXPECT_TRUE(byName_.at(u"図形編集")->puts.empty());
  EXPECT_TRUE(byName_.at(u"描画")->puts.empty());
}

TEST_F(DisplayServices, ErrorsOfAQuitAMacroStartedAreKeptNotShown) {
  root.Property(u"IsQuitFromMacro", BooleanValue(true));
  root.Property(u"IsQuitFromUI", BooleanValue(false));
  // FALSE means the error was not shown: no box appears and the code is kept, where both
  // QuitRefusalCode and the script command find it.
  EXPECT_EQ(core::ReportOrDeferError(0x02020BC2), FALSE);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(core::QuitRefusalCode(), 0x02020BC2u);
  shared::OwnedScriptValue closeResult;
  ASSERT_EQ(Run(u"DRAV_GETAPPCLOSERESULT", {}, &closeResult), 0);
  EXPECT_EQ(closeResult.ToLong(), 0x02020BC2);
  // "IsQuitFromMacro" stays true, so the change from keeping the error to showing it rests on
  // "IsQuitFromUI" alone.
  root.Property(u"IsQuitFromUI", BooleanValue(true));
  EXPECT_EQ(core::ReportOrDeferError(0x02020BC2), TRUE);
  EXPECT_EQ(boxes.size(), 1u);
  // The refusal code belongs to the process and not to the fixture, so it is cleared to keep it
  // from later tests.
  core::SetQuitRefusalCode(0);
}

// The parts palette (369) is switched through its parts control's
// "Enabled", its window staying enabled; the other palettes as windows.
TEST_F(DisplayServices, ThePartsPaletteIsSwitchedThroughItsControl) {
  // The recorder must exist before the dialogs open, since it can only collect controls made while
  // it is in place. Both dialogs make a parts control, and Made() is read in the order they were
  // opened, so entry 0 belongs to the first palette.
  outside::RecordingControlClass partsControls(CBWparts::kClsid);
  core::RunDialogById(core::kPartsPaletteId, nullptr, nullptr);
  core::RunDialogById(172, nullptr, nullptr);
  ASSERT_EQ(partsControls.Made().size(), 2u);
  outside::RecordingControl* clipControl = partsControls.Made()[0];
  const HWND clipWindow = core::FindDialogWindow(core::kPartsPaletteId)->GetSafeHwnd();
  const HWND partsPalette = core::FindDialogWindow(172)->GetSafeHwnd();
  // Three outcomes are kept apart: no value when "Enabled" was never put, otherwise the value
  // itself. Comparing with false therefore fails if the control was never switched at all.
  auto enabled = [clipControl]() -> std::optional<bool> {
    const VARIANT* value = clipControl->Property(DISPID_ENABLED);
    if (!value) return std::nullopt;
    return value->boolVal != VARIANT_FALSE;
  };

  // The second argument is 1 to disable the palettes and 0 to enable them again. The first
  // palette's window stays enabled throughout while its control goes to False and back.
  core::SetPaletteWindowsEnabled(130, 1);
  EXPECT_EQ(enabled(), false);
  EXPECT_TRUE(IsWindowEnabled(clipWindow));
  EXPECT_FALSE(IsWindowEnabled(partsPalette));
  core::SetPaletteWindowsEnabled(130, 0);
  EXPECT_EQ(enabled(), true);
  EXPECT_TRUE(IsWindowEnabled(partsPalette));
}

TEST_F(DisplayServices, EnablingThePalettesAgainShowsTheCommandInTheHistory) {
  MakeStatusBar({u"BW_MENU_HELP", u"ComHistory", u"Guidance"});
  // The array is static, so the entries stay valid however long the table refers to them. The
  // empty table at the end of the test takes them out of use.
  static constexpr core::CommandNameEntry kNames[] = {{u"直線", 130}};
  core::SetCommandNameTable(kNames);
  core::RunDialogById(224, nullptr, nullptr);
  const HWND palette = core::FindDialogWindow(224)->GetSafeHwnd();
  EXPECT_EQ(core::SetPaletteWindowsEnabled(130, 1), 1);
  EXPECT_FALSE(IsWindowEnabled(palette));
  EXPECT_EQ(core::SetPaletteWindowsEnabled(130, 0), 1);
  EXPECT_TRUE(IsWindowEnabled(palette));
  EXPECT_EQ(Caption(u"ComHistory"), u"直線");
  EXPECT_TRUE(Visible(u"ComHistory"));
  EXPECT_FALSE(Visible(u"BW_MENU_HELP"));
  // A command without a name shows nothing and answers 0.
  EXPECT_EQ(core::SetPaletteWindowsEnabled(131, 0), 0);
  EXPECT_EQ(Caption(u"ComHistory"), u"直線");
  core::SetCommandNameTable({});
}

TEST_F(DisplayServices, FocusGoesBackAfterActivationOnlyInTheEnvironmentThatNeedsIt) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwActivationFocus";
  RegisterClassW(&wc);
  // Focus is read back through GetFocus, so a real window of this thread is needed; a fake object
  // could not receive it.
  HWND view = CreateWindowExW(0, u"BwActivationFocus", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
  FakeScriptObject& document = OpenDocument();
  document.On(u"Redraw", [](const auto&, SprValue*) {});
  FakeScriptObject& window = Global(u"Window");
  window.Property(u"xbwWindowHandle", LongValue(static_cast<int32_t>(BwHandleValue(view))));
  // Focus starts at null, so a later non-null answer shows that the call itself moved it.
  SetFocus(nullptr);
  core::ReturnFocusAfterActivation(1);
  EXPECT_EQ(GetFocus(), nullptr);
  MiscSetEnvQueryAnswer(4, 8);
  // With the environment answer in place the focus moves to the view for both arguments, but only
  // 1 also redraws the document: no "Redraw" after this call, one after the next.
  core::ReturnFocusAfterActivation(0);
  EXPECT_EQ(GetFocus(), view);
  EXPECT_TRUE(document.CallsOf(u"Redraw").empty());
  core::ReturnFocusAfterActivation(1);
  EXPECT_EQ(document.CallsOf(u"Redraw").size(), 1u);
  MiscSetEnvQueryAnswer(4, std::nullopt);
  DestroyWindow(view);
}

class LocalServerPath : public DisplayServices {
 protected:
  // TearDown also runs after a failed assertion, so the keys do not stay in the registry. Keys a
  // test never wrote are simply not found, and the results are ignored for that reason.
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software\\Classes\\Bw.LocalServerTest.1");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                   u"Software\\Classes\\CLSID\\{0000AB66-0000-0000-0000-000000000001}");
    DisplayServices::TearDown();
  }
  // A null command line writes only the link from the program name to the class, leaving a class
  // without a "LocalServer32" key. Repeated calls overwrite the keys' default values.
  void Register(const char16_t* commandLine) {
    win::RegWriteString(HKEY_LOCAL_MACHINE, u"Software\\Classes\\Bw.LocalServerTest.1\\CLSID",
                        nullptr, u"{0000AB66-0000-0000-0000-000000000001}");
    if (commandLine) {
      win::RegWriteString(
          HKEY_LOCAL_MACHINE,
          u"Software\\Classes\\CLSID\\{0000AB66-0000-0000-0000-000000000001}\\LocalServer32",
          nullptr, commandLine);
    }
  }
  // The path starts as "unchanged", so a lookup that reports success without writing a path would
  // return that word and fail the comparison. "(none)" stands for a lookup that reports failure.
  std::u16string PathOf() {
    shared::CScriptString path(u"unchanged");
    if (!core::GetLocalServerPath(path, u"Bw.LocalServerTest.1")) return u"(none)";
    return path.Text();
  }
};

// The cases build on one another in the same keys: nothing registered, a class without a server, a
// quoted program followed by a switch, and an unquoted line. From the quoted line both the quotes
// and " /Automation" are dropped while the space inside the path survives; the unquoted line comes
// back whole.
TEST_F(LocalServerPath, TheQuotedProgramWithoutItsSwitchOrTheWholeLine) {
  EXPECT_EQ(PathOf(), u"(none)");
  Register(nullptr);
  EXPECT_EQ(PathOf(), u"(none)");
  Register(u"\"C:\\a b\\s.exe\" /Automation");
  EXPECT_EQ(PathOf(), u"C:\\a b\\s.exe");
  Register(u"C:\\plain\\s.exe");
  EXPECT_EQ(PathOf(), u"C:\\plain\\s.exe");
}

}  // namespace
